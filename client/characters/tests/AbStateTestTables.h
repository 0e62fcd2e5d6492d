#pragma once

// The abnormal-state tables of the holder tests: "AbState.brn", "AbStateView.brn" and
// "SubAbState.brn" rows with the fields the holder reads at their offsets, each row cut to its
// size, written by the table writer into a temporary folder and loaded into their holders.
// Kept apart from the tests so that they need not see the table holders' names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/TempFolder.h"

namespace abstatetest {

// An "AbState.brn" row: id at 0, name at 2, kind (u32) at 34, sub-state name at 212.
struct StateRow {
    std::uint16_t m_usId;
    std::uint32_t m_uiKind;
    std::string m_kSubState = "-";
    std::size_t m_uiSize = 260;
    std::string m_kName = "-";
};

// An "AbStateView.brn" row: id at 0, colour bytes at 326, icon (or action) at 329, effect at
// 361, refresh byte at 397, second effect at 398 attached by the u32 at 430, end effect at 434
// attached by the u32 at 466, group text at 506.
struct ViewRow {
    std::uint16_t m_usId;
    std::uint8_t m_aucColour[3] = {0, 0, 0};
    std::string m_kIcon = "-";
    std::uint8_t m_ucRefresh = 0;
    std::string m_kGroup;
    std::string m_kSecondEffect = "-";
    std::uint32_t m_uiSecondAttach = 0;
    std::size_t m_uiSize = 527;
    std::string m_kEffect = "FxOnState";
    std::string m_kEndEffect = "FxOnEnd";
    std::uint32_t m_uiEndAttach = 3;
};

// A "SubAbState.brn" row: name at 2, type (u32) at 38, duration (ms) at 43, effect kinds at
// 47, 55, 63 and 71.
struct SubStateRow {
    std::string m_kName;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_auiEffects[4] = {0, 0, 0, 0};
    std::size_t m_uiSize = 79;
    std::uint32_t m_uiDuration = 4000;
};

// LoadAbStateTables
//   Writes and loads the three tables; false when one is not written or loaded.
bool LoadAbStateTables(const TempFolder& kFolder, const std::vector<StateRow>& kStates,
                       const std::vector<ViewRow>& kViews,
                       const std::vector<SubStateRow>& kSubStates);

// ReleaseAbStateTables
//   Releases the three holders.
void ReleaseAbStateTables();

} // namespace abstatetest
