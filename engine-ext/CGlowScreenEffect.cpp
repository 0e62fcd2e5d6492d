/*
 * Renders a glow by shrinking the scene texture into a small one, blurring it back and forth
 * between two small textures, and compositing the result over the target. Create builds the four
 * helper filters and wires their textures together; Apply depends on that wiring and does nothing
 * before it. Size changes replace textures, so the resizing methods have to rebind the quads that
 * sample them. Property setters write file-level settings shared by the instances and then push
 * the value to the shaders or to this instance. Shader constants are global too, so the last value
 * written is the one a pass sees.
 */
#include "engine-ext/CGlowScreenEffect.h"

#include <algorithm>
#include <cmath>

#include "engine-ext/Property.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"

namespace {

// The process-wide settings, shared by every instance and kept across the manager's reset.
float g_fGlowness = 0.6f;
float g_fBlendFactor = 0.5f;
float g_fGaussFactor = 1.0f;
// An exponent of two, not a divisor: 2^8 = 256, the side a new instance starts with.
float g_fDownScaling = 8.0f;
std::uint32_t g_uiNumBlurring = 3;

// The side the down-scaled size keeps to when no Direct3D 9 device says how large a texture
// may be (nothing can be made then anyway).
constexpr std::uint32_t kNoDeviceLargestSide = 65536;

// The screen offsets the filter passes are shifted by.
constexpr float kSiftStep = 0.001f;

// The constant keeps its value until the next call, so the offset has to be set before the pass it
// is meant for.
void SetScreenSift(float fX, float fY) {
    const float afSift[2] = {fX, fY};
    NiD3DShaderFactory::SetGlobalConstant("g_ScreenSift", sizeof(afSift), afSift);
}

// LargestTextureSide
//   The side of the largest square texture the device takes.
std::uint32_t LargestTextureSide() {
    const NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    if (!pkRenderer) {
        return kNoDeviceLargestSide;
    }
    const D3DCAPS9& kCaps = pkRenderer->GetDeviceCaps();
    // The down-scaled texture is square, so the tighter of the two limits decides.
    const std::uint32_t uiSide = std::min(kCaps.MaxTextureWidth, kCaps.MaxTextureHeight);
    // Keeps the upper bound at 1 or more, so that it cannot fall below the minimum side in
    // DownScaledSide.
    return uiSide > 0 ? uiSide : 1;
}

// Pass
//   pkFrom's quad drawn into pkInto's group.
void Pass(CScreenEffect* pkFrom, CScreenEffect* pkInto) {
    pkFrom->Apply(pkInto->GetRenderTargetGroup());
}

struct GaussianTap {
    float m_fX;
    float m_fY;
    float m_fWeight;
};

// SortKey
//   The weight, a non-number below every number so the order stays total.
float SortKey(float fWeight) {
    // NaN compares false with everything, which would break the strict weak ordering that
    // std::stable_sort requires.
    return std::isnan(fWeight) ? -INFINITY : fWeight;
}

} // namespace

CGlowScreenEffect::CGlowScreenEffect(const char* pcEffectName, bool bEnabled)
    : CScreenEffect(pcEffectName, bEnabled) {}

CGlowScreenEffect::~CGlowScreenEffect() {
    m_pkBlurFilterB = nullptr;
    m_pkBlurFilterA = nullptr;
    m_pkDownScaleFilter = nullptr;
    m_pkGlowBlurFilter = nullptr;
    PropertyRegistry::Get().Unregister(this);
}

const PropertySet* CGlowScreenEffect::GetPropertySet() const {
    return &GetClassPropertySet();
}

const PropertySet& CGlowScreenEffect::GetClassPropertySet() {
    // The parent set is obtained while this static is being built, so it exists first regardless
    // of the order in which files are initialised.
    static const PropertySet s_kSet("class CGlowScreenEffect", &GetBasePropertySet(),
                                    &DeclareProperties);
    return s_kSet;
}

