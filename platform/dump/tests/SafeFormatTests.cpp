/*
 * Compares dump::FormatText with the C library's snprintf over a range of conversions, then checks
 * where it differs or has to hold back: short buffers, no buffer and a null string.
 */
#include "platform/dump/SafeFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The formatter agrees with the C library's printf on every form the crash report uses.
TEST(SafeFormat, AgreesWithPrintf) {
    char ours[256];
    char theirs[256];
// Expands to three statements that share the two buffers, so it cannot be the unbraced body of an
// if or a loop.
#define check(...)                                                                                 \
    dump::FormatText(ours, sizeof(ours), __VA_ARGS__);                                             \
    std::snprintf(theirs, sizeof(theirs), __VA_ARGS__);                                            \
    EXPECT_STREQ(ours, theirs)
    check("%s|%5s|%-5s|%.2s", "text", "ab", "ab", "abcdef");
    check("%d %i %d %05d %-5d|", 0, -17, 2147483647, -42, 7);
    check("%u %x %X %08x %08X %02x %o", 4294967295u, 0xbeefu, 0xbeefu, 0x1234u, 0xABCu, 5u, 8u);
    check("%016llx %016llX %lld %llu", 0x7ffd1234abcdull, 0xC0000005ull, -5ll,
          18446744073709551615ull);
    check("%lx %ld %zu %zd", 0xfffffffffUL, -3L, static_cast<std::size_t>(99),
          static_cast<std::ptrdiff_t>(-9));
    check("%c%c %3c|%-3c|", 'a', 'b', 'c', 'd');
    check("%*d|%-*d|%.*s", 4, 1, 4, 2, 2, "xyz");
    // Precision 0 prints nothing for the value 0, and precision 3 pads 5 to 005, giving
    // "|005|100%".
    check("%.0d|%.3d|100%%", 0, 5);
    check("%hhu %hd", static_cast<unsigned char>(200), static_cast<short>(-7000));
    check("%p", reinterpret_cast<void*>(0x1234));
#undef check
}

TEST(SafeFormat, CutsAndTerminates) {
    char buffer[8];
    // The answer is the 7 characters stored, where snprintf would answer the 10 wanted.
    EXPECT_EQ(dump::FormatText(buffer, sizeof(buffer), "%s", "0123456789"), 7u);
    EXPECT_STREQ(buffer, "0123456");
    EXPECT_EQ(dump::FormatText(buffer, 1, "abc"), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(dump::FormatText(nullptr, 0, "abc"), 0u);
    // Volatile keeps the compiler from seeing that the argument is null.
    const char* volatile nothing = nullptr;
    dump::FormatText(buffer, sizeof(buffer), "%s", nothing);
    EXPECT_STREQ(buffer, "(null)");
}

} // namespace
