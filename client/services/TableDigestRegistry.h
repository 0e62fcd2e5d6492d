#pragma once

// The MD5 digests of the 28 tables that decide game rules, kept while the tables load. The zone
// login sends them in the fixed order of the names below, and the zone server names a table it
// refuses by that order's index.

#include <array>
#include <cstddef>
#include <cstdint>

// The number of tables whose digests are kept.
inline constexpr std::int32_t kTableDigestCount = 28;

// The length of a digest text: 32 hexadecimal characters, no terminator.
inline constexpr std::size_t kTableDigestLength = 32;

// A digest as the table reader hands it over.
using TableDigestText = std::array<char, kTableDigestLength>;

struct TableDigestEntry {
    // TableDigestEntry
    //   Not recorded: flag 0 and a digest of 32 zero bytes; the name is set by the registry.
    TableDigestEntry();

    std::uint8_t recorded;
    char digest[kTableDigestLength]; // no terminator
    char name[32];                   // lower-cased, zero-terminated
};

class TableDigestRegistry {
public:
    // TableDigestRegistry
    //   Count 0 and every entry empty, named from the fixed list, lower-cased.
    TableDigestRegistry();

    // Instance
    //   The program's one registry, which every table load reports to.
    static TableDigestRegistry& Instance();

    // Record
    //   Keeps the digest in the entry named by the first component of path (any length, either
    //   separator, any case) that is one of the 28 names; always true, nothing kept otherwise.
    bool Record(const char* path, TableDigestText digest);

    // GetDigest
    //   The 32 digest bytes of the entry (zeros until recorded); null below 0 or above 27.
    const char* GetDigest(std::int32_t index) const;

    // GetName
    //   The entry's lower-cased, zero-terminated name; null below 0 or above 27.
    const char* GetName(std::int32_t index) const;

    // IsRecorded
    //   True once the entry's table was read; false for an index outside 0 to 27.
    bool IsRecorded(std::int32_t index) const;

    // GetRecordedCount
    //   The number of recordings so far, a table read twice counting twice.
    std::int32_t GetRecordedCount() const { return m_recordedCount; }

private:
    std::int32_t FindComponent(const char* path) const;

    std::int32_t m_recordedCount;
    TableDigestEntry m_entries[kTableDigestCount];
};
