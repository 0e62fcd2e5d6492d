#pragma once

// The player's setting blocks. Each is stored as a fixed number of bytes, little-endian and
// packed, beginning with a six-byte version stamp; the graphic and sound blocks are their files
// byte for byte, the system and key-mapping blocks travel to the server. A stored block counts
// only when it is whole and its first five bytes equal the stamp compiled in.

#include <cstddef>
#include <cstdint>

// The six-byte version stamp: u16, three u8, then a spare byte that is never compared.
struct OptionStamp {
    std::uint16_t usMajor = 0;
    std::uint8_t aucMinor[3] = {};
    std::uint8_t ucSpare = 0;

    // Write / Read
    //   The six bytes at pucData.
    void Write(std::uint8_t* pucData) const;
    void Read(const std::uint8_t* pucData);

    // Matches
    //   Whether the first five of the uiSize bytes at pucData equal this stamp's; false for
    //   fewer than six bytes.
    bool Matches(const std::uint8_t* pucData, std::size_t uiSize) const;
};

inline constexpr std::size_t kOptionStampSize = 6;
inline constexpr OptionStamp kOptionBlockStamp{5, {3, 24, 0}, 0};
inline constexpr OptionStamp kSoundOptionBlockStamp{6, {3, 20, 0}, 0};
inline constexpr OptionStamp kSystemOptionBlockStamp{2006, {11, 24, 0}, 0};
inline constexpr OptionStamp kKeyMappingBlockStamp{2008, {3, 17, 0}, 0};

// The graphic options ("Option.mco"), 56 bytes.
struct OptionBlock {
    static constexpr std::size_t kSize = 56;

    // OptionBlock
    //   The stamp and the defaults.
    OptionBlock();

    // IsFullScreen / SetFullScreen
    //   The display mode's full-screen flag, which the block stores as its windowed byte.
    bool IsFullScreen() const { return m_ucWindowed == 0; }
    void SetFullScreen(bool bFullScreen) { m_ucWindowed = bFullScreen ? 0 : 1; }

    // Write
    //   The 56 bytes of the block, field by field.
    void Write(std::uint8_t (&aucOut)[kSize]) const;

    // Read
    //   Takes every field from the first 56 of uiSize bytes; false, the block untouched, for
    //   fewer bytes.
    bool Read(const std::uint8_t* pucData, std::size_t uiSize);

    OptionStamp m_kStamp;              // 0
    float m_fGamma;                    // 6
    float m_fGroundViewDistance;       // 10: 1500, 2000, 3000, 4000 or 5000
    float m_fSecondViewDistance;       // 14: stored, not read
    float m_fCharacterNearDistance;    // 18: forced to 200 after every load
    float m_fCharacterFarDistance;     // 22: forced to 500 after every load
    float m_fObjectDetail;             // 26: 1.0 - (step - 5) x 0.1
    std::uint32_t m_uiCharacterShadow; // 30: 0, 1 or 8
    std::uint8_t m_ucCharacterOutline; // 34
    std::uint32_t m_uiReserved35;      // 35: stored, not read
    std::uint32_t m_uiScreenWidth;     // 39
    std::uint32_t m_uiScreenHeight;    // 43
    std::uint8_t m_ucWindowed;         // 47: 1 windowed, 0 full screen
    std::uint32_t m_uiMultiSample;     // 48
    std::uint8_t m_ucGlowEffect;       // 52
    std::uint8_t m_ucReserved53;       // 53: stored, not read
    std::uint8_t m_ucCameraShake;      // 54
    std::uint8_t m_ucCharacterAura;    // 55
};

// The sound options ("OptionSound.mco"), 24 bytes; a volume of 50 is the factor 1.0.
struct SoundOptionBlock {
    static constexpr std::size_t kSize = 24;

    SoundOptionBlock();
    void Write(std::uint8_t (&aucOut)[kSize]) const;
    bool Read(const std::uint8_t* pucData, std::size_t uiSize);

    OptionStamp m_kStamp;                // 0
    std::uint8_t m_aucUnused[2];         // 6: not set
    std::uint32_t m_uiMasterVolume;      // 8
    std::uint32_t m_uiBgmVolume;         // 12
    std::uint32_t m_uiEffectVolume;      // 16
    std::uint32_t m_uiEnvironmentVolume; // 20
};

// The system options (kept by the server), 52 bytes; every flag is one byte, 1 = on.
struct SystemOptionBlock {
    static constexpr std::size_t kSize = 52;
    static constexpr std::uint32_t kChatTabCount = 5;

    SystemOptionBlock();
    void Write(std::uint8_t (&aucOut)[kSize]) const;
    bool Read(const std::uint8_t* pucData, std::size_t uiSize);

    OptionStamp m_kStamp;                           // 0
    std::uint8_t m_ucMyChrName;                     // 6
    std::uint8_t m_ucOtChrName;                     // 7
    std::uint8_t m_ucNpcName;                       // 8
    std::uint8_t m_ucMonName;                       // 9
    std::uint8_t m_ucItName;                        // 10
    std::uint8_t m_ucHpName;                        // 11
    std::uint8_t m_ucSpName;                        // 12
    std::uint8_t m_ucInterfaceName;                 // 13
    std::uint8_t m_ucSpeechName;                    // 14
    std::uint8_t m_ucInterfacePosName;              // 15
    std::uint8_t m_ucWisRej;                        // 16
    std::uint8_t m_ucTrdRej;                        // 17
    std::uint8_t m_ucParRej;                        // 18
    std::uint8_t m_ucAgRej;                         // 19
    std::uint8_t m_ucSystemMsgRej;                  // 20
    std::uint8_t m_ucOKMsgBoxRej;                   // 21
    std::int32_t m_aiChatTabFilters[kChatTabCount]; // 22: one category mask per chat tab
    std::int32_t m_iSystemMessageFilter;            // 42
    std::uint8_t m_ucChattingHideName;              // 46
    std::uint8_t m_ucGuildFlag;                     // 47: read by the guild windows
    std::uint8_t m_ucChatInputRej;                  // 48
    std::uint8_t m_ucNamePanel3D;                   // 49
    std::uint8_t m_ucGameTipOn;                     // 50
    std::uint8_t m_ucPlayGuideOn;                   // 51
};

// The key mapping, 242 bytes: the stamp, the pair count 116 and 116 two-byte pairs.
struct KeyMappingBlock {
    static constexpr std::size_t kSize = 242;
    static constexpr std::uint32_t kPairCount = 116;

    KeyMappingBlock();
    void Write(std::uint8_t (&aucOut)[kSize]) const;
    bool Read(const std::uint8_t* pucData, std::size_t uiSize);

    OptionStamp m_kStamp;                    // 0
    std::uint32_t m_uiPairCount;             // 6
    std::uint8_t m_aaucPairs[kPairCount][2]; // 10
};
