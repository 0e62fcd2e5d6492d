#pragma once

// The abnormal states a character holds (buffs, debuffs, stuns, stealth and the like) and the
// counters the character reads from them. AbStateHolder is the character's first base: it owns
// the entries, keeps the counters, the colour and the windows' buff lists in step with them and
// runs the end handling of the kinds that have one. What lies beyond the list (effects, actions,
// the look, the framework) is the character's: it overrides the virtual operations below.
//
// The rows come from the tables of GameTableLookups.h, read through AbStateRows.h: an entry
// whose rows are missing or too short simply counts for nothing.

#include <cstdint>
#include <list>
#include <vector>

#include "client/characters/AbStateRows.h"

// One abnormal state held by a character.
struct AbStateEntry {
    std::uint16_t m_usId = 0;
    float m_fRemainingTime = 0.0f;                      // seconds; negative = no countdown
    std::uint32_t m_uiEffect = 0;                       // handle of the first effect, 0 = none
    std::uint32_t m_uiSecondEffect = 0;                 // handle of the second effect, 0 = none
    std::uint8_t m_ucFlag = 0;                          // the quiet flag the state came with
    std::uint16_t m_ausReserved[2] = {0, 0};            // kept, read by no one
    std::uint32_t m_uiStackCount = 0;                   // the stack count given, 0 = none
    char m_acEndEffectName[kAbStateNameSize + 1] = "-"; // the view row's end effect, "-" none
};

class AbStateHolder {
public:
    AbStateHolder();
    AbStateHolder(const AbStateHolder&) = delete;
    AbStateHolder& operator=(const AbStateHolder&) = delete;

    // The operations of the base, in their order.

    // AddAbStateEffect
    //   Shows the effects of an entry that has just been listed (again). The holder's own
    //   only raises the counters (OnAbStateAdded); an override calls it first.
    virtual void AddAbStateEffect(AbStateEntry& kEntry, bool bSilent);

    // RemoveAbStateEffect
    //   Ends the effects of an entry that is about to go. The holder's own only lowers the
    //   counters (OnAbStateRemoved); an override calls it first. The entry is still listed;
    //   the holder unlinks and frees it after the call (and then runs EndAbStateKind), so an
    //   override neither frees it nor takes it off the list.
    virtual void RemoveAbStateEffect(AbStateEntry& kEntry, bool bSilent);

    // UpdateSpectralGlow
    //   Whether the player may see the character: here 1 when neither a hiding state
    //   (m_uiVisibleFlag 0) nor stealth (m_uiNotStealthed 0) is held, else 0. The character
    //   adds its own exceptions.
    virtual std::uint32_t UpdateSpectralGlow();

    // BeginAbStateAction
    //   An abnormal state starts: adds it (AddAbState) and plays its action; true when it was
    //   newly added.
    virtual bool BeginAbStateAction(std::uint16_t usId, float fRemainingTime,
                                    std::uint32_t uiFlag) = 0;

    // EndAbStateAction
    //   An abnormal state ends: its action stops and the entry is removed.
    virtual void EndAbStateAction(std::uint16_t usId) = 0;

    virtual ~AbStateHolder();

    // The list.

    // AddAbState
    //   With an entry of the id listed, only its remaining time becomes fTime, and its effects
    //   are added again (AddAbStateEffect) when the view row's refresh byte is 1; false.
    //   Otherwise a new entry (the id, fTime, the flag ucQuiet) is appended; a kind-289 state
    //   of the player's character shows the guild-quit panel and sets the guild's quit flag;
    //   AddAbStateEffect(entry, ucQuiet != 0) runs; a non-zero view row colour becomes
    //   m_uiAbStateColour; the view row's group puts the state in the buff or the debuff list.
    //   True.
    bool AddAbState(std::uint16_t usId, float fTime, std::uint8_t ucQuiet);

