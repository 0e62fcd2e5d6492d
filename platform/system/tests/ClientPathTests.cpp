/*
 * Exercises MapClientPath, which turns a client path with Windows separators and loose letter case
 * into a real path on a case-sensitive file system, or refuses it. The fixture builds a temporary
 * folder of mixed-case files and makes it the client folder, and table-driven tests compare mapped
 * paths with expected ones through Check, Map and Expected. Later tests change the folder between
 * lookups to show that cached listings do not give outdated answers. The client folder and the
 * list of accepted roots are shared by the whole process, so a test that changes them has to put
 * them back.
 */
#include "platform/system/ClientPath.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "testkit/TempFolder.h"

namespace {

// The path is a std::string because some cases build it at run time from the temporary folder. The
// expected value is a plain pointer so that null can mean refused, while an empty string means the
// client folder itself.
struct MapCase {
    std::string path;
    const char* expected; // inside the folder; null when refused
};

// A client folder with files in mixed case, made the client folder for the test.
class ClientPathTest : public testing::Test {
protected:
    // The files go in first, and the old client folder is read before the new one is set, since
    // TearDown needs the old value.
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        // The names are chosen to collide. Twin holds one name in three spellings, Case and CASE
        // are two separate folders with different files, and the Kor folders hold two-byte
        // characters whose second byte looks like 'A' or 'a'.
        for (const char* file :
             {"Game/ChrInv.nif", "resmenu/Login.nif", "DATA/TextData.BRN", "Mixed/Sub/File.Txt",
              "Twin/ABC", "Twin/Abc", "Twin/abc", "Case/x", "CASE/y", "Kor/\x81\x41.txt",
              "Kor/\x81\x61.txt", "Kor2/\x81\x41.txt"}) {
            ASSERT_TRUE(m_folder.WriteFile(file, "x")) << file;
        }
        m_previousFolder = GetClientFolder();
        ASSERT_TRUE(SetClientFolder(m_folder.Path().c_str()));
    }

    // Runs before m_folder is destroyed, so the client folder has stopped pointing at the
    // temporary folder by the time that goes away.
    void TearDown() override { SetClientFolder(m_previousFolder.c_str()); }

    // The mapped path, or "<refused>".
    static std::string Map(const std::string& path) {
        // The result starts with a wrong value, so a refusal that leaves it untouched shows up as
        // "<refused, not cleared>" instead of passing.
        std::string mapped = "stale";
        if (!MapClientPath(path.c_str(), mapped)) {
            return mapped.empty() ? "<refused>" : "<refused, not cleared>";
        }
        return mapped;
    }

    // Gives the same "<refused>" text as Map for null, so one string comparison covers both
    // accepted and refused cases.
    std::string Expected(const char* relative) const {
        return relative != nullptr ? m_folder.PathOf(relative) : "<refused>";
    }

    void Check(const MapCase* cases, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(Map(cases[i].path), Expected(cases[i].expected)) << "path " << cases[i].path;
        }
    }

    TempFolder m_folder;
    std::string m_previousFolder;
};

} // namespace

