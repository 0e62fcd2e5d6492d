#pragma once

// A renderer of the frame protocol for the loading screen's tests: it notes the clear flags of
// each target group and what every drawn screen element carries (its rectangle, texture
// coordinates, colours, texture and properties); and the fixture of those tests, with the
// engine, a client folder of its own and the renderer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace loading_test {

// What one drawn element carried when the renderer was given it.
struct Drawn {
    float m_fLeft = -1.0f;
    float m_fTop = -1.0f;
    float m_fWidth = -1.0f;
    float m_fHeight = -1.0f;
    // The texture coordinates of the four corners: (left, top) and (right, bottom).
    NiPoint2 m_kUvTopLeft;
    NiPoint2 m_kUvBottomRight;
    bool m_bWhite = false;
    std::string m_kTexture;
    NiTexturingProperty::ClampMode m_eClamp = NiTexturingProperty::WRAP_S_WRAP_T;
    std::uint16_t m_usAlphaFlags = 0;
    std::uint8_t m_ucTestRef = 0xFF;
    bool m_bEmissiveOnly = false;
};

// A renderer of the frame protocol that notes the clear flags of each target group and what
// every drawn screen element carries.
class LoadingRenderer : public TestRenderer {
public:
    LoadingRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    bool OnBeginUsingRenderTargetGroup(NiRenderTargetGroup* pkGroup,
                                       std::uint32_t uiClearFlags) override {
        m_kClearFlags.push_back(uiClearFlags);
        return TestRenderer::OnBeginUsingRenderTargetGroup(pkGroup, uiClearFlags);
    }

    void RenderShape(NiTriShape* pkShape) override {
        TestRenderer::RenderShape(pkShape);
        Drawn kDrawn;
        auto* pkElement = NiDynamicCast<NiScreenElements>(pkShape);
        NiScreenElementsData* pkData =
            pkElement != nullptr ? pkElement->GetScreenElementsData() : nullptr;
        if (pkData != nullptr) {
            pkData->GetRectangle(0, kDrawn.m_fLeft, kDrawn.m_fTop, kDrawn.m_fWidth,
                                 kDrawn.m_fHeight);
            pkData->GetTexture(0, 0, 0, kDrawn.m_kUvTopLeft);
            pkData->GetTexture(0, 2, 0, kDrawn.m_kUvBottomRight);
            const NiColorRGBA* pkColours = pkData->GetColors();
            kDrawn.m_bWhite = pkColours != nullptr;
            for (std::uint16_t us = 0; pkColours != nullptr && us < pkData->GetVertexCount();
                 us++) {
                kDrawn.m_bWhite = kDrawn.m_bWhite && pkColours[us] == NiColorRGBA(1, 1, 1, 1);
            }
        }
        if (auto* pkTexturing =
                static_cast<NiTexturingProperty*>(pkShape->GetProperty(NiProperty::TEXTURING))) {
            if (NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap()) {
                auto* pkSource = NiDynamicCast<NiSourceTexture>(pkBase->GetTexture());
                if (pkSource != nullptr && pkSource->GetFileName() != nullptr) {
                    kDrawn.m_kTexture = pkSource->GetFileName();
                }
                kDrawn.m_eClamp = pkBase->GetClampMode();
            }
        }
        if (auto* pkAlpha =
                static_cast<NiAlphaProperty*>(pkShape->GetProperty(NiProperty::ALPHA))) {
            kDrawn.m_usAlphaFlags = pkAlpha->GetFlags();
            kDrawn.m_ucTestRef = pkAlpha->GetTestRef();
        }
        if (auto* pkColours = static_cast<NiVertexColorProperty*>(
                pkShape->GetProperty(NiProperty::VERTEX_COLOR))) {
            kDrawn.m_bEmissiveOnly =
                pkColours->GetSourceMode() == NiVertexColorProperty::SOURCE_EMISSIVE &&
                pkColours->GetLightingMode() == NiVertexColorProperty::LIGHTING_E;
        }
        m_kDrawn.push_back(kDrawn);
    }

    // The frame-protocol calls in order, without the texture work and the render lock.
    std::vector<std::string> FrameCalls() const {
        std::vector<std::string> kNames;
        for (const std::string& kName : CallNames()) {
            const bool bLock = kName == "OnLockRenderer" || kName == "OnUnlockRenderer";
            if ((kName.rfind("On", 0) == 0 && !bLock) || kName == "SetScreenSpaceCameraData" ||
                kName == "RenderShape") {
                kNames.push_back(kName);
            }
        }
        return kNames;
    }

    void Forget() {
        m_kCalls.clear();
        m_kDrawn.clear();
        m_kClearFlags.clear();
    }

    std::vector<Drawn> m_kDrawn;
    std::vector<std::uint32_t> m_kClearFlags;
};

inline const std::vector<std::string> kWholeFrame = {"OnBeginFrame",
                                                     "OnBeginUsingRenderTargetGroup",
                                                     "SetScreenSpaceCameraData",
                                                     "RenderShape",
                                                     "RenderShape",
                                                     "OnEndUsingRenderTargetGroup",
                                                     "OnEndFrame",
                                                     "OnDisplayFrame"};

// The loading screen's fixture: the engine started when it was not, the client's folders in a
// folder of the test's own, the recording renderer; the map view table is released at the end.
class LoadingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_pkRenderer = new LoadingRenderer;
        m_spRenderer = m_pkRenderer;
    }

    void TearDown() override {
        m_spRenderer = nullptr;
        MapViewInfoHolder::ReleaseInstance();
        InitClientDirectories();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Loading
    //   The path the loading screen gives a file under the menu folder's "Loading\".
    static std::string Loading(const char* pcFile) {
        return std::string(GetMenuDir()) + "Loading\\" + pcFile;
    }

    // Touch
    //   A file of that name in the menu folder's "Loading\".
    void Touch(const char* pcFile) {
        ASSERT_TRUE(m_kFolder.WriteFile(std::string("ResMenu/Loading/") + pcFile, "x"));
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
    LoadingRenderer* m_pkRenderer = nullptr;
    NiRefPtr<NiRenderer> m_spRenderer;
};

} // namespace loading_test