    // RemoveAbState
    //   The entry of the id: a kind-289 state of the player's character hides the panel and
    //   clears the flag; RemoveAbStateEffect(entry, bSilent); the entry leaves the buff lists,
    //   is unlinked and freed; the colour is recomputed from the entries left. False (nothing
    //   done) without an entry of the id.
    bool RemoveAbState(std::uint16_t usId, bool bSilent);

    // ClearAbStates
    //   Every entry, first to last, goes as in RemoveAbState, silently unless bWithEffects (with
    //   it, each state's end effect plays); m_uiAbStateColour becomes 0.
    void ClearAbStates(bool bWithEffects);

    // StepAbStateTimes
    //   A countdown step at the time fNow: subtracts (fNow - m_fAbStateTickTime) from every
    //   remaining time that is not negative, then stores fNow. The first step (the tick time
    //   still -1.0) only stores fNow.
    void StepAbStateTimes(float fNow);

    // FindAbState
    //   The entry of the id, or null.
    AbStateEntry* FindAbState(std::uint16_t usId);
    const AbStateEntry* FindAbState(std::uint16_t usId) const;

    // GetAbStateList
    //   The entries, in the order they were added.
    const std::list<AbStateEntry>& GetAbStateList() const { return m_kAbStateList; }

    // HasAbStateKind
    //   Whether an entry's AbState row has the kind.
    bool HasAbStateKind(std::uint32_t uiKind) const;

    // FirstAbStateKindIs
    //   Whether the first entry that has an AbState row (with a kind) has the kind; false
    //   without such an entry.
    bool FirstAbStateKindIs(std::uint32_t uiKind) const;

    // FindAbStateBySubType
    //   The first entry whose AbState row names a SubAbState row of the type, or null.
    AbStateEntry* FindAbStateBySubType(std::uint32_t uiType);

    // HasAbStateSubType
    //   Whether FindAbStateBySubType finds an entry.
    bool HasAbStateSubType(std::uint32_t uiType);

    // CollectAbStateIcons
    //   Appends to kList every entry, in order, whose view row names an icon (not "-").
    void CollectAbStateIcons(std::vector<const AbStateEntry*>& kList) const;

    // EndAbStateKind
    //   The end handling of a state of the kind, run once its entry has gone (RemoveAbState,
    //   ClearAbStates):
    //     367: OnSpeedTrailEnd.
    //     372: each entry of kind 376 gets the second effect of its view row
    //          (ReplaceAbStateEffect).
    //     373: m_uiVisibleFlag 1 (0 while a hiding state is held), OnSpectralEnd, and for a
    //          character other than the player's, ShowAbStateEntryEffects for every entry
    //          left.
    //     374: RefreshAbStateWindow for the player's character.
    //     376: UnlockLook, then ReequipRecordItems.
    //   372, 373, 374 and the re-equip of 376 run only while not IsDestroying; 368 to 371, 375
    //   and every other kind do nothing.
    virtual void EndAbStateKind(std::uint32_t uiKind);

    // The counters (read-only).
    float GetAbStateTickTime() const { return m_fAbStateTickTime; }
    std::uint32_t GetAbEffect19Count() const { return m_uiAbEffect19Count; }
    std::uint32_t GetAbEffect25Count() const { return m_uiAbEffect25Count; }
    std::uint32_t GetAbEffect38Count() const { return m_uiAbEffect38Count; }
    std::uint32_t GetVisibleFlag() const { return m_uiVisibleFlag; }
    std::uint32_t GetNotStealthed() const { return m_uiNotStealthed; }
    std::uint32_t GetAbKind335Count() const { return m_uiAbKind335Count; }
    std::uint32_t GetAbKind337Count() const { return m_uiAbKind337Count; }
    std::uint32_t GetAbKind336Count() const { return m_uiAbKind336Count; }
    std::uint32_t GetAbStateColour() const { return m_uiAbStateColour; }

protected:
    // What the holder asks of the character that owns it.

