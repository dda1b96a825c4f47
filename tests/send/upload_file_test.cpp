// The upload file check: what PAKPOST writes passes whole; everything else is refused with
// the line it stops at, before anything goes to the BBS.
#include <gtest/gtest.h>

#include "message_breaks.h"
#include "platform/ascii.h"
#include "upload_file.h"

namespace {

using namespace pakpost::send;

// To the check this is ordinary text: it comes back as the first body line, its high bytes
// unchanged.
const std::string sig = "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB";

std::string message(const std::string& sendLine, const std::string& subject,
                    const std::string& body = "go_7+. 001 of 002 FILE.ZIP\r\nxyz\r\n") {
    return sendLine + "\r\n" + subject + "\r\n" + sig + "\r\n\r\n" + body + "/EX\r\n";
}

const std::string first = message("SB USERS @ N0BBS < N0CALL", "FILE.ZIP 1/2 4 Kb");
const std::string second = message("SB USERS @ N0BBS < N0CALL", "FILE.ZIP 2/2 4 Kb");

TEST(UploadFile, MessagesAsPakpostWritesThemPassWhole) {
    const UploadCheck check = checkUpload(first + second, "");
    ASSERT_EQ(check.errorLine, 0) << check.reason;
    ASSERT_EQ(check.messages.size(), 2u);
    const Message& m = check.messages[1];
    EXPECT_EQ(m.firstLine, 8);
    EXPECT_EQ(m.sendLine, "SB USERS @ N0BBS < N0CALL");
    EXPECT_EQ(m.subject, "FILE.ZIP 2/2 4 Kb");
    EXPECT_EQ(m.body, (std::vector<std::string>{sig, "", "go_7+. 001 of 002 FILE.ZIP", "xyz"}));
    EXPECT_EQ(m.endLine, "/EX");
    EXPECT_EQ(m.fields.type, 'B');
    EXPECT_EQ(m.fields.to, "USERS");
    EXPECT_EQ(m.fields.at, "N0BBS");
    EXPECT_EQ(m.fields.from, "N0CALL");
    // The size counts the CR LF of each line and the /EX line, so it equals the bytes the message
    // takes up in the file.
    EXPECT_EQ(messageBytes(check.messages[0]), first.size());
}

TEST(UploadFile, AnEndOfFileMarkMayCloseTheFile) {
    // The mark comes straight after the last CR LF; it must count neither as a line nor as a
    // message.
    const UploadCheck check = checkUpload(first + "\x1A", "");
    EXPECT_EQ(check.errorLine, 0) << check.reason;
    EXPECT_EQ(check.messages.size(), 1u);
}

TEST(UploadFile, TheLoginCallMayDifferInLetterCaseOnly) {
    EXPECT_EQ(checkUpload(first, "n0call").errorLine, 0);
    EXPECT_EQ(checkUpload(first, "N0CALL-1").errorLine, 1);
}

// The opposite case, byte 255 as the first byte of a line, is among the malformed files below.
TEST(UploadFile, ABodyByte255InsideALinePasses) {
    const UploadCheck check = checkUpload(message("SP N0CALL @ N0BBS < N0CALL", "x",
                                                  "A\xFF"
                                                  "B\r\n"),
                                          "");
    ASSERT_EQ(check.errorLine, 0) << check.reason;
    EXPECT_EQ(check.messages[0].body.back(), "A\xFF"
                                             "B");
}

// One file to be refused: its bytes, the line that must be named and words that the reason must
// contain.
struct Malformed {
    const char* name;
    std::string bytes;
    int line;
    std::string reason; // a part of the reason given
};

TEST(UploadFile, MalformedFilesAreRefusedAtTheirLineWithTheReason) {
    const std::string foreign = message("SB USERS @ N0BBS < N0OTHR", "FILE.ZIP 3/3 4 Kb");
    const Malformed cases[] = {
        {"empty file", "", 1, "no message"},
        {"only the end-of-file mark", "\x1A", 1, "no message"},
        {"no send line", "FILE.ZIP 1/2\r\n/EX\r\n", 1, "not a send line"},
        {"send line without a BBS", "SB USERS @  < N0CALL\r\nx\r\n/EX\r\n", 1, "not a send line"},
        {"unknown message type", "SX USERS @ N0BBS < N0CALL\r\nx\r\n/EX\r\n", 1, "not a send line"},
        {"something between messages", first + "\r\n" + second, 8, "not a send line"},
        {"a foreign call in message 3", first + second + foreign, 15,
         "from N0OTHR, but the login call is N0CALL"},
        {"empty subject", message("SB USERS @ N0BBS < N0CALL", ""), 2, "empty subject"},
        {"blank subject", message("SB USERS @ N0BBS < N0CALL", "   "), 2, "empty subject"},
        {"subject that ends the message", "SB USERS @ N0BBS < N0CALL\r\n/EX\r\n", 2, "/EX"},
        {"no subject at the end", "SB USERS @ N0BBS < N0CALL\r\n", 2, "before its subject"},
        {"no /EX", first + "SB USERS @ N0BBS < N0CALL\r\nsubject\r\nbody\r\n", 8, "no /EX"},
        {"LF alone", "SB USERS @ N0BBS < N0CALL\nx\n/EX\n", 1, "LF alone"},
        {"CR alone in line 2", "SB USERS @ N0BBS < N0CALL\r\nx\ry\r\n/EX\r\n", 2, "CR without LF"},
        {"no line end at the end", first + "SB", 8, "no CR LF"},
        {"text after the end-of-file mark", first + "\x1A" + second, 8, "after the end-of-file"},
        {"end-of-file mark inside a line", first + "SB\x1A", 8, "no CR LF"},
        {"byte 0", "SB USERS @ N0BBS < N0CALL\r\nx\r\na" + std::string(1, '\0') + "b\r\n/EX\r\n", 3,
         "byte 0"},
        {"a line of 256 bytes",
         message("SB USERS @ N0BBS < N0CALL", "x", std::string(256, 'y') + "\r\n"), 5,
         "256 bytes long"},
        {"a send line of 256 bytes",
         "SB USERS @ N0BBS < N0CALL" + std::string(231, ' ') + "\r\nx\r\n/EX\r\n", 1,
         "256 bytes long"},
        {"byte 255 opening a line",
         "SB USERS @ N0BBS < N0CALL\r\nx\r\n\xFF\xFF"
         "ab\r\n/EX\r\n",
         3, "byte 255"},
    };
    for (const Malformed& c : cases) {
        const UploadCheck check = checkUpload(c.bytes, "");
        EXPECT_EQ(check.errorLine, c.line) << c.name << ": " << check.reason;
        EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.name << ": " << check.reason;
        // One fault empties the whole list, even when good messages stand before it, so a caller
        // cannot send the first part of a bad file.
        EXPECT_TRUE(check.messages.empty()) << c.name;
    }
}

TEST(UploadFile, ALineOf255BytesPasses) {
    // 255 bytes is the longest line that passes, tried for subject and body at once; the table
    // above refuses 256.
    const UploadCheck check = checkUpload(
        message("SB USERS @ N0BBS < N0CALL", std::string(255, 's'), std::string(255, 'y') + "\r\n"),
        "");
    EXPECT_EQ(check.errorLine, 0) << check.reason;
}

// A subject or text line the BBS would end or cancel the message at is refused at its
// line, with what to do; the rest of the table passes. /EX alone ends the message, so the
// line after it is no send line.
TEST(UploadFile, EveryLineTheBbsTakesAsACommandIsRefused) {
    // Each line of the table is tried in two places, inside a body and as the subject.
    for (const testbbs::LineCase& c : testbbs::lineCases) {
        // Control bytes are printed as escapes, so a failure stays readable.
        const std::string shown = ::testing::PrintToString(c.line);
        const bool text = c.effect == testbbs::AtLine::storedAsText;
        // Compared in capitals, since /ex ends the message just as /EX does.
        const bool endLine = platform::asciiUpper(c.line) == "/EX";
        const UploadCheck inBody = checkUpload(
            message("SB USERS @ N0BBS < N0CALL", "s", "before\r\n" + c.line + "\r\nafter\r\n"), "");
        EXPECT_EQ(inBody.errorLine, text ? 0 : endLine ? 7 : 6) << shown << ": " << inBody.reason;
        // The advice is not asked for where the line passes, where it ended the message, or where
        // it holds the byte 1A.
        if (!text && !endLine && c.line.find('\x1A') == std::string::npos) {
            EXPECT_NE(inBody.reason.find("put one blank at the start of the line"),
                      std::string::npos)
                << shown << ": " << inBody.reason;
        }
        const UploadCheck asSubject = checkUpload(message("SB USERS @ N0BBS < N0CALL", c.line), "");
        EXPECT_EQ(asSubject.errorLine, text ? 0 : 2) << shown << ": " << asSubject.reason;
    }
}

TEST(UploadFile, SendLinesInEveryFormPakpostWrites) {
    struct Case {
        const char* line;
        bool ok;
        char type;
    };
    // The third row shows that small letters are accepted and that the type still comes back as a
    // capital. Among those refused are lines with a part missing and one with a word too many
    // after the call.
    const Case cases[] = {
        {"SB USERS @ N0BBS < N0CALL", true, 'B'},
        {"SP N0HOM @ N0BBS.#TST.DEU.EU < N0CALL", true, 'P'},
        {"st ALL @ WW < n0call", true, 'T'},
        {"SB  @ N0BBS < N0CALL", false, 0}, // empty destination
        {"SB USERS @ N0BBS < ", false, 0},  // empty own call
        {"S USERS @ N0BBS < N0CALL", false, 0},
        {"SB USERS N0BBS < N0CALL", false, 0},
        {"SB USERS @ N0BBS < N0CALL X", false, 0},
    };
    for (const Case& c : cases) {
        SendLine fields;
        EXPECT_EQ(parseSendLine(c.line, fields), c.ok) << c.line;
        // The type is compared for accepted lines only; the 0 in the other rows is a filler and
        // says nothing about what a refused line leaves in fields.
        if (c.ok) {
            EXPECT_EQ(fields.type, c.type) << c.line;
        }
    }
}

} // namespace
