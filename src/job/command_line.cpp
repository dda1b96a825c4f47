#include "job/command_line.h"

#include <string>

#include "job/call_text.h"
#include "job/config.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "platform/dos_files.h"
#include "platform/environment.h"

namespace {

bool namesPlainFile(std::string_view name) {
    if (hasWildcards(name)) return false;
    DosResult<std::uint8_t> attributes = platform::getAttributes(name);
    return attributes.ok() && !(attributes.value & platform::attrDirectory);
}

// The encoder runs in the work directory, so a file named relative to the start-up
// directory is handed on as its full DOS path; a pattern or a directory stays as given.
void takeSourceFile(const std::string& name) {
    if (!fileExists(name)) return;
    jobSettings().sourceFile = namesPlainFile(name) ? platform::fullPath(name) : name;
}

// An empty call, or one that would split the send line, counts as not given; so does
// one too long, without a word.
void takeCall(Call& call, const std::string& parameter) {
    if (parameter.empty() || breaksSendLine(parameter)) {
        reportLine("WARNING : incorrect callname");
        return;
    }
    if (parameter.size() <= std::size_t(Call::capacity)) call = parameter;
}

void takeSplitSize(const std::string& parameter) {
    std::int32_t size = wholeNumber(parameter);
    if (!validSplitSize(size)) raiseError("\xFE ERROR : wrong split size (5)");
    jobSettings().splitSize = size;
}

} // namespace

RunKind readCommandLine() {
    int count = platform::paramCount();
    std::string first = platform::paramStr(1);
    if (count == 0 || first == "/BETA") return RunKind::interactive;
    if (first == "/?") return RunKind::help;

    JobSettings& settings = jobSettings();
    settings.batchRun = true;
    reportLine("Batch run active...");
    takeSourceFile(first);
    if (count >= 2) takeCall(settings.toCall, platform::paramStr(2));
    if (count >= 3) takeCall(settings.homeBbs, platform::paramStr(3));
    if (count >= 4) takeSplitSize(platform::paramStr(4));
    if (count >= 5) settings.outputFile = platform::paramStr(5);
    return RunKind::batch;
}
