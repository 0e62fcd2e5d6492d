#include "client/characters/CharJump.h"

void CharJump::Reset() {
    m_bStartRequested = 0;
    m_uiPhase = kPhaseNone;
    m_fElapsed = 0.0f;
    m_fStartTime = 0.0f;
    m_bCurveRunning = 0;
    m_bLanded = 0;
    m_kStart = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kGroundProbe = NiPoint3(0.0f, 0.0f, 0.0f);
    m_uiStartId = 0;
    m_uiLandId = 0;
}
