#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiAVObjectPalette.h"

namespace {

// The class name transform items name their controller by.
constexpr const char* TRANSFORM_CONTROLLER_NAME = "NiTransformController";

// The slot value that names no interpolator or target slot.
constexpr std::uint16_t NO_INDEX = 0xFFFF;

// Whether two optional texts are both absent, or both present and equal.
bool SameOptionalText(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) {
        return pcA == pcB;
    }
    return std::strcmp(pcA, pcB) == 0;
}

// Whether pkObject's class name is pcName; false for a null name.
bool IsClassNamed(const NiObject* pkObject, const char* pcName) {
    return pcName && std::strcmp(pkObject->GetTypeRecord()->GetName(), pcName) == 0;
}

// The first property of pkObject whose class name is pcType; null for none.
NiObjectNET* FindPropertyOfType(NiAVObject* pkObject, const char* pcType) {
    const NiAVObject::PropertyList& kList = pkObject->GetPropertyList();
    auto kPos = kList.GetHeadPos();
    while (kPos) {
        NiProperty* pkProperty = kList.GetNext(kPos);
        if (pkProperty && IsClassNamed(pkProperty, pcType)) {
            return pkProperty;
        }
    }
    return nullptr;
}

bool ReachesManager(const NiTimeController* pkController, const NiControllerManager* pkManager,
                    std::vector<const NiControllerManager*>& kSeen);

// SequencesReachManager
//   Whether a sequence kHolder keeps, in a slot or in its extra list, plays a controller whose
//   chain reaches pkManager (ReachesManager).
bool SequencesReachManager(const NiControllerManager& kHolder, const NiControllerManager* pkManager,
                           std::vector<const NiControllerManager*>& kSeen) {
    const auto fnReaches = [&](const NiControllerSequence* pkSequence) {
        for (std::uint32_t ui = 0; pkSequence && ui < pkSequence->GetSlotCount(); ui++) {
            if (ReachesManager(pkSequence->GetItem(ui)->m_spController, pkManager, kSeen)) {
                return true;
            }
        }
        return false;
    };
    for (std::uint32_t ui = 0; ui < kHolder.GetSequenceCount(); ui++) {
        if (fnReaches(kHolder.GetSequenceAt(ui))) {
            return true;
        }
    }
    for (std::uint32_t ui = 0; ui < kHolder.GetExtraSequenceCount(); ui++) {
        if (fnReaches(kHolder.GetExtraSequenceAt(ui))) {
            return true;
        }
    }
    return false;
}

// ReachesManager
//   Whether the chain of next links from pkController on holds pkManager: names it, or names
//   another manager whose sequences do (managers in kSeen were looked through already).
bool ReachesManager(const NiTimeController* pkController, const NiControllerManager* pkManager,
                    std::vector<const NiControllerManager*>& kSeen) {
    for (const NiTimeController* pkWalk = pkController; pkWalk; pkWalk = pkWalk->GetNext()) {
        const NiControllerManager* pkFound = NiDynamicCast<const NiControllerManager>(pkWalk);
        if (!pkFound) {
            continue;
        }
        if (pkFound == pkManager) {
            return true;
        }
        if (std::find(kSeen.begin(), kSeen.end(), pkFound) != kSeen.end()) {
            continue;
        }
        kSeen.push_back(pkFound);
        if (SequencesReachManager(*pkFound, pkManager, kSeen)) {
            return true;
        }
    }
    return false;
}

// RunsAhead
//   Whether pkController is on pkRoot's chain ahead of pkManager.
bool RunsAhead(const NiAVObject& kRoot, const NiTimeController* pkController,
               const NiTimeController* pkManager) {
    bool bSeen = false;
    for (const NiTimeController* pkWalk = kRoot.GetControllers(); pkWalk;
         pkWalk = pkWalk->GetNext()) {
        if (pkWalk == pkManager) {
            return bSeen;
        }
        bSeen = bSeen || pkWalk == pkController;
    }
    return false;
}

} // namespace

void NiControllerSequence::KeepOwnerOffItemChains(NiAVObject* pkRoot) {
    if (!m_pkManager) {
        return;
    }
    std::vector<NiTimeControllerPtr> kCut;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        NiInterpController* pkController = m_pkItems[ui].m_spController;
        std::vector<const NiControllerManager*> kSeen;
        if (!pkController || !ReachesManager(pkController, m_pkManager, kSeen)) {
            continue;
        }
        if (pkRoot && RunsAhead(*pkRoot, pkController, m_pkManager)) {
            MoveBehindManager(pkRoot, pkController);
            kSeen.clear();
            if (!ReachesManager(pkController, m_pkManager, kSeen)) {
                continue;
            }
        }
        kCut.emplace_back(pkController);
    }
    // The cut controllers are held here: a cut may release the owner and this sequence.
    for (const NiTimeControllerPtr& spController : kCut) {
        spController->SetNext(nullptr);
    }
}

