#pragma once

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTypeRecord.h"

class NiRenderTargetGroup;
class NiRenderedTexture;
class NiScreenElements;

// A full-screen effect as the screen-effect manager runs it: whether its device resources
// exist, whether they may be made at all and whether it runs each frame. The operations are
// CScreenEffect's.
class CPostProcessEffect : public NiRefObject {
    NiDeclareRootTypeRecord(CPostProcessEffect);

public:
    // CPostProcessEffect
    //   Not created, not available; enabled as given.
    explicit CPostProcessEffect(bool bEnabled);
    ~CPostProcessEffect() override;

    CPostProcessEffect(const CPostProcessEffect&) = delete;
    CPostProcessEffect& operator=(const CPostProcessEffect&) = delete;

    // Initialize
    //   Makes the device resources at the back buffer's size; whether that worked.
    virtual bool Initialize() = 0;

    // Create
    //   Makes the device resources at that size (0 takes the back buffer's side).
    virtual bool Create(std::uint32_t uiWidth, std::uint32_t uiHeight) = 0;

    // ReleaseDeviceData
    //   Lets the renderer go of the texture's device data.
    virtual void ReleaseDeviceData() = 0;

    // GetRenderTargetGroup / GetTexture / GetScreenQuad
    //   What the effect draws into, its texture and the quad that shows it; null until made.
    virtual NiRenderTargetGroup* GetRenderTargetGroup() const = 0;
    virtual NiRenderedTexture* GetTexture() const = 0;

    // Apply
    //   Draws the effect's quad into pkTarget.
    virtual void Apply(NiRenderTargetGroup* pkTarget) = 0;

    virtual NiScreenElements* GetScreenQuad() const = 0;

    // IsEnabled
    //   Whether the effect runs each frame.
    virtual bool IsEnabled() const;

    // SetEnabled
    //   false stops the effect; true runs a created effect, and an effect not created yet is
    //   created first (Initialize) and runs only when that worked, so that the next enabling
    //   tries again.
    void SetEnabled(bool bEnabled);

    bool IsCreated() const { return m_bCreated; }
    bool IsAvailable() const { return m_bAvailable; }

protected:
    bool m_bCreated = false;
    bool m_bAvailable = false;
    bool m_bEnabled;
};

using CPostProcessEffectPtr = NiRefPtr<CPostProcessEffect>;
