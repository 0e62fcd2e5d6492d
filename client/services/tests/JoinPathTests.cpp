/*
 * Checks how a directory and a name are put together in one shared buffer: plain joining, reuse of
 * the buffer by the next call, arguments that point into it, and cutting of texts that are too
 * long.
 */
#include "client/services/JoinPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(JoinPath, JoinsDirectoryAndName) {
    struct Case {
        const char* directory;
        const char* name;
        const char* joined;
    };
    // No separator is added between the parts, so the directory brings its own backslash; a null
    // part counts as empty.
    const Case cases[] = {
        {"C:\\Game\\ResSystem\\", "font.ini", "C:\\Game\\ResSystem\\font.ini"},
        {"", "font.ini", "font.ini"},
        {"C:\\Game\\", "", "C:\\Game\\"},
        {nullptr, "font.ini", "font.ini"},
        {"C:\\Game\\", nullptr, "C:\\Game\\"},
        {nullptr, nullptr, ""},
    };
    for (const Case& test : cases) {
        // Starts as true, so the check fails unless JoinPath itself writes false.
        bool cut = true;
        EXPECT_STREQ(JoinPath(test.directory, test.name, &cut), test.joined);
        EXPECT_FALSE(cut);
    }
}

TEST(JoinPath, NextCallOverwritesTheResult) {
    char* first = JoinPath("C:\\Game\\ResSystem\\", "font.ini");
    char* second = JoinPath("C:\\Game\\ResMenu\\", "Login.nif");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "C:\\Game\\ResMenu\\Login.nif");
}

TEST(JoinPath, TakesItsOwnResultBack) {
    EXPECT_STREQ(JoinPath(JoinPath("C:\\Game\\", "ResMap\\"), "Field.nif"),
                 "C:\\Game\\ResMap\\Field.nif");
    // The harder direction: the 16 characters of the name lie at the buffer's start, where the 8
    // of the directory must go.
    EXPECT_STREQ(JoinPath("C:\\Game\\", JoinPath("ResMap\\", "Field.nif")),
                 "C:\\Game\\ResMap\\Field.nif");
}

TEST(JoinPath, LongTextsAreCutAtTheBuffersEnd) {
    struct Case {
        std::size_t directoryLength;
        std::size_t nameLength;
    };
    const Case cases[] = {
        {519, 0}, {0, 519}, {300, 219}, // fit exactly
        {520, 0}, {0, 520}, {300, 220}, {519, 1}, {1000, 1000}, {10, 5000},
    };
    for (const Case& test : cases) {
        // Two different letters show where the seam falls. For 300 + 220 the whole is 520 long,
        // one too many, so 300 d and 219 n remain.
        const std::string directory(test.directoryLength, 'd');
        const std::string name(test.nameLength, 'n');
        const std::string whole = directory + name;
        bool cut = false;
        char* joined = JoinPath(directory.c_str(), name.c_str(), &cut);
        const bool fits = whole.size() < kJoinPathBufferSize;
        EXPECT_EQ(cut, !fits) << test.directoryLength << " + " << test.nameLength;
        EXPECT_EQ(std::string(joined), fits ? whole : whole.substr(0, kJoinPathBufferSize - 1))
            << test.directoryLength << " + " << test.nameLength;
    }
}

TEST(JoinPath, CutIsOptional) {
    const std::string name(2000, 'n');
    EXPECT_EQ(std::strlen(JoinPath("C:\\", name.c_str())), kJoinPathBufferSize - 1);
}
