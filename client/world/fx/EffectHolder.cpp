#include "client/world/fx/EffectHolder.h"

#include <algorithm>
#include <utility>

#include "client/world/fx/EffectHolderHooks.h"

EffectHolder::EffectHolder() : m_bAttachEffEnabled(1) {}

// EffectHolder::~EffectHolder
//   The list is moved out first: each effect leaves its holder's list as the manager deletes
//   it, which must not change the list being walked. Then the effects the character still
//   owns without being listed (plain effects it started) let go of it.
EffectHolder::~EffectHolder() {
    std::vector<AttachEff*> kEffects = std::move(m_kAttachEffList);
    m_kAttachEffList.clear();
    EffectHolderHooks& kHooks = GetEffectHolderHooks();
    for (AttachEff* pkEffect : kEffects) {
        kHooks.RemoveEffect(pkEffect);
    }
    kHooks.OnHolderDestroyed(this);
}

void EffectHolder::Add(AttachEff* pkEffect) {
    m_kAttachEffList.push_back(pkEffect);
    GetEffectHolderHooks().SetEffectVisible(pkEffect, m_bAttachEffEnabled != 0);
}

void EffectHolder::Remove(AttachEff* pkEffect) {
    const auto kAt = std::find(m_kAttachEffList.begin(), m_kAttachEffList.end(), pkEffect);
    if (kAt != m_kAttachEffList.end()) {
        m_kAttachEffList.erase(kAt);
    }
}

// EffectHolder::SetVisible
//   Walked by index, so that an effect leaving the list on the way cannot break the walk.
void EffectHolder::SetVisible(bool bVisible) {
    const std::uint8_t bEnabled = bVisible ? 1 : 0;
    if (m_bAttachEffEnabled == bEnabled) {
        return;
    }
    m_bAttachEffEnabled = bEnabled;
    EffectHolderHooks& kHooks = GetEffectHolderHooks();
    for (std::size_t i = 0; i < m_kAttachEffList.size(); i++) {
        kHooks.SetEffectVisible(m_kAttachEffList[i], bVisible);
    }
}

bool EffectHolder::Contains(const AttachEff* pkEffect) const {
    return std::find(m_kAttachEffList.begin(), m_kAttachEffList.end(), pkEffect) !=
           m_kAttachEffList.end();
}
