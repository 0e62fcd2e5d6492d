/*
 * Walks a scene graph from a root and records the time controllers it meets, together with the
 * span of their key times, so that the scene can be started as one. Collect resets the state and
 * hands the root to Gather, which recurses and passes controllers to Add; StartAll then works from
 * the finished list. The list holds raw pointers, so it is usable only while those controllers
 * exist.
 */
#include "engine-ext/AnimControllerSet.h"

#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiProperty.h"

AnimControllerSet::AnimControllerSet() : m_pkRoot(nullptr), m_fBeginTime(0.0f), m_fEndTime(0.0f) {}

AnimControllerSet::~AnimControllerSet() = default;

void AnimControllerSet::Collect(NiObjectNET* pkRoot) {
    m_kControllers.clear();
    // Starting from the largest float lets the first low key time replace it: lows of 2.0 and 0.5
    // leave 0.5.
    m_fBeginTime = kNoBeginTime;
    m_fEndTime = 0.0f;
    m_pkRoot = pkRoot;
    Gather(pkRoot);
}

void AnimControllerSet::StartAll(float fTime) {
    for (NiTimeController* pkController : m_kControllers) {
        pkController->Start(fTime);
    }
}

void AnimControllerSet::Add(NiTimeController* pkController) {
    if (!pkController) {
        return;
    }
    if (pkController->GetLoKeyTime() < m_fBeginTime) {
        m_fBeginTime = pkController->GetLoKeyTime();
    }
    if (pkController->GetHiKeyTime() > m_fEndTime) {
        m_fEndTime = pkController->GetHiKeyTime();
    }
    m_kControllers.push_back(pkController);
    const std::uint16_t usFlags = pkController->GetFlags();
    // The other flag bits survive: 0x000C becomes 0x0005.
    pkController->SetFlags(static_cast<std::uint16_t>((usFlags | NiTimeController::ANIMTYPE_MASK) &
                                                      ~NiTimeController::ACTIVE_MASK));
}

void AnimControllerSet::Gather(NiObjectNET* pkObject) {
    if (!pkObject) {
        return;
    }
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        Add(pkController);
    }

    NiAVObject* pkAVObject = NiDynamicCast<NiAVObject>(pkObject);
    // A property ends here, after its own controllers, because it has no properties or children to
    // descend into.
    if (!pkAVObject) {
        return;
    }
    const NiAVObject::PropertyList& kProperties = pkAVObject->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        NiProperty* pkProperty = kProperties.GetNext(kPos);
        Gather(pkProperty);
    }

    NiNode* pkNode = NiDynamicCast<NiNode>(pkAVObject);
    if (!pkNode) {
        return;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        // An empty child slot yields null, which Gather's first check absorbs.
        Gather(pkNode->GetAt(ui));
    }
    const NiNode::EffectList& kEffects = pkNode->GetEffectList();
    for (auto kPos = kEffects.GetHeadPos(); kPos;) {
        Gather(kEffects.GetNext(kPos));
    }
}
