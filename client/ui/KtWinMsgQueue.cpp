#include "client/ui/KtWinMsgQueue.h"

KtWinMsgQueue::KtWinMsgQueue() : m_kRing(1) {}

void KtWinMsgQueue::Push(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b) {
    m_kRing.Push({pkWin, uiMessage, a, b});
}

void KtWinMsgQueue::Grow(std::uint32_t uiCapacity) {
    m_kRing.Grow(uiCapacity);
}

KtWinMsg* KtWinMsgQueue::At(std::uint32_t uiIndex) {
    return m_kRing.At(uiIndex);
}

bool KtWinMsgQueue::Take(KtWinMsg& kMsg) {
    return m_kRing.Take(kMsg);
}

void KtWinMsgQueue::ClearWindow(const KtWin* pkWin) {
    if (!pkWin) {
        return;
    }
    const std::uint32_t uiCount = m_kRing.GetCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        KtWinMsg* pkMsg = m_kRing.At(ui);
        if (pkMsg->m_pkWin == pkWin) {
            pkMsg->m_pkWin = nullptr;
        }
    }
}
