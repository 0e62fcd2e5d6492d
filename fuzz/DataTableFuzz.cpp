// Arbitrary bytes as a table file: the load either fails and leaves the table empty, or every
// record it hands out lies, with its whole length, inside the loaded file. A file that loads is
// then given, plain and with each one's version, to the readers of record fields: the id and
// text indexes, the level and title tables and the word filters, whose lookups must stay inside
// the file (the sanitizers watch every read).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/LevelTables.h"
#include "client/services/WordFilters.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

// The u32 at the start of a record's data; 0 for a shorter record.
std::uint32_t FirstU32Of(const std::uint8_t* pucRecord) {
    std::uint32_t uiValue = 0;
    DataTable::GetRecordReaderOf(pucRecord).U32(uiValue);
    return uiValue;
}

// Writes the loaded file, body plain and with uiVersion, as the data directory's pcName.
void PutPlainCopy(const TempFolder& kFolder, const DataTable& kTable, const char* pcName,
                  std::uint32_t uiVersion) {
    std::string kBytes(reinterpret_cast<const char*>(kTable.GetFileBuffer()), kTable.GetFileSize());
    LittleEndian::Store(kBytes.data(), kBytes.size(), DataTable::kVersionOffset, uiVersion);
    LittleEndian::Store(kBytes.data(), kBytes.size(), DataTable::kScrambledFlagOffset,
                        std::uint32_t{0});
    if (!kFolder.WriteFile(std::string("ResSystem/") + pcName, kBytes)) {
        std::abort();
    }
}

template <typename Holder>
bool LoadPlainCopy(const TempFolder& kFolder, const DataTable& kTable) {
    PutPlainCopy(kFolder, kTable, Holder::kFileName, Holder::kVersion);
    return Holder::Load(JoinPath(GetDataDir(), Holder::kFileName));
}

template <typename Holder>
void LookUpEveryId(const TempFolder& kFolder, const DataTable& kTable) {
    if (!LoadPlainCopy<Holder>(kFolder, kTable)) {
        return;
    }
    const Holder* pkHolder = Holder::Instance();
    const DataTable& kLoaded = pkHolder->GetTable();
    for (std::uint32_t ui = 0; ui < kLoaded.GetRecordCount(); ui++) {
        const std::uint16_t usId = pkHolder->GetRecordId(kLoaded.GetRecord(ui));
        if (usId != 0xFFFF && pkHolder->FindById(usId) == nullptr) {
            std::abort(); // every record's id finds a record
        }
    }
    pkHolder->FindById(static_cast<std::uint16_t>(pkHolder->GetLargestId() + 1));
}

