// The file to upload, as the command line and the file prompt take it: only a regular
// file that may be read, the very host file that was named or chosen, never a file cut
// out of too long a path; stops before the encoder is started, with exit code 1.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "batch_support.h"
#include "support/as_nobody.h"
#include "terminal_scene.h"

namespace {

using namespace batch;

bool encoderStarted(const ProgramRun& run) {
    return run.output.find("Command processor") != std::string::npos;
}

void makeSocket(const fs::path& path) {
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(sock);
}

struct Refusal {
    std::string parameter, line;
};

// The stop names the parameter as it was given.
TEST(SourceFile, ABatchRunStopsBeforeTheEncoderOnAnythingButAReadableFile) {
    const std::string missing = "ERROR : file ddoesn't exist";
    const std::string special = "ERROR : not a regular file (FIFO, socket or device)";
    const Refusal cases[] = {
        {"missing.zip", missing}, {"somedir", missing},   {"*.zip", missing}, {"/beta", missing},
        {"~/data.zip", missing},  {"-x", missing},        {"/help", missing}, {"fifo", special},
        {"sock", special},        {"/dev/zero", special}, {"NUL", special},
        // Its parts would be .p01 and on, which no part search finds.
        {".hidden", "ERROR : file name begins with a dot, 7PLUS can't name its parts"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.parameter);
        BatchJob job;
        writeFile(job.start / "data.zip", randomBytes(3000));
        writeFile(job.start / ".hidden", randomBytes(3000));
        fs::create_directory(job.start / "somedir");
        ASSERT_EQ(mkfifo((job.start / "fifo").c_str(), 0644), 0);
        makeSocket(job.start / "sock");
        ProgramRun run = job.run({c.parameter});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(inOrder(run.output, {report("Batch run active..."),
                                         report(c.line + " [" + c.parameter + "]\n")}))
            << run.output;
        EXPECT_FALSE(encoderStarted(run)) << run.output;
        EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
        EXPECT_EQ(namesIn(job.work), std::vector<std::string>{});
    }
}

ProgramSpec promptRun(const BatchJob& job, const std::string& input);

TEST(SourceFile, AFileTheUserMayNotReadStopsBeforeTheEncoder) {
    BatchJob job;
    if (reachableBuildDir().empty())
        GTEST_SKIP() << "the programs could not be copied where the user nobody can run them";
    openToAll(job);
    writeFile(job.start / "secret.zip", randomBytes(3000));
    fs::permissions(job.start / "secret.zip", fs::perms::owner_write, fs::perm_options::replace);
    ProgramSpec spec = promptRun(job, "");
    spec.args = {"secret.zip"};
    spec.unprivileged = true;
    ProgramRun run = runProgram(spec);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(inOrder(run.output, {report("ERROR : file can't be read (no permission)")}));
    EXPECT_FALSE(encoderStarted(run)) << run.output;
    EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
}

// A host file named like the NUL device is that file, and its bytes are what is encoded.
TEST(SourceFile, AFileNamedLikeTheNullDeviceIsEncoded) {
    BatchJob job;
    writeFile(job.start / "nul.zip", randomBytes(9000, 7));
    ProgramRun run = job.run({"nul.zip"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(holdsPartsOf(readFile(job.start / "PAKPOST.OUT"), job.start / "nul.zip"));
}

// A start directory beside a case sibling: the file encoded, the way back and the upload
// file all belong to the directory the run started in.
TEST(SourceFile, AStartDirectoryBesideItsCaseSiblingIsTheOneUsed) {
    BatchJob job;
    fs::path start = job.root.path / "Start", sibling = job.root.path / "START";
    writeFile(start / "file.zip", randomBytes(9000, 1));
    writeFile(sibling / "file.zip", randomBytes(9000, 2));
    ProgramSpec spec;
    spec.program = buildPath("pakpost");
    spec.args = {"file.zip"};
    spec.directory = start.string();
    spec.env = {"PAKPOST=" + job.configDir.string(), "PAKPOST_DELAY_SCALE=0"};
    spec.unset = {"COMSPEC"};
    ProgramRun run = runProgram(spec);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(holdsPartsOf(readFile(start / "PAKPOST.OUT"), start / "file.zip"));
    EXPECT_FALSE(fs::exists(sibling / "PAKPOST.OUT"));
}

TEST(SourceFile, AMemorySizeBeyondWhatCanBeGivenIsReported) {
    BatchJob job;
    job.env = {"PAKPOST_MEMORY=65536"};
    ProgramRun run = job.run({"missing.zip"});
    EXPECT_TRUE(inOrder(run.output,
                        {report("Warning : PAKPOST_MEMORY=65536 can not be given, using 1023 kB"),
                         report("Batch run active...")}));
    job.env = {"PAKPOST_MEMORY=640"};
    EXPECT_EQ(job.run({"missing.zip"}).output.find("PAKPOST_MEMORY"), std::string::npos);
}

// ---- the file prompt, its answers piped in ------------------------------------------

ProgramSpec promptRun(const BatchJob& job, const std::string& input) {
    ProgramSpec spec;
    spec.program = buildPath("pakpost");
    spec.directory = job.start.string();
    spec.env = {"PAKPOST=" + job.configDir.string(), "PAKPOST_DELAY_SCALE=0"};
    spec.unset = {"COMSPEC"};
    spec.input = input;
    return spec;
}

const std::string otherAnswers = "\n\n\n\n\n\n";

// Levels of 12 characters each: 40 of them make a path of more than 250 characters.
fs::path deepDirectory(const fs::path& from, int levels) {
    fs::path dir = from;
    for (int level = 1; level <= levels; ++level)
        dir /= "level" + std::to_string(1000000 + level);
    return dir;
}

TEST(SourceFile, ThePromptRefusesWhatIsNoReadableFileBeforeItsOk) {
    const std::string missing = "ERROR : file ddoesn't exist";
    const Refusal cases[] = {
        {"somedir", missing},
        {"*.zip", missing},
        {"fifo", "ERROR : not a regular file (FIFO, socket or device)"},
        {"sock", "ERROR : not a regular file (FIFO, socket or device)"},
        {"/dev/zero", "ERROR : not a regular file (FIFO, socket or device)"},
        {std::string(256, 'x'), "ERROR : file name too long (max 255)"},
        {deepDirectory(".", 40).string() + "/deep.zip", "ERROR : file name too long (max 255)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.parameter);
        BatchJob job;
        writeFile(job.start / "data.zip", randomBytes(3000));
        writeFile(deepDirectory(job.start, 40) / "deep.zip", randomBytes(3000));
        fs::create_directory(job.start / "somedir");
        ASSERT_EQ(mkfifo((job.start / "fifo").c_str(), 0644), 0);
        makeSocket(job.start / "sock");
        ProgramRun run = runProgram(promptRun(job, c.parameter + "\n" + otherAnswers));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(inOrder(run.output, {"File name [", report(c.line)}));
        EXPECT_EQ(run.output.find("[OK]"), std::string::npos) << run.output;
        EXPECT_FALSE(encoderStarted(run)) << run.output;
        EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));
    }
}

// The file menu refuses, and the prompt asks again for the name it says to type.
TEST(SourceFile, FromSevenLevelsDownTheSelectorSaysTheDirectoryIsTooDeepAndAsksAgain) {
    BatchJob job;
    fs::path deep = deepDirectory(job.start, 7); // deeper than the menu's 79 characters
    writeFile(deep / "deep.zip", randomBytes(3000));
    ProgramSpec spec = promptRun(job, "\ndeep.zip\n" + otherAnswers);
    spec.directory = deep.string();
    ProgramRun run = runProgram(spec);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The error line stays below the field, which shows the typed name.
    EXPECT_TRUE(
        inOrder(run.output, {"deep.zip", "[OK]",
                             report("ERROR : path too deep for the file menu, type the file name"),
                             "Destination callname"}));
    EXPECT_TRUE(holdsPartsOf(readFile(deep / "PAKPOST.OUT"), deep / "deep.zip"));
}

// A directory that may be entered but not listed: the name typed as the host spells it.
TEST(SourceFile, ANameTypedInADirectoryThatCannotBeListedIsEncoded) {
    BatchJob job;
    if (reachableBuildDir().empty())
        GTEST_SKIP() << "the programs could not be copied where the user nobody can run them";
    openToAll(job);
    writeFile(job.start / "xonly" / "visible.txt", randomBytes(6000, 3));
    fs::permissions(job.start / "xonly",
                    fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::replace);
    ProgramSpec spec = promptRun(job, "xonly/visible.txt\n" + otherAnswers);
    spec.unprivileged = true;
    ProgramRun run = runProgram(spec);
    fs::permissions(job.start / "xonly", fs::perms::all, fs::perm_options::add);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(
        holdsPartsOf(readFile(job.start / "PAKPOST.OUT"), job.start / "xonly" / "visible.txt"));
}

// ---- the selector in a real terminal -------------------------------------------------

TEST(SourceFile, TheHighlightedOneOfTwoFilesOfOneDosNameIsEncoded) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    BatchJob job;
    writeFile(job.start / "longname_alpha.bin", randomBytes(6000, 11));
    writeFile(job.start / "longname_beta.bin", randomBytes(6000, 12));
    TmuxTerminal t(job.start.string(), pakpostCommandLine(job.configDir), job.root.path / "status");
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("LONGNAME.BIN  LONGNAME.BIN")) << t.screen();
    // "..", then the two files in byte order of their host names.
    t.keys("Right Right");
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    std::string upload = readFile(job.start / "PAKPOST.OUT");
    EXPECT_TRUE(holdsPartsOf(upload, job.start / "longname_beta.bin"));
    EXPECT_FALSE(holdsPartsOf(upload, job.start / "longname_alpha.bin"));
}

} // namespace
