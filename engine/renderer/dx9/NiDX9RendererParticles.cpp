// The geometry that fills its own buffers instead of going through packing: particles, whose
// quads are rebuilt facing the camera at every draw; lines, whose vertices are copied at every
// draw; and screen textures, whose rectangles become screen geometry only when they change.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"

namespace {

// Particle vertices: position, normal, diffuse colour, one 2D texture-coordinate pair.
constexpr std::uint32_t kParticleFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kParticleStride = 36;
// One texture set, normals, colours.
constexpr std::uint32_t kParticleFlags = 0x1C00000;

// A quad's four vertices are indices 4p to 4p + 3 of the shared point index buffer, so 16-bit
// indices reach 16384 quads; a larger particle system is drawn in runs of that many, each
// run's base vertex moved on past the previous run's vertices.
constexpr std::uint32_t kParticlesPerRun = 0x10000 / 4;

constexpr std::uint32_t kLineStride = 12;
constexpr std::uint32_t kColorSize = 4;
constexpr std::uint32_t kTexCoordSize = 8;

// StorePoint3 / StoreFloats
//   Writes floats at a byte address of a vertex.
void StorePoint3(std::uint8_t* pucDest, const NiPoint3& kPoint) {
    const float afValues[3] = {kPoint.x, kPoint.y, kPoint.z};
    std::memcpy(pucDest, afValues, sizeof(afValues));
}
void StoreFloats(std::uint8_t* pucDest, float fA, float fB) {
    const float afValues[2] = {fA, fB};
    std::memcpy(pucDest, afValues, sizeof(afValues));
}

// ColorChannel
//   A channel × 255 rounded to the nearest integer, held to 0..255 (not a number: 0).
std::uint32_t ColorChannel(float fValue) {
    const float fScaled = std::round(fValue * 255.0f);
    if (!(fScaled > 0.0f)) {
        return 0;
    }
    return fScaled < 255.0f ? static_cast<std::uint32_t>(fScaled) : 255u;
}

// ToARGB
//   A colour as a Direct3D ARGB word.
std::uint32_t ToARGB(const NiColorRGBA& kColor) {
    return ColorChannel(kColor.a) << 24 | ColorChannel(kColor.r) << 16 |
           ColorChannel(kColor.g) << 8 | ColorChannel(kColor.b);
}

// StoreColor
//   Writes an ARGB word at a byte address of a vertex.
void StoreColor(std::uint8_t* pucDest, std::uint32_t uiColor) {
    std::memcpy(pucDest, &uiColor, sizeof(uiColor));
}

// BufferDataOf
//   The buffer data hung on renderer data (only this renderer hangs any); null for null.
NiDX9GeometryBufferData* BufferDataOf(NiGeometryData::RendererData* pkData) {
    return static_cast<NiDX9GeometryBufferData*>(pkData);
}

} // namespace

