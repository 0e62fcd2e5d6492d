/*
 * Sorts the effects reaching a point of the scene into three index-ordered lists and two single
 * slots, and hands them out again by kind. Lights are told from texture effects by their effect
 * type, and texture effects are then placed by their texture type. Entries own the next entry but
 * not their effect. Adding and removing read the index of effects already listed, so an effect
 * must be removed before it is destroyed.
 */
#include "engine/core/scene/NiDynamicEffectState.h"

#include <new>

#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiTextureEffect.h"

namespace {

// Effect types below this one are lights.
constexpr int FIRST_NON_LIGHT_TYPE = 4;

} // namespace

NiDynamicEffectState::NiDynamicEffectState()
    : m_bMultiTexture(false), m_pkEnvMap(nullptr), m_pkFogMap(nullptr) {}

NiDynamicEffectState::~NiDynamicEffectState() {
    ListFree(m_spLightList);
    ListFree(m_spProjLightList);
    ListFree(m_spProjShadowList);
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const {
    // The caller takes the copy into a NiRefPtr; a copy that cannot be completed goes again.
    std::unique_ptr<NiDynamicEffectState> spCopy(new (std::nothrow) NiDynamicEffectState);
    // The checks stop at the first failure, and spCopy then frees whatever lists were already
    // copied.
    if (!spCopy || !ListCopy(m_spLightList, spCopy->m_spLightList) ||
        !ListCopy(m_spProjLightList, spCopy->m_spProjLightList) ||
        !ListCopy(m_spProjShadowList, spCopy->m_spProjShadowList)) {
        return nullptr;
    }
    spCopy->m_bMultiTexture = m_bMultiTexture;
    spCopy->m_pkEnvMap = m_pkEnvMap;
    spCopy->m_pkFogMap = m_pkFogMap;
    return spCopy.release();
}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* pkEffect) {
    if (!pkEffect) {
        return;
    }
    if (pkEffect->GetEffectType() < FIRST_NON_LIGHT_TYPE) {
        // Effect types 0 to 3 end here and leave the texture flag untouched.
        ListInsertSorted(m_spLightList, pkEffect);
        return;
    }

    // Only texture effects have a type of 4 or more; anything else claiming one is ignored.
    NiTextureEffect* pkTexture = NiDynamicCast<NiTextureEffect>(pkEffect);
    if (!pkTexture) {
        return;
    }
    switch (pkTexture->GetTextureType()) {
    case NiTextureEffect::PROJECTED_LIGHT:
        ListInsertSorted(m_spProjLightList, pkEffect);
        break;
    case NiTextureEffect::PROJECTED_SHADOW:
        ListInsertSorted(m_spProjShadowList, pkEffect);
        break;
    case NiTextureEffect::ENVIRONMENT_MAP:
        m_pkEnvMap = pkEffect;
        break;
    case NiTextureEffect::FOG_MAP:
        m_pkFogMap = pkEffect;
        break;
    default:
        break;
    }
    m_bMultiTexture = true;
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* pkEffect) {
    if (!pkEffect) {
        return;
    }
    if (pkEffect->GetEffectType() < FIRST_NON_LIGHT_TYPE) {
        ListRemove(m_spLightList, pkEffect);
        return;
    }

    // The texture type is read afresh, so it must still be the one the effect was added under;
    // otherwise the search goes to a different list or slot.
    NiTextureEffect* pkTexture = NiDynamicCast<NiTextureEffect>(pkEffect);
    if (!pkTexture) {
        return;
    }
    switch (pkTexture->GetTextureType()) {
    case NiTextureEffect::PROJECTED_LIGHT:
        ListRemove(m_spProjLightList, pkEffect);
        break;
    case NiTextureEffect::PROJECTED_SHADOW:
        ListRemove(m_spProjShadowList, pkEffect);
        break;
    case NiTextureEffect::ENVIRONMENT_MAP:
        // A later map may have taken the slot, and removing the earlier one must not clear it.
        if (m_pkEnvMap == pkEffect) {
            m_pkEnvMap = nullptr;
        }
        break;
    case NiTextureEffect::FOG_MAP:
        if (m_pkFogMap == pkEffect) {
            m_pkFogMap = nullptr;
        }
        break;
    default:
        break;
    }
    // Worked out from what is left: with a projected light and a fog map held, removing the fog
    // map keeps the flag true, and removing the light as well makes it false.
    m_bMultiTexture = m_spProjLightList || m_spProjShadowList || m_pkEnvMap || m_pkFogMap;
}

