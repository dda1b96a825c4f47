// What goes into the upload file is exactly this run's set of parts, whole, or nothing:
// leftovers of an earlier run beside the encoder's parts, an encoder that is cut off or
// fails, an upload path that names a file of the job, and TERM during the assembly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "batch_support.h"

namespace {

using namespace batch;

// One message as it must stand in the upload file: the header for the subject, then the part with
// CR LF line ends. The tests join these and compare the whole file with the result, so one stray
// or missing byte fails.
std::string message(const std::string& subject, const std::string& part) {
    return header(subject) + withCrLf(part);
}

struct LeftoverCase {
    // Label for the failure messages.
    const char* what;
    int leftoverBytes;             // the earlier run's FILE.TXT
    // Empty means that all of the earlier run's parts stay, not that none do.
    std::vector<std::string> keep; // of its parts, those still there when this run starts
    // Compared as a whole with the listing of the work directory, so the order counts too. Each
    // name must also be among the planted parts, since its text is read before the run.
    std::vector<std::string> left; // still there afterwards
};

// The leftovers come from FILE.TXT and this job's parts from FILE.ZIP, so both sets are called
// file.pNN. In the first case the earlier file left ten parts and this job makes five: 01 to 05
// are written over, 06 to 0a must survive and stay out of the upload file.
TEST(PartSet, LeftoversOfAnotherFileWithTheSameBaseNameAreLeftAlone) {
    const LeftoverCase cases[] = {
        {"more parts than this job",
         40000,
         {},
         {"file.p06", "file.p07", "file.p08", "file.p09", "file.p0a"}},
        {"fewer", 10000, {}, {}},
        {"a single higher-numbered one", 40000, {"file.p09"}, {"file.p09"}},
        {"a one-part file beside the numbered parts", 1000, {}, {"file.7pl"}},
    };
    for (const LeftoverCase& c : cases) {
        BatchJob job;
        writeFile(job.root.path / "FILE.TXT", randomBytes(std::size_t(c.leftoverBytes), 7));
        for (const auto& [name, text] : encoderParts(job.root.path / "FILE.TXT")) {
            if (!c.keep.empty() && std::find(c.keep.begin(), c.keep.end(), name) == c.keep.end())
                continue;
            writeFile(job.work / name, text);
            // Done after the write, which would otherwise give the file a fresh time again.
            makeOld(job.work / name);
        }
        // Taken before the run, so that the comparison at the end shows the leftovers unchanged in
        // content and not just still present.
        std::vector<std::string> leftTexts;
        for (const std::string& name : c.left)
            leftTexts.push_back(readFile(job.work / name));
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        ProgramRun run = job.run({"FILE.ZIP"});
        ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;

        // The reference set: the encoder's parts of the same source, made apart from the run.
        // 20000 bytes give five.
        const auto parts = encoderParts(job.start / "FILE.ZIP");
        ASSERT_EQ(parts.size(), 5u);
        std::string expected;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // 31 characters are the fixed start of a part's first line: 8 for the marker with its
            // blanks, 10 for "001 of 005", a blank, and the name padded to 12. The "00" before the
            // number holds only for fewer than ten parts.
            EXPECT_EQ(parts[i].second.substr(0, 31),
                      " go_7+. 00" + std::to_string(i + 1) + " of 005 FILE.ZIP    ");
            expected += message("FILE.ZIP " + std::to_string(i + 1) + "/5 4 Kb", parts[i].second);
        }
        EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), expected) << c.what;
        // This also proves that the run deleted its own five parts once they were merged, as only
        // the leftovers may remain.
        EXPECT_EQ(namesIn(job.work), c.left) << c.what;
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(readFile(job.work / c.left[i]), leftTexts[i]) << c.what;
        const std::string warning = report("Warning : " + std::to_string(c.left.size()) +
                                           " old part file(s) left in the work directory");
        // Both sides are truth values: the warning must appear exactly when something is left.
        // With no leftovers the text searched for says "0 old part file(s)", and that must not be
        // printed.
        EXPECT_EQ(run.output.find(warning) != std::string::npos, !c.left.empty()) << c.what << "\n"
                                                                                  << run.output;
        EXPECT_TRUE(inOrder(
            run.output, {report("Number of 7+ parts : 5"),
                         report("Creating : " + dosPath(job.start) + "\\PAKPOST.OUT"), "The End"}))
            << c.what;
    }
}

// A script encoder that copies the parts laid out in `parts` into the work directory.
struct ScriptedJob {
    // Declared first because the two paths below are initialised from it.
    BatchJob job;
    fs::path parts = job.root.path / "parts";
    fs::path pidFile = job.root.path / "encoder.pid";

