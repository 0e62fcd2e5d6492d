/*
 * Swaps the alpha property on a slot's icon quad, either for one taken from a layout file or for a
 * freshly made blending one. Both entry points remove the old property, attach the new one and
 * then update the quad's properties, and they keep no state between calls.
 */
#include "client/ui/KtIconMaterial.h"

#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtWinSlotBut.h"
#include "client/ui/KtWindowManager.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// MakeBlendingAlpha
//   A new alpha property blending by source alpha over inverse source alpha.
NiRefPtr<NiAlphaProperty> MakeBlendingAlpha() {
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    return spAlpha;
}

} // namespace

bool KtIconMaterial::ApplyFromLayout(KtWinSlotBut* pkSlot) {
    NiScreenElements* pkQuad = pkSlot != nullptr ? pkSlot->GetIconQuad() : nullptr;
    if (pkQuad == nullptr) {
        return false;
    }
    // Removed before the load is tried, so when the layout fails to load the quad is left without
    // an alpha property of its own.
    pkQuad->RemoveProperty(NiProperty::ALPHA);
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        // The removal also has to take effect on this path, hence the update before returning.
        pkQuad->UpdateProperties();
        return false;
    }
    NiProperty* pkAlpha = nullptr;
    if (NiAVObject* pkPlane = spLayout->FindObjectByName(kNodeName)) {
        pkAlpha = pkPlane->GetProperty(NiProperty::ALPHA);
    }
    if (pkAlpha != nullptr) {
        // The quad takes its own reference, so the property outlives the layout tree released on
        // return.
        pkQuad->AttachPropertyRef(pkAlpha);
    } else {
        pkQuad->AttachPropertyRef(MakeBlendingAlpha());
    }
    pkQuad->UpdateProperties();
    return true;
}

void KtIconMaterial::ApplyAlphaOnly(KtWinSlotBut* pkSlot) {
    NiScreenElements* pkQuad = pkSlot != nullptr ? pkSlot->GetIconQuad() : nullptr;
    if (pkQuad == nullptr) {
        return;
    }
    pkQuad->RemoveProperty(NiProperty::ALPHA);
    pkQuad->AttachPropertyRef(MakeBlendingAlpha());
    pkQuad->UpdateProperties();
}
