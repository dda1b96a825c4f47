// What the BBS's answer means at each step of the dialogue. The text is everything the BBS
// sent since our last line, telnet negotiation taken out; it may end in the middle of a
// line, as the questions that wait for an answer do ("Password : ").
#pragma once

#include <string>
#include <string_view>

namespace pakpost::send {

// What we are waiting for.
enum class Stage {
    callQuestion,  // after connecting
    afterCall,     // the password question, or the prompt of a trusted login
    afterPassword, // the prompt
    afterSendLine, // the title question
    afterSubject,  // the text question
    afterEnd,      // the Bid: or Mid: line and the prompt
    prompt,        // the prompt, after a refusal
    afterLogout,   // the goodbye
};

enum class Reply {
    waiting, // nothing yet that decides the step
    callAsked,
    passwordAsked,
    prompt,
    titleAsked,
    textAsked,
    stored,
    bye,
    refused,
};

struct Answer {
    Reply reply = Reply::waiting;
    std::string words;     // refused: the BBS's own words; stored: "BID 101_N0BBS"
    bool atPrompt = false; // the BBS is back at its command prompt
};

Answer classifyAnswer(Stage stage, std::string_view text);

// What the text says when no more will come (the BBS closed, went silent or the connection
// failed): a Bid: or Mid: line after the end line means the message is stored, even without
// the prompt after it. Otherwise the answer is still waiting.
Answer lastAnswer(Stage stage, std::string_view text);

} // namespace pakpost::send