// Relative paths are resolved one component at a time from the client folder, and the depth may
// not drop below it at any point.
TEST_F(ClientPathTest, RelativePaths) {
    // With "case\x", neither Case nor CASE is an exact match, so CASE is taken as the first in
    // byte order. The file x is missing there and is kept as given, which yields CASE/x; the
    // search does not go back to try Case/x. With "Missing\..\..\x" the depth goes 1, 0, -1 and
    // the path is refused, although "Game\Missing\..\chrinv.nif" is fine because it stays at 1 or
    // more. "1:x" is an ordinary name, since a drive needs a letter before the colon.
    const MapCase cases[] = {
        // separators
        {"Game\\ChrInv.nif", "Game/ChrInv.nif"},
        {"resmenu/Login.nif", "resmenu/Login.nif"},
        {"DATA\\TextData.BRN", "DATA/TextData.BRN"},
        {"Mixed/Sub\\File.Txt", "Mixed/Sub/File.Txt"},
        {"Game//\\/ChrInv.nif", "Game/ChrInv.nif"},
        {"Game\\", "Game"},
        {"game\\\\", "Game"},
        // case at every level
        {"game\\chrinv.NIF", "Game/ChrInv.nif"},
        {"RESMENU/LOGIN.NIF", "resmenu/Login.nif"},
        {"data\\textdata.brn", "DATA/TextData.BRN"},
        {"mIXED\\sUB\\fILE.tXT", "Mixed/Sub/File.Txt"},
        // exact first, else the first case-blind match in byte order
        {"Twin\\abc", "Twin/abc"},
        {"Twin\\Abc", "Twin/Abc"},
        {"Twin\\ABC", "Twin/ABC"},
        {"twin\\aBc", "Twin/ABC"},
        {"Case\\x", "Case/x"},
        {"case\\y", "CASE/y"},
        {"case\\x", "CASE/x"},
        // a trail byte that looks like a letter is matched exactly
        {"kor\\\x81\x41.TXT", "Kor/\x81\x41.txt"},
        {"KOR\\\x81\x61.TXT", "Kor/\x81\x61.txt"},
        {"Kor2\\\x81\x61.txt", "Kor2/\x81\x61.txt"},
        // missing names are kept as given, and so is everything after them
        {"Game\\Missing.nif", "Game/Missing.nif"},
        {"GAME\\missing.nif", "Game/missing.nif"},
        {"NoDir\\Sub\\File.nif", "NoDir/Sub/File.nif"},
        {"nodir/GAME/chrinv.nif", "nodir/GAME/chrinv.nif"},
        {"Game\\ChrInv.nif\\inside", "Game/ChrInv.nif/inside"},
        // '.' and '..' that stay inside
        {".", ""},
        {".\\Game\\.\\ChrInv.nif", "Game/ChrInv.nif"},
        {"Game\\..", ""},
        {"Game\\..\\data\\TextData.brn", "DATA/TextData.BRN"},
        {"Game\\Missing\\..\\chrinv.nif", "Game/ChrInv.nif"},
        {"1:x", "1:x"},
        // climbing out
        {"..", nullptr},
        {"..\\Game\\ChrInv.nif", nullptr},
        {"Game\\..\\..", nullptr},
        {"Game/../../x", nullptr},
        {".\\..\\x", nullptr},
        {"Missing\\..\\..\\x", nullptr},
        {"Game\\ChrInv.nif\\..\\..\\..", nullptr},
        // drives, roots, network paths
        {"C:\\Game\\ChrInv.nif", nullptr},
        {"c:Game", nullptr},
        {"Z:/", nullptr},
        {"C:", nullptr},
        {"\\Game\\ChrInv.nif", nullptr},
        {"/Game/ChrInv.nif", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"//server/share/x", nullptr},
        {"/\\server\\share", nullptr},
        {"", nullptr},
    };
    Check(cases, std::size(cases));
}

// An absolute path is accepted when it starts with a root as written. What follows the root is
// then mapped by the same rules as a relative path, including loose case and mixed separators.
TEST_F(ClientPathTest, AbsolutePathsInsideARoot) {
    const std::string root = m_folder.Path();
    // An upper-case copy of the root, used to show that loose case applies below a root but not to
    // the root itself.
    std::string upper = root;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Climbing above the root is refused even when the path comes back in, as the case that goes
    // up and names the root's own folder again shows. Two leading slashes, or a backslash in place
    // of the first slash, do not count as the root either.
    const MapCase cases[] = {
        {root, ""},
        {root + "/", ""},
        {root + "/Game\\chrinv.nif", "Game/ChrInv.nif"},
        {root + "\\game", "Game"},
        {root + "//Game", "Game"},
        {root + "/./game/../DATA", "DATA"},
        {root + "/Missing/File", "Missing/File"},
        {root + "/..", nullptr},
        {root + "/Game/../../x", nullptr},
        {root + "/../" + std::filesystem::path(root).filename().string() + "/Game", nullptr},
        {root + "c/x", nullptr},                           // a sibling sharing the prefix
        {root.substr(0, root.size() - 1) + "/x", nullptr}, // a sibling that the root extends
        {"\\" + root.substr(1) + "\\Game", nullptr},
        {"/" + root, nullptr},
        {upper + "/Game", nullptr}, // roots are Linux names, matched exactly
    };
    Check(cases, std::size(cases));
}

TEST_F(ClientPathTest, NullAndEmptyAreRefusedAndClearTheResult) {
    std::string mapped = "stale";
    EXPECT_FALSE(MapClientPath(nullptr, mapped));
    EXPECT_EQ(mapped, "");
    // The first call has emptied the string, so it is filled again to show that the second call
    // clears it too.
    mapped = "stale";
    EXPECT_FALSE(MapClientPath("", mapped));
    EXPECT_EQ(mapped, "");
}

