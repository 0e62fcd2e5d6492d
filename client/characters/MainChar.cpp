#include "client/characters/MainChar.h"

MainChar* g_PKMAINCHAR = nullptr;

namespace {

constexpr std::uint8_t kStanding = 1;

} // namespace

MainChar::MainChar()
    : m_uiMapValue(0), m_fActionRange(0.0f), m_bAuraAttached(false), m_uiMapChangeResets(0) {
    SetGender(1);
}

bool MainChar::ReceiveZoneData(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr && uiLength != 0) {
        return false;
    }
    m_kZoneData.assign(pucBody, pucBody + uiLength);
    return true;
}

void MainChar::ResetForMapChange() {
    SetState(kStanding);
    m_uiMapChangeResets++;
}

std::optional<std::uint8_t> GetMainCharState() {
    if (g_PKMAINCHAR == nullptr) {
        return std::nullopt;
    }
    return g_PKMAINCHAR->GetState();
}
