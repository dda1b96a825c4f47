// The environment: the host's entries, the COMSPEC the layer supplies, and the
// program's parameters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dosfs/dos_files.h"
#include "platform/dosfs/internal/dos_host.h"
#include "platform/process/environment.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

void setUp(std::vector<std::string> env, std::vector<std::string> args = {"pakpost"}) {
    static std::vector<std::string> envStore, argStore;
    static std::vector<char*> envp, argv;
    envStore = std::move(env);
    argStore = std::move(args);
    envp.clear();
    argv.clear();
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    initDrives();
    initEnvironment(int(argStore.size()), argv.data(), envp.data());
}

std::vector<std::string> comspecEntries() {
    std::vector<std::string> found;
    for (const auto& e : environmentEntries())
        if (e.rfind("COMSPEC=", 0) == 0 || e.rfind("comspec=", 0) == 0 ||
            e.rfind("ComSpec=", 0) == 0)
            found.push_back(e);
    return found;
}

} // namespace

TEST(Environment, EntriesComeInTheHostsOrder) {
    setUp({"PATH=/bin", "PAKPOST=C:\\HAM", "COMSPEC=C:\\BIN\\SH"});
    EXPECT_EQ(environmentEntries(),
              (std::vector<std::string>{"PATH=/bin", "PAKPOST=C:\\HAM", "COMSPEC=C:\\BIN\\SH"}));
}

TEST(Environment, ComspecIsSuppliedOnlyWhenTheHostHasNone) {
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> comspec;
    };
    std::string ours = "COMSPEC=" + defaultCommandProcessor();
    Case cases[] = {
        {{"PATH=/bin"}, {ours}},
        {{}, {ours}},
        {{"COMSPEC=C:\\COMMAND.COM"}, {"COMSPEC=C:\\COMMAND.COM"}},
        {{"COMSPEC="}, {"COMSPEC="}},             // empty on purpose: stays empty
        {{"ComSpec=/bin/x"}, {"ComSpec=/bin/x"}}, // names compare in upper case
    };
    for (auto& c : cases) {
        setUp(c.env);
        EXPECT_EQ(comspecEntries(), c.comspec) << (c.env.empty() ? "(empty)" : c.env[0]);
    }
}

// However deep the program lies, the COMSPEC that the layer supplies is short: its
// command processor's directory is a drive of its own.
TEST(Environment, OurCommandProcessorHasAShortPathOnADriveOfItsOwn) {
    setUp({});
    EXPECT_EQ(defaultCommandProcessor(), "Z:\\pakpost-command");
    EXPECT_EQ(hostPathOf("Z:\\").value, std::string(PAKPOST_BUILD_DIR) + "/tests/platform");
}

// The command processor lies beside the program in a build tree and in
// ../libexec/pakpost once installed; beside the program wins.
TEST(Environment, OurCommandProcessorIsFoundInTheBuildTreeAndInTheInstallation) {
    TempDir root;
    auto program = [&](const std::string& relative, mode_t mode) {
        writeFile(root / relative, "#!/bin/sh\n");
        chmod((root / relative).c_str(), mode);
    };
    std::filesystem::create_directories(root / "empty/bin");
    program("build/pakpost-command", 0755);
    program("both/bin/pakpost-command", 0755);
    program("both/libexec/pakpost/pakpost-command", 0755);
    program("prefix/libexec/pakpost/pakpost-command", 0755);
    std::filesystem::create_directories(root / "prefix/bin");
    program("plain/bin/pakpost-command", 0644); // not a program: the installed one counts
    program("plain/libexec/pakpost/pakpost-command", 0755);
    struct Case {
        std::string programDir, home;
    };
    const Case cases[] = {
        {"build", "build"},         {"prefix/bin", "prefix/libexec/pakpost"},
        {"both/bin", "both/bin"},   {"plain/bin", "plain/libexec/pakpost"},
        {"empty/bin", "empty/bin"}, // none: beside the program, where EXEC will miss it
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandProcessorHome((root / c.programDir).string()), (root / c.home).string())
            << c.programDir;
}

TEST(Environment, ParametersAreTheArguments) {
    setUp({}, {"pakpost", "/BETA", "a b", ""});
    EXPECT_EQ(paramCount(), 3);
    EXPECT_EQ(paramStr(1), "/BETA");
    EXPECT_EQ(paramStr(2), "a b");
    EXPECT_EQ(paramStr(3), "");
    EXPECT_EQ(paramStr(4), "");
    EXPECT_EQ(paramStr(-1), "");
    // The program itself, by its full path, as DOS gave it.
    EXPECT_EQ(paramStr(0), dosPathOfHost(std::string(PAKPOST_BUILD_DIR) +
                                         "/tests/platform/platform.environment_test"));
    setUp({}, {});
    EXPECT_EQ(paramCount(), 0);
}