void NiControllerSequence::MoveBehindManager(NiAVObject* pkRoot, NiTimeController* pkController) {
    if (!m_pkManager || !pkRoot || m_pkManager->GetTarget() != pkRoot ||
        pkController == m_pkManager) {
        return;
    }
    // The chain holds the controller's only reference while it is relinked.
    const NiTimeControllerPtr spKeep = pkController;
    pkRoot->RemoveController(pkController);
    pkController->SetNext(m_pkManager->GetNext());
    m_pkManager->SetNext(pkController);
}

bool NiControllerSequence::PrepareMultiTargetController(NiAVObject* pkRoot,
                                                        NiAVObjectPalette* pkPalette) {
    if (!pkRoot) {
        return false;
    }
    NiMultiTargetTransformController* pkMulti = nullptr;
    for (NiTimeController* pkWalk = pkRoot->GetControllers(); pkWalk && !pkMulti;
         pkWalk = pkWalk->GetNext()) {
        pkMulti = NiDynamicCast<NiMultiTargetTransformController>(pkWalk);
    }

    bool bCreated = false;
    if (!pkMulti) {
        std::uint32_t uiCount = 0;
        for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
            const char* pcType = m_pkNameTags[ui].GetControllerType();
            if (pcType && std::strcmp(pcType, TRANSFORM_CONTROLLER_NAME) == 0) {
                uiCount++;
            }
        }
        if (uiCount == 0) {
            return false;
        }
        // A controller has at most 0xFFFE usable slots; further items stay unbound.
        pkMulti = new NiMultiTargetTransformController(
            static_cast<std::uint16_t>(std::min<std::uint32_t>(uiCount, NO_INDEX - 1)));
        pkMulti->SetTarget(pkRoot);
        pkMulti->SetManagerControlled(true);
        MoveBehindManager(pkRoot, pkMulti);
        bCreated = true;
    }

    const bool bCumulative = m_pkManager && m_pkManager->GetCumulative();
    const std::uint16_t usSlots = pkMulti->GetInterpolatorCount();
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const NameTag& kTag = m_pkNameTags[ui];
        const char* pcType = kTag.GetControllerType();
        if (!pcType || std::strcmp(pcType, TRANSFORM_CONTROLLER_NAME) != 0) {
            continue;
        }
        NiAVObject* pkObject = pkPalette->GetAVObject(kTag.GetObjectName());
        if (!pkObject || (bCumulative && pkObject == m_pkRootMotionNode)) {
            continue;
        }
        std::uint16_t usSlot = NO_INDEX;
        for (std::uint16_t us = 0; us < usSlots && usSlot == NO_INDEX; us++) {
            if (pkMulti->GetTargetAt(us) == pkObject) {
                usSlot = us;
            }
        }
        if (usSlot == NO_INDEX) {
            usSlot = pkMulti->AddTarget(pkObject);
        }
        if (usSlot == NO_INDEX) {
            continue;
        }
        NiBlendInterpolator* pkBlend =
            NiDynamicCast<NiBlendInterpolator>(pkMulti->GetInterpolator(usSlot));
        if (!pkBlend) {
            continue;
        }
        // The object's own transform controller would fight the shared one.
        for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk;
             pkWalk = pkWalk->GetNext()) {
            if (NiDynamicCast<NiTransformController>(pkWalk)) {
                pkObject->RemoveController(pkWalk);
                break;
            }
        }
        InterpolatorItem& kItem = m_pkItems[ui];
        kItem.m_spController = pkMulti;
        kItem.m_pkBlend = pkBlend;
        pkBlend->SetManagerControlled(true);
    }
    return bCreated;
}

