/*
 * Checks that GetFileTitleA copies the part of a path after its last slash or backslash, and what
 * it answers for long names, a path without a name, a null path and a buffer without room.
 */
#include "platform/dump/FileTitle.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTitle, TheNameAfterTheLastSeparator) {
    char title[16];
    EXPECT_EQ(GetFileTitleA("/usr/lib/libc.so.6", title, sizeof(title)), 0);
    EXPECT_STREQ(title, "libc.so.6");
    EXPECT_EQ(GetFileTitleA("C:\\Game\\Zorvik.exe", title, sizeof(title)), 0);
    EXPECT_STREQ(title, "Zorvik.exe");
    EXPECT_EQ(GetFileTitleA("plain", title, sizeof(title)), 0);
    EXPECT_STREQ(title, "plain");
    // Too long: cut to the room, and the whole name's size is the answer.
    EXPECT_EQ(GetFileTitleA("/a/client_services_tests", title, sizeof(title)), 22);
    // The 16-byte buffer keeps 15 characters and a terminator.
    EXPECT_STREQ(title, "client_services");
    EXPECT_EQ(GetFileTitleA("/folder/", title, sizeof(title)), -1);
    EXPECT_EQ(GetFileTitleA(nullptr, title, sizeof(title)), -1);
    EXPECT_EQ(GetFileTitleA("x", title, 0), -1);
}

} // namespace
