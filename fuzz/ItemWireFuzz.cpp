// Arbitrary bytes as a bare item, as a located item through each located reader, as the
// zone login's item list and as the item repair window's answer (12/54), over an
// "ItemInfo.brn" with a row for every class 0-32 (ids 100 to 132; 32 is above the classes), a
// costume's charged effect, the answer's texts and two worn or carried costumes. Every reader
// consumes no more than it was given, nothing for an item it refuses, and the located readers
// and the measure agree; a made item holds exactly the caller's reference, and nothing
// outlives its holder. The answer is taken only at its 8 bytes; a repair sets the value of the
// costume its key names, and every answer taken leaves the window idle unless it named no
// costume.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemRepairWin.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint16_t kFirstId = 100;
constexpr std::uint32_t kRowClasses = 33;
constexpr std::uint16_t kCostumeId = kFirstId + Item::kCostumeClass;

// The costumes of the fixture: one worn over the weapon, one in the bag.
constexpr std::uint16_t kWornCostumeKey = 8 << 10 | 13;
constexpr std::uint16_t kCarriedCostumeKey = 9 << 10 | 0;

// The answer's texts, the one shown through the format with conversions it has no arguments
// for.
constexpr std::uint32_t kAnswerTexts[] = {1860367285, 791645580, 3002521135, 4030752656,
                                          1842448087, 492846737, 3239760343};
constexpr std::uint32_t kFormattedAnswerText = 3571006528;

// The trace lines written since the start, kept off stderr.
std::size_t s_uiTraceLines = 0;

// LoadTables
//   Writes and loads the item rows, the charged effect and the answer's texts once; false when
//   that fails.
bool LoadTables() {
    static TempFolder s_kFolder;
    TableWriter kItems(ItemInfoHolder::kVersion);
    for (std::uint32_t uiClass = 0; uiClass < kRowClasses; uiClass++) {
        TableRecord kRow;
        kRow.U16(static_cast<std::uint16_t>(kFirstId + uiClass))
            .Text("Class" + std::to_string(uiClass), 20)
            .Zeros(80)
            .U32(uiClass)
            .U32(10);
        kItems.AddRecord(kRow);
    }
    TableWriter kCharged(ChargedEffectHolder::kVersion);
    TableRecord kEffect;
    kEffect.U16(1).Text("Class26", 34).U32(28).U16(500);
    kCharged.AddRecord(kEffect);
    TableWriter kTexts(TextDataHolder::kVersion);
    const auto kAddText = [&kTexts](std::uint32_t uiId, const std::string& kText) {
        TableRecord kRecord;
        kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
        kTexts.AddRecord(kRecord);
    };
    for (const std::uint32_t uiId : kAnswerTexts) {
        kAddText(uiId, "Text" + std::to_string(uiId));
    }
    kAddText(kFormattedAnswerText, "%s %d %n %% %999999999d");
    const std::string kItemPath = s_kFolder.Path() + "/ItemInfo.brn";
    const std::string kChargedPath = s_kFolder.Path() + "/ChargedEffect.brn";
    const std::string kTextPath = s_kFolder.Path() + "/TextData.brn";
    return s_kFolder.IsValid() && kItems.Write(kItemPath) &&
           ItemInfoHolder::Load(kItemPath.c_str()) && kCharged.Write(kChargedPath) &&
           ChargedEffectHolder::Load(kChargedPath.c_str()) && kTexts.Write(kTextPath) &&
           TextDataHolder::Load(kTextPath.c_str());
}

// PlaceCostumes
//   The two costumes of the fixture in the player's inventory, each with a value of 40.
bool PlaceCostumes() {
    for (const std::uint16_t usKey : {kWornCostumeKey, kCarriedCostumeKey}) {
        ItemRecord kRecord;
        kRecord.m_usItemId = kCostumeId;
        LittleEndian::StoreU32(kRecord.m_aucData, 40);
        Item* pkCostume = Item::CreateFromRecord(kRecord);
        if (pkCostume == nullptr) {
            return false;
        }
        g_kInventory.SetItem(static_cast<std::uint8_t>(usKey >> 10), pkCostume, usKey & 0x3FF);
        pkCostume->DecRefCount();
    }
    return true;
}

// Check
//   A reader's answer: within the bytes, nothing for a refusal, and an item of a class with
//   the id it read holding one reference. Releases the item; returns the consumed count.
std::size_t Check(Item* pkItem, std::size_t uiConsumed, std::size_t uiSize, std::size_t uiHeader,
                  const std::uint8_t* pucId) {
    if (uiConsumed > uiSize || (uiConsumed != 0 && uiConsumed < uiHeader)) {
        std::abort();
    }
    if (pkItem != nullptr) {
        if (uiConsumed == 0 || pkItem->GetRefCount() != 1 ||
            pkItem->GetItemClass() >= Item::kClassCount ||
            pkItem->GetItemId() != LittleEndian::LoadU16(pucId) || pkItem->GetInfo() == nullptr) {
            std::abort();
        }
        pkItem->DecRefCount();
    }
    return uiConsumed;
}

