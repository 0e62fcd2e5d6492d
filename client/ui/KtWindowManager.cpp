#include "client/ui/KtWindowManager.h"

KtWindowManager& KtWindowManager::GetInstance() {
    static KtWindowManager s_kManager;
    return s_kManager;
}

bool KtWindowManager::Init() {
    m_bInitialized = true;
    return true;
}

void KtWindowManager::Shutdown() {
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    m_pkCursor = nullptr;
    m_bInitialized = false;
}

void KtWindowManager::SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse) {
    m_spKeyboard = pkKeyboard;
    m_spMouse = pkMouse;
}
