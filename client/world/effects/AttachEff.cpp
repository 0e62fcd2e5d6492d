/*
 * Moves an effect's root with its target node on each Update, or places it by its owner's handle
 * when there is no node, and decides whether an aura may be seen. SetTarget stores the node and
 * enters the effect in the holder's list, and OnRemoved or the destructor takes it out again.
 * Update works in a fixed order: base update, check of the node, placement, then visibility, so
 * the aura rule is reached only while a node and a root exist.
 */
#include "client/world/effects/AttachEff.h"

#include <cmath>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTable.h"
#include "client/services/OptionSettings.h"
#include "client/shell/NameLookups.h"
#include "client/world/World.h"
#include "client/world/fx/EffectHolder.h"

namespace {

constexpr float kInFrontDistance = 30.0f;
constexpr float kInFrontHeight = 35.0f;
constexpr std::uint8_t kAuraHiddenMapKind = 2;

// Whether the current map's MapInfo row has the kind that hides auras.
bool IsAuraHiddenMap() {
    // The row's size is compared first, so a row too short to contain the map type is never read
    // past its end and counts as a map that shows auras.
    const std::uint8_t* pucRow = World::GetInstance().GetCurrentMapInfo();
    return pucRow && DataTable::GetRecordDataSizeOf(pucRow) > kMapInfoMapTypeOffset &&
           pucRow[kMapInfoMapTypeOffset] == kAuraHiddenMapKind;
}

} // namespace

AttachEff::AttachEff(NiNode* pkModel, bool bAfterImages, Char* pkOwner)
    : Effect(pkModel, bAfterImages, pkOwner), m_ucPlacementMode(kPlaceInFront),
      m_usOwnerHandle(0xFFFF), m_pkHolder(nullptr), m_ucAuraRule(0), m_ucPinned(0) {
    // These two fields belong to Effect, so they are set in the body. Together they make
    // IsFinished fall through to the controllers' end time.
    m_fDuration = -1.0f;
    m_ucLoop = 0;
}

AttachEff::~AttachEff() {
    if (m_pkHolder) {
        // Reached only if OnRemoved has not run, since that clears the pointer. The holder is a
        // plain pointer, so it must still exist whenever the field is set.
        m_pkHolder->Remove(this);
        m_pkHolder = nullptr;
    }
    m_usOwnerHandle = 0xFFFF;
    m_ucAuraRule = 0;
    m_spTarget = nullptr;
}

std::uint16_t AttachEff::GetOwnerHandle() const {
    return m_usOwnerHandle;
}

void AttachEff::SetOwnerHandle(std::uint16_t usHandle) {
    m_usOwnerHandle = usHandle;
}

void AttachEff::SetTarget(NiNode* pkNode, EffectHolder* pkHolder) {
    m_spTarget = pkNode;
    m_pkHolder = pkHolder;
    if (pkHolder) {
        pkHolder->Add(this);
    }
}

void AttachEff::Pin(bool bOn) {
    if (bOn && m_spRoot && m_spTarget) {
        m_spRoot->SetTranslate(m_spTarget->GetWorldTranslate());
    }
    m_ucPinned = bOn ? 1 : 0;
}

AttachEff::AuraView AttachEff::GetAuraView() const {
    // The option is tested before the owner, so switching auras off hides the effect even when its
    // character can no longer be found.
    if (GetGraphicOptionBlock().m_ucCharacterAura == 0) {
        return AuraView::kHide;
    }
    Char* pkOwner = CharManager::GetInstance().FindByHandle(m_usOwnerHandle);
    if (!pkOwner) {
        return AuraView::kKeep;
    }
    if (g_PKMAINCHAR && pkOwner == static_cast<Char*>(g_PKMAINCHAR)) {
        if (pkOwner->GetLookGlow() || pkOwner->IsTransformed()) {
            return AuraView::kHide;
        }
    } else if (pkOwner->UpdateSpectralGlow() == 0 || pkOwner->IsTransformed()) {
        return AuraView::kHide;
    }
    return IsAuraHiddenMap() ? AuraView::kHide : AuraView::kShow;
}

void AttachEff::Update(float fTime) {
    Effect::Update(fTime);

    // The character dropped or replaced the node: this effect holds the last reference.
    if (m_spTarget && m_spTarget->GetRefCount() == 1) {
        // Dropping the node here lets the same call continue with the placement by owner below,
        // without a frame at a stale node.
        m_spTarget = nullptr;
    }

    if (!m_spTarget) {
        Char* pkOwner = CharManager::GetInstance().FindByHandle(m_usOwnerHandle);
        if (!pkOwner) {
            return;
        }
        NiPoint3 kPoint = pkOwner->GetPosition();
        // Any mode other than kPlaceAtOwner counts as in front. With the owner at (100, 200, 0)
        // and a direction of (0, 1, 0), the point is (100, 230, 35).
        if (m_ucPlacementMode != kPlaceAtOwner) {
            kPoint =
                kPoint + m_kDirection * kInFrontDistance + NiPoint3(0.0f, 0.0f, kInFrontHeight);
        }
        SetPosition(kPoint);
        return;
    }

    if (!m_spRoot) {
        return;
    }
    if (!m_ucPinned) {
        m_spRoot->SetTranslate(m_spTarget->GetWorldTranslate());
    }
    // Pinning freezes the translation only; rotation and scale still follow the node.
    m_spRoot->SetRotate(m_spTarget->GetWorldRotate());
    // The root gets a positive scale even under a mirrored node: -1.5 becomes 1.5.
    m_spRoot->SetScale(std::fabs(m_spTarget->GetWorldScale()));

    if (m_ucAuraRule == 0) {
        SetVisible(true);
        return;
    }
    switch (GetAuraView()) {
    case AuraView::kShow:
        SetVisible(true);
        break;
    case AuraView::kHide:
        SetVisible(false);
        break;
    // Without an owner to judge by, the visibility stays as the last update left it.
    case AuraView::kKeep:
        break;
    }
}

bool AttachEff::IsFinished(float fTime) {
    if (m_ucFinished) {
        return true;
    }
    if (m_ucLoop) {
        return false;
    }
    // The comparison is strict. An effect started at 10.0 with duration -1 and a latest controller
    // end of 2.0 is still running at 12.0 and finished just after.
    const float fLimit = m_fDuration > 0.0f ? m_fDuration : m_kControllers.GetEndTime();
    return fTime - m_fStartTime > fLimit;
}

void AttachEff::OnRemoved(float /*fTime*/) {
    if (m_pkHolder) {
        m_pkHolder->Remove(this);
        m_pkHolder = nullptr;
    }
}