void ReadAsItems(const std::uint8_t* data, std::size_t size) {
    std::size_t uiConsumed = 0;
    Item* pkBare = Item::CreateFromPacketB(data, size, &uiConsumed);
    Check(pkBare, uiConsumed, size, Item::kBareHeaderSize, data);

    std::uint16_t usLocation = 0;
    Item* pkLocated = Item::CreateFromPacket(data, size, usLocation, &uiConsumed);
    const std::size_t uiPlain =
        Check(pkLocated, uiConsumed, size, Item::kLocatedHeaderSize, data + 3);
    Item* pkLocatedC = Item::CreateFromPacketC(data, size, usLocation, &uiConsumed);
    const std::size_t uiC = Check(pkLocatedC, uiConsumed, size, Item::kLocatedHeaderSize, data + 3);
    if (uiPlain != uiC && uiPlain != Item::kLocatedHeaderSize) {
        std::abort(); // the readers differ only for a class above 31
    }
    if (size >= Item::kLocatedHeaderSize && usLocation != LittleEndian::LoadU16(data + 1)) {
        std::abort();
    }
    std::size_t uiMeasured = 0;
    const bool bFits = Item::MeasureLocatedItem(data, size, uiMeasured);
    if (bFits != (uiC != 0) || (bFits && uiMeasured != uiC)) {
        std::abort();
    }
}

void ReadAsList(const std::uint8_t* data, std::size_t size) {
    Inventory kInventory;
    if (!kInventory.ReceiveItems(data, size)) {
        return;
    }
    for (std::uint8_t ucType = 0; ucType < 64; ucType++) {
        for (std::uint32_t i = 0; i < 160; i++) {
            const Item* pkItem = kInventory.GetItem(ucType, i);
            if (pkItem != nullptr && pkItem->GetRefCount() != 1) {
                std::abort();
            }
        }
    }
}

// The costume of the fixture the key names; null for any other key.
Class26Item* CostumeAt(std::uint16_t usKey) {
    if (usKey != kWornCostumeKey && usKey != kCarriedCostumeKey) {
        return nullptr;
    }
    return static_cast<Class26Item*>(
        g_kInventory.GetItem(static_cast<std::uint8_t>(usKey >> 10), usKey & 0x3FF));
}

void ReadAsRepairAnswer(const std::uint8_t* data, std::size_t size) {
    NiRefPtr<ItemRepairWin> spWin = new ItemRepairWin();
    spWin->SetKit(1);
    spWin->SetTarget(kWornCostumeKey);
    if (spWin->GetTarget() == nullptr) {
        std::abort();
    }
    const std::size_t uiTraced = s_uiTraceLines;
    const bool bTaken = spWin->OnRepairAnswer(data, size);
    if (bTaken != (size == ItemRepairWin::kAnswerSize)) {
        std::abort(); // only an answer of its 8 bytes is taken
    }
    if (!bTaken) {
        if (spWin->GetTarget() == nullptr || s_uiTraceLines == uiTraced) {
            std::abort(); // a dropped answer changes nothing but leaves a trace line
        }
        return;
    }
    const std::uint32_t uiValue = LittleEndian::LoadU32(data);
    const std::uint16_t usKey = LittleEndian::LoadU16(data + 4);
    const std::uint16_t usResult = LittleEndian::LoadU16(data + 6);
    Class26Item* pkCostume = CostumeAt(usKey);
    const bool bRepaired = usResult == ItemRepairWin::kRepairDone && pkCostume != nullptr;
    if (bRepaired && pkCostume->GetValue32() != uiValue) {
        std::abort(); // the repair sets the value of the costume the key names
    }
    const bool bIdle = usResult != ItemRepairWin::kRepairDone || bRepaired;
    if (bIdle != (spWin->GetTarget() == nullptr)) {
        std::abort(); // Finish or Reset leave the window idle; a key without a costume does not
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_bLoaded =
        (SetDebugOutputSink([](const char*) { s_uiTraceLines++; }), LoadTables()) &&
        PlaceCostumes();
    if (!s_bLoaded) {
        std::abort();
    }
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    ReadAsItems(data, size);
    ReadAsList(data, size);
    ReadAsRepairAnswer(data, size);
    if (NiRefObject::GetLiveObjectCount() != uiLive) {
        std::abort(); // an item outlived its holder
    }
    return 0;
}
