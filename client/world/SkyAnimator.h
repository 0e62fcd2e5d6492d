#pragma once

// Runs the sky model's animation by the game clock: one game day plays it once, except on the
// map "KDVictor", whose sky runs at the clock's own speed.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class SkyAnimator {
public:
    SkyAnimator() = default;
    virtual ~SkyAnimator();

    SkyAnimator(const SkyAnimator&) = delete;
    SkyAnimator& operator=(const SkyAnimator&) = delete;

    // SetNode
    //   Forgets the previous node and keeps pkNode; its time controllers are started at 0 and
    //   their end key time, truncated to whole seconds, is the animation length.
    virtual void SetNode(NiNode* pkNode);

    // Init
    //   Nothing to prepare; true.
    virtual bool Init();

    // Update
    //   Nothing without a node or without a "MapInfo.brn" row for the world's map. Otherwise
    //   the node is updated at the game clock t of frame time fTime on "KDVictor", at
    //   t / (14400 / animation length) on any other map.
    virtual void Update(float fTime);

    // Clear
    //   Forgets the node; the length becomes 0.
    void Clear();

    NiNode* GetNode() const { return m_spNode; }
    std::int32_t GetAnimationLength() const { return m_iAnimationLength; }

private:
    NiRefPtr<NiNode> m_spNode;
    std::int32_t m_iAnimationLength = 0;
};
