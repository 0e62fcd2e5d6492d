#include "client/characters/MainChar.h"

#include "client/services/WordFilter.h"

MainChar* g_PKMAINCHAR = nullptr;

MainChar::MainChar() : m_state(0), m_gender(1) {}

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
