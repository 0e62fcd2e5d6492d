/*
 * Checks the table of folder texts that InitClientDirectories fills from a program path, and how
 * ExecutablePath splits such a path and joins a name to its folder. The directory tests fill the
 * table, mostly from invented paths, and read it back through the getters. The table is shared by
 * the whole process, so the fixture fills it again from the running program after each test. The
 * ExecutablePath tests work on objects of their own.
 */
#include "client/services/ClientDirectories.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/ExecutablePath.h"
#include "platform/system/ClientPath.h"

namespace {

struct Directory {
    // The getter is kept rather than its text, so each test reads the table after its own fill.
    const char* (*get)();
    const char* expected;
};

// Each getter with its expected text below the folder C:\Game\.
const Directory kDirectories[] = {
    {GetRootDir, "C:\\Game\\"},
    {GetMenuDir, "C:\\Game\\ResMenu\\"},
    {GetMapDir, "C:\\Game\\ResMap\\"},
    {GetSoundDir, "C:\\Game\\ResSound\\"},
    {GetEffectDir, "C:\\Game\\ResEffect\\"},
    {GetItemDir, "C:\\Game\\ResItem\\"},
    {GetCharDir, "C:\\Game\\ResChar\\"},
    {GetDataDir, "C:\\Game\\ResSystem\\"},
    {GetCtrlDir, "C:\\Game\\ResCtrl\\"},
    {GetHouseItemDir, "C:\\Game\\ResItem\\MHItem\\"},
    {GetHouseFieldDir, "C:\\Game\\ResMap\\MHField\\"},
    {GetSkinDir, "C:\\Game\\Skin\\"},
};

// Puts the running program's folders back for the tests after this one.
class ClientDirectoriesTest : public testing::Test {
protected:
    void TearDown() override { InitClientDirectories(); }
};

} // namespace

TEST_F(ClientDirectoriesTest, HangOffTheProgramFolder) {
    InitClientDirectories(ExecutablePath("C:\\Game\\Client.exe"));
    for (const Directory& directory : kDirectories) {
        EXPECT_STREQ(directory.get(), directory.expected);
    }
}

TEST_F(ClientDirectoriesTest, SecondFillGivesTheSameTexts) {
    InitClientDirectories(ExecutablePath("C:\\Game\\Client.exe"));
    const char* data = GetDataDir();
    InitClientDirectories(ExecutablePath("C:\\Game\\Client.exe"));
    // Two plain pointers compare as addresses: the second fill has to write in place, so a pointer
    // handed out earlier still reads the right text.
    EXPECT_EQ(GetDataDir(), data);
    EXPECT_STREQ(GetDataDir(), "C:\\Game\\ResSystem\\");
}

TEST_F(ClientDirectoriesTest, FilledFromTheRunningProgramOnFirstUse) {
    // The getter fills the table when nothing has (each test runs alone under ctest).
    const std::string root = GetExecutableFolder() + "\\";
    // With a std::string on one side EXPECT_EQ compares the characters, not the addresses.
    EXPECT_EQ(GetRootDir(), root);
    EXPECT_EQ(GetDataDir(), root + "ResSystem\\");
    EXPECT_EQ(GetHouseItemDir(), root + "ResItem\\MHItem\\");
    InitClientDirectories();
    EXPECT_EQ(GetSkinDir(), root + "Skin\\");
}

TEST_F(ClientDirectoriesTest, OverlongFolderIsCutAtTheTextsEnd) {
    const std::string folder = "/" + std::string(300, 'f') + "/";
    InitClientDirectories(ExecutablePath((folder + "zorvik").c_str()));
    for (const Directory& directory : kDirectories) {
        // Even the root, which is the folder with nothing added, has to reach the limit, so all
        // the texts end at one length, with the last byte left for the terminator.
        EXPECT_EQ(std::string(directory.get()).size(), kClientDirectorySize - 1);
    }
}

TEST(ExecutablePath, SplitsFolderAndFileName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* joined; // Join("Data.brn")
    };
    // The folder keeps its last separator, and the later of the two kinds decides:
    // "/opt/zorvik\zorvik" splits at the backslash. Without a separator the folder is empty and
    // Join gives the bare name.
    const Case cases[] = {
        {"C:\\Game\\Client.exe", "C:\\Game\\", "Client.exe", "C:\\Game\\Data.brn"},
        {"/opt/zorvik/zorvik", "/opt/zorvik/", "zorvik", "/opt/zorvik/Data.brn"},
        {"/opt/zorvik\\zorvik", "/opt/zorvik\\", "zorvik", "/opt/zorvik\\Data.brn"},
        {"Client.exe", "", "Client.exe", "Data.brn"},
        {"C:\\Game\\", "C:\\Game\\", "", "C:\\Game\\Data.brn"},
        {"", "", "", "Data.brn"},
        {nullptr, "", "", "Data.brn"},
    };
    for (const Case& test : cases) {
        ExecutablePath path(test.path);
        const char* shown = test.path != nullptr ? test.path : "(null)";
        EXPECT_STREQ(path.GetFolder(), test.folder) << shown;
        EXPECT_STREQ(path.GetFileName(), test.fileName) << shown;
        EXPECT_STREQ(path.Join("Data.brn"), test.joined) << shown;
    }
}

TEST(ExecutablePath, RunningProgramFolderEndsWithABackslash) {
    ExecutablePath path;
    EXPECT_EQ(std::string(path.GetFolder()), GetExecutableFolder() + "\\");
    EXPECT_STREQ(path.Join(nullptr), path.GetFolder());
}

TEST(ExecutablePath, JoinIsCutAtItsBuffersEnd) {
    const std::string folder = "/" + std::string(250, 'f') + "/";
    ExecutablePath path((folder + "exe").c_str());
    // 252 folder characters and 600 of the name make 852, more than the join buffer holds.
    const std::string name(600, 'n');
    const std::string joined = path.Join(name.c_str());
    EXPECT_EQ(joined.size(), 2 * kExecutablePathSize - 5);
    EXPECT_EQ(joined, (folder + name).substr(0, joined.size()));
}