    // IsDestroying
    //   Whether the character is being destroyed (m_bDestroying); false here.
    virtual bool IsDestroying() const;

    // IsMainCharHolder
    //   Whether the holder is the player's own character; false here.
    virtual bool IsMainCharHolder() const;

    // GetHolderHandle
    //   The character's handle for the buff lists; 65535 here.
    virtual std::uint16_t GetHolderHandle() const;

    // The end-handling steps beyond the list, one per rule; each does nothing here.

    // OnSpeedTrailEnd
    //   Kind 367: the speed-trail flag is cleared and the queue's SetAnimSpeed runs.
    virtual void OnSpeedTrailEnd();

    // ReplaceAbStateEffect
    //   Kind 372, for each entry of kind 376 that has a view row: the entry's effect is
    //   replaced by the row's second effect pcEffectName (null when the row names none)
    //   attached by uiAttachKind (0 when the row has none).
    virtual void ReplaceAbStateEffect(AbStateEntry& kEntry, const char* pcEffectName,
                                      std::uint32_t uiAttachKind);

    // OnSpectralEnd
    //   Kind 373: the part set's glow flag is cleared and the skinning shader state switched
    //   back (for a riding or house-state character).
    virtual void OnSpectralEnd();

    // ShowAbStateEntryEffects
    //   Kind 373, for a character other than the player's, for every entry left: its effects
    //   are shown again when they have not finished.
    virtual void ShowAbStateEntryEffects(AbStateEntry& kEntry);

    // RefreshAbStateWindow
    //   Kind 374, for the player's character: the in-game framework refreshes its window.
    virtual void RefreshAbStateWindow();

    // UnlockLook
    //   Kind 376: the part set's look lock is cleared (CharLook::SetLookLocked).
    virtual void UnlockLook();

    // ReequipRecordItems
    //   Kind 376, while not being destroyed: the part set re-equips its record items
    //   (CharLook::RefreshRecordItems).
    virtual void ReequipRecordItems();

    // OnAbStateAdded
    //   Raises the counters for a listed (or about to be listed) entry: the kind counts 335,
    //   336, 337, the sub-state effect counts 19, 25, 38, and the hiding (75, 199) and stealth
    //   (77) flags. The counts are taken from the entries, so adding an entry again changes
    //   nothing.
    void OnAbStateAdded(const AbStateEntry& kEntry);

    // OnAbStateRemoved
    //   Lowers the counters for an entry that is going (as if it were gone).
    void OnAbStateRemoved(const AbStateEntry& kEntry);

    float m_fAbStateTickTime = -1.0f;
    std::list<AbStateEntry> m_kAbStateList;
    std::uint32_t m_uiAbEffect19Count = 0;
    std::uint32_t m_uiAbEffect25Count = 0;
    std::uint32_t m_uiAbEffect38Count = 0;
    std::uint32_t m_uiVisibleFlag = 1;
    std::uint32_t m_uiNotStealthed = 1;
    std::uint32_t m_uiAbKind335Count = 0;
    std::uint32_t m_uiAbKind337Count = 0;
    std::uint32_t m_uiAbKind336Count = 0;
    std::uint32_t m_uiAbStateColour = 0;

private:
    // RecountAbStates
    //   Counts the listed entries without pkLeaving, and pkJoining when it is not listed, into
    //   the counters; the flags change only for an entry of their kinds.
    void RecountAbStates(const AbStateEntry* pkJoining, const AbStateEntry* pkLeaving);

    // TakeAbState
    //   RemoveAbState's steps for the listed entry at the iterator.
    void TakeAbState(std::list<AbStateEntry>::iterator kAt, bool bSilent);

    // RecomputeAbStateColour
    //   m_uiAbStateColour from the last entry, in order, whose view row colour is non-zero;
    //   0 without one.
    void RecomputeAbStateColour();
};
