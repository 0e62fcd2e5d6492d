#pragma once

#include <initializer_list>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiDynamicEffect;
class NiTextureEffect;

// The lights and texture effects that reach a point of the scene tree. Lights, projected
// lights and projected shadows are kept in lists sorted by the effects' creation index, one
// entry per index; the environment map and the fog map are single slots. The state holds no
// references on the effects: they live in the scene as objects of their own.
class NiDynamicEffectState : public NiRefObject {
public:
    // One entry of an effect list; a position of the iteration below.
    struct ListItem;
    using Iterator = const ListItem*;

    // NiDynamicEffectState
    //   No effects, no texture effects.
    NiDynamicEffectState();

    // ~NiDynamicEffectState
    //   Frees the entries of the three lists.
    ~NiDynamicEffectState() override;

    NiDynamicEffectState(const NiDynamicEffectState&) = delete;
    NiDynamicEffectState& operator=(const NiDynamicEffectState&) = delete;

    // Copy
    //   A new state with the same lists (new entries, same effects, same order), single slots
    //   and flag; it holds no reference yet (put it into a NiRefPtr). Null when memory runs
    //   out.
    NiDynamicEffectState* Copy() const;

    // AddEffect
    //   Sorts a light into the lights, a texture effect into the list or slot of its texture
    //   type (a second environment or fog map replaces the first); an index already listed
    //   changes nothing. Any texture effect sets the flag, also one of a type outside 0 to 3,
    //   which is kept nowhere. Nothing for null.
    void AddEffect(NiDynamicEffect* pkEffect);

    // RemoveEffect
    //   Takes the effect out of its list, or clears its single slot when the slot holds this
    //   very effect; a texture effect then leaves the flag set only while another texture
    //   effect remains. Nothing for null or an effect that is not held.
    void RemoveEffect(NiDynamicEffect* pkEffect);

    // HasTextureEffects
    //   Whether any texture effect has been added and not all were removed again.
    bool HasTextureEffects() const { return m_bMultiTexture; }

    // GetLightHeadPos / GetNextLight
    //   The first position of the lights, and the light at kPos, moving kPos on; null at the
    //   end. Lights come in ascending index order.
    Iterator GetLightHeadPos() const { return m_spLightList.get(); }
    NiDynamicEffect* GetNextLight(Iterator& kPos) const;

    // GetProjLightHeadPos / GetNextProjLight
    //   The projected lights, as above.
    Iterator GetProjLightHeadPos() const { return m_spProjLightList.get(); }
    NiTextureEffect* GetNextProjLight(Iterator& kPos) const;

    // GetProjShadowHeadPos / GetNextProjShadow
    //   The projected shadows, as above.
    Iterator GetProjShadowHeadPos() const { return m_spProjShadowList.get(); }
    NiTextureEffect* GetNextProjShadow(Iterator& kPos) const;

    // GetEnvironmentMap / GetFogMap
    //   The single environment and fog map, or null.
    NiTextureEffect* GetEnvironmentMap() const;
    NiTextureEffect* GetFogMap() const;

    // ForEachEffect
    //   Calls kFunction(NiDynamicEffect*) for every effect held: the lights, the projected
    //   lights and the projected shadows in index order, then the environment and the fog map
    //   when set. kFunction must not change this state.
    template <class TFunction>
    void ForEachEffect(TFunction&& kFunction) const;

    // One entry: the effect and the next entry, which it owns.
    struct ListItem {
        std::unique_ptr<ListItem> m_spNext;
        NiDynamicEffect* m_pkItem = nullptr;
    };

private:
    using List = std::unique_ptr<ListItem>;

    // ListInsertSorted
    //   Puts pkEffect into kList before the first entry of a higher index; nothing when its
    //   index is already listed (or memory runs out).
    static void ListInsertSorted(List& kList, NiDynamicEffect* pkEffect);

    // ListRemove
    //   Frees the entry of pkEffect's index, when kList has one.
    static void ListRemove(List& kList, NiDynamicEffect* pkEffect);

    // ListCopy
    //   A copy of kList with new entries; false when memory runs out.
    static bool ListCopy(const List& kList, List& kCopy);

    // ListFree
    //   Frees every entry, one after the other.
    static void ListFree(List& kList);

    bool m_bMultiTexture;
    List m_spLightList;
    List m_spProjLightList;
    List m_spProjShadowList;
    // Texture effects, kept by their base so that the iteration needs no more than it.
    NiDynamicEffect* m_pkEnvMap;
    NiDynamicEffect* m_pkFogMap;
};

template <class TFunction>
void NiDynamicEffectState::ForEachEffect(TFunction&& kFunction) const {
    for (const List* pkList : {&m_spLightList, &m_spProjLightList, &m_spProjShadowList}) {
        for (const ListItem* pkItem = pkList->get(); pkItem; pkItem = pkItem->m_spNext.get()) {
            kFunction(pkItem->m_pkItem);
        }
    }
    if (m_pkEnvMap) {
        kFunction(m_pkEnvMap);
    }
    if (m_pkFogMap) {
        kFunction(m_pkFogMap);
    }
}

using NiDynamicEffectStatePtr = NiRefPtr<NiDynamicEffectState>;
