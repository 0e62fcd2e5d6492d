#pragma once

// The framework's line record as the tests read it: the texts of its entries, oldest first.

#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"

namespace game_chat_test {

// LineTexts
//   The text of every entry of the line record, oldest first.
inline std::vector<std::string> LineTexts(const GameFrameWork& kGame) {
    std::vector<std::string> kTexts;
    for (const GameFrameWork::ChatLineRecord& kLine : kGame.GetSystemMessages()) {
        kTexts.push_back(kLine.m_kText);
    }
    return kTexts;
}

} // namespace game_chat_test
