/*
 * Builds the Direct3D side of textures and cube maps used as render targets. Each Create makes the
 * data object, lets CreateSurf pick a format and make the device texture, attaches the data to the
 * engine texture and then wraps level 0 as buffer data. Until the data is attached a failure
 * deletes it directly; afterwards a failure clears the engine texture's renderer data instead. The
 * destructors report back to the renderer so that its maps lose the entry.
 */
#include "engine/renderer/dx9/NiDX9RenderedTextureData.h"

#include <new>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/system/DebugOutput.h"

namespace {

// Debug
//   The failure text pcPrefix followed by pcText (cut to 255 characters) into the debugger
//   output.
void Debug(const char* pcPrefix, const char* pcText) {
    // The copy and the append share one bound, so a long prefix leaves less room for the error
    // name.
    char acLine[256];
    BoundedStrcpy(acLine, sizeof(acLine), pcPrefix);
    BoundedStrcat(acLine, sizeof(acLine), pcText);
    OutputDebugStringA(acLine);
}

} // namespace

NiDX9RenderedTextureData::NiDX9RenderedTextureData(NiRenderedTexture* pkTexture,
                                                   NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer), m_pkRenderedTexture(pkTexture) {}

// This also runs when Create deletes data whose CreateSurf failed, so the removal can be asked for
// a texture whose creation never finished.
NiDX9RenderedTextureData::~NiDX9RenderedTextureData() {
    if (m_pkRenderer) {
        m_pkRenderer->RemoveRenderedTextureData(m_pkRenderedTexture);
    }
}

NiDX9RenderedTextureData* NiDX9RenderedTextureData::GetAsRenderedTexture() {
    return this;
}

// Relies on Create having ruled out a null renderer and a null device, since both are used here
// unchecked.
bool NiDX9RenderedTextureData::CreateSurf(NiRenderedTexture* pkTexture) {
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    m_uiLevels = 1;
    const NiPixelFormat* pkFormat = ChooseTargetFormat(
        pkTexture->GetFormatPreferences(),
        m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_TEXTURE));
    if (!pkFormat) {
        return false;
    }
    m_kPixelFormat = *pkFormat;

    // The result goes into a local reference first, so the member is set only after success.
    // Direct3D 9 allows render-target usage only in the default pool, and such textures must be
    // released before a device reset.
    d3d9::ComRef<IDirect3DTexture9> spD3DTexture;
    const HRESULT hResult = m_pkRenderer->GetD3DDevice()->CreateTexture(
        m_uiWidth, m_uiHeight, 1, D3DUSAGE_RENDERTARGET, DetermineD3DFormat(*pkFormat),
        D3DPOOL_DEFAULT, spD3DTexture.Out(), nullptr);
    if (FAILED(hResult) || !spD3DTexture) {
        Debug("NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - ",
              GetD3DErrorName(hResult));
        return false;
    }
    m_spD3DTexture = spD3DTexture;
    return true;
}

NiDX9RenderedTextureData* NiDX9RenderedTextureData::Create(NiRenderedTexture* pkTexture,
                                                           NiDX9Renderer* pkRenderer) {
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    NiDX9RenderedTextureData* pkData = new NiDX9RenderedTextureData(pkTexture, pkRenderer);
    // Nothing else holds the data yet, so a plain delete is right here. Once SetRendererData has
    // run, a delete would leave the texture with a dangling pointer.
    if (!pkData->CreateSurf(pkTexture)) {
        delete pkData;
        return nullptr;
    }
    pkTexture->SetRendererData(pkData);

    // From here on the texture owns the data: dropping its data deletes it.
    void* pvTexture = nullptr;
    // Asks the stored texture for its IDirect3DTexture9 interface, which the buffer data needs.
    const HRESULT hResult =
        pkData->m_spD3DTexture->QueryInterface(IID_IDirect3DTexture9, &pvTexture);
    if (FAILED(hResult) || !pvTexture) {
        Debug("NiDX9RenderedTextureData::Create> Failed QueryInterface IID_IDirect3DTexture9 - ",
              GetD3DErrorName(hResult));
        pkTexture->SetRendererData(nullptr);
        return nullptr;
    }
    // QueryInterface has already added a reference. AdoptRef takes that one over, and it is
    // released when this local goes out of scope; taking a further one would leak the texture.
    const d3d9::ComRef<IDirect3DTexture9> spD3DTexture =
        d3d9::AdoptRef(static_cast<IDirect3DTexture9*>(pvTexture));
    // The buffer data is given the engine texture's own buffer reference, which ties that buffer
    // to the new surface.
    NiDX9TextureBufferData* pkBufferData =
        NiDX9TextureBufferData::Create(spD3DTexture, pkTexture->GetBufferRef());
    if (!pkBufferData) {
        Debug("NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create - ", "");
        pkTexture->SetRendererData(nullptr);
        return nullptr;
    }
    return pkData;
}