    // The script copies the parts, then publishes its process id, then runs `after`, which decides
    // how the encoder ends. The id is written to a side file and moved into place, so a reader
    // never sees it half written. With no parts laid out the copy fails, but its message is
    // dropped and the script goes on.
    ScriptedJob(const std::string& after) {
        fs::create_directories(parts);
        job.useScriptEncoder("cp " + parts.string() + "/* . 2>/dev/null\necho $$ > " +
                             pidFile.string() + ".new\nmv " + pidFile.string() + ".new " +
                             pidFile.string() + "\n" + after + "\n");
        writeFile(job.start / "FILE.ZIP", randomBytes(30000));
    }

    // The first `count` of the parts the bundled encoder makes of the source.
    void layOutParts(std::size_t count) {
        // Must be called before the run, as the script copies what it finds here. A count above
        // the number of parts lays out all of them; the 30000 byte source gives eight.
        auto all = encoderParts(job.start / "FILE.ZIP");
        for (std::size_t i = 0; i < count && i < all.size(); ++i)
            writeFile(parts / all[i].first, all[i].second);
    }

    // Waits up to about ten seconds (1000 times 10 ms). Since the script publishes its id only
    // after the copy, the parts are already in the work directory when this returns an id.
    pid_t waitForEncoder() const {
        for (int i = 0; i < 1000 && !fs::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The leading "0" turns an empty text into 0 instead of an exception, and the callers
        // assert that the id is above 0. That check matters: kill with process id 0 would signal
        // the test's own group.
        return pid_t(std::stol("0" + readFile(pidFile)));
    }
};

// Seven files remain of eight, so the count alone looks like a complete smaller set. The error
// must name both the missing number 3 and the full total of 8.
TEST(PartSet, AGapInTheNumberingStopsBeforeTheUploadFileIsTouched) {
    for (bool uploadThere : {false, true}) {
        ScriptedJob scripted("exit 0");
        scripted.layOutParts(8);
        fs::remove(scripted.parts / "file.p03");
        if (uploadThere) writeFile(scripted.job.start / "PAKPOST.OUT", earlierMessage);
        ProgramRun run = scripted.job.run({"FILE.ZIP"});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(inOrder(run.output, {report("Number of 7+ parts : 7"),
                                         report("ERROR : 7+ part 3 of 8 missing")}));
        EXPECT_EQ(run.output.find("Merging"), std::string::npos) << run.output;
        if (uploadThere)
            EXPECT_EQ(readFile(scripted.job.start / "PAKPOST.OUT"), earlierMessage);
        else
            EXPECT_FALSE(fs::exists(scripted.job.start / "PAKPOST.OUT"));
        EXPECT_EQ(namesIn(scripted.job.work).size(), 7u) << "every part stays";
    }
}

// The parts directory stays empty, so the encoder succeeds without writing anything. The only part
// present is a well-formed but old file.p01, which must be reported as a leftover and not merged
// as this run's part.
TEST(PartSet, NoPartOfThisRunStopsBeforeTheUploadFileIsCreated) {
    ScriptedJob scripted("exit 0");
    writeFile(scripted.job.work / "file.p01",
              readFile(fs::path(PAKPOST_FIXTURES) / "encoder-samples/five-parts/output/file.p01"));
    makeOld(scripted.job.work / "file.p01");
    ProgramRun run = scripted.job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(
        inOrder(run.output, {report("Number of 7+ parts : 0"),
                             report("Warning : 1 old part file(s) left in the work directory"),
                             report("ERROR : shit 7plus strikes...")}));
    EXPECT_FALSE(fs::exists(scripted.job.start / "PAKPOST.OUT"));
    EXPECT_EQ(namesIn(scripted.job.work), std::vector<std::string>{"file.p01"});
}

// Ctrl-C while the encoder writes its parts: sent to the encoder alone, or to the whole
// group, the program among them, as a terminal sends it.
TEST(PartSet, AnInterruptedEncoderAbandonsTheJob) {
    for (bool wholeGroup : {false, true}) {
        for (bool uploadThere : {false, true}) {
            // With exec, sleep takes over the shell's process id, so the published id is that of
            // the process that gets the signal.
            ScriptedJob scripted("exec sleep 30");
            scripted.layOutParts(4); // four of eight, as far as it came
            if (uploadThere) writeFile(scripted.job.start / "PAKPOST.OUT", earlierMessage);
            StartedProgram started = scripted.job.launch({"FILE.ZIP"});
            const pid_t encoder = scripted.waitForEncoder();
            ASSERT_GT(encoder, 0);
            // A negative id addresses the process group led by the started program.
            kill(wholeGroup ? -started.pid : encoder, SIGINT);
            ProgramRun run = finishProgram(started);
            EXPECT_EQ(run.exitCode, 254) << run.output;
            EXPECT_TRUE(inOrder(run.output, {report("Swap Exec Status : 0"),
                                             report("Back to original drive/dir"),
                                             report("Programma afgebroken..."), "The End"}));
            // The job is abandoned before the parts are even counted, so the four present are not
            // taken for a set with gaps.
            EXPECT_EQ(run.output.find("Number of 7+ parts"), std::string::npos) << run.output;
            if (uploadThere)
                EXPECT_EQ(readFile(scripted.job.start / "PAKPOST.OUT"), earlierMessage);
            else
                EXPECT_FALSE(fs::exists(scripted.job.start / "PAKPOST.OUT"));
            EXPECT_EQ(namesIn(scripted.job.work),
                      (std::vector<std::string>{"file.p01", "file.p02", "file.p03", "file.p04"}))
                << "the parts stay";
        }
    }
}

// TERM or HUP while the encoder runs ends the encoder's process group, even an encoder
// that ignores them (KILL after a grace of five seconds), and the job is abandoned.
TEST(PartSet, TermOrHupWhileTheEncoderRunsEndsItAndAbandonsTheJob) {
    struct Case {
        int signal;
        bool ignoredByEncoder;
    };
    // In the last case the shell ignores both signals, and its child sleep inherits that, so only
    // KILL can end them. Otherwise the shell sits in wait, which a signal can end at once although
    // sleep is still running.
    for (const Case& c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.ignoredByEncoder ? " ignored" : ""));
        ScriptedJob scripted(std::string(c.ignoredByEncoder ? "trap '' TERM HUP\n" : "") +
                             "sleep 20 & wait");
        scripted.layOutParts(4);
        writeFile(scripted.job.start / "PAKPOST.OUT", earlierMessage);
        StartedProgram started = scripted.job.launch({"FILE.ZIP"});
        const pid_t encoder = scripted.waitForEncoder();
        ASSERT_GT(encoder, 0);
        const auto sent = std::chrono::steady_clock::now();
        kill(started.pid, c.signal);
        ProgramRun run = finishProgram(started);
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_EQ(run.exitCode, 254) << run.output;
        // The limits lie on either side of the five second grace: under 3 seconds the signal
        // itself must have worked, and 9 leaves room for the grace and KILL. Both are well below
        // the 20 seconds of the sleep, so merely waiting for the encoder fails.
        EXPECT_LT(took, std::chrono::seconds(c.ignoredByEncoder ? 9 : 3));
        EXPECT_TRUE(inOrder(run.output, {report("Swap Exec Status : 0"),
                                         report("Programma afgebroken..."), "The End"}));
        // Signal 0 sends nothing and only asks whether the process exists; a nonzero result means
        // that it does not.
        EXPECT_NE(kill(encoder, 0), 0) << "the encoder is gone";
        EXPECT_EQ(readFile(scripted.job.start / "PAKPOST.OUT"), earlierMessage);
        EXPECT_EQ(namesIn(scripted.job.work).size(), 4u) << "the parts stay";
    }
}

