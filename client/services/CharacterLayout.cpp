#include "client/services/CharacterLayout.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"
#include "platform/system/ReplaceFile.h"

namespace {

// Field offsets of a stored record.
constexpr std::size_t kFriendViewOffset = 64;
constexpr std::size_t kBuffBarOffsets[CharacterLayout::kBuffBarCount] = {65, 77, 97};
constexpr std::size_t kMapAlphaOffset = 89;
constexpr std::size_t kTipFlagsOffset = 93;
static_assert(kBuffBarOffsets[2] + 12 == CharacterLayout::kRecordSize);

// The largest valid file; one byte more is read to see that a file is larger.
constexpr std::size_t kMaxFileSize = CharacterLayout::kMaxRecords * CharacterLayout::kRecordSize;

// Tips 1-31 are shown for a new character; tip 0 keeps what it had.
constexpr std::uint32_t kDefaultTipFlags = 0xFFFFFFFEu;

// A record's key: the name zero padded to 64 bytes.
struct LayoutKey {
    char acName[CharacterLayout::kNameSize];
};

PlayerNameHook& PlayerName() {
    static PlayerNameHook s_hook;
    return s_hook;
}

CharacterLayout& CurrentLayout() {
    static CharacterLayout s_kLayout;
    return s_kLayout;
}

// MakeKey
//   The player's name from the hook copied into 64 zeroed bytes (at most 64 characters).
LayoutKey MakeKey() {
    LayoutKey kKey = {};
    const PlayerNameHook& hook = PlayerName();
    const char* pcName = hook ? hook() : nullptr;
    if (pcName != nullptr) {
        for (std::size_t i = 0; i < CharacterLayout::kNameSize && pcName[i] != '\0'; i++) {
            kKey.acName[i] = pcName[i];
        }
    }
    return kKey;
}

// NameMatches
//   True when the stored name equals the key over at most 64 bytes, stopping after a zero
//   byte in both.
bool NameMatches(const std::uint8_t* pucRecord, const LayoutKey& kKey) {
    for (std::size_t i = 0; i < CharacterLayout::kNameSize; i++) {
        const char cStored = static_cast<char>(pucRecord[i]);
        if (cStored != kKey.acName[i]) {
            return false;
        }
        if (cStored == '\0') {
            return true;
        }
    }
    return true;
}

// LayoutFilePath
//   Data directory + "FPLIST.yvo" into acPath; false when it does not fit.
bool LayoutFilePath(char (&acPath)[2 * kClientDirectorySize]) {
    const int iLength =
        std::snprintf(acPath, sizeof(acPath), "%s%s", GetDataDir(), CharacterLayout::kFileName);
    return iLength > 0 && static_cast<std::size_t>(iLength) < sizeof(acPath);
}

// ReadLayoutFile
//   The file's bytes, at most one more than a valid file can hold; false when it does not
//   open.
bool ReadLayoutFile(const char* pcPath, std::vector<std::uint8_t>& kBytes) {
    kBytes.clear();
    const std::unique_ptr<PlatformFile> pkFile = PlatformFile::Open(pcPath, "rb");
    if (!pkFile) {
        return false;
    }
    kBytes.resize(kMaxFileSize + 1);
    kBytes.resize(pkFile->Read(kBytes.data(), kBytes.size()));
    return true;
}

// IsValidList
//   True for a whole number of records, at most 100.
bool IsValidList(std::size_t uiSize) {
    return uiSize % CharacterLayout::kRecordSize == 0 && uiSize <= kMaxFileSize;
}

// FindRecord
//   The index of the first record named like the key, or the record count when none is.
std::size_t FindRecord(const std::vector<std::uint8_t>& kBytes, const LayoutKey& kKey) {
    const std::size_t uiCount = kBytes.size() / CharacterLayout::kRecordSize;
    for (std::size_t i = 0; i < uiCount; i++) {
        if (NameMatches(kBytes.data() + i * CharacterLayout::kRecordSize, kKey)) {
            return i;
        }
    }
    return uiCount;
}

void WriteBuffBar(std::uint8_t* pucField, const BuffBarLayout& kBar) {
    LittleEndian::StoreFloat(pucField, kBar.fLeft);
    LittleEndian::StoreFloat(pucField + 4, kBar.fTop);
    LittleEndian::StoreU16(pucField + 8, kBar.usWidth);
    LittleEndian::StoreU16(pucField + 10, kBar.usHeight);
}

BuffBarLayout ReadBuffBar(const std::uint8_t* pucField) {
    return BuffBarLayout{LittleEndian::LoadFloat(pucField), LittleEndian::LoadFloat(pucField + 4),
                         LittleEndian::LoadU16(pucField + 8), LittleEndian::LoadU16(pucField + 10)};
}

} // namespace

CharacterLayout::CharacterLayout()
    : m_acName{}, m_ucFriendView(0), m_akBuffBars{}, m_fMapAlpha(0.0f), m_uiTipFlags(0) {}

