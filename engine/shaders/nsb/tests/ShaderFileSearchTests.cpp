// The shader libraries' directory walk: the extension test without regard to case, the three
// spellings of a directory's end, recursion on and off, linked directories left alone, paths
// that would not fit skipped with a report instead of being cut, and the path parts the
// libraries take from a found path.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "engine/shaders/nsb/ShaderFileSearch.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "platform/system/ClientPath.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace {

// Each test builds a small tree in a temporary folder, makes that folder the client folder, and
// compares what the shader file search returns with an exact, ordered list. Relative names such as
// "shader" therefore resolve inside the temporary folder, which has to be set before a walk
// starts. Most tests go through Walk, which also cross-checks the returned count; the path-only
// tests at the end call the helper functions directly and need no files. Warnings are checked as
// well, through the debug output capture and the base fixture's reports.
class ShaderFileSearchTest : public nsb_test::ReportTest {
protected:
    void SetUp() override {
        nsb_test::ReportTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    }
    void TearDown() override {
        // Reset here, while m_kFolder still exists: the members are destroyed only after TearDown,
        // so the client folder setting never outlives the directory it names.
        SetClientFolder(nullptr);
        nsb_test::ReportTest::TearDown();
    }

    // A failed ASSERT returns from this helper only, so the calling test is marked failed but
    // carries on with the file missing.
    void Write(const std::string& kName) { ASSERT_TRUE(m_kFolder.WriteFile(kName, "x")); }

    // Walk
    //   The files the walk finds; the count it answers must be the number listed.
    static ShaderFileList Walk(const std::string& kDirectory, const char* pcExtension,
                               bool bRecurse) {
        ShaderFileList kList;
        const std::uint32_t uiCount =
            FindShaderFiles(kDirectory.c_str(), pcExtension, bRecurse, kList);
        // Holds only because the list started empty; the count covers the paths added by this
        // call. It has to be an EXPECT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(uiCount, kList.size()) << kDirectory;
        return kList;
    }

    TempFolder m_kFolder;
    DebugOutputCapture m_kDebugOutput;
};

TEST_F(ShaderFileSearchTest, TakesTheExtensionInAnyCaseAndNothingElse) {
    for (const char* pcName :
         {"shader/a.nsb", "shader/B.NSB", "shader/c.Nsb", "shader/d.nsf", "shader/e.nsb.bak",
          "shader/nsb", "shader/f.nsbx", "shader/g.nsb.d/inner", "shader/.NSB"}) {
        Write(pcName);
    }
    // A directory whose own name ends in the extension must not be listed as a file.
    ASSERT_TRUE(m_kFolder.MakeFolder("shader/Folder.NSB"));

    // The expected order ignores case: "a.nsb" precedes "B.NSB", which a plain byte comparison
    // would reverse. A name that is nothing but the extension, ".NSB", counts as a match.
    EXPECT_EQ(Walk("shader", ".NSB", false),
              (ShaderFileList{"shader\\.NSB", "shader\\a.nsb", "shader\\B.NSB", "shader\\c.Nsb"}));
    EXPECT_EQ(Walk("shader", ".nsf", false), (ShaderFileList{"shader\\d.nsf"}));
    EXPECT_TRUE(m_kDebugOutput.Text().empty());
}

TEST_F(ShaderFileSearchTest, TheThreeSpellingsOfADirectorysEndAreSearchedAlike) {
    Write("Shader/One.NSB");
    Write("Shader/Sub/Two.NSB");
    struct Case {
        std::string m_kDirectory;
        ShaderFileList m_kExpected;
    };
    // Results keep the directory as the caller spelled it, so "SHADER" stays in capitals although
    // the folder on disk is "Shader". A backslash is added only where no separator ends the
    // directory, and deeper levels are joined with backslashes, hence the mixed
    // "shader/Sub\Two.NSB".
    const Case akCases[] = {
        {"SHADER", {"SHADER\\One.NSB", "SHADER\\Sub\\Two.NSB"}},
        {"SHADER\\", {"SHADER\\One.NSB", "SHADER\\Sub\\Two.NSB"}},
        {"shader/", {"shader/One.NSB", "shader/Sub\\Two.NSB"}},
        {m_kFolder.PathOf("Shader"),
         {m_kFolder.PathOf("Shader") + "\\One.NSB", m_kFolder.PathOf("Shader") + "\\Sub\\Two.NSB"}},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Walk(kCase.m_kDirectory, ".NSB", true), kCase.m_kExpected);
    }
}

