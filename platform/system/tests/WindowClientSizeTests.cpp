/*
 * Checks three records kept per window: its client size, its client origin and its SDL window.
 * Each is keyed by the window's address and follows the same path: set, replace, find, forget. A
 * find that misses must leave the caller's values alone, and a null window is never recorded. The
 * records outlast a single call, so the size and origin tests forget what they stored.
 */
#include "platform/system/WindowClientOrigin.h"
#include "platform/system/WindowClientSize.h"
#include "platform/system/WindowSurface.h"

#include <gtest/gtest.h>

TEST(WindowClientSize, RecordsReplacesAndForgets) {
    // Plain ints serve as windows because the tests need nothing but two distinct addresses.
    int windowA = 0;
    int windowB = 0;
    UINT width = 7;
    UINT height = 9;
    EXPECT_FALSE(FindWindowClientSize(&windowA, width, height));
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);

    SetWindowClientSize(&windowA, 800, 600);
    SetWindowClientSize(&windowB, 320, 200);
    // Set after the second window's entry, to show that replacing one size leaves the other in
    // place.
    SetWindowClientSize(&windowA, 1280, 720);
    ASSERT_TRUE(FindWindowClientSize(&windowA, width, height));
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 720u);
    ASSERT_TRUE(FindWindowClientSize(&windowB, width, height));
    EXPECT_EQ(width, 320u);

    EXPECT_TRUE(ForgetWindowClientSize(&windowA));
    // Forget answers whether there was an entry to remove, so the second call for the same window
    // is false.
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

TEST(WindowClientOrigin, RecordsReplacesAndForgetsNegativeOriginsToo) {
    int windowA = 0;
    int windowB = 0;
    POINT origin = {7, 9};
    EXPECT_FALSE(FindWindowClientOrigin(&windowA, origin));
    EXPECT_EQ(origin.x, 7);
    EXPECT_EQ(origin.y, 9);

    SetWindowClientOrigin(&windowA, {100, 50});
    // Negative coordinates are valid origins and must come back unchanged; they do not mean "not
    // recorded".
    SetWindowClientOrigin(&windowB, {-20, -5});
    SetWindowClientOrigin(nullptr, {1, 1});
    ASSERT_TRUE(FindWindowClientOrigin(&windowB, origin));
    EXPECT_EQ(origin.x, -20);
    EXPECT_EQ(origin.y, -5);
    SetWindowClientOrigin(&windowA, {300, 200});
    ASSERT_TRUE(FindWindowClientOrigin(&windowA, origin));
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, 200);
    EXPECT_FALSE(FindWindowClientOrigin(nullptr, origin));

    EXPECT_TRUE(ForgetWindowClientOrigin(&windowA));
    EXPECT_FALSE(ForgetWindowClientOrigin(&windowA));
    EXPECT_FALSE(FindWindowClientOrigin(&windowA, origin));
    EXPECT_TRUE(ForgetWindowClientOrigin(&windowB));
}

TEST(WindowSurface, RecordsReplacesAndForgetsEachWindowsSdlWindow) {
    int windowA = 0;
    int windowB = 0;
    // No SDL window is created: these are just two distinct pointer values, compared and never
    // used as windows.
    auto* first = reinterpret_cast<SDL_Window*>(&windowB);
    auto* second = reinterpret_cast<SDL_Window*>(&windowA);
    EXPECT_EQ(FindWindowSurface(&windowA), nullptr);
    SetWindowSurface(&windowA, first);
    SetWindowSurface(&windowB, second);
    SetWindowSurface(nullptr, first);
    EXPECT_EQ(FindWindowSurface(&windowA), first);
    // Now both windows hold the same SDL window, which is allowed; replacing one entry does not
    // disturb the other.
    SetWindowSurface(&windowA, second);
    EXPECT_EQ(FindWindowSurface(&windowA), second);
    EXPECT_EQ(FindWindowSurface(&windowB), second);
    // Recording null reads back just like having no entry.
    SetWindowSurface(&windowB, nullptr);
    EXPECT_EQ(FindWindowSurface(&windowB), nullptr);
    EXPECT_TRUE(ForgetWindowSurface(&windowA));
    EXPECT_FALSE(ForgetWindowSurface(&windowA));
    EXPECT_EQ(FindWindowSurface(&windowA), nullptr);
    EXPECT_EQ(FindWindowSurface(nullptr), nullptr);
}
