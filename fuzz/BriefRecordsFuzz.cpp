// Arbitrary bytes as brief-record messages. The first byte picks the kind (its value modulo
// 3: 0 players, 1 monsters, 2 doors), the rest is the message body, taken three ways: as a list
// (a count byte and that many records), as a single record, and by the record reader alone.
// Each check must accept exactly the lengths the layout allows; every record read must write
// back to its own bytes, and its names, map name, house title and abnormal states must stay
// inside their fields.
// Then the body goes through the character manager, whatever the kind byte said: both list
// readers and the three single-record creators, over small MobInfo, MobViewInfo and MapInfo
// tables written once (the mob ids and the map name of the seeds), followed by a few frames
// that build the pending players; a list taken whole leaves its last record's character
// findable. Everything is removed after each input, so memory does not grow.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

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

using Row = std::vector<std::uint8_t>;

// One "MobInfo.brn" row: id at 0, name at 34, max HP at 70, walk and run speeds at 74 and 78,
// NPC byte at 82, kind at 99, range at 104.
Row MobRow(std::uint16_t usId, const char* pcName, bool bNpc) {
    Row kRow(110, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    std::memcpy(kRow.data() + 34, pcName, std::strlen(pcName));
    LittleEndian::StoreU32(kRow.data() + 70, 100);
    LittleEndian::StoreU32(kRow.data() + 74, 30);
    LittleEndian::StoreU32(kRow.data() + 78, 90);
    kRow[82] = bNpc ? 1 : 0;
    LittleEndian::StoreU32(kRow.data() + 99, 1);
    LittleEndian::StoreU32(kRow.data() + 104, 40);
    return kRow;
}

template <class Holder>
bool WriteAndLoad(const TempFolder& kFolder, const std::vector<Row>& kRows) {
    TableWriter kWriter(Holder::kVersion);
    for (const Row& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
}

// LoadTables
//   Monsters 15 and 16, NPC 900 (view role 5), door model 640 and the map "RouCos01"; false
//   when a table is not written or loaded.
bool LoadTables() {
    static TempFolder s_kFolder;
    Row kView(174, 0);
    LittleEndian::StoreU16(kView.data(), 900);
    LittleEndian::StoreU32(kView.data() + 170, 5);
    Row kMap(80, 0);
    LittleEndian::StoreU16(kMap.data(), 1);
    std::memcpy(kMap.data() + 2, "RouCos01", 8);
    std::memcpy(kMap.data() + 14, "Roumen Coast", 12);
    return s_kFolder.IsValid() &&
           WriteAndLoad<MobInfoHolder>(s_kFolder,
                                       {MobRow(15, "Slime", false), MobRow(16, "Wolf", false),
                                        MobRow(900, "Guard", true), MobRow(640, "Gate", false)}) &&
           WriteAndLoad<MobViewInfoHolder>(s_kFolder, {kView}) &&
           WriteAndLoad<MapInfoHolder>(s_kFolder, {kMap});
}

// The handle of a list's last record, when the list has one.
bool LastHandle(const std::uint8_t* pucBody, std::size_t uiLength, std::size_t uiRecordSize,
                std::uint16_t& usHandle) {
    if (uiLength < 1 + uiRecordSize) {
        return false;
    }
    usHandle = LittleEndian::LoadU16(pucBody + uiLength - uiRecordSize);
    return true;
}

// FeedManager
//   The body through every reader of the manager, a few frames, then nothing left.
void FeedManager(const std::uint8_t* pucBody, std::size_t uiLength) {
    CharManager& kManager = CharManager::GetInstance();
    std::uint16_t usHandle = 0;
    if (kManager.AddPlayersFromBriefList(pucBody, uiLength) &&
        LastHandle(pucBody, uiLength, PlayerBriefInfo::kSize, usHandle) &&
        usHandle != Char::kNoHandle) {
        Require(kManager.FindByHandle(usHandle) != nullptr);
    }
    if (kManager.CreateMobsFromBriefList(pucBody, uiLength) &&
        LastHandle(pucBody, uiLength, MobBriefInfo::kSize, usHandle) &&
        usHandle != Char::kNoHandle) {
        Require(kManager.FindByHandle(usHandle) != nullptr);
    }
    for (Char* pkChar : {kManager.AddPlayerFromBody(pucBody, uiLength),
                         kManager.CreateMobFromBody(pucBody, uiLength),
                         kManager.CreateDoorFromBody(pucBody, uiLength)}) {
        if (pkChar != nullptr) {
            Require(kManager.IsListed(pkChar) &&
                    kManager.FindByNode(pkChar->GetRootNode()) != nullptr);
        }
    }
    for (int i = 0; i < 3; i++) {
        kManager.Update(0.1f * static_cast<float>(i));
    }
    kManager.RemoveEverything();
    Require(kManager.GetCharCount() == 0 && kManager.GetPendingBuildCount() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    (void)s_bQuiet;
    static const bool s_bTables = LoadTables();
    Require(s_bTables);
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

    FeedManager(pucBody, uiLength);
    return 0;
}
