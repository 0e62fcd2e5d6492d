#pragma once

// A small animated scene played once: Start hangs the node under a parent and starts every
// time controller under it at the current game time; Update takes the node down again once the
// longest of their animations has run out. Windows embed one for a one-shot flash (a slot whose
// cooldown ends); the node is kept for the next Start.

#include <cstdint>

#include "client/ui/KtUiHooks.h"
#include "engine-ext/AnimControllerSet.h"
#include "engine-ext/CountdownTimer.h"
#include "engine/core/scene/NiNode.h"

class NodeAniTimer : public KtNodeAniTimer {
public:
    // NodeAniTimer
    //   No node (or a reference to pkNode), the timer cleared, no controllers, not running, not
    //   held.
    NodeAniTimer();
    explicit NodeAniTimer(NiNode* pkNode);

    // ~NodeAniTimer
    //   Drops the controller list and releases the node.
    ~NodeAniTimer() override;

    NodeAniTimer(const NodeAniTimer&) = delete;
    NodeAniTimer& operator=(const NodeAniTimer&) = delete;

    // Start
    //   Attaches the node under pkParent, collects its controllers and starts them at the
    //   current game time; the timer runs for their latest end time from then and reports its
    //   end once. Running; the parent's properties and effects are updated. A restart while
    //   running starts everything again. Nothing without a node or a parent.
    void Start(NiNode* pkParent) override;

    // Update
    //   While running and not held: when the timer reports its end at fTime, the node is
    //   detached from the parent it has then (none: nothing to detach) and the timer stops
    //   running. Nothing without a node.
    void Update(float fTime) override;

    // SetHeld / IsHeld
    //   While held, Update does nothing (the owner keeps the scene up).
    void SetHeld(bool bHeld) { m_ucHeld = bHeld ? 1 : 0; }
    bool IsHeld() const { return m_ucHeld != 0; }

    // IsRunning / GetNode / GetTimer
    bool IsRunning() const { return m_ucRunning != 0; }
    NiNode* GetNode() const { return m_spNode; }
    const CountdownTimer& GetTimer() const { return m_kTimer; }

private:
    NiNodePtr m_spNode;
    CountdownTimer m_kTimer;
    AnimControllerSet m_kControllers;
    std::uint8_t m_ucRunning;
    std::uint8_t m_ucHeld;
};
