// Arbitrary bytes as the characters' messages. The first byte picks the reader (modulo 5: 0 the
// title message, 1 the zone login's main-character message, 2 the ground-item list, 3 and 4 the
// scenario watches 27/5 and 27/7),
// the rest is the body.
// The title reader must take exactly the bodies whose length holds their pair count and that
// carry fewer than 453 pairs, keep at most 451 pairs after entry 0 and leave the list as it
// was for any other body; the main-character reader must take exactly the bodies of its
// layout's size, the character then carrying their handle, HP and SP; the ground-item list
// must take exactly the bodies of 1 + count x 15 bytes and show at most count items; the
// scenario watch must take exactly the 32-byte names, keeping them whole with their kind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ScenarioAreaWatch.h"
#include "client/shell/GroundItemMessages.h"
#include "client/shell/MainCharZoneData.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

void Require(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

void FeedTitles(MainChar& kChar, const std::uint8_t* pucBody, std::size_t uiLength) {
    kChar.m_uiTitleCount = 7;
    bool bFits = false;
    std::uint32_t uiPairs = 0;
    if (pucBody != nullptr && uiLength >= MainChar::kTitleHeaderSize) {
        uiPairs = LittleEndian::LoadU16(pucBody + 3);
        bFits = uiLength == MainChar::kTitleHeaderSize + 2u * uiPairs &&
                uiPairs < MainChar::kTitleIgnoredPairs;
    }
    Require(kChar.UpdateTitles(pucBody, uiLength) == bFits);
    if (!bFits) {
        Require(kChar.m_uiTitleCount == 7);
        return;
    }
    const std::uint32_t uiKept =
        uiPairs < MainChar::kTitleEntries - 1 ? uiPairs : MainChar::kTitleEntries - 1;
    Require(kChar.m_uiTitleCount == 1 + uiKept);
    Require(kChar.m_aucTitles[0][0] == 0 && kChar.m_aucTitles[0][1] == MainChar::kTitleInUse);
    for (std::uint32_t i = 0; i < uiKept; i++) {
        const std::uint8_t* pucPair = pucBody + MainChar::kTitleHeaderSize + 2 * i;
        Require(kChar.m_aucTitles[i + 1][0] == pucPair[0]);
        Require((kChar.m_aucTitles[i + 1][1] & 0x3F) == (pucPair[1] & 0x3F));
    }
    Require(kChar.m_uiGatherToolCount <= MainChar::kGatherToolEntries);
}

void FeedMainCharData(MainChar& kChar, const std::uint8_t* pucBody, std::size_t uiLength) {
    namespace L = MainCharZoneData;
    kChar.SetHandle(Char::kNoHandle);
    const bool bFits = pucBody != nullptr && uiLength == L::kSize;
    Require(kChar.ReceiveZoneData(pucBody, uiLength) == bFits);
    if (!bFits) {
        Require(kChar.GetHandle() == Char::kNoHandle);
        return;
    }
    Require(kChar.GetHandle() == LittleEndian::LoadU16(pucBody + L::kHandle));
    Require(kChar.GetHP() == LittleEndian::LoadU32(pucBody + L::kHP));
    Require(kChar.GetSP() == LittleEndian::LoadU32(pucBody + L::kSP));
}

void FeedScenarioWatch(std::uint16_t usCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    ScenarioAreaWatch kWatch;
    const bool bFits = pucBody != nullptr && uiLength == ScenarioAreaWatch::kNameSize;
    Require(kWatch.ReceiveMessage(nullptr, usCommand, pucBody, uiLength) == bFits);
    Require(kWatch.GetRecords().size() == (bFits ? 1u : 0u));
    if (bFits) {
        const ScenarioAreaWatch::WatchRecord& kRecord = kWatch.GetRecords()[0];
        Require(std::memcmp(kRecord.aucName, pucBody, ScenarioAreaWatch::kNameSize) == 0);
        Require(kRecord.uiKind == (usCommand == ScenarioAreaWatch::kWatchEnteringCommand
                                       ? ScenarioAreaWatch::kKindEntering
                                       : ScenarioAreaWatch::kKindLeaving));
    }
    // Without a framework nothing is tested or sent.
    kWatch.Update();
    Require(kWatch.GetRecords().size() == (bFits ? 1u : 0u));
}

void FeedGroundItemList(const std::uint8_t* pucBody, std::size_t uiLength) {
    GroundItemManager kItems;
    const bool bFits =
        pucBody != nullptr && uiLength >= GroundItemList::kHeaderSize &&
        uiLength == GroundItemList::kHeaderSize + std::size_t{pucBody[0]} * GroundItemRecord::kSize;
    Require(kItems.ReceiveGroundItemList(pucBody, uiLength) == bFits);
    Require(kItems.GetEntryCount() <= (bFits ? pucBody[0] : 0u));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    (void)s_bQuiet;
    if (uiSize == 0) {
        return 0;
    }
    const std::uint8_t* pucBody = uiSize > 1 ? pucData + 1 : nullptr;
    const std::size_t uiLength = uiSize - 1;
    if (pucData[0] % 5 == 2) {
        FeedGroundItemList(pucBody, uiLength);
        return 0;
    }
    MainChar kChar;
    switch (pucData[0] % 5) {
    case 0:
        FeedTitles(kChar, pucBody, uiLength);
        break;
    case 1:
        FeedMainCharData(kChar, pucBody, uiLength);
        break;
    case 3:
        FeedScenarioWatch(ScenarioAreaWatch::kWatchEnteringCommand, pucBody, uiLength);
        break;
    default:
        FeedScenarioWatch(ScenarioAreaWatch::kWatchLeavingCommand, pucBody, uiLength);
        break;
    }
    return 0;
}
