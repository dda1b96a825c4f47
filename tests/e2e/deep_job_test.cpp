// Deep Linux paths: programs installed far below the root, a source file, an encoder and
// a work directory deeper than DOS ever saw. The whole job runs, through our command
// processor with the whole command line; a command processor that would get a cut line,
// and a path that does not fit its field, stop the run before anything is started.
#include <gtest/gtest.h>
#include <unistd.h>

#include "batch_support.h"
#include "terminal_scene.h"

namespace {

using namespace batch;

// A directory below base whose host path is exactly length characters long, made of
// names of at most nameLength lower-case letters and digits.
fs::path deepDirectory(const fs::path& base, std::size_t length, const std::string& stem,
                       std::size_t nameLength) {
    fs::path dir = base;
    for (int i = 0; dir.string().size() < length; ++i) {
        std::size_t left = length - dir.string().size();
        std::size_t size = std::min(nameLength, left - 1);
        if (left - (size + 1) == 1) --size; // leave room for a name after the next '/'
        std::string name = stem + std::to_string(i) + std::string(nameLength, 'x');
        dir /= name.substr(0, size);
    }
    fs::create_directories(dir);
    return dir;
}

void copyProgram(const std::string& name, const fs::path& dir, const std::string& as = {}) {
    fs::create_directories(dir);
    fs::path to = dir / (as.empty() ? name : as);
    fs::copy_file(buildPath(name), to);
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// The programs where a user put them: all three side by side as in the build tree, or
// installed, with the command processor in ../libexec/pakpost.
enum class Layout { besideEachOther, installed };

struct DeepJob : BatchJob {
    fs::path source; // 150 characters, every name an 8.3 name, so its DOS form is as long
    fs::path encoder = deepDirectory(root.path / "encoder", 100, "the_encoder_lives_here_", 30);
    fs::path deepWork = deepDirectory(root.path / "work", 100, "parts_are_made_here_", 30);

    explicit DeepJob(Layout layout) {
        if (layout == Layout::besideEachOther) {
            fs::path dir = deepDirectory(root.path / "programs", 120, "installed_programs_", 30);
            for (const char* name : {"pakpost", "pakpost-command", "7plus"})
                copyProgram(name, dir);
            program = dir / "pakpost";
        } else {
            fs::path prefix = deepDirectory(root.path / "prefix", 116, "installed_prefix_", 30);
            copyProgram("pakpost", prefix / "bin");
            copyProgram("pakpost-command", prefix / "libexec" / "pakpost");
            program = prefix / "bin" / "pakpost";
        }
        EXPECT_EQ(program.parent_path().string().size(), 120u);
        copyProgram("7plus", encoder);
        source = deepDirectory(root.path / "source", 141, "src", 8) / "deep.zip";
        EXPECT_EQ(source.string().size(), 150u);
        writeFile(source, randomBytes(20000));
        Config config;
        config.encoderDir = encoder.string();
        config.workDir = deepWork.string();
        configure(config);
    }
};

// However deep the programs, the source, the encoder and the work directory, the job
// runs with COMSPEC unset, and the upload file holds the parts the encoder makes of the
// source on its own, byte for byte.
TEST(DeepJob, TheWholeBatchJobRunsWithCommandLinesLongerThanDosTails) {
    struct Case {
        Layout layout;
        std::string drives;  // PAKPOST_DRIVES
        std::string comspec; // as the report shows it
    };
    const Case cases[] = {
        {Layout::besideEachOther, "", "Z:\\pakpost-command"},
        {Layout::installed, "", "Z:\\pakpost-command"},
        // A drive of the user's keeps its letter; ours takes the next one down.
        {Layout::besideEachOther, "Z=/tmp", "Y:\\pakpost-command"},
    };
    for (const Case& c : cases) {
        for (bool dosForm : {false, true}) {
            DeepJob job(c.layout);
            if (!c.drives.empty()) job.env.push_back("PAKPOST_DRIVES=" + c.drives);
            const std::string given = dosForm ? dosPath(job.source) : job.source.string();
            ProgramRun run = job.run({given});
            const std::string where = given + "\n" + run.output;
            ASSERT_EQ(run.exitCode, 0) << where;
            EXPECT_TRUE(inOrder(run.output,
                                {report("accessing tmp disk/dir (C:\\TMP\\"),
                                 report("Command processor : " + c.comspec + "\n"),
                                 report("Swap Exec Status : 0"), report("Number of 7+ parts : 5")}))
                << where;
            const std::vector<std::string> parts = referenceParts(job.source);
            ASSERT_EQ(parts.size(), 5u);
            EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), expectedUpload(parts, "DEEP.ZIP"))
                << where;
            EXPECT_EQ(namesIn(job.deepWork), std::vector<std::string>{}) << where;
        }
    }
}

