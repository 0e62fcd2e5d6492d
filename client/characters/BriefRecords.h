#pragma once

// The brief records the server announces the characters in view with: one other player (157
// bytes), one monster or NPC (77 bytes), one door of the map (48 bytes). Each is little-endian
// and packed on the wire; Read takes it apart field by field and Write puts it back together,
// so no buffer is ever taken for a struct. List messages carry a u8 count and that many records
// of one kind; CheckBriefList and CheckBriefRecord refuse a body of any other length, with a
// trace line, before a record is used.

#include <cstddef>
#include <cstdint>

// Abnormal states: the 62-byte set carries one bit per state, state i in bit (i mod 8) of byte
// i / 8; only the states below 493 exist.
inline constexpr std::uint32_t kAbStateCount = 493;
inline constexpr std::size_t kAbStateSetSize = 62;

// A mob id that names no monster: a record carrying it creates nothing.
inline constexpr std::uint16_t kBriefNoMobId = 0xFFFF;

struct PlayerBriefInfo {
    static constexpr std::size_t kSize = 157;
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::size_t kAppearanceSize = 4;
    static constexpr std::size_t kEquipLookSize = 43;
    static constexpr std::size_t kHouseTitleSize = 30;
    // Record offsets of the look and of the house fields that replace it in the house states.
    static constexpr std::size_t kAppearanceOffset = 29;
    static constexpr std::size_t kEquipLookOffset = 33;
    static constexpr std::size_t kHouseTitleFlagOffset = 41;
    static constexpr std::size_t kHouseTitleOffset = 42;
    // The states shown as a MiniHouse model (the house fields replace the look) and riding.
    static constexpr std::uint8_t kStateHouse = 4;
    static constexpr std::uint8_t kStateHouseTitled = 5;
    static constexpr std::uint8_t kStateRiding = 6;
    static constexpr std::uint8_t kNoAction = 0xFF;
    static constexpr std::uint16_t kNoMetamorph = 0xFFFF;
    static constexpr std::uint8_t kTitleNone = 0;
    static constexpr std::uint8_t kTitleSpecial = 10;
    static constexpr std::uint8_t kPlayerKindNpc = 4;

    std::uint16_t usHandle = 0;                       // 0
    char acName[kNameSize] = {};                      // 2, not terminated when 16 characters
    std::uint32_t uiX = 0;                            // 18, unsigned world units
    std::uint32_t uiY = 0;                            // 22
    std::uint8_t ucDirection = 0;                     // 26, steps of 2 degrees
    std::uint8_t ucState = 0;                         // 27, the character state
    std::uint8_t ucClassId = 0;                       // 28
    std::uint8_t aucAppearance[kAppearanceSize] = {}; // 29, CharAppearance; class bits = 28
    std::uint8_t aucEquipLook[kEquipLookSize] = {};   // 33, EquipLook
    std::uint16_t usRidingId = 0;                     // 76, used in state 6
    std::uint16_t usMetamorphMobId = kNoMetamorph;    // 78, 65535 none
    std::uint8_t ucActionIndex = kNoAction;           // 80, ActionViewInfo.brn row, 255 none
    std::uint16_t usActionElapsedMs = 0;              // 81, how long that action has run
    std::uint8_t ucTitleKind = 0;                     // 83, 0 none, 10 special title
    std::uint8_t ucTitleLevel = 0;                    // 84, 0-3
    std::uint16_t usSpecialTitleId = 0;               // 85, for kind 10
    std::uint8_t aucAbStates[kAbStateSetSize] = {};   // 87, abnormal-state set
    std::uint32_t uiGuildId = 0;                      // 149
    std::uint8_t ucPlayerKind = 0;                    // 153, 4 acts as an NPC
    std::uint8_t ucAcademy = 0;                       // 154, guild-academy byte
    std::uint8_t ucMiniPet = 0;                       // 155, mini-pet effect, non-zero on
    std::uint8_t ucSpare = 0;                         // 156, carried, not interpreted

