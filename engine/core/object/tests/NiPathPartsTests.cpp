/*
 * Checks a path object that divides a string into drive, directory, filename and extension and can
 * join them again. The split tests pass literal paths to the constructor and compare the four
 * parts. The join tests either split a path and expect it back, or set the parts one by one,
 * including a platform subdirectory that splitting does not fill and that goes between directory
 * and filename. The rest fix the limits: a drive of two characters, other parts of 255, and joined
 * text cut to the size the caller passes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/object/NiPathParts.h"

TEST(NiPathParts, SplitsTheWayTheWindowsRuntimeDoes) {
    struct Case {
        const char* pcPath;
        const char* pcDrive;
        const char* pcDir;
        const char* pcFname;
        const char* pcExt;
    };
    // The extension starts at the last dot after the last separator: "file.tar.gz" gives
    // "file.tar" and ".gz", while the dot in "dir.d\\file" belongs to the directory. The dot stays
    // with the extension and the closing separator with the directory. A lone ":" has nothing
    // before it to form a drive, so it lands in the filename.
    const Case akCases[] = {
        {"C:\\data\\maps\\a.nif", "C:", "\\data\\maps\\", "a", ".nif"},
        {"tex\\stone.dds", "", "tex\\", "stone", ".dds"},
        {"stone", "", "", "stone", ""},
        {"dir/sub/file.tar.gz", "", "dir/sub/", "file.tar", ".gz"},
        {"a\\b/c.x", "", "a\\b/", "c", ".x"},
        {"dir.d\\file", "", "dir.d\\", "file", ""},
        {".hidden", "", "", "", ".hidden"},
        {"name.", "", "", "name", "."},
        {"C:file.txt", "C:", "", "file", ".txt"},
        {"\\", "", "\\", "", ""},
        {"dir\\", "", "dir\\", "", ""},
        {"", "", "", "", ""},
        {":", "", "", ":", ""},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcPath);
        NiPathParts kParts(kCase.pcPath);
        EXPECT_STREQ(kParts.GetDrive(), kCase.pcDrive);
        EXPECT_STREQ(kParts.GetDirectory(), kCase.pcDir);
        EXPECT_STREQ(kParts.GetFilename(), kCase.pcFname);
        EXPECT_STREQ(kParts.GetExtension(), kCase.pcExt);
        EXPECT_STREQ(kParts.GetPlatformSubDir(), "");
    }
}

TEST(NiPathParts, SplitOfNullEmptiesAndKeepsThePlatformSubDir) {
    NiPathParts kParts("C:\\a\\b.c");
    kParts.SetPlatformSubDir("dx9");
    // A null path clears the four parts left from the earlier split. The platform subdirectory is
    // not taken from the path, so it must survive.
    kParts.Split(nullptr);
    EXPECT_STREQ(kParts.GetDrive(), "");
    EXPECT_STREQ(kParts.GetDirectory(), "");
    EXPECT_STREQ(kParts.GetFilename(), "");
    EXPECT_STREQ(kParts.GetExtension(), "");
    EXPECT_STREQ(kParts.GetPlatformSubDir(), "dx9");
}

TEST(NiPathParts, LongPartsAreCutToTheirBuffers) {
    const std::string kLong(300, 'x');
    // Here the directory is 301 characters with its backslash, so the cut to 255 drops the
    // separator as well. The extension's dot counts towards its 255, which leaves room for 254 of
    // the x's.
    NiPathParts kParts((kLong + "\\" + kLong + "." + kLong).c_str());
    EXPECT_EQ(std::string(kParts.GetDirectory()), kLong.substr(0, 255));
    EXPECT_EQ(std::string(kParts.GetFilename()), kLong.substr(0, 255));
    EXPECT_EQ(std::string(kParts.GetExtension()), "." + kLong.substr(0, 254));

    kParts.SetDrive("CDE");
    EXPECT_STREQ(kParts.GetDrive(), "CD");
    kParts.SetFilename(kLong.c_str());
    kParts.SetExtension(kLong.c_str());
    kParts.SetDirectory(kLong.c_str());
    kParts.SetPlatformSubDir(kLong.c_str());
    EXPECT_EQ(std::strlen(kParts.GetFilename()), 255u);
    EXPECT_EQ(std::strlen(kParts.GetExtension()), 255u);
    EXPECT_EQ(std::strlen(kParts.GetDirectory()), 255u);
    EXPECT_EQ(std::strlen(kParts.GetPlatformSubDir()), 255u);
    // A null argument empties the part instead of leaving the earlier 255 characters in place.
    kParts.SetDirectory(nullptr);
    EXPECT_STREQ(kParts.GetDirectory(), "");
}

TEST(NiPathParts, GetFullPathJoinsWhatSplitDivided) {
    for (const char* pcPath : {"C:\\data\\maps\\a.nif", "tex\\stone.dds", "stone", "a/b/c.d",
                               ".hidden", "C:file.txt", "dir\\", ""}) {
        SCOPED_TRACE(pcPath);
        char acJoined[300];
        NiPathParts(pcPath).GetFullPath(acJoined, sizeof(acJoined));
        EXPECT_STREQ(acJoined, pcPath);
    }
}

TEST(NiPathParts, GetFullPathAddsTheSeparatorsThatAreMissing) {
    struct Case {
        const char* pcName;
        const char* pcDrive;
        const char* pcDir;
        const char* pcSubDir;
        const char* pcFname;
        const char* pcExt;
        const char* pcJoined;
    };
    // A separator is added just where the part before it lacks one: "data\\maps" and "tex" gain
    // two backslashes, "data/" and "tex/" gain none. With an empty directory nothing is put before
    // "tex\\", since a leading backslash would make the relative path a rooted one.
    const Case akCases[] = {
        {"subdirectory after a closed directory", "", "data\\maps\\", "tex\\", "stone", ".dds",
         "data\\maps\\tex\\stone.dds"},
        {"subdirectory after an open directory", "", "data\\maps", "tex", "stone", ".dds",
         "data\\maps\\tex\\stone.dds"},
        {"a slash closes a directory too", "", "data/", "tex/", "stone", ".dds",
         "data/tex/stone.dds"},
        {"subdirectory without directory stays relative", "", "", "tex\\", "stone", ".dds",
         "tex\\stone.dds"},
        {"drive letter gets its colon", "C", "\\x\\", "", "a", ".b", "C:\\x\\a.b"},
        {"extension gets its dot", "", "", "", "a", "nif", "a.nif"},
        {"directory gets its backslash", "", "x", "", "a", "", "x\\a"},
        {"drive alone", "D:", "", "", "", "", "D:"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiPathParts kParts;
        kParts.SetDrive(kCase.pcDrive);
        kParts.SetDirectory(kCase.pcDir);
        kParts.SetPlatformSubDir(kCase.pcSubDir);
        kParts.SetFilename(kCase.pcFname);
        kParts.SetExtension(kCase.pcExt);
        char acJoined[300];
        kParts.GetFullPath(acJoined, sizeof(acJoined));
        EXPECT_STREQ(acJoined, kCase.pcJoined);
    }
}

TEST(NiPathParts, GetFullPathCutsToTheGivenSize) {
    NiPathParts kParts("data\\stone.dds");
    char acJoined[8];
    // The fill makes a write past the given size visible. With size 5, "data" and its terminator
    // take indices 0 to 4, so index 5 must still hold '#'.
    std::memset(acJoined, '#', sizeof(acJoined));
    kParts.GetFullPath(acJoined, 5);
    EXPECT_STREQ(acJoined, "data");
    EXPECT_EQ(acJoined[5], '#');
    // Size 0 has no room even for the terminator, so the earlier text must stay. A null buffer
    // must be accepted without a write.
    kParts.GetFullPath(acJoined, 0);
    EXPECT_STREQ(acJoined, "data");
    kParts.GetFullPath(nullptr, 8);

    // Every part at its longest still joins without overrun.
    const std::string kLong(300, 'y');
    NiPathParts kLongParts;
    kLongParts.SetDrive("C:");
    kLongParts.SetDirectory(kLong.c_str());
    kLongParts.SetPlatformSubDir(kLong.c_str());
    kLongParts.SetFilename(kLong.c_str());
    kLongParts.SetExtension(kLong.c_str());
    char acHuge[2048];
    kLongParts.GetFullPath(acHuge, sizeof(acHuge));
    // In order: drive, directory, added backslash, subdirectory, added backslash, filename, added
    // dot, extension. That is 1025 characters, so acHuge itself cuts nothing.
    EXPECT_EQ(std::strlen(acHuge), 2u + 255 + 1 + 255 + 1 + 255 + 1 + 255);
}
