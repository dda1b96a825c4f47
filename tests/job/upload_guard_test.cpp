// A stop while the upload file is written leaves it ending with a whole message: for the
// signals that end the program, the run-time error stop and the error stop, in a child
// each; and a whole assembly whose disk fills up in the middle of a message.
#include "job/upload_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "assembly_fixture.h"
#include "job/report.h"
#include "job/upload_file.h"
#include "job/upload_output.h"
#include "platform/exit.h"

namespace {

const std::string& oldText = oldMessage;
// A message as it stands in the file, with "/EX" and its line end last; the cuts below must leave
// the file ending there.
const std::string wholeMessage = "SB USERS @ HOMBBS < MYCALL\r\nsubject\r\n\r\nline\r\n/EX\r\n";

// One way for the program to end. A death by signal and an exit code are matched by different
// gtest predicates, so bySignal tells how to read the number.
struct Ending {
    const char* what;
    void (*end)();
    bool bySignal;
    int number; // the signal, or the exit code
};

const Ending endings[] = {
    {"TERM", [] { raise(SIGTERM); }, true, SIGTERM},
    {"HUP", [] { raise(SIGHUP); }, true, SIGHUP},
    {"INT", [] { raise(SIGINT); }, true, SIGINT},
    {"a run-time error", [] { runtimeStop(101, "test"); }, false, 101},
    {"an error stop", [] { raiseError("\xFE ERROR : test"); }, false, 1},
};

class UploadGuard : public Assembly {
  protected:
    // Writes `messages` whole messages, then half of one more, written out to disk, and
    // ends the program as `ending` does.
    void writeAndEnd(int messages, const Ending& ending, bool released = false) {
        // The guard is set right after opening, before the first line is written, so whatever the
        // file held by then counts as whole. For each message the order is write, secure, then
        // mark as whole: a message is counted once it is on disk.
        platform::TextFile upload;
        openUploadFile(upload, platform::dosPathOfHost(this->upload.string()));
        guardUploadFile(upload);
        for (int i = 0; i < messages; ++i) {
            // The last two characters are taken off because writeUploadLine adds the CR LF itself.
            writeUploadLine(upload, wholeMessage.substr(0, wholeMessage.size() - 2));
            secureUploadFile(upload);
            messageWhole(upload);
        }
        writeUploadLine(upload, "SB USERS @ HOMBBS < MYCALL\r\nhalf a mess");
        // The half message has to reach the disk, or the file would look right without having been
        // cut.
        secureUploadFile(upload);
        if (released) releaseUploadGuard();
        ending.end();
    }

    void expectEnd(const Ending& ending, int messages, bool released = false) {
        if (ending.bySignal)
            EXPECT_EXIT(writeAndEnd(messages, ending, released),
                        ::testing::KilledBySignal(ending.number), "")
                << ending.what;
        else
            EXPECT_EXIT(writeAndEnd(messages, ending, released),
                        ::testing::ExitedWithCode(ending.number), "")
                << ending.what;
    }
};

TEST_F(UploadGuard, EveryStopCutsTheUploadFileBackToItsLastWholeMessage) {
    for (const Ending& ending : endings) {
        // With 0 whole messages the file goes back to what it held at the start: the old message,
        // or nothing.
        for (int messages : {0, 1, 3}) {
            for (bool existing : {false, true}) {
                fs::remove(upload);
                if (existing) writeFile(upload, oldText);
                expectEnd(ending, messages);
                std::string expected = existing ? oldText : "";
                for (int i = 0; i < messages; ++i)
                    expected += wholeMessage;
                EXPECT_EQ(readFile(upload), expected)
                    << ending.what << ", " << messages << " whole, existing " << existing;
            }
        }
    }
}

TEST_F(UploadGuard, AfterTheReleaseNothingIsCut) {
    writeFile(upload, oldText);
    // The first ending is SIGTERM. After the release the half message stays, with the line end
    // that writeUploadLine gave it.
    expectEnd(endings[0], 1, true);
    EXPECT_EQ(readFile(upload),
              oldText + wholeMessage + "SB USERS @ HOMBBS < MYCALL\r\nhalf a mess\r\n");
}

TEST_F(UploadGuard, AFullDiskInTheMiddleOfAMessageLeavesTheMessagesBeforeIt) {
    // Six places, so that the index is the part number; place 0 is not used.
    std::string messages[6];
    for (int p = 1; p <= 5; ++p)
        messages[p] = fivePartsMessage(p);
    for (bool existing : {false, true}) {
        fs::remove_all(work);
        fs::create_directories(work);
        fs::remove(upload);
        if (existing) writeFile(upload, oldText);
        copySample("five-parts");
        // The room ends halfway through the third message, so the first two fit after the old text
        // and the third must be cut away whole.
        const std::string kept = (existing ? oldText : "") + messages[1] + messages[2];
        EXPECT_EXIT(
            assembleWithRoomFor(kept.size() + messages[3].size() / 2, settings, encoderStart),
            ::testing::ExitedWithCode(101), "");
        EXPECT_EQ(readFile(upload), kept) << "existing " << existing;
        EXPECT_TRUE(readFile(upload).ends_with("\r\n/EX\r\n")) << "the terminator line ends it";
        // Parts 1 and 2 were deleted once their messages were secured.
        EXPECT_EQ(namesIn(work), (std::vector<std::string>{"file.p03", "file.p04", "file.p05"}))
            << "the part whose message was cut stays";
    }
}

} // namespace
