// House-model mode: a character in state 4 or 5 is shown as its MiniHouse model instead of its
// body. The house node and the model node of the body node trade places; the house model
// comes from the model cache with its own skinning shaders, and the body comes back (built
// when it never was) once the character leaves the house states.

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/game/base/GameTableLookups.h"

namespace {

// While the character has this abnormal-state kind, ShowHouseModel gives the house model the glow
// shader names and enables its shader state.
constexpr std::uint32_t kSpectralKind = 373;

// "ActionViewInfo.brn": the action id byte.
constexpr std::uint32_t kActionIdOffset = 0;

} // namespace

// The parent checks make a repeated call harmless: a node is detached only from the body node and
// attached only when it is not there yet. The members keep their references, so the detached node
// survives until it is needed again.
void Char::ShowCharacterNodes(bool bBody) {
    if (bBody) {
        m_spHouseNode->SetAppCulled(true);
        if (m_spHouseNode->GetParent() == m_spBodyNode) {
            m_spBodyNode->DetachChild(m_spHouseNode);
        }
        m_spModelNode->SetAppCulled(false);
        if (m_spModelNode->GetParent() != m_spBodyNode) {
            m_spBodyNode->AttachChild(m_spModelNode, true);
        }
    } else {
        if (m_spModelNode->GetParent() == m_spBodyNode) {
            m_spBodyNode->DetachChild(m_spModelNode);
        }
        if (m_spHouseNode->GetParent() != m_spBodyNode) {
            m_spBodyNode->AttachChild(m_spHouseNode, true);
        }
        m_spHouseNode->SetAppCulled(false);
        m_spModelNode->SetAppCulled(true);
    }
    // A changed scene graph passes its dynamic effects and inherited properties down to the
    // geometry only through these two calls, so they follow the swap.
    m_spRootNode->UpdateEffects();
    m_spRootNode->UpdateProperties();
}

// Works only while m_bStateChanged is set, which ApplyStateRecord does before calling. The model
// is picked by m_ucHouseModelId, not from the record.
void Char::ShowHouseModel(const PlayerBriefInfo* /*pkRecord*/) {
    if (m_bStateChanged == 0) {
        return;
    }
    ShowCharacterNodes(false);
    if (m_spHouseNode == nullptr) {
        return;
    }
    // Removing the last child each time empties the node without skipping one. A model from an
    // earlier house state would otherwise stand beside the new one.
    while (m_spHouseNode->GetChildCount() > 0) {
        m_spHouseNode->DetachChildAt(m_spHouseNode->GetChildCount() - 1);
    }
    NiNodePtr spHouse = ModelPartCache::GetInstance().GetHouseModel(m_ucHouseModelId);
    if (spHouse == nullptr) {
        return;
    }
    SkinningShaderDefaults& kShaders = SkinningShaderDefaults::Get();
    if (!GetToonSwitch() || HasPlayerPoses()) {
        kShaders.ApplyPlain(spHouse);
    } else {
        kShaders.Apply(spHouse);
    }
    // The shader state first takes the new model's geometries. It is then enabled or disabled in
    // either case, so a setting left from an earlier house model does not carry over.
    m_kHouseShaderState->CollectGeometries(spHouse);
    const bool bSpectral = HasAbStateKind(kSpectralKind);
    if (bSpectral) {
        m_kHouseShaderState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    }
    m_kHouseShaderState->SetEnabled(bSpectral);
    m_spHouseNode->AttachChild(spHouse, true);
    // The update in ShowCharacterNodes ran before this model was attached, so it has to be
    // repeated here.
    m_spHouseNode->UpdateEffects();
    m_spHouseNode->UpdateProperties();
    StartModelEffects(spHouse);
}

void Char::HideHouseModel(const PlayerBriefInfo* pkRecord) {
    if (m_bStateChanged == 0) {
        return;
    }
    ShowCharacterNodes(true);
    if (m_ucSavedClassId != 0 || m_kLook.m_ucClass != 0) {
        CharEffectHooks& kEffects = GetCharEffectHooks();
        for (CharEffectId uiEffect : m_kStateEffects) {
            kEffects.RemoveEffect(uiEffect);
        }
        m_kStateEffects.clear();
    }
    // An existing animator means the body is already built, and swapping the nodes was enough.
    if (m_spActorManager != nullptr) {
        return;
    }
    // The look goes in before BuildModel, so that a body built for the first time has the record's
    // parts.
    if (pkRecord != nullptr) {
        const EquipLook kLook = EquipLook::FromBytes(pkRecord->aucEquipLook);
        SetEquipPart(CharAppearance::FromBytes(pkRecord->aucAppearance), &kLook);
    }
    BuildModel(true, 0);
}

void Char::ApplyStateRecord(const PlayerBriefInfo* pkRecord) {
    if (pkRecord == nullptr) {
        return;
    }
    const std::uint8_t ucState = pkRecord->ucState;
    if (ucState == kHouseStateResting || ucState == kHouseStateStore) {
        SetState(ucState);
        // Both house functions return at once while this is 0, so it is set before either is
        // called; the model id below must also be stored before ShowHouseModel reads it.
        m_bStateChanged = 1;
        m_ucHouseModelId = pkRecord->GetHouseModelId();
        ShowHouseModel(pkRecord);
        if (ucState == kHouseStateStore) {
            m_ucHouseTitleFlag = pkRecord->GetHouseTitleFlag() != 0 ? 1 : 0;
        }
        return;
    }
    // A character that leaves a house state shows its body again.
    const bool bWasHouse = IsInHouseMode();
    SetState(ucState);
    m_bStateChanged = 1;
    if (bWasHouse) {
        HideHouseModel(pkRecord);
    }
    m_spRootNode->SetAppCulled(true);
    const std::uint8_t* pucAction = pkRecord->ucActionIndex != PlayerBriefInfo::kNoAction
                                        ? GetActionViewInfo(pkRecord->ucActionIndex)
                                        : nullptr;
    if (pucAction != nullptr) {
        DoAction(RowU8Or(pucAction, kActionIdOffset, 0));
        // The record gives milliseconds and the seek takes seconds: 1500 becomes 1.5, so an action
        // already under way is joined at that point instead of at its beginning.
        SeekAction(true, static_cast<float>(pkRecord->usActionElapsedMs) * 0.001f);
    }
}
