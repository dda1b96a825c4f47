/*
 * Checks the texts shown to the user: BBS words made fit for the terminal, the line for a message,
 * the progress text and the closing summary. The summary is built from the outcomes so far, the
 * file numbers of the messages chosen for sending, the number of messages in the file and, if the
 * connection was lost, the reason. Outcomes and numbers go together by position, and numbers left
 * without an outcome are those not sent.
 */
#include <gtest/gtest.h>

#include "report.h"

namespace {

using namespace pakpost::send;

TEST(Report, TheBbsWordsCannotSteerTheTerminal) {
    EXPECT_EQ(shown("Bid: 101_N0BBS"), "Bid: 101_N0BBS");
    // With ESC replaced, the rest of the clear-screen sequence is plain text.
    EXPECT_EQ(shown("\x1B[2J"), "\xE2\x86\x90[2J"); // ESC as its PC picture
    // Bytes of the PC character set come out as UTF-8: DB as the full block, B2 as the dark shade,
    // 07 as the bullet.
    EXPECT_EQ(shown("\xDB\xB2 x\x07"), "\xE2\x96\x88\xE2\x96\x93 x\xE2\x80\xA2");
}

TEST(Report, MessageLines) {
    // The first 2/5 is the message's place in the file, the second belongs to the subject.
    EXPECT_EQ(messageLine(2, 5, {"FILE.ZIP 2/5 4 Kb", true, "BID 102_N0BBS"}),
              "2/5 FILE.ZIP 2/5 4 Kb: stored, BID 102_N0BBS");
    EXPECT_EQ(messageLine(3, 5, {"S", false, "*** Error : x"}), "3/5 S: not stored: *** Error : x");
    EXPECT_EQ(progressText(2, 5, 7412, 25102), "message 2 of 5, 7412 of 25102 bytes");
}

TEST(Report, TheSummaryNamesTheStopAndWhatWasStoredBeforeIt) {
    const Outcome a{"A", true, "BID 1_X"}, b{"B", true, "BID 2_X"}, c{"C", false, "*** Error : y"};
    EXPECT_EQ(summaryLines({a, b}, {1, 2}, 2), std::vector<std::string>{"All 2 messages stored."});
    EXPECT_EQ(summaryLines({a, b, c}, {1, 2, 3, 4, 5}, 5),
              (std::vector<std::string>{"Stopped at message 3 of 5 (C): *** Error : y",
                                        "Stored: 1, 2.", "Not sent: 4, 5."}));
    EXPECT_EQ(summaryLines({c}, {1}, 1),
              (std::vector<std::string>{"Stopped at message 1 of 1 (C): *** Error : y",
                                        "Stored: none."}));
    EXPECT_EQ(summaryLines({}, {1, 2}, 2),
              (std::vector<std::string>{"Stopped before message 1 of 2.", "Stored: none.",
                                        "Not sent: 1, 2."}));
}

// Messages the BBS already had are left out; the rest keep their numbers in the file.
TEST(Report, TheSummaryOfAPartialSendNamesTheMessagesByTheirNumberInTheFile) {
    const Outcome a{"A", true, "BID 1_X"}, c{"C", false, "*** Error : y"};
    // 23 messages in the file less the one sent now leaves 22.
    EXPECT_EQ(summaryLines({a}, {23}, 23),
              std::vector<std::string>{"1 message stored; the BBS has the other 22 as well."});
    // The second outcome failed, and the second number is 7, so the stop is at message 7, not 2.
    EXPECT_EQ(summaryLines({a, c}, {4, 7, 9}, 9),
              (std::vector<std::string>{"Stopped at message 7 of 9 (C): *** Error : y",
                                        "Stored: 4.", "Not sent: 9."}));
}

// A message the BBS acknowledged is stored, whatever became of the connection after it.
TEST(Report, AConnectionLostAfterAnAcknowledgementIsSaidBesideTheStoredMessages) {
    const Outcome a{"A", true, "BID 1_X"}, b{"B", true, "BID 2_X"};
    EXPECT_EQ(
        summaryLines({a, b}, {1, 2, 3}, 3, "the BBS closed the connection"),
        (std::vector<std::string>{"Stopped before message 3 of 3: the BBS closed the connection.",
                                  "Stored: 1, 2.", "Not sent: 3."}));
    // Nothing is left to send, so the loss is an added line and not a stop.
    EXPECT_EQ(
        summaryLines({a, b}, {1, 2}, 2, "the BBS closed the connection"),
        (std::vector<std::string>{"All 2 messages stored.",
                                  "Then the connection was lost: the BBS closed the connection."}));
}

} // namespace
