#pragma once

// One of a character's three animation-event players: it follows a running controller
// sequence of the character's animator and turns its text keys into effects and sounds at
// their times. The players are driven by the character's animation code; until it exists a
// player only knows its owner and, once a model is bound, its animator.

#include <cstdint>
#include <map>

class ActionFile;
class Char;
class NiKFMAnimator;

class AniEventPlayer {
public:
    // The queues of m_kQueues.
    static constexpr std::uint32_t kEffectQueue = 0;  // "AE" keys
    static constexpr std::uint32_t kMissileQueue = 1; // "SE" keys

    using KeyQueue = std::multimap<float, const std::uint8_t*>;

    // AniEventPlayer
    //   No owner, animator, skill or record; sequence -2; both queues empty and mapped.
    AniEventPlayer();
    virtual ~AniEventPlayer();

    AniEventPlayer(const AniEventPlayer&) = delete;
    AniEventPlayer& operator=(const AniEventPlayer&) = delete;

    // SetActor / SetOwner
    //   The animator whose sequences are followed, and the character.
    virtual void SetActor(NiKFMAnimator* pkActor) { m_pkActor = pkActor; }
    virtual void SetOwner(Char* pkOwner) { m_pkOwner = pkOwner; }

    // Reset
    //   Forgets the record, the skill and the queued keys; sequence -2.
    void Reset();

    // The model's action file (the first player's) or a worn monster's (the second's).
    ActionFile* m_pkActionFile = nullptr;
    Char* m_pkOwner = nullptr;
    NiKFMAnimator* m_pkActor = nullptr;
    const std::uint16_t* m_pusSkillRow = nullptr;
    const void* m_pkActionRecord = nullptr;
    std::int32_t m_iSequenceId = -2;
    std::map<std::uint32_t, KeyQueue*> m_kQueues;
    KeyQueue m_kEffectKeys;
    KeyQueue m_kMissileKeys;
    std::uint8_t m_aucFlags[5] = {};
    float m_fStartTime = 0.0f;
};