void CGlowScreenEffect::DeclareProperties(PropertySet& kSet) {
    using Self = CGlowScreenEffect;
    kSet.Add(new MemberProperty<Self, bool>("Enable", &kSet, &Self::IsEnabled, &Self::SetEnabled));
    kSet.Add(
        new MemberProperty<Self, float>("Glowness", &kSet, &Self::GetGlowness, &Self::SetGlowness));
    kSet.Add(new MemberProperty<Self, float>("BlendFactor", &kSet, &Self::GetBlendFactor,
                                             &Self::SetBlendFactor));
    kSet.Add(new MemberProperty<Self, float>("GaussFactor", &kSet, &Self::GetGaussFactor,
                                             &Self::SetGaussFactor));
    kSet.Add(new MemberProperty<Self, float>("DownScaling", &kSet, &Self::GetDownScaling,
                                             &Self::SetDownScaling));
    // Bound to the Setting pair, which also updates the process-wide value; SetNumBlurring alone
    // changes just the instance.
    kSet.Add(new MemberProperty<Self, std::uint32_t>(
        "NumBlurring", &kSet, &Self::GetNumBlurringSetting, &Self::SetNumBlurringSetting));
}

bool CGlowScreenEffect::Create(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (!m_bAvailable) {
        return false;
    }
    m_pkDownScaleFilter = new CScreenEffect(kDownScaleShader, true);
    m_pkGlowBlurFilter = new CScreenEffect(kGlowBlurShader, true);
    m_pkBlurFilterA = new CScreenEffect(kBlurShader, true);
    m_pkBlurFilterB = new CScreenEffect(kBlurShader, true);
    // The order matters: A and B wrap the textures of the down-scale and glow-blur filters, which
    // must therefore be created first, and the short circuit stops at the first failure.
    if (!CScreenEffect::Create(uiWidth, uiHeight) ||
        !m_pkDownScaleFilter->Create(m_uiDownScaleWidth, m_uiDownScaleHeight) ||
        !m_pkGlowBlurFilter->Create(m_uiDownScaleWidth, m_uiDownScaleHeight) ||
        !m_pkBlurFilterA->CreateFromTexture(m_pkDownScaleFilter->GetTexture()) ||
        !m_pkBlurFilterB->CreateFromTexture(m_pkGlowBlurFilter->GetTexture())) {
        return false;
    }
    SetShaderMapTexture(1, m_pkDownScaleFilter->GetTexture());
    // The scene texture comes from the base Create above, so this binding cannot be made earlier.
    m_pkDownScaleFilter->SetShaderMapTexture(0, m_spTexture);
    UpdateDownScaleOffsets();
    UpdateGaussian(1.0f);
    return true;
}

void CGlowScreenEffect::ReleaseDeviceData() {
    CScreenEffect::ReleaseDeviceData();
}

void CGlowScreenEffect::Apply(NiRenderTargetGroup* pkTarget) {
    // Before creation the filter pointers are null and the passes below would dereference them.
    if (!m_bCreated) {
        return;
    }
    CScreenEffect* pkD = m_pkDownScaleFilter;
    CScreenEffect* pkG = m_pkGlowBlurFilter;
    CScreenEffect* pkA = m_pkBlurFilterA;
    CScreenEffect* pkB = m_pkBlurFilterB;
    SetScreenSift(0.0f, 0.0f);
    // Settings 0 and 1 share this chain with 2. The scene goes to T1, then T1 to T0; each chain
    // must end in T0, because the composite samples it.
    if (m_uiNumBlurring <= 2) {
        Pass(pkD, pkG);
        SetScreenSift(0.0f, 2.0f * kSiftStep);
        Pass(pkG, pkD);
    } else if (m_uiNumBlurring == 3) {
        // A draws into and samples T0, so the path is scene to T0, T0 to T1, T1 to T0.
        Pass(pkD, pkA);
        SetScreenSift(-kSiftStep, 0.0f);
        Pass(pkA, pkG);
        SetScreenSift(kSiftStep, 0.0f);
        Pass(pkG, pkD);
    } else {
        // Any setting from 4 up lands here: scene to T0, then T1, T0, T1 and finally T0. The
        // textures alternate so that no pass reads the texture it is writing.
        Pass(pkD, pkA);
        SetScreenSift(0.0f, 2.0f * kSiftStep);
        Pass(pkA, pkB);
        SetScreenSift(-kSiftStep, 0.0f);
        Pass(pkB, pkA);
        SetScreenSift(kSiftStep, 0.0f);
        Pass(pkA, pkG);
        SetScreenSift(0.0f, -2.0f * kSiftStep);
        Pass(pkG, pkD);
    }
    CScreenEffect::Apply(pkTarget);
}

