// Arbitrary bytes as brief-record messages. The first byte picks the kind (its value modulo
// 3: 0 players, 1 monsters, 2 doors), the rest is the message body, taken three ways: as a list
// (a count byte and that many records), as a single record, and by the record reader alone.
// Each check must accept exactly the lengths the layout allows; every record read must write
// back to its own bytes, and its names, map name, house title and abnormal states must stay
// inside their fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/characters/BriefRecords.h"
#include "platform/system/DebugOutput.h"

namespace {

void Require(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

// The states the set holds are visited once each, in order, and only those.
void CheckAbStates(const std::uint8_t (&aucSet)[kAbStateSetSize]) {
    std::uint32_t uiCount = 0;
    std::uint32_t uiNext = 0;
    ForEachAbStateBit(aucSet, [&](std::uint32_t i) {
        Require(i >= uiNext && i < kAbStateCount && IsAbStateBitSet(aucSet, i));
        uiNext = i + 1;
        uiCount++;
    });
    std::uint32_t uiSet = 0;
    for (std::uint32_t i = 0; i < kAbStateCount + 8; i++) {
        uiSet += IsAbStateBitSet(aucSet, i) ? 1u : 0u;
    }
    Require(uiSet == uiCount);
}

void CheckName16(const char (&acName)[16]) {
    char acText[17];
    CopyName16(acName, acText, sizeof(acText));
    Require(std::strlen(acText) <= 16 && Name16Equals(acName, acText));
}

template <class Record>
void CheckWriteBack(const Record& kRecord, const std::uint8_t* pucRecord) {
    std::uint8_t aucWritten[Record::kSize];
    kRecord.Write(aucWritten);
    Require(std::memcmp(aucWritten, pucRecord, Record::kSize) == 0);
}

// Reads the record at pucRecord (uiSize bytes) as the kind; the read must succeed exactly when
// a whole record is there.
void ReadRecord(BriefKind eKind, const std::uint8_t* pucRecord, std::size_t uiSize) {
    const bool bWhole = uiSize >= GetBriefRecordSize(eKind);
    switch (eKind) {
    case BriefKind::Player: {
        PlayerBriefInfo kPlayer;
        Require(PlayerBriefInfo::Read(pucRecord, uiSize, kPlayer) == bWhole);
        if (bWhole) {
            CheckWriteBack(kPlayer, pucRecord);
            CheckName16(kPlayer.acName);
            CheckAbStates(kPlayer.aucAbStates);
            char acTitle[PlayerBriefInfo::kHouseTitleSize + 1];
            kPlayer.GetHouseTitle(acTitle);
            Require(std::strlen(acTitle) <= PlayerBriefInfo::kHouseTitleSize);
        }
        break;
    }
    case BriefKind::Mob: {
        MobBriefInfo kMob;
        Require(MobBriefInfo::Read(pucRecord, uiSize, kMob) == bWhole);
        if (bWhole) {
            CheckWriteBack(kMob, pucRecord);
            CheckAbStates(kMob.GetAbStates());
            char acMap[MobBriefInfo::kMapNameSize + 1];
            kMob.GetMapName(acMap);
            Require(std::strlen(acMap) <= MobBriefInfo::kMapNameSize);
        }
        break;
    }
    case BriefKind::Door: {
        DoorBriefInfo kDoor;
        Require(DoorBriefInfo::Read(pucRecord, uiSize, kDoor) == bWhole);
        if (bWhole) {
            CheckWriteBack(kDoor, pucRecord);
            char acName[DoorBriefInfo::kNameSize + 1];
            kDoor.GetName(acName);
            Require(std::strlen(acName) <= DoorBriefInfo::kNameSize);
        }
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    (void)s_bQuiet;
    if (uiSize == 0) {
        return 0;
    }
    const BriefKind eKind = static_cast<BriefKind>(pucData[0] % 3);
    const std::uint8_t* pucBody = uiSize > 1 ? pucData + 1 : nullptr;
    const std::size_t uiLength = uiSize - 1;
    const std::size_t uiRecordSize = GetBriefRecordSize(eKind);

    std::uint8_t ucCount = 0;
    const bool bList = CheckBriefList(eKind, pucBody, uiLength, ucCount);
    Require(bList ==
            (uiLength > 0 && uiLength == 1 + static_cast<std::size_t>(pucBody[0]) * uiRecordSize));
    if (bList) {
        Require(ucCount == pucBody[0]);
        for (std::size_t i = 0; i < ucCount; i++) {
            ReadRecord(eKind, pucBody + 1 + i * uiRecordSize, uiRecordSize);
        }
    }

    const bool bRecord = CheckBriefRecord(eKind, pucBody, uiLength);
    Require(bRecord == (uiLength == uiRecordSize));
    if (pucBody != nullptr) {
        ReadRecord(eKind, pucBody, uiLength);
    }
    return 0;
}
