// The renderer's frame: begin (restoring a lost device first), end and present; the clear of
// the current render-target group; the camera and the screen-space camera; the background
// colour and the settings the state cache keeps.

#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"

namespace {

// ToChannelByte
//   A colour channel as 0..255: times 255, truncated toward zero, its low 8 bits (a channel
//   above 1 wraps).
std::uint32_t ToChannelByte(float fValue) {
    // The cast goes through a signed integer because converting a negative float straight to an
    // unsigned type is undefined. With the mask, 0.5 gives 127 (127.5 cut), 1.0 gives 255, 1.01
    // gives 257 and so 1, and -0.01 gives -2 and so 254.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(fValue * 255.0f)) & 0xFF;
}

// SetRow
//   Writes one row of a Direct3D matrix.
void SetRow(D3DMATRIX& kMatrix, int iRow, float f0, float f1, float f2, float f3) {
    kMatrix.m[iRow][0] = f0;
    kMatrix.m[iRow][1] = f1;
    kMatrix.m[iRow][2] = f2;
    kMatrix.m[iRow][3] = f3;
}

// Truncate
//   A float cut toward zero to an unsigned value; a negative one gives 0.
DWORD Truncate(float fValue) {
    // The test comes before the cast, since a negative float has no defined unsigned value. A NaN
    // fails the comparison and gives 0 as well.
    return fValue > 0.0f ? static_cast<DWORD>(fValue) : 0;
}

// CurrentTargetSize
//   The width and height of the current group's buffer 0; 0 x 0 without one.
void CurrentTargetSize(const NiRenderTargetGroup* pkGroup, std::uint32_t& uiWidth,
                       std::uint32_t& uiHeight) {
    uiWidth = pkGroup ? pkGroup->GetWidth(0) : 0;
    uiHeight = pkGroup ? pkGroup->GetHeight(0) : 0;
}

} // namespace

// Fails only when BeginScene does. The restore has to come first, because the steps after it count
// on a device that works.
bool NiDX9Renderer::OnBeginFrame() {
    if (!LostDeviceRestore()) {
        // The frame goes on with the device lost: nothing reaches the device in it.
        return true;
    }
    ProcessPrecacheQueue();
    // Effect states may have changed or died since the last frame.
    if (m_spDefaultShader) {
        m_spDefaultShader->ResetTextureEffects();
    }
    // Lights left on the device by the last frame are taken off here, so that none of them carries
    // over into this one.
    if (m_pkLightManager) {
        m_pkLightManager->RemoveAllLights();
    }
    if (FAILED(m_spD3DDevice9->BeginScene())) {
        return false;
    }
    // Entries still queued here belong to a frame that was never displayed, for instance because
    // the device was lost before OnDisplayFrame. They are dropped without being shown, and the
    // reference the list held on each is given back.
    while (!m_kDisplayList.IsEmpty()) {
        m_kDisplayList.RemoveHead()->DecRefCount();
    }
    return true;
}

bool NiDX9Renderer::OnEndFrame() {
    if (!m_bDeviceLost) {
        if (FAILED(m_spD3DDevice9->EndScene())) {
            return false;
        }
        // Reached only after EndScene has succeeded. PackBuffer reads this manager's frame ID to
        // decide whether a skin's vertices are due for packing again.
        if (m_pkVBManager) {
            m_pkVBManager->AdvanceFrame();
        }
    }
    return true;
}

bool NiDX9Renderer::OnDisplayFrame() {
    if (!m_bDeviceLost) {
        while (!m_kDisplayList.IsEmpty()) {
            NiDX92DBufferData* pkData = m_kDisplayList.RemoveHead();
            // The list's reference is released after DisplayFrame, since releasing it first could
            // destroy the data while it is still needed. With the device lost the list is left
            // alone, and the next successful OnBeginFrame empties it.
            pkData->DisplayFrame();
            pkData->DecRefCount();
        }
    }
    return true;
}

