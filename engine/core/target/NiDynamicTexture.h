#pragma once

#include <cstdint>

#include "engine/core/image/NiTexture.h"

class NiRenderer;

// A texture whose texels the program writes directly: it locks the renderer's device texture,
// writes level 0 and unlocks it, which uploads the texels. Made at run time only.
class NiDynamicTexture : public NiTexture {
    NiDeclareTypeRecord(NiDynamicTexture, NiTexture);

public:
    ~NiDynamicTexture() override;

    // Create
    //   A texture of that size given renderer data by the current renderer; null without a
    //   renderer, for a size the renderer does not take (as NiRenderedTexture::Create), and
    //   when the renderer cannot make the data.
    static NiRefPtr<NiDynamicTexture> Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                             const FormatPrefs& kPrefs = FormatPrefs());

    // GetWidth / GetHeight
    //   The size the texture was made with.
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

    // Lock
    //   The texels of level 0 with the bytes per row in iPitch; null (pitch 0) without a
    //   renderer or renderer data, or when the renderer refuses (already locked).
    void* Lock(std::int32_t& iPitch);

    // UnLock
    //   Ends the lock and uploads the texels; false without a renderer or renderer data, or
    //   when the renderer refuses (not locked).
    bool UnLock();

protected:
    NiDynamicTexture();

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

using NiDynamicTexturePtr = NiRefPtr<NiDynamicTexture>;
