// The environment: the host's entries, the COMSPEC the layer supplies, and the
// program's parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/environment.h"

using namespace platform;

namespace {

void setUp(std::vector<std::string> env, std::vector<std::string> args = {"pakpost"}) {
    static std::vector<std::string> envStore, argStore;
    static std::vector<char*> envp, argv;
    envStore = std::move(env);
    argStore = std::move(args);
    envp.clear();
    argv.clear();
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    initDrives();
    initEnvironment(int(argStore.size()), argv.data(), envp.data());
}

std::vector<std::string> comspecEntries() {
    std::vector<std::string> found;
    for (const auto& e : environmentEntries())
        if (e.rfind("COMSPEC=", 0) == 0 || e.rfind("comspec=", 0) == 0 || e.rfind("ComSpec=", 0) == 0) found.push_back(e);
    return found;
}

} // namespace

TEST(Environment, EntriesComeInTheHostsOrder) {
    setUp({"PATH=/bin", "PAKPOST=C:\\HAM", "COMSPEC=C:\\BIN\\SH"});
    EXPECT_EQ(environmentEntries(), (std::vector<std::string>{"PATH=/bin", "PAKPOST=C:\\HAM", "COMSPEC=C:\\BIN\\SH"}));
}

TEST(Environment, ComspecIsSuppliedOnlyWhenTheHostHasNone) {
    struct Case { std::vector<std::string> env; std::vector<std::string> comspec; };
    std::string ours = "COMSPEC=" + defaultCommandProcessor();
    Case cases[] = {
        {{"PATH=/bin"}, {ours}},
        {{}, {ours}},
        {{"COMSPEC=C:\\COMMAND.COM"}, {"COMSPEC=C:\\COMMAND.COM"}},
        {{"COMSPEC="}, {"COMSPEC="}},          // empty on purpose: stays empty
        {{"ComSpec=/bin/x"}, {"ComSpec=/bin/x"}},   // names compare in upper case
    };
    for (auto& c : cases) {
        setUp(c.env);
        EXPECT_EQ(comspecEntries(), c.comspec) << (c.env.empty() ? "(empty)" : c.env[0]);
    }
}

// Nothing is beside the test program, so our helpers are looked for where an installed
// program has them: ../libexec/pakpost. (A build's own program finds them beside it.)
TEST(Environment, OurCommandProcessorIsInTheHelperDirectory) {
    EXPECT_EQ(helperDirectory(), std::string(PAKPOST_BUILD_DIR) + "/tests/libexec/pakpost");
    std::string path = defaultCommandProcessor();
    std::string expected = dosPathOfHost(helperDirectory() + "/pakpost-command");
    EXPECT_EQ(path, expected);
    EXPECT_EQ(path.substr(0, 3), "C:\\");
    EXPECT_EQ(path.find('/'), std::string::npos);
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
    EXPECT_EQ(paramStr(0), dosPathOfHost(std::string(PAKPOST_BUILD_DIR) + "/tests/platform/platform.environment_test"));
    setUp({}, {});
    EXPECT_EQ(paramCount(), 0);
}