TEST_F(ShaderFileSearchTest, RecursionEntersSubdirectoriesDepthFirstOnlyWhenAsked) {
    Write("shader/a.nsb");
    Write("shader/b/c.nsb");
    Write("shader/b/d/e.nsb");
    Write("shader/f.nsb");
    Write("shader/.hidden/g.nsb");

    EXPECT_EQ(Walk("shader\\", ".nsb", false), (ShaderFileList{"shader\\a.nsb", "shader\\f.nsb"}));
    // A subdirectory's files appear at the place where its name sorts among its siblings:
    // everything under "b" comes between "a.nsb" and "f.nsb". A leading dot does not hide a
    // directory from the walk.
    EXPECT_EQ(Walk("shader\\", ".nsb", true),
              (ShaderFileList{"shader\\.hidden\\g.nsb", "shader\\a.nsb", "shader\\b\\c.nsb",
                              "shader\\b\\d\\e.nsb", "shader\\f.nsb"}));

    // The walk adds to what the list holds.
    ShaderFileList kList{"earlier"};
    // The answer is 1 although the list ends up with two entries, so callers must not take the
    // count for the list's size.
    EXPECT_EQ(FindShaderFiles("shader\\b", ".NSB", false, kList), 1u);
    EXPECT_EQ(kList, (ShaderFileList{"earlier", "shader\\b\\c.nsb"}));
}

