#pragma once

// The map's door blocks ("sbi" file, little-endian): u32 door count N, then N entries of 56
// bytes (only the first 256 are kept), then the mask block. An entry is a 32-byte zero-padded
// name, the first column x0 and row y0, the last column x1 and row y1 (inclusive), the mask size
// in bytes and the offset of the door's first mask in the mask block; its second mask follows
// the first. A mask covers the door's cell rectangle row by row, 8 cells per byte, lowest bit
// first: the first mask applies while the door's flag is set, the second while it is clear.

#include <cstdint>

class PathFinder;

struct DoorBlock {
    char m_acName[32] = {};
    std::uint32_t m_uiX0 = 0;
    std::uint32_t m_uiY0 = 0;
    std::uint32_t m_uiX1 = 0;
    std::uint32_t m_uiY1 = 0;
    std::uint32_t m_uiMaskSize = 0; // 0 for an entry refused at load: nothing to apply
    std::uint32_t m_uiMaskOffset = 0;
};

class DoorBlockSet {
public:
    static constexpr std::uint32_t kMaxDoors = 256;
    static constexpr std::uint32_t kEntrySize = 56;

    DoorBlockSet() = default;
    virtual ~DoorBlockSet();

    DoorBlockSet(const DoorBlockSet&) = delete;
    DoorBlockSet& operator=(const DoorBlockSet&) = delete;

    // Load
    //   Reads pcPath's door file; false only when it cannot be opened. The count is kept as
    //   read; entries past 256 are skipped (the mask block follows all N entries). The mask
    //   block holds twice the mask sizes of the entries read, as far as the file has them. An
    //   entry is refused (zeroed) when its two masks do not lie inside the block, it is
    //   narrower than 8 cells, its height is not a multiple of 8 or its corners are reversed;
    //   a short entry ends the entries.
    bool Load(const char* pcPath);

    // Clear
    //   Count 0, entries zeroed, mask block freed.
    void Clear();

    // GetEntryCount
    //   The number of entry slots the count fills: min(count, 256).
    std::uint32_t GetEntryCount() const;

    // GetMask
    //   The first (bFirst) or second mask of entry i, m_uiMaskSize bytes inside the mask
    //   block; null for a slot past the count or a refused entry.
    const std::uint8_t* GetMask(std::uint32_t i, bool bFirst) const;

    // FindEntry
    //   The index of the first entry slot whose name equals pcName ignoring letter case (null:
    //   slot 0 when there is one); -1 for none.
    std::int32_t FindEntry(const char* pcName) const;

    // Apply
    //   Writes the mask of the door named pcName (FindEntry) into kBitmap: the first mask when
    //   bFlag is set, else the second. Byte k covers row y0 + k / (w / 8), its bits (lowest
    //   first) the columns x0 + c, the counter c running on across bytes and wrapping at the
    //   width w; a set bit blocks its cell, a clear one frees it only when bFlag is clear.
    //   Cells outside the bitmap are not written. False (nothing written) without such a
    //   door, for a refused one, and with the debug line "Error Door Block Data\n" for a door
    //   whose height is not a multiple of 8 or that is narrower than 8 cells.
    bool Apply(const char* pcName, bool bFlag, PathFinder& kBitmap) const;

    DoorBlock m_akDoors[kMaxDoors];
    std::uint32_t m_uiCount = 0; // as read from the file
    std::uint8_t* m_pucMasks = nullptr;
    std::uint32_t m_uiMaskBytes = 0;
};