// RenderParticles
//   Rebuilds a quad facing the camera for every active particle and draws them through the
//   default shader; nothing on a lost device, without active particles or when a buffer cannot
//   be had.
void NiDX9Renderer::RenderParticles(NiParticles* pkParticles) {
    NiParticlesData* pkData = pkParticles ? pkParticles->GetParticlesData() : nullptr;
    if (m_bDeviceLost || !pkData || !HasDrawHelpers()) {
        return;
    }
    const std::uint32_t uiActive =
        std::min<std::uint32_t>(pkData->GetActiveVertexCount(), pkData->GetVertexCount());
    const NiPoint3* pkPositions = pkData->GetVertices();
    if (uiActive == 0 || !pkPositions) {
        return;
    }

    m_pkPGManager->AddModelData(m_pkVolatileGroup, pkData, nullptr);
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData->GetRendererData());
    if (!pkBuffData || !pkBuffData->SetStreamCount(1)) {
        return;
    }
    const std::uint32_t uiVertices = 4 * uiActive;
    pkBuffData->SetVertCount(uiVertices);
    pkBuffData->SetTotalVertCount(4 * std::uint32_t{pkData->GetVertexCount()});
    pkBuffData->SetTriCount(2 * uiActive);
    pkBuffData->SetType(D3DPT_TRIANGLELIST);
    pkBuffData->SetArrays(1, nullptr);
    pkBuffData->SetFlags(kParticleFlags);
    pkBuffData->SetFVF(kParticleFVF);
    pkBuffData->SetStride(0, kParticleStride);

    // The shared index buffer stays the index-buffer manager's: it is bound, not kept.
    std::uint32_t uiIndexCount = 0;
    IDirect3DIndexBuffer9* pkIB = m_spIBManager->ResizeTempPointConnectivity(
        4 * std::min(uiActive, kParticlesPerRun), uiIndexCount);
    if (!pkIB) {
        return;
    }

    if (m_pkRenderState) {
        m_pkRenderState->SetBoneCount(0);
    }
    const NiTransform& kWorld = pkParticles->GetWorldTransform();
    SetModelTransform(kWorld, true);
    // Vector times rotation: the camera's axes in the model's space, scale left out.
    const NiMatrix3 kToModel = kWorld.m_kRotate.Transpose();
    m_kModelCamRight = kToModel.TimesPoint(m_kCamRight);
    m_kModelCamUp = kToModel.TimesPoint(m_kCamUp);
    const NiPoint3 kR = m_kModelCamRight;
    const NiPoint3 kU = m_kModelCamUp;
    const NiPoint3 kNormal = NiPoint3::Cross(kR, kU);

    // A new range of the volatile group's ring every draw.
    if (!m_pkVBManager->CreateStreamBuffer(pkBuffData, 0)) {
        return;
    }
    NiDX9VBChip* pkChip = pkBuffData->GetChip(0);
    if (!pkChip || !pkChip->m_spVB ||
        pkChip->m_uiSize < std::uint64_t{uiVertices} * kParticleStride) {
        return;
    }
    auto* pucDest = static_cast<std::uint8_t*>(m_pkVBManager->Lock(
        pkChip->m_spVB, pkChip->m_uiOffset, pkChip->m_uiSize, pkChip->m_uiLockFlags));
    if (!pucDest) {
        return;
    }
    // Every per-particle array holds the data's vertex count, which bounds uiActive.
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    const float* pfAngles = pkData->GetRotationAngles();
    const NiColorRGBA* pkColors = pkData->GetColors();
    // Corner offsets as multiples of C1 and C2, with the texture coordinates of each corner.
    static constexpr float kafCorners[4][4] = {
        {-1.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, -1.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (std::uint32_t uiParticle = 0; uiParticle < uiActive; uiParticle++) {
        const float fRadius = pfRadii ? pfRadii[uiParticle] : 1.0f;
        const float fSize = pfSizes ? pfSizes[uiParticle] : 1.0f;
        const float fScale = fRadius * fSize;
        const float fAngle = pfAngles ? pfAngles[uiParticle] : 0.0f;
        const float fCos = std::cos(fAngle);
        const float fSin = std::sin(fAngle);
        const float fA = (fCos + fSin) * fScale;
        const float fB = (fCos - fSin) * fScale;
        const NiPoint3 kC1 = kR * fA + kU * fB;
        const NiPoint3 kC2 = kU * fA - kR * fB;
        const std::uint32_t uiColor = pkColors ? ToARGB(pkColors[uiParticle]) : 0xFFFFFFFFu;
        const NiPoint3& kP = pkPositions[uiParticle];
        for (std::uint32_t uiCorner = 0; uiCorner < 4; uiCorner++) {
            std::uint8_t* pucVertex =
                pucDest + (std::size_t{uiParticle} * 4 + uiCorner) * kParticleStride;
            const float* pfCorner = kafCorners[uiCorner];
            StorePoint3(pucVertex, kP + kC1 * pfCorner[0] + kC2 * pfCorner[1]);
            StorePoint3(pucVertex + 12, kNormal);
            StoreColor(pucVertex + 24, uiColor);
            StoreFloats(pucVertex + 28, pfCorner[2], pfCorner[3]);
        }
    }
    if (!m_pkVBManager->Unlock(pkChip->m_spVB)) {
        return;
    }

    NiD3DShaderInterface* pkShader = GetShaderFor(nullptr);
    if (!pkShader) {
        return;
    }
    const NiPropertyState* pkState = GetPropertyState();
    const NiDynamicEffectState* pkEffects = GetEffectState();
    const NiBound& kBound = pkParticles->GetWorldBound();
    if (pkShader->PreProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                                     kBound) != 0) {
        return;
    }
    pkShader->UpdatePipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
    std::uint32_t uiRemaining = pkShader->FirstPass();
    m_spD3DDevice9->SetStreamSource(0, pkChip->m_spVB, 0, kParticleStride);
    m_spD3DDevice9->SetIndices(pkIB);
    const std::uint32_t uiBase = pkBuffData->GetBaseVertexIndex();
    while (uiRemaining != 0) {
        pkShader->SetupRenderingPass(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                                     kBound);
        pkShader->SetupShaderPrograms(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects,
                                      kWorld, kBound);
        CommitPendingStates();
        for (std::uint32_t uiFirst = 0; uiFirst < uiActive; uiFirst += kParticlesPerRun) {
            const std::uint32_t uiRun = std::min(uiActive - uiFirst, kParticlesPerRun);
            m_spD3DDevice9->DrawIndexedPrimitive(D3DPT_TRIANGLELIST,
                                                 static_cast<INT>(uiBase + 4 * uiFirst), 0,
                                                 4 * uiRun, 0, 2 * uiRun);
        }
        pkShader->PostRender(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                             kBound);
        uiRemaining = pkShader->NextPass();
    }
    pkShader->PostProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
}

