#include "client/characters/CharMount.h"

void CharMount::Clear() {
    m_uiIdleId = 0;
    m_uiRunId = 0;
    m_uiWalkId = 0;
    m_uiJumpId = 0;
    m_iRidingId = -1;
    m_spActor = nullptr;
}
