/*
 * Keeps the list of states held by a character and derives from it the effect and kind counters,
 * the visibility and stealth flags and the state colour. AddAbState appends an entry and then runs
 * its effect step, while RemoveAbState and ClearAbStates both go through TakeAbState, which runs
 * the effect step, erases the entry and then ends its kind. The base effect steps lead to
 * RecountAbStates, which rebuilds the counters from the list. What a state means is looked up by
 * its id in the table rows, and windows and guild state are reached through hooks.
 */
#include "client/characters/AbStateHolder.h"

#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"

namespace {

constexpr std::uint32_t kGuildQuitKind = 289;
constexpr std::uint32_t kSpeedTrailKind = 367;
constexpr std::uint32_t kEffectSwapKind = 372;
constexpr std::uint32_t kSpectralKind = 373;
constexpr std::uint32_t kFrameWorkKind = 374;
constexpr std::uint32_t kLookLockKind = 376;

// Holding a state of either kind makes RecountAbStates clear m_uiVisibleFlag; the flag returns
// only when neither kind is left.
bool IsHidingKind(std::uint32_t uiKind) {
    return uiKind == 75 || uiKind == 199;
}

bool IsStealthKind(std::uint32_t uiKind) {
    return uiKind == 77;
}

// What the rows of a state make it count for.
struct AbStateTraits {
    bool m_bHasKind = false;
    std::uint32_t m_uiKind = 0;
    bool m_bEffect19 = false;
    bool m_bEffect25 = false;
    bool m_bEffect38 = false;
};

// TraitsOf
//   The kind of the state's AbState row and the effects its SubAbState row names: effect 19
//   (or type 67 or 68), effect 25 (or type 67) and effect 38 in any of the four slots.
AbStateTraits TraitsOf(std::uint16_t usId) {
    AbStateTraits kTraits;
    // The kind is read ahead of the sub-state row, so a state without such a row still reports its
    // kind.
    kTraits.m_bHasKind = GetAbStateKind(usId, kTraits.m_uiKind);
    const std::uint8_t* pucSubState = GetAbStateSubStateRow(usId);
    if (pucSubState == nullptr) {
        return kTraits;
    }
    std::uint32_t uiType = 0;
    if (RowU32(pucSubState, kSubAbStateTypeOffset, uiType)) {
        kTraits.m_bEffect19 = uiType == 67 || uiType == 68;
        kTraits.m_bEffect25 = uiType == 67;
    }
    for (const std::uint32_t uiOffset : kSubAbStateEffectOffsets) {
        std::uint32_t uiEffect = 0;
        if (!RowU32(pucSubState, uiOffset, uiEffect)) {
            continue;
        }
        // These are flags, not tallies: a state that names effect 19 in two slots, or has type 68
        // as well, still counts once.
        kTraits.m_bEffect19 = kTraits.m_bEffect19 || uiEffect == 19;
        kTraits.m_bEffect25 = kTraits.m_bEffect25 || uiEffect == 25;
        kTraits.m_bEffect38 = kTraits.m_bEffect38 || uiEffect == 38;
    }
    return kTraits;
}

// A state whose kind can't be read matches no kind, not even 0.
bool KindOfIs(std::uint16_t usId, std::uint32_t uiKind) {
    std::uint32_t uiHeld = 0;
    return GetAbStateKind(usId, uiHeld) && uiHeld == uiKind;
}

} // namespace

AbStateHolder::AbStateHolder() = default;

AbStateHolder::~AbStateHolder() = default;

void AbStateHolder::AddAbStateEffect(AbStateEntry& kEntry, bool /*bSilent*/) {
    OnAbStateAdded(kEntry);
}

void AbStateHolder::RemoveAbStateEffect(AbStateEntry& kEntry, bool /*bSilent*/) {
    OnAbStateRemoved(kEntry);
}

// Gives 1 only while both flags are set, so either a hiding or a stealth state turns it to 0.
std::uint32_t AbStateHolder::UpdateSpectralGlow() {
    return m_uiVisibleFlag != 0 && m_uiNotStealthed != 0 ? 1u : 0u;
}

