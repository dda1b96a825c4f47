// The command line and the password's two sources, with real files for the password file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "options.h"
#include "password.h"
#include "support/temp_dir.h"

namespace {

using namespace pakpost::send;

// Puts the program name in front, where parseOptions gets argc and argv as main would. `args` is a
// copy, so the insert leaves the caller's vector alone. No null pointer follows the last argument,
// so the parser has to go by the count.
OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "pakpost-send");
    return parseOptions(int(args.size()), args.data());
}

TEST(Options, DefaultsAndEveryOption) {
    OptionsResult r = parse({"bbs.example", "PAKPOST.OUT"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.host, "bbs.example");
    EXPECT_EQ(r.options.uploadFile, "PAKPOST.OUT");
    // The port is pinned as a number, while the timeout below is compared with the program's own
    // constant: a new default timeout passes here, a new default port does not.
    EXPECT_EQ(r.options.port, 23);
    EXPECT_EQ(r.options.timeoutSeconds, defaultTimeoutSeconds);
    EXPECT_EQ(r.options.call, "");
    EXPECT_FALSE(r.options.dryRun);

    // Mixes the two spellings, "--port 6300" and "--call=N0CALL-2", in one command line, so that
    // both ways of giving a value stay accepted.
    r = parse({"--port", "6300", "--call=N0CALL-2", "--password-file", "pw", "--timeout=5",
               "--dry-run", "127.0.0.1", "UP.OUT"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.port, 6300);
    EXPECT_EQ(r.options.call, "N0CALL-2");
    EXPECT_EQ(r.options.passwordFile, "pw");
    EXPECT_EQ(r.options.timeoutSeconds, 5);
    EXPECT_TRUE(r.options.dryRun);

    // With --dry-run a single operand is enough, and it is taken as the upload file, not as the
    // host.
    r = parse({"--dry-run", "UP.OUT"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.uploadFile, "UP.OUT");
    // Neither line has the two operands that a normal run needs; the flag must be set all the
    // same, also when it comes after an operand.
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"x", "--version"}).options.version);
}

TEST(Options, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<const char*> args;
        std::string error; // a part of it
    };
    // Ports 0 and 65536 lie just outside the range 1 to 65535, and "23x" starts as a valid number,
    // so a parser that stops at the first non-digit would take it for 23.
    const Case cases[] = {
        {{}, "a HOST and an UPLOADFILE"},
        {{"host"}, "a HOST and an UPLOADFILE"},
        {{"host", "file", "more"}, "too many"},
        {{"--port", "0", "h", "f"}, "--port wants"},
        {{"--port", "65536", "h", "f"}, "--port wants"},
        {{"--port", "23x", "h", "f"}, "--port wants"},
        {{"h", "f", "--port"}, "--port wants a value"},
        {{"--timeout", "0", "h", "f"}, "--timeout wants"},
        {{"--call", "N0 CALL", "h", "f"}, "not a call"},
        {{"--call", "N0CALL\r", "h", "f"}, "not a call"},
        {{"--call=-1", "h", "f"}, "not a call"},
        {{"--frobnicate", "h", "f"}, "unknown option"},
        {{"--password", "secret", "h", "f"}, "never taken from the command line"},
        {{"--password=secret", "h", "f"}, "never taken from the command line"},
    };
    for (const Case& c : cases) {
        const OptionsResult r = parse(c.args);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Matters for the two --password cases: the message must refuse the option without echoing
        // its value, in either spelling.
        EXPECT_EQ(r.error.find("secret"), std::string::npos) << "the password shown: " << r.error;
    }
}

TEST(Password, FromAFileOnlyItsOwnerMayUse) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        mode_t mode;
        std::string password; // empty: refused
        std::string error;    // a part of the reason
    };
    const Case cases[] = {
        {"owner only", "secret\n", 0600, "secret", ""},
        {"read-only for the owner", "secret", 0400, "secret", ""},
        {"CR LF and more lines", "secret\r\nsecond line\r\n", 0600, "secret", ""},
        {"readable by the group", "secret\n", 0640, "", "permissions 0640 are too open"},
        {"readable by everyone", "secret\n", 0644, "", "permissions 0644 are too open"},
        {"writable by the group", "secret\n", 0620, "", "too open"},
        {"empty", "", 0600, "", "no password"},
        {"empty first line", "\nsecret\n", 0600, "", "no password"},
        {"a control byte", "sec\x1Bret\n", 0600, "", "control character"},
    };
    for (const Case& c : cases) {
        const auto path = dir.path / "pw";
        // The order counts. The file left by the 0400 case could not be opened for writing by an
        // ordinary user, so it is removed first, and the mode is set only after the content is
        // written. chmod also sets the exact bits, which the umask would otherwise trim at
        // creation.
        std::filesystem::remove(path);
        writeFile(path, c.content);
        chmod(path.c_str(), c.mode);
        const Password p = passwordFromFile(path.string());
        EXPECT_EQ(p.text, c.password) << c.name;
        EXPECT_EQ(p.given, !c.password.empty()) << c.name;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.name << ": " << p.error;
        EXPECT_EQ(p.error.find("secret"), std::string::npos) << c.name << ": " << p.error;
    }
    // Nothing creates "none", so the system's reason for the failed open must reach the user; the
    // next check passes the directory itself.
    EXPECT_NE(passwordFromFile((dir.path / "none").string()).error.find("No such file"),
              std::string::npos);
    EXPECT_NE(passwordFromFile(dir.str()).error.find("not a regular file"), std::string::npos);
}

// An unset variable means no password and no error, but one that is set and empty is an error. The
// environment belongs to the whole process, so the variable is cleared at both ends to keep other
// tests apart from this one.
TEST(Password, FromTheEnvironment) {
    unsetenv("PAKPOST_BBS_PASSWORD");
    EXPECT_FALSE(passwordFromEnvironment().given);
    EXPECT_EQ(passwordFromEnvironment().error, "");
    setenv("PAKPOST_BBS_PASSWORD", "secret", 1);
    EXPECT_EQ(passwordFromEnvironment().text, "secret");
    setenv("PAKPOST_BBS_PASSWORD", "sec\rret", 1);
    EXPECT_NE(passwordFromEnvironment().error.find("control character"), std::string::npos);
    setenv("PAKPOST_BBS_PASSWORD", "", 1);
    EXPECT_NE(passwordFromEnvironment().error.find("empty"), std::string::npos);
    unsetenv("PAKPOST_BBS_PASSWORD");
}

// Each occurrence becomes eight asterisks whatever the password's length, so the six letters of
// "secret" do not show in the output; two in a row give sixteen.
TEST(Password, NeverInWhatIsShownOfTheBbsWords) {
    EXPECT_EQ(withoutPassword("Password : secret\r\nsecretsecret", "secret"),
              "Password : ********\r\n****************");
    // The replacement itself contains this password, so the search has to go on behind the
    // inserted asterisks; starting again inside them would never end.
    EXPECT_EQ(withoutPassword("a**b", "*"), "a****************b");
    // An empty search string matches at every position, so an empty password must leave the text
    // as it is.
    EXPECT_EQ(withoutPassword("nothing", ""), "nothing");
}

} // namespace
