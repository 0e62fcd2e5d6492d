#include "client/characters/MainChar.h"

#include "client/services/WordFilter.h"

MainChar* g_PKMAINCHAR = nullptr;

MainChar::MainChar()
    : m_state(0), m_gender(1), m_handle(kNoHandle), m_position(0.0f, 0.0f, 0.0f), m_height(0.0f),
      m_nameOffset(0.0f) {}

void MainChar::GetNameTagPosition(NiPoint3& point) const {
    point = m_position;
    point.z += m_height * 0.5f + m_nameOffset;
}

bool MainChar::IsInHouseMode() const {
    return m_state == kHouseStateResting || m_state == kHouseStateStore;
}

void InstallCharacterServiceHooks() {
    SetPlayerStateHook([]() -> std::optional<std::uint8_t> {
        if (g_PKMAINCHAR == nullptr) {
            return std::nullopt;
        }
        return g_PKMAINCHAR->GetState();
    });
}