// Another command processor would be handed the first 126 characters of the line only,
// and run a command cut in the middle: the run stops before it is started.
TEST(DeepJob, AForeignCommandProcessorWithALineLongerThanATailRunsNothing) {
    DeepJob job(Layout::besideEachOther);
    const fs::path marker = job.root.path / "foreign-ran";
    const fs::path foreign = job.root.path / "foreign" / "command.sh";
    writeFile(foreign, "#!/bin/sh\ntouch " + marker.string() + "\n");
    fs::permissions(foreign, fs::perms::owner_all);
    job.env = {"COMSPEC=" + foreign.string()};

    ProgramRun run = job.run({job.source.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(inOrder(run.output,
                        {report("Command processor : " + foreign.string()),
                         report("ERROR : command line longer than 126 characters for COMSPEC")}));
    EXPECT_EQ(run.output.find("Swap Exec Status"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(namesIn(job.deepWork), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(job.start / "PAKPOST.OUT"));

    // A line that fits its tail goes to the same command processor as it is.
    writeFile(job.start / "FILE.ZIP", randomBytes(100));
    Config config;
    config.encoderDir = PAKPOST_BUILD_DIR;
    job.configure(config);
    run = job.run({"FILE.ZIP"});
    EXPECT_TRUE(inOrder(run.output, {report("Swap Exec Status : 0")}));
    EXPECT_TRUE(fs::exists(marker)) << run.output;
}

// EXEC takes a program path of 63 characters: a longer COMSPEC is named as the fault.
TEST(DeepJob, AComspecLongerThanAProgramPathStopsWithItsOwnLine) {
    DeepJob job(Layout::besideEachOther);
    const std::string comspec = (job.program.parent_path() / "pakpost-command").string();
    job.env = {"COMSPEC=" + comspec};
    ProgramRun run = job.run({job.source.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_GT(comspec.size(), 63u);
    EXPECT_TRUE(inOrder(run.output, {report("Command processor : /tmp/"),
                                     report("ERROR : COMSPEC longer than 63 characters")}));
    EXPECT_EQ(run.output.find("Swap Exec Status"), std::string::npos) << run.output;
    EXPECT_EQ(namesIn(job.deepWork), std::vector<std::string>{});
}

// A path that does not fit its 255 characters is refused, never cut into a path to
// somewhere else; nothing is encoded.
TEST(DeepJob, APathLongerThanItsFieldStopsTheRun) {
    struct Case {
        int line;                      // of the configuration file, or 0
        std::vector<std::string> args; // after the source file
        std::string message;
    };
    const std::string tooLong = "/tmp/" + std::string(251, 'p'); // 256 characters
    const Case cases[] = {
        {1, {}, "ERROR : 7PLUS dir too long (max 255)"},
        {7, {}, "ERROR : output filename too long (max 255)"},
        {9, {}, "ERROR : tmp drive/dir too long (max 255)"},
        {0, {"USERS", "HOMBBS", "5000", tooLong}, "ERROR : output filename too long (max 255)"},
        {0, {}, "ERROR : file name too long (max 255)"},
    };
    for (const Case& c : cases) {
        DeepJob job(Layout::besideEachOther);
        Config config;
        config.encoderDir = c.line == 1 ? tooLong : job.encoder.string();
        config.outputFile = c.line == 7 ? tooLong : "PAKPOST.OUT";
        config.workDir = c.line == 9 ? tooLong : job.deepWork.string();
        job.configure(config);
        // A file whose full DOS path is longer than 255 characters, for the last case.
        fs::path deepest = deepDirectory(job.root.path / "deeper", 262, "dir", 8) / "deep.zip";
        writeFile(deepest, "x");
        std::vector<std::string> args{c.args.empty() && c.line == 0 ? deepest.string()
                                                                    : job.source.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramRun run = job.run(args);
        EXPECT_EQ(run.exitCode, 1) << c.message << "\n" << run.output;
        EXPECT_TRUE(run.output.ends_with(report(c.message) + "\n")) << run.output;
        EXPECT_EQ(run.output.find("Let's start"), std::string::npos) << run.output;
        EXPECT_EQ(namesIn(job.deepWork), std::vector<std::string>{});
    }
}

TEST(DeepJob, AConfigurationFolderLongerThanItsFieldStopsTheRun) {
    DeepJob job(Layout::besideEachOther);
    job.env = {"PAKPOST=/tmp/" + std::string(251, 'c')};
    ProgramRun run = job.run({job.source.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.output.ends_with(report("ERROR : PAKPOST path too long (max 255)") + "\n"))
        << run.output;
}

// The same deep job typed at the prompts, in a real terminal, with COMSPEC unset.
TEST(DeepJob, TheInteractiveJobTakesTheDeepFileTypedInDosForm) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    DeepJob job(Layout::installed);
    const std::string command =
        "env -u COMSPEC " + pakpostCommandLine(job.configDir, "PAKPOST_CLOCK='1995-03-05 09:05:00'",
                                               job.program.string());
    TmuxTerminal t(job.start.string(), command, job.root.path / "status");
    ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
    t.type(dosPath(job.source));
    t.keys("Enter");
    ASSERT_TRUE(t.waitFor("[OK]")) << t.screen();
    for (int i = 0; i < 6; ++i)
        t.keys("Enter");
    EXPECT_EQ(t.waitForExit(60), 0) << t.screen();
    const std::vector<std::string> parts = referenceParts(job.source);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(readFile(job.start / "PAKPOST.OUT"), expectedUpload(parts, "DEEP.ZIP"));
}

} // namespace
