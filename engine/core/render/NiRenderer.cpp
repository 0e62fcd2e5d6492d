/*
 * Enforces the order in which a frame is drawn and leaves the device work to virtual hooks. The
 * frame state goes from outside to inside to waiting for display and back, one step per wrapper,
 * and stays where it is when a hook returns false. Within a frame a render-target group can be
 * bound, and the render lock is held from that moment until the group ends. Camera data and
 * immediate drawing pass only while a group is bound in a normal or off-screen frame.
 */
#include "engine/core/render/NiRenderer.h"

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "platform/system/DebugOutput.h"

void NiRenderer::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiRenderer::GetStaticTypeRecord()->GetName()));
}

const NiPixelFormat*
NiRenderer::GetDefaultDepthStencilFormat(const NiPixelFormat* pkFrontBufferFormat) const {
    return FindClosestDepthStencilFormat(pkFrontBufferFormat, 32, 8);
}

bool NiRenderer::PrecacheGeometry(NiGeometry*, std::uint32_t, std::uint32_t) {
    return false;
}

bool NiRenderer::SetReservedSetting(std::uint32_t) {
    return true;
}

void NiRenderer::OnLockRenderer() {}

void NiRenderer::OnUnlockRenderer() {}

void NiRenderer::BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffects) {
    SetCurrentStates(pkPropertyState, pkEffects);
}

void NiRenderer::BatchRenderShape(NiTriShape* pkTriShape) {
    // The states become current even when drawing is not allowed and the shape is skipped.
    SetCurrentStates(pkTriShape->GetPropertyState(), pkTriShape->GetEffectState());
    if (IsRenderingAllowed()) {
        RenderShape(pkTriShape);
    }
}

void NiRenderer::BatchRenderStrips(NiTriStrips* pkTriStrips) {
    SetCurrentStates(pkTriStrips->GetPropertyState(), pkTriStrips->GetEffectState());
    if (IsRenderingAllowed()) {
        RenderStrips(pkTriStrips);
    }
}

bool NiRenderer::BeginFrame() {
    // An off-screen frame blocks the three frame wrappers, although IsInFrame counts it as a frame
    // for target groups and drawing.
    if (m_eFrameState != FRAMESTATE_OUTSIDE_FRAME || m_bOffscreenFrame != 0) {
        return false;
    }
    if (!OnBeginFrame()) {
        return false;
    }
    m_eFrameState = FRAMESTATE_INSIDE_FRAME;
    return true;
}

bool NiRenderer::EndFrame() {
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || m_bOffscreenFrame != 0) {
        return false;
    }
    if (!OnEndFrame()) {
        return false;
    }
    m_eFrameState = FRAMESTATE_WAITING_FOR_DISPLAY;
    return true;
}

bool NiRenderer::DisplayFrame() {
    if (m_eFrameState != FRAMESTATE_WAITING_FOR_DISPLAY || m_bOffscreenFrame != 0) {
        return false;
    }
    if (!OnDisplayFrame()) {
        return false;
    }
    // Counts only frames the device has presented; a refused one stays waiting, so the call can be
    // repeated.
    m_uiFrameCounter++;
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    return true;
}

void NiRenderer::EnterRenderLock() {
    m_kRendererLock.Lock();
    // Read after locking, so the count belongs to this thread. It is 1 on the outermost entry; a
    // nested entry makes it 2 and skips the hook.
    if (m_kRendererLock.GetLockCount() == 1) {
        OnLockRenderer();
    }
}

void NiRenderer::LeaveRenderLock() {
    // Tested before unlocking, so the hook still runs under the lock when the last level is about
    // to be left.
    if (m_kRendererLock.GetLockCount() == 1) {
        OnUnlockRenderer();
    }
    m_kRendererLock.Unlock();
}

bool NiRenderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup,
                                             std::uint32_t uiClearFlags) {
    // Groups do not nest: the one in use must end before another begins.
    if (!IsInFrame() || m_bTargetGroupActive) {
        return false;
    }
    if (pkGroup == nullptr) {
        OutputDebugStringA(
            "NiRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render target. "
            "Call BeginUsingDefaultRenderTargetGroup if you intended to use the backbuffer "
            "instead.");
        return false;
    }
    // Taken before the hook so that the device binds the group under the lock; on success it stays
    // held until EndUsingRenderTargetGroup.
    EnterRenderLock();
    if (!OnBeginUsingRenderTargetGroup(pkGroup, uiClearFlags)) {
        LeaveRenderLock();
        return false;
    }
    m_bTargetGroupActive = true;
    return true;
}

bool NiRenderer::BeginUsingDefaultRenderTargetGroup(std::uint32_t uiClearFlags) {
    return BeginUsingRenderTargetGroup(GetDefaultRenderTargetGroup(), uiClearFlags);
}

bool NiRenderer::EndUsingRenderTargetGroup() {
    if (!IsInFrame() || !m_bTargetGroupActive) {
        return false;
    }
    if (!OnEndUsingRenderTargetGroup()) {
        return false;
    }
    LeaveRenderLock();
    m_bTargetGroupActive = false;
    return true;
}

void NiRenderer::SetCameraData(const NiCamera* pkCamera) {
    if (pkCamera == nullptr || !IsInFrame() || !m_bTargetGroupActive) {
        return;
    }
    const NiMatrix3& kRotate = pkCamera->GetWorldRotate();
    SetCameraData(pkCamera->GetWorldTranslate(), kRotate.GetCol(0), kRotate.GetCol(1),
                  kRotate.GetCol(2), pkCamera->GetViewFrustum(), pkCamera->GetViewPort());
}

bool NiRenderer::PixelToViewportPoint(std::uint32_t uiX, std::uint32_t uiY, float& fX,
                                      float& fY) const {
    const NiRenderTargetGroup* pkGroup = GetCurrentRenderTargetGroup();
    if (pkGroup == nullptr) {
        return false;
    }
    const std::uint32_t uiWidth = pkGroup->GetWidth(0);
    const std::uint32_t uiHeight = pkGroup->GetHeight(0);
    if (uiWidth == 0 || uiHeight == 0) {
        return false;
    }
    fX = static_cast<float>(uiX) / static_cast<float>(uiWidth);
    // Pixel rows count downwards, so y is flipped: in a 640 by 480 target, pixel (160, 120) gives
    // 0.25 and 0.75, and row 0 gives 1.
    fY = 1.0f - static_cast<float>(uiY) / static_cast<float>(uiHeight);
    return true;
}

void NiRenderer::LockRenderer() {
    EnterRenderLock();
    // Code that needs both locks must take them in this order, or two threads could each wait for
    // the other.
    m_kPrecacheCriticalSection.Lock();
}

void NiRenderer::UnlockRenderer() {
    m_kPrecacheCriticalSection.Unlock();
    LeaveRenderLock();
}