// SetDefaults
//   The player's name and the default of every other field; tip 0 is left as it was.
void CharacterLayout::SetDefaults() {
    const LayoutKey kKey = MakeKey();
    std::memcpy(m_acName, kKey.acName, kNameSize);
    m_ucFriendView = 1;
    m_akBuffBars[0] = BuffBarLayout{0.126f, 0.125f, 200, 20};
    m_akBuffBars[1] = BuffBarLayout{0.126f, 0.1536f, 200, 20};
    m_akBuffBars[2] = BuffBarLayout{0.126f, 0.1816f, 200, 20};
    m_fMapAlpha = 0.5f;
    m_uiTipFlags |= kDefaultTipFlags;
}

// Write
//   The 109 stored bytes of the record.
void CharacterLayout::Write(std::uint8_t* pucRecord) const {
    std::memcpy(pucRecord, m_acName, kNameSize);
    pucRecord[kFriendViewOffset] = m_ucFriendView;
    for (std::size_t i = 0; i < kBuffBarCount; i++) {
        WriteBuffBar(pucRecord + kBuffBarOffsets[i], m_akBuffBars[i]);
    }
    LittleEndian::StoreFloat(pucRecord + kMapAlphaOffset, m_fMapAlpha);
    LittleEndian::StoreU32(pucRecord + kTipFlagsOffset, m_uiTipFlags);
}

// Read
//   Every field from the 109 stored bytes.
void CharacterLayout::Read(const std::uint8_t* pucRecord) {
    std::memcpy(m_acName, pucRecord, kNameSize);
    m_ucFriendView = pucRecord[kFriendViewOffset];
    for (std::size_t i = 0; i < kBuffBarCount; i++) {
        m_akBuffBars[i] = ReadBuffBar(pucRecord + kBuffBarOffsets[i]);
    }
    m_fMapAlpha = LittleEndian::LoadFloat(pucRecord + kMapAlphaOffset);
    m_uiTipFlags = LittleEndian::LoadU32(pucRecord + kTipFlagsOffset);
}

// SetPlayerNameHook
//   Swaps in the new hook; answers the one before.
PlayerNameHook SetPlayerNameHook(PlayerNameHook hook) {
    return std::exchange(PlayerName(), std::move(hook));
}

// GetCurrentCharacterLayout
//   The one current record.
CharacterLayout& GetCurrentCharacterLayout() {
    return CurrentLayout();
}

// LoadCharacterLayout
//   True with the player's record or the defaults current; false, defaults current, for a
//   file that does not open or is not a valid list.
bool LoadCharacterLayout() {
    CharacterLayout& kLayout = CurrentLayout();
    char acPath[2 * kClientDirectorySize];
    std::vector<std::uint8_t> kBytes;
    if (!LayoutFilePath(acPath) || !ReadLayoutFile(acPath, kBytes) || !IsValidList(kBytes.size())) {
        kLayout.SetDefaults();
        return false;
    }
    const std::size_t uiIndex = FindRecord(kBytes, MakeKey());
    if (uiIndex * CharacterLayout::kRecordSize < kBytes.size()) {
        kLayout.Read(kBytes.data() + uiIndex * CharacterLayout::kRecordSize);
    } else {
        kLayout.SetDefaults();
    }
    return true;
}

// SaveCharacterLayout
//   Reads the whole list, puts the current record over the player's one or at the end (the
//   oldest record giving way beside 100 others) and saves the whole list; true when saved.
//   False after replacing a missing or broken list with the current record alone.
bool SaveCharacterLayout() {
    char acPath[2 * kClientDirectorySize];
    if (!LayoutFilePath(acPath)) {
        return false;
    }
    std::vector<std::uint8_t> kBytes;
    if (!ReadLayoutFile(acPath, kBytes) || !IsValidList(kBytes.size())) {
        WriteNewLayoutFile();
        return false;
    }
    const std::size_t uiIndex = FindRecord(kBytes, MakeKey());
    std::size_t uiOffset = uiIndex * CharacterLayout::kRecordSize;
    if (uiOffset == kBytes.size()) {
        if (uiIndex == CharacterLayout::kMaxRecords) {
            kBytes.erase(kBytes.begin(), kBytes.begin() + static_cast<std::ptrdiff_t>(
                                                              CharacterLayout::kRecordSize));
            uiOffset -= CharacterLayout::kRecordSize;
        }
        kBytes.resize(uiOffset + CharacterLayout::kRecordSize);
    }
    CurrentLayout().Write(kBytes.data() + uiOffset);
    return SaveFileReplacing(acPath, kBytes.data(), kBytes.size());
}

// WriteNewLayoutFile
//   The file holding the current record alone; false when it cannot be saved.
bool WriteNewLayoutFile() {
    char acPath[2 * kClientDirectorySize];
    if (!LayoutFilePath(acPath)) {
        return false;
    }
    std::uint8_t aucRecord[CharacterLayout::kRecordSize];
    CurrentLayout().Write(aucRecord);
    return SaveFileReplacing(acPath, aucRecord, sizeof(aucRecord));
}
