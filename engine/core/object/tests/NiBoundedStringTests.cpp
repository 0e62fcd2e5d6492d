/*
 * Checks how the bounded format, copy and append functions behave at, below and above the size
 * they are given. Most tests write into a GuardedBuffer through Target(), then check the return
 * value, the text that was kept, the NUL in the last permitted byte, and through GuardsIntact()
 * that no byte outside the size was touched. Tables of cases drive the tests where the text length
 * matters, while a size of 0 gets tests of its own because those loops read the byte at size - 1.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "engine/core/object/NiBoundedString.h"

namespace {

// A buffer with guard bytes on both sides of the bytes the function may use.
struct GuardedBuffer {
    // Target() leaves 56 of the 64 bytes up to the end of the array, so a tested size must stay
    // below 56 to keep guard bytes behind it.
    static constexpr std::size_t GUARD = 8;
    // Tests should not write this character themselves, since a stray write of the same value
    // would look like an untouched byte.
    static constexpr char FILL = '#';
    char acBytes[64];

    // The usable region is filled too, so it starts without a NUL and the function under test must
    // supply its own terminator.
    GuardedBuffer() { std::memset(acBytes, FILL, sizeof(acBytes)); }
    char* Target() { return acBytes + GUARD; }

    // Returns true when nothing outside [GUARD, GUARD + uiSize) was written.
    bool GuardsIntact(std::size_t uiSize) const {
        // With uiSize 4, indices 8 to 11 are exempt and the rest must still hold the filler. With
        // uiSize 0 the two index conditions cover the whole array, so any write at all is found.
        for (std::size_t ui = 0; ui < sizeof(acBytes); ui++) {
            if ((ui < GUARD || ui >= GUARD + uiSize) && acBytes[ui] != FILL) {
                return false;
            }
        }
        return true;
    }
};

// iResult and pcKept are separate because the return value tells how the text compared with the
// size, while the buffer holds the cut text. uiSize must be at least 1.
struct SprintfCase {
    std::size_t uiSize;
    const char* pcText;
    int iResult;
    const char* pcKept;
};

TEST(BoundedSprintf, ResultsBySizeAndTextLength) {
    const SprintfCase akCases[] = {
        {8, "abc", 3, "abc"},             // shorter: whole text, its length
        {8, "abcdefg", 7, "abcdefg"},     // size - 1 characters: still fits
        {8, "abcdefgh", 8, "abcdefg"},    // exactly size characters: size
        {8, "abcdefghij", -1, "abcdefg"}, // longer: -1
        {1, "", 0, ""},
        {1, "a", 1, ""},
        {1, "ab", -1, ""},
        {8, "", 0, ""},
    };
    for (const SprintfCase& kCase : akCases) {
        // The rows share the same assertions, so this adds the text and size to a failure message
        // to tell which row failed.
        SCOPED_TRACE(std::string(kCase.pcText) + " in " + std::to_string(kCase.uiSize));
        GuardedBuffer kBuffer;
        EXPECT_EQ(BoundedSprintf(kBuffer.Target(), kCase.uiSize, "%s", kCase.pcText),
                  kCase.iResult);
        EXPECT_STREQ(kBuffer.Target(), kCase.pcKept);
        // For "abc" in 8 bytes the text ends at index 3, yet index 7 must be NUL as well and may
        // not keep the filler.
        EXPECT_EQ(kBuffer.Target()[kCase.uiSize - 1], '\0');
        EXPECT_TRUE(kBuffer.GuardsIntact(kCase.uiSize));
    }
}

TEST(BoundedSprintf, ZeroSizeWritesNothingAndReturnsOne) {
    GuardedBuffer kBuffer;
    // The result is 1, not the -1 that a too long text gives for sizes above 0.
    EXPECT_EQ(BoundedSprintf(kBuffer.Target(), 0, "%s", "text"), 1);
    EXPECT_TRUE(kBuffer.GuardsIntact(0));
}

TEST(BoundedSprintf, FormatsArguments) {
    char acBuffer[32];
    // The 24 characters are 4 for "--- ", 6 for the name, 5 for " --- ", then "-3 7 1.50" with 9.
    EXPECT_EQ(
        BoundedSprintf(acBuffer, sizeof(acBuffer), "--- %s --- %d %u %.2f", "NiNode", -3, 7u, 1.5),
        24);
    EXPECT_STREQ(acBuffer, "--- NiNode --- -3 7 1.50");
}

// The attribute makes the compiler check the arguments from the fourth parameter on against the
// format in the third. It needs this separate declaration because GCC rejects it in this position
// on a definition.
int CallThroughVaList(char* pcDest, std::size_t uiSize, const char* pcFormat, ...)
    __attribute__((format(printf, 3, 4)));

int CallThroughVaList(char* pcDest, std::size_t uiSize, const char* pcFormat, ...) {
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The result is held in a local because va_end must run in the function that called va_start,
    // before it returns.
    const int iResult = BoundedVsprintf(pcDest, uiSize, pcFormat, kArgs);
    va_end(kArgs);
    return iResult;
}

TEST(BoundedVsprintf, HasTheSameResults) {
    GuardedBuffer kBuffer;
    // Four bytes hold three digits and the NUL: 123 fits and gives 3, 1234 equals the size and
    // gives 4, 12345 is longer and gives -1.
    EXPECT_EQ(CallThroughVaList(kBuffer.Target(), 4, "%d", 123), 3);
    EXPECT_STREQ(kBuffer.Target(), "123");
    EXPECT_EQ(CallThroughVaList(kBuffer.Target(), 4, "%d", 1234), 4);
    EXPECT_STREQ(kBuffer.Target(), "123");
    EXPECT_EQ(CallThroughVaList(kBuffer.Target(), 4, "%d", 12345), -1);
    EXPECT_STREQ(kBuffer.Target(), "123");
    EXPECT_TRUE(kBuffer.GuardsIntact(4));
    EXPECT_EQ(CallThroughVaList(kBuffer.Target(), 0, "%d", 1), 1);
}

// Shared by the copy and append tests; the copy test does not read pcDest.
struct CopyCase {
    std::size_t uiSize;
    const char* pcDest;
    const char* pcSrc;
    const char* pcResult;
};

TEST(BoundedStrcpy, CopiesWhatFitsAndEndsWithANul) {
    const CopyCase akCases[] = {
        {8, "", "abc", "abc"},
        {8, "", "abcdefg", "abcdefg"},
        {8, "", "abcdefgh", "abcdefg"},
        {8, "", "abcdefghijkl", "abcdefg"},
        {1, "", "abc", ""},
        {8, "", "", ""},
    };
    for (const CopyCase& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcSrc) + " in " + std::to_string(kCase.uiSize));
        GuardedBuffer kBuffer;
        // EXPECT_EQ on char pointers compares addresses, so this checks that the destination
        // itself is returned; the text needs EXPECT_STREQ.
        EXPECT_EQ(BoundedStrcpy(kBuffer.Target(), kCase.uiSize, kCase.pcSrc), kBuffer.Target());
        EXPECT_STREQ(kBuffer.Target(), kCase.pcResult);
        EXPECT_EQ(kBuffer.Target()[kCase.uiSize - 1], '\0');
        EXPECT_TRUE(kBuffer.GuardsIntact(kCase.uiSize));
    }
}

TEST(BoundedStrcpy, ZeroSizeWritesNothing) {
    GuardedBuffer kBuffer;
    EXPECT_EQ(BoundedStrcpy(kBuffer.Target(), 0, "abc"), kBuffer.Target());
    EXPECT_TRUE(kBuffer.GuardsIntact(0));
}

TEST(BoundedStrcat, AppendsWhatFitsAndEndsWithANul) {
    const CopyCase akCases[] = {
        {8, "ab", "cd", "abcd"},
        {8, "ab", "cdefg", "abcdefg"},
        {8, "ab", "cdefghij", "abcdefg"},
        {8, "", "abcdefghij", "abcdefg"},
        {8, "abcdefg", "x", "abcdefg"}, // already size - 1 long: nothing appended
        {8, "abc", "", "abc"},
        {1, "", "abc", ""},
    };
    for (const CopyCase& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcDest) + " + " + kCase.pcSrc);
        GuardedBuffer kBuffer;
        // The starting text is placed with its NUL because appending has to find its end. A row's
        // pcDest must fit in uiSize with that NUL, as "abcdefg" just does in 8.
        std::memcpy(kBuffer.Target(), kCase.pcDest, std::strlen(kCase.pcDest) + 1);
        EXPECT_EQ(BoundedStrcat(kBuffer.Target(), kCase.uiSize, kCase.pcSrc), kBuffer.Target());
        EXPECT_STREQ(kBuffer.Target(), kCase.pcResult);
        EXPECT_EQ(kBuffer.Target()[kCase.uiSize - 1], '\0');
        EXPECT_TRUE(kBuffer.GuardsIntact(kCase.uiSize));
    }
}

TEST(BoundedStrcat, ADestinationWithoutANulInsideTheSizeGetsNothingAppended) {
    GuardedBuffer kBuffer;
    std::memset(kBuffer.Target(), 'y', 8); // no NUL within the 8 bytes, nor after them
    EXPECT_EQ(BoundedStrcat(kBuffer.Target(), 8, "zz"), kBuffer.Target());
    // The eighth 'y' gives way to the terminator, which leaves seven.
    EXPECT_STREQ(kBuffer.Target(), "yyyyyyy");
    EXPECT_TRUE(kBuffer.GuardsIntact(8));
}

TEST(BoundedStrcat, ZeroSizeWritesNothing) {
    GuardedBuffer kBuffer;
    EXPECT_EQ(BoundedStrcat(kBuffer.Target(), 0, "abc"), kBuffer.Target());
    EXPECT_TRUE(kBuffer.GuardsIntact(0));
}

TEST(BoundedMemcpy, RefusesACountAboveTheDestinationSize) {
    const char acSource[] = "0123456789";
    GuardedBuffer kBuffer;
    // A count that is too large is refused as a whole: the guard check with size 0 demands that
    // not even the first 4 bytes were copied.
    EXPECT_EQ(BoundedMemcpy(kBuffer.Target(), 4, acSource, 5), -1);
    EXPECT_TRUE(kBuffer.GuardsIntact(0));

    EXPECT_EQ(BoundedMemcpy(kBuffer.Target(), 4, acSource, 4), 0);
    EXPECT_EQ(std::memcmp(kBuffer.Target(), "0123", 4), 0);
    EXPECT_TRUE(kBuffer.GuardsIntact(4));

    // A new buffer is needed because the first one already holds "0123", whose fourth byte would
    // fail the check for 3 bytes. That check also shows that no NUL is added after the copied
    // bytes.
    GuardedBuffer kRoomy;
    EXPECT_EQ(BoundedMemcpy(kRoomy.Target(), 16, acSource, 3), 0);
    EXPECT_EQ(std::memcmp(kRoomy.Target(), "012", 3), 0);
    EXPECT_TRUE(kRoomy.GuardsIntact(3));

    EXPECT_EQ(BoundedMemcpy(nullptr, 0, nullptr, 0), 0);
}

TEST(NiMemcpy, CopiesAndReturnsZero) {
    const char acSource[] = "abcdef";
    GuardedBuffer kBuffer;
    // No destination size is passed here, so the caller must make sure that the count fits.
    EXPECT_EQ(NiMemcpy(kBuffer.Target(), acSource, 6), 0);
    EXPECT_EQ(std::memcmp(kBuffer.Target(), "abcdef", 6), 0);
    EXPECT_TRUE(kBuffer.GuardsIntact(6));
    EXPECT_EQ(NiMemcpy(nullptr, nullptr, 0), 0);
}

} // namespace

TEST(BoundedStrncpy, CopiesAtMostTheCountAndEndsTheBuffer) {
    struct Case {
        std::size_t uiSize;
        std::size_t uiCount;
        const char* pcSource;
        const char* pcExpected; // the text of the first bytes up to the first NUL
        char cAfterCount;       // the byte at index uiCount (when inside the buffer)
    };
    // In the first row "abc" is copied, indices 3 to 6 keep their 'x' and index 7 becomes NUL,
    // which gives "abcxxxx".
    const Case akCases[] = {
        {8, 3, "abcdef", "abcxxxx", 'x'}, // not terminated at the count
        {8, 8, "abc", "abc", '\0'},       // short source: the rest is NUL-filled
        {4, 10, "abcdef", "abc", '\0'},   // the last byte is always NUL
    };
    for (const Case& kCase : akCases) {
        char acBuffer[8];
        std::memset(acBuffer, 'x', sizeof(acBuffer));
        EXPECT_EQ(BoundedStrncpy(acBuffer, kCase.uiSize, kCase.pcSource, kCase.uiCount), acBuffer);
        // strnlen stops at uiSize, so a buffer without a NUL would fail the comparison instead of
        // being read past its end.
        EXPECT_EQ(std::string(acBuffer, strnlen(acBuffer, kCase.uiSize)), kCase.pcExpected);
        EXPECT_EQ(acBuffer[kCase.uiSize - 1], '\0');
        // Just the first row passes, as 3 < 7. For the others the count reaches the last byte or
        // beyond, and index 10 would lie outside the array.
        if (kCase.uiCount < kCase.uiSize - 1) {
            EXPECT_EQ(acBuffer[kCase.uiCount], kCase.cAfterCount);
        }
    }
}
