#pragma once

// The player's quick-slot data, one holder for the program. The world manager keeps it for the
// character as a 1,024-byte body: a u32 packed length, the packed bytes (a compressed quick-slot
// blob) and zero bytes up to 1,024. Only the body's check and keeping are here so far; its
// inflation into the 100 slots, the slots themselves and their purge come with the quick-slot
// bars.

#include <array>
#include <cstddef>
#include <cstdint>

class ShortCutData {
public:
    static constexpr std::size_t kServerBodySize = 1024;
    static constexpr std::size_t kSlotCount = 100;

    // Get
    //   The program's quick-slot data.
    static ShortCutData& Get();

    // Clear
    //   Empties every slot and forgets the kept body.
    void Clear();

    // LoadFromServer
    //   Takes the 1,024-byte body the world manager sends: true when the body has exactly 1,024
    //   bytes and its packed length leaves room for the length field (at most 1,020), and the
    //   body is then kept; false, nothing kept, otherwise.
    bool LoadFromServer(const std::uint8_t* pucBody, std::size_t uiLength);

    // PurgeUnlearnedSkills
    //   Removes the shortcuts of skills the character has not learned; the slots come with the
    //   quick-slot bars, so there is nothing to remove yet. Counted.
    void PurgeUnlearnedSkills() { m_uiPurges++; }

    // HasServerData / GetPackedLength / GetPurgeCount
    //   Whether a body is kept, its packed length, how often the purge ran.
    bool HasServerData() const { return m_bHasServerData; }
    std::uint32_t GetPackedLength() const { return m_uiPackedLength; }
    std::uint32_t GetPurgeCount() const { return m_uiPurges; }

private:
    ShortCutData() = default;

    std::array<std::uint8_t, kServerBodySize> m_aucServerBody{};
    std::uint32_t m_uiPackedLength = 0;
    std::uint32_t m_uiPurges = 0;
    bool m_bHasServerData = false;
};
