/*
 * Finds the module around an address from the memory region that holds it, then searches the
 * module's section headers to turn the address into a section number and an offset.
 */
#include "client/services/LogicalAddress.h"

#include <cstdint>

#include "platform/dump/ModuleInfo.h"

namespace {

// More than the loaded sections of any module the client maps.
constexpr DWORD kMaxSections = 64;

} // namespace

bool GetLogicalAddress(const void* address, char* modulePath, DWORD size, DWORD& section,
                       DWORD& offset) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(address, &info, sizeof(info)) == 0) {
        return false;
    }
    // For a mapped module the allocation base is its load address, which Windows also uses as the
    // module handle.
    auto* module = static_cast<HMODULE>(info.AllocationBase);
    if (GetModuleFileNameA(module, modulePath, size) == 0) {
        return false;
    }
    IMAGE_SECTION_HEADER sections[kMaxSections];
    const DWORD count = GetModuleSectionHeaders(module, sections, kMaxSections);
    const std::uintptr_t relative =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    for (DWORD i = 0; i < count; i++) {
        const std::uintptr_t start = sections[i].VirtualAddress;
        const std::uintptr_t length = sections[i].SizeOfRawData > sections[i].VirtualSize
                                          ? sections[i].SizeOfRawData
                                          : sections[i].VirtualSize;
        // A section at 0x1000 gives relative address 0x1234 the offset 0x234. As the end is
        // included, an address where two sections meet goes to the one listed first.
        if (relative >= start && relative <= start + length) {
            section = i + 1;
            offset = static_cast<DWORD>(relative - start);
            return true;
        }
    }
    return false;
}
