// The record of what each BBS acknowledged, so that a message goes to a BBS once: a text file
// of one line per acknowledged message,
//     HOST PORT CALL SHA256 NUMBER KIND ID TIME
// e.g. "127.0.0.1 6300 N0CALL 3a7b...e1 3 BID 103_N0BBS 2026-12-25T08:14:02Z": the BBS (host
// in lower case, port, login call in capitals), the SHA-256 of the message's whole text as
// sent (every line with CR LF), its number in its upload file, the BBS's BID or MID, and the
// time in UTC. Lines beginning with # are comments. A line is added and written out the
// moment its acknowledgement comes; the file is locked while a sender uses it.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "upload_file.h"

namespace pakpost::send {

struct RecordKey {
    std::string host; // as given, in lower case
    int port = 23;
    std::string call; // in capitals
};

RecordKey recordKey(std::string_view host, int port, std::string_view call);

// Where the record is: the --record option, else PAKPOST_SEND_RECORD, else
// $XDG_STATE_HOME/pakpost/acknowledged, else ~/.local/state/pakpost/acknowledged. Empty,
// with `error` set, when none of them is there.
std::string recordPath(const std::string& option, std::string& error);

// The hash a message is known by in the record.
std::string messageHash(const Message& message);

struct RecordRead {
    std::set<std::string> stored; // hashes of what the BBS of the key acknowledged
    int errorLine = 0;            // 0 when the record is sound
    std::string reason;
};

// The record's text, checked line by line; only the lines of `key` count.
RecordRead readRecord(std::string_view text, const RecordKey& key);

// One line of the record, with its LF.
std::string recordLine(const RecordKey& key, const std::string& hash, std::size_t number,
                       std::string_view acknowledgement, std::string_view utcTime);

struct Record {
    int fd = -1;
    std::string path;
    RecordKey key;
    std::set<std::string> stored;
};

// Opens the record (made, with its folder, when it is not there yet), locks it against any
// other sender and reads it. Empty on success, else why it cannot be used.
std::string openRecord(Record& record, const std::string& path, const RecordKey& key);

// Adds the acknowledgement of message `number` and writes it out. Empty on success.
std::string recordAcknowledgement(Record& record, const Message& message, std::size_t number,
                                  std::string_view acknowledgement);

void closeRecord(Record& record);

} // namespace pakpost::send
