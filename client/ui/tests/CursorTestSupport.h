#pragma once

// What the cursor tests share: reading back the software cursor's 32 x 32 copy texture, into
// which a dragged item's picture is copied.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client/ui/KtCursor.h"
#include "client/ui/KtScreenQuad.h"
#include "platform/d3d9/Texture9.h"

namespace CursorTestSupport {

// CopyPixel
//   Pixel (x, y) of level 0 of the cursor's copy texture as 0xAARRGGBB; 0xDEADBEEF when the
//   texture has no device texture or cannot be locked.
inline std::uint32_t CopyPixel(UINT uiX, UINT uiY) {
    auto* pkTexture =
        static_cast<IDirect3DTexture9*>(KtScreenQuad::GetDeviceTexture(KtCursor::GetCopyTexture()));
    D3DLOCKED_RECT kLocked{};
    if (pkTexture == nullptr || pkTexture->LockRect(0, &kLocked, nullptr, 0) != D3D_OK) {
        return 0xDEADBEEF;
    }
    std::uint32_t uiPixel = 0;
    std::memcpy(&uiPixel,
                static_cast<std::uint8_t*>(kLocked.pBits) +
                    static_cast<std::ptrdiff_t>(uiY) * kLocked.Pitch + uiX * 4,
                4);
    pkTexture->UnlockRect(0);
    return uiPixel;
}

} // namespace CursorTestSupport
