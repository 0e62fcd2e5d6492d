/*
 * Exercises the temporary folder on the real file system: writing, reading and making folders
 * below it, its removal at the end of its scope, and its use as a root for client paths. Paths
 * needed after the removal are copied to strings declared outside that scope.
 */
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/ClientPath.h"

TEST(TempFolder, WritesReadsAndRemovesEverything) {
    std::string path;
    {
        TempFolder folder;
        ASSERT_TRUE(folder.IsValid());
        path = folder.Path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_NE(path.back(), '/');

        // The explicit length keeps the bytes after the embedded zero; the line ending would show
        // any text-mode translation.
        const std::string bytes("a\0b\r\n", 5);
        ASSERT_TRUE(folder.WriteFile("Deep/Er/file.bin", bytes));
        std::string read;
        ASSERT_TRUE(folder.ReadFile("Deep/Er/file.bin", read));
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(folder.PathOf("Deep"), path + "/Deep");
        EXPECT_EQ(folder.PathOf(""), path);

        EXPECT_TRUE(folder.MakeFolder("Empty/Sub"));
        EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf("Empty/Sub")));
        EXPECT_TRUE(folder.MakeFolder("Empty")); // already there

        // The old content shows that a failed read empties the string rather than leaving it
        // alone.
        read = "stale";
        EXPECT_FALSE(folder.ReadFile("missing.bin", read));
        EXPECT_EQ(read, "");
        EXPECT_FALSE(folder.WriteFile("", "x"));
        EXPECT_FALSE(folder.WriteFile("Deep/Er/file.bin/inside", "x")); // a file is in the way
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempFolder, WritesEmptyFiles) {
    TempFolder folder;
    // Starting from a file with content proves that an empty write truncates it.
    ASSERT_TRUE(folder.WriteFile("full.bin", "stale"));
    // A default view has no bytes behind it at all; an empty text has a terminator.
    for (const std::string_view empty : {std::string_view(), std::string_view("")}) {
        ASSERT_TRUE(folder.WriteFile("full.bin", empty));
        EXPECT_EQ(std::filesystem::file_size(folder.PathOf("full.bin")), 0u);
        std::string read = "stale";
        ASSERT_TRUE(folder.ReadFile("full.bin", read));
        EXPECT_EQ(read, "");
    }
    EXPECT_TRUE(folder.WriteFile("Sub/empty.bin", {}));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.PathOf("Sub/empty.bin")));
}

TEST(TempFolder, IsAClientRootWhileItLives) {
    std::string inside;
    {
        TempFolder folder;
        ASSERT_TRUE(folder.WriteFile("Data/File.txt", "x"));
        std::string mapped;
        // Backslashes and different letter case must still lead to the file's real spelling.
        ASSERT_TRUE(MapClientPath((folder.Path() + "\\data\\file.TXT").c_str(), mapped));
        EXPECT_EQ(mapped, folder.PathOf("Data/File.txt"));
        inside = folder.PathOf("x");
    }
    std::string mapped;
    // The mapping fails once the destructor has run, so the root does not outlive its folder.
    EXPECT_FALSE(MapClientPath(inside.c_str(), mapped));
}

TEST(TempFolder, EachFolderIsItsOwn) {
    // Both live at once, so neither can reuse a name the other has given up.
    TempFolder a;
    TempFolder b;
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EXPECT_NE(a.Path(), b.Path());
}