    // Read
    //   Takes the record apart from the first kSize of the uiSize bytes at puc into out and
    //   returns true; false, out untouched, for a null puc or fewer than kSize bytes.
    static bool Read(const std::uint8_t* puc, std::size_t uiSize, PlayerBriefInfo& out);

    // Write
    //   Writes the record's kSize bytes to puc, as Read takes them.
    void Write(std::uint8_t* puc) const;

    // IsHouseState
    //   Whether the state shows the player as a MiniHouse (4 or 5): the bytes from offset 29
    //   then hold the house instead of the look.
    bool IsHouseState() const { return ucState == kStateHouse || ucState == kStateHouseTitled; }

    // GetHouseModelId
    //   The MiniHouse model id of the house states: byte 29.
    std::uint8_t GetHouseModelId() const { return aucAppearance[0]; }

    // GetHouseTitleFlag
    //   The house-title flag of state 5: byte 41, non-zero when the title shows.
    std::uint8_t GetHouseTitleFlag() const {
        return aucEquipLook[kHouseTitleFlagOffset - kEquipLookOffset];
    }

    // GetHouseTitleBytes
    //   The 30 bytes of the house title of state 5 (bytes 42-71), not terminated when all are
    //   used.
    const std::uint8_t* GetHouseTitleBytes() const {
        return aucEquipLook + (kHouseTitleOffset - kEquipLookOffset);
    }

    // GetHouseTitle
    //   The house title as text: its 30 bytes up to the first zero, always terminated.
    void GetHouseTitle(char (&acOut)[kHouseTitleSize + 1]) const;
};

struct MobBriefInfo {
    static constexpr std::size_t kSize = 77;
    static constexpr std::size_t kTailSize = 62;
    static constexpr std::size_t kMapNameSize = 12;
    static constexpr std::uint8_t kModeDead = 3;
    // The two tails: the abnormal-state set, or a map name (a gate's destination).
    static constexpr std::uint8_t kTailAbStates = 0;
    static constexpr std::uint8_t kTailMapName = 1;

    std::uint16_t usHandle = 0;           // 0
    std::uint8_t ucMode = 0;              // 2, 3 created dead
    std::uint16_t usMobId = 0;            // 3, MobInfo.brn; 65535 nothing is created
    std::uint32_t uiX = 0;                // 5
    std::uint32_t uiY = 0;                // 9
    std::uint8_t ucDirection = 0;         // 13, steps of 2 degrees (NPCs turn it)
    std::uint8_t ucTailKind = 0;          // 14, kTailAbStates or kTailMapName
    std::uint8_t aucTail[kTailSize] = {}; // 15, kind 0 the state set, kind 1 the map name

    // Read
    //   Takes the record apart from the first kSize of the uiSize bytes at puc into out and
    //   returns true; false, out untouched, for a null puc or fewer than kSize bytes.
    static bool Read(const std::uint8_t* puc, std::size_t uiSize, MobBriefInfo& out);

    // Write
    //   Writes the record's kSize bytes to puc, as Read takes them.
    void Write(std::uint8_t* puc) const;

    // GetAbStates
    //   The tail as the abnormal-state set (tail kind 0).
    const std::uint8_t (&GetAbStates() const)[kAbStateSetSize] { return aucTail; }

    // GetMapName
    //   The map name of tail kind 1: bytes 15-26 up to the first zero, at most 12 characters,
    //   always terminated.
    void GetMapName(char (&acOut)[kMapNameSize + 1]) const;
};

struct DoorBriefInfo {
    static constexpr std::size_t kSize = 48;
    static constexpr std::size_t kNameSize = 32;
    // Mode 0 closed, 1 and 2 open; other modes leave the pose as it is.
    static constexpr std::uint8_t kModeClosed = 0;
    static constexpr std::uint8_t kModeOpen = 1;
    static constexpr std::uint8_t kModeOpenToo = 2;