// Having nothing to clear, a lost device or no current group counts as success, so a caller can't
// tell from the result whether a clear took place.
bool NiDX9Renderer::Clear(const NiViewportRect* pkRect, std::uint32_t uiFlags) {
    if (uiFlags == 0 || m_bDeviceLost || !m_pkCurrentGroup) {
        return true;
    }
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    CurrentTargetSize(m_pkCurrentGroup, uiWidth, uiHeight);
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);

    D3DRECT kRect{};
    if (pkRect) {
        kRect.x1 = static_cast<LONG>(fW * pkRect->m_left);
        // Viewport rectangles measure y upward from the bottom as fractions of the target, while
        // Direct3D counts pixel rows downward, hence the 1 - y. On a target 480 high, top 1.0 and
        // bottom 0.5 give y1 = 0 and y2 = 240, the upper half.
        kRect.y1 = static_cast<LONG>((1.0f - pkRect->m_top) * fH);
        kRect.x2 = static_cast<LONG>(fW * pkRect->m_right);
        kRect.y2 = static_cast<LONG>((1.0f - pkRect->m_bottom) * fH);
    } else {
        kRect.x2 = static_cast<LONG>(uiWidth);
        kRect.y2 = static_cast<LONG>(uiHeight);
    }

    DWORD uiD3DFlags = 0;
    if (uiFlags & CLEAR_BACKBUFFER) {
        uiD3DFlags |= D3DCLEAR_TARGET;
    }
    const NiDepthStencilBuffer* pkDepth = m_pkCurrentGroup->GetDepthStencilBuffer();
    // The cast gives null when the buffer has no renderer data or data of another kind; the depth
    // and stencil bits then stay off.
    const NiDX92DBufferData* pkDepthData =
        pkDepth ? dynamic_cast<const NiDX9DepthStencilBufferData*>(pkDepth->GetRendererData())
                : nullptr;
    if (pkDepthData) {
        // Direct3D fails the whole clear, colour included, when asked for a depth or stencil part
        // the surface lacks. Each bit is therefore set only if the caller wants it and the buffer
        // has it.
        if ((uiFlags & CLEAR_ZBUFFER) && pkDepthData->HasDepth()) {
            uiD3DFlags |= D3DCLEAR_ZBUFFER;
        }
        if ((uiFlags & CLEAR_STENCIL) && pkDepthData->HasStencil()) {
            uiD3DFlags |= D3DCLEAR_STENCIL;
        }
    }

    m_kD3DPort.Width = uiWidth;
    m_kD3DPort.Height = uiHeight;
    m_spD3DDevice9->SetViewport(&m_kD3DPort);
    m_spD3DDevice9->Clear(1, &kRect, uiD3DFlags, m_uiBackground, m_fZClear, m_uiStencilClear);
    return true;
}

