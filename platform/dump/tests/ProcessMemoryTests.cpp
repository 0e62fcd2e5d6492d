#include "platform/dump/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(ProcessMemory, ReadsWhatCanBeReadWithoutFaulting) {
    const char text[] = "readable bytes";
    char buffer[sizeof(text)] = {};
    SIZE_T read = 0;
    EXPECT_TRUE(ReadProcessMemory(GetCurrentProcess(), text, buffer, sizeof(text), &read));
    EXPECT_EQ(read, sizeof(text));
    EXPECT_STREQ(buffer, text);

    // A null address and an unmapped page are failed reads, not faults.
    EXPECT_FALSE(ReadProcessMemory(GetCurrentProcess(), nullptr, buffer, 8, &read));
    EXPECT_EQ(read, 0u);

    // A readable page followed by an unreadable one: the readable part is copied.
    const std::size_t page = 4096;
    auto* memory = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    std::memset(memory, 0x5A, page);
    ASSERT_EQ(mprotect(memory + page, page, PROT_NONE), 0);
    unsigned char bytes[64];
    std::memset(bytes, 0, sizeof(bytes));
    EXPECT_FALSE(
        ReadProcessMemory(GetCurrentProcess(), memory + page - 16, bytes, sizeof(bytes), &read));
    EXPECT_EQ(read, 16u);
    EXPECT_EQ(bytes[15], 0x5A);
    EXPECT_EQ(bytes[16], 0);
    munmap(memory, 2 * page);

    // Only the running process can be read.
    EXPECT_FALSE(ReadProcessMemory(GetCurrentThread(), text, buffer, 4, &read));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

} // namespace