NiDynamicEffect* NiDynamicEffectState::GetNextLight(Iterator& kPos) const {
    if (!kPos) {
        return nullptr;
    }
    NiDynamicEffect* pkEffect = kPos->m_pkItem;
    // Moves on before returning, so kPos already names the following entry, or null after the last
    // one.
    kPos = kPos->m_spNext.get();
    return pkEffect;
}

NiTextureEffect* NiDynamicEffectState::GetEnvironmentMap() const {
    // The cast holds because AddEffect fills the slot only after its dynamic cast to
    // NiTextureEffect succeeded, and Copy takes the slot over unchanged.
    return static_cast<NiTextureEffect*>(m_pkEnvMap);
}

NiTextureEffect* NiDynamicEffectState::GetFogMap() const {
    return static_cast<NiTextureEffect*>(m_pkFogMap);
}

NiTextureEffect* NiDynamicEffectState::GetNextProjLight(Iterator& kPos) const {
    // Only texture effects of the matching type enter the projection lists.
    return static_cast<NiTextureEffect*>(GetNextLight(kPos));
}

NiTextureEffect* NiDynamicEffectState::GetNextProjShadow(Iterator& kPos) const {
    return static_cast<NiTextureEffect*>(GetNextLight(kPos));
}

// pkLink points at the owning pointer itself, either the head or some entry's m_spNext, so
// inserting at the front, in the middle or at the end is the same step. With indices 2, 5, 9 and a
// new 7, the walk stops at the link that owns 9.
void NiDynamicEffectState::ListInsertSorted(List& kList, NiDynamicEffect* pkEffect) {
    const std::int32_t iIndex = pkEffect->GetIndex();
    // Walk to the first link whose entry has an index >= iIndex (or the end).
    List* pkLink = &kList;
    while (*pkLink && (*pkLink)->m_pkItem->GetIndex() < iIndex) {
        pkLink = &(*pkLink)->m_spNext;
    }
    if (*pkLink && (*pkLink)->m_pkItem->GetIndex() == iIndex) {
        return;
    }
    List spItem(new (std::nothrow) ListItem);
    if (!spItem) {
        return;
    }
    spItem->m_pkItem = pkEffect;
    // The rest of the list moves into the new entry first; overwriting *pkLink before that would
    // free every entry behind it.
    spItem->m_spNext = std::move(*pkLink);
    *pkLink = std::move(spItem);
}

void NiDynamicEffectState::ListRemove(List& kList, NiDynamicEffect* pkEffect) {
    const std::int32_t iIndex = pkEffect->GetIndex();
    List* pkLink = &kList;
    while (*pkLink && (*pkLink)->m_pkItem->GetIndex() < iIndex) {
        pkLink = &(*pkLink)->m_spNext;
    }
    // The entry is matched by index, not by pointer. Because the list is ascending, the walk can
    // stop at the first index that is not lower.
    if (*pkLink && (*pkLink)->m_pkItem->GetIndex() == iIndex) {
        // spGone keeps the entry alive while its successor moves into the link, then frees it at
        // the end of the block.
        List spGone = std::move(*pkLink);
        *pkLink = std::move(spGone->m_spNext);
    }
}

bool NiDynamicEffectState::ListCopy(const List& kList, List& kCopy) {
    // Appends at the tail, so the sorted order carries over without comparing indices. kCopy is
    // expected to be empty.
    List* pkTail = &kCopy;
    for (const ListItem* pkItem = kList.get(); pkItem; pkItem = pkItem->m_spNext.get()) {
        pkTail->reset(new (std::nothrow) ListItem);
        if (!*pkTail) {
            ListFree(kCopy);
            return false;
        }
        (*pkTail)->m_pkItem = pkItem->m_pkItem;
        pkTail = &(*pkTail)->m_spNext;
    }
    return true;
}

void NiDynamicEffectState::ListFree(List& kList) {
    // One entry at a time, so that a long list does not free itself recursively.
    while (kList) {
        // Detaching the successor first means the assignment below frees an entry whose m_spNext
        // is already null.
        List spNext = std::move(kList->m_spNext);
        kList = std::move(spNext);
    }
}