// Returns true only when a new entry is made. An id already held gets its time replaced and keeps
// its place in the list; its effect step runs again only if the view row's refresh value is 1, and
// the windows are not told a second time.
bool AbStateHolder::AddAbState(std::uint16_t usId, float fTime, std::uint8_t ucQuiet) {
    if (AbStateEntry* pkHeld = FindAbState(usId)) {
        pkHeld->m_fRemainingTime = fTime;
        std::uint8_t ucRefresh = 0;
        if (RowU8(GetAbStateViewInfo(usId), kAbStateViewRefreshOffset, ucRefresh) &&
            ucRefresh == 1) {
            AddAbStateEffect(*pkHeld, ucQuiet != 0);
        }
        return false;
    }

    // The entry is listed before its effect step runs, and RecountAbStates relies on its address
    // to avoid counting it twice. A std::list keeps that address valid while other entries come
    // and go.
    AbStateEntry& kEntry = m_kAbStateList.emplace_back();
    kEntry.m_usId = usId;
    kEntry.m_fRemainingTime = fTime;
    kEntry.m_ucFlag = ucQuiet;
    // The panel and the guild flag are the player's own.
    if (KindOfIs(usId, kGuildQuitKind) && IsMainCharHolder()) {
        GetCharWindowHooks().ShowGuildQuitPanel(true);
        GetCharSocialHooks().SetGuildQuitFlag(true);
    }
    AddAbStateEffect(kEntry, ucQuiet != 0);

    std::uint32_t uiColour = 0;
    // Colour 0 means the state brings none, so the earlier colour stays. The newest coloured state
    // wins, the same order that RecomputeAbStateColour follows.
    if (GetAbStateViewColour(usId, uiColour) && uiColour != 0) {
        m_uiAbStateColour = uiColour;
    }
    switch (GetAbStateViewGroup(usId)) {
    case AbStateGroup::Buff:
        GetCharWindowHooks().AddToBuffList(GetHolderHandle(), usId);
        break;
    case AbStateGroup::Debuff:
        GetCharWindowHooks().AddToDebuffList(GetHolderHandle(), usId);
        break;
    case AbStateGroup::None:
        break;
    }
    return true;
}

bool AbStateHolder::RemoveAbState(std::uint16_t usId, bool bSilent) {
    for (auto kAt = m_kAbStateList.begin(); kAt != m_kAbStateList.end(); ++kAt) {
        if (kAt->m_usId == usId) {
            // The iterator is dead after this call, so the loop must not go on. The colour is
            // worked out afterwards so that the removed state no longer contributes.
            TakeAbState(kAt, bSilent);
            RecomputeAbStateColour();
            return true;
        }
    }
    return false;
}

void AbStateHolder::ClearAbStates(bool bWithEffects) {
    while (!m_kAbStateList.empty()) {
        // The argument is inverted because TakeAbState expects a silent flag. The front is fetched
        // anew each time since the previous iterator was erased.
        TakeAbState(m_kAbStateList.begin(), !bWithEffects);
    }
    m_uiAbStateColour = 0;
}

// The order matters: the effect step runs while the entry is still listed, the erase follows, and
// EndAbStateKind comes last so that its walks over the list see only the states that remain.
void AbStateHolder::TakeAbState(std::list<AbStateEntry>::iterator kAt, bool bSilent) {
    // The id and kind are copied out first because the entry is destroyed before the last steps
    // use them.
    const std::uint16_t usId = kAt->m_usId;
    std::uint32_t uiKind = 0;
    const bool bHasKind = GetAbStateKind(usId, uiKind);
    if (bHasKind && uiKind == kGuildQuitKind && IsMainCharHolder()) {
        GetCharWindowHooks().ShowGuildQuitPanel(false);
        GetCharSocialHooks().SetGuildQuitFlag(false);
    }

    const AbStateEntry* pkEntry = &*kAt;
    RemoveAbStateEffect(*kAt, bSilent);
    // Found again by its address: the character's step may have changed the list around it.
    for (auto kEntry = m_kAbStateList.begin(); kEntry != m_kAbStateList.end(); ++kEntry) {
        if (&*kEntry == pkEntry) {
            m_kAbStateList.erase(kEntry);
            break;
        }
    }

    // The windows drop the state they listed when it was added.
    if (GetAbStateViewGroup(usId) != AbStateGroup::None) {
        GetCharWindowHooks().RemoveFromBuffLists(GetHolderHandle(), usId);
    }
    if (bHasKind) {
        EndAbStateKind(uiKind);
    }
}

// The last coloured entry in the list decides. With colours 5, 0 and 9 the result is 9; once the 9
// is removed it falls back to 5.
void AbStateHolder::RecomputeAbStateColour() {
    m_uiAbStateColour = 0;
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        std::uint32_t uiColour = 0;
        if (GetAbStateViewColour(kEntry.m_usId, uiColour) && uiColour != 0) {
            m_uiAbStateColour = uiColour;
        }
    }
}

