#include "platform/system/WindowClientSize.h"
#include "platform/system/WindowSurface.h"

#include <gtest/gtest.h>

TEST(WindowClientSize, RecordsReplacesAndForgets) {
    int windowA = 0;
    int windowB = 0;
    UINT width = 7;
    UINT height = 9;
    EXPECT_FALSE(FindWindowClientSize(&windowA, width, height));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);

    SetWindowClientSize(&windowA, 800, 600);
    SetWindowClientSize(&windowB, 320, 200);
    SetWindowClientSize(&windowA, 1280, 720);
    ASSERT_TRUE(FindWindowClientSize(&windowA, width, height));
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 720u);
    ASSERT_TRUE(FindWindowClientSize(&windowB, width, height));
    EXPECT_EQ(width, 320u);

    EXPECT_TRUE(ForgetWindowClientSize(&windowA));
    EXPECT_FALSE(ForgetWindowClientSize(&windowA));
    EXPECT_FALSE(FindWindowClientSize(&windowA, width, height));
    EXPECT_TRUE(ForgetWindowClientSize(&windowB));
}

TEST(WindowClientSize, NullWindowIsNeverRecorded) {
    SetWindowClientSize(nullptr, 10, 10);
    UINT width = 0;
    UINT height = 0;
    EXPECT_FALSE(FindWindowClientSize(nullptr, width, height));
}

TEST(WindowSurface, RecordsReplacesAndForgetsEachWindowsSdlWindow) {
    int windowA = 0;
    int windowB = 0;
    auto* first = reinterpret_cast<SDL_Window*>(&windowB);
    auto* second = reinterpret_cast<SDL_Window*>(&windowA);
    EXPECT_EQ(FindWindowSurface(&windowA), nullptr);
    SetWindowSurface(&windowA, first);
    SetWindowSurface(&windowB, second);
    SetWindowSurface(nullptr, first);
    EXPECT_EQ(FindWindowSurface(&windowA), first);
    SetWindowSurface(&windowA, second);
    EXPECT_EQ(FindWindowSurface(&windowA), second);
    EXPECT_EQ(FindWindowSurface(&windowB), second);
    SetWindowSurface(&windowB, nullptr);
    EXPECT_EQ(FindWindowSurface(&windowB), nullptr);
    EXPECT_TRUE(ForgetWindowSurface(&windowA));
    EXPECT_FALSE(ForgetWindowSurface(&windowA));
    EXPECT_EQ(FindWindowSurface(&windowA), nullptr);
    EXPECT_EQ(FindWindowSurface(nullptr), nullptr);
}