void RunRecordReaders(const TempFolder& kFolder, const DataTable& kTable) {
    LookUpEveryId<MobInfoHolder>(kFolder, kTable);
    LookUpEveryId<AttendRewardHolder>(kFolder, kTable);
    ColorInfoHolder::Load(JoinPath(GetDataDir(), "Missing.brn"));

    if (LoadPlainCopy<TextDataHolder>(kFolder, kTable)) {
        const DataTable& kTexts = TextDataHolder::Instance()->GetTable();
        for (std::uint32_t ui = 0; ui < kTexts.GetRecordCount(); ui++) {
            volatile std::size_t uiLength =
                std::strlen(GetTextData(FirstU32Of(kTexts.GetRecord(ui))));
            static_cast<void>(uiLength);
        }
        GetServerErrorText(9);
    }

    // The level and title tables take the record size the header gives.
    std::uint32_t uiRecordSize = 0;
    LittleEndian::Load(kTable.GetFileBuffer(), kTable.GetFileSize(), DataTable::kRecordSizeOffset,
                       uiRecordSize);
    const std::uint32_t uiDataSize = uiRecordSize - 2;
    PutPlainCopy(kFolder, kTable, "WeaponTitleData.brn", kWeaponTitleDataVersion);
    LevelDataTable kLevels;
    if (kLevels.Load(JoinPath(GetDataDir(), "WeaponTitleData.brn"), kWeaponTitleDataVersion,
                     uiDataSize) == 1) {
        for (std::uint32_t ui = 0; ui < kLevels.GetRecordCount(); ui++) {
            BoundedReader kRecord = kLevels.GetRecordReader(ui);
            std::uint16_t usId = 0;
            std::uint8_t ucLevel = 0;
            kRecord.U16(usId);
            kRecord.U8(ucLevel);
            if (kLevels.GetLastLevel(usId) < 0 && ucLevel == 0) {
                std::abort(); // an id with a level 0 has a run of levels
            }
            kLevels.FindLevel(usId, 1000);
            kLevels.GetRecordByLevel(usId, 12);
        }
    }
    CharacterTitleData kTitles;
    if (kTitles.Load(JoinPath(GetDataDir(), "WeaponTitleData.brn"), kWeaponTitleDataVersion,
                     uiDataSize) == 1) {
        for (std::uint32_t ui = 0; ui < kTitles.GetRecordCount() && ui < 256; ui++) {
            for (std::uint8_t ucLevel = 0; ucLevel < 5; ucLevel++) {
                volatile std::size_t uiLength =
                    std::strlen(kTitles.GetTitleText(static_cast<std::uint8_t>(ui), ucLevel));
                static_cast<void>(uiLength);
            }
        }
    }

    // The word filters read their tables on first use, so they are made to forget them.
    ResetWordFilters();
    PutPlainCopy(kFolder, kTable, SlanderFilterHolder::kFileName, SlanderFilterHolder::kVersion);
    PutPlainCopy(kFolder, kTable, EmotionFilterHolder::kFileName, EmotionFilterHolder::kVersion);
    PutPlainCopy(kFolder, kTable, BadNameFilterHolder::kFileName, BadNameFilterHolder::kVersion);
    LoadPlainCopy<ActionViewInfoHolder>(kFolder, kTable);
    const std::string kLine(reinterpret_cast<const char*>(kTable.GetFileBuffer()) + 52,
                            kTable.GetFileSize() > 52 ? kTable.GetFileSize() - 52 : 0);
    FilterChatText(kLine.c_str());
    FilterChatText("a line of chat, %s and all");
    ApplyEmotionFilter(kLine.c_str());
    IsBadName(kLine.c_str());
    IsBadName("Admin");
    ReleaseAllDataTableHolders();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_folder;
    static const std::string s_path = s_folder.PathOf("ItemInfo.brn");
    static const bool s_bDirectories = [] {
        InitClientDirectories(ExecutablePath((s_folder.Path() + "/zorvik").c_str()));
        return s_folder.MakeFolder("ResSystem");
    }();
    if (!s_bDirectories) {
        std::abort();
    }
    // Nearly every input is a table that does not load; its report would only slow the run.
    SetDebugOutputEnabled(false);
    if (!s_folder.IsValid() ||
        !s_folder.WriteFile("ItemInfo.brn",
                            std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }

    DataTable table;
    if (table.Load(s_path.c_str()) == 0) {
        if (table.HasFileBuffer() || table.GetRecordCount() != 0 || table.GetRecord(0) != nullptr) {
            std::abort(); // a failed load must leave nothing behind
        }
        return 0;
    }
    const std::uint8_t* pucStart = table.GetFileBuffer();
    const std::uint8_t* pucEnd = pucStart + table.GetFileSize();
    if (table.GetFileSize() != uiSize) {
        std::abort();
    }
    const std::uint32_t uiCount = table.GetRecordCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint8_t* pucRecord = table.GetRecord(ui);
        if (pucRecord == nullptr || pucRecord < pucStart + 2 ||
            table.GetRecordDataSize(ui) > static_cast<std::size_t>(pucEnd - pucRecord)) {
            std::abort(); // a record outside the file
        }
    }
    if (table.GetRecord(uiCount) != nullptr) {
        std::abort();
    }
    // Loading again into the same object reuses its buffers and gives the same table.
    const std::uint32_t uiCapacity = table.GetBufferCapacity();
    if (table.Load(s_path.c_str()) != 1 || table.GetBufferCapacity() != uiCapacity ||
        table.GetRecordCount() != uiCount) {
        std::abort();
    }
    RunRecordReaders(s_folder, table);
    return 0;
}
