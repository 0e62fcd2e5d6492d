#include "client/characters/MainChar.h"

MainChar* g_PKMAINCHAR = nullptr;

MainChar::MainChar() : m_state(0), m_gender(1) {}

bool MainChar::IsInHouseMode() const {
    return m_state == kHouseStateResting || m_state == kHouseStateStore;
}
