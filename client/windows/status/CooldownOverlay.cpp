#include "client/windows/status/CooldownOverlay.h"

#include "client/ui/KtWinFactory.h"

void CooldownOverlay::Start(float fNow, float fDuration, float fElapsed) {
    m_ucRunning = 1;
    m_fDuration = fDuration;
    m_fStartTime = fNow - fElapsed;
    Update(fNow);
}

void CooldownOverlay::Stop() {
    SetShow(false);
    m_ucRunning = 0;
}

void CooldownOverlay::Tick(std::uint32_t uiId) {
    m_uiTickId = uiId;
    if (m_fDuration != 0.0f) {
        m_fDuration -= 1.0f;
        if (m_fDuration == 0.0f) {
            GetSkillWinHooks().RemoveCooldown(uiId);
        }
    }
}

void CooldownOverlay::SetMayShow(bool bMayShow) {
    m_bMayShow = bMayShow;
    if (m_ucRunning != 0) {
        SetShow(bMayShow);
    }
}

void CooldownOverlay::Update(float fTime) {
    if (m_ucRunning == 0) {
        return;
    }
    if (fTime >= m_fStartTime + m_fDuration) {
        Stop();
        return;
    }
    SetShow(m_bMayShow);
}

bool CooldownOverlay::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    if (!KtWin::Create(iX, iY, kSize, kSize, pkParent, nullptr, 0)) {
        return false;
    }
    SetShow(false);
    return true;
}

CooldownOverlay* CreateCooldownOverlay(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<CooldownOverlay>(
        [&](CooldownOverlay& kWin) { return kWin.Create(iX, iY, pkParent); });
}
