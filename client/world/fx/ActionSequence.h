#pragma once

// A list of timed actions started together, in the order they were added.

#include <vector>

#include "client/world/fx/TimedAction.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class ActionSequence : public NiRefObject {
public:
    // ActionSequence
    //   No action.
    ActionSequence();

    // ~ActionSequence
    //   Releases every action.
    ~ActionSequence() override;

    // Add
    //   Appends the action (null is not listed). Returns true when it was listed.
    bool Add(TimedAction* pkAction);

    // AnyActive
    //   Whether some action still runs.
    bool AnyActive() const;

    // StartAll
    //   Starts every action, in the order they were added.
    void StartAll();

    // GetActions
    //   The actions, in the order they were added.
    const std::vector<TimedActionPtr>& GetActions() const { return m_kActions; }

private:
    std::vector<TimedActionPtr> m_kActions;
};

using ActionSequencePtr = NiRefPtr<ActionSequence>;
