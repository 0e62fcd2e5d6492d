// Arbitrary bytes as an action file. The reader must accept exactly the inputs whose count's
// records all lie in the bytes after it; every text of a record read must stay within 32
// characters. Then the lookups run: by the sequence id, the name and the kind of every record
// (the answer is the first record that fits, never a later one), the kind lookup with and
// without the weapon check over small ItemInfo rows (no weapon, a sword, a hoe, a staff without
// a bit, a bow), the attachment-point names of the effects and sounds, and every name as a
// text key of an event listener, whose calls must keep to effects 0-2 and sounds 0-1.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "client/characters/ActionEventListener.h"
#include "client/characters/ActionFile.h"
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

using Row = std::vector<std::uint8_t>;

// An "ItemInfo.brn" row: id, index name at 2, flag byte at 114, weapon type at 223.
Row ItemRow(std::uint16_t usId, const char* pcName, std::uint8_t ucFlag, std::uint32_t uiType) {
    Row kRow(232, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    std::memcpy(kRow.data() + 2, pcName, std::strlen(pcName));
    kRow[114] = ucFlag;
    LittleEndian::StoreU32(kRow.data() + 223, uiType);
    return kRow;
}

constexpr std::uint16_t kItemCount = 4;

bool LoadItems() {
    static TempFolder s_kFolder;
    const std::string kPath = s_kFolder.PathOf(ItemInfoHolder::kFileName);
    return s_kFolder.IsValid() &&
           WriteTableRows(kPath, ItemInfoHolder::kVersion,
                          {ItemRow(1, "Sword", 0, 1), ItemRow(2, "Hoe", 0, 15),
                           ItemRow(3, "Staff", 1, 6), ItemRow(4, "Bow", 1, 10)}) &&
           ItemInfoHolder::Load(kPath.c_str());
}

class CheckingListener : public ActionEventListener {
public:
    void StartRecordEffect(std::uint32_t uiIndex, const std::uint16_t* pusKey) override {
        Require(uiIndex <= 2 && pusKey == m_pusKey);
    }
    void PlayRecordSound(std::uint32_t uiIndex, const std::uint16_t* pusKey) override {
        Require(uiIndex <= 1 && pusKey == m_pusKey);
    }
};

bool Fits(std::uint32_t uiRecordMask, std::uint32_t uiWeaponMask) {
    if (uiRecordMask == ActionRecord::kAnyWeapon) {
        return true;
    }
    return uiRecordMask == 0 ? uiWeaponMask == 0 : (uiRecordMask & uiWeaponMask) != 0;
}

void CheckText(const char* pcText) {
    Require(strnlen(pcText, ActionRecord::kNameField) <= ActionRecord::kNameLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    (void)s_bQuiet;
    static const bool s_bItems = LoadItems();
    Require(s_bItems);

    const std::unique_ptr<ActionFile> spFile =
        ActionFile::Read(uiSize > 0 ? pucData : nullptr, uiSize);
    const bool bWhole = uiSize >= 4 && static_cast<std::uint64_t>(LittleEndian::LoadU32(pucData)) *
                                               ActionRecord::kSize <=
                                           uiSize - 4;
    Require((spFile != nullptr) == bWhole);
    if (spFile == nullptr) {
        return 0;
    }
    Require(spFile->m_uiCount == LittleEndian::LoadU32(pucData));
    Require((spFile->m_pRecords == nullptr) == (spFile->m_uiCount == 0));

    const std::uint8_t* apucWeapons[kItemCount + 1] = {nullptr};
    for (std::uint16_t i = 1; i <= kItemCount; i++) {
        apucWeapons[i] = ItemInfoHolder::Instance()->FindById(i);
        Require(apucWeapons[i] != nullptr);
    }
    const std::uint16_t usKey = uiSize > 5 ? LittleEndian::LoadU16(pucData + 4) : 0;
    CheckingListener kListener;
    kListener.m_pusKey = &usKey;

    const ActionRecord* pkFirst = spFile->m_pRecords.get();
    for (std::uint32_t i = 0; i < spFile->m_uiCount; i++) {
        const ActionRecord& kRecord = pkFirst[i];
        CheckText(kRecord.acName);
        CheckText(kRecord.acKind);
        const ActionRecord* pkBySequence = spFile->FindBySequence(kRecord.uiSequenceId);
        Require(pkBySequence != nullptr && pkBySequence <= &kRecord &&
                pkBySequence->uiSequenceId == kRecord.uiSequenceId);
        const ActionRecord* pkByName = spFile->FindByName(kRecord.acName);
        Require(pkByName != nullptr && pkByName <= &kRecord &&
                std::strcmp(pkByName->acName, kRecord.acName) == 0);
        const ActionRecord* pkByKind = spFile->FindByKind(kRecord.acKind, nullptr, false);
        Require(pkByKind != nullptr && pkByKind <= &kRecord);
        for (const std::uint8_t* pucWeapon : apucWeapons) {
            const std::uint32_t uiMask = GetWeaponActionMask(pucWeapon);
            const ActionRecord* pkFits = spFile->FindByKind(kRecord.acKind, pucWeapon, true);
            if (Fits(kRecord.uiWeaponMask, uiMask)) {
                Require(pkFits != nullptr && pkFits <= &kRecord);
            }
            if (pkFits != nullptr) {
                Require(std::strcmp(pkFits->acKind, kRecord.acKind) == 0 &&
                        Fits(pkFits->uiWeaponMask, uiMask));
            }
        }
        for (std::uint32_t e = 0; e < ActionRecord::kEffectCount; e++) {
            CheckText(kRecord.aacEffectName[e]);
            Require(GetAttachPointIndex(kRecord.aacEffectName[e]) < kAttachPointCount);
            kListener.OnTextKey(kRecord.aacEffectName[e]);
        }
        for (std::uint32_t s = 0; s < ActionRecord::kSoundCount; s++) {
            CheckText(kRecord.aacSoundName[s]);
            Require(GetAttachPointIndex(kRecord.aacSoundName[s]) < kAttachPointCount);
            kListener.OnTextKey(kRecord.aacSoundName[s]);
        }
        kListener.OnTextKey(kRecord.acName);
        kListener.OnTextKey(kRecord.acKind);
    }
    return 0;
}
