/*
 * Turns the player, mob and door records from wire bytes into structs and back, and checks a
 * message's length before its records are used. CheckBriefList and CheckBriefRecord take the
 * expected record size from one table; Read then fills a struct through a bounded reader, and
 * Write lays the same fields out again in the same order. The text getters turn fixed fields,
 * which may lack a terminator, into terminated strings through CopyFieldText. Nothing here keeps
 * state between calls.
 */
#include "client/characters/BriefRecords.h"

#include <cstdio>
#include <cstring>

#include "client/services/BoundedReader.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// Puts a record's fields one after another into a buffer the caller sized for the record.
class FieldWriter {
public:
    explicit FieldWriter(std::uint8_t* puc) : m_puc(puc) {}

    // The width written is sizeof(T), taken from the member passed in, so changing a member's type
    // moves the fields after it. Put(usHandle) advances 2 bytes, Put(uiX) 4.
    template <LittleEndian::Field T>
    FieldWriter& Put(T tValue) {
        LittleEndian::Store(m_puc + m_uiOffset, tValue);
        m_uiOffset += sizeof(T);
        return *this;
    }

    FieldWriter& Bytes(const void* pv, std::size_t uiSize) {
        std::memcpy(m_puc + m_uiOffset, pv, uiSize);
        m_uiOffset += uiSize;
        return *this;
    }

private:
    std::uint8_t* m_puc;
    // Offset of the next byte to write. The caller's buffer has to hold the sum of the fields put.
    std::size_t m_uiOffset = 0;
};

struct BriefKindRow {
    std::size_t uiSize;
    const char* pcName;
};

// Indexed by the numeric value of BriefKind, so the rows must keep the enum's order: Player 0, Mob
// 1, Door 2. A new kind needs its row at the matching place.
constexpr BriefKindRow kBriefKinds[] = {
    {PlayerBriefInfo::kSize, "PlayerBriefInfo"},
    {MobBriefInfo::kSize, "MobBriefInfo"},
    {DoorBriefInfo::kSize, "DoorBriefInfo"},
};

const BriefKindRow& RowOf(BriefKind eKind) {
    return kBriefKinds[static_cast<std::size_t>(eKind)];
}

} // namespace

bool PlayerBriefInfo::Read(const std::uint8_t* puc, std::size_t uiSize, PlayerBriefInfo& out) {
    if (puc == nullptr || uiSize < kSize) {
        return false;
    }
    PlayerBriefInfo kRecord;
    // The reader gets kSize rather than uiSize, so bytes behind the record stay out of reach and
    // the Remaining test below measures this record alone.
    BoundedReader kReader(puc, kSize);
    // The && chain runs left to right and stops at the first failure, so the order of the calls is
    // the wire layout. The last field, ucSpare, is the byte at offset 156 and brings the total to
    // 157.
    const bool bRead =
        kReader.U16(kRecord.usHandle) && kReader.Bytes(kRecord.acName, kNameSize) &&
        kReader.U32(kRecord.uiX) && kReader.U32(kRecord.uiY) && kReader.U8(kRecord.ucDirection) &&
        kReader.U8(kRecord.ucState) && kReader.U8(kRecord.ucClassId) &&
        kReader.Bytes(kRecord.aucAppearance, kAppearanceSize) &&
        kReader.Bytes(kRecord.aucEquipLook, kEquipLookSize) && kReader.U16(kRecord.usRidingId) &&
        kReader.U16(kRecord.usMetamorphMobId) && kReader.U8(kRecord.ucActionIndex) &&
        kReader.U16(kRecord.usActionElapsedMs) && kReader.U8(kRecord.ucTitleKind) &&
        kReader.U8(kRecord.ucTitleLevel) && kReader.U16(kRecord.usSpecialTitleId) &&
        kReader.Bytes(kRecord.aucAbStates, kAbStateSetSize) && kReader.U32(kRecord.uiGuildId) &&
        kReader.U8(kRecord.ucPlayerKind) && kReader.U8(kRecord.ucAcademy) &&
        kReader.U8(kRecord.ucMiniPet) && kReader.U8(kRecord.ucSpare);
    if (!bRead || kReader.Remaining() != 0) {
        return false;
    }
    // Assigned only once the whole record has been read, so a failed read leaves the caller's
    // record as it was.
    out = kRecord;
    return true;
}