TEST_F(ClientPathTest, SeesFilesCreatedAfterAListing) {
    // While the file is missing, both spellings come back as typed. These calls also read the
    // listing of Game, which the file written next makes out of date.
    EXPECT_EQ(Map("Game\\NewFile.nif"), Expected("Game/NewFile.nif"));
    EXPECT_EQ(Map("Game\\newfile.NIF"), Expected("Game/newfile.NIF"));
    ASSERT_TRUE(m_folder.WriteFile("Game/NewFile.nif", "x"));
    EXPECT_EQ(Map("Game\\newfile.NIF"), Expected("Game/NewFile.nif"));

    // An exact name made later wins over the case-blind match found before.
    EXPECT_EQ(Map("Game\\chrinv.nif"), Expected("Game/ChrInv.nif"));
    ASSERT_TRUE(m_folder.WriteFile("Game/chrinv.nif", "x"));
    // Both ChrInv.nif and chrinv.nif exist now. By byte order ChrInv.nif would win, so this result
    // shows that the exact spelling is looked for first.
    EXPECT_EQ(Map("Game\\chrinv.nif"), Expected("Game/chrinv.nif"));

    // And a name that went away is no longer offered.
    ASSERT_EQ(std::remove(m_folder.PathOf("Game/NewFile.nif").c_str()), 0);
    EXPECT_EQ(Map("Game\\newfile.NIF"), Expected("Game/newfile.NIF"));
}

TEST_F(ClientPathTest, SeesFilesCreatedInAFolderThatSettled) {
    // Folder times an hour old make the cached listing trusted until the folder changes.
    ASSERT_TRUE(m_folder.MakeFolder("Old"));
    const std::string old = m_folder.PathOf("Old");
    // The two entries are the access time and the modification time, in the order utimensat
    // expects.
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, old.c_str(), anHourAgo, 0), 0);
    EXPECT_EQ(Map("old\\late.TXT"), Expected("Old/late.TXT"));
    // The same lookup again, so that it can be answered from the listing read by the first one
    // before the folder changes.
    EXPECT_EQ(Map("old\\late.TXT"), Expected("Old/late.TXT"));

    // Adding a name moves the folder's modification time from an hour ago to now, which is the
    // sign that the cached listing is out of date.
    ASSERT_TRUE(m_folder.WriteFile("Old/Late.txt", "x"));
    EXPECT_EQ(Map("old\\late.TXT"), Expected("Old/Late.txt"));
}

TEST_F(ClientPathTest, SeesFilesCreatedWithinTheSameTimestampTick) {
    // Coarse file system clocks can give a folder the same time before and after a change;
    // putting the old time back stands in for that.
    ASSERT_TRUE(m_folder.MakeFolder("Tick"));
    const std::string tick = m_folder.PathOf("Tick");
    // The times are taken before the first lookup and before the file is written, so they match
    // what a listing read in between would have recorded.
    struct stat before {};
    ASSERT_EQ(stat(tick.c_str(), &before), 0);
    EXPECT_EQ(Map("tick\\late.TXT"), Expected("Tick/late.TXT"));

    ASSERT_TRUE(m_folder.WriteFile("Tick/Late.txt", "x"));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // This sets the access and modification times back. A cache that compared the modification
    // time alone would see no change here and would still answer Tick/late.TXT.
    ASSERT_EQ(utimensat(AT_FDCWD, tick.c_str(), times, 0), 0);
    EXPECT_EQ(Map("tick\\late.TXT"), Expected("Tick/Late.txt"));
}

TEST_F(ClientPathTest, FolderReplacedByAnotherOfTheSameName) {
    // Here y is really found in CASE, which comes before Case in byte order.
    EXPECT_EQ(Map("case\\y"), Expected("CASE/y"));
    std::filesystem::remove_all(m_folder.PathOf("CASE"));
    // With CASE gone, the match falls to Case. It has no y, so the name is kept as given.
    EXPECT_EQ(Map("case\\y"), Expected("Case/y"));
    ASSERT_TRUE(m_folder.WriteFile("CASE/z", "x"));
    // Writing CASE/z made the folder anew without y. The expected path is the same as at the
    // start, but now y is a missing name kept as typed. The next line finds z by loose case, which
    // needs the listing of the new folder and not that of the removed one.
    EXPECT_EQ(Map("case\\y"), Expected("CASE/y"));
    EXPECT_EQ(Map("case\\Z"), Expected("CASE/z"));
}