    std::uint16_t usHandle = 0;   // 0
    std::uint16_t usMobId = 0;    // 2, the door model's MobInfo.brn row
    std::uint32_t uiX = 0;        // 4
    std::uint32_t uiY = 0;        // 8
    std::uint8_t ucDirection = 0; // 12, steps of 2 degrees; it faces (value + 90) mod 180
    std::uint8_t ucMode = 0;      // 13
    char acName[kNameSize] = {};  // 14, the door's entry in the map's door block data
    std::uint16_t usScale = 0;    // 46, thousandths

    // Read
    //   Takes the record apart from the first kSize of the uiSize bytes at puc into out and
    //   returns true; false, out untouched, for a null puc or fewer than kSize bytes.
    static bool Read(const std::uint8_t* puc, std::size_t uiSize, DoorBriefInfo& out);

    // Write
    //   Writes the record's kSize bytes to puc, as Read takes them.
    void Write(std::uint8_t* puc) const;

    // GetName
    //   The door name: its 32 bytes up to the first zero, always terminated.
    void GetName(char (&acOut)[kNameSize + 1]) const;
};

// The kinds of brief record, for the length checks of their messages.
enum class BriefKind : std::uint8_t { Player, Mob, Door };

// GetBriefRecordSize
//   The size of one record of the kind: 157, 77 or 48.
std::size_t GetBriefRecordSize(BriefKind eKind);

// GetBriefKindName
//   The record's name the trace lines give: "PlayerBriefInfo", "MobBriefInfo", "DoorBriefInfo".
const char* GetBriefKindName(BriefKind eKind);

// CheckBriefList
//   Whether the uiLength bytes at pucBody are a whole list message of the kind: a count byte
//   and exactly that many records. True with ucCount set to the count (0 for a body of one
//   zero byte); false, ucCount untouched, with a trace line naming the kind and the lengths,
//   for a null body, length 0, or any length other than 1 + count x record size.
bool CheckBriefList(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength,
                    std::uint8_t& ucCount);

// CheckBriefRecord
//   Whether the uiLength bytes at pucBody are exactly one record of the kind; false, with a
//   trace line naming the kind and the lengths, for a null body or any other length.
bool CheckBriefRecord(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength);

// IsAbStateBitSet
//   Whether state i is present in the set: bit (i mod 8) of byte i / 8; false for i >= 493.
bool IsAbStateBitSet(const std::uint8_t (&aucSet)[kAbStateSetSize], std::uint32_t i);

// ForEachAbStateBit
//   Calls fnVisit(i) for every state i below 493 present in the set, lowest first.
template <class Visit>
void ForEachAbStateBit(const std::uint8_t (&aucSet)[kAbStateSetSize], Visit&& fnVisit) {
    for (std::uint32_t uiByte = 0; uiByte * 8 < kAbStateCount; uiByte++) {
        const std::uint8_t ucBits = aucSet[uiByte];
        for (std::uint32_t uiBit = 0; ucBits != 0 && uiBit < 8; uiBit++) {
            const std::uint32_t i = uiByte * 8 + uiBit;
            if (i < kAbStateCount && (ucBits & (1u << uiBit)) != 0) {
                fnVisit(i);
            }
        }
    }
}

// CopyFieldText
//   Copies the text of a fixed field of uiFieldSize bytes (up to its first zero; all of them
//   when it has none) to the uiOutSize bytes at pcOut, cut to uiOutSize - 1 and terminated.
//   Never reads past the field; nothing for a null pcOut or uiOutSize 0.
void CopyFieldText(const char* pcField, std::size_t uiFieldSize, char* pcOut,
                   std::size_t uiOutSize);

// CopyName16
//   CopyFieldText of a 16-byte record name: a name of 16 characters has no terminator of its
//   own, so pcOut needs 17 bytes to take it whole.
void CopyName16(const char (&acName)[16], char* pcOut, std::size_t uiOutSize);

// Name16Equals
//   Whether the 16-byte record name, read as a text terminated at its first zero or after 16
//   bytes, equals the text pcText; false for a null pcText.
bool Name16Equals(const char (&acName)[16], const char* pcText);
