#pragma once

// One of a character's three animation-event players: it follows a running controller
// sequence of the character's animator and turns its text keys into effects and sounds at
// their times. Keys of "AE" and five digits start the effects of those "ActionEffectInfo.brn"
// rows (with their sounds) when the sequence reaches them; keys of "SE" and five digits name
// the flight effect of a projectile the character fires; keys beginning with '!' start the
// action record's own effects and sounds by index (the ActionEventListener base). The record's
// timed effects and sounds fire in the window of sequence time each call covers
// (FireRecordEvents). The first player is the one the character's animation code drives.

#include <cstdint>
#include <map>

#include "client/characters/ActionEventListener.h"

class ActionFile;
class Char;
class NiControllerSequence;
class NiKFMAnimator;
struct ActionRecord;

class AniEventPlayer : public ActionEventListener {
public:
    // The queues of m_kQueues.
    static constexpr std::uint32_t kEffectQueue = 0;  // "AE" keys
    static constexpr std::uint32_t kMissileQueue = 1; // "SE" keys
    // The fired flags: effects 0 to 2, then sounds 0 and 1.
    static constexpr std::uint32_t kFiredFlags = 5;
    static constexpr std::uint32_t kFirstSoundFlag = 3;
    // The length of an "AE" or "SE" key: the two letters and five digits.
    static constexpr std::uint32_t kKeyLength = 7;

    // Key time in seconds of the sequence -> "ActionEffectInfo.brn" row.
    using KeyQueue = std::multimap<float, const std::uint8_t*>;

    // AniEventPlayer
    //   No owner, animator, skill or record; sequence -2; both queues empty and mapped; the
    //   fired flags clear.
    AniEventPlayer();
    ~AniEventPlayer() override;

    AniEventPlayer(const AniEventPlayer&) = delete;
    AniEventPlayer& operator=(const AniEventPlayer&) = delete;

    // SetActor / SetOwner
    //   The animator whose sequences are followed, and the character.
    virtual void SetActor(NiKFMAnimator* pkActor) { m_pkActor = pkActor; }
    virtual void SetOwner(Char* pkOwner) { m_pkOwner = pkOwner; }

    // StartRecordEffect
    //   With a record in use and an owner: effect uiIndex (0 to 2) of the record starts on the
    //   owner toward the character of the owner's target handle. Index 0 with a skill in use
    //   whose "ActiveSkill.brn" kind (u32 at 180) is 4 passes the owner's skill-spot flag as the
    //   alternate switch, every other start 0. The key value is not read.
    void StartRecordEffect(std::uint32_t uiIndex, const std::uint16_t* pusKey) override;

    // PlayRecordSound
    //   With a record in use and an owner: sound uiIndex (0 or 1) of the record plays for the
    //   owner and the character of its target handle. The key value is not read.
    void PlayRecordSound(std::uint32_t uiIndex, const std::uint16_t* pusKey) override;

    // Update
    //   Without an owner nothing. The owner's current sequence becomes the followed one when it
    //   differs (unless the owner's action state is 4), with the loop count reset. A followed
    //   sequence that is not looping and whose last time reached its end key time gets the
    //   offset -FLT_MAX (it starts over at the next animation update) and the player restarts
    //   at fTime; nothing fires in that call. Otherwise, while the sequence animates and its
    //   last time lies within its length, each "AE" key not after the last time starts its
    //   effect on the owner, at the time elapsed since the key and with the alternate switch
    //   of StartRecordEffect, plays its sound on the owner, and leaves the queue.
    virtual void Update(float fTime);

    // Setup
    //   Reads the "AE" and "SE" keys of the owner's current sequence into the two queues (both
    //   emptied first): keys of exactly 7 characters whose five digits name a row. Nothing
    //   without an owner or an animator (a debug text each), without a current sequence, or,
    //   unless bForce, while the owner moves and uses a skill (a debug text).
    void Setup(bool bForce);

    // Restart
    //   m_fStartTime = fTime, the owner's ProcessTextKeys, then Setup (false).
    void Restart(float fTime);

    // TakeShootEffect
    //   The first row of the queue (null for an empty or unknown queue), removed with bRemove.
    const std::uint8_t* TakeShootEffect(std::uint32_t uiQueue, bool bRemove);

    // ClearQueues
    //   Empties both queues.
    void ClearQueues();

    // FireRecordEvents
    //   The record's timed effects and sounds, each at most once per run of its sequence: those
    //   whose time (ms x 0.001) lies in [covered time, now) fire, and the covered time becomes
    //   now. With a target in action state 4 the followed sequence becomes the target's current
    //   one and the record that of the action file. Nothing without an animator or a followed
    //   sequence that is bound and animating (or fading in as a transition's destination);
    //   without a record or an owner nothing fires but the time is covered. A looping
    //   sequence's now is its time within the loop; a new loop clears the fired flags (and, for
    //   a target in action state 4, restarts the covered time and keeps the count); a clamped
    //   sequence's now is 0 once past its end. Effect 0 never fires for an archer's attack or a
    //   monster whose view row flags a projectile: the projectile carries it.
    void FireRecordEvents(Char* pkTarget);

    // Reset
    //   Forgets the record, the skill and the queued keys; sequence -2.
    void Reset();

    // ParseEffectKey
    //   For a text of exactly 7 characters: "AE" gives queue 0, "SE" queue 1, and the five
    //   digits after them the row number. False for any other text (null included).
    static bool ParseEffectKey(const char* pcText, std::uint32_t& ruiQueue,
                               std::uint32_t& ruiNumber);

    // FindEffectRow
    //   The "ActionEffectInfo.brn" row of a key's number; null when none (numbers above 65535
    //   name no row).
    static const std::uint8_t* FindEffectRow(std::uint32_t uiNumber);

    Char* m_pkOwner = nullptr;
    NiKFMAnimator* m_pkActor = nullptr;
    const std::uint16_t* m_pusSkillRow = nullptr;
    const ActionRecord* m_pkActionRecord = nullptr;
    std::int32_t m_iSequenceId = -2;
    std::map<std::uint32_t, KeyQueue*> m_kQueues;
    KeyQueue m_kEffectKeys;
    KeyQueue m_kMissileKeys;
    // The fired flags of the record's events (kFiredFlags).
    std::uint8_t m_aucFlags[kFiredFlags] = {};
    float m_fStartTime = 0.0f;
    // The sequence time FireRecordEvents covered, in seconds, and the loop count it saw last.
    float m_fCoveredTime = 0.0f;
    std::uint32_t m_uiLoopCount = 0;
    // The action file whose records the player follows; null when none.
    const ActionFile* m_pkActionFile = nullptr;

private:
    // AlternateSwitch
    //   The owner's skill-spot flag while a skill of "ActiveSkill.brn" kind 4 is in use, else 0.
    std::uint8_t AlternateSwitch() const;

    // StartEffectToward / PlaySoundFor
    //   The record's effect or sound of the index for the owner and the target; effect 0 with
    //   the alternate switch.
    void StartEffectToward(std::uint32_t uiIndex, Char* pkTarget);
    void PlaySoundFor(std::uint32_t uiIndex, Char* pkTarget);

    // FollowedSequence
    //   The animator's sequence of the followed id; null without one.
    NiControllerSequence* FollowedSequence() const;
};
