#include "engine-ext/IQkShader.h"

#include "engine/core/render/NiRenderer.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

IQkShader::IQkShader() : m_bSupported(false), m_bAttachAnimated(true) {}

IQkShader::~IQkShader() = default;

bool IQkShader::Initialize(NiRenderer* pkRenderer, std::uint32_t /*uiCount*/) {
    NiDX9Renderer* pkDX9 = NiDynamicCast<NiDX9Renderer>(pkRenderer);
    m_bSupported = false;
    if (!pkDX9 || pkDX9->GetVertexShaderVersion() < D3DVS_VERSION(1, 1) ||
        (pkDX9->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0) {
        return false;
    }
    m_bSupported = true;
    if (!CreateShaders(pkRenderer)) {
        m_bSupported = false;
        return false;
    }
    return true;
}