// RenderLines
//   Copies the line vertices and draws the joined pairs as a line list through the default
//   shader; nothing on a lost device, without vertices or without a joined pair.
void NiDX9Renderer::RenderLines(NiLines* pkLines) {
    NiLinesData* pkData = pkLines ? pkLines->GetLinesData() : nullptr;
    if (m_bDeviceLost || !pkData || !HasDrawHelpers()) {
        return;
    }
    const std::uint32_t uiVertices = pkData->GetVertexCount();
    const NiPoint3* pkPositions = pkData->GetVertices();
    if (uiVertices == 0 || !pkPositions) {
        return;
    }

    m_pkPGManager->AddModelData(m_pkVolatileGroup, pkData, nullptr);
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData->GetRendererData());
    if (!pkBuffData) {
        return;
    }

    // The shared index buffer stays the index-buffer manager's: it is bound, not kept.
    std::uint32_t uiIndexCount = 0;
    IDirect3DIndexBuffer9* pkIB =
        m_spIBManager->ResizeTempLineConnectivity(uiVertices, pkData->GetFlags(), uiIndexCount);
    if (!pkIB || uiIndexCount < 2) {
        return;
    }

    // Position; a diffuse colour; one texture-coordinate pair (the vertex's field order).
    const NiColorRGBA* pkColors = pkData->GetColors();
    const NiPoint2* pkTexCoords = pkData->GetTextureSet(0);
    std::uint32_t uiFVF = D3DFVF_XYZ;
    std::uint32_t uiStride = kLineStride;
    const std::uint32_t uiColorOffset = uiStride;
    if (pkColors) {
        uiFVF |= D3DFVF_DIFFUSE;
        uiStride += kColorSize;
    }
    const std::uint32_t uiTexOffset = uiStride;
    if (pkTexCoords) {
        uiFVF |= D3DFVF_TEX1;
        uiStride += kTexCoordSize;
    }
    std::uint32_t uiFlags = 0;
    if (pkTexCoords) {
        uiFlags |= 1u << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT;
    }
    if (pkColors) {
        uiFlags |= NiDX9GeometryBufferData::HAS_COLORS;
    }
    if (!pkBuffData->SetStreamCount(1)) {
        return;
    }
    pkBuffData->SetFlags(uiFlags);
    pkBuffData->SetVertCount(uiVertices);
    pkBuffData->SetTotalVertCount(uiVertices);
    pkBuffData->SetType(D3DPT_LINELIST);
    pkBuffData->SetTriCount(uiIndexCount / 2);
    pkBuffData->SetArrays(1, nullptr);
    pkBuffData->SetFVF(uiFVF);
    pkBuffData->SetStride(0, uiStride);

    if (!m_pkVBManager->CreateStreamBuffer(pkBuffData, 0)) {
        return;
    }
    NiDX9VBChip* pkChip = pkBuffData->GetChip(0);
    if (!pkChip || !pkChip->m_spVB || pkChip->m_uiSize < std::uint64_t{uiVertices} * uiStride) {
        return;
    }
    auto* pucDest = static_cast<std::uint8_t*>(m_pkVBManager->Lock(
        pkChip->m_spVB, pkChip->m_uiOffset, pkChip->m_uiSize, pkChip->m_uiLockFlags));
    if (!pucDest) {
        return;
    }
    for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
        std::uint8_t* pucVertex = pucDest + std::size_t{ui} * uiStride;
        StorePoint3(pucVertex, pkPositions[ui]);
        if (pkColors) {
            StoreColor(pucVertex + uiColorOffset, ToARGB(pkColors[ui]));
        }
        if (pkTexCoords) {
            StoreFloats(pucVertex + uiTexOffset, pkTexCoords[ui].x, pkTexCoords[ui].y);
        }
    }
    if (!m_pkVBManager->Unlock(pkChip->m_spVB)) {
        return;
    }

    NiD3DShaderInterface* pkShader = GetShaderFor(nullptr);
    if (!pkShader) {
        return;
    }
    const NiPropertyState* pkState = GetPropertyState();
    const NiDynamicEffectState* pkEffects = GetEffectState();
    const NiTransform& kWorld = pkLines->GetWorldTransform();
    const NiBound& kBound = pkLines->GetWorldBound();
    if (pkShader->PreProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                                     kBound) != 0) {
        return;
    }
    pkShader->UpdatePipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
    std::uint32_t uiRemaining = pkShader->FirstPass();
    m_spD3DDevice9->SetStreamSource(0, pkChip->m_spVB, 0, uiStride);
    m_spD3DDevice9->SetIndices(pkIB);
    const std::uint32_t uiBase = pkBuffData->GetBaseVertexIndex();
    while (uiRemaining != 0) {
        pkShader->SetupRenderingPass(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                                     kBound);
        pkShader->SetupTransformations(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects,
                                       kWorld, kBound);
        pkShader->SetupShaderPrograms(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects,
                                      kWorld, kBound);
        CommitPendingStates();
        m_spD3DDevice9->DrawIndexedPrimitive(D3DPT_LINELIST, static_cast<INT>(uiBase), 0,
                                             uiVertices, 0, uiIndexCount / 2);
        pkShader->PostRender(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                             kBound);
        uiRemaining = pkShader->NextPass();
    }
    pkShader->PostProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
}

