/*
 * Builds a message's subject from a template. expandSubject gathers the job's values and the
 * current date and time into SubjectFacts, and expandSubjectFrom does the expansion from those
 * facts alone, without reading the clock or the settings. It first prepares the text for each
 * code, then walks the template once, copying plain characters and replacing each code through the
 * table.
 */
#include "job/subject.h"

#include "job/settings.h"
#include "job/text_utils.h"
#include "platform/ascii.h"
#include "platform/dosfs/dos_files.h"

namespace {

// The texts the codes stand for, prepared once per expansion.
struct CodeTexts {
    // Owned strings, because the upper and lower case forms are made during preparation and
    // expansionOf hands out views of them.
    std::string percent = "%";
    std::string partNumber, partCount;
    std::string callUpper, callLower;
    std::string date, time;
    std::string sourceUpper, sourceLower;
    std::string fileUpper, fileLower;
    std::string size;
};

// Ties a letter to a member of CodeTexts instead of to a text, so one constant table serves each
// expansion. A new code needs a member, a row here and a line in codeTexts.
struct Code {
    char letter;
    std::string CodeTexts::*text;
};

// Only C, N and O tell the letter case apart; any code not here expands to nothing.
constexpr Code codes[] = {
    {'%', &CodeTexts::percent},
    {'A', &CodeTexts::partCount},   {'a', &CodeTexts::partCount},
    {'C', &CodeTexts::callUpper},   {'c', &CodeTexts::callLower},
    {'D', &CodeTexts::date},        {'d', &CodeTexts::date},
    {'N', &CodeTexts::sourceUpper}, {'n', &CodeTexts::sourceLower},
    {'O', &CodeTexts::fileUpper},   {'o', &CodeTexts::fileLower},
    {'P', &CodeTexts::partNumber},  {'p', &CodeTexts::partNumber},
    {'S', &CodeTexts::size},        {'s', &CodeTexts::size},
    {'T', &CodeTexts::time},        {'t', &CodeTexts::time},
};

// The source name is what follows the last separator, extension included.
std::string_view sourceName(std::string_view sourceFile) {
    return sourceFile.substr(std::size_t(platform::lastSeparator(sourceFile)));
}

CodeTexts codeTexts(const SubjectFacts& facts) {
    CodeTexts t;
    t.partNumber = facts.partNumber;
    t.partCount = facts.partCount;
    t.callUpper = platform::asciiUpper(facts.ownCall);
    t.callLower = platform::asciiLower(facts.ownCall);
    t.date = facts.date;
    t.time = facts.time;
    t.sourceUpper = platform::asciiUpper(sourceName(facts.sourceFile));
    t.sourceLower = platform::asciiLower(sourceName(facts.sourceFile));
    t.fileUpper = platform::asciiUpper(facts.partFileName);
    t.fileLower = platform::asciiLower(facts.partFileName);
    // Whole division drops the remainder: 5000 gives "4 Kb", and a size under 1024 gives "0 Kb".
    t.size = std::to_string(facts.splitSize / 1024) + " Kb";
    return t;
}

std::string_view expansionOf(char letter, const CodeTexts& texts) {
    for (const Code& code : codes)
        if (code.letter == letter) return texts.*code.text;
    // An unknown letter gives an empty view, so "%x" disappears from the subject.
    return {};
}

} // namespace

String255 expandSubjectFrom(std::string_view subjectTemplate, const SubjectFacts& facts) {
    const CodeTexts texts = codeTexts(facts);
    String255 result;
    // With part file FILE.P03, part 3 of 5, "%o %p/%a" becomes "file.p03 3/5". Inserted text is
    // not scanned again, so a "%" in a file name stays as it is.
    for (std::size_t i = 0; i < subjectTemplate.size(); ++i) {
        if (subjectTemplate[i] != '%') {
            result.append(subjectTemplate[i]);
        } else if (i + 1 < subjectTemplate.size()) {
            // A "%" and its code are consumed together; a "%" at the very end adds nothing.
            result.append(expansionOf(subjectTemplate[++i], texts));
        }
    }
    return result;
}

std::string subjectDate(const platform::DosDate& date) {
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
           std::to_string(date.year);
}

std::string subjectTime(const platform::DosClock& clock) {
    return twoDigits(clock.hour) + ":" + twoDigits(clock.minute);
}

String255 expandSubject(const JobSettings& settings, std::string_view subjectTemplate,
                        std::string_view partNumber, std::string_view partCount,
                        std::string_view partFileName) {
    // Taken anew for every message, so the messages of one job can carry different times.
    const std::string date = subjectDate(platform::getDate());
    // Date and time are kept in named strings because SubjectFacts holds only views; they must
    // live until expandSubjectFrom returns.
    const std::string time = subjectTime(platform::getTime());
    SubjectFacts facts;
    facts.partNumber = partNumber;
    facts.partCount = partCount;
    facts.partFileName = partFileName;
    facts.sourceFile = settings.sourceFile;
    facts.ownCall = settings.ownCall;
    facts.splitSize = settings.splitSize;
    facts.date = date;
    facts.time = time;
    return expandSubjectFrom(subjectTemplate, facts);
}
