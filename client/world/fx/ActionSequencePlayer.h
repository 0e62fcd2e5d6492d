#pragma once

// Named action sequences, one playing at a time. A character owns one and updates it every
// frame with the game time; while a sequence plays the player refuses to start another, and it
// becomes idle on the first update after every action has fired its last time. There is no
// stop.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "client/world/fx/ActionSequence.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class ActionSequencePlayer : public NiRefObject {
public:
    using SequenceMap = std::map<std::string, ActionSequencePtr, std::less<>>;

    // ActionSequencePlayer
    //   No sequence, idle.
    ActionSequencePlayer();

    // ~ActionSequencePlayer
    //   Releases the playing sequence, then every named one.
    ~ActionSequencePlayer() override;

    // AddSequence
    //   Keeps the sequence under the name and returns true; when the name is already there the
    //   first sequence stays and the given reference is let go (false). A null sequence is not
    //   kept (false).
    bool AddSequence(std::string_view kName, ActionSequencePtr spSequence);

    // Play
    //   Starts every action of the named sequence and returns true; false while a sequence
    //   plays or when no sequence has the name, changing nothing.
    bool Play(std::string_view kName);

    // Update
    //   Updates every action of the playing sequence in order; idle again once none is active.
    //   Nothing while idle.
    void Update(float fTime);

    // IsPlaying
    //   Whether a sequence plays.
    bool IsPlaying() const { return m_spCurrent != nullptr; }

    // GetSequence
    //   The sequence kept under the name, or null.
    ActionSequence* GetSequence(std::string_view kName) const;

    // GetSequences / GetCurrent
    //   Every named sequence in name order; the playing one, or null.
    const SequenceMap& GetSequences() const { return m_kSequences; }
    ActionSequence* GetCurrent() const { return m_spCurrent; }

private:
    // Declared in this order so that the playing sequence is released before the map.
    SequenceMap m_kSequences;
    ActionSequencePtr m_spCurrent;
};

using ActionSequencePlayerPtr = NiRefPtr<ActionSequencePlayer>;
