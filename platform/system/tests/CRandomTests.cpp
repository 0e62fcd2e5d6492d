/*
 * Checks the msvcrt generator against known sequences, and that its state restarts on seeding and
 * is separate for each thread. Most tests draw through Take, which advances the calling thread's
 * state, so the order of calls matters.
 */
#include "platform/system/CRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int> Take(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(msvcrt::rand());
    }
    return values;
}

} // namespace

// Worked out from state = state * 214013 + 2531011 (mod 2^32), value (state >> 16) & 0x7FFF.
TEST(CRandom, KnownSequences) {
    struct Case {
        unsigned int seed;
        std::vector<int> values;
    };
    // Seed 1 gives state 214013 + 2531011 = 2745024, and shifted right by 16 that is 41. The
    // largest seed covers the wrap modulo 2^32.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
    };
    for (const Case& c : cases) {
        msvcrt::srand(c.seed);
        EXPECT_EQ(Take(5), c.values) << "seed " << c.seed;
    }
}

// Needs a new thread, since earlier tests may already have seeded this one.
TEST(CRandom, UnseededThreadStartsAsSeedOne) {
    std::vector<int> values;
    std::thread fresh([&] { values = Take(3); });
    fresh.join();
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334}));
}

TEST(CRandom, SrandRestartsTheSequence) {
    msvcrt::srand(77);
    const std::vector<int> first = Take(10);
    msvcrt::srand(77);
    EXPECT_EQ(Take(10), first);
}

TEST(CRandom, EachThreadHasItsOwnState) {
    msvcrt::srand(1);
    EXPECT_EQ(msvcrt::rand(), 41);
    std::thread other([] {
        msvcrt::srand(5);
        msvcrt::rand();
        msvcrt::rand();
    });
    other.join();
    EXPECT_EQ(msvcrt::rand(), 18467);
}

TEST(CRandom, StaysInRange) {
    EXPECT_EQ(msvcrt::RAND_MAX_VALUE, 32767);
    msvcrt::srand(3);
    // Values above 32000 are 767 of 32768, so 100000 draws should give over 2000; the range checks
    // alone would also accept a generator stuck on low values.
    bool sawHigh = false;
    for (int i = 0; i < 100000; ++i) {
        const int value = msvcrt::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, msvcrt::RAND_MAX_VALUE);
        sawHigh = sawHigh || value > 32000;
    }
    EXPECT_TRUE(sawHigh);
}