TEST_F(ClientPathTest, ClientFolderIsARootOfItsOwn) {
    // Takes away the entry for the temporary folder in the root list, so the lookup below can
    // succeed through the client folder alone.
    ASSERT_TRUE(RemoveClientRoot(m_folder.Path().c_str()));
    const std::string inside = m_folder.PathOf("game\\chrinv.nif");
    EXPECT_EQ(Map(inside), Expected("Game/ChrInv.nif"));

    TempFolder other;
    ASSERT_TRUE(SetClientFolder(other.Path().c_str()));
    // The folder is now neither the client folder nor a listed root, so an absolute path into it
    // is refused.
    EXPECT_EQ(Map(inside), "<refused>");
    // The new client folder has no Game, so the relative path is kept as typed below it.
    EXPECT_EQ(Map("Game\\ChrInv.nif"), other.PathOf("Game/ChrInv.nif"));
    // Puts back the root taken away at the start of the test, and shows that a listed root is
    // enough without being the client folder.
    ASSERT_TRUE(AddClientRoot(m_folder.Path().c_str()));
    EXPECT_EQ(Map(inside), Expected("Game/ChrInv.nif"));
}

TEST_F(ClientPathTest, ClientFolderIsNormalisedAndDefaultsToTheWorkingFolder) {
    // The ".." is resolved and the trailing slash dropped before the folder is stored, so
    // GetClientFolder returns a plain path.
    ASSERT_TRUE(SetClientFolder((m_folder.Path() + "/Game/../DATA/").c_str()));
    EXPECT_EQ(GetClientFolder(), m_folder.PathOf("DATA"));
    EXPECT_EQ(Map("textdata.brn"), Expected("DATA/TextData.BRN"));
    // Game does exist beside DATA, but a relative path is held to the client folder and may not
    // climb out of it.
    EXPECT_EQ(Map("..\\Game"), "<refused>");

    const std::string working = std::filesystem::current_path().string();
    // A relative folder is joined to the working folder. The test does not create it, so setting a
    // client folder does not depend on its being there.
    ASSERT_TRUE(SetClientFolder("relative/sub"));
    EXPECT_EQ(GetClientFolder(), working + "/relative/sub");

    // Null and the empty string both select the working folder.
    ASSERT_TRUE(SetClientFolder(nullptr));
    EXPECT_EQ(GetClientFolder(), working);
    ASSERT_TRUE(SetClientFolder(""));
    EXPECT_EQ(GetClientFolder(), working);
}

TEST_F(ClientPathTest, AddedRootsAreCountedAndMatchedByWholeComponents) {
    TempFolder extra;
    const std::string root = extra.PathOf("Docs");
    ASSERT_TRUE(extra.WriteFile("Docs/Saved.dat", "x"));
    ASSERT_TRUE(extra.WriteFile("Docsy/Other.dat", "x"));
    // extra itself is a root while it lives; take it away to see the added root alone.
    ASSERT_TRUE(RemoveClientRoot(extra.Path().c_str()));

    EXPECT_EQ(Map(root + "/saved.DAT"), "<refused>");
    // The same root is added twice, once with a trailing slash. Both count towards one entry, so
    // two removals are needed below.
    ASSERT_TRUE(AddClientRoot((root + "/").c_str()));
    ASSERT_TRUE(AddClientRoot(root.c_str()));
    EXPECT_EQ(Map(root + "/saved.DAT"), root + "/Saved.dat");
    // The path is .../Docsy/Other.dat, which starts with the text of the root .../Docs but has a
    // different last component. A plain prefix comparison would accept it.
    EXPECT_EQ(Map(root + "y/Other.dat"), "<refused>");
    EXPECT_EQ(Map(root + "/../Docsy/Other.dat"), "<refused>");

    ASSERT_TRUE(RemoveClientRoot(root.c_str()));
    // The count went from two to one, so the root still holds. The next removal brings it to zero,
    // and a further one fails because there is nothing left to remove.
    EXPECT_EQ(Map(root + "/saved.DAT"), root + "/Saved.dat");
    ASSERT_TRUE(RemoveClientRoot(root.c_str()));
    EXPECT_EQ(Map(root + "/saved.DAT"), "<refused>");
    EXPECT_FALSE(RemoveClientRoot(root.c_str()));

    EXPECT_FALSE(AddClientRoot(nullptr));
    EXPECT_FALSE(AddClientRoot(""));
    EXPECT_FALSE(AddClientRoot("relative"));
    EXPECT_FALSE(RemoveClientRoot(nullptr));
    EXPECT_FALSE(RemoveClientRoot("relative"));
    // Restores the entry that was taken away at the top of the test.
    ASSERT_TRUE(AddClientRoot(extra.Path().c_str()));
}

