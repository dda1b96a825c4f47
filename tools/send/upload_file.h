// The upload file as PAKPOST writes it: message after message, each a send line, a
// subject line and body lines up to a line beginning with /EX, every line ending in CR LF,
// perhaps a DOS end-of-file mark (byte 26) after the last one. Read and checked as a whole
// before a single line goes to the BBS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pakpost::send {

// "S<type> <to> @ <bbs> < <from>", the parts as written.
struct SendLine {
    char type = 0;
    std::string to, at, from;
};

struct Message {
    int firstLine = 0;    // line number of the send line, from 1
    std::string sendLine; // the lines as they stand in the file, without CR LF
    std::string subject;
    std::vector<std::string> body; // the lines between the subject and the end line
    std::string endLine;           // the /EX line
    SendLine fields;
};

struct UploadCheck {
    std::vector<Message> messages;
    int errorLine = 0; // 0 when the file is fit to send
    std::string reason;
};

// The whole file, checked. `loginCall` is the call the sender logs in with; when it is empty
// the `< CALL` of the first message is taken for it. Every send line must name that call,
// in any letter case, as the BBS refuses a message from anyone else.
UploadCheck checkUpload(std::string_view bytes, std::string_view loginCall);

// The parts of a send line; false when it is not one.
bool parseSendLine(std::string_view line, SendLine& fields);

// The bytes the message takes in the upload file, CR LF line ends included.
std::size_t messageBytes(const Message& message);

} // namespace pakpost::send
