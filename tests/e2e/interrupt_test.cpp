// Ctrl-C at a question or in the file browser, in a real terminal: the program ends by
// SIGINT, as an interrupted Linux program does (the shell sees 130), with the terminal
// given back; the job is not abandoned the way "!" abandons it, and nothing is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal_scene.h"

namespace {

// What leads there from the first question: text typed, then a key (none when empty).
struct Place {
    const char* name;
    const char* typed;
    const char* key;
    const char* shows;
};

TEST(Interrupt, CtrlCAtAQuestionOrInTheBrowserEndsBySigint) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const Place places[] = {
        {"the file name question", "", "", "File name ["},
        {"the file browser", "", "Enter", "FILE.ZIP"},
        {"the destination question", "FILE.ZIP", "Enter", "Destination callname"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        TerminalScene scene(std::string(3000, 'x'), "%N %P/%A");
        // The shell's own trap keeps it alive to write the program's status; the program
        // itself starts with SIGINT at its default, as from an interactive shell.
        TmuxTerminal t(scene.start.string(), "trap : INT; " + scene.command(), scene.status);
        ASSERT_TRUE(t.waitFor("File name [")) << t.screen();
        if (*p.typed) t.type(p.typed);
        if (*p.key) t.keys(p.key);
        ASSERT_TRUE(t.waitFor(p.shows)) << t.screen();
        t.keys("C-c");
        EXPECT_EQ(t.waitForExit(), 130) << t.screen();
        const std::string stty = t.sttyAfterExit();
        EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
        EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
        EXPECT_EQ(t.screen().find("Programma afgebroken"), std::string::npos) << t.screen();
        EXPECT_FALSE(std::filesystem::exists(scene.start / "PAKPOST.OUT"));
        EXPECT_TRUE(std::filesystem::is_empty(scene.work));
    }
}

} // namespace
