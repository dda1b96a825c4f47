// The four header lines that make a part a BBS message: send line, subject, signature
// and an empty line.
#pragma once

#include <string>
#include <string_view>

#include "job/settings.h"
#include "platform/dosfs/text_file.h"

// "S" + type + " " + to + " @ " + home BBS + " < " + own call; empty fields keep their
// separators.
std::string sendLine(const JobSettings& settings);
// The program's signature, framed by block characters.
std::string signatureLine();
// The typed subject, or the configured one when none was typed.
std::string_view subjectTemplate(const JobSettings& settings);

void writeMessageHeader(platform::TextFile& upload, const JobSettings& settings,
                        std::string_view partFileName, std::string_view partNumber,
                        std::string_view partCount);
