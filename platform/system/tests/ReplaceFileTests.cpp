/*
 * Checks that a save replaces a file as a whole and that a process killed during the save leaves
 * the old contents intact. The fixture points the client folder at a temporary one, so the names
 * given to the save and the files read back meet in the same place. The kill test runs its save in
 * a forked child, and the parent then inspects the file both processes share.
 */
#include "platform/system/ReplaceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        m_previousFolder = GetClientFolder();
        ASSERT_TRUE(SetClientFolder(m_folder.Path().c_str()));
    }
    void TearDown() override { SetClientFolder(m_previousFolder.c_str()); }

    TempFolder m_folder;
    std::string m_previousFolder;
};

TEST_F(ReplaceFileTest, ReplacesTheWholeFileThroughTheMapping) {
    ASSERT_TRUE(m_folder.MakeFolder("ResSystem"));
    // Longer than the new contents, so a save that merely wrote over the start would leave a
    // visible tail.
    ASSERT_TRUE(m_folder.WriteFile("ResSystem/Option.mco", "old contents, longer"));
    ASSERT_TRUE(SaveFileReplacing("RESSYSTEM\\option.MCO", "new", 3));
    std::string bytes;
    ASSERT_TRUE(m_folder.ReadFile("ResSystem/Option.mco", bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(m_folder.ReadFile("ResSystem/Option.mco.new", bytes));

    // An empty file is a file; a refused path or a missing folder changes nothing.
    ASSERT_TRUE(SaveFileReplacing("empty.bin", "", 0));
    ASSERT_TRUE(m_folder.ReadFile("empty.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(SaveFileReplacing("..\\outside.bin", "x", 1));
    EXPECT_FALSE(SaveFileReplacing("NoFolder\\file.bin", "x", 1));
    EXPECT_FALSE(SaveFileReplacing(nullptr, "x", 1));
}

TEST_F(ReplaceFileTest, AKillInTheMiddleLeavesTheOldFileWhole) {
    ASSERT_TRUE(m_folder.WriteFile("FPLIST.yvo", "the old file, whole"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so the kill point exists in the child's memory alone and the test
        // process survives.
        SetReplaceFileKillPoint(4);
        SaveFileReplacing("FPLIST.yvo", "a much longer new file", 22);
        _exit(0); // not reached: the save kills the child
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that got through the save would reach _exit(0) and fail here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    std::string bytes;
    ASSERT_TRUE(m_folder.ReadFile("FPLIST.yvo", bytes));
    EXPECT_EQ(bytes, "the old file, whole");
}

} // namespace
