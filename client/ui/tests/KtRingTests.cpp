// The message ring shared by the window messages, the framework messages and the framework
// requests: growth by doubling in posting order, growth while the entries wrap around the end
// of the storage, counting, indexed access and taking.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/ui/KtFrameWorkMessage.h"
#include "client/ui/KtRing.h"

namespace {

using Ring = KtRing<std::uint32_t>;

std::vector<std::uint32_t> Contents(const Ring& kRing) {
    std::vector<std::uint32_t> kValues;
    for (std::uint32_t i = 0; i < kRing.GetCount(); i++) {
        kValues.push_back(*kRing.At(i));
    }
    return kValues;
}

std::vector<std::uint32_t> TakeAll(Ring& kRing) {
    std::vector<std::uint32_t> kValues;
    std::uint32_t uiValue = 0;
    while (kRing.Take(uiValue)) {
        kValues.push_back(uiValue);
    }
    return kValues;
}

TEST(KtRingTest, ANewRingIsEmptyWithTheHeadAtTheEmptyMark) {
    Ring kRing(1);
    EXPECT_TRUE(kRing.IsEmpty());
    EXPECT_EQ(kRing.GetHead(), 0xFFFFFFFFu);
    EXPECT_EQ(kRing.GetTail(), 0u);
    EXPECT_EQ(kRing.GetCount(), 0u);
    EXPECT_EQ(kRing.GetCapacity(), 1u);
    EXPECT_EQ(kRing.At(0), nullptr);
    std::uint32_t uiValue = 77;
    EXPECT_FALSE(kRing.Take(uiValue));
    EXPECT_EQ(uiValue, 77u);
    EXPECT_EQ(Ring(0).GetCapacity(), 1u);
}

// Posting n entries into a ring of capacity 1 without taking any: the capacity after each
// post doubles only when a post finds the ring full.
TEST(KtRingTest, PostingIntoAFullRingDoublesItInPostingOrder) {
    struct Case {
        std::uint32_t uiPosts;
        std::uint32_t uiCapacity;
        std::uint32_t uiTail;
    };
    const Case akCases[] = {
        {1, 1, 0}, {2, 2, 0},  {3, 4, 3},   {4, 4, 0},    {5, 8, 5},
        {8, 8, 0}, {9, 16, 9}, {16, 16, 0}, {17, 32, 17},
    };
    for (const Case& kCase : akCases) {
        Ring kRing(1);
        std::vector<std::uint32_t> kCapacities;
        std::vector<std::uint32_t> kPosted;
        for (std::uint32_t i = 0; i < kCase.uiPosts; i++) {
            kRing.Push(100 + i);
            kPosted.push_back(100 + i);
            if (kCapacities.empty() || kCapacities.back() != kRing.GetCapacity()) {
                kCapacities.push_back(kRing.GetCapacity());
            }
        }
        SCOPED_TRACE(kCase.uiPosts);
        EXPECT_EQ(kRing.GetCapacity(), kCase.uiCapacity);
        EXPECT_EQ(kRing.GetHead(), 0u);
        EXPECT_EQ(kRing.GetTail(), kCase.uiTail);
        EXPECT_EQ(kRing.GetCount(), kCase.uiPosts);
        // Every capacity on the way is a power of two, each the double of the one before.
        for (std::size_t i = 1; i < kCapacities.size(); i++) {
            EXPECT_EQ(kCapacities[i], 2 * kCapacities[i - 1]);
        }
        EXPECT_EQ(Contents(kRing), kPosted);
        EXPECT_EQ(TakeAll(kRing), kPosted);
        EXPECT_TRUE(kRing.IsEmpty());
        EXPECT_EQ(kRing.GetTail(), 0u);
        EXPECT_EQ(kRing.GetCapacity(), kCase.uiCapacity) << "a ring never shrinks";
    }
}

// Scripts of posts (positive: that many new values) and takes (negative) on a ring of
// capacity 4; the values are numbered in posting order, so the queue must always hold a run.
TEST(KtRingTest, GrowingWhileTheEntriesWrapKeepsTheOldestFirst) {
    struct Case {
        const char* pcName;
        std::vector<int> kScript;
        std::uint32_t uiCapacity;
        std::uint32_t uiHead;
        std::uint32_t uiTail;
        std::uint32_t uiFirst; // the oldest value still queued
        std::uint32_t uiCount;
    };
    const Case akCases[] = {
        {"full without wrapping", {4}, 4, 0, 0, 0, 4},
        {"wrapped and full", {4, -2, 2}, 4, 2, 2, 2, 4},
        {"wrapped then grown", {4, -2, 3}, 8, 0, 5, 2, 5},
        {"wrapped by one then grown", {4, -3, 4}, 8, 0, 5, 3, 5},
        {"wrapped, grown and full again", {4, -1, 1, 1, 3}, 8, 0, 0, 1, 8},
        {"wrapped full after growing", {4, -2, 3, -4, 7}, 8, 4, 4, 6, 8},
        {"grown again after a wrap", {4, -2, 3, -4, 8}, 16, 0, 9, 6, 9},
        {"emptied after a wrap", {4, -2, 2, -4}, 4, 0xFFFFFFFF, 0, 0, 0},
        {"refilled from empty", {4, -4, 1}, 4, 0, 1, 4, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Ring kRing(4);
        std::uint32_t uiNext = 0;
        std::uint32_t uiExpectedTake = 0;
        for (int iStep : kCase.kScript) {
            for (int i = 0; i < iStep; i++) {
                kRing.Push(uiNext++);
            }
            for (int i = 0; i < -iStep; i++) {
                std::uint32_t uiValue = 0;
                ASSERT_TRUE(kRing.Take(uiValue));
                EXPECT_EQ(uiValue, uiExpectedTake++);
            }
        }
        EXPECT_EQ(kRing.GetCapacity(), kCase.uiCapacity);
        EXPECT_EQ(kRing.GetHead(), kCase.uiHead);
        EXPECT_EQ(kRing.GetTail(), kCase.uiTail);
        ASSERT_EQ(kRing.GetCount(), kCase.uiCount);
        std::vector<std::uint32_t> kExpected;
        for (std::uint32_t i = 0; i < kCase.uiCount; i++) {
            kExpected.push_back(kCase.uiFirst + i);
        }
        EXPECT_EQ(Contents(kRing), kExpected);
        EXPECT_EQ(TakeAll(kRing), kExpected);
    }
}

TEST(KtRingTest, AtCountsFromTheOldestAcrossTheEndOfTheStorage) {
    Ring kRing(4);
    for (std::uint32_t i = 0; i < 4; i++) {
        kRing.Push(i);
    }
    std::uint32_t uiValue = 0;
    kRing.Take(uiValue);
    kRing.Take(uiValue);
    kRing.Take(uiValue);
    kRing.Push(4); // storage: [4, -, -, 3], head 3
    ASSERT_EQ(kRing.GetHead(), 3u);
    ASSERT_EQ(kRing.GetCount(), 2u);
    ASSERT_NE(kRing.At(0), nullptr);
    ASSERT_NE(kRing.At(1), nullptr);
    EXPECT_EQ(*kRing.At(0), 3u);
    EXPECT_EQ(*kRing.At(1), 4u);
    EXPECT_EQ(kRing.At(2), nullptr);
    EXPECT_EQ(kRing.At(0xFFFFFFFF), nullptr);
    // An entry can be changed in place while it waits (the window manager clears the window of
    // a destroyed window's entries).
    *kRing.At(1) = 40;
    EXPECT_EQ(TakeAll(kRing), (std::vector<std::uint32_t>{3, 40}));
}

TEST(KtRingTest, GrowMovesTheEntriesAndRefusesTooSmallACapacity) {
    Ring kRing(4);
    for (std::uint32_t i = 0; i < 3; i++) {
        kRing.Push(i);
    }
    kRing.Grow(2);
    EXPECT_EQ(kRing.GetCapacity(), 4u);
    kRing.Grow(3);
    EXPECT_EQ(kRing.GetCapacity(), 3u);
    EXPECT_EQ(kRing.GetHead(), 0u);
    EXPECT_EQ(kRing.GetTail(), 0u) << "grown to exactly its count, the ring is full";
    EXPECT_EQ(kRing.GetCount(), 3u);
    kRing.Push(3);
    EXPECT_EQ(kRing.GetCapacity(), 6u);
    EXPECT_EQ(TakeAll(kRing), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    kRing.Grow(10);
    EXPECT_TRUE(kRing.IsEmpty());
    EXPECT_EQ(kRing.GetCapacity(), 10u);
}

// The window manager's ring carries a window pointer with three words; the framework rings
// carry their five- and six-word entries.
TEST(KtRingTest, CarriesEachRingsEntries) {
    struct WinMsg {
        const void* m_pkWin;
        std::uint32_t m_uiMessage;
        std::uint32_t m_uiA;
        std::uint32_t m_uiB;
    };
    int iWindow = 0;
    KtRing<WinMsg> kWinMsgs(1);
    kWinMsgs.Push(WinMsg{&iWindow, 5, 7, 8});
    kWinMsgs.Push(WinMsg{nullptr, 1, 0, 0});
    WinMsg kWinMsg{};
    ASSERT_TRUE(kWinMsgs.Take(kWinMsg));
    EXPECT_EQ(kWinMsg.m_pkWin, &iWindow);
    EXPECT_EQ(kWinMsg.m_uiMessage, 5u);

    KtRing<KtFrameWorkRequest> kRequests(8, true);
    EXPECT_EQ(kRequests.GetCapacity(), 8u);
    for (std::uint32_t i = 0; i < 9; i++) {
        kRequests.Push(KtFrameWorkRequest{7, {i, 0, 10 + i, 1, 2}});
    }
    EXPECT_EQ(kRequests.GetCapacity(), 16u);
    for (std::uint32_t i = 0; i < 9; i++) {
        KtFrameWorkRequest kRequest{};
        ASSERT_TRUE(kRequests.Take(kRequest));
        EXPECT_EQ(kRequest.m_kMessage.m_uiFrameWorkId, i);
        EXPECT_EQ(kRequest.m_kMessage.m_uiMessage, 10 + i);
    }
}

} // namespace
