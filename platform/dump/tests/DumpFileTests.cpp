/*
 * Tests the Windows-style file calls against a temporary folder: creating, replacing and
 * appending, the error codes of failures, and folder creation. Results are checked by reading the
 * files back through TempFolder, and GetLastError is read right after the failing call, before
 * another call can change it.
 */
#include "platform/dump/DumpFile.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/TempFolder.h"

namespace {

// Succeeds only when the call reports success and the count it gives equals the whole text, so a
// short write fails the test.
bool WriteText(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return dump::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
               FALSE &&
           written == text.size();
}

TEST(DumpFile, CreatesReplacesAndAppends) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // '\' separates as '/' does.
    const std::string path = folder.Path() + "\\dump.txt";
    HANDLE file =
        dump::CreateFileA(path.c_str(), dump::GENERIC_WRITE, dump::FILE_SHARE_WRITE, nullptr,
                          dump::CREATE_ALWAYS, dump::FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, dump::INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteText(file, "a longer first text"));
    EXPECT_TRUE(dump::CloseHandle(file));

    // CREATE_ALWAYS must empty the existing file. The second text is shorter on purpose: were the
    // 19 old characters kept, the file would read "newonger first text" instead of "new".
    file = dump::CreateFileA(path.c_str(), dump::GENERIC_WRITE, 0, nullptr, dump::CREATE_ALWAYS,
                             dump::FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, dump::INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteText(file, "new"));
    EXPECT_TRUE(dump::CloseHandle(file));
    std::string bytes;
    ASSERT_TRUE(folder.ReadFile("dump.txt", bytes));
    EXPECT_EQ(bytes, "new");

    // Each round opens the file anew, so the text must land at the file's end and not at the start
    // of a fresh handle. OPEN_ALWAYS keeps what is there: "new" grows to "new one" and then "new
    // one two".
    for (const char* more : {" one", " two"}) {
        file = dump::CreateFileA(path.c_str(), dump::FILE_APPEND_DATA, 0, nullptr,
                                 dump::OPEN_ALWAYS, dump::FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, dump::INVALID_HANDLE_VALUE);
        EXPECT_TRUE(WriteText(file, more));
        EXPECT_TRUE(dump::CloseHandle(file));
    }
    ASSERT_TRUE(folder.ReadFile("dump.txt", bytes));
    EXPECT_EQ(bytes, "new one two");
}

TEST(DumpFile, FailuresGiveWindowsErrorCodes) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string missing = folder.Path() + "/NoFolder/file.dmp";
    EXPECT_EQ(dump::CreateFileA(missing.c_str(), dump::GENERIC_WRITE, 0, nullptr,
                                dump::CREATE_ALWAYS, 0, nullptr),
              dump::INVALID_HANDLE_VALUE);
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(dump::CreateFileA(nullptr, dump::GENERIC_WRITE, 0, nullptr, dump::CREATE_ALWAYS, 0,
                                nullptr),
              dump::INVALID_HANDLE_VALUE);
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_INVALID_PARAMETER);
    // The path names an existing folder, which cannot be opened as a file for writing.
    EXPECT_EQ(dump::CreateFileA(folder.Path().c_str(), dump::GENERIC_WRITE, 0, nullptr,
                                dump::CREATE_ALWAYS, 0, nullptr),
              dump::INVALID_HANDLE_VALUE);
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_ACCESS_DENIED);

    EXPECT_FALSE(dump::WriteFile(dump::INVALID_HANDLE_VALUE, "x", 1, nullptr, nullptr));
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(dump::CloseHandle(dump::INVALID_HANDLE_VALUE));
    // A null handle is refused as well as INVALID_HANDLE_VALUE.
    EXPECT_FALSE(dump::CloseHandle(nullptr));
}

TEST(DumpFile, CreatesAFolderOnce) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = folder.Path() + "\\Dump";
    EXPECT_TRUE(dump::CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_FALSE(dump::CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_ALREADY_EXISTS);
    // Writing through the '/' path shows that the '\' in the created path separated folders and
    // did not become part of a name.
    EXPECT_TRUE(folder.WriteFile("Dump/inside.txt", "x"));
    // The parent "a" does not exist, and only the last level of a path is created, so this fails.
    const std::string nested = folder.Path() + "/a/b";
    EXPECT_FALSE(dump::CreateDirectoryA(nested.c_str(), nullptr));
    EXPECT_EQ(dump::GetLastError(), dump::ERROR_PATH_NOT_FOUND);
}

} // namespace