void NiDX9Renderer::SetCameraData(const NiPoint3& kWorldLoc, const NiPoint3& kWorldDir,
                                  const NiPoint3& kWorldUp, const NiPoint3& kWorldRight,
                                  const NiFrustum& kFrustum, const NiViewportRect& kPort) {
    if (m_bDeviceLost || !m_spD3DDevice9) {
        return;
    }
    const NiPoint3& R = kWorldRight;
    const NiPoint3& U = kWorldUp;
    const NiPoint3& D = kWorldDir;
    const NiPoint3& L = kWorldLoc;
    // Direct3D multiplies row vectors from the left, so the camera axes stand in the columns and
    // the translation in the last row. A world point P gets the view x of R.P - R.L, which is 0 at
    // the camera's own position.
    SetRow(m_kD3DView, 0, R.x, U.x, D.x, 0.0f);
    SetRow(m_kD3DView, 1, R.y, U.y, D.y, 0.0f);
    SetRow(m_kD3DView, 2, R.z, U.z, D.z, 0.0f);
    SetRow(m_kD3DView, 3, -R.Dot(L), -U.Dot(L), -D.Dot(L), 1.0f);
    // The inverse is written down directly instead of computed: axes as rows, camera position
    // last. This holds only while right, up and direction are unit vectors at right angles to each
    // other.
    SetRow(m_kInvView, 0, R.x, R.y, R.z, 0.0f);
    SetRow(m_kInvView, 1, U.x, U.y, U.z, 0.0f);
    SetRow(m_kInvView, 2, D.x, D.y, D.z, 0.0f);
    SetRow(m_kInvView, 3, L.x, L.y, L.z, 1.0f);
    m_spD3DDevice9->SetTransform(D3DTS_VIEW, &m_kD3DView);
    m_kCamRight = R;
    m_kCamUp = U;
    m_kModelCamRight = R;
    m_kModelCamUp = U;

    const float l = kFrustum.m_fLeft;
    const float r = kFrustum.m_fRight;
    const float t = kFrustum.m_fTop;
    const float b = kFrustum.m_fBottom;
    const float n = kFrustum.m_fNear;
    const float f = kFrustum.m_fFar;
    // A swap negates the x scale and the x offset together, which mirrors the image about its
    // centre. The flag is read here, so a change shows in the projection from the next
    // SetCameraData call on.
    const float s = GetLeftRightSwap() ? -1.0f : 1.0f;
    // The frustum must have right differ from left, top from bottom and far from near; nothing
    // here guards these divisions.
    const float fInvWidth = 1.0f / (r - l);
    const float fInvHeight = 1.0f / (t - b);
    const float fInvDepth = 1.0f / (f - n);
    if (kFrustum.GetOrtho()) {
        SetRow(m_kD3DProj, 0, s * 2.0f * fInvWidth, 0.0f, 0.0f, 0.0f);
        SetRow(m_kD3DProj, 1, 0.0f, 2.0f * fInvHeight, 0.0f, 0.0f);
        SetRow(m_kD3DProj, 2, 0.0f, 0.0f, fInvDepth, 0.0f);
        // Depth runs linearly from 0 at the near plane to 1 at the far plane: z / (f - n) - n / (f
        // - n).
        SetRow(m_kD3DProj, 3, -s * (l + r) * fInvWidth, -(t + b) * fInvHeight, -n * fInvDepth,
               1.0f);
    } else {
        SetRow(m_kD3DProj, 0, s * 2.0f * fInvWidth, 0.0f, 0.0f, 0.0f);
        SetRow(m_kD3DProj, 1, 0.0f, 2.0f * fInvHeight, 0.0f, 0.0f);
        // The 1 in the last column copies view z into w for the perspective divide. The near
        // distance does not enter the x and y scales, so the frustum's sides are taken at distance
        // 1. With n = 1 and f = 101, z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 101, which
        // divided by w = 101 is 1.
        SetRow(m_kD3DProj, 2, -s * (l + r) * fInvWidth, -(t + b) * fInvHeight, f * fInvDepth, 1.0f);
        SetRow(m_kD3DProj, 3, 0.0f, 0.0f, -f * n * fInvDepth, 0.0f);
    }
    m_spD3DDevice9->SetTransform(D3DTS_PROJECTION, &m_kD3DProj);

    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    CurrentTargetSize(m_pkCurrentGroup, uiWidth, uiHeight);
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    m_kD3DPort.X = Truncate(fW * kPort.m_left);
    m_kD3DPort.Y = Truncate((1.0f - kPort.m_top) * fH);
    m_kD3DPort.Width = Truncate((kPort.m_right - kPort.m_left) * fW);
    m_kD3DPort.Height = Truncate((kPort.m_top - kPort.m_bottom) * fH);
    m_kD3DPort.MinZ = 0.0f;
    m_kD3DPort.MaxZ = 1.0f;
    m_spD3DDevice9->SetViewport(&m_kD3DPort);

    if (m_pkRenderState) {
        m_pkRenderState->SetCameraNearAndFar(n, f);
    }
}

