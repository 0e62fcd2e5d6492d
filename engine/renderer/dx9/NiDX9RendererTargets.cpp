// Binding a render-target group's buffers to the device and recording which on-screen buffers
// a frame must present.

#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {} // namespace

bool NiDX9Renderer::OnBeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup,
                                                  std::uint32_t uiClearFlags) {
    return BindRenderTargetGroup(pkGroup, uiClearFlags, true);
}

// Returns true only when all the buffers were bound, or when the device is lost and nothing was
// tried. On failure the result is false even if the previous group could be bound again.
bool NiDX9Renderer::BindRenderTargetGroup(NiRenderTargetGroup* pkGroup, std::uint32_t uiClearFlags,
                                          bool bRestoreOnFailure) {
    if (m_bDeviceLost) {
        // A lost device is not an error here: the caller carries on, and the current group stays
        // unchanged.
        return true;
    }
    if (!pkGroup || !m_spD3DDevice9) {
        return false;
    }
    // A group with fewer buffers than the last one would otherwise leave the old targets bound in
    // the higher slots. Slot 0 is left out because Direct3D 9 does not accept a null target there.
    for (std::uint32_t ui = 1; ui < NiDX92DBufferData::MAX_RENDER_TARGETS; ui++) {
        NiDX92DBufferData::ClearRenderTarget(m_spD3DDevice9, ui);
    }

    const char* pcFailure = nullptr;
    for (std::uint32_t ui = 0; ui < pkGroup->GetBufferCount() && !pcFailure; ui++) {
        NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(pkGroup->GetBuffer(ui));
        if (pkData && !pkData->SetRenderTarget(m_spD3DDevice9, ui)) {
            pcFailure = "Setting an output target failed. Resetting to previous target.";
        }
    }
    if (!pcFailure) {
        NiDepthStencilBuffer* pkDepth = pkGroup->GetDepthStencilBuffer();
        NiDX92DBufferData* pkDepthData =
            pkDepth ? dynamic_cast<NiDX9DepthStencilBufferData*>(pkDepth->GetRendererData())
                    : nullptr;
        if (pkDepthData) {
            if (!pkDepthData->SetDepthTarget(m_spD3DDevice9)) {
                pcFailure =
                    "Setting the depth/stencil buffer failed. Resetting to previous target.";
            }
        } else if (!NiDX92DBufferData::ClearDepthStencil(m_spD3DDevice9)) {
            pcFailure =
                "Setting the depth/stencil buffer to NULL failed. Resetting to previous target.";
        }
    }
    if (pcFailure) {
        // The previous group is bound again, once: when that fails too there is nothing
        // better to go back to.
        NiRenderTargetGroup* pkPrevious = const_cast<NiRenderTargetGroup*>(m_pkCurrentGroup);
        if (bRestoreOnFailure && pkPrevious && pkPrevious != pkGroup) {
            // Passing false stops the recursion after one level. A successful rebind also clears
            // the previous group with the same flags.
            BindRenderTargetGroup(pkPrevious, uiClearFlags, false);
        }
        NiDX9DebugText("NiDX9Renderer::BeginUsingRenderTargetGroup> Failed - %s", pcFailure);
        return false;
    }

    m_pkCurrentGroup = pkGroup;
    // Buffer 0 alone decides whether the group counts as on-screen. ResetDevice makes the group
    // remembered here current again after a reset.
    if (dynamic_cast<NiDX9OnscreenBufferData*>(
            NiDX92DBufferData::FromBuffer(pkGroup->GetBuffer(0)))) {
        m_pkCurrentOnscreenGroup = pkGroup;
    }
    Clear(nullptr, uiClearFlags);
    return true;
}

bool NiDX9Renderer::OnEndUsingRenderTargetGroup() {
    if (!m_pkCurrentGroup) {
        return true;
    }
    for (std::uint32_t ui = 0; ui < m_pkCurrentGroup->GetBufferCount(); ui++) {
        NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(m_pkCurrentGroup->GetBuffer(ui));
        // The search keeps a buffer used several times in a frame down to one list entry, and so
        // to one added reference.
        if (pkData && pkData->CanDisplayFrame() && !m_kDisplayList.FindPos(pkData)) {
            pkData->IncRefCount();
            m_kDisplayList.AddTail(pkData);
        }
    }
    // The current group is not cleared, so a later bind that fails can still go back to it.
    return true;
}