void AbStateHolder::StepAbStateTimes(float fNow) {
    // -1 marks that no step has happened yet, so the first call only records the time.
    if (m_fAbStateTickTime != -1.0f) {
        const float fElapsed = fNow - m_fAbStateTickTime;
        for (AbStateEntry& kEntry : m_kAbStateList) {
            // A time below zero is left alone. With 0.5 remaining and 1.0 elapsed it becomes -0.5
            // and then stays there; the entry itself is not removed here.
            if (kEntry.m_fRemainingTime >= 0.0f) {
                kEntry.m_fRemainingTime -= fElapsed;
            }
        }
    }
    m_fAbStateTickTime = fNow;
}

// Ids are unique in the list because AddAbState reuses a held entry. The pointer is good until
// that entry is erased, and null means the id isn't held.
AbStateEntry* AbStateHolder::FindAbState(std::uint16_t usId) {
    for (AbStateEntry& kEntry : m_kAbStateList) {
        if (kEntry.m_usId == usId) {
            return &kEntry;
        }
    }
    return nullptr;
}

const AbStateEntry* AbStateHolder::FindAbState(std::uint16_t usId) const {
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        if (kEntry.m_usId == usId) {
            return &kEntry;
        }
    }
    return nullptr;
}

bool AbStateHolder::HasAbStateKind(std::uint32_t uiKind) const {
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        if (KindOfIs(kEntry.m_usId, uiKind)) {
            return true;
        }
    }
    return false;
}

// The first entry whose kind can be read decides alone. For entries with no kind, 77 and 75 in
// that order, 77 gives true and 75 gives false.
bool AbStateHolder::FirstAbStateKindIs(std::uint32_t uiKind) const {
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        std::uint32_t uiHeld = 0;
        if (GetAbStateKind(kEntry.m_usId, uiHeld)) {
            return uiHeld == uiKind;
        }
    }
    return false;
}

AbStateEntry* AbStateHolder::FindAbStateBySubType(std::uint32_t uiType) {
    for (AbStateEntry& kEntry : m_kAbStateList) {
        std::uint32_t uiHeld = 0;
        if (RowU32(GetAbStateSubStateRow(kEntry.m_usId), kSubAbStateTypeOffset, uiHeld) &&
            uiHeld == uiType) {
            return &kEntry;
        }
    }
    return nullptr;
}

bool AbStateHolder::HasAbStateSubType(std::uint32_t uiType) {
    return FindAbStateBySubType(uiType) != nullptr;
}

// Appends to kList without clearing it. The pointers refer to the holder's own entries, so they
// must not be kept past a removal.
void AbStateHolder::CollectAbStateIcons(std::vector<const AbStateEntry*>& kList) const {
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        char acIcon[kAbStateNameSize + 1];
        if (ReadAbStateRowName(GetAbStateViewInfo(kEntry.m_usId), kAbStateViewActionOffset,
                               acIcon) &&
            !IsAbStateNameNone(acIcon)) {
            kList.push_back(&kEntry);
        }
    }
}

// Called by TakeAbState once the ended entry is out of the list. The speed trail and the look
// unlock are handled even during destruction; the other steps are skipped then.
void AbStateHolder::EndAbStateKind(std::uint32_t uiKind) {
    switch (uiKind) {
    case kSpeedTrailKind:
        OnSpeedTrailEnd();
        break;
    case kEffectSwapKind:
        if (IsDestroying()) {
            break;
        }
        // When the swap kind ends, each look-lock state still held is given the second effect of
        // its view row, or a null name if the row has none.
        for (AbStateEntry& kEntry : m_kAbStateList) {
            const std::uint8_t* pucView = GetAbStateViewInfo(kEntry.m_usId);
            if (pucView == nullptr || !KindOfIs(kEntry.m_usId, kLookLockKind)) {
                continue;
            }
            char acEffect[kAbStateNameSize + 1];
            const bool bNamed =
                ReadAbStateRowName(pucView, kAbStateViewSecondEffectOffset, acEffect) &&
                !IsAbStateNameNone(acEffect);
            std::uint32_t uiAttachKind = 0;
            RowU32(pucView, kAbStateViewSecondAttachOffset, uiAttachKind);
            ReplaceAbStateEffect(kEntry, bNamed ? acEffect : nullptr, uiAttachKind);
        }
        break;
    case kSpectralKind: {
        if (IsDestroying()) {
            break;
        }
        bool bHidden = false;
        for (const AbStateEntry& kEntry : m_kAbStateList) {
            std::uint32_t uiHeld = 0;
            bHidden = bHidden || (GetAbStateKind(kEntry.m_usId, uiHeld) && IsHidingKind(uiHeld));
        }
        // Ending the spectral kind shows the character again unless a hiding state remains: with
        // kind 75 still held the flag is 0. It is set before OnSpectralEnd, so that step already
        // sees the new value.
        m_uiVisibleFlag = bHidden ? 0u : 1u;
        OnSpectralEnd();
        if (!IsMainCharHolder()) {
            for (AbStateEntry& kEntry : m_kAbStateList) {
                ShowAbStateEntryEffects(kEntry);
            }
        }
        break;
    }
    case kFrameWorkKind:
        if (!IsDestroying() && IsMainCharHolder()) {
            RefreshAbStateWindow();
        }
        break;
    case kLookLockKind:
        UnlockLook();
        if (!IsDestroying()) {
            ReequipRecordItems();
        }
        break;
    default:
        break;
    }
}