// All eight parts are there, so nothing but the exit code can stop the job. The program itself
// ends with 1; the encoder's 3 appears only in the error line.
TEST(PartSet, AnEncoderThatFailsStopsWithItsExitCode) {
    ScriptedJob scripted("exit 3");
    scripted.layOutParts(8);
    ProgramRun run = scripted.job.run({"FILE.ZIP"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(
        inOrder(run.output, {report("Swap Exec Status : 0"), report("Back to original drive/dir"),
                             report("ERROR : 7PLUS ended with exit code 3")}));
    EXPECT_FALSE(fs::exists(scripted.job.start / "PAKPOST.OUT"));
    EXPECT_EQ(namesIn(scripted.job.work).size(), 8u);
}

TEST(PartSet, AnUploadFileNamedAsTheSourceIsRefused) {
    // The second spelling matches no host name exactly, yet it reaches the same data.zip and must
    // be refused as well.
    for (const char* output : {"data.zip", "DATA.ZIP"}) {
        BatchJob job;
        const std::string source = randomBytes(9000);
        writeFile(job.start / "data.zip", source);
        ProgramRun run = job.run({"data.zip", "ALL", "N0BBS", "2000", output});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(inOrder(run.output, {report("ERROR : output file is a file of the job (")}))
            << run.output;
        EXPECT_EQ(readFile(job.start / "data.zip"), source);
        EXPECT_EQ(namesIn(job.start), std::vector<std::string>{"data.zip"});
        EXPECT_EQ(namesIn(job.work), std::vector<std::string>{}) << "the encoder did not run";
    }
}

// Before the encoder runs, so that it never writes over an earlier job's part there.
TEST(PartSet, AnUploadFileNamedAsAPartIsRefused) {
    // The number in a part's name is hexadecimal, so p0c is part 12. FILE.7PL is the name of a
    // lone, unnumbered part, here in capitals.
    for (const char* name : {"file.p02", "FILE.7PL", "file.p0c"}) {
        BatchJob job;
        writeFile(job.start / "FILE.ZIP", randomBytes(20000));
        writeFile(job.work / name, earlierMessage);
        ProgramRun run = job.run({"FILE.ZIP", "ALL", "N0BBS", "5000", (job.work / name).string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(
            inOrder(run.output, {report("ERROR : output file is a part the encoder writes (")}))
            << run.output;
        EXPECT_EQ(run.output.find("Reserving"), std::string::npos) << run.output;
        EXPECT_EQ(namesIn(job.work), std::vector<std::string>{name});
        EXPECT_EQ(readFile(job.work / name), earlierMessage);
    }
}

// Parts of a file "BIG.BIN" of 255 parts of the most lines a part holds, so that the
// assembly takes long enough to be stopped in the middle.
constexpr int bigParts = 255;
// Each body is 512 lines of 70 bytes, 35840 in all. The fill letter changes with the number (part
// 1 has B, part 2 has C), so neighbouring parts exchanged or repeated would show in the
// comparison. 255 is FF, the most that two hexadecimal digits hold.
std::string bigPart(int number) {
    char head[80];
    std::snprintf(head, sizeof head,
                  " go_7+. %03d of %03d BIG.BIN      8000000 8000 200 (7PLUS v2.2) ", number,
                  bigParts);
    std::string text = head;
    text += "\n";
    const std::string line(69, char('A' + number % 26));
    for (int i = 0; i < 512; ++i)
        text += line + "\n";
    char stop[40];
    std::snprintf(stop, sizeof stop, " stop_7+. (BIG.P%02X/%02X)", number, bigParts);
    return text + stop + "\n/EX\n";
}

TEST(PartSet, TermDuringTheAssemblyLeavesOnlyWholeMessages) {
    ScriptedJob scripted("exit 0");
    // The content does not matter, as the script encoder delivers the parts made below.
    writeFile(scripted.job.start / "BIG.BIN", "any");
    std::vector<std::string> messages;
    for (int n = 1; n <= bigParts; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "big.p%02x", n);
        writeFile(scripted.parts / name, bigPart(n));
        messages.push_back(message(
            "BIG.BIN " + std::to_string(n) + "/" + std::to_string(bigParts) + " 4 Kb", bigPart(n)));
    }
    const fs::path upload = scripted.job.start / "PAKPOST.OUT";
    StartedProgram started = scripted.job.launch({"BIG.BIN"});
    struct stat st {};
    // Polls at very short intervals to catch the assembly soon after the first bytes reach the
    // upload file.
    for (int i = 0; i < 2000000 && !(stat(upload.c_str(), &st) == 0 && st.st_size > 0); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(5));
    // Frozen first, so that the size can be read while nothing moves. TERM then stays pending
    // until CONT, and so meets the program in the middle of the assembly; sent the other way
    // round, the program could run on before TERM arrives.
    kill(started.pid, SIGSTOP);
    stat(upload.c_str(), &st);
    std::size_t total = 0;
    for (const std::string& m : messages)
        total += m.size();
    EXPECT_LT(std::size_t(st.st_size), total) << "stopped before the end";
    kill(started.pid, SIGTERM);
    kill(started.pid, SIGCONT);
    ProgramRun run = finishProgram(started);
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.output;

    const std::string written = readFile(upload);
    std::string whole;
    std::size_t count = 0;
    // Counts the messages that fit into the written length. If half a message followed the third,
    // count would be 3 and the file longer than `whole`, so the comparison below fails.
    while (count < messages.size() && whole.size() + messages[count].size() <= written.size())
        whole += messages[count++];
    EXPECT_EQ(written, whole) << "the upload file holds " << written.size() << " bytes, of which "
                              << whole.size() << " in " << count << " whole messages";
    ASSERT_LT(count, messages.size());
    if (count > 0) {
        EXPECT_TRUE(written.ends_with("\r\n/EX\r\n")) << "the terminator line ends it";
    }
    // Stopped after the last whole message was written out and before its part was
    // deleted, that part stays too: nothing is lost, and it is no part of a later run.
    auto partsFrom = [](std::size_t first) {
        std::vector<std::string> names;
        for (std::size_t n = first; n <= std::size_t(bigParts); ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "big.p%02zx", n);
            names.push_back(name);
        }
        return names;
    };
    const std::vector<std::string> left = namesIn(scripted.job.work);
    // After 10 whole messages the parts left start at big.p0b, or at big.p0a if that part was not
    // yet deleted. With a count of 0 the second form is ruled out, as it would ask for a big.p00.
    EXPECT_TRUE(left == partsFrom(count + 1) || (count > 0 && left == partsFrom(count)))
        << "the part whose message was cut stays; " << left.size() << " parts left after " << count
        << " whole messages";
}

} // namespace
