#include <gtest/gtest.h>

#include "report.h"

namespace {

using namespace pakpost::send;

TEST(Report, TheBbsWordsCannotSteerTheTerminal) {
    EXPECT_EQ(shown("Bid: 101_N0BBS"), "Bid: 101_N0BBS");
    EXPECT_EQ(shown("\x1B[2J"), "\xE2\x86\x90[2J"); // ESC as its PC picture
    EXPECT_EQ(shown("\xDB\xB2 x\x07"), "\xE2\x96\x88\xE2\x96\x93 x\xE2\x80\xA2");
}

TEST(Report, MessageLines) {
    EXPECT_EQ(messageLine(2, 5, {"FILE.ZIP 2/5 4 Kb", true, "BID 102_N0BBS"}),
              "2/5 FILE.ZIP 2/5 4 Kb: stored, BID 102_N0BBS");
    EXPECT_EQ(messageLine(3, 5, {"S", false, "*** Error : x"}), "3/5 S: not stored: *** Error : x");
    EXPECT_EQ(progressText(2, 5, 7412, 25102), "message 2 of 5, 7412 of 25102 bytes");
}

TEST(Report, TheSummaryNamesTheStopAndWhatWasStoredBeforeIt) {
    const Outcome a{"A", true, "BID 1_X"}, b{"B", true, "BID 2_X"}, c{"C", false, "*** Error : y"};
    EXPECT_EQ(summaryLines({a, b}, 2), std::vector<std::string>{"All 2 messages stored."});
    EXPECT_EQ(summaryLines({a, b, c}, 5),
              (std::vector<std::string>{"Stopped at message 3 of 5 (C): *** Error : y",
                                        "Stored: 1, 2.", "Not sent: 4, 5."}));
    EXPECT_EQ(summaryLines({c}, 1),
              (std::vector<std::string>{"Stopped at message 1 of 1 (C): *** Error : y",
                                        "Stored: none."}));
    EXPECT_EQ(summaryLines({}, 2), (std::vector<std::string>{"Stopped before message 1 of 2.",
                                                             "Stored: none.", "Not sent: 1, 2."}));
}

} // namespace
