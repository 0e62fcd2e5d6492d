// The framework's quick targeting: the player's own character as target, and the step through
// the first characters of the world's front-target list. The quick-slot use and the party
// members' targeting come with the quick-slot model and the party record.

#include <cstdint>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/world/World.h"

namespace {

// The cycle reaches at most this many entries of the front-target list.
constexpr std::int32_t kCycleLength = 5;

// The position of the next cycle step; one for the whole process, reset only by the step
// itself.
std::int32_t s_iCycleIndex = 0;

// IsCycleRestart
//   Whether the cycle starts again at the list's front: no target, a player or an NPC as
//   target, a dead target, or an index past the list or the cycle's length.
bool IsCycleRestart(const Char* pkTarget, std::uint32_t uiCount) {
    if (pkTarget == nullptr || pkTarget->GetClassId() != 0 || pkTarget->IsNpc() ||
        !pkTarget->IsAlive()) {
        return true;
    }
    return s_iCycleIndex < 0 || static_cast<std::uint32_t>(s_iCycleIndex) >= uiCount ||
           s_iCycleIndex >= kCycleLength;
}

} // namespace

void GameFrameWork::TargetSelf() {
    // The MiniHouse state is signed: the negative states are outside a house too.
    if (static_cast<std::int32_t>(World::GetInstance().GetMiniHouseMode()) > 0) {
        return;
    }
    SelectTarget(g_PKMAINCHAR);
}

void GameFrameWork::CycleTarget() {
    if (m_spBlindEffect != nullptr && m_spBlindEffect->GetShown() != 0) {
        return;
    }
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer == nullptr) {
        return;
    }
    const World& kWorld = World::GetInstance();
    if (IsCycleRestart(pkPlayer->m_pTargetChar, kWorld.GetTargetCycleCount())) {
        s_iCycleIndex = 0;
    }
    const std::vector<Char*>& kList = kWorld.GetFrontTargets();
    const std::uint32_t uiCount = kWorld.GetTargetCycleCount();
    const std::uint32_t uiIndex = static_cast<std::uint32_t>(s_iCycleIndex);
    if (uiIndex >= uiCount || uiIndex >= kList.size() ||
        !CharManager::GetInstance().IsListed(kList[uiIndex])) {
        return;
    }
    // The entries from the index on, until one is targeted; each try moves the index on.
    while (static_cast<std::uint32_t>(s_iCycleIndex) < uiCount) {
        const bool bTargeted = TargetChar(kList[static_cast<std::uint32_t>(s_iCycleIndex)]);
        s_iCycleIndex++;
        if (bTargeted) {
            return;
        }
    }
}
