// The subject line of a message: a template whose %-codes stand for values of the job
// and of the message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "job/settings.h"
#include "platform/bounded_string.h"
#include "platform/process/clock.h"

// Everything one expansion reads, as texts (the split size as the number it is).
struct SubjectFacts {
    std::string_view partNumber;    // "3"
    std::string_view partCount;     // "5"
    std::string_view partFileName;  // "FILE.P03"
    std::string_view sourceFile;    // "C:\HAM\FILE.ZIP"
    std::string_view ownCall;
    std::int32_t splitSize = 0;
    std::string_view date;          // "5/3/1995"
    std::string_view time;          // "09:05"
};

// The template expanded with the given facts; at most 255 characters.
String255 expandSubjectFrom(std::string_view subjectTemplate, const SubjectFacts& facts);

// Day, month and year without leading zeros: 5/3/1995.
std::string subjectDate(const platform::DosDate& date);
// Hours and minutes in two digits each: 09:05.
std::string subjectTime(const platform::DosClock& clock);

// The template expanded for one message, with the source file, own call and split size
// of the job and the date and time of this moment.
String255 expandSubject(const JobSettings& settings, std::string_view subjectTemplate,
                        std::string_view partNumber, std::string_view partCount,
                        std::string_view partFileName);
