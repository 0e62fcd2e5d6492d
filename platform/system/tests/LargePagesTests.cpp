/*
 * Checks AdviseLargePages from two sides: it must answer false when the range holds no whole,
 * aligned large page, and it must leave the buffer's bytes alone when it does. Both tests take a
 * buffer of three large pages that starts on a boundary, so an offset added to the base gives a
 * known misalignment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/system/LargePages.h"

namespace {

// Memory from aligned_alloc has to go back through free, which the default deleter of unique_ptr
// does not call.
struct FreeDeleter {
    void operator()(std::uint8_t* pBytes) const { std::free(pBytes); }
};

// Three large pages, starting on a large-page boundary.
std::unique_ptr<std::uint8_t, FreeDeleter> AlignedBuffer() {
    return std::unique_ptr<std::uint8_t, FreeDeleter>(
        static_cast<std::uint8_t*>(std::aligned_alloc(kLargePageBytes, 3 * kLargePageBytes)));
}

} // namespace

TEST(LargePages, NothingIsAskedWithoutAWholeAlignedLargePageInside) {
    const auto spBuffer = AlignedBuffer();
    ASSERT_NE(spBuffer, nullptr);
    std::uint8_t* pBase = spBuffer.get();
    const struct {
        const char* pcName;
        void* pvBuffer;
        std::size_t uiBytes;
    } akCases[] = {
        {"null", nullptr, kLargePageBytes * 2},
        {"empty", pBase, 0},
        {"one byte short of a large page", pBase, kLargePageBytes - 1},
        {"a large page's length from an unaligned start", pBase + 1, kLargePageBytes},
        {"a large page's length straddling one boundary", pBase + kLargePageBytes / 2,
         kLargePageBytes},
        {"a length that would wrap the address space", reinterpret_cast<void*>(UINTPTR_MAX - 4095),
         kLargePageBytes * 2},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_FALSE(AdviseLargePages(kCase.pvBuffer, kCase.uiBytes));
    }
}

TEST(LargePages, TheAdviceKeepsWhatTheBufferHolds) {
    const auto spBuffer = AlignedBuffer();
    ASSERT_NE(spBuffer, nullptr);
    std::uint8_t* pBase = spBuffer.get();
    const std::size_t uiBytes = 3 * kLargePageBytes;
    // One mark per 4096 bytes is enough to notice a replaced page; the mark is the step number cut
    // to a byte, so step 257 holds 1 again.
    for (std::size_t ui = 0; ui < uiBytes; ui += 4096) {
        pBase[ui] = static_cast<std::uint8_t>(ui / 4096);
    }
    // Whether the system has large pages differs between machines; the bytes may not.
    (void)AdviseLargePages(pBase + 1, uiBytes - 1);
    for (std::size_t ui = 0; ui < uiBytes; ui += 4096) {
        ASSERT_EQ(pBase[ui], static_cast<std::uint8_t>(ui / 4096)) << "at " << ui;
    }
    // The last byte must still take a write after the advice.
    pBase[uiBytes - 1] = 0x5A;
    EXPECT_EQ(pBase[uiBytes - 1], 0x5A);
}
