#include "job/config.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "job/call_text.h"
#include "job/dos_check.h"
#include "job/path_field.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/text_utils.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/text_file.h"

namespace {

constexpr int lastPositionalLine = 9;
// Lines are taken up to 255 characters, but a path must fit whole: its lines are read
// further, so that one too long is refused rather than cut.
constexpr std::size_t lineLength = 255;
constexpr std::size_t pathLineLength = 4096;

constexpr std::string_view missingConfigBlock[] = {
    "",
    "",
    "\xFE Warning :",
    "",
    "  Can't find PAKPOST.CFG , check if PAKPOST is set in environment",
    "  place the following setting in your AUTOEXEC.BAT :",
    "",
    "               SET PAKPOST=<path to pakpost.cfg>",
    "    example :  SET PAKPOST=C:\\PACKET",
    "    on Linux:  export PAKPOST=$HOME/packet",
    "",
    "\xFE Program terminated...",
};

[[noreturn]] void stopWithoutConfig() {
    for (std::string_view line : missingConfigBlock)
        platform::writeLine(line);
    platform::halt(1);
}

// The path of the configuration file that will be read, after its report line.
std::string configFilePath(const String255& configDir) {
    std::string inConfigDir = joinPath(configDir, configFileName);
    if (fileExists(inConfigDir)) {
        reportLine("Reading    : " + inConfigDir);
        return inConfigDir;
    }
    if (fileExists(configFileName)) {
        reportLine(std::string("Reading    : ") + configFileName);
        return configFileName;
    }
    stopWithoutConfig();
}

// The hint names the line of the file, comments counted, that gave the directory.
void takeEncoderDir(JobSettings& settings, std::string_view line, int fileLine) {
    takePath(settings.encoderDir, line, "7PLUS dir");
    std::string encoder = joinPath(settings.encoderDir, encoderName);
    if (!fileExists(encoder))
        raiseErrorWithHint("\xFE ERROR : can't find 7PLUS.EXE[" + encoder + "]",
                           "  that directory is line " + std::to_string(fileLine) +
                               " of PAKPOST.CFG; one holding a 7plus program will do");
}

// A call that would split the send line into commands stops the run.
void takeCall(Call& call, int position, std::string_view line) {
    if (breaksSendLine(line))
        raiseError("\xFE ERROR : callname with a blank or control character (line " +
                   std::to_string(position) + ")");
    call = line;
    if (line.size() > std::size_t(Call::capacity)) reportLine("WARNING : incorrect callname");
}

void takeSplitSize(std::int32_t& splitSize, std::string_view line) {
    std::int32_t size = wholeNumber(line);
    if (!validSplitSize(size))
        raiseError("\xFE ERROR : wrong split size(" + std::to_string(minSplitSize) + ".." +
                   std::to_string(maxSplitSize) + ")");
    splitSize = size;
}

void takeMessageType(BoundedString<1>& messageType, std::string_view line) {
    std::string type = platform::asciiUpper(line.substr(0, 1));
    if (type != "B" && type != "P") raiseError("\xFE ERROR : wrong msg type (P/B)");
    messageType = type;
}

bool isPathLine(int position) { return position == 1 || position == 7 || position == 9; }

void applyLine(JobSettings& settings, int position, std::string_view line, int fileLine) {
    switch (position) {
    case 1: takeEncoderDir(settings, line, fileLine); break;
    case 2: takeCall(settings.ownCall, position, line); break;
    case 3: takeCall(settings.toCall, position, line); break;
    case 4: takeCall(settings.homeBbs, position, line); break;
    case 5: takeSplitSize(settings.splitSize, line); break;
    case 6: takeMessageType(settings.messageType, line); break;
    case 7: takePath(settings.outputFile, line, "output filename"); break;
    case 8: settings.defaultSubject = line; break;
    case 9: takePath(settings.workDir, line, "tmp drive/dir"); break;
    default: break;
    }
}

} // namespace

void findConfigDirectory(JobSettings& settings) {
    takePath(settings.configDir, platform::asciiUpper(environmentValue("PAKPOST")), "PAKPOST path");
    if (settings.configDir.empty()) reportLine("Warning : Path to PAKPOST not set");
}

void loadDefaults(JobSettings& settings) {
    settings.toCall = "USERS";
    settings.homeBbs = defaultHomeBbs;
    settings.messageType = "B";
    settings.batchRun = false;
    settings.outputFile = defaultOutputName;
    settings.encoderDir.clear();
    settings.splitSize = defaultSplitSize;
    settings.aborted = false;
}

// A FIFO or a device in the file's place would never end, or never begin: the run stops
// before anything is read from it. A directory fails to open: a run-time error stop.
void openConfigFile(platform::TextFile& file, const String255& configDir) {
    const std::string path = configFilePath(configDir);
    const DosError opened = platform::textReset(file, path);
    if (opened == DosError::tooManyOpenFiles)
        raiseError("\xFE ERROR : too many open files, can't read " + path);
    stopOnDosError(opened, "readConfigFile");
    if (platform::handleIsDevice(std::uint16_t(file.handle)))
        raiseError("\xFE ERROR : " + std::string(configFileName) + " is not a file[" + path + "]");
}

void readConfigFile(JobSettings& settings) {
    platform::TextFile file;
    openConfigFile(file, settings.configDir);
    int position = 1;
    int fileLine = 0;
    std::string line;
    while (!platform::textEof(file)) {
        stopOnDosError(platform::textReadLine(file, line, pathLineLength), "readConfigFile");
        ++fileLine;
        // A path taken up to a NUL would name another file than the one the line shows.
        if (line.find('\0') != std::string::npos)
            raiseError("\xFE ERROR : NUL byte in " + std::string(configFileName) + " (line " +
                       std::to_string(fileLine) + ")");
        if (!line.empty() && line[0] == '#') continue;
        if (!isPathLine(position)) line.resize(std::min(line.size(), lineLength));
        if (position <= lastPositionalLine)
            applyLine(settings, position, trimLeadingBlanks(line), fileLine);
        ++position;
    }
    stopOnDosError(platform::textClose(file), "readConfigFile");
}
