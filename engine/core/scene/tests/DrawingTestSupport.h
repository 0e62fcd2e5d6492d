#pragma once

// What the drawing and culling tests share: a renderer that logs what it is asked to draw, in
// order, while a frame is going; small shapes of a chosen place and size; alpha properties;
// a camera; and a fixture that begins a frame before each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/texture/NiAlphaProperty.h"

// The test renderer with a render-target group of its own, so that a frame can draw, and the
// shapes it was asked to draw.
class DrawRenderer : public TestRenderer {
public:
    DrawRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    // Drawn
    //   The names of the shapes drawn, in order.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> kNames;
        for (const void* pvShape : CallsOf("RenderShape")) {
            const char* pcName = static_cast<const NiTriShape*>(pvShape)->GetName();
            kNames.push_back(pcName ? pcName : "(unnamed)");
        }
        return kNames;
    }

    // Forget
    //   Clears the log.
    void Forget() { m_kCalls.clear(); }
};

// MakeBall
//   A named shape whose model bound is the sphere of fRadius about its origin (an octahedron),
//   placed at kCenter by its local translation.
inline NiRefPtr<NiTriShape> MakeBall(const char* pcName, const NiPoint3& kCenter,
                                     float fRadius = 1.0f) {
    NiPoint3* pkVertices = new NiPoint3[6]{{fRadius, 0, 0},  {-fRadius, 0, 0}, {0, fRadius, 0},
                                           {0, -fRadius, 0}, {0, 0, fRadius},  {0, 0, -fRadius}};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 2, 4, 1, 3, 5};
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(6, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    spShape->SetName(pcName);
    spShape->SetTranslate(kCenter);
    return spShape;
}

// SetAlpha
//   Gives kObject an alpha property with blending and the no-sorter flag as asked.
inline void SetAlpha(NiAVObject& kObject, bool bBlend, bool bNoSorter = false) {
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(bBlend);
    spAlpha->SetNoSorter(bNoSorter);
    kObject.AttachPropertyRef(spAlpha);
}

// MakeCamera
//   A camera at kLocation looking along +X (up +Y, right +Z) with a 90-degree frustum from 1
//   to 1000, updated.
inline NiRefPtr<NiCamera> MakeCamera(const NiPoint3& kLocation = NiPoint3::ZERO) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f));
    spCamera->SetTranslate(kLocation);
    spCamera->Update(0.0f);
    return spCamera;
}

// Prepare
//   Updates pkScene's world data and pushes its properties down.
inline void Prepare(NiAVObject* pkScene) {
    pkScene->Update(0.0f);
    pkScene->UpdateProperties();
}

// Starts the core library and a frame with the default group in use.
class DrawTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(m_kRenderer.BeginTestFrame());
        m_kRenderer.Forget();
    }
    void TearDown() override {
        m_kRenderer.SetAccumulator(nullptr);
        SceneTest::TearDown();
    }

    DrawRenderer m_kRenderer;
};
