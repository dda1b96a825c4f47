/*
 * Builds the header lines of a message from the job settings and writes them to the upload file in
 * the order send line, subject, signature, empty line.
 */
#include "job/message_header.h"

#include "job/bbs_lines.h"
#include "job/subject.h"
#include "job/upload_output.h"

// With type B, destination USERS, home BBS HOME and own call OWN this gives "SB USERS @ HOME <
// OWN".
std::string sendLine(const JobSettings& settings) {
    std::string line = "S";
    line += settings.messageType.view();
    line += " ";
    line += settings.toCall.view();
    line += " @ ";
    line += settings.homeBbs.view();
    line += " < ";
    line += settings.ownCall.view();
    return line;
}

std::string signatureLine() {
    return std::string("\xDB\xB2\xB1\xB0 ") + programName + " " + versionText + "  " + makerTag +
           " \xB0\xB1\xB2\xDB";
}

// The view points into settings, which must outlive it.
std::string_view subjectTemplate(const JobSettings& settings) {
    return settings.subject.empty() ? settings.defaultSubject.view() : settings.subject.view();
}

void writeMessageHeader(platform::TextFile& upload, const JobSettings& settings,
                        std::string_view partFileName, std::string_view partNumber,
                        std::string_view partCount) {
    writeUploadLine(upload, sendLine(settings));
    // The check below needs the expanded subject, as that is the text written. It asks
    // messageBreak, not needsLeadingBlank, which would let a subject of just "/EX" through.
    const String255 subject =
        expandSubject(settings, subjectTemplate(settings), partNumber, partCount, partFileName);
    // A title the BBS would take as the message's end or its cancel goes with a blank in
    // front, as such a code line does.
    if (messageBreak(subject.view()).empty())
        writeUploadLine(upload, subject.view());
    else
        writeUploadLine(upload, withLeadingBlank(subject.view(), String255::capacity));
    writeUploadLine(upload, signatureLine());
    writeUploadLine(upload, "");
}
