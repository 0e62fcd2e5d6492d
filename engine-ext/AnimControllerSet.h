#pragma once

// Every time controller under a scene root (on the objects, their properties and the nodes'
// dynamic effects), with the earliest begin and the latest end key time, to replay an animated
// scene from its beginning: Collect switches each controller to run from its start time and
// leaves it inactive; StartAll starts them all at one time.

#include <vector>

class NiObjectNET;
class NiTimeController;

class AnimControllerSet {
public:
    // The begin time after a collect that found nothing.
    static constexpr float kNoBeginTime = 3.4028235e38f;

    // AnimControllerSet
    //   No root, times 0, no controllers.
    AnimControllerSet();

    // ~AnimControllerSet
    //   Frees the list; the controllers belong to their targets.
    virtual ~AnimControllerSet();

    AnimControllerSet(const AnimControllerSet&) = delete;
    AnimControllerSet& operator=(const AnimControllerSet&) = delete;

    // Collect
    //   Empties the list, sets the begin time to kNoBeginTime and the end time to 0, keeps
    //   pkRoot (not counted) and gathers its subtree depth first: each object's controllers in
    //   chain order, then its properties in list order, then a node's children in slot order
    //   and its effects in list order. Every gathered controller is timed from its start (flag
    //   bit 0) and inactive (bit 3 cleared). Nothing is gathered for a null root.
    void Collect(NiObjectNET* pkRoot);

    // Add
    //   Takes one more controller: the span widens to its key times, and it is timed from its
    //   start and left inactive as Collect leaves the gathered ones.
    void Add(NiTimeController* pkController);

    // StartAll
    //   Starts every gathered controller at fTime, in list order.
    void StartAll(float fTime);

    // GetRoot / GetBeginTime / GetEndTime / GetControllers
    //   What the last Collect found.
    NiObjectNET* GetRoot() const { return m_pkRoot; }
    float GetBeginTime() const { return m_fBeginTime; }
    float GetEndTime() const { return m_fEndTime; }
    const std::vector<NiTimeController*>& GetControllers() const { return m_kControllers; }

    // SetEndTime
    //   Overrides the latest end time (an owner that lasts a fixed time).
    void SetEndTime(float fTime) { m_fEndTime = fTime; }

private:
    // Gather
    //   Step of Collect for one object and what hangs below it.
    void Gather(NiObjectNET* pkObject);

    NiObjectNET* m_pkRoot;
    float m_fBeginTime;
    float m_fEndTime;
    std::vector<NiTimeController*> m_kControllers;
};
