#pragma once

// What the window library's picture tests share: a background window that fills the screen
// with one teal texel, so that a window's own edges show against it.

#include <cstdint>

#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace DrawTestSupport {

// MakeTealBackground
//   A registered window of uiWidth x uiHeight at (0, 0) showing one teal texel over all of it;
//   null when it cannot be made.
inline KtWin* MakeTealBackground(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    KtWin* pkWin = KtCreateWin<KtWin>([uiWidth, uiHeight](KtWin& kWin) {
        return kWin.Create(0, 0, uiWidth, uiHeight, nullptr, nullptr, 0);
    });
    if (pkWin == nullptr) {
        return nullptr;
    }
    NiRefPtr<NiScreenElementsData> spData =
        KtScreenQuad::CreateTexturedQuad(1, 1, 0, 0, uiWidth, uiHeight);
    spData->SetColors(0, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    NiRefPtr<NiScreenElements> spQuad = new NiScreenElements(spData);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(KtScreenQuad::CreateSolidTexture(48, 112, 104, 255));
    spQuad->AttachPropertyRef(pkTexturing);
    pkWin->AttachChild(spQuad);
    return pkWin;
}

} // namespace DrawTestSupport
