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

bool KtWindowManager::RegisterWindow(KtWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    m_kRegistered.emplace_back(pkWin);
    return true;
}

void KtWindowManager::UnregisterWindow(NiRefPtr<KtWin>& rspWin, KtWin* pkWin) {
    rspWin = nullptr;
    for (auto kIt = m_kRegistered.begin(); kIt != m_kRegistered.end(); ++kIt) {
        if (*kIt == pkWin) {
            rspWin = *kIt;
            m_kRegistered.erase(kIt);
            return;
        }
    }
}

bool KtWindowManager::IsWindowAlive(const KtWin* pkWin) const {
    if (!pkWin) {
        return false;
    }
    for (const NiRefPtr<KtWin>& spWin : m_kRegistered) {
        if (static_cast<const KtWin*>(spWin) == pkWin) {
            return true;
        }
    }
    return false;
}

bool KtWindowManager::PostWinMsg(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a,
                                 KtWinMsgParam b) {
    if (!IsWindowAlive(pkWin)) {
        return false;
    }
    m_kMessages.Push({pkWin, uiMessage, a, b});
    return true;
}

void KtWindowManager::DispatchPostedMessages() {
    std::uint32_t uiCount = m_kMessages.GetCount();
    PostedMessage kMessage;
    while (uiCount-- > 0 && m_kMessages.Take(kMessage)) {
        if (!IsWindowAlive(kMessage.m_pkWin)) {
            continue;
        }
        // A handler may destroy its own window: the reference keeps it until it returns.
        NiRefPtr<KtWin> spWin = kMessage.m_pkWin;
        if (kMessage.m_uiMessage == KtWin::MSG_HIDE) {
            HideWindow(spWin);
        } else if (kMessage.m_uiMessage == KtWin::MSG_DESTROY) {
            DestroyWindow(spWin);
        } else {
            spWin->DispatchMessage(kMessage.m_uiMessage, kMessage.m_a, kMessage.m_b);
        }
    }
}

bool KtWindowManager::BringToFront(KtWin* pkWin) {
    return pkWin && pkWin->GetLayer() == KtWin::kBackgroundLayer;
}

bool KtWindowManager::HideWindow(KtWin*) {
    return false;
}

void KtWindowManager::DestroyWindow(KtWin* pkWin) {
    HideWindow(pkWin);
    NiRefPtr<KtWin> spWin;
    UnregisterWindow(spWin, pkWin);
    if (!spWin) {
        return;
    }
    spWin->DestroyChildWindows();
    for (std::uint32_t ui = 0; ui < m_kMessages.GetCount(); ui++) {
        PostedMessage* pkMessage = m_kMessages.At(ui);
        if (pkMessage->m_pkWin == pkWin) {
            pkMessage->m_pkWin = nullptr;
        }
    }
    spWin->OnDestroy();
}
