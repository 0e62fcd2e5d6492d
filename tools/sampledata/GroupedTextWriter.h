#pragma once

// Writes grouped text record files ("Zorvik.ini", "Quillnest.hb") scrambled with the client's
// key table, for the sample data, the tests and the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

// One record to write: its text is written as given, cut or padded with zeros to 128 bytes
// (128 bytes or more leave no terminator).
struct GroupedTextEntry {
    std::uint32_t group;
    std::uint32_t index;
    std::string text;
};

// ScrambleGroupedTextCount
//   The count word as a file stores it.
std::uint32_t ScrambleGroupedTextCount(std::uint32_t count);

// BuildGroupedTextFile
//   The file's bytes: the scrambled count of entries, then each entry scrambled, in the order
//   given (the reader expects them sorted by group, then index).
std::string BuildGroupedTextFile(const std::vector<GroupedTextEntry>& entries);
