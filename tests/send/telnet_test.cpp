/*
 * Checks both directions of the Telnet layer. Going out, telnetLine doubles byte 255 and ends the
 * line with a carriage return. Coming in, readTelnet takes the commands out of the bytes and keeps
 * its place in a TelnetReader, so one reader must serve all reads of a connection.
 */
#include <gtest/gtest.h>

#include "telnet.h"

namespace {

using namespace pakpost::send;

TEST(Telnet, LinesGoOutWithByte255DoubledAndACarriageReturn) {
    struct Case {
        std::string line, wire;
    };
    // The literals are split after \xFF because a hex escape takes in every hex digit that
    // follows, and B is one.
    const Case cases[] = {
        {"", "\r"},
        {"SB USERS @ N0BBS < N0CALL", "SB USERS @ N0BBS < N0CALL\r"},
        {"A\xFF"
         "B",
         "A\xFF\xFF"
         "B\r"},
        {"\xFF\xFF", "\xFF\xFF\xFF\xFF\r"},
        {"\xFE\xFD\xFB", "\xFE\xFD\xFB\r"}, // other high bytes stay single
    };
    for (const Case& c : cases)
        EXPECT_EQ(telnetLine(c.line), c.wire) << c.line;
}

TEST(Telnet, NegotiationIsTakenOutOfWhatArrives) {
    struct Case {
        const char* name;
        std::string wire, data;
    };
    const Case cases[] = {
        {"plain text", "Callsign : ", "Callsign : "},
        {"the BBS's WONT ECHO", "\xFF\xFC\x01\r\nN0BBS BBS. TELNET Access\r\n",
         "\r\nN0BBS BBS. TELNET Access\r\n"},
        {"DO, DONT, WILL",
         "a\xFF\xFD\x18"
         "b\xFF\xFE\x1F"
         "c\xFF\xFB\x03"
         "d",
         "abcd"},
        {"a doubled 255 is data", "x\xFF\xFFy", "x\xFFy"},
        {"a subnegotiation",
         "a\xFF\xFA\x18\x01\xFF\xF0"
         "b",
         "ab"},
        {"255 inside a subnegotiation",
         "a\xFF\xFA\x18\xFF\xFF\x01\xFF\xF0"
         "b",
         "ab"},
        {"a two-byte command",
         "a\xFF\xF1"
         "b\xFF\xF9"
         "c",
         "abc"},
        {"a NUL is data", std::string("Once more :\0", 12), std::string("Once more :\0", 12)},
    };
    for (const Case& c : cases) {
        TelnetReader reader;
        EXPECT_EQ(readTelnet(reader, c.wire), c.data) << c.name;
        // Back in the data state, the reader has swallowed the whole command and would not eat
        // into the text that follows.
        EXPECT_EQ(reader.state, TelnetState::data) << c.name;
    }
}

TEST(Telnet, ACommandCutBetweenTwoReadsIsStillTakenOut) {
    const std::string wire = "ab\xFF\xFA\x18\x01\xFF\xF0"
                             "cd\xFF\xFC\x01"
                             "e\xFF\xFF"
                             "f";
    // The 17 bytes give 18 cuts, the first and last with one empty read. Cut 15 falls between the
    // doubled 255s: the first read must give abcde and hold the 255 back until its twin comes.
    for (std::size_t cut = 0; cut <= wire.size(); ++cut) {
        TelnetReader reader;
        std::string data = readTelnet(reader, wire.substr(0, cut));
        data += readTelnet(reader, wire.substr(cut));
        EXPECT_EQ(data, "abcde\xFF"
                        "f")
            << "cut at " << cut;
    }
}

} // namespace