// Follows the field order of Read, so a record that was read comes out with the same bytes,
// ucSpare included. The two lists must change together.
void PlayerBriefInfo::Write(std::uint8_t* puc) const {
    FieldWriter(puc)
        .Put(usHandle)
        .Bytes(acName, kNameSize)
        .Put(uiX)
        .Put(uiY)
        .Put(ucDirection)
        .Put(ucState)
        .Put(ucClassId)
        .Bytes(aucAppearance, kAppearanceSize)
        .Bytes(aucEquipLook, kEquipLookSize)
        .Put(usRidingId)
        .Put(usMetamorphMobId)
        .Put(ucActionIndex)
        .Put(usActionElapsedMs)
        .Put(ucTitleKind)
        .Put(ucTitleLevel)
        .Put(usSpecialTitleId)
        .Bytes(aucAbStates, kAbStateSetSize)
        .Put(uiGuildId)
        .Put(ucPlayerKind)
        .Put(ucAcademy)
        .Put(ucMiniPet)
        .Put(ucSpare);
}

// Does not test ucState. The title shares its bytes with the equipment look, from index 42 - 33 =
// 9 of aucEquipLook, so the text has a meaning only in state 5.
void PlayerBriefInfo::GetHouseTitle(char (&acOut)[kHouseTitleSize + 1]) const {
    CopyFieldText(reinterpret_cast<const char*>(GetHouseTitleBytes()), kHouseTitleSize, acOut,
                  sizeof(acOut));
}

// The widths 2 + 1 + 2 + 4 + 4 + 1 + 1 + 62 give the 77 bytes. The tail is copied whole whatever
// ucTailKind says, which leaves the choice between state set and map name to the caller.
bool MobBriefInfo::Read(const std::uint8_t* puc, std::size_t uiSize, MobBriefInfo& out) {
    if (puc == nullptr || uiSize < kSize) {
        return false;
    }
    MobBriefInfo kRecord;
    BoundedReader kReader(puc, kSize);
    const bool bRead = kReader.U16(kRecord.usHandle) && kReader.U8(kRecord.ucMode) &&
                       kReader.U16(kRecord.usMobId) && kReader.U32(kRecord.uiX) &&
                       kReader.U32(kRecord.uiY) && kReader.U8(kRecord.ucDirection) &&
                       kReader.U8(kRecord.ucTailKind) && kReader.Bytes(kRecord.aucTail, kTailSize);
    if (!bRead || kReader.Remaining() != 0) {
        return false;
    }
    out = kRecord;
    return true;
}

void MobBriefInfo::Write(std::uint8_t* puc) const {
    FieldWriter(puc)
        .Put(usHandle)
        .Put(ucMode)
        .Put(usMobId)
        .Put(uiX)
        .Put(uiY)
        .Put(ucDirection)
        .Put(ucTailKind)
        .Bytes(aucTail, kTailSize);
}

// Reads the first 12 of the 62 tail bytes without testing ucTailKind; for kind 0 they would be
// state bits.
void MobBriefInfo::GetMapName(char (&acOut)[kMapNameSize + 1]) const {
    CopyFieldText(reinterpret_cast<const char*>(aucTail), kMapNameSize, acOut, sizeof(acOut));
}

// Unlike in the mob record, usMobId follows the handle directly and the mode comes after the
// direction. The widths 2 + 2 + 4 + 4 + 1 + 1 + 32 + 2 give 48.
bool DoorBriefInfo::Read(const std::uint8_t* puc, std::size_t uiSize, DoorBriefInfo& out) {
    if (puc == nullptr || uiSize < kSize) {
        return false;
    }
    DoorBriefInfo kRecord;
    BoundedReader kReader(puc, kSize);
    const bool bRead = kReader.U16(kRecord.usHandle) && kReader.U16(kRecord.usMobId) &&
                       kReader.U32(kRecord.uiX) && kReader.U32(kRecord.uiY) &&
                       kReader.U8(kRecord.ucDirection) && kReader.U8(kRecord.ucMode) &&
                       kReader.Bytes(kRecord.acName, kNameSize) && kReader.U16(kRecord.usScale);
    if (!bRead || kReader.Remaining() != 0) {
        return false;
    }
    out = kRecord;
    return true;
}

void DoorBriefInfo::Write(std::uint8_t* puc) const {
    FieldWriter(puc)
        .Put(usHandle)
        .Put(usMobId)
        .Put(uiX)
        .Put(uiY)
        .Put(ucDirection)
        .Put(ucMode)
        .Bytes(acName, kNameSize)
        .Put(usScale);
}

