#include "client/characters/MainChar.h"

MainChar* g_PKMAINCHAR = nullptr;

MainChar::MainChar() : m_uiMapValue(0), m_bAuraAttached(false), m_uiMapChangeResets(0) {
    m_fActionRange = 0.0f;
}

bool MainChar::ReceiveZoneData(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr && uiLength != 0) {
        return false;
    }
    m_kZoneData.assign(pucBody, pucBody + uiLength);
    return true;
}

void MainChar::ResetForMapChange() {
    SetState(kStateStanding);
    m_uiMapChangeResets++;
}

void MainChar::SelectTarget(Char* pkTarget) {
    m_usSelectedHandle = pkTarget != nullptr ? pkTarget->GetHandle() : kNoHandle;
    m_usTargetHandle = m_usSelectedHandle;
}

std::optional<std::uint8_t> GetMainCharState() {
    if (g_PKMAINCHAR == nullptr) {
        return std::nullopt;
    }
    return g_PKMAINCHAR->GetState();
}
