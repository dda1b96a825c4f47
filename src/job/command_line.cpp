#include "job/command_line.h"

#include <string>

#include "job/call_text.h"
#include "job/config.h"
#include "job/path_field.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/source_file.h"
#include "job/text_utils.h"
#include "platform/environment.h"

namespace {

// An empty call, one that would split the send line, or one too long counts as not
// given, and says so.
void takeCall(Call& call, const std::string& parameter) {
    if (parameter.empty() || breaksSendLine(parameter) ||
        parameter.size() > std::size_t(Call::capacity)) {
        reportLine("WARNING : incorrect callname");
        return;
    }
    call = parameter;
}

void takeSplitSize(std::int32_t& splitSize, const std::string& parameter) {
    std::int32_t size = wholeNumber(parameter);
    if (!validSplitSize(size)) raiseError("\xFE ERROR : wrong split size (5)");
    splitSize = size;
}

} // namespace

RunKind readCommandLine(JobSettings& settings) {
    int count = platform::paramCount();
    std::string first = platform::paramStr(1);
    if (count == 0 || first == "/BETA") return RunKind::interactive;
    if (first == "/?") return RunKind::help;

    settings.batchRun = true;
    reportLine("Batch run active...");
    // The encoder runs in the work directory, so the file is handed on by its full DOS
    // path. A name that leads to no readable regular file stops the run here, before the
    // encoder is started; the encoder's command line sets the limit on its length.
    settings.sourceFile = checkedSourceFile(first);
    if (count >= 2) takeCall(settings.toCall, platform::paramStr(2));
    if (count >= 3) takeCall(settings.homeBbs, platform::paramStr(3));
    if (count >= 4) takeSplitSize(settings.splitSize, platform::paramStr(4));
    if (count >= 5) takePath(settings.outputFile, platform::paramStr(5), "output filename");
    return RunKind::batch;
}
