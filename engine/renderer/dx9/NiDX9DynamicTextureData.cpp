/*
 * Makes and holds the Direct3D textures behind a texture that the program fills itself. Create is
 * the way in: it checks the renderer and device, builds the object, lets CreateSurf choose a
 * format and make the textures, and attaches the result to the texture only when all of that
 * worked. The lock flag is merely stored here for its callers. On destruction the object takes
 * itself out of the renderer's dynamic textures.
 */
#include "engine/renderer/dx9/NiDX9DynamicTextureData.h"

#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/target/NiDynamicTexture.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/DebugOutput.h"

namespace {

// DebugCreateSurf
//   The creation failure text with the Direct3D error's name into the debugger output.
void DebugCreateSurf(HRESULT hResult) {
    char acLine[256];
    BoundedStrcpy(acLine, sizeof(acLine),
                  "NiDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - ");
    BoundedStrcat(acLine, sizeof(acLine), GetD3DErrorName(hResult));
    OutputDebugStringA(acLine);
}

} // namespace

NiDX9DynamicTextureData::NiDX9DynamicTextureData(NiDynamicTexture* pkTexture,
                                                 NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer), m_bLocked(false), m_pkDynamicTexture(pkTexture) {}

NiDX9DynamicTextureData::~NiDX9DynamicTextureData() {
    if (m_pkRenderer) {
        // The saved pointer serves as the key for the removal.
        m_pkRenderer->RemoveDynamicTextureData(m_pkDynamicTexture);
    }
}

NiDX9DynamicTextureData* NiDX9DynamicTextureData::GetAsDynamicTexture() {
    return this;
}

IDirect3DTexture9* NiDX9DynamicTextureData::GetStagingTexture() const {
    return m_spStagingTexture;
}

bool NiDX9DynamicTextureData::GetLocked() const {
    return m_bLocked;
}

void NiDX9DynamicTextureData::SetLocked(bool bLocked) {
    m_bLocked = bLocked;
}

// Needs a texture, a renderer and a device, which Create has checked beforehand. After a failure
// the object may be partly filled, and Create deletes it.
bool NiDX9DynamicTextureData::CreateSurf(NiDynamicTexture* pkTexture, bool bDynamic) {
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    m_uiLevels = 1;
    const NiPixelFormat* pkFormat =
        ChooseTargetFormat(pkTexture->GetFormatPreferences(),
                           m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE));
    if (!pkFormat) {
        return false;
    }
    m_kPixelFormat = *pkFormat;
    const D3DFORMAT eFormat = DetermineD3DFormat(*pkFormat);
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();

    // Held in a local first, so that the member is set only once creation has succeeded.
    d3d9::ComRef<IDirect3DTexture9> spD3DTexture;
    HRESULT hResult =
        pkDevice->CreateTexture(m_uiWidth, m_uiHeight, 1, bDynamic ? D3DUSAGE_DYNAMIC : 0u, eFormat,
                                D3DPOOL_DEFAULT, spD3DTexture.Out(), nullptr);
    if (FAILED(hResult) || !spD3DTexture) {
        DebugCreateSurf(hResult);
        return false;
    }
    m_spD3DTexture = spD3DTexture;
    if (bDynamic) {
        return true;
    }

    // Without dynamic textures the program writes a copy in system memory.
    hResult = pkDevice->CreateTexture(m_uiWidth, m_uiHeight, 1, 0, eFormat, D3DPOOL_SYSTEMMEM,
                                      m_spStagingTexture.Out(), nullptr);
    if (FAILED(hResult) || !m_spStagingTexture) {
        DebugCreateSurf(hResult);
        m_spStagingTexture = nullptr;
        return false;
    }
    return true;
}

NiDX9DynamicTextureData* NiDX9DynamicTextureData::Create(NiDynamicTexture* pkTexture) {
    // The cast gives null when the current renderer is of another kind, which the next test
    // catches together with a missing device.
    NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    NiDX9DynamicTextureData* pkData = new NiDX9DynamicTextureData(pkTexture, pkRenderer);
    if (!pkData->CreateSurf(pkTexture, pkRenderer->GetDynamicTexturesCapable())) {
        delete pkData;
        return nullptr;
    }
    // Attached last, so the texture never points at data whose creation failed.
    pkTexture->SetRendererData(pkData);
    return pkData;
}
