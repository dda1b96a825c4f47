// The record of what each BBS acknowledged: its hash, its lines read back for one BBS only,
// every kind of damage found at its line, the lock against a second sender; and the
// program that stops on a damaged or busy record before it connects.
#include "record.h"

#include <gtest/gtest.h>
#include <sys/file.h>

#include "send_support.h"
#include "sha256.h"

namespace {

using namespace pakpost::send;
using sendtest::Listener;
using sendtest::Sender;
namespace fs = std::filesystem;

// The samples have 0, 3, 56 and 1,000,000 bytes, so the padding is tried at several distances from
// the end of a 64-byte block.
TEST(Record, Sha256OfTheStandardSamples) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length goes into a block of its own.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1,000,000 bytes are exactly 15,625 blocks of 64, so the padding and the length fill one more
    // block that holds no data.
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The letter case is mixed on purpose: recordKey has to bring the host to small letters and the
// call to capitals, or lines written for the same BBS would not match.
const RecordKey key = recordKey("BBS.Example", 6300, "n0call");
// It has the shape of a SHA-256 in hex, 64 digits, without being the digest of anything here.
const std::string hash(64, 'a');

// The three foreign lines differ from the key in one field each: port 23, call N0HOM, host
// other.example. Each carries a hash of its own, so a line let through by mistake would show in
// the set.
TEST(Record, OnlyTheLinesOfTheSameHostPortAndCallCount) {
    EXPECT_EQ(key.host, "bbs.example");
    EXPECT_EQ(key.call, "N0CALL");
    const std::string now = "2026-12-25T08:14:02Z";
    const std::string other(64, 'b'), third(64, 'c'), fourth(64, 'd');
    const std::string text =
        "# comment\n" + recordLine(key, hash, 3, "BID 103_N0BBS", now) +
        recordLine(recordKey("bbs.example", 23, "N0CALL"), other, 1, "BID 1_X", now) +
        recordLine(recordKey("bbs.example", 6300, "N0HOM"), third, 1, "MID 2_X", now) +
        recordLine(recordKey("other.example", 6300, "N0CALL"), fourth, 1, "BID 3_X", now) + "\n";
    // Split at the blanks this makes eight fields: host, port, call, hash, message number, BID,
    // its identifier and the time. The damage test below counts on that number.
    EXPECT_EQ(recordLine(key, hash, 3, "BID 103_N0BBS", now),
              "bbs.example 6300 N0CALL " + hash + " 3 BID 103_N0BBS " + now + "\n");
    const RecordRead read = readRecord(text, key);
    // 0 stands for no damage, so the comment line at the top and the empty line at the end have to
    // be passed over without complaint.
    EXPECT_EQ(read.errorLine, 0) << read.reason;
    EXPECT_EQ(read.stored, std::set<std::string>{hash});
}

TEST(Record, DamageIsFoundAtItsLine) {
    // The host is h, not that of the key, so these cases also show that a line for another BBS is
    // checked and not skipped.
    const std::string good = "h 23 N0CALL " + hash + " 1 BID 1_X 2026-12-25T08:14:02Z\n";
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {good + good.substr(0, 30), 2, "cut off"},
        {good + "h 23 N0CALL " + hash + " 1 BID 2026-12-25T08:14:02Z\n", 2, "8 fields"},
        {"h 23 N0CALL " + std::string(63, 'a') + "g 1 BID 1_X 2026-12-25T08:14:02Z\n", 1,
         "no SHA-256"},
        {"h x23 N0CALL " + hash + " 1 BID 1_X 2026-12-25T08:14:02Z\n", 1, "port"},
        {"h 23 N0CALL " + hash + " one BID 1_X 2026-12-25T08:14:02Z\n", 1, "message number"},
        {"h 23 N0CALL " + hash + " 1 XID 1_X 2026-12-25T08:14:02Z\n", 1, "BID or MID"},
        {"h 23 N0CALL " + hash + " 1 BID 1_X yesterday\n", 1, "time"},
    };
    for (const Case& c : cases) {
        const RecordRead read = readRecord(c.text, key);
        EXPECT_EQ(read.errorLine, c.line) << c.text;
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
    }
}

TEST(Record, ASecondSenderFindsTheRecordLockedUntilTheFirstIsDone) {
    TempDir dir;
    // Neither state nor pakpost exists yet, so openRecord has to make the folders itself.
    const std::string path = (dir.path / "state" / "pakpost" / "acknowledged").string();
    Record first, second, third;
    ASSERT_EQ(openRecord(first, path, key), "");
    // Both opens happen in one process, so the lock must belong to the open file, as flock's does;
    // a lock owned by the process would let the second one in.
    EXPECT_NE(openRecord(second, path, key).find("another pakpost-send is using this record"),
              std::string::npos);
    // Closing a record whose opening failed must leave the first one's lock and file alone; the
    // acknowledgement below still goes through first.
    closeRecord(second);
    Message m;
    m.sendLine = "SB USERS @ N0BBS < N0CALL";
    m.subject = "s";
    m.endLine = "/EX";
    // The control byte 1 in the BBS's answer must not reach the file as it is; it is looked for
    // below as a question mark.
    ASSERT_EQ(recordAcknowledgement(first, m, 4, "BID 9_X\x01y"), "");
    closeRecord(first);
    // This opening succeeds only if closeRecord gave up the lock, and what it finds stored comes
    // from the file, not from the memory of first.
    ASSERT_EQ(openRecord(third, path, key), "");
    EXPECT_EQ(third.stored, std::set<std::string>{messageHash(m)});
    closeRecord(third);
    EXPECT_NE(readFile(path).find(" 4 BID 9_X?y "), std::string::npos) << readFile(path);
    // Just the owner may enter the folder (mode 0700). The mask leaves out the set-ID and sticky
    // bits, which are not the matter here.
    EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

// Nothing goes out when the record cannot be trusted or another sender holds it.
TEST(Record, ADamagedOrBusyRecordStopsTheSendBeforeItConnects) {
    Sender sender;
    const fs::path path = sender.dir.path / "pakpost" / "acknowledged";
    fs::create_directories(path.parent_path());
    const std::string upload = sendtest::message("SB USERS @ N0BBS < N0CALL", "s", "a\r\n");
    // One listener serves both runs, so the single check at the end covers the damaged record as
    // well as the busy one.
    Listener listener;
    const std::vector<std::string> args = {"--port", std::to_string(listener.port), "127.0.0.1"};

    writeFile(path, "# pakpost-send\nhalf a line");
    ProgramRun run = sender.run(args, upload);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(path.string() + " line 2: the record is damaged (the last line is "
                                              "cut off); mend or delete that line"),
              std::string::npos)
        << run.output;
    // The damaged record is left byte for byte as it was, since mending it is the user's business.
    EXPECT_EQ(readFile(path), "# pakpost-send\nhalf a line");

    // Emptied, so that the damage of the first run cannot be what stops the second.
    writeFile(path, "");
    // Reading rights are enough for flock. O_CLOEXEC keeps the descriptor out of the program
    // started next, so the lock is held by this test alone.
    const int held = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    run = sender.run(args, upload);
    close(held);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("another pakpost-send is using this record now; nothing was sent"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(listener.connectedTo());
}

} // namespace
