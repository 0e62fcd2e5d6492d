#pragma once

// The process's mappings as /proc/self/maps lists them, read with open and read into a buffer
// on the caller's stack: usable inside a signal handler.

#include <cstddef>
#include <cstdint>

namespace dump {

// The longest mapping path kept; a longer one is cut.
inline constexpr std::size_t kMapPathSize = 256;

struct MapEntry {
    std::uintptr_t Start;
    std::uintptr_t End; // just past the mapping
    std::uint64_t Offset;
    bool Readable;
    bool Writable;
    bool Executable;
    char Path[kMapPathSize]; // empty for an anonymous mapping; "[stack]" and the like as listed
};

// A visitor of the mappings in address order; false stops the walk.
using MapVisitor = bool (*)(const MapEntry& entry, void* context);

// ForEachMapping
//   Calls visitor for each mapping in address order; false when the list cannot be read.
bool ForEachMapping(MapVisitor visitor, void* context);

// FindMapping
//   Fills entry with the mapping that holds address; false when none does.
bool FindMapping(std::uintptr_t address, MapEntry& entry);

// IsFileBacked
//   True for a mapping of a file (its path begins with '/').
inline bool IsFileBacked(const MapEntry& entry) {
    return entry.Path[0] == '/';
}

} // namespace dump
