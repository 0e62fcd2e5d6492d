/*
 * Draws a full-screen quad that samples an off-screen texture through a shader found by name.
 * Create makes the texture itself and CreateFromTexture takes the caller's; both wrap its buffer
 * in a render-target group and end in BuildQuad. The texture is then used in three places, the
 * member, the group's buffer 0 and the quad's shader map 0, and Resize and SetTexture must change
 * them together so that what is drawn is what is shown.
 */
#include "engine-ext/CScreenEffect.h"

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The shader implementation the effects ask for: the default one.
constexpr std::uint32_t kDefaultImplementation = 0xFFFFFFFF;

// FindEffectShader
//   The factory's shader of that name, or null (no factory, no name, not found).
NiShader* FindEffectShader(const std::string& kName) {
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    // An effect constructed with a null name holds an empty string, so that case ends here as not
    // found.
    if (!pkFactory || kName.empty()) {
        return nullptr;
    }
    return pkFactory->RetrieveShader(kName.c_str(), kDefaultImplementation, false);
}

// IsBackBufferSize
//   Whether the size is that of the renderer's default render-target group.
bool IsBackBufferSize(NiRenderer* pkRenderer, std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const NiRenderTargetGroup* pkDefault = pkRenderer->GetDefaultRenderTargetGroup();
    // Both sides must match exactly: with a 1280 x 720 back buffer, 1280 x 719 gives false.
    // Without a default group the answer is false too.
    return pkDefault && pkDefault->GetWidth(0) == uiWidth && pkDefault->GetHeight(0) == uiHeight;
}

// Returns a new map that the callers hand straight to SetShaderMap, keeping no pointer. Clamping
// stops the bilinear filter from blending in texels of the opposite edge at the quad's border.
NiTexturingProperty::ShaderMap* MakeShaderMap(NiTexture* pkTexture) {
    return new NiTexturingProperty::ShaderMap(pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                              NiTexturingProperty::FILTER_BILERP, 0);
}

} // namespace

CScreenEffect::CScreenEffect(const char* pcEffectName, bool bEnabled)
    : CPostProcessEffect(bEnabled), m_strEffectName(pcEffectName ? pcEffectName : "") {
    // The lookup behind the flag happens once. Nothing else in this class sets it, so a shader
    // that reaches the factory later leaves Create returning false.
    if (FindEffectShader(m_strEffectName)) {
        m_bAvailable = true;
    }
}

CScreenEffect::~CScreenEffect() {
    ReleaseResources();
}

bool CScreenEffect::Initialize() {
    // The call is virtual, so a derived class's Create decides the result.
    m_bCreated = Create(0, 0);
    return m_bCreated;
}

bool CScreenEffect::Create(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Tested before any member changes, so a refused call leaves existing resources as they were.
    if (!m_bAvailable || !pkRenderer) {
        return false;
    }
    const NiRenderTargetGroup* pkDefault = pkRenderer->GetDefaultRenderTargetGroup();
    // Each side defaults on its own: with a 1280 x 720 back buffer, (0, 256) becomes 1280 x 256.
    // Without a default group a 0 stays 0.
    if (uiWidth == 0) {
        uiWidth = pkDefault ? pkDefault->GetWidth(0) : 0;
    }
    if (uiHeight == 0) {
        uiHeight = pkDefault ? pkDefault->GetHeight(0) : 0;
    }
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_spTexture = MakeRenderTexture(uiWidth, uiHeight);
    if (!m_spTexture) {
        return false;
    }
    m_spRenderTargetGroup =
        NiRenderTargetGroup::Create(m_spTexture->GetBuffer(), pkRenderer,
                                    IsBackBufferSize(pkRenderer, uiWidth, uiHeight), true);
    if (!m_spRenderTargetGroup) {
        // A texture without a group could not be drawn into, so it goes too. The null group also
        // makes a later Resize or SetTexture start from the beginning.
        m_spTexture = nullptr;
        return false;
    }
    return BuildQuad(true);
}

bool CScreenEffect::CreateFromTexture(NiRenderedTexture* pkTexture) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkTexture || !pkRenderer) {
        return false;
    }
    // The smart pointer takes its own reference, so the texture stays alive while the effect uses
    // it, even when the caller lets go.
    m_spTexture = pkTexture;
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    m_spRenderTargetGroup =
        NiRenderTargetGroup::Create(pkTexture->GetBuffer(), pkRenderer,
                                    IsBackBufferSize(pkRenderer, m_uiWidth, m_uiHeight), false);
    if (!m_spRenderTargetGroup) {
        m_spTexture = nullptr;
        return false;
    }
    return BuildQuad(false);
}