void DoorBriefInfo::GetName(char (&acOut)[kNameSize + 1]) const {
    CopyFieldText(acName, kNameSize, acOut, sizeof(acOut));
}

std::size_t GetBriefRecordSize(BriefKind eKind) {
    return RowOf(eKind).uiSize;
}

const char* GetBriefKindName(BriefKind eKind) {
    return RowOf(eKind).pcName;
}

bool CheckBriefList(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength,
                    std::uint8_t& ucCount) {
    const BriefKindRow& kRow = RowOf(eKind);
    char acLine[160];
    // Has to come before pucBody[0] is read below.
    if (pucBody == nullptr || uiLength == 0) {
        std::snprintf(acLine, sizeof(acLine),
                      "Brief records: a %s list without its count byte; dropped.\n", kRow.pcName);
        OutputDebugStringA(acLine);
        return false;
    }
    const std::uint8_t ucListed = pucBody[0];
    // One count byte plus the records: 3 mobs need 1 + 3 x 77 = 232 bytes. The largest case, 255
    // players, is 40036.
    const std::size_t uiExpected = 1 + static_cast<std::size_t>(ucListed) * kRow.uiSize;
    // A longer body is refused as well as a shorter one, so trailing bytes also drop the list.
    if (uiLength != uiExpected) {
        std::snprintf(acLine, sizeof(acLine),
                      "Brief records: a %s list of %u records has %zu bytes, not %zu; "
                      "dropped.\n",
                      kRow.pcName, static_cast<unsigned>(ucListed), uiLength, uiExpected);
        OutputDebugStringA(acLine);
        return false;
    }
    ucCount = ucListed;
    return true;
}

bool CheckBriefRecord(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength) {
    const BriefKindRow& kRow = RowOf(eKind);
    if (pucBody != nullptr && uiLength == kRow.uiSize) {
        return true;
    }
    char acLine[160];
    // A null body is reported as 0 bytes, whatever uiLength claims.
    std::snprintf(acLine, sizeof(acLine),
                  "Brief records: a %s record has %zu bytes, not %zu; "
                  "dropped.\n",
                  kRow.pcName, pucBody != nullptr ? uiLength : static_cast<std::size_t>(0),
                  kRow.uiSize);
    OutputDebugStringA(acLine);
    return false;
}

// The range test comes first and keeps i / 8 inside the array. State 492 is bit 4 of byte 61; bits
// 5 to 7 of that byte would be 493 to 495 and count as not set.
bool IsAbStateBitSet(const std::uint8_t (&aucSet)[kAbStateSetSize], std::uint32_t i) {
    return i < kAbStateCount && (aucSet[i / 8] & (1u << (i % 8))) != 0;
}

void CopyFieldText(const char* pcField, std::size_t uiFieldSize, char* pcOut,
                   std::size_t uiOutSize) {
    if (pcOut == nullptr || uiOutSize == 0) {
        return;
    }
    std::size_t uiLength = 0;
    if (pcField != nullptr) {
        // The field bound is tested before the byte is read. The uiLength + 1 test keeps one byte
        // for the terminator: a full 16-byte name gives 16 characters in a 17-byte buffer, but 7
        // in one of 8.
        while (uiLength < uiFieldSize && uiLength + 1 < uiOutSize && pcField[uiLength] != '\0') {
            uiLength++;
        }
        std::memcpy(pcOut, pcField, uiLength);
    }
    // Also reached with a null pcField, which therefore yields an empty string.
    pcOut[uiLength] = '\0';
}

void CopyName16(const char (&acName)[16], char* pcOut, std::size_t uiOutSize) {
    CopyFieldText(acName, sizeof(acName), pcOut, uiOutSize);
}

bool Name16Equals(const char (&acName)[16], const char* pcText) {
    if (pcText == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < sizeof(acName); i++) {
        // If pcText ends early, its zero differs from the name's character here, so the loop never
        // reads past the text's terminator.
        if (acName[i] != pcText[i]) {
            return false;
        }
        if (acName[i] == '\0') {
            return true;
        }
    }
    // All 16 characters matched and the name has no zero, so the texts are equal only if pcText
    // ends here too.
    return pcText[sizeof(acName)] == '\0';
}
