// Which line beginnings a real FBB ends or cancels a message at, measured line by line, and
// the same answer from the table the assembly and the upload file check use.
#include <gtest/gtest.h>

#include "job/bbs_lines.h"
#include "message_breaks.h"
#include "test_bbs.h"

namespace {

using namespace testbbs;

// Reads until the BBS closes the connection (true) or 20 s pass.
bool readToClose(Client& c) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{c.fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(c.fd, buffer, sizeof buffer);
        if (n <= 0) return n == 0;
        c.seen.append(buffer, std::size_t(n));
    }
}

// The message text "before N", the line, "after", sent in one go with /EX and a logout
// behind it; what the BBS stored of it tells what the line did.
AtLine measure(const Bbs& bbs, int n, const std::string& line) {
    Client c(bbs.port);
    EXPECT_TRUE(c.expect("Callsign : "));
    c.line("N0CALL");
    EXPECT_TRUE(c.expect("Password :"));
    c.line("secret");
    EXPECT_TRUE(c.expect(">\r\n"));
    c.line("SB USERS @ N0BBS < N0CALL");
    EXPECT_TRUE(c.expect("title"));
    c.line("line " + std::to_string(n));
    EXPECT_TRUE(c.expect("/EX on a blank line) : "));
    const std::string before = "before " + std::to_string(n) + "\r\n";
    c.line(before.substr(0, before.size() - 2));
    c.line(line);
    c.line("after");
    c.line("/EX");
    c.line("B");
    EXPECT_TRUE(readToClose(c)) << c.seen;
    for (const auto& entry : fs::recursive_directory_iterator(bbs.var() / "mail")) {
        if (entry.path().extension() != ".mes") continue;
        const std::string body = readFile(entry.path());
        if (body.rfind(before, 0) != 0) continue;
        return body == before + line + "\r\nafter\r\n" ? AtLine::storedAsText : AtLine::endsMessage;
    }
    return AtLine::cancelsMessage;
}

AtLine byTable(const std::string& line) {
    const std::string_view effect = messageBreak(line);
    if (effect.empty()) return AtLine::storedAsText;
    return effect.find("cancel") != std::string_view::npos ? AtLine::cancelsMessage
                                                           : AtLine::endsMessage;
}

TEST(FbbMessageLines, TheBbsEndsOrCancelsAMessageAtTheLinesTheTableNames) {
    Bbs bbs;
    ASSERT_FALSE(HasFailure());
    int n = 0;
    for (const LineCase& c : lineCases) {
        const std::string shown = ::testing::PrintToString(c.line);
        EXPECT_EQ(measure(bbs, ++n, c.line), c.effect) << shown;
        EXPECT_EQ(byTable(c.line), c.effect) << shown;
    }
}

} // namespace
