// Entries that share one DOS name, and paths deeper than the selector's strings: what
// is entered is what is listed, and what is chosen is the host entry the result leads to.
#include <gtest/gtest.h>

#include <string>

#include "selector_support.h"

namespace {

class Namesakes : public PromptBoxTest {
  protected:
    // The host file a chosen name leads to, below drive D:'s root.
    std::string hostOf(const std::string& dosPath) {
        DosResult<std::string> host = platform::hostPathOf(dosPath);
        if (!host.ok()) return "<not found>";
        return host.value.substr(d.dir.str().size() + 1);
    }
};

// Three directories of one DOS name, listed in byte order of their host names.
TEST_F(Namesakes, EachDirectoryOfOneDosNameListsItsOwnFile) {
    d.file("Downloads/one.txt");
    d.file("downloads 3/three.txt");
    d.file("downloads2/two.txt");
    struct Case {
        Bursts keys;
        std::string result, host;
    };
    const Case cases[] = {
        {{keys::enter, keys::right, keys::enter}, "D:\\DOWNLOAD\\ONE.TXT", "Downloads/one.txt"},
        {{keys::right, keys::enter, keys::right, keys::enter},
         "D:\\DOWNLOAD\\THREE.TXT",
         "downloads 3/three.txt"},
        {{keys::right, keys::right, keys::enter, keys::right, keys::enter},
         "D:\\DOWNLOAD\\TWO.TXT",
         "downloads2/two.txt"},
        // Back up and into another one; the directory box kept as it stands lists the same.
        {{keys::right, keys::enter, keys::altB, keys::right, keys::right, keys::enter, keys::right,
          keys::enter},
         "D:\\DOWNLOAD\\TWO.TXT",
         "downloads2/two.txt"},
        {{keys::right, keys::enter, keys::altC, keys::enter, keys::right, keys::enter},
         "D:\\DOWNLOAD\\THREE.TXT",
         "downloads 3/three.txt"},
        // ".." from the third one, then the third again.
        {{keys::right, keys::right, keys::enter, keys::enter, keys::right, keys::enter, keys::right,
          keys::enter},
         "D:\\DOWNLOAD\\THREE.TXT",
         "downloads 3/three.txt"},
    };
    for (const Case& c : cases) {
        SelectorRun run = runSelector(c.keys);
        EXPECT_EQ(run.code, 0) << c.host;
        EXPECT_EQ(run.result, c.result) << c.host;
        EXPECT_EQ(hostOf(run.result), c.host) << run.result;
    }
}

TEST_F(Namesakes, TheHighlightedOneOfFilesOfOneDosNameIsTheOneChosen) {
    struct Case {
        std::string first, second, dosName;
    };
    const Case cases[] = {
        {"longname_alpha.bin", "longname_beta.bin", "LONGNAME.BIN"},
        {"FILE.ZIP", "file.zip", "FILE.ZIP"},
        {"a b.txt", "a+b.txt", "A_B.TXT"},
    };
    for (const Case& c : cases) {
        DriveD fresh;
        fresh.file(c.first);
        fresh.file(c.second);
        for (int right = 0; right < 2; ++right) {
            SelectorRun run = runSelector(times(right, keys::right) + Bursts{keys::enter});
            ASSERT_EQ(run.result, "D:\\" + c.dosName);
            DosResult<std::string> host = platform::hostPathOf(run.result);
            EXPECT_EQ(host.value, (fresh.dir / (right ? c.second : c.first)).string());
        }
    }
}

// Sorting moves an entry's facts from one place of the list to another: which of the
// namesakes it is goes with them.
TEST_F(Namesakes, ASortedNamesakeIsStillTheOneChosen) {
    d.file("longname_alpha.bin", 30);
    d.file("longname_beta.bin", 10);
    SelectorRun run = runSelector({keys::altS, keys::enter});
    ASSERT_EQ(run.result, "D:\\LONGNAME.BIN");
    EXPECT_EQ(hostOf(run.result), "longname_beta.bin");
    run = runSelector({keys::altS, keys::right, keys::enter});
    EXPECT_EQ(hostOf(run.result), "longname_alpha.bin");
}

// Directories named so that each level adds 9 characters to the DOS path.
std::string deepPath(int levels) {
    std::string path;
    for (int level = 1; level <= levels; ++level)
        path += (path.empty() ? "" : "/") + std::string("level_") + char('a' + level % 26) + "x";
    return path;
}

TEST_F(Namesakes, AStartDirectoryTooDeepForTheSelectorIsRefused) {
    d.file(deepPath(9) + "/deep.txt"); // D:\ and 9 levels: 83 characters
    d.file(deepPath(8) + "/s.txt");
    ASSERT_EQ(platform::changeDirectory("D:\\" + deepPath(8)), DosError::none);
    // "..", LEVEL_JX, S.TXT.
    SelectorRun run = runSelector({keys::right, keys::right, keys::enter});
    EXPECT_EQ(run.code, 0) << "74 characters still fit";
    EXPECT_EQ(hostOf(run.result), deepPath(8) + "/s.txt");
    ASSERT_EQ(platform::changeDirectory("D:\\" + deepPath(9)), DosError::none);
    // Refused before it reads a key: a key fed here would be left for the next test.
    run = runSelector({});
    EXPECT_EQ(run.code, selectorTooDeep);
    EXPECT_EQ(run.result, "");
    platform::changeDirectory("D:\\");
}

TEST_F(Namesakes, ADirectoryWhosePathWouldNotFitIsNotEntered) {
    d.file(deepPath(8) + "/level_jx/inner.txt");
    d.file(deepPath(8) + "/h.txt");
    ASSERT_EQ(platform::changeDirectory("D:\\" + deepPath(8)), DosError::none);
    // "..", LEVEL_JX, H.TXT: the directory cannot be entered, the list stays.
    SelectorRun run = runSelector({keys::right, keys::enter, keys::right, keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(hostOf(run.result), deepPath(8) + "/h.txt");
    platform::changeDirectory("D:\\");
}

// A file whose full path would not fit the result is not chosen: cut, it would name
// another file (here LONGN).
TEST_F(Namesakes, AFileWhosePathWouldNotFitIsNotChosen) {
    d.file(deepPath(8) + "/a.txt");
    d.file(deepPath(8) + "/longn");
    d.file(deepPath(8) + "/longname.txt"); // D:\ and 8 levels, then LONGNAME.TXT: 87
    ASSERT_EQ(platform::changeDirectory("D:\\" + deepPath(8)), DosError::none);
    // By name: "..", A.TXT, LONGN, LONGNAME.TXT; Enter on the last is refused.
    SelectorRun run = runSelector({keys::altN, keys::right, keys::right, keys::right, keys::enter,
                                   keys::left, keys::left, keys::enter});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(hostOf(run.result), deepPath(8) + "/a.txt");
    platform::changeDirectory("D:\\");
}

} // namespace
