/*
 * Draws a private scene into a texture by running a whole renderer frame of its own. Create builds
 * the texture and then the target group on the texture's buffer, and gives up the object if either
 * fails. Render borrows two pieces of shared state, the toon settings' camera and the renderer's
 * accumulator, and puts both back before it returns. It therefore has to run between the
 * application's frames, not inside one.
 */
#include "client/services/RenderToTexture.h"

#include "client/services/ShaderStartup.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustum.h"

// m_kVisible is declared before m_kCuller, so the array already exists when the culler receives
// its address.
RenderToTexture::RenderToTexture()
    : m_spCamera(new NiCamera), m_kBackgroundColor(1.0f, 0.0f, 0.0f, 1.0f), m_kVisible(128, 128),
      m_kCuller(&m_kVisible) {
    m_spCamera->SetTranslate(0.0f, 0.0f, -100.0f);
    // The look-at works from the camera's world position, so the translation is brought up to date
    // first; the second Update carries the rotation.
    m_spCamera->Update(0.0f);
    m_spCamera->LookAtWorldPoint(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    m_spCamera->SetViewFrustum(NiFrustum(-15.5f, 16.5f, 15.5f, -16.5f, 0.01f, 10000.0f, true));
    m_spCamera->Update(0.0f);
}

RenderToTexture::~RenderToTexture() {
    // The renderer goes last: the texture and the group hand their renderer data back to it.
    m_spScene = nullptr;
    m_spCamera = nullptr;
    m_spTargetGroup = nullptr;
    m_spTexture = nullptr;
    m_spRenderer = nullptr;
}

std::unique_ptr<RenderToTexture> RenderToTexture::Create(NiRenderer* pkRenderer,
                                                         std::uint32_t uiExponent) {
    std::unique_ptr<RenderToTexture> spObject(new RenderToTexture);
    spObject->m_spRenderer = pkRenderer;
    // Tested before the shift below, since shifting a 32-bit value by 32 or more is undefined. An
    // exponent of 7 gives a 128 x 128 texture.
    if (!pkRenderer || uiExponent >= 32) {
        return nullptr;
    }
    const std::uint32_t uiSize = 1u << uiExponent;
    const NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::TRUE_COLOR_32,
                                        NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                        NiTexture::FormatPrefs::MIP_DEFAULT);
    spObject->m_spTexture = NiRenderedTexture::Create(uiSize, uiSize, pkRenderer, kPrefs);
    if (!spObject->m_spTexture) {
        return nullptr;
    }
    spObject->m_spTargetGroup =
        NiRenderTargetGroup::Create(spObject->m_spTexture->GetBuffer(), pkRenderer, true, true);
    if (!spObject->m_spTargetGroup) {
        return nullptr;
    }
    return spObject;
}

void RenderToTexture::SetCamera(NiCamera* pkCamera) {
    m_spCamera = pkCamera;
}

void RenderToTexture::SetScene(NiNode* pkScene) {
    m_spScene = pkScene;
}

void RenderToTexture::Render() {
    if (!m_spRenderer || !m_spScene || !m_spTexture || !m_spCamera) {
        return;
    }
    RdKtToonExtraData* pkToon = GetToonExtraData();
    // Remembered here and restored at the end even when no frame opens, so the toon settings do
    // not go on naming this camera.
    NiCamera* pkPreviousCamera = pkToon ? pkToon->m_pCamera : nullptr;
    if (pkToon) {
        pkToon->m_pCamera = m_spCamera;
    }

    m_spRenderer->SetBackgroundColor(m_kBackgroundColor);
    if (m_spRenderer->BeginFrame()) {
        if (m_spRenderer->BeginUsingRenderTargetGroup(m_spTargetGroup, NiRenderer::CLEAR_ALL)) {
            // The application's sorter is set aside, so the picture is drawn at once and the
            // sorter keeps nothing of it for the application's frame.
            NiRefPtr<NiAccumulator> spSorter = m_spRenderer->GetAccumulator();
            // spSorter holds a reference meanwhile, so the accumulator survives while the renderer
            // has none.
            m_spRenderer->SetAccumulator(nullptr);
            NiDrawScene(m_spCamera, m_spScene, m_kCuller, &m_kVisible);
            m_spRenderer->SetAccumulator(spSorter);
            m_spRenderer->EndUsingRenderTargetGroup();
        }
        // Pairs with the successful BeginFrame, whether or not the target group could be used.
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }

    if (pkToon) {
        pkToon->m_pCamera = pkPreviousCamera;
    }
}
