/*
 * Builds one scene node per frame of a shared image set and keeps the nodes and their texturing
 * properties in two lists with the same index. The constructor fills both lists, the getters read
 * them by frame, and SetTexture changes the texture on this instance's properties first and then
 * on the set. A null set leaves both lists empty, so the getters return null and SetTexture
 * changes nothing.
 */
#include "client/ui/KtImageSetInst.h"

#include "engine/core/texture/NiAlphaProperty.h"

KtImageSetInst::KtImageSetInst(KtImageSet* pkSet) : m_spSet(pkSet) {
    if (!pkSet) {
        return;
    }
    const std::uint32_t uiFrames = pkSet->GetFrameCount();
    m_kNodes.reserve(uiFrames);
    m_kTexturing.reserve(uiFrames);
    for (std::uint32_t ui = 0; ui < uiFrames; ui++) {
        NiNodePtr spNode = new NiNode;
        // A scene object has one parent: each instance shows the frame's quad data through an
        // element of its own, so that any number of windows can show one set.
        spNode->AttachChild(new NiScreenElements(pkSet->GetFrame(ui)->GetScreenElementsData()));

        // The set's alpha property is used when the frame has one, so instances of one set hold
        // the same object; a frame without one gets a fresh property in each instance.
        NiRefPtr<NiAlphaProperty> spAlpha = pkSet->GetAlphaProperty(ui);
        if (!spAlpha) {
            spAlpha = new NiAlphaProperty;
            spAlpha->SetFlags(KtImageSet::kBlendAlphaFlags);
            spAlpha->SetTestRef(0);
        }
        spNode->AttachPropertyRef(spAlpha);

        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetApplyMode(kApplyMode);
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(pkSet->GetTexture(), 0,
                                                             NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST));
        spNode->AttachPropertyRef(spTexturing);

        // Both updates follow the attachments, since they work from the properties and children
        // the node has by then.
        spNode->UpdateProperties();
        spNode->Update(0.0f, false);
        m_kNodes.push_back(spNode);
        m_kTexturing.push_back(spTexturing);
    }
}

KtImageSetInst::~KtImageSetInst() = default;

void KtImageSetInst::SetTexture(NiTexture* pkTexture) {
    for (const NiRefPtr<NiTexturingProperty>& spTexturing : m_kTexturing) {
        spTexturing->SetBaseTexture(pkTexture);
    }
    // Instances built later start from the set's texture, while those already built keep their own
    // base maps until their own SetTexture runs.
    if (m_spSet) {
        m_spSet->SetTexture(pkTexture);
    }
}

NiNode* KtImageSetInst::GetNode(std::uint32_t uiIndex) const {
    return uiIndex < m_kNodes.size() ? static_cast<NiNode*>(m_kNodes[uiIndex]) : nullptr;
}

NiTexturingProperty* KtImageSetInst::GetTexturingProperty(std::uint32_t uiIndex) const {
    return uiIndex < m_kTexturing.size() ? static_cast<NiTexturingProperty*>(m_kTexturing[uiIndex])
                                         : nullptr;
}