bool CScreenEffect::BuildQuad(bool bShaderFirst) {
    NiScreenElementsData* pkData = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = pkData->Insert(4);
    // The rectangle is in screen units, not pixels, so it covers a target of any size and Resize
    // can leave the quad's geometry alone.
    pkData->SetRectangle(iPolygon, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    pkData->UpdateBound();
    m_spScreenQuad = new NiScreenElements(pkData);
    if (bShaderFirst) {
        AttachEffectShader();
    }
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    m_spScreenQuad->AttachPropertyRef(pkTexturing);
    pkTexturing->SetShaderMap(0, MakeShaderMap(m_spTexture));
    // Reading the map back is the failure test; releasing everything here leaves the callers with
    // all three resources or none.
    if (!pkTexturing->GetShaderMapAt(0)) {
        ReleaseResources();
        return false;
    }
    m_spScreenQuad->Update(0.0f);
    m_spScreenQuad->UpdateEffects();
    // Geometry draws with the property state gathered by this call, so it has to follow the
    // attaching of the texturing property.
    m_spScreenQuad->UpdateProperties();
    if (!bShaderFirst) {
        AttachEffectShader();
    }
    return true;
}

// A name the factory does not know leaves the quad without the effect's shader, and BuildQuad
// still succeeds. CreateFromTexture can get here that way, as it does not ask for availability.
void CScreenEffect::AttachEffectShader() {
    // By name: the factory's answer for the default implementation, attached without asking
    // the libraries again under the shader's own implementation (which would list the shader
    // with the renderer a second time).
    if (FindEffectShader(m_strEffectName)) {
        NiShaderFactory::AttachShaderByNameToGeometry(m_spScreenQuad, m_strEffectName.c_str(),
                                                      kDefaultImplementation);
    }
}

// Gives up this object's references only; a texture passed in by a caller lives on while the
// caller holds it.
void CScreenEffect::ReleaseResources() {
    m_spScreenQuad = nullptr;
    m_spTexture = nullptr;
    m_spRenderTargetGroup = nullptr;
}

NiRenderedTexturePtr CScreenEffect::MakeRenderTexture(std::uint32_t uiWidth,
                                                      std::uint32_t uiHeight) {
    const NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::TRUE_COLOR_32,
                                        NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                        NiTexture::FormatPrefs::MIP_DEFAULT);
    return NiRenderedTexture::Create(uiWidth, uiHeight, NiRenderer::GetRenderer(), kPrefs);
}

bool CScreenEffect::Resize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (!m_spRenderTargetGroup) {
        // The qualified name skips a derived class's Create, unlike the call in Initialize.
        return CScreenEffect::Create(uiWidth, uiHeight);
    }
    // Sizes are compared as given: 0 stands for the back buffer's side only in Create.
    if (uiWidth == m_uiWidth && uiHeight == m_uiHeight) {
        return true;
    }
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_spTexture = nullptr;
    m_spTexture = MakeRenderTexture(uiWidth, uiHeight);
    if (!m_spTexture) {
        return false;
    }
    // The group object stays and only its buffer changes, so pointers to the group remain usable.
    // The shader map has to follow, or the quad would go on showing the old texture.
    m_spRenderTargetGroup->SetBuffer(m_spTexture->GetBuffer(), 0);
    return SetShaderMapTexture(0, m_spTexture);
}

bool CScreenEffect::SetTexture(NiRenderedTexture* pkTexture) {
    if (!m_spRenderTargetGroup) {
        return CreateFromTexture(pkTexture);
    }
    if (!pkTexture) {
        return false;
    }
    m_spTexture = pkTexture;
    m_uiWidth = pkTexture->GetWidth();
    m_uiHeight = pkTexture->GetHeight();
    m_spRenderTargetGroup->SetBuffer(pkTexture->GetBuffer(), 0);
    SetShaderMapTexture(0, pkTexture);
    return true;
}

void CScreenEffect::Apply(NiRenderTargetGroup* pkTarget) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !m_spScreenQuad) {
        return;
    }
    pkRenderer->BeginUsingRenderTargetGroup(pkTarget, 0);
    // The quad's 0 to 1 rectangle only fills the target under the screen-space camera, so this
    // comes before the draw.
    if (pkRenderer->IsRenderingAllowed()) {
        pkRenderer->SetScreenSpaceCameraData(nullptr);
    }
    m_spScreenQuad->Draw(pkRenderer);
    if (pkTarget != pkRenderer->GetDefaultRenderTargetGroup()) {
        pkRenderer->EndUsingRenderTargetGroup();
    }
}

void CScreenEffect::ReleaseDeviceData() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (m_spTexture && pkRenderer) {
        // The texture object, the group and the quad all stay; only the renderer's data for the
        // texture is given up.
        pkRenderer->PurgeTexture(m_spTexture);
    }
}

void CScreenEffect::SetEffectName(const char* pcName) {
    if (m_bCreated) {
        // The new name is used the next time a quad is built; availability is not looked up again.
        m_strEffectName = pcName ? pcName : "";
    }
}

NiTexturingProperty* CScreenEffect::GetTexturingProperty() const {
    if (!m_spScreenQuad) {
        return nullptr;
    }
    return NiDynamicCast<NiTexturingProperty>(m_spScreenQuad->GetProperty(NiProperty::TEXTURING));
}

bool CScreenEffect::SetShaderMapTexture(std::uint32_t uiIndex, NiTexture* pkTexture) {
    NiTexturingProperty* pkTexturing = GetTexturingProperty();
    if (!pkTexturing) {
        return false;
    }
    // A whole new map replaces the old one, so a filter or clamp mode changed on the former map
    // does not carry over.
    pkTexturing->SetShaderMap(uiIndex, MakeShaderMap(pkTexture));
    return true;
}
