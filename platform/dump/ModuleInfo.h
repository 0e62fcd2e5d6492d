#pragma once

// Where an address lies: its memory region, its module (a mapped ELF file: the executable or a
// shared library) and the module's loaded sections. A module's handle is the address it is
// mapped at (the start of its file's first mapping), as on Windows. Everything here reads
// /proc/self/maps and the module's file with open, read and pread: safe inside a signal
// handler.

#include "platform/dump/ExceptionHandling.h"

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_PRIVATE = 0x20000;
constexpr DWORD MEM_IMAGE = 0x1000000;
constexpr DWORD PAGE_NOACCESS = 0x01;
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD PAGE_EXECUTE = 0x10;
constexpr DWORD PAGE_EXECUTE_READ = 0x20;
constexpr DWORD PAGE_EXECUTE_READWRITE = 0x40;

struct MEMORY_BASIC_INFORMATION {
    PVOID BaseAddress;    // the start of the region (mapping) holding the address
    PVOID AllocationBase; // a file's region: the module's handle; else the region itself
    DWORD AllocationProtect;
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type; // MEM_IMAGE for a file's region, MEM_PRIVATE for the others
};

// VirtualQuery
//   Fills buffer with the region holding address and returns sizeof(MEMORY_BASIC_INFORMATION);
//   0 when no region holds it, the buffer is null or length is too small.
SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* buffer, SIZE_T length);

// GetModuleFileNameA
//   Copies the file path of the module (null: the executable) and returns its length; a path
//   that does not fit is cut to size - 1 characters and size is returned. 0 when hModule is not
//   a module's handle or size is 0.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR filename, DWORD size);

constexpr DWORD IMAGE_SIZEOF_SHORT_NAME = 8;

// A loaded section of a module: the ELF sections that occupy memory, in the file's order.
// VirtualAddress is relative to the module's handle.
struct IMAGE_SECTION_HEADER {
    BYTE Name[IMAGE_SIZEOF_SHORT_NAME]; // cut to 8 bytes, not terminated when it fills them
    DWORD VirtualSize;
    DWORD VirtualAddress;
    DWORD SizeOfRawData; // 0 for a section without file contents (.bss)
    DWORD PointerToRawData;
};

// GetModuleSectionHeaders
//   Fills up to capacity headers with the module's loaded sections and returns how many were
//   filled; 0 when hModule is not a module's handle or its file is not a readable ELF file.
DWORD GetModuleSectionHeaders(HMODULE hModule, IMAGE_SECTION_HEADER* headers, DWORD capacity);
