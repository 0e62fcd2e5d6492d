#pragma once

#include <cstdint>
#include <string>

#include "engine-ext/CPostProcessEffect.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiRenderedTexture.h"

class NiTexturingProperty;

// A full-screen effect: an off-screen render texture, the render-target group that draws into
// it and a quad over the whole screen that shows the texture (its shader map 0) through the
// effect-file shader of the effect's name. The effect is available when the shader factory has
// that shader; nothing is made before Create.
class CScreenEffect : public CPostProcessEffect {
    NiDeclareTypeRecord(CScreenEffect, CPostProcessEffect);

public:
    // CScreenEffect
    //   Keeps the name and the flag; available when the shader factory finds the shader of that
    //   name (default implementation).
    CScreenEffect(const char* pcEffectName, bool bEnabled);

    // ~CScreenEffect
    //   Releases the quad, the texture and the group, in that order.
    ~CScreenEffect() override;

    // Initialize
    //   Created = Create (0, 0); returns it.
    bool Initialize() override;

    // Create
    //   False when not available. A side of 0 takes the back buffer's. Makes the render
    //   texture (32-bit colour, default alpha and mipmaps), its group (sharing the back
    //   buffer's depth/stencil buffer at the back buffer's size, with one of its own
    //   otherwise) and the quad: rectangle (0, 0, 1, 1) in screen units, coordinates (0, 0) to
    //   (1, 1), the effect's shader and a texturing property whose shader map 0 is the
    //   texture. False, nothing kept, when the texture or the group cannot be made.
    bool Create(std::uint32_t uiWidth, std::uint32_t uiHeight) override;

    // ReleaseDeviceData
    //   The renderer lets go of the texture's device data; nothing without a texture.
    void ReleaseDeviceData() override;

    NiRenderTargetGroup* GetRenderTargetGroup() const override { return m_spRenderTargetGroup; }
    NiRenderedTexture* GetTexture() const override { return m_spTexture; }
    NiScreenElements* GetScreenQuad() const override { return m_spScreenQuad; }

    // Apply
    //   Begins pkTarget without clearing, takes the screen-space camera when drawing is
    //   allowed, draws the quad and ends the group unless pkTarget is the back buffer's (its
    //   caller ends that one). Nothing before the quad is made or without a renderer.
    void Apply(NiRenderTargetGroup* pkTarget) override;

    // CreateFromTexture
    //   As Create on a texture someone else owns: the effect draws into and samples
    //   pkTexture, at its size. The group has no depth/stencil buffer of its own (it shares the
    //   back buffer's at the back buffer's size); the shader is attached last. Availability is
    //   not asked. False for a null texture or when the group cannot be made.
    virtual bool CreateFromTexture(NiRenderedTexture* pkTexture);

    // SetTexture
    //   Before the group exists: CreateFromTexture. Else the effect takes pkTexture and its
    //   size: the group draws into it and the quad's shader map 0 samples it. True then.
    virtual bool SetTexture(NiRenderedTexture* pkTexture);

    // Resize
    //   Before the group exists: Create at that size. The same size: true. Else a new texture
    //   of that size replaces the old one in the group and in the quad's shader map 0; false
    //   when it cannot be made.
    virtual bool Resize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // SetEffectName
    //   Renames the effect while it is created (the attached shader stays); nothing otherwise.
    virtual void SetEffectName(const char* pcName);

    const std::string& GetEffectName() const { return m_strEffectName; }
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

    // GetTexturingProperty
    //   The quad's texturing property, or null before the quad is made.
    NiTexturingProperty* GetTexturingProperty() const;

    // SetShaderMapTexture
    //   Shader map uiIndex of the quad becomes a map of pkTexture (coordinate set 0, clamped,
    //   bilinear, id 0); false before the quad is made.
    bool SetShaderMapTexture(std::uint32_t uiIndex, NiTexture* pkTexture);

protected:
    // MakeRenderTexture
    //   A render texture of that size with the effects' format preferences, or null.
    static NiRenderedTexturePtr MakeRenderTexture(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // BuildQuad
    //   The full-screen quad with the texturing property on m_spTexture; the shader attached
    //   before or after the properties are updated. False, nothing kept, without the property.
    bool BuildQuad(bool bShaderFirst);

    // AttachEffectShader
    //   The factory's shader of the effect's name goes onto the quad.
    void AttachEffectShader();

    // ReleaseResources
    //   Drops the quad, the texture and the group, in that order.
    void ReleaseResources();

    NiRenderTargetGroupPtr m_spRenderTargetGroup;
    NiRenderedTexturePtr m_spTexture;
    NiScreenElementsPtr m_spScreenQuad;
    std::string m_strEffectName;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};

using CScreenEffectPtr = NiRefPtr<CScreenEffect>;
