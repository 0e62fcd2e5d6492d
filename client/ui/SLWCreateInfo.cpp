#include "client/ui/SLWCreateInfo.h"

#include <boost/make_shared.hpp>

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// BaseTextureOf
//   The base texture of the texturing property of the node named pcName under pkRoot; null
//   when the node or the property is missing.
NiTexture* BaseTextureOf(NiNode* pkRoot, const char* pcName) {
    NiAVObject* pkNode = pkRoot->FindObjectByName(pcName);
    if (!pkNode) {
        return nullptr;
    }
    auto* pkTexturing =
        static_cast<NiTexturingProperty*>(pkNode->GetProperty(NiProperty::TEXTURING));
    return pkTexturing ? pkTexturing->GetBaseTexture() : nullptr;
}

} // namespace

SLWCreateInfo::Item* SLWCreateInfo::AddItem() {
    m_kItems.push_back(boost::make_shared<Item>());
    return m_kItems.back().get();
}

bool SLWCreateInfo::Build(NiTexture* pkTexture) {
    // A list needs its row background: an info without items is refused like a wrong kind.
    if (m_ucBuilt != 0 || m_kItems.empty()) {
        return false;
    }
    // Every item is checked before any is built, so a refused info gets no image sets.
    for (std::size_t ui = 0; ui < m_kItems.size(); ui++) {
        const Item* pkItem = m_kItems[ui].get();
        if (!pkItem || !pkItem->m_spLayoutRoot || pkItem->m_kNodeNames.empty()) {
            return false;
        }
        const std::uint32_t uiKind = ui == 0 ? Item::KIND_ROW : Item::KIND_COLUMN;
        if (pkItem->m_uiKind != uiKind) {
            return false;
        }
    }
    for (std::size_t ui = 0; ui < m_kItems.size(); ui++) {
        if (!BuildItem(static_cast<std::uint32_t>(ui), pkTexture)) {
            return false;
        }
    }
    m_ucBuilt = 1;
    return true;
}

bool SLWCreateInfo::BuildItem(std::uint32_t uiIndex, NiTexture* pkTexture) {
    Item& kItem = *m_kItems[uiIndex];
    NiNode* pkRoot = kItem.m_spLayoutRoot;
    const char* pcFirst = kItem.m_kNodeNames[0].c_str();
    NiTexture* pkItemTexture =
        uiIndex == 0 && pkTexture ? pkTexture : BaseTextureOf(pkRoot, pcFirst);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    kItem.m_spImageSet = KtImageSet::CreateFromLayout(pkRoot, pcFirst, iX, iY, pkItemTexture);
    if (!kItem.m_spImageSet) {
        return false;
    }
    if (uiIndex == 0) {
        for (std::size_t ui = 1; ui < kItem.m_kNodeNames.size(); ui++) {
            if (!kItem.m_spImageSet->AddFrameFromLayout(pkRoot, kItem.m_kNodeNames[ui].c_str())) {
                return false;
            }
        }
        kItem.m_iX = iX;
        kItem.m_iY = iY;
        return true;
    }
    const Item& kRow = *m_kItems[0];
    kItem.m_iX = iX - kRow.m_iX;
    kItem.m_iY = iY - kRow.m_iY;
    return true;
}

std::int32_t SLWCreateInfo::GetRowHeight() const {
    if (m_kItems.empty() || !m_kItems[0] || !m_kItems[0]->m_spImageSet) {
        return -1;
    }
    const KtImageFrameInfo* pkFrame = m_kItems[0]->m_spImageSet->GetFrameInfo(0);
    if (!pkFrame) {
        return -1;
    }
    return static_cast<std::int32_t>(pkFrame->m_uiFullHeight);
}