// RenderScreenTexture
//   Draws the rectangles with the screen-texture states, rebuilding their geometry only when
//   it changed or cannot hold them; the states current before are current again afterwards.
//   Nothing on a lost device or without a texture.
void NiDX9Renderer::RenderScreenTexture(NiScreenTexture* pkScreenTexture) {
    if (m_bDeviceLost || !pkScreenTexture || !pkScreenTexture->GetTexture() || !HasDrawHelpers()) {
        return;
    }
    if (!m_spScreenTexturePropertyState) {
        // Vertex colours as emissive light alone, blended over what is drawn, no z-buffer.
        NiRefPtr<NiPropertyState> spState = new NiPropertyState;
        NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
        spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        spState->SetProperty(spVertexColor);
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(true);
        spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        spState->SetProperty(spAlpha);
        NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
        spZBuffer->SetZBufferTest(false);
        spZBuffer->SetZBufferWrite(false);
        spState->SetProperty(spZBuffer);
        m_spScreenTexturePropertyState = spState;
    }
    NiPropertyState* pkPrevState = GetPropertyState();
    NiDynamicEffectState* pkPrevEffects = GetEffectState();
    m_spScreenTexturePropertyState->SetProperty(pkScreenTexture->GetTexturingProperty());
    SetCurrentStates(m_spScreenTexturePropertyState, nullptr);

    bool bRewrite = false;
    NiDX9GeometryBufferData* pkBuffData =
        m_pkPGManager->PrepareScreenTexture(m_pkStaticGroup, pkScreenTexture, bRewrite);
    bool bDraw = pkBuffData != nullptr;
    if (bDraw && (bRewrite || pkScreenTexture->GetChangeFlags() != 0)) {
        bDraw = m_pkPGManager->PackScreenTexture(pkScreenTexture, m_pkCurrentGroup, m_spIBManager);
        if (bDraw) {
            pkScreenTexture->ClearChangeFlags();
        }
    }
    if (bDraw && pkBuffData->GetTriCount() != 0 && pkBuffData->IsComplete()) {
        static const NiTransform kIdentityTransform;
        static const NiBound kBound;
        DrawPrimitive(nullptr, nullptr, kIdentityTransform, kBound, pkBuffData);
    }

    m_spScreenTexturePropertyState->SetProperty(
        NiPropertyState::GetDefaultProperty(NiProperty::TEXTURING));
    SetCurrentStates(pkPrevState, pkPrevEffects);
}
