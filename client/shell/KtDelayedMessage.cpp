/*
 * Posts one message when its timer fires, then ends its own life.
 */
#include "client/shell/KtDelayedMessage.h"

#include "client/ui/KtFrameWork.h"

KtDelayedMessage::KtDelayedMessage(float fDelay, std::uint32_t uiMessage, KtFrameWork* pkTarget)
    : m_pkTarget(pkTarget), m_uiMessage(uiMessage) {
    m_bSelfOwned = true;
    Schedule(fDelay);
}

void KtDelayedMessage::OnTimer() {
    if (m_pkTarget) {
        m_pkTarget->PostMessage(m_uiMessage, 0, 0);
    }
    // This must stay last, as no member may be touched afterwards.
    delete this;
}
