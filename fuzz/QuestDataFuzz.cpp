// Arbitrary bytes as the quest table ("QuestData.brn"), loaded whole and record by record: the
// two modes agree on whether the file loads and why not; a failed load leaves the table empty;
// a loaded one gives the same records in both modes, every record is found by its id (the
// first of its id) and by each character it is indexed under, and the title lookups stay
// inside the dialog table (the sanitizers watch every read).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/services/DataTable.h"
#include "client/services/KeyedDataTable.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The dialog table: a few titles, one without its terminator.
bool WriteDialogTable(const TempFolder& kFolder) {
    TableWriter kWriter(1);
    for (std::uint16_t us = 0; us < 8; us++) {
        TableRecord kRecord;
        kRecord.U16(us).Text("Title " + std::to_string(us), 8);
        kWriter.AddRecord(kRecord);
    }
    TableRecord kOpen;
    kOpen.U16(8).Text("Unended", 7);
    kWriter.AddRecord(kOpen);
    return kWriter.Write(kFolder.PathOf("QuestDialog.brn"));
}

bool Empty(const KeyedDataTable& kTable) {
    std::vector<const KeyedRecord*> kRecords;
    return kTable.GetRecordCount() == 0 && kTable.GetAt(0) == nullptr &&
           !kTable.FindAllByNpc(KeyedDataTable::kNoNpcKey, kRecords) &&
           kTable.GetTextByKey(0)[0] == '\0';
}

bool SameBytes(const std::uint8_t* pucA, const std::uint8_t* pucB, std::size_t uiSize) {
    return uiSize == 0 || std::memcmp(pucA, pucB, uiSize) == 0;
}

bool Indexed(const KeyedDataTable& kTable, std::uint16_t usNpc, const KeyedRecord* pkRecord) {
    std::vector<const KeyedRecord*> kRecords;
    return kTable.FindAllByNpc(usNpc, kRecords) &&
           std::find(kRecords.begin(), kRecords.end(), pkRecord) != kRecords.end();
}

void CheckRecords(const KeyedDataTable& kWhole, const KeyedDataTable& kPerRecord) {
    const std::uint32_t uiCount = kWhole.GetRecordCount();
    if (kPerRecord.GetRecordCount() != uiCount || kWhole.GetAt(uiCount) != nullptr) {
        std::abort();
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const KeyedRecord* pkWhole = kWhole.GetAt(ui);
        const KeyedRecord* pkPer = kPerRecord.GetAt(ui);
        if (pkWhole == nullptr || pkPer == nullptr || pkWhole->lengthA != pkPer->lengthA ||
            pkWhole->lengthB != pkPer->lengthB || pkWhole->lengthC != pkPer->lengthC) {
            std::abort();
        }
        // Alike but for the total size that per-record mode writes at offset 0.
        const std::uint32_t uiTotal =
            KeyedDataTable::kHeadSize + pkPer->lengthA + pkPer->lengthB + pkPer->lengthC;
        if (LittleEndian::LoadU32(pkPer->head) != uiTotal ||
            !SameBytes(pkWhole->head + 4, pkPer->head + 4, KeyedDataTable::kHeadSize - 4) ||
            !SameBytes(pkWhole->blockA, pkPer->blockA, pkWhole->lengthA) ||
            !SameBytes(pkWhole->blockB, pkPer->blockB, pkWhole->lengthB) ||
            !SameBytes(pkWhole->blockC, pkPer->blockC, pkWhole->lengthC)) {
            std::abort();
        }
        for (const KeyedDataTable* pkTable : {&kWhole, &kPerRecord}) {
            const KeyedRecord* pkRecord = pkTable->GetAt(ui);
            const std::uint16_t usId =
                LittleEndian::LoadU16(pkRecord->head + KeyedDataTable::kQuestIdOffset);
            // Records are kept in one array in file order, so the first of an id lies no later.
            const KeyedRecord* pkFirst = pkTable->Find(usId);
            if (pkFirst == nullptr || pkFirst > pkRecord ||
                LittleEndian::LoadU16(pkFirst->head + KeyedDataTable::kQuestIdOffset) != usId) {
                std::abort();
            }
            const std::uint16_t usKey =
                pkFirst->head[KeyedDataTable::kHasStartNpcOffset] != 0
                    ? LittleEndian::LoadU16(pkFirst->head + KeyedDataTable::kStartNpcOffset)
                    : KeyedDataTable::kNoNpcKey;
            if (!Indexed(*pkTable, usKey, pkRecord)) {
                std::abort();
            }
            for (std::uint32_t uiSlot = 0; uiSlot < KeyedDataTable::kConditionCount; uiSlot++) {
                const std::uint8_t* pucSlot = pkRecord->head + KeyedDataTable::kConditionsOffset +
                                              uiSlot * KeyedDataTable::kConditionSize;
                const std::uint8_t ucKind = pucSlot[KeyedDataTable::kConditionKindOffset];
                if (pucSlot[KeyedDataTable::kConditionInUseOffset] != 0 &&
                    (ucKind == 0 || ucKind == 3) &&
                    !Indexed(*pkTable,
                             LittleEndian::LoadU16(pucSlot + KeyedDataTable::kConditionNpcOffset),
                             pkRecord)) {
                    std::abort();
                }
            }
            volatile std::size_t uiLength = std::strlen(pkTable->GetTextByKey(usId));
            static_cast<void>(uiLength);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_folder;
    static const std::string s_path = s_folder.PathOf("QuestData.brn");
    static DataTable s_dialog;
    static const bool s_bReady = [] {
        SetDebugOutputEnabled(false);
        return WriteDialogTable(s_folder) &&
               s_dialog.Load(s_folder.PathOf("QuestDialog.brn").c_str()) == 1;
    }();
    if (!s_bReady || !s_folder.IsValid() ||
        !s_folder.WriteFile("QuestData.brn",
                            std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }

    KeyedDataTable kWhole(&s_dialog);
    KeyedDataTable kPerRecord(&s_dialog);
    const int iWhole = kWhole.Load(s_path.c_str(), KeyedDataTable::kModeWhole);
    const int iPerRecord = kPerRecord.Load(s_path.c_str(), KeyedDataTable::kModePerRecord);
    if (iWhole != iPerRecord || kWhole.GetStatus() != kPerRecord.GetStatus()) {
        std::abort(); // the two modes read the same format
    }
    if (iWhole == 0) {
        if (kWhole.GetStatus() < KeyedDataTable::kStatusNotOpened ||
            kWhole.GetStatus() > KeyedDataTable::kStatusBodyFailed || !Empty(kWhole) ||
            !Empty(kPerRecord)) {
            std::abort();
        }
        return 0;
    }
    if (kWhole.GetStatus() != KeyedDataTable::kStatusLoaded || uiSize < 4 ||
        kWhole.GetRecordCount() != LittleEndian::LoadU16(pucData + 2)) {
        std::abort();
    }
    CheckRecords(kWhole, kPerRecord);
    return 0;
}