TEST_F(ClientPathTest, NestedRootsLetTheOuterOneAcceptWhatItHolds) {
    const std::string inner = m_folder.PathOf("Game");
    ASSERT_TRUE(AddClientRoot(inner.c_str()));
    EXPECT_EQ(Map(inner + "/chrinv.nif"), Expected("Game/ChrInv.nif"));
    // Game/../data leaves the inner root but stays inside the outer one, so it is accepted and
    // mapped to DATA. With the inner root alone it would be refused.
    EXPECT_EQ(Map(inner + "/../data"), Expected("DATA"));
    // TearDown restores the client folder but not the root list, so the added root has to be
    // removed here.
    ASSERT_TRUE(RemoveClientRoot(inner.c_str()));
}

// Needs no fixture, but it does depend on the test program being built under the name
// platform_system_tests.
TEST(ClientPath, ExecutableFolderHoldsTheTestProgram) {
    const std::string folder = GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/platform_system_tests"));

    std::string mapped;
    // The test adds no root itself, yet an absolute path into the program's own folder has to be
    // accepted.
    ASSERT_TRUE(MapClientPath((folder + "\\platform_system_tests").c_str(), mapped));
    EXPECT_EQ(mapped, folder + "/platform_system_tests");
}

TEST_F(ClientPathTest, AListingReadAgainInPlaceAndOneResultStringServeManyMappings) {
    // Long names (past any short-string storage) in a folder whose listing is read again as
    // names come and go, mapped into one result string reused from call to call.
    const std::string longA = "A_Screenshot_Of_The_Garden_Taken_At_Noon_0001.JPG";
    const std::string longB = "B_Screenshot_Of_The_Gate_0002.jpg";
    ASSERT_TRUE(m_folder.WriteFile("Shots/" + longA, "x"));
    ASSERT_TRUE(m_folder.WriteFile("Shots/" + longB, "x"));
    // Shared by the calls below without being cleared in between, so leftovers from a longer
    // earlier result would show up in a shorter later one.
    std::string mapped;
    const struct {
        const char* what;
        std::string path;
        std::string expected; // inside the folder; empty: refused
    } steps[] = {
        {"long case-blind", "shots\\a_screenshot_of_the_garden_taken_at_noon_0001.jpg",
         "Shots/" + longA},
        {"short after long", "game\\chrinv.NIF", "Game/ChrInv.nif"},
        {"refused", "..\\outside", ""},
        {"long again", "SHOTS\\" + longB, "Shots/" + longB},
    };
    // The order matters: long, short, refused and long again makes the string shrink, empty and
    // grow. An empty expected value stands for refusal, where the result must be empty as well.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const bool accepted = MapClientPath(step.path.c_str(), mapped);
        EXPECT_EQ(accepted, !step.expected.empty());
        EXPECT_EQ(mapped, step.expected.empty() ? std::string() : m_folder.PathOf(step.expected));
    }

    // Fewer names, then more and longer ones: every listing read again answers what is there.
    ASSERT_EQ(std::remove(m_folder.PathOf("Shots/" + longA).c_str()), 0);
    ASSERT_TRUE(MapClientPath(("shots\\" + longA).c_str(), mapped));
    // longA already ends in .JPG, so this expression gives longA again: the file is gone and its
    // name is kept as typed.
    EXPECT_EQ(mapped, m_folder.PathOf("Shots/" + longA.substr(0, longA.size() - 4) + ".JPG"));
    ASSERT_TRUE(MapClientPath("shots\\b_screenshot_of_the_gate_0002.JPG", mapped));
    EXPECT_EQ(mapped, m_folder.PathOf("Shots/" + longB));
    // Takes the listing of Shots from one name to 41, all of the new ones too long for
    // short-string storage.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(m_folder.WriteFile(
            "Shots/Later_Screenshot_Number_" + std::to_string(i) + "_Of_Many.jpg", "x"));
    }
    ASSERT_TRUE(MapClientPath("shots\\later_screenshot_number_17_of_many.JPG", mapped));
    EXPECT_EQ(mapped, m_folder.PathOf("Shots/Later_Screenshot_Number_17_Of_Many.jpg"));
    // The older name must still be found after the listing has grown around it.
    ASSERT_TRUE(MapClientPath("shots\\b_screenshot_of_the_gate_0002.JPG", mapped));
    EXPECT_EQ(mapped, m_folder.PathOf("Shots/" + longB));
}