TEST_F(ShaderFileSearchTest, NothingToSearchFindsNothing) {
    ASSERT_TRUE(m_kFolder.MakeFolder("empty"));
    Write("shader/a.nsb");
    // One list serves all the calls, so the final emptiness check covers every one of them. Null,
    // empty and missing arguments simply give 0.
    ShaderFileList kList;
    EXPECT_EQ(FindShaderFiles(nullptr, ".NSB", true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("", ".NSB", true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("shader", nullptr, true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("shader", "", true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("missing", ".NSB", true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("empty", ".NSB", true, kList), 0u);
    EXPECT_EQ(FindShaderFiles("..\\..\\", ".NSB", true, kList), 0u);
    EXPECT_TRUE(kList.empty());
}

TEST_F(ShaderFileSearchTest, LinkedDirectoriesAreNotEntered) {
    Write("shader/a.nsb");
    Write("other/x.nsb");
    // A link back to the folder itself would make an endless walk.
    ASSERT_EQ(symlink(m_kFolder.PathOf("shader").c_str(), m_kFolder.PathOf("shader/loop").c_str()),
              0);
    ASSERT_EQ(symlink(m_kFolder.PathOf("other").c_str(), m_kFolder.PathOf("shader/linked").c_str()),
              0);
    // A linked file is a file like any other.
    ASSERT_EQ(
        symlink(m_kFolder.PathOf("other/x.nsb").c_str(), m_kFolder.PathOf("shader/z.nsb").c_str()),
        0);

    // Entering the links would add paths such as "shader\loop\a.nsb" and "shader\linked\x.nsb".
    // The linked file is listed under the link's name, "z.nsb", not its target's.
    EXPECT_EQ(Walk("shader", ".nsb", true), (ShaderFileList{"shader\\a.nsb", "shader\\z.nsb"}));
}

TEST_F(ShaderFileSearchTest, PathsThatWouldNotFitAreSkippedWithAReportNeverCut) {
    const std::string kFolder = m_kFolder.PathOf("long") + "/";
    // Keeps the unsigned subtractions below from wrapping and leaves room for a name, should the
    // temporary folder's own path be long.
    ASSERT_LT(kFolder.size() + 10, MAX_SHADER_PATH);
    // Names that make full paths of 259 (fits) and 260 characters (does not).
    const auto NameOfLength = [&](std::size_t uiPath, const char* pcExtension) {
        // The 4 is the length of the extension, dot included, so folder plus name comes to exactly
        // uiPath characters. An extension of another length would shift the boundary being tested.
        return std::string(uiPath - kFolder.size() - 4, 'n') + pcExtension;
    };
    const std::string kFits = NameOfLength(MAX_SHADER_PATH, ".nsb");
    const std::string kTooLong = NameOfLength(MAX_SHADER_PATH + 1, ".nsb");
    // Too long as well, but with the wrong extension: the exact comparison of the output below
    // shows that such a file is passed over without a warning.
    const std::string kTooLongOther = NameOfLength(MAX_SHADER_PATH + 1, ".txt");
    Write("long/" + kFits);
    Write("long/" + kTooLong);
    Write("long/" + kTooLongOther);
    // A subdirectory whose search pattern ("<path>\*") would need 260 characters.
    const std::string kDeep(MAX_SHADER_PATH - 1 - kFolder.size(), 'd');
    ASSERT_TRUE(m_kFolder.MakeFolder("long/" + kDeep));

    EXPECT_EQ(Walk(kFolder, ".NSB", true), (ShaderFileList{kFolder + kFits}));
    const std::string kSkipped = "* WARNING: path too long, skipped: " + kFolder + kTooLong + "\n";
    const std::string kNotSearched =
        "* WARNING: path too long, not searched: " + kFolder + kDeep + "\\*\n";
    // The directory's warning comes first because its name of d's sorts before the file names of
    // n's.
    EXPECT_EQ(m_kDebugOutput.Text(), kNotSearched + kSkipped);
    EXPECT_EQ(Reports(), (std::vector<std::string>{kNotSearched, kSkipped}));

    // A directory given too long for its pattern is not searched at all.
    const std::string kGiven(MAX_SHADER_PATH, 'x');
    EXPECT_TRUE(Walk(kGiven, ".NSB", true).empty());
    EXPECT_TRUE(
        ni_shader_test::HasReport("* WARNING: path too long, not searched: " + kGiven + "\\*\n"));
}

TEST_F(ShaderFileSearchTest, AddShaderFileIfMatchingAppendsOnlyMatchingPaths) {
    struct Case {
        const char* m_pcPath;
        const char* m_pcExtension;
        bool m_bTaken;
    };
    // Only the end of the whole path counts: ".NSB" in a directory name or before ".old" does not
    // match. None of these files exist, as the function judges the text alone.
    const Case akCases[] = {
        {"shader\\Water.NSB", ".NSB", true},
        {"shader\\water.nsb", ".NSB", true},
        {"Water.FX", ".fx", true},
        {"shader\\Water.NSF", ".NSB", false},
        {"shader.NSB\\Water", ".NSB", false},
        {"shader\\Water.NSB.old", ".NSB", false},
        {"shader\\Water", ".NSB", false},
        {"", ".NSB", false},
        {nullptr, ".NSB", false},
        {"shader\\Water.NSB", nullptr, false},
    };
    for (const Case& kCase : akCases) {
        ShaderFileList kList;
        EXPECT_EQ(AddShaderFileIfMatching(kCase.m_pcPath, kCase.m_pcExtension, kList),
                  kCase.m_bTaken)
            << (kCase.m_pcPath ? kCase.m_pcPath : "(null)");
        EXPECT_EQ(kList.size(), kCase.m_bTaken ? 1u : 0u);
        if (kCase.m_bTaken) {
            // The path is stored exactly as given; ignoring case in the comparison does not change
            // the spelling.
            EXPECT_EQ(kList.front(), kCase.m_pcPath);
        }
    }
}

TEST_F(ShaderFileSearchTest, TitlesAndDirectoriesOfFoundPaths) {
    struct Case {
        const char* m_pcPath;
        const char* m_pcTitle;
        const char* m_pcDirectory;
    };
    // The directory runs up to and including the last backslash, slash or drive colon, so
    // "C:Drive.NSB" splits into "C:" and "Drive". The title then loses only what follows its last
    // dot: "two.dots.NSB" gives "two.dots", while the dot in "a.b\c" belongs to the directory and
    // is ignored.
    const Case akCases[] = {
        {"shader\\Water.NSB", "Water", "shader\\"},
        {"C:\\game\\shader/sub\\Fire.nsf", "Fire", "C:\\game\\shader/sub\\"},
        {"Plain", "Plain", ""},
        {"a.b\\c", "c", "a.b\\"},
        {"x\\two.dots.NSB", "two.dots", "x\\"},
        {"C:Drive.NSB", "Drive", "C:"},
        {"x\\.NSB", "", "x\\"},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(GetShaderFileTitle(kCase.m_pcPath), kCase.m_pcTitle) << kCase.m_pcPath;
        EXPECT_EQ(GetShaderFileDirectory(kCase.m_pcPath), kCase.m_pcDirectory) << kCase.m_pcPath;
    }
    // Nothing is cut: the directory of a 259-character path is whole.
    const std::string kLong = std::string(250, 'd') + "\\Fire.nsf";
    EXPECT_EQ(GetShaderFileDirectory(kLong.c_str()), std::string(250, 'd') + "\\");
    // Null gives an empty string from both functions, so callers can pass a missing path without
    // testing it first.
    EXPECT_EQ(GetShaderFileTitle(nullptr), "");
    EXPECT_EQ(GetShaderFileDirectory(nullptr), "");
}

} // namespace
