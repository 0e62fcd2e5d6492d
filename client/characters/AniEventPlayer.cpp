#include "client/characters/AniEventPlayer.h"

AniEventPlayer::AniEventPlayer() {
    m_kQueues[kEffectQueue] = &m_kEffectKeys;
    m_kQueues[kMissileQueue] = &m_kMissileKeys;
}

AniEventPlayer::~AniEventPlayer() = default;

void AniEventPlayer::Reset() {
    m_pusSkillRow = nullptr;
    m_pkActionRecord = nullptr;
    m_iSequenceId = -2;
    m_kEffectKeys.clear();
    m_kMissileKeys.clear();
}
