// The BBS's answers as this FBB gives them, and what each means at each step.
#include <gtest/gtest.h>

#include "answers.h"

namespace {

using namespace pakpost::send;

// Appended to an answer, this shows the BBS ready for its next command; without it the same words
// may be only the first part of an answer.
const std::string prompt = "(1) N0BBS BBS (H for help) >\r\n";

// One answer at one step. The stage belongs to the input because the same text can mean different
// things at different steps.
struct Case {
    const char* name;
    Stage stage;
    std::string text;
    Reply reply;
    // Left empty, the words are not compared; a row can therefore not demand that they be empty.
    std::string words = {};
};

// Uses EXPECT throughout, so one wrong row does not hide the rows after it; the name in the
// message tells which row failed. The enums are cast to int to be printed as plain numbers.
void check(const Case& c) {
    const Answer a = classifyAnswer(c.stage, c.text);
    EXPECT_EQ(int(a.reply), int(c.reply)) << c.name;
    if (!c.words.empty()) {
        EXPECT_EQ(a.words, c.words) << c.name;
    }
}

TEST(Answers, TheLogin) {
    // An unfinished answer such as "Passw" must give waiting, not a refusal. A refusal outranks
    // the question that follows it: "Password error !" with a new "Password : " is refused, or the
    // login would go round again. The word "Errors" in a welcome text is no refusal when the
    // prompt follows. A trusted login gets the prompt straight after the call, with no password
    // question.
    const Case cases[] = {
        {"greeting, no question yet", Stage::callQuestion, "\r\nN0BBS BBS. TELNET Access\r\n",
         Reply::waiting},
        {"the call question", Stage::callQuestion,
         "\r\nN0BBS BBS. TELNET Access\r\n\r\nCallsign : ", Reply::callAsked},
        {"the password question", Stage::afterCall, "Password : ", Reply::passwordAsked},
        {"half the question", Stage::afterCall, "Passw", Reply::waiting},
        {"a trusted login", Stage::afterCall, "[FBB-7.0.11-AB1FHMRX$]\r\nHello\r\n" + prompt,
         Reply::prompt},
        {"an unknown call", Stage::afterCall,
         "Unregistered callsign \"N0CALL\" !\r\nFor registration send message to SYSOP.\r\n\n"
         "Callsign : ",
         Reply::refused},
        {"a bad call, closing", Stage::afterCall, "Callsign error, disconnected !\r\n",
         Reply::refused, "Callsign error, disconnected !"},
        {"a wrong password", Stage::afterPassword,
         "Password error !\r\nPassword : ", Reply::refused, "Password error !"},
        {"the welcome", Stage::afterPassword,
         "\r\nLogon Ok. Type NP to change password.\r\n\r\nHere are 0 active messages\r\n",
         Reply::waiting},
        {"the welcome and the prompt", Stage::afterPassword,
         "\r\nLogon Ok. Type NP to change password.\r\nErrors in your last upload: none\r\n" +
             prompt,
         Reply::prompt},
        {"the goodbye", Stage::afterLogout,
         "You have been connected 15s - Computer time :  0s\r\nBye, ???, and welcome back.\r\n",
         Reply::bye},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(Answers, OneMessage) {
    // The bare prompt is good news only at Stage::prompt; after a send line or after the end of
    // the text it means that the message was not taken. Stored needs both the Bid or Mid line and
    // the prompt, so the line alone is still waiting. An error line refuses at once, without its
    // prompt. For a stored message the words are the kind in capitals and the number: "Bid:
    // 101_N0BBS  Size: 234 bytes" gives "BID 101_N0BBS".
    const Case cases[] = {
        {"the title question", Stage::afterSendLine,
         "Enter the title for this message to USERS : \r\n", Reply::titleAsked},
        {"notes, then the title question", Stage::afterSendLine,
         "We have no forwarding route for N0HOM. SYSOP will be advised.\r\n"
         "Routing (from WP) to N0BBS.#TST.DEU.EU.\r\nEnter the title for this message to N0HOM : ",
         Reply::titleAsked},
        {"a note alone", Stage::afterSendLine, "WP has no routing to N0HOM.\r\n", Reply::waiting},
        {"a bad address", Stage::afterSendLine,
         "*** Error : The address for TOOLONGBBS.#TST is incorrect.\r\n" + prompt, Reply::refused,
         "*** Error : The address for TOOLONGBBS.#TST is incorrect."},
        {"an error line before its prompt", Stage::afterSendLine,
         "*** Error : Unknown sender N0OTHR\r\n", Reply::refused,
         "*** Error : Unknown sender N0OTHR"},
        {"the prompt alone", Stage::afterSendLine, prompt, Reply::refused,
         "no answer but its prompt"},
        {"some other words and the prompt", Stage::afterSendLine, "What ?\r\n" + prompt,
         Reply::refused, "What ?"},
        {"the text question", Stage::afterSubject,
         "Enter the text for this message, end with Ctrl-Z or /EX on a blank line) : \r\n",
         Reply::textAsked},
        {"a cancelled message", Stage::afterSubject,
         "Message for USERS has been cancelled (message has no title).\r\n" + prompt,
         Reply::refused, "Message for USERS has been cancelled (message has no title)."},
        {"stored, the prompt to come", Stage::afterEnd, "Bid: 101_N0BBS  Size: 234 bytes\r\n",
         Reply::waiting},
        {"stored", Stage::afterEnd, "Bid: 101_N0BBS  Size: 234 bytes\r\n" + prompt, Reply::stored,
         "BID 101_N0BBS"},
        {"a personal message stored", Stage::afterEnd,
         "Mid: 102_N0BBS  Size: 12 bytes\r\n" + prompt, Reply::stored, "MID 102_N0BBS"},
        {"the prompt without an acknowledgement", Stage::afterEnd, prompt, Reply::refused},
        {"an error after the text", Stage::afterEnd, "*** Error : disk full\r\n" + prompt,
         Reply::refused, "*** Error : disk full"},
        {"the prompt after a refusal", Stage::prompt, prompt, Reply::prompt},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(Answers, ARefusalTellsWhetherThePromptCameBack) {
    // Both texts are refusals with the same words; only atPrompt tells a caller whether the prompt
    // has already arrived or is still to be read.
    EXPECT_TRUE(classifyAnswer(Stage::afterSendLine, "*** Error : x\r\n" + prompt).atPrompt);
    EXPECT_FALSE(classifyAnswer(Stage::afterSendLine, "*** Error : x\r\n").atPrompt);
}

} // namespace
