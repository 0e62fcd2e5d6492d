/*
 * Answers questions about addresses and modules by walking the process's mappings and by reading
 * ELF tables from the module's file. VirtualQuery and GetModuleFileNameA pass a zeroed state
 * struct and a visitor to dump::ForEachMapping, then test the state's Hit flag. The visitors rely
 * on mappings coming in ascending address order, since they stop early and remember the last file
 * start they passed. The AllocationBase found for a file's region is the handle the other two
 * functions take.
 */
#include "platform/dump/ModuleInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/dump/detail/ProcMaps.h"

namespace {

using dump::MapEntry;

// There is no value for write without read, so a writable mapping is reported as read-write
// whether or not it is readable.
DWORD ProtectOf(const MapEntry& entry) {
    if (entry.Executable) {
        return entry.Writable ? PAGE_EXECUTE_READWRITE
                              : (entry.Readable ? PAGE_EXECUTE_READ : PAGE_EXECUTE);
    }
    if (entry.Writable) {
        return PAGE_READWRITE;
    }
    return entry.Readable ? PAGE_READONLY : PAGE_NOACCESS;
}

struct QueryState {
    std::uintptr_t Address;
    MEMORY_BASIC_INFORMATION* Info;
    bool Hit;
    std::uintptr_t BaseStart; // the last file mapping at offset 0 seen, and its path
    char BasePath[dump::kMapPathSize];
};

bool VisitQuery(const MapEntry& entry, void* context) {
    QueryState& state = *static_cast<QueryState*>(context);
    // Done before the address tests, because the address may lie in this very mapping. Say a
    // library starts at 0x1000 and its code is mapped at 0x3000 to 0x5000: for address 0x3500 the
    // base is 0x1000 and the region size 0x2000.
    if (dump::IsFileBacked(entry) && entry.Offset == 0) {
        state.BaseStart = entry.Start;
        std::memcpy(state.BasePath, entry.Path, sizeof(state.BasePath));
    }
    // In ascending order, an entry that starts beyond the address means it lies in a gap, so the
    // walk ends without a hit.
    if (state.Address < entry.Start) {
        return false;
    }
    if (state.Address >= entry.End) {
        return true;
    }
    MEMORY_BASIC_INFORMATION& info = *state.Info;
    // The path must match the remembered one; otherwise a file mapped without its offset 0 would
    // be given the handle of whichever module came before it.
    const bool image = dump::IsFileBacked(entry) && state.BasePath[0] != '\0' &&
                       std::strcmp(entry.Path, state.BasePath) == 0;
    info.BaseAddress = reinterpret_cast<PVOID>(entry.Start);
    info.AllocationBase = reinterpret_cast<PVOID>(image ? state.BaseStart : entry.Start);
    info.AllocationProtect = ProtectOf(entry);
    info.RegionSize = entry.End - entry.Start;
    info.State = MEM_COMMIT;
    info.Protect = ProtectOf(entry);
    info.Type = image ? MEM_IMAGE : MEM_PRIVATE;
    state.Hit = true;
    return false;
}

struct ModuleState {
    std::uintptr_t Base;
    char Path[dump::kMapPathSize];
    bool Hit;
};

bool VisitModule(const MapEntry& entry, void* context) {
    ModuleState& state = *static_cast<ModuleState*>(context);
    // Only the exact start counts as a handle; an address further inside the module gives no hit.
    if (entry.Start == state.Base && entry.Offset == 0 && dump::IsFileBacked(entry)) {
        std::memcpy(state.Path, entry.Path, sizeof(state.Path));
        state.Hit = true;
    }
    return entry.Start < state.Base;
}

// Copies text into filename the Windows way; returns the result of GetModuleFileNameA.
DWORD CopyName(const char* text, std::size_t length, LPSTR filename, DWORD size) {
    // Needs a size of at least 1, which GetModuleFileNameA checks. With size 8, a length of 7 fits
    // and returns 7, while a length of 10 stores 7 characters and returns 8.
    if (length + 1 > size) {
        std::memcpy(filename, text, size - 1);
        filename[size - 1] = '\0';
        return size;
    }
    std::memcpy(filename, text, length);
    filename[length] = '\0';
    return static_cast<DWORD>(length);
}

// Succeeds only when all size bytes were read: short reads continue where they stopped,
// interrupted ones are repeated, and the end of the file counts as failure.
bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* to = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, to + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Fills the headers from the open ELF file; see GetModuleSectionHeaders.
DWORD ReadSections(int fd, IMAGE_SECTION_HEADER* headers, DWORD capacity) {
    Elf64_Ehdr header;
    // The entry sizes must equal the structs' because the tables below are indexed by sizeof, and
    // the name table's index must lie within the section table.
    if (!ReadAt(fd, &header, sizeof(header), 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr) ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum) {
        return 0;
    }
    // The module's handle is where the first loaded segment's page lies.
    bool haveLoad = false;
    std::uint64_t firstLoad = 0;
    for (unsigned i = 0; i < header.e_phnum; i++) {
        Elf64_Phdr program;
        if (!ReadAt(fd, &program, sizeof(program), header.e_phoff + i * sizeof(program))) {
            return 0;
        }
        if (program.p_type == PT_LOAD && (!haveLoad || program.p_vaddr < firstLoad)) {
            firstLoad = program.p_vaddr;
            haveLoad = true;
        }
    }
    if (!haveLoad) {
        return 0;
    }
    // Mappings begin on page boundaries. A first segment at 0x400040 gives 0x400000, so a section
    // at 0x401000 gets the relative address 0x1000 wherever the module was loaded.
    firstLoad &= ~static_cast<std::uint64_t>(0xFFF);
    Elf64_Shdr names;
    if (!ReadAt(fd, &names, sizeof(names),
                header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr))) {
        return 0;
    }
    DWORD count = 0;
    // Entry 0 of an ELF section table is reserved and describes no section.
    for (unsigned i = 1; i < header.e_shnum && count < capacity; i++) {
        Elf64_Shdr section;
        if (!ReadAt(fd, &section, sizeof(section), header.e_shoff + i * sizeof(section))) {
            // The result is 0 even if some headers were already filled, so callers must go by the
            // count and not by the array's contents.
            return 0;
        }
        if ((section.sh_flags & SHF_ALLOC) == 0 || section.sh_addr < firstLoad) {
            continue;
        }
        IMAGE_SECTION_HEADER& out = headers[count++];
        std::memset(out.Name, 0, sizeof(out.Name));
        if (section.sh_name < names.sh_size) {
            char name[IMAGE_SIZEOF_SHORT_NAME];
            std::memset(name, 0, sizeof(name));
            const std::uint64_t left = names.sh_size - section.sh_name;
            // Near the end of the name table fewer than 8 bytes may remain, and asking for more
            // could make ReadAt fail. A name that cannot be read stays blank, but its section is
            // still listed.
            const std::size_t take =
                left < sizeof(name) ? static_cast<std::size_t>(left) : sizeof(name);
            if (ReadAt(fd, name, take, names.sh_offset + section.sh_name)) {
                for (std::size_t c = 0; c < take && name[c] != '\0'; c++) {
                    out.Name[c] = static_cast<BYTE>(name[c]);
                }
            }
        }
        out.VirtualAddress = static_cast<DWORD>(section.sh_addr - firstLoad);
        out.VirtualSize = static_cast<DWORD>(section.sh_size);
        out.SizeOfRawData = section.sh_type == SHT_NOBITS ? 0 : static_cast<DWORD>(section.sh_size);
        out.PointerToRawData = static_cast<DWORD>(section.sh_offset);
    }
    return count;
}

} // namespace

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* buffer, SIZE_T length) {
    if (buffer == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION)) {
        return 0;
    }
    QueryState state{};
    state.Address = reinterpret_cast<std::uintptr_t>(address);
    state.Info = buffer;
    if (!dump::ForEachMapping(&VisitQuery, &state) || !state.Hit) {
        return 0;
    }
    return sizeof(MEMORY_BASIC_INFORMATION);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR filename, DWORD size) {
    if (filename == nullptr || size == 0) {
        return 0;
    }
    if (hModule == nullptr) {
        char path[4096];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
        // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
        // incomplete and is refused; CopyName gets the length instead.
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(path)) {
            return 0;
        }
        return CopyName(path, static_cast<std::size_t>(length), filename, size);
    }
    ModuleState state{};
    state.Base = reinterpret_cast<std::uintptr_t>(hModule);
    if (!dump::ForEachMapping(&VisitModule, &state) || !state.Hit) {
        return 0;
    }
    return CopyName(state.Path, std::strlen(state.Path), filename, size);
}

DWORD GetModuleSectionHeaders(HMODULE hModule, IMAGE_SECTION_HEADER* headers, DWORD capacity) {
    if (headers == nullptr || capacity == 0) {
        return 0;
    }
    char path[dump::kMapPathSize];
    // Null is refused here because GetModuleFileNameA would take it as the executable.
    if (hModule == nullptr || GetModuleFileNameA(hModule, path, sizeof(path)) == 0) {
        return 0;
    }
    int fd = -1;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return 0;
    }
    const DWORD count = ReadSections(fd, headers, capacity);
    close(fd);
    return count;
}