void NiDX9Renderer::SetScreenSpaceCameraData(const NiViewportRect* pkPort) {
    if (m_bDeviceLost || !m_spD3DDevice9) {
        return;
    }
    // Screen space has (0,0) at the top left and (1,1) at the bottom right. The view moves its
    // centre to the origin and turns y upward: (0,0) becomes (-0.5, 0.5), which the projection's
    // scale of 2 takes to the corner (-1, 1).
    SetRow(m_kD3DView, 0, 1.0f, 0.0f, 0.0f, 0.0f);
    SetRow(m_kD3DView, 1, 0.0f, -1.0f, 0.0f, 0.0f);
    SetRow(m_kD3DView, 2, 0.0f, 0.0f, 1.0f, 0.0f);
    SetRow(m_kD3DView, 3, -0.5f, 0.5f, 1.0f, 1.0f);
    SetRow(m_kInvView, 0, 1.0f, 0.0f, 0.0f, 0.0f);
    SetRow(m_kInvView, 1, 0.0f, -1.0f, 0.0f, 0.0f);
    SetRow(m_kInvView, 2, 0.0f, 0.0f, 1.0f, 0.0f);
    SetRow(m_kInvView, 3, 0.5f, 0.5f, -1.0f, 1.0f);
    m_spD3DDevice9->SetTransform(D3DTS_VIEW, &m_kD3DView);
    m_kCamRight = NiPoint3(1.0f, 0.0f, 0.0f);
    m_kCamUp = NiPoint3(0.0f, -1.0f, 0.0f);
    m_kModelCamRight = m_kCamRight;
    m_kModelCamUp = m_kCamUp;

    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    CurrentTargetSize(m_pkCurrentGroup, uiWidth, uiHeight);
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    // The last row's -1/W and 1/H move the image by half a pixel so that texel and pixel
    // centres meet.
    constexpr float fDepthRange = 1.0f / 9999.0f;
    SetRow(m_kD3DProj, 0, 2.0f, 0.0f, 0.0f, 0.0f);
    SetRow(m_kD3DProj, 1, 0.0f, 2.0f, 0.0f, 0.0f);
    SetRow(m_kD3DProj, 2, 0.0f, 0.0f, fDepthRange, 0.0f);
    // Clip space is 2 wide, so with W = 800 the shift of 1/800 is half of one pixel's 2/800. A
    // missing target has size 0, and the tests avoid dividing by it.
    SetRow(m_kD3DProj, 3, uiWidth ? -1.0f / fW : 0.0f, uiHeight ? 1.0f / fH : 0.0f, -fDepthRange,
           1.0f);
    m_spD3DDevice9->SetTransform(D3DTS_PROJECTION, &m_kD3DProj);

    if (pkPort) {
        m_kD3DPort.X = Truncate(fW * pkPort->m_left);
        m_kD3DPort.Y = Truncate((1.0f - pkPort->m_top) * fH);
        m_kD3DPort.Width = Truncate((pkPort->m_right - pkPort->m_left) * fW);
        m_kD3DPort.Height = Truncate((pkPort->m_top - pkPort->m_bottom) * fH);
    } else {
        m_kD3DPort.X = 0;
        m_kD3DPort.Y = 0;
        m_kD3DPort.Width = uiWidth;
        m_kD3DPort.Height = uiHeight;
    }
    m_kD3DPort.MinZ = 0.0f;
    m_kD3DPort.MaxZ = 1.0f;
    m_spD3DDevice9->SetViewport(&m_kD3DPort);

    if (m_pkRenderState) {
        m_pkRenderState->SetCameraNearAndFar(1.0f, 10000.0f);
    }
}

void NiDX9Renderer::SetBackgroundColor(const NiColorRGBA& kColor) {
    // Packed as Direct3D's ARGB colour, which Clear passes on unchanged. Alpha 1, red 0.5, green 0
    // and blue 1 give 0xFF7F00FF.
    m_uiBackground = (ToChannelByte(kColor.a) << 24) | (ToChannelByte(kColor.r) << 16) |
                     (ToChannelByte(kColor.g) << 8) | ToChannelByte(kColor.b);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& kColor) {
    // A colour without alpha is stored as fully opaque.
    m_uiBackground = 0xFF000000u | (ToChannelByte(kColor.r) << 16) |
                     (ToChannelByte(kColor.g) << 8) | ToChannelByte(kColor.b);
}

void NiDX9Renderer::GetBackgroundColor(NiColorRGBA& kColor) const {
    constexpr float fScale = 1.0f / 255.0f;
    // The stored bytes are what comes back, not the floats once set: 0.5 was cut to 127 and
    // returns as about 0.498.
    kColor.a = static_cast<float>((m_uiBackground >> 24) & 0xFF) * fScale;
    kColor.r = static_cast<float>((m_uiBackground >> 16) & 0xFF) * fScale;
    kColor.g = static_cast<float>((m_uiBackground >> 8) & 0xFF) * fScale;
    kColor.b = static_cast<float>(m_uiBackground & 0xFF) * fScale;
}

bool NiDX9Renderer::GetLeftRightSwap() const {
    // The state cache's value wins while there is a cache; the member answers only without one.
    // The setter writes both.
    return m_pkRenderState ? m_pkRenderState->GetLeftRightSwap() : m_bLeftRightSwap;
}

bool NiDX9Renderer::SetLeftRightSwap(bool bSwap) {
    m_bLeftRightSwap = bSwap;
    if (m_pkRenderState) {
        m_pkRenderState->SetLeftRightSwap(bSwap);
    }
    return true;
}

float NiDX9Renderer::GetMaxFogValue() const {
    return m_pkRenderState ? m_pkRenderState->GetMaxFogValue() : m_fMaxFogValue;
}

void NiDX9Renderer::SetMaxFogValue(float fFogVal) {
    // Zero or a negative value is kept as 0.00001, so the renderer's own copy stays above zero.
    m_fMaxFogValue = fFogVal > 0.0f ? fFogVal : 0.00001f;
    if (m_pkRenderState) {
        m_pkRenderState->SetMaxFogValue(fFogVal);
    }
}
