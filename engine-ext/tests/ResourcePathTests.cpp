// Joining relative paths to a base folder.

#include "engine-ext/ResourcePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins how MakeResourcePath resolves a path against m_kBaseFolder: leading dots and separators go,
// and the rest is appended. The joined text sits in the ResourcePath's own m_kResult, which the
// next join overwrites, while a path with a drive bypasses that buffer.
TEST(ResourcePathTest, JoinsRelativePathsToTheBaseFolder) {
    struct Case {
        const char* m_pcRelative;
        const char* m_pcExpected;
    };
    const Case akCases[] = {
        {"..\\..\\a.nif", "Data\\Map\\a.nif"},
        {".\\Terrain\\h.HTD", "Data\\Map\\Terrain\\h.HTD"},
        {"\\Layer.dds", "Data\\Map\\Layer.dds"},
        {"x.ini", "Data\\Map\\x.ini"},
        {"sub\\..\\y", "Data\\Map\\sub\\..\\y"}, // only the leading ones go
        {"..", "Data\\Map\\"},
        {"", "Data\\Map\\"},
        {nullptr, "Data\\Map\\"},
    };
    ResourcePath kPath;
    kPath.m_kBaseFolder = "Data\\Map\\";
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcRelative ? kCase.m_pcRelative : "(null)");
        EXPECT_STREQ(MakeResourcePath(kPath, kCase.m_pcRelative), kCase.m_pcExpected);
    }
}

TEST(ResourcePathTest, DrivePathsComeBackUnchanged) {
    ResourcePath kPath;
    kPath.m_kBaseFolder = "Data\\";
    for (const char* pcPath : {"C:x", "C:\\Game\\a.nif", "d:"}) {
        SCOPED_TRACE(pcPath);
        // Both sides are char pointers, so this compares addresses: the caller's own pointer must
        // come back, not equal text.
        EXPECT_EQ(MakeResourcePath(kPath, pcPath), pcPath);
    }
    EXPECT_TRUE(kPath.m_kResult.empty());
}

TEST(ResourcePathTest, EachCallOverwritesTheResult) {
    ResourcePath kPath;
    kPath.m_kBaseFolder = "B\\";
    // Copied into a std::string because the second call replaces the text behind the returned
    // pointer.
    const std::string kFirst = MakeResourcePath(kPath, "one");
    const char* pcSecond = MakeResourcePath(kPath, "two");
    EXPECT_EQ(kFirst, "B\\one");
    EXPECT_STREQ(pcSecond, "B\\two");
    EXPECT_EQ(kPath.m_kResult, "B\\two");
    // Another address check: an empty path yields the base folder's own buffer, not m_kResult.
    EXPECT_EQ(MakeResourcePath(kPath, ""), kPath.m_kBaseFolder.c_str());
}

} // namespace
