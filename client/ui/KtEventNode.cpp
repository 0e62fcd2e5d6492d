#include "client/ui/KtEventNode.h"

void KtEventNode::SetListener(KtEventNode* pkListener) {
    m_pkListener = pkListener;
}

void KtEventNode::Notify(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    if (m_pkListener) {
        m_pkListener->OnEvent(uiCode, pvData, pkSender);
    }
    OnEvent(uiCode, pvData, pkSender);
}

void KtEventNode::SetUserData(std::uint32_t uiUserData) {
    m_uiUserData = uiUserData;
}

void KtEventNode::OnEvent(std::uint32_t, void*, KtEventNode*) {}

void KtEventNode::BroadcastDown(std::uint32_t, void*, KtEventNode*) {}

void KtEventNode::BubbleUp(std::uint32_t, void*, KtEventNode*) {}

void KtEventNode::RaiseEvent(std::uint32_t uiCode, void* pvData, std::int32_t iDirection) {
    if (m_pkListener) {
        m_pkListener->Notify(uiCode, pvData, this);
    }
    if (iDirection == kDown) {
        if (m_pkListener) {
            m_pkListener->BroadcastDown(uiCode, pvData, this);
        }
        BroadcastDown(uiCode, pvData, this);
    } else if (iDirection == kUp) {
        if (m_pkListener) {
            m_pkListener->BubbleUp(uiCode, pvData, this);
        }
        BubbleUp(uiCode, pvData, this);
    }
}
