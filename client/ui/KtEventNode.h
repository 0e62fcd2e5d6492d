#pragma once

// The listener interface that every window and every framework carries: a listener (another
// event node, not owned) and a 32-bit user value. An event raised on a node reaches its
// listener first and then the node itself. Windows pass events down to their child windows and
// up to their ancestors; the base passes nothing on.

#include <cstdint>

class KtEventNode {
public:
    // The directions of RaiseEvent.
    static constexpr std::int32_t kDown = 0;
    static constexpr std::int32_t kUp = 1;

    KtEventNode() = default;
    virtual ~KtEventNode() = default;

    KtEventNode(const KtEventNode&) = delete;
    KtEventNode& operator=(const KtEventNode&) = delete;

    // SetListener
    //   The node that hears this node's events first; null for none.
    virtual void SetListener(KtEventNode* pkListener);

    // Notify
    //   The listener's OnEvent, when there is a listener, then this node's own.
    virtual void Notify(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender);

    // SetUserData
    //   Stores the user value.
    virtual void SetUserData(std::uint32_t uiUserData);

    // OnEvent
    //   The node's reaction to an event; nothing in the base.
    virtual void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender);

    // BroadcastDown
    //   Passes an event down to the nodes below this one; nothing in the base.
    virtual void BroadcastDown(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender);

    // BubbleUp
    //   Passes an event up to the nodes above this one; nothing in the base.
    virtual void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender);

    // RaiseEvent
    //   Raises an event on this node: the listener's Notify (code, data, this node), when
    //   there is a listener; then for kDown the listener's and this node's BroadcastDown, for
    //   kUp the listener's and this node's BubbleUp, each with the same three arguments. Any
    //   other direction stops after the Notify.
    void RaiseEvent(std::uint32_t uiCode, void* pvData, std::int32_t iDirection);

    KtEventNode* GetListener() const { return m_pkListener; }
    std::uint32_t GetUserData() const { return m_uiUserData; }

private:
    KtEventNode* m_pkListener = nullptr;
    std::uint32_t m_uiUserData = 0;
};
