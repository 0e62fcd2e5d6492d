#include "client/characters/BattleActionQueue.h"

BattleActionQueue::~BattleActionQueue() = default;

void BattleActionQueue::ClearBattleActions() {
    m_kActions.clear();
    m_kHitGroups.clear();
    m_bQueueActive = 0;
}
