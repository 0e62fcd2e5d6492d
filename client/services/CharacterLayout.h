#pragma once

// The per-character layout record: for every character that played on this computer, where
// the three buff bars stand and how large they are, the friend window's view toggle, the
// full-screen map's opacity and which beginner tips are still shown. "FPLIST.yvo" in the data
// directory holds one 109-byte record per character name, at most 100, in the order the
// characters were first saved. One record is current; the windows read and write its fields.
//
// The file is only ever replaced whole (a new file, flushed, renamed over the old one), so a
// crash in the middle of a save leaves the old file as it was.

#include <cstddef>
#include <cstdint>
#include <functional>

// One buff bar: its left and top edge as fractions of the screen, its size in pixels.
struct BuffBarLayout {
    float fLeft;
    float fTop;
    std::uint16_t usWidth;
    std::uint16_t usHeight;
};

class CharacterLayout {
public:
    static constexpr std::size_t kRecordSize = 109;
    static constexpr std::size_t kNameSize = 64;
    static constexpr std::size_t kMaxRecords = 100;
    static constexpr std::size_t kBuffBarCount = 3;
    static constexpr const char* kFileName = "FPLIST.yvo";

    // CharacterLayout
    //   Every field zero, as the record is at start-up.
    CharacterLayout();

    // SetDefaults
    //   The name = the player character's name (zero padded), the friend view on, the bars at
    //   their places, the map at half opacity, and tips 1-31 shown (tip 0 left as it was).
    void SetDefaults();

    // Write
    //   Stores the record field by field, little-endian, into the kRecordSize bytes at
    //   pucRecord.
    void Write(std::uint8_t* pucRecord) const;

    // Read
    //   Loads the record field by field from the kRecordSize bytes at pucRecord.
    void Read(const std::uint8_t* pucRecord);

    char m_acName[kNameSize];
    std::uint8_t m_ucFriendView;
    BuffBarLayout m_akBuffBars[kBuffBarCount];
    float m_fMapAlpha;
    std::uint32_t m_uiTipFlags;
};

// PlayerNameHook
//   The player character's name; null or empty while none is known.
using PlayerNameHook = std::function<const char*()>;

// SetPlayerNameHook
//   Installs the characters subsystem's name source and returns the one it replaces; an
//   empty hook uninstalls it (the name is then empty).
PlayerNameHook SetPlayerNameHook(PlayerNameHook hook);

// GetCurrentCharacterLayout
//   The current record, zero until the first load or default.
CharacterLayout& GetCurrentCharacterLayout();

// LoadCharacterLayout
//   Makes the player's stored record current and returns true; with no stored record the
//   defaults, true. A file that does not open, is not a whole number of records or holds more
//   than 100: the defaults, false.
bool LoadCharacterLayout();

// SaveCharacterLayout
//   Stores the current record in the file over the player's record, or appended; beside 100
//   records of others the oldest one goes. True when saved. A file that does not open or is
//   not a valid list is replaced by one holding the current record alone, and the answer is
//   false.
bool SaveCharacterLayout();

// WriteNewLayoutFile
//   Replaces the file with one holding the current record alone; false when that fails.
bool WriteNewLayoutFile();
