/*
 * Checks the memory and module queries against the test process itself: an address goes to
 * VirtualQuery, and the AllocationBase it reports then serves as the module handle for the file
 * name and the section headers. SectionOf follows that path to a section name. Code and constants
 * of the executable, a C library function and a heap block cover addresses inside and outside
 * modules.
 */
#include "platform/dump/ModuleInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <gnu/libc-version.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string ExecutablePath() {
    char path[4096];
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives an empty string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

__attribute__((noinline)) int FunctionOfTheExecutable(int value) {
    return value * 3;
}

// The name of the loaded section that holds address, or "" when none does.
std::string SectionOf(const void* address) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(address, &info, sizeof(info)) == 0) {
        return "";
    }
    IMAGE_SECTION_HEADER sections[64];
    const DWORD count =
        GetModuleSectionHeaders(static_cast<HMODULE>(info.AllocationBase), sections, 64);
    // Section addresses count from the module's base, so the address is made relative before it is
    // compared. A section covers its start but not its end: one at 0x1000 of size 0x200 holds
    // 0x11FF and not 0x1200.
    const std::uintptr_t relative = reinterpret_cast<std::uintptr_t>(address) -
                                    reinterpret_cast<std::uintptr_t>(info.AllocationBase);
    for (DWORD i = 0; i < count; i++) {
        if (relative >= sections[i].VirtualAddress &&
            relative < sections[i].VirtualAddress + sections[i].VirtualSize) {
            // A section name fills up to 8 bytes and has no terminator when it uses them all,
            // hence the bounded length.
            return std::string(reinterpret_cast<const char*>(sections[i].Name),
                               strnlen(reinterpret_cast<const char*>(sections[i].Name), 8));
        }
    }
    return "";
}

TEST(ModuleInfo, CodeOfTheExecutableLiesInItsTextSection) {
    const void* code = reinterpret_cast<const void*>(&FunctionOfTheExecutable);
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(code, &info, sizeof(info)), sizeof(info));
    EXPECT_EQ(info.Type, MEM_IMAGE);
    EXPECT_EQ(info.State, MEM_COMMIT);
    EXPECT_TRUE(info.Protect == PAGE_EXECUTE_READ || info.Protect == PAGE_EXECUTE_READWRITE);
    EXPECT_LE(info.AllocationBase, info.BaseAddress);
    EXPECT_LE(info.BaseAddress, code);

    char path[MAX_PATH];
    const DWORD length =
        GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), path, sizeof(path));
    EXPECT_EQ(std::string(path), ExecutablePath());
    EXPECT_EQ(length, ExecutablePath().size());
    // A null module handle means the executable, so the answer must equal the one for its base
    // address.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof(path)), length);
    EXPECT_EQ(std::string(path), ExecutablePath());
    EXPECT_EQ(SectionOf(code), ".text");

    // An initialised constant array with static storage goes to read-only data, not to the code
    // section.
    static const char kConstant[] = "a constant of the executable";
    EXPECT_EQ(SectionOf(kConstant), ".rodata");
}

TEST(ModuleInfo, AnAddressInTheCLibraryNamesTheLibrary) {
    const void* code = reinterpret_cast<const void*>(&gnu_get_libc_version);
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(code, &info, sizeof(info)), sizeof(info));
    char path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), path, sizeof(path)),
              0u);
    EXPECT_NE(std::string(path).find("libc.so"), std::string::npos) << path;
    EXPECT_EQ(SectionOf(code), ".text");
}

TEST(ModuleInfo, MemoryOutsideModulesHasNoModule) {
    const auto heap = std::make_unique<int>(5);
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(heap.get(), &info, sizeof(info)), sizeof(info));
    EXPECT_EQ(info.Type, MEM_PRIVATE);
    EXPECT_EQ(info.Protect, PAGE_READWRITE);
    char path[MAX_PATH];
    // Private memory has an allocation base too, but as a module handle it names nothing, so both
    // module queries answer 0.
    EXPECT_EQ(GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), path, sizeof(path)),
              0u);
    IMAGE_SECTION_HEADER sections[4];
    EXPECT_EQ(GetModuleSectionHeaders(static_cast<HMODULE>(info.AllocationBase), sections, 4), 0u);

    EXPECT_EQ(VirtualQuery(nullptr, &info, sizeof(info)), 0u);
    // A buffer one byte short is refused outright rather than partly filled.
    EXPECT_EQ(VirtualQuery(heap.get(), &info, sizeof(info) - 1), 0u);
    EXPECT_EQ(VirtualQuery(heap.get(), nullptr, sizeof(info)), 0u);
}

TEST(ModuleInfo, ALongPathIsCutToTheRoom) {
    const std::string full = ExecutablePath();
    ASSERT_GT(full.size(), 4u);
    char path[5];
    // A cut name answers the buffer's size, 5, while 4 characters and the terminator are stored. A
    // name that fits answers its length without the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof(path)), 5u);
    EXPECT_EQ(std::string(path), full.substr(0, 4));
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 0), 0u);
}

} // namespace
