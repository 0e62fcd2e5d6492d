#pragma once

// The textures the head-up text draws into and the Direct3D surfaces behind them: GDI writes
// text into a scratch texture without alpha through the surface's device context, and the
// program composes the result into pool textures with alpha through locked rectangles.

#include <cstdint>

#include "engine/core/image/NiSourceTexture.h"
#include "platform/d3d9/D3D9.h"
#include "platform/gdi/WinGdi.h"

// CreateHeadUpTexture
//   A uiWidth x uiHeight texture without mip-maps whose device texture exists at once (made
//   with texture preloading switched on, the setting restored after): 32-bit colour with alpha
//   when bAlpha, else the 24-bit colour format without alpha that GDI draws into. Null when it
//   or its device texture cannot be made.
NiSourceTexturePtr CreateHeadUpTexture(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bAlpha);

// GetHeadUpSurface
//   The level 0 surface of the texture's device texture, with a reference the caller releases;
//   null for a null texture or one without a device texture.
IDirect3DSurface9* GetHeadUpSurface(const NiTexture* pkTexture);

// CreateHeadUpFont
//   The font of a font description slot: height, weight, character set, output precision,
//   quality, pitch and family and face name from the description; width, escapement and
//   orientation 0; not italic, underlined or struck out; clip precision 0. Null when the slot
//   has no description or the font cannot be made.
HFONT CreateHeadUpFont(int iSlot);