// With this answer and the one below, the steps reserved for a living main character split:
// destruction never blocks them, but the main-character test does.
bool AbStateHolder::IsDestroying() const {
    return false;
}

bool AbStateHolder::IsMainCharHolder() const {
    return false;
}

std::uint16_t AbStateHolder::GetHolderHandle() const {
    return 0xFFFF;
}

void AbStateHolder::OnSpeedTrailEnd() {}

void AbStateHolder::ReplaceAbStateEffect(AbStateEntry& /*kEntry*/, const char* /*pcEffectName*/,
                                         std::uint32_t /*uiAttachKind*/) {}

void AbStateHolder::OnSpectralEnd() {}

void AbStateHolder::ShowAbStateEntryEffects(AbStateEntry& /*kEntry*/) {}

void AbStateHolder::RefreshAbStateWindow() {}

void AbStateHolder::UnlockLook() {}

void AbStateHolder::ReequipRecordItems() {}

void AbStateHolder::OnAbStateAdded(const AbStateEntry& kEntry) {
    RecountAbStates(&kEntry, nullptr);
}

void AbStateHolder::OnAbStateRemoved(const AbStateEntry& kEntry) {
    RecountAbStates(nullptr, &kEntry);
}

// Counts from zero instead of adding and subtracting, so running the add step again for a
// refreshed state can't make the counters drift. pkLeaving is still listed at this point and is
// skipped by address.
void AbStateHolder::RecountAbStates(const AbStateEntry* pkJoining, const AbStateEntry* pkLeaving) {
    m_uiAbEffect19Count = 0;
    m_uiAbEffect25Count = 0;
    m_uiAbEffect38Count = 0;
    m_uiAbKind335Count = 0;
    m_uiAbKind337Count = 0;
    m_uiAbKind336Count = 0;
    bool bHiding = false;
    bool bStealth = false;
    const auto Count = [&](const AbStateEntry& kEntry) {
        const AbStateTraits kTraits = TraitsOf(kEntry.m_usId);
        m_uiAbEffect19Count += kTraits.m_bEffect19 ? 1u : 0u;
        m_uiAbEffect25Count += kTraits.m_bEffect25 ? 1u : 0u;
        m_uiAbEffect38Count += kTraits.m_bEffect38 ? 1u : 0u;
        // Effects are counted before this test, so a state without a readable kind still adds to
        // the effect counters.
        if (!kTraits.m_bHasKind) {
            return;
        }
        m_uiAbKind335Count += kTraits.m_uiKind == 335 ? 1u : 0u;
        m_uiAbKind337Count += kTraits.m_uiKind == 337 ? 1u : 0u;
        m_uiAbKind336Count += kTraits.m_uiKind == 336 ? 1u : 0u;
        bHiding = bHiding || IsHidingKind(kTraits.m_uiKind);
        bStealth = bStealth || IsStealthKind(kTraits.m_uiKind);
    };
    bool bJoiningListed = false;
    for (const AbStateEntry& kEntry : m_kAbStateList) {
        if (&kEntry == pkLeaving) {
            continue;
        }
        bJoiningListed = bJoiningListed || &kEntry == pkJoining;
        Count(kEntry);
    }
    // Covers a joining entry that isn't in the list; one added by AddAbState was already counted
    // in the loop.
    if (pkJoining != nullptr && !bJoiningListed) {
        Count(*pkJoining);
    }

    // The two flags follow their own kinds only: the spectral state sets the visible flag too.
    const AbStateEntry* pkChanged = pkJoining != nullptr ? pkJoining : pkLeaving;
    std::uint32_t uiKind = 0;
    if (pkChanged == nullptr || !GetAbStateKind(pkChanged->m_usId, uiKind)) {
        return;
    }
    if (IsHidingKind(uiKind)) {
        // The flag looks at all the states counted, not just the changed one. With 75 and 199
        // held, removing 75 leaves it at 0, and removing 199 as well sets it to 1.
        m_uiVisibleFlag = bHiding ? 0u : 1u;
    }
    if (IsStealthKind(uiKind)) {
        m_uiNotStealthed = bStealth ? 0u : 1u;
    }
}