// The same object is kept twice, as a rendered texture in the base and as a cube map here, because
// the renderer's two removal calls take different types.
NiDX9RenderedCubeMapData::NiDX9RenderedCubeMapData(NiRenderedCubeMap* pkCubeMap,
                                                   NiDX9Renderer* pkRenderer)
    : NiDX9RenderedTextureData(pkCubeMap, pkRenderer), m_pkCubeMap(pkCubeMap) {}

// The base destructor runs after this one, so a cube map is taken out through
// RemoveRenderedCubeMapData first and then through RemoveRenderedTextureData as well.
NiDX9RenderedCubeMapData::~NiDX9RenderedCubeMapData() {
    if (m_pkRenderer) {
        m_pkRenderer->RemoveRenderedCubeMapData(m_pkCubeMap);
    }
}

bool NiDX9RenderedCubeMapData::CreateSurf(NiRenderedCubeMap* pkCubeMap) {
    // Cube faces are square, so the width serves as both dimensions and the cube map's height is
    // not read.
    const std::uint32_t uiEdge = pkCubeMap->GetWidth();
    m_uiWidth = uiEdge;
    m_uiHeight = uiEdge;
    m_uiLevels = 1;
    const NiPixelFormat* pkFormat = ChooseTargetFormat(
        pkCubeMap->GetFormatPreferences(),
        m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_CUBE));
    if (!pkFormat) {
        return false;
    }

    d3d9::ComRef<IDirect3DCubeTexture9> spCubeTexture;
    const HRESULT hResult = m_pkRenderer->GetD3DDevice()->CreateCubeTexture(
        uiEdge, 1, D3DUSAGE_RENDERTARGET, DetermineD3DFormat(*pkFormat), D3DPOOL_DEFAULT,
        spCubeTexture.Out(), nullptr);
    if (FAILED(hResult) || !spCubeTexture) {
        Debug("NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - ",
              GetD3DErrorName(hResult));
        return false;
    }
    m_spD3DTexture = spCubeTexture;
    return true;
}

NiDX9RenderedCubeMapData* NiDX9RenderedCubeMapData::Create(NiRenderedCubeMap* pkCubeMap,
                                                           NiDX9Renderer* pkRenderer) {
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice()) {
        return nullptr;
    }
    NiDX9RenderedCubeMapData* pkData = new NiDX9RenderedCubeMapData(pkCubeMap, pkRenderer);
    // The static type of pkData selects the cube version of CreateSurf, which the cast further
    // down depends on.
    if (!pkData->CreateSurf(pkCubeMap)) {
        delete pkData;
        return nullptr;
    }
    pkCubeMap->SetRendererData(pkData);

    // CreateSurf made a cube texture.
    IDirect3DCubeTexture9* pkCubeTexture =
        static_cast<IDirect3DCubeTexture9*>(pkData->m_spD3DTexture.Get());
    // Faces are wrapped in index order, each with its own buffer reference. The first failure ends
    // the loop and drops the data of the whole cube map, so the caller never receives data with
    // only some faces wrapped.
    for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_NUM; uiFace++) {
        if (!NiDX9TextureBufferData::Create(pkCubeTexture, uiFace,
                                            pkCubeMap->GetFaceBufferRef(uiFace))) {
            Debug("NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace - ",
                  "");
            pkCubeMap->SetRendererData(nullptr);
            return nullptr;
        }
    }
    return pkData;
}
