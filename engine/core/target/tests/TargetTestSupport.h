#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/startup/tests/CoreLibraryTest.h"

// What the render-target tests share: surface data with a pixel format, texture data of a size,
// a renderer whose answers the tests set and which gives the objects it is asked for their
// renderer data, and a fixture that runs the core library and checks for leaks.

// The pixel format of the test depth/stencil surfaces (code 15).
inline constexpr NiPixelFormat DEPTH_FORMAT{32,
                                            NiPixelFormat::FORMAT_DEPTH_STENCIL,
                                            NiPixelFormat::EMPTY_SLOT,
                                            NiPixelFormat::EMPTY_SLOT,
                                            NiPixelFormat::EMPTY_SLOT,
                                            NiPixelFormat::EMPTY_SLOT};

// A surface of a buffer; without a format when made with null.
class TestBufferData : public Ni2DBuffer::RendererData {
public:
    TestBufferData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiPixelFormat* pkFormat)
        : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_bHasFormat(pkFormat != nullptr),
          m_kFormat(pkFormat ? *pkFormat : NiPixelFormat()) {}
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }
    const NiPixelFormat* GetPixelFormat() const override {
        return m_bHasFormat ? &m_kFormat : nullptr;
    }

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    bool m_bHasFormat;
    NiPixelFormat m_kFormat;
};

// Texture data of a size.
class TestTextureData : public NiTexture::RendererData {
public:
    TestTextureData(std::uint32_t uiWidth, std::uint32_t uiHeight)
        : m_uiWidth(uiWidth), m_uiHeight(uiHeight) {}
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

    std::vector<std::uint8_t> m_kTexels;
    bool m_bLocked = false;

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

// Group data that counts the live ones.
class TestGroupData : public NiRenderTargetGroup::RendererData {
public:
    TestGroupData() { ms_iLive++; }
    ~TestGroupData() override { ms_iLive--; }
    static inline int ms_iLive = 0;
};

class TargetTestRenderer : public TestRenderer {
public:
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat* pkFront,
                                                       std::uint32_t uiDepth,
                                                       std::uint32_t uiStencil) const override {
        m_kAskedFormats.push_back(pkFront);
        m_uiAskedDepth = uiDepth;
        m_uiAskedStencil = uiStencil;
        // Handed out for the caller to free, as the renderer does.
        return m_bHasDepthFormat ? new NiPixelFormat(m_kDepthFormat) : nullptr;
    }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return m_spDefaultDepth; }
    bool IsDepthBufferCompatible(Ni2DBuffer* pkBuffer,
                                 NiDepthStencilBuffer* pkDepthBuffer) override {
        Record("IsDepthBufferCompatible", pkDepthBuffer);
        return pkBuffer && m_bCompatible;
    }
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const override { return m_uiMaxBuffers; }
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer* pkBuffer,
                                        const NiPixelFormat* pkFormat) override {
        TestRenderer::CreateDepthStencilRendererData(pkBuffer, pkFormat);
        if (m_bCreateTextureData) {
            pkBuffer->SetRendererData(
                new TestBufferData(pkBuffer->GetWidth(), pkBuffer->GetHeight(), pkFormat));
        }
        return m_bCreateTextureData;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture) override;
    void* LockDynamicTexture(const NiTexture::RendererData* pkData, std::int32_t& iPitch) override;
    bool UnLockDynamicTexture(const NiTexture::RendererData* pkData) override;

    bool m_bHasDepthFormat = true;
    NiPixelFormat m_kDepthFormat = DEPTH_FORMAT;
    NiDepthStencilBufferPtr m_spDefaultDepth;
    bool m_bCompatible = true;
    std::uint32_t m_uiMaxBuffers = 4;
    mutable std::vector<const NiPixelFormat*> m_kAskedFormats;
    mutable std::uint32_t m_uiAskedDepth = 0;
    mutable std::uint32_t m_uiAskedStencil = 0;
};

// Runs the core library and checks for leaks; the generated images made by a test are released
// before the check, and the generated format and creator are put back.
class TargetTest : public CoreLibraryTest {
protected:
    void TearDown() override {
        SetGeneratedPixelDataCreator(nullptr);
        SetGeneratedPixelFormat(m_kSavedFormat);
        ReleaseGeneratedPixelData();
        CoreLibraryTest::TearDown();
    }

    NiPixelFormat m_kSavedFormat = GetGeneratedPixelFormat();
};
