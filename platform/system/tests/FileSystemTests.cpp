/*
 * Checks the Windows-style file calls (listing, deleting and making folders) on top of the client
 * path mapping. The fixture makes a temporary folder the client folder, so patterns with
 * backslashes and loose case resolve inside it. List runs a whole find sequence and collects the
 * entries, and the tests compare their names, order, attributes and sizes. Failures are told apart
 * through GetLastError, which has to be read right after the call that failed.
 */
#include "platform/system/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        m_previousFolder = GetClientFolder();
        ASSERT_TRUE(SetClientFolder(m_folder.Path().c_str()));
        // Clears any error left by an earlier test.
        SetLastError(ERROR_SUCCESS);
    }
    void TearDown() override { SetClientFolder(m_previousFolder.c_str()); }

    struct Entry {
        std::string Name;
        DWORD Attributes;
        DWORD Size;
    };

    // List
    //   Every entry a listing of pattern hands out, in order; empty when it fails.
    static std::vector<Entry> List(const char* pattern) {
        std::vector<Entry> entries;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern, &data);
        if (find == INVALID_HANDLE_VALUE) {
            return entries;
        }
        // FindFirstFileA has already filled in the first entry, so it is stored before asking for
        // the next.
        do {
            entries.push_back({data.cFileName, data.dwFileAttributes, data.nFileSizeLow});
        } while (FindNextFileA(find, &data));
        // Tells a normal end of the listing from one broken off by an error. It is read before
        // FindClose, which could change the value.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return entries;
    }

    static std::vector<std::string> Names(const std::vector<Entry>& entries) {
        std::vector<std::string> names;
        for (const Entry& entry : entries) {
            names.push_back(entry.Name);
        }
        return names;
    }

    TempFolder m_folder;
    std::string m_previousFolder;
};

TEST_F(FileSystemTest, ListsAFolderWithAttributesInCaseBlindOrder) {
    ASSERT_TRUE(m_folder.MakeFolder("Skin"));
    ASSERT_TRUE(m_folder.MakeFolder("Skin/Pictures"));
    ASSERT_TRUE(m_folder.WriteFile("Skin/b.TTF", "12345"));
    ASSERT_TRUE(m_folder.WriteFile("Skin/A.txt", "1"));
    ASSERT_TRUE(m_folder.WriteFile("Skin/noext", ""));

    // "*.*" also matches names without a dot, such as noext and Pictures, as on Windows. Files and
    // folders are sorted together without regard to case; plain byte order would put Pictures
    // before b.TTF.
    const std::vector<Entry> all = List("SKIN\\*.*");
    EXPECT_EQ(Names(all),
              (std::vector<std::string>{".", "..", "A.txt", "b.TTF", "noext", "Pictures"}));
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].Attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(all[3].Attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(all[3].Size, 5u);
    EXPECT_EQ(all[5].Attributes, FILE_ATTRIBUTE_DIRECTORY);

    EXPECT_EQ(Names(List("skin/*.ttf")), (std::vector<std::string>{"b.TTF"}));
    EXPECT_EQ(Names(List("Skin\\?.txt")), (std::vector<std::string>{"A.txt"}));
    // A pattern without wildcards lists the one matching entry, under its name on disk and not as
    // typed.
    EXPECT_EQ(Names(List("skin\\B.ttf")), (std::vector<std::string>{"b.TTF"}));
    EXPECT_EQ(Names(List("*")).size(), 3u); // ".", ".." and Skin in the client folder

    // A read-only file says so.
    ASSERT_EQ(chmod(m_folder.PathOf("Skin/A.txt").c_str(), 0444), 0);
    if (access(m_folder.PathOf("Skin/A.txt").c_str(), W_OK) != 0) { // not when run as root
        EXPECT_EQ(List("Skin\\A.txt").at(0).Attributes,
                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    }
}

TEST_F(FileSystemTest, SymbolicLinksCarryTheReparsePointAttribute) {
    ASSERT_TRUE(m_folder.MakeFolder("Data/Real"));
    ASSERT_TRUE(m_folder.WriteFile("Data/file.txt", "12"));
    ASSERT_EQ(symlink(m_folder.PathOf("Data/Real").c_str(), m_folder.PathOf("Data/Loop").c_str()),
              0);
    ASSERT_EQ(
        symlink(m_folder.PathOf("Data/file.txt").c_str(), m_folder.PathOf("Data/link.txt").c_str()),
        0);

    const std::vector<Entry> all = List("Data\\*");
    ASSERT_EQ(Names(all),
              (std::vector<std::string>{".", "..", "file.txt", "link.txt", "Loop", "Real"}));
    EXPECT_EQ(all[2].Attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(all[3].Attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT);
    // The size is that of the file linked to, the two bytes "12", and not the length of the link's
    // own path.
    EXPECT_EQ(all[3].Size, 2u);
    EXPECT_EQ(all[4].Attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(all[5].Attributes, FILE_ATTRIBUTE_DIRECTORY);
    // Naming the link directly still reports it as a link, so code that walks folders can
    // recognise Loop and avoid following it.
    EXPECT_EQ(List("data\\LOOP").at(0).Attributes,
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(FileSystemTest, ListingFailuresSayWhy) {
    ASSERT_TRUE(m_folder.MakeFolder("Empty"));
    WIN32_FIND_DATAA data;
    struct Case {
        const char* pcPattern;
        DWORD dwError;
    };
    // An existing folder with no match gives file not found. A missing folder gives path not
    // found, and so does a pattern that climbs out of the client folder.
    const Case akCases[] = {
        {"Empty\\*.ttf", ERROR_FILE_NOT_FOUND}, {"Empty\\missing.txt", ERROR_FILE_NOT_FOUND},
        {"Missing\\*.*", ERROR_PATH_NOT_FOUND}, {"..\\..\\*.*", ERROR_PATH_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcPattern);
        EXPECT_EQ(FindFirstFileA(kCase.pcPattern, &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), kCase.dwError);
    }
    // The address of a local variable is a handle that FindFirstFileA did not give out, so both
    // calls must reject it.
    int iNotAListing = 0;
    EXPECT_FALSE(FindNextFileA(&iNotAListing, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(&iNotAListing));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FileSystemTest, DeletesFilesAndMakesFolders) {
    ASSERT_TRUE(m_folder.WriteFile("npcdlg.dat", "font"));
    EXPECT_TRUE(DeleteFileA("NPCDLG.DAT"));
    std::string bytes;
    // Reading through the test folder directly confirms that the file is gone from disk, without
    // relying on the calls under test.
    EXPECT_FALSE(m_folder.ReadFile("npcdlg.dat", bytes));
    EXPECT_FALSE(DeleteFileA("npcdlg.dat"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryA("Dump", nullptr));
    EXPECT_FALSE(CreateDirectoryA("dump", nullptr)); // the same folder, found case-blind
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // A folder cannot be deleted as a file, and the error differs from that of a missing name.
    EXPECT_FALSE(DeleteFileA("Dump"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Only the last folder of a path is made; a missing parent is an error and is not created
    // along the way.
    EXPECT_FALSE(CreateDirectoryA("No\\Parent", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(CreateDirectoryA("..\\Outside", nullptr));
}

} // namespace