bool CGlowScreenEffect::Resize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const bool bResized = CScreenEffect::Resize(uiWidth, uiHeight);
    // The filter is null until Create has run, and a resize may come before that.
    if (m_pkDownScaleFilter) {
        m_pkDownScaleFilter->SetShaderMapTexture(0, m_spTexture);
    }
    return bResized;
}

bool CGlowScreenEffect::SetNumBlurring(std::uint32_t uiNumBlurring) {
    m_uiNumBlurring = uiNumBlurring;
    return true;
}

bool CGlowScreenEffect::SetDownScaledSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (!m_bCreated) {
        return false;
    }
    if (uiWidth == m_uiDownScaleWidth && uiHeight == m_uiDownScaleHeight) {
        return true;
    }
    m_uiDownScaleWidth = uiWidth;
    m_uiDownScaleHeight = uiHeight;
    // Resizing gives the two filters new textures, so the bindings that follow must come after
    // both resizes or they would keep the old ones.
    return m_pkDownScaleFilter->Resize(uiWidth, uiHeight) &&
           m_pkGlowBlurFilter->Resize(uiWidth, uiHeight) &&
           m_pkBlurFilterA->SetTexture(m_pkDownScaleFilter->GetTexture()) &&
           m_pkBlurFilterB->SetTexture(m_pkGlowBlurFilter->GetTexture()) &&
           SetShaderMapTexture(1, m_pkDownScaleFilter->GetTexture()) &&
           m_pkDownScaleFilter->SetShaderMapTexture(0, m_spTexture);
}

void CGlowScreenEffect::UpdateDownScaleOffsets() {
    const float fA = 1.0f / static_cast<float>(m_uiDownScaleHeight);
    const float fB = 1.0f / static_cast<float>(m_uiDownScaleWidth);
    float afOffsets[kConstantEntries * 2];
    for (std::uint32_t j = 0; j < 4; j++) {
        for (std::uint32_t i = 0; i < 4; i++) {
            // Subtracting 1.5 centres the four steps on zero: with a side of 256, i = 0 gives -1.5
            // / 256 = -0.00586 and i = 3 gives +0.00586.
            afOffsets[(j * 4 + i) * 2] = (static_cast<float>(i) - 1.5f) * fA;
            afOffsets[(j * 4 + i) * 2 + 1] = (static_cast<float>(j) - 1.5f) * fB;
        }
    }
    NiD3DShaderFactory::SetGlobalConstant("g_fDownScaleOffsets", sizeof(afOffsets), afOffsets);
}

