/*
 * Turns the test's row structs into raw bytes at fixed offsets, writes one table file per struct
 * type and loads each file into its holder. Every row starts in an oversized zeroed buffer, so
 * bytes that no field sets read as 0, and is then cut, which lets a test end a row before a field.
 * The loaded tables are reached through the holder classes and not through a returned object, so a
 * test pairs the load with the release call.
 */
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"

#include <algorithm>
#include <cstring>

#include "client/services/DataTableHolders.h"
#include "tools/tablewriter/TableWriter.h"

namespace abstatetest {

namespace {

using Row = std::vector<std::uint8_t>;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;

// The bytes every row is built in before it is cut to its size.
constexpr std::size_t kRoomy = 600;

// Version and file name both come from the holder class, so the file written is the one that
// holder loads. A refused record returns false before anything is written.
template <typename Holder>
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

// The minimum keeps a large size from growing the row: 700 asked of a 600-byte row leaves 600,
// while 79 leaves the first 79 bytes.
Row Cut(Row kRow, std::size_t uiSize) {
    kRow.resize(std::min(uiSize, kRow.size()));
    return kRow;
}

} // namespace

bool LoadAbStateTables(const TempFolder& kFolder, const std::vector<StateRow>& kStates,
                       const std::vector<ViewRow>& kViews,
                       const std::vector<SubStateRow>& kSubStates) {
    std::vector<Row> kStateRows;
    for (const StateRow& kState : kStates) {
        Row kRow(kRoomy, 0);
        PutU16(kRow, 0, kState.m_usId);
        PutText(kRow, 2, kState.m_kName);
        PutU32(kRow, 34, kState.m_uiKind);
        PutText(kRow, 212, kState.m_kSubState);
        kStateRows.push_back(Cut(kRow, kState.m_uiSize));
    }
    std::vector<Row> kViewRows;
    for (const ViewRow& kView : kViews) {
        Row kRow(kRoomy, 0);
        PutU16(kRow, 0, kView.m_usId);
        std::memcpy(kRow.data() + 326, kView.m_aucColour, 3);
        PutText(kRow, 329, kView.m_kIcon);
        PutText(kRow, 361, kView.m_kEffect);
        kRow[397] = kView.m_ucRefresh;
        PutText(kRow, 398, kView.m_kSecondEffect);
        PutU32(kRow, 430, kView.m_uiSecondAttach);
        PutText(kRow, 434, kView.m_kEndEffect);
        PutU32(kRow, 466, kView.m_uiEndAttach);
        PutText(kRow, 506, kView.m_kGroup);
        kViewRows.push_back(Cut(kRow, kView.m_uiSize));
    }
    std::vector<Row> kSubStateRows;
    for (const SubStateRow& kSubState : kSubStates) {
        Row kRow(kRoomy, 0);
        // A sub-state's id is its position in the list, since size() is read before the push: the
        // first row gets 0, the second 1.
        PutU16(kRow, 0, static_cast<std::uint16_t>(kSubStateRows.size()));
        PutText(kRow, 2, kSubState.m_kName);
        PutU32(kRow, 38, kSubState.m_uiType);
        PutU32(kRow, 43, kSubState.m_uiDuration);
        for (std::size_t i = 0; i < 4; i++) {
            PutU32(kRow, 47 + 8 * i, kSubState.m_auiEffects[i]);
        }
        kSubStateRows.push_back(Cut(kRow, kSubState.m_uiSize));
    }
    return WriteAndLoad<AbStateTableHolder>(kFolder, kStateRows) &&
           WriteAndLoad<AbStateViewHolder>(kFolder, kViewRows) &&
           WriteAndLoad<SubAbStateHolder>(kFolder, kSubStateRows);
}

void ReleaseAbStateTables() {
    AbStateTableHolder::ReleaseInstance();
    AbStateViewHolder::ReleaseInstance();
    SubAbStateHolder::ReleaseInstance();
}

} // namespace abstatetest