bool NiControllerSequence::BindToControllers(NiAVObject* pkRoot) {
    NiAVObjectPalette* pkPalette = m_pkManager ? m_pkManager->GetObjectPalette() : nullptr;
    if (!pkPalette) {
        KeepOwnerOffItemChains(pkRoot);
        return true;
    }
    if (m_pcRootMotionName) {
        m_pkRootMotionNode = pkPalette->GetAVObject(m_pcRootMotionName.get());
    }
    bool bChanged = PrepareMultiTargetController(pkRoot, pkPalette);

    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        InterpolatorItem& kItem = m_pkItems[ui];
        const NameTag& kTag = m_pkNameTags[ui];
        if (!kItem.m_spSource || !kItem.m_spSource->ResolveObjectReferences(pkPalette) ||
            kItem.m_pkBlend) {
            continue;
        }
        NiAVObject* pkObject = pkPalette->GetAVObject(kTag.GetObjectName());
        if (!pkObject) {
            continue;
        }
        NiObjectNET* pkTarget = pkObject;
        if (const char* pcProperty = kTag.GetPropertyType()) {
            if (NiObjectNET* pkProperty = FindPropertyOfType(pkObject, pcProperty)) {
                pkTarget = pkProperty;
            }
        }

        NiInterpController* pkController = nullptr;
        for (NiTimeController* pkWalk = pkTarget->GetControllers(); pkWalk && !pkController;
             pkWalk = pkWalk->GetNext()) {
            NiInterpController* pkInterp = NiDynamicCast<NiInterpController>(pkWalk);
            if (pkInterp && IsClassNamed(pkInterp, kTag.GetControllerType()) &&
                SameOptionalText(pkInterp->GetControllerID(), kTag.GetControllerID())) {
                pkController = pkInterp;
            }
        }
        if (!pkController) {
            pkController = kItem.m_spController;
            // A controller that cannot drive the target (a property controller left on the
            // object when the named property is missing) stays unbound.
            if (!pkController || !pkController->TargetIsRequiredType(pkTarget)) {
                continue;
            }
            pkController->SetTarget(pkTarget);
            bChanged = true;
            if (pkTarget == pkRoot) {
                MoveBehindManager(pkRoot, pkController);
            }
        }

        const std::uint16_t usIndex = pkController->FindInterpolatorIndex(kTag.GetInterpolatorID());
        if (usIndex == NO_INDEX) {
            continue;
        }
        NiBlendInterpolator* pkBlend =
            NiDynamicCast<NiBlendInterpolator>(pkController->GetInterpolator(usIndex));
        if (!pkBlend) {
            const bool bAccumulate = pkTarget == m_pkRootMotionNode && m_pkManager->GetCumulative();
            // Held here until the controller takes it, so that a refusal frees it.
            const NiInterpolatorPtr spBlend =
                pkController->MakeBlendInterpolator(usIndex, true, bAccumulate, 0.0f, 2);
            pkBlend = NiDynamicCast<NiBlendInterpolator>(spBlend);
            if (!pkBlend) {
                continue;
            }
            pkController->SetInterpolator(pkBlend, usIndex);
            if (pkController->GetInterpolator(usIndex) != pkBlend) {
                continue;
            }
        }
        pkController->SetManagerControlled(true);
        kItem.m_spController = pkController;
        kItem.m_pkBlend = pkBlend;
    }

    if (bChanged && pkRoot) {
        bool bSelectiveUpdate = false;
        bool bRigid = true;
        pkRoot->SetSelectiveUpdateFlags(bSelectiveUpdate, true, bRigid);
    }
    SortItemsByBlend();
    KeepOwnerOffItemChains(pkRoot);
    return true;
}

void NiControllerSequence::SortItemsByBlend() {
    if (m_uiSlotCount < 2) {
        return;
    }
    // Unbound items first; then the bound ones grouped by controller, the groups in the order
    // their controllers first come in the items, and inside a group by the blend interpolator's
    // index in its controller (a multi-target controller's target order). The blends' addresses
    // would group them too, but their order changes with the allocator and from run to run, and
    // a saved sequence with it.
    struct SortKey {
        std::uint32_t uiGroup; // 0 for an unbound item
        std::uint32_t uiIndex;
    };
    std::vector<SortKey> kKeys(m_uiSlotCount);
    std::vector<const NiInterpController*> kControllers;
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        const InterpolatorItem& kItem = m_pkItems[ui];
        if (!kItem.m_pkBlend) {
            kKeys[ui] = {0, 0};
            continue;
        }
        const NiInterpController* pkController = kItem.m_spController;
        auto kFound = std::find(kControllers.begin(), kControllers.end(), pkController);
        if (kFound == kControllers.end()) {
            kFound = kControllers.insert(kControllers.end(), pkController);
        }
        std::uint32_t uiIndex = NO_INDEX;
        const std::uint16_t usCount = pkController ? pkController->GetInterpolatorCount() : 0;
        for (std::uint16_t us = 0; us < usCount && uiIndex == NO_INDEX; us++) {
            if (pkController->GetInterpolator(us) == kItem.m_pkBlend) {
                uiIndex = us;
            }
        }
        kKeys[ui] = {static_cast<std::uint32_t>(kFound - kControllers.begin()) + 1, uiIndex};
    }
    std::vector<std::uint32_t> kOrder(m_uiSlotCount);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        kOrder[ui] = ui;
    }
    std::stable_sort(kOrder.begin(), kOrder.end(), [&](std::uint32_t uiA, std::uint32_t uiB) {
        const SortKey& kA = kKeys[uiA];
        const SortKey& kB = kKeys[uiB];
        return kA.uiGroup != kB.uiGroup ? kA.uiGroup < kB.uiGroup : kA.uiIndex < kB.uiIndex;
    });
    std::unique_ptr<InterpolatorItem[]> pkItems =
        std::make_unique<InterpolatorItem[]>(m_uiSlotCount);
    std::unique_ptr<NameTag[]> pkTags = std::make_unique<NameTag[]>(m_uiSlotCount);
    for (std::uint32_t ui = 0; ui < m_uiSlotCount; ui++) {
        pkItems[ui] = std::move(m_pkItems[kOrder[ui]]);
        pkTags[ui] = std::move(m_pkNameTags[kOrder[ui]]);
    }
    m_pkItems = std::move(pkItems);
    m_pkNameTags = std::move(pkTags);
}