void CGlowScreenEffect::UpdateGaussian(float fSigma) {
    constexpr float kPi = 3.14159265358979f;
    GaussianTap akTaps[kGaussianTaps];
    std::uint32_t uiTaps = 0;
    float fSum = 0.0f;
    for (int i = -2; i <= 2; i++) {
        for (int j = -2; j <= 2; j++) {
            // Cuts the 5 x 5 square to a diamond with rows of 1, 3, 5, 3 and 1 taps, which fills
            // akTaps exactly; widening the test requires a larger kGaussianTaps.
            if (std::abs(i) + std::abs(j) > 2) {
                continue;
            }
            GaussianTap& kTap = akTaps[uiTaps++];
            kTap.m_fX = static_cast<float>(i) / static_cast<float>(m_uiDownScaleHeight);
            kTap.m_fY = static_cast<float>(j) / static_cast<float>(m_uiDownScaleWidth);
            const float fSquare = static_cast<float>(i * i + j * j);
            // The square-root factor is common to the taps and cancels in the division by fSum, so
            // only the exponential shapes the result.
            kTap.m_fWeight = std::exp(-fSquare / (2.0f * fSigma * fSigma)) /
                             std::sqrt(2.0f * kPi * fSigma * fSigma);
            fSum += kTap.m_fWeight;
        }
    }
    // Stability keeps taps of equal weight in loop order. For sigma 1 the unscaled weights are 1,
    // then four each of 0.607, 0.368 and 0.135.
    std::stable_sort(akTaps, akTaps + kGaussianTaps,
                     [](const GaussianTap& kA, const GaussianTap& kB) {
                         return SortKey(kA.m_fWeight) > SortKey(kB.m_fWeight);
                     });
    float afWeights[kConstantEntries * 4] = {};
    float afOffsets[kConstantEntries * 2] = {};
    for (std::uint32_t ui = 0; ui < kGaussianTaps; ui++) {
        // Makes the weights add up to 1, so the blur keeps overall brightness. For sigma 1 the
        // centre gets 1 / 5.439, about 0.184.
        const float fWeight = akTaps[ui].m_fWeight / fSum;
        for (std::uint32_t uiComponent = 0; uiComponent < 4; uiComponent++) {
            afWeights[ui * 4 + uiComponent] = fWeight;
        }
        afOffsets[ui * 2] = akTaps[ui].m_fX;
        afOffsets[ui * 2 + 1] = akTaps[ui].m_fY;
    }
    NiD3DShaderFactory::SetGlobalConstant("g_fSampleWeights", sizeof(afWeights), afWeights);
    NiD3DShaderFactory::SetGlobalConstant("g_fSampleOffsets", sizeof(afOffsets), afOffsets);
}

float CGlowScreenEffect::GetGlowness() const {
    return g_fGlowness;
}

void CGlowScreenEffect::SetGlowness(float fValue) {
    g_fGlowness = fValue;
    NiD3DShaderFactory::SetGlobalConstant("g_fGlowness", sizeof(fValue), &fValue);
}

float CGlowScreenEffect::GetBlendFactor() const {
    return g_fBlendFactor;
}

void CGlowScreenEffect::SetBlendFactor(float fValue) {
    g_fBlendFactor = fValue;
    NiD3DShaderFactory::SetGlobalConstant("g_fBlendFactor", sizeof(fValue), &fValue);
}

float CGlowScreenEffect::GetGaussFactor() const {
    return g_fGaussFactor;
}

void CGlowScreenEffect::SetGaussFactor(float fValue) {
    g_fGaussFactor = fValue;
    UpdateGaussian(fValue);
}

float CGlowScreenEffect::GetDownScaling() const {
    return g_fDownScaling;
}

void CGlowScreenEffect::SetDownScaling(float fValue) {
    g_fDownScaling = fValue;
    const std::uint32_t uiSide = DownScaledSide(fValue, LargestTextureSide());
    // Before creation this call is refused and the instance keeps its size, although the
    // process-wide setting has already changed.
    SetDownScaledSize(uiSide, uiSide);
}

std::uint32_t CGlowScreenEffect::GetNumBlurringSetting() const {
    return g_uiNumBlurring;
}

void CGlowScreenEffect::SetNumBlurringSetting(std::uint32_t uiValue) {
    g_uiNumBlurring = uiValue;
    SetNumBlurring(uiValue);
}

std::uint32_t CGlowScreenEffect::DownScaledSide(float fDownScaling, std::uint32_t uiLargestSide) {
    const double dSide = std::pow(2.0, static_cast<double>(fDownScaling));
    // Written as a negated comparison so that NaN is caught as well; an exponent of -1 gives 0.5
    // and also returns 1.
    if (!(dSide >= 1.0)) {
        return 1;
    }
    // Tested before the cast, since converting a double beyond the integer's range is undefined.
    // With a limit of 4096, an exponent of 20 returns 4096, while 7.5 gives 181.02 and returns
    // 181.
    if (dSide >= static_cast<double>(uiLargestSide)) {
        return uiLargestSide;
    }
    return static_cast<std::uint32_t>(dSide);
}
