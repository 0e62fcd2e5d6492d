#pragma once

#include <cstdint>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/CScreenEffect.h"

// The glow: the scene is drawn into the effect's full-size texture, down-scaled into a small
// texture (T0), blurred between T0 and a second small texture (T1) in two, three or five
// passes by the chain NumBlurring selects, and laid over the scene into the target by the
// effect's own shader, which samples the scene (shader map 0) and T0 (shader map 1). Its six
// settings are properties (section "GlowScreenEffect"); their values are process-wide and
// survive the manager's reset, the filters' sizes and the blur chain are the instance's.
class CGlowScreenEffect : public CScreenEffect, public CBaseObject {
    NiDeclareTypeRecord(CGlowScreenEffect, CScreenEffect);

public:
    // The effect-file shaders of the filters.
    static constexpr const char* kDownScaleShader = "FxDownScale4x4Filter";
    static constexpr const char* kGlowBlurShader = "FxGlownessBlurringFilter";
    static constexpr const char* kBlurShader = "FxBlurringFilter";

    // The taps of the Gaussian and the entries of its constants.
    static constexpr std::uint32_t kGaussianTaps = 13;
    static constexpr std::uint32_t kConstantEntries = 16;

    // CGlowScreenEffect
    //   A CScreenEffect (available when the factory has the effect's shader) with filters of
    //   256 x 256 and the three-pass chain; the process-wide settings are not applied.
    CGlowScreenEffect(const char* pcEffectName, bool bEnabled);

    // ~CGlowScreenEffect
    //   Deletes the filters in the order B, A, down-scale, glow-blur, and leaves the property
    //   registry when it is still registered there.
    ~CGlowScreenEffect() override;

    // Create
    //   False when not available. Makes the four filters (down-scale "FxDownScale4x4Filter",
    //   glow-blur "FxGlownessBlurringFilter", A and B "FxBlurringFilter", all enabled), the
    //   scene texture at that size (0: the back buffer's side), the down-scale and glow-blur
    //   textures at the stored down-scaled size, and A and B on those two textures. The glow's
    //   quad samples T0 as shader map 1, the down-scale quad samples the scene. Then the
    //   down-scale offsets and the Gaussian for 1.0 go to the shaders. False on any failure.
    bool Create(std::uint32_t uiWidth, std::uint32_t uiHeight) override;

    // ReleaseDeviceData
    //   CScreenEffect's.
    void ReleaseDeviceData() override;

    // Apply
    //   When created: the blur chain of the NumBlurring setting of this instance, each filter
    //   pass after its "g_ScreenSift" offset, then the composite into pkTarget (with the last
    //   offset still set).
    void Apply(NiRenderTargetGroup* pkTarget) override;

    // Resize
    //   CScreenEffect's Resize of the scene texture; the down-scale quad then samples the new
    //   one.
    bool Resize(std::uint32_t uiWidth, std::uint32_t uiHeight) override;

    // SetNumBlurring
    //   Selects the instance's blur chain; true.
    virtual bool SetNumBlurring(std::uint32_t uiNumBlurring);

    // GetPropertySet
    //   The CGlowScreenEffect set.
    const PropertySet* GetPropertySet() const override;

    // GetClassPropertySet / DeclareProperties
    //   The set of the class: "Enable", "Glowness", "BlendFactor", "GaussFactor",
    //   "DownScaling" and "NumBlurring".
    static const PropertySet& GetClassPropertySet();
    static void DeclareProperties(PropertySet& kSet);

    // SetDownScaledSize
    //   False when the effect is not created (nothing stored: a later creation uses the stored
    //   size). True at once for the same size. Otherwise the down-scale and glow-blur textures
    //   are made again at the new size, A and B take them, and the glow's shader map 1 and the
    //   down-scale quad's shader map 0 point at T0 and the scene again; false when a step
    //   fails. The offsets and the Gaussian are not recomputed.
    bool SetDownScaledSize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // UpdateDownScaleOffsets
    //   The 4 x 4 sample offsets of the down-scale ((i - 1.5) / height, (j - 1.5) / width in
    //   rows j, columns i) into "g_fDownScaleOffsets".
    void UpdateDownScaleOffsets();

    // UpdateGaussian
    //   The 13 taps with |i| + |j| <= 2 (offsets i / height, j / width), weighted by the
    //   normal density of sigma, sorted heaviest first (the centre first) and normalised,
    //   into "g_fSampleWeights" (four equal floats each) and "g_fSampleOffsets"; entries 13 to
    //   15 are zero. A sigma of 0 or a non-number gives non-number weights, sorted last.
    void UpdateGaussian(float fSigma);

    // The property accessors: the process-wide settings. The setters store the value and
    // apply it: the shader constants "g_fGlowness" and "g_fBlendFactor", the Gaussian, the
    // down-scaled size 2^value (truncated, within 1 and the largest texture side) and the
    // blur chain.
    float GetGlowness() const;
    void SetGlowness(float fValue);
    float GetBlendFactor() const;
    void SetBlendFactor(float fValue);
    float GetGaussFactor() const;
    void SetGaussFactor(float fValue);
    float GetDownScaling() const;
    void SetDownScaling(float fValue);
    std::uint32_t GetNumBlurringSetting() const;
    void SetNumBlurringSetting(std::uint32_t uiValue);

    // DownScaledSide
    //   2^fDownScaling truncated, kept within 1 and uiLargestSide (a non-number gives 1).
    static std::uint32_t DownScaledSide(float fDownScaling, std::uint32_t uiLargestSide);

    CScreenEffect* GetDownScaleFilter() const { return m_pkDownScaleFilter; }
    CScreenEffect* GetGlowBlurFilter() const { return m_pkGlowBlurFilter; }
    CScreenEffect* GetBlurFilterA() const { return m_pkBlurFilterA; }
    CScreenEffect* GetBlurFilterB() const { return m_pkBlurFilterB; }
    std::uint32_t GetNumBlurring() const { return m_uiNumBlurring; }
    std::uint32_t GetDownScaleWidth() const { return m_uiDownScaleWidth; }
    std::uint32_t GetDownScaleHeight() const { return m_uiDownScaleHeight; }

private:
    // The filters are engine objects: each is held by one counted reference.
    CScreenEffectPtr m_pkDownScaleFilter;
    CScreenEffectPtr m_pkGlowBlurFilter;
    CScreenEffectPtr m_pkBlurFilterA;
    CScreenEffectPtr m_pkBlurFilterB;
    std::uint32_t m_uiNumBlurring = 3;
    std::uint32_t m_uiDownScaleWidth = 256;
    std::uint32_t m_uiDownScaleHeight = 256;
};

using CGlowScreenEffectPtr = NiRefPtr<CGlowScreenEffect>;
