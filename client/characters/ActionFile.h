#pragma once

// The action file of one animated model (a player class line and sex, a monster look, a
// mount): a u32 count, then that many records of 352 bytes, little-endian. A record names an
// action, ties it to a controller-sequence id of the model's actor and carries the effects and
// sounds that fire at fixed times while the sequence runs. The file lies at
// "<character folder>Action\<model>.dat" and is read whole; a count that promises more records
// than the file holds refuses the file.
//
// Also here: the weapon mask the kind lookup compares records with, and the names of the
// attachment points that effect records and effect descriptions use.

#include <cstddef>
#include <cstdint>
#include <memory>

struct ActionRecord {
    static constexpr std::size_t kSize = 352;
    // Text fields take 33 bytes; a name is read as at most 32 characters.
    static constexpr std::size_t kNameField = 33;
    static constexpr std::size_t kNameLength = 32;
    static constexpr std::uint32_t kEffectCount = 3;
    static constexpr std::uint32_t kSoundCount = 2;
    // The weapon mask of a record that fits any weapon.
    static constexpr std::uint32_t kAnyWeapon = 0xFFFFFFFFu;

    char acName[kNameField] = {};                      // 2, '&' first: back to idle first
    char acKind[kNameField] = {};                      // 35, the action kind
    std::uint32_t uiWeaponMask = 0;                    // 68
    std::uint32_t uiSequenceId = 0;                    // 108
    char aacEffectName[kEffectCount][kNameField] = {}; // 116, "-" none; '*' first: tagged
    std::uint32_t auiEffectAttach[kEffectCount] = {};  // 216, GetAttachPointIndex numbering
    std::uint32_t auiEffectTime[kEffectCount] = {};    // 228, ms after the sequence start
    std::uint32_t auiEffectFollow[kEffectCount] = {};  // 240, non-zero: follows the character
    std::uint32_t auiEffectValue[kEffectCount] = {};   // 252, non-zero: faces the actor's way
    char aacSoundName[kSoundCount][kNameField] = {};   // 264, "-" none
    std::uint32_t auiSoundAttach[kSoundCount] = {};    // 332
    std::uint32_t auiSoundTime[kSoundCount] = {};      // 340, ms after the sequence start
    std::uint32_t uiSoundRandom = 0;                   // 348, non-zero: either sound at random

    // Read
    //   Takes the record apart from the first kSize of the uiSize bytes at puc into out and
    //   returns true; false, out untouched, for a null puc or fewer than kSize bytes. Every
    //   text is cut to kNameLength characters and terminated.
    static bool Read(const std::uint8_t* puc, std::size_t uiSize, ActionRecord& out);
};

class ActionFile {
public:
    // The room of the model name the player class files are kept under.
    static constexpr std::size_t kModelNameSize = 128;

    ActionFile();
    virtual ~ActionFile();

    ActionFile(const ActionFile&) = delete;
    ActionFile& operator=(const ActionFile&) = delete;

    // Read
    //   The holder of the action file in the uiSize bytes at puc; null for fewer than 4 bytes,
    //   a count whose records do not all lie in the bytes after it, or records that cannot be
    //   allocated. Bytes after the last record are ignored.
    static std::unique_ptr<ActionFile> Read(const std::uint8_t* puc, std::size_t uiSize);

    // Load
    //   Reads the action file at pcPath (through the client's file layer) into this holder,
    //   record by record, with the checks of Read; the records' memory is kept when the new
    //   count fits in it, so a holder loaded again allocates nothing. False, the holder then
    //   empty, when the file cannot be opened or read, the count promises records it does not
    //   hold, or the records cannot be allocated.
    bool Load(const char* pcPath);

    // FindBySequence
    //   The first record, in file order, whose sequence id is uiSequenceId; null when none.
    const ActionRecord* FindBySequence(std::uint32_t uiSequenceId) const;

    // FindByName
    //   The first record whose action name is pcName (compared exactly); null when none or for
    //   a null name.
    const ActionRecord* FindByName(const char* pcName) const;

    // FindByKind
    //   The first record whose kind name is pcKind and, with bCheckWeapon, whose weapon mask
    //   accepts GetWeaponActionMask(pucWeaponRow): kAnyWeapon takes every weapon, 0 only a
    //   weapon mask of 0, any other mask a weapon mask sharing a bit. Null when none or for a
    //   null kind.
    const ActionRecord* FindByKind(const char* pcKind, const std::uint8_t* pucWeaponRow,
                                   bool bCheckWeapon) const;

    // SetModelName
    //   Keeps the name (cut to fit kModelNameSize with its terminator).
    void SetModelName(const char* pcName);

    std::uint32_t m_uiCount = 0;
    std::unique_ptr<ActionRecord[]> m_pRecords; // null when m_uiCount is 0
    char m_szModelName[kModelNameSize] = {};    // the player class files only

private:
    // SetRecordCount
    //   Makes room for uiCount records (none for 0, m_pRecords then null), keeping the array
    //   when it holds that many already; false, the holder empty, when it cannot be allocated.
    //   m_uiCount is set by the caller once every record is read.
    bool SetRecordCount(std::uint32_t uiCount);

    // Clear
    //   No records: the count 0 and the array freed.
    void Clear();

    std::uint32_t m_uiRecordRoom = 0; // the records m_pRecords has room for
};

// The room of an action file's path, terminator included.
inline constexpr std::size_t kActionFilePathSize = 260;

// MakeActionFilePath
//   "<character folder>Action\<pcName>.dat" into acPath; false (acPath empty) for a null name
//   or a path that does not fit.
bool MakeActionFilePath(const char* pcName, char (&acPath)[kActionFilePathSize]);

// LoadActionFile
//   The action file of the model pcName, read through the client's file layer; null when it
//   cannot be opened or read, or ActionFile::Read refuses it.
std::unique_ptr<ActionFile> LoadActionFile(const char* pcName);

// ReloadActionFile
//   Loads the action file of the model pcName into rkFile again (ActionFile::Load); false, the
//   holder then empty, when it cannot be opened or read or is refused.
bool ReloadActionFile(const char* pcName, ActionFile& rkFile);

// GetWeaponActionMask
//   The weapon bit of an "ItemInfo.brn" row (weapon type u32 at 223, flag byte at 114, index
//   name at 2 for type 15); 0 for a null row, a row too short for its weapon type, or a type
//   without a bit.
std::uint32_t GetWeaponActionMask(const std::uint8_t* pucItemRow);

// The attachment points, by index.
inline constexpr std::uint32_t kAttachPointCount = 15;
inline constexpr std::uint32_t kAttachGround = 8;
inline constexpr std::uint32_t kAttachOpGround = 9;

// GetAttachPointIndex
//   The index of an attachment-point name ("HairLink" 0 ... "OP_HairLink" 14, compared
//   exactly); "-" and "0" give 9 ("Op_Ground"), any other name or null 8 ("Ground").
std::uint32_t GetAttachPointIndex(const char* pcName);
