/*
 * Renders particles, lines and screen textures through NiDX9Renderer on the logging d3d9 device,
 * then checks the recorded draws and the vertex bytes they read. Particles() builds the systems,
 * and Vertices() locks the buffer behind a recorded draw so that FloatAt, WordAt and ExpectPoint
 * can look into it by byte offset. The particle fixture opens a frame and a render target, sets
 * camera and states, and clears both logs last; the screen texture fixture adds a textured
 * rectangle to that. Further tests use a lost device and renderers whose start was made to fail,
 * where nothing may be drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/DrawLog.h"

namespace {

// Any non-null address will do as a handle here, and a static one stays the same from call to
// call.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Copies the bytes out instead of casting the pointer, so alignment and aliasing rules hold at any
// offset. The offset is not checked against the size; callers assert the size of the vector first.
float FloatAt(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset) {
    float fValue = 0.0f;
    std::memcpy(&fValue, kBytes.data() + uiOffset, sizeof(fValue));
    return fValue;
}

// Reads a whole word in the machine's own byte order, so a packed vertex colour comes back as
// 0xAARRGGBB.
std::uint32_t WordAt(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset) {
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, kBytes.data() + uiOffset, sizeof(uiValue));
    return uiValue;
}

// Compares three consecutive floats, 12 bytes from uiOffset on. The tolerance is needed because a
// float quarter turn gives a cosine that is not exactly zero.
void ExpectPoint(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset,
                 const NiPoint3& kExpected) {
    EXPECT_NEAR(FloatAt(kBytes, uiOffset), kExpected.x, 1e-5f) << "at " << uiOffset;
    EXPECT_NEAR(FloatAt(kBytes, uiOffset + 4), kExpected.y, 1e-5f) << "at " << uiOffset;
    EXPECT_NEAR(FloatAt(kBytes, uiOffset + 8), kExpected.z, 1e-5f) << "at " << uiOffset;
}

// Particles
//   uiCount particles, all active, at the given positions (the origin for missing ones), with
//   radius and size arrays when given, rotation angles and colours when given.
NiRefPtr<NiParticles> Particles(std::uint32_t uiCount, std::uint32_t uiActive,
                                const std::vector<NiPoint3>& kPositions = {},
                                const float* pfRadius = nullptr, const float* pfSize = nullptr,
                                const std::vector<float>* pkAngles = nullptr,
                                const std::vector<NiColorRGBA>* pkColors = nullptr) {
    // The data counts its vertices in 16 bits while the arrays below are sized by the full
    // uiCount, so uiCount must not exceed 65535. The largest system in these tests has 40000.
    const auto usCount = static_cast<std::uint16_t>(uiCount);
    NiPoint3* pkVertex = new NiPoint3[uiCount];
    // Stops at the shorter of the two, so surplus positions are ignored.
    for (std::size_t ui = 0; ui < kPositions.size() && ui < uiCount; ui++) {
        pkVertex[ui] = kPositions[ui];
    }
    NiColorRGBA* pkColor = nullptr;
    if (pkColors) {
        pkColor = new NiColorRGBA[uiCount];
        for (std::size_t ui = 0; ui < pkColors->size() && ui < uiCount; ui++) {
            pkColor[ui] = (*pkColors)[ui];
        }
    }
    NiRefPtr<NiParticlesData> spData =
        new NiParticlesData(usCount, pkVertex, nullptr, pkColor, nullptr, 0, 0);
    // The array is handed over first and then filled through the getter, with the same radius for
    // each particle. Without a radius the data has no such array, which is a case of its own for
    // the renderer.
    if (pfRadius) {
        spData->SetRadii(new float[uiCount]);
        std::fill_n(spData->GetRadii(), uiCount, *pfRadius);
    }
    if (pfSize) {
        spData->SetSizes(new float[uiCount]);
        std::fill_n(spData->GetSizes(), uiCount, *pfSize);
    }
    if (pkAngles) {
        // The parentheses zero the array, so particles beyond the given angles have angle 0.
        spData->SetRotationAngles(new float[uiCount]());
        // Unlike positions and colours, this copy is not cut off at uiCount, so the list must not
        // be longer than that.
        std::copy(pkAngles->begin(), pkAngles->end(), spData->GetRotationAngles());
    }
    // The active count may be below the number of particles. The arrays keep their full length, as
    // with one active out of three in the quad test.
    spData->SetActiveVertexCount(static_cast<std::uint16_t>(uiActive));
    return new NiParticles(spData);
}

// Keeps a frame and a render target open for the length of a test, with known camera axes and
// states. The states are members so that tests can check that the very same objects are current
// after a draw.
class NiDX9RendererParticlesTest : public ni_dx9_test::EnumerationTest {
protected:
    // The core library's default properties fill property states.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        ASSERT_TRUE(m_spRenderer);
        m_pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
        ASSERT_NE(m_pkControl, nullptr);
        // Draws are recorded only from here on, and Draws() is what nearly all the checks read.
        m_pkControl->SetDrawLogEnabled(true);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        // Looking along z with right (1, 0, 0) and up (0, 1, 0).
        m_spRenderer->SetCameraData(NiPoint3(0, 0, -10), NiPoint3(0, 0, 1), NiPoint3(0, 1, 0),
                                    NiPoint3(1, 0, 0), NiFrustum(-1, 1, 1, -1, 1, 100, false),
                                    NiViewportRect(0, 1, 1, 0));
        m_spState = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
        m_spRenderer->SetCurrentStates(m_spState, m_spEffects);
        // Both logs are emptied at the end, so calls made by the start, the frame and the target
        // clear do not count towards a test.
        m_pkControl->ClearDraws();
        d3d9::Calls().Clear();
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp failed, so there may be no
        // renderer. What SetUp opened is closed in reverse: states, render target, frame.
        if (m_spRenderer) {
            m_spRenderer->SetCurrentStates(nullptr, nullptr);
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
        }
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // Refers to the live list. Clearing it or drawing again can invalidate a record taken from it,
    // so a test that draws later should copy the record.
    const std::vector<d3d9::DrawRecord>& Draws() const { return m_pkControl->Draws(); }

    // Vertices
    //   The uiCount vertices of uiStride bytes that a draw read from stream 0, from its base
    //   vertex on; empty when the buffer cannot be read.
    static std::vector<std::uint8_t> Vertices(const d3d9::DrawRecord& kDraw, std::uint32_t uiStride,
                                              std::uint32_t uiCount) {
        std::vector<std::uint8_t> kBytes;
        // A draw without a stream or buffer yields an empty vector. Callers assert the size before
        // reading, which turns that into a test failure instead of a read out of bounds.
        if (kDraw.Streams.empty() || !kDraw.Streams[0].Buffer) {
            return kBytes;
        }
        IDirect3DVertexBuffer9* pkVB = kDraw.Streams[0].Buffer;
        // The draw adds its base vertex to each index, so the first vertex it read lies that many
        // strides past the stream's offset. With a stride of 36 and a base of 4 that is 144 bytes
        // further on.
        const UINT uiOffset =
            kDraw.Streams[0].Offset + static_cast<UINT>(kDraw.BaseVertexIndex) * uiStride;
        void* pvData = nullptr;
        // This lock goes through the same logged interface as the renderer's own, so a test that
        // counts vertex locks must clear the log after reading back.
        if (FAILED(pkVB->Lock(uiOffset, uiCount * uiStride, &pvData, D3DLOCK_READONLY)) ||
            !pvData) {
            return kBytes;
        }
        kBytes.resize(std::size_t{uiCount} * uiStride);
        std::memcpy(kBytes.data(), pvData, kBytes.size());
        pkVB->Unlock();
        return kBytes;
    }

    NiDX9RendererPtr m_spRenderer;
    // Taken from the renderer's device and not owned here, so it is of no use once m_spRenderer is
    // released.
    d3d9::DeviceControl* m_pkControl = nullptr;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
};

// Three particles are made but only one is active. The buffer therefore has room for 3 × 4 = 12
// vertices, while the draw covers 4 vertices and 2 triangles.
TEST_F(NiDX9RendererParticlesTest, ParticleQuadsFaceTheCameraAtTheirRotationAngle) {
    // Camera right (1, 0, 0) and up (0, 1, 0); s = radius × size = 1.
    const NiPoint3 kP(1.0f, 2.0f, 3.0f);
    const NiPoint3 kR(1.0f, 0.0f, 0.0f);
    const NiPoint3 kU(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* m_pcName;
        bool m_bAngles;
        float m_fAngle;
        NiPoint3 m_akCorners[4]; // with texture coordinates (0,1), (1,1), (1,0), (0,0)
    };
    const float fQuarter = std::numbers::pi_v<float> / 2.0f;
    // A quarter turn takes the quad's right axis to -U and its up axis to R, which is clockwise as
    // the camera sees it. Corner 0, P - right - up, thus goes from P - R - U = (0, 1, 3) to P - R
    // + U = (0, 3, 3). The first two cases expect the same corners, because having no angles must
    // equal an angle of 0.
    const Case akCases[] = {
        {"no angles", false, 0.0f, {kP - kR - kU, kP + kR - kU, kP + kR + kU, kP - kR + kU}},
        {"angle 0", true, 0.0f, {kP - kR - kU, kP + kR - kU, kP + kR + kU, kP - kR + kU}},
        {"angle pi/2", true, fQuarter, {kP - kR + kU, kP - kR - kU, kP + kR - kU, kP + kR + kU}},
    };
    // The v coordinate runs downwards: the two lower corners have v = 1 and the upper ones v = 0.
    const float afTexCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float fRadius = 0.5f;
    const float fSize = 2.0f;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        m_pkControl->ClearDraws();
        // One entry per particle, including the two inactive ones, since the array covers the
        // whole system.
        const std::vector<float> kAngles = {kCase.m_fAngle, 0.0f, 0.0f};
        NiRefPtr<NiParticles> spParticles =
            Particles(3, 1, {kP}, &fRadius, &fSize, kCase.m_bAngles ? &kAngles : nullptr);
        m_spRenderer->RenderParticles(spParticles);

        auto* pkBuffData =
            static_cast<NiDX9GeometryBufferData*>(spParticles->GetModelData()->GetRendererData());
        ASSERT_NE(pkBuffData, nullptr);
        EXPECT_EQ(pkBuffData->GetFlags(), 0x1C00000u);
        EXPECT_EQ(pkBuffData->GetVertCount(), 4u);
        EXPECT_EQ(pkBuffData->GetTotalVertCount(), 12u);
        EXPECT_EQ(pkBuffData->GetTriCount(), 2u);
        EXPECT_EQ(pkBuffData->GetStreamCount(), 1u);
        // 0x152 is position 0x002, normal 0x010, diffuse colour 0x040 and one texture set 0x100.
        EXPECT_EQ(pkBuffData->GetFVF(), 0x152u);

        // A fatal check, because the next line indexes the list.
        ASSERT_EQ(Draws().size(), 1u);
        const d3d9::DrawRecord& kDraw = Draws()[0];
        EXPECT_EQ(kDraw.Call, "DrawIndexedPrimitive");
        EXPECT_EQ(kDraw.PrimitiveType, D3DPT_TRIANGLELIST);
        EXPECT_EQ(kDraw.PrimitiveCount, 2u);
        EXPECT_EQ(kDraw.NumVertices, 4u);
        EXPECT_EQ(kDraw.MinVertexIndex, 0u);
        EXPECT_EQ(kDraw.StartIndex, 0u);
        EXPECT_EQ(kDraw.FVF, 0x152u);
        EXPECT_NE(kDraw.Indices, nullptr);
        ASSERT_EQ(kDraw.Streams.size(), 1u);
        // 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates. The
        // offsets 12, 24 and 28 used below follow from this order.
        EXPECT_EQ(kDraw.Streams[0].Stride, 36u);

        const std::vector<std::uint8_t> kBytes = Vertices(kDraw, 36, 4);
        ASSERT_EQ(kBytes.size(), 4u * 36u);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            SCOPED_TRACE(ui);
            const std::size_t uiAt = ui * 36u;
            ExpectPoint(kBytes, uiAt, kCase.m_akCorners[ui]);
            ExpectPoint(kBytes, uiAt + 12, NiPoint3(0.0f, 0.0f, 1.0f)); // R × U
            EXPECT_EQ(WordAt(kBytes, uiAt + 24), 0xFFFFFFFFu);          // no colours: white
            EXPECT_EQ(FloatAt(kBytes, uiAt + 28), afTexCoords[ui][0]);
            EXPECT_EQ(FloatAt(kBytes, uiAt + 32), afTexCoords[ui][1]);
        }
    }
}

TEST_F(NiDX9RendererParticlesTest, CameraAxesAreTurnedIntoTheModelSpace) {
    NiRefPtr<NiParticles> spParticles = Particles(1, 1);
    // A quarter turn about z: the world's right (1, 0, 0) is the model's (0, -1, 0).
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(std::numbers::pi_v<float> / 2.0f);
    spParticles->SetRotate(kRotate);
    spParticles->SetScale(3.0f);
    // Carries the local rotation and scale into the world transform, which is what rendering goes
    // by.
    spParticles->Update(0.0f);
    m_spRenderer->RenderParticles(spParticles);
    ASSERT_EQ(Draws().size(), 1u);

    // The transpose of a rotation is its inverse, so it takes the camera's world axes into the
    // model's space. The up axis (0, 1, 0) becomes (1, 0, 0) there.
    const NiPoint3 kExpectedRight = kRotate.Transpose().TimesPoint(m_spRenderer->GetCameraRight());
    const NiPoint3 kExpectedUp = kRotate.Transpose().TimesPoint(m_spRenderer->GetCameraUp());
    // Comparing x and y is enough: the turn is about z and neither camera axis has a z part.
    EXPECT_NEAR(m_spRenderer->GetModelCameraRight().x, kExpectedRight.x, 1e-6f);
    EXPECT_NEAR(m_spRenderer->GetModelCameraRight().y, kExpectedRight.y, 1e-6f);
    EXPECT_NEAR(m_spRenderer->GetModelCameraUp().x, kExpectedUp.x, 1e-6f);
    EXPECT_NEAR(m_spRenderer->GetModelCameraUp().y, kExpectedUp.y, 1e-6f);
    // Vertex (0, 1) lies at -(R + U) in model space, unscaled: the scale is the world matrix's.
    const std::vector<std::uint8_t> kBytes = Vertices(Draws()[0], 36, 4);
    ASSERT_EQ(kBytes.size(), 4u * 36u);
    // With neither radii nor sizes the half extent is 1. Right (0, -1, 0) and up (1, 0, 0) put
    // this corner at (-1, 1, 0); had the scale been applied to the vertices as well, it would lie
    // at (-3, 3, 0) and be scaled a second time by the world matrix.
    ExpectPoint(kBytes, 0, (kExpectedRight + kExpectedUp) * -1.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetD3DWorld().m[3][3], 1.0f);
    // A turn about z leaves this element alone, so it shows the bare scale.
    EXPECT_FLOAT_EQ(m_spRenderer->GetD3DWorld().m[2][2], 3.0f);
}

TEST_F(NiDX9RendererParticlesTest, ParticleColoursAreRoundedToTheNearestStep) {
    struct Case {
        NiColorRGBA m_kColor;
        std::uint32_t m_uiARGB;
    };
    // In the third row 0.999 × 255 = 254.7 goes up to 255, while 0.998 × 255 = 254.49 goes down to
    // 254, or 0xFE. The rounding is thus to the nearest step and not simply upwards.
    const Case akCases[] = {
        {NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u},
        // 127.5, 63.75, 25.5 and 51 round up where truncation would not.
        {NiColorRGBA(0.5f, 0.25f, 0.1f, 0.2f), 0x3380401Au},
        {NiColorRGBA(0.999f, 0.001f, 0.998f, 0.0f), 0x00FF00FEu},
        // Out of range is held to 0..255.
        {NiColorRGBA(2.0f, -1.0f, 0.0f, 1.5f), 0xFFFF0000u},
    };
    // One particle for each case, so a single draw covers the whole table.
    std::vector<NiColorRGBA> kColors;
    for (const Case& kCase : akCases) {
        kColors.push_back(kCase.m_kColor);
    }
    const auto uiCount = static_cast<std::uint32_t>(kColors.size());
    NiRefPtr<NiParticles> spParticles =
        Particles(uiCount, uiCount, {}, nullptr, nullptr, nullptr, &kColors);
    m_spRenderer->RenderParticles(spParticles);
    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<std::uint8_t> kBytes = Vertices(Draws()[0], 36, 4 * uiCount);
    ASSERT_EQ(kBytes.size(), 4u * uiCount * 36u);
    for (std::uint32_t uiParticle = 0; uiParticle < uiCount; uiParticle++) {
        for (std::uint32_t uiCorner = 0; uiCorner < 4; uiCorner++) {
            // A quad's four vertices repeat its particle's colour. Particle 2, corner 1 is vertex
            // 9, with its colour at byte 9 × 36 + 24 = 348.
            EXPECT_EQ(WordAt(kBytes, (uiParticle * 4 + uiCorner) * 36u + 24),
                      akCases[uiParticle].m_uiARGB)
                << uiParticle << " " << uiCorner;
        }
    }
}

// Four ways to have nothing to draw: particles with none active, data without vertices, an object
// without data, and a null pointer.
TEST_F(NiDX9RendererParticlesTest, ParticlesWithoutActiveOnesDrawNothing) {
    NiRefPtr<NiParticles> spNone = Particles(4, 0);
    m_spRenderer->RenderParticles(spNone);
    NiRefPtr<NiParticles> spEmpty = new NiParticles(new NiParticlesData);
    m_spRenderer->RenderParticles(spEmpty);
    NiRefPtr<NiParticles> spWithoutData = new NiParticles;
    m_spRenderer->RenderParticles(spWithoutData);
    m_spRenderer->RenderParticles(nullptr);
    EXPECT_TRUE(Draws().empty());
    // The renderer turns back before packing, so no vertex buffer is even locked.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 0u);
}

// Indices are 16 bits wide and reach 65536 vertices, which is 16384 quads of four. A larger system
// is split into runs that reuse the same indices over a higher base vertex.
TEST_F(NiDX9RendererParticlesTest, LargeParticleSystemsAreDrawnInRunsOf16384) {
    struct Case {
        std::uint32_t m_uiActive;
        std::vector<std::uint32_t> m_kRuns; // particles per run
    };
    // The first two rows sit on either side of the limit. In the third, 40000 - 2 × 16384 leaves
    // 7232 for the last run.
    const Case akCases[] = {
        {16384, {16384}},
        {16385, {16384, 1}},
        {40000, {16384, 16384, 7232}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiActive);
        m_pkControl->ClearDraws();
        NiRefPtr<NiParticles> spParticles = Particles(kCase.m_uiActive, kCase.m_uiActive);
        m_spRenderer->RenderParticles(spParticles);
        // The buffer size checked next is 12 bytes for each quad: 6 indices of 2 bytes. A full run
        // needs 16384 × 12 = 196608 bytes, and the later runs add nothing to that.
        ASSERT_EQ(Draws().size(), kCase.m_kRuns.size());
        // The shared index buffer holds the quads of one run at most.
        EXPECT_EQ(m_spRenderer->GetIBManager()->GetTempPointSize(),
                  std::min(kCase.m_uiActive, 16384u) * 12u);
        // Bases are compared with that of the first draw, so the test does not depend on where in
        // its vertex buffer the system was placed.
        const INT iFirstBase = Draws()[0].BaseVertexIndex;
        std::uint32_t uiBefore = 0;
        for (std::size_t ui = 0; ui < kCase.m_kRuns.size(); ui++) {
            const d3d9::DrawRecord& kDraw = Draws()[ui];
            // For 40000 particles the bases lie 0, 65536 and 131072 vertices after the first.
            EXPECT_EQ(kDraw.BaseVertexIndex, iFirstBase + static_cast<INT>(4 * uiBefore)) << ui;
            EXPECT_EQ(kDraw.NumVertices, 4 * kCase.m_kRuns[ui]) << ui;
            EXPECT_EQ(kDraw.PrimitiveCount, 2 * kCase.m_kRuns[ui]) << ui;
            // Each run starts again at index 0; the base vertex alone moves it on to its own
            // particles.
            EXPECT_EQ(kDraw.StartIndex, 0u) << ui;
            uiBefore += kCase.m_kRuns[ui];
        }
    }
}

TEST_F(NiDX9RendererParticlesTest, LinesUseTheVertexFormatOfTheirData) {
    struct Case {
        bool m_bColors;
        bool m_bTexCoords;
        std::uint32_t m_uiFVF;
        std::uint32_t m_uiStride;
        std::uint32_t m_uiFlags;
    };
    // Each part adds its own share. Position is 0x002 with 12 bytes, colour adds 0x040 and 4
    // bytes, and a texture set adds 0x100 and 8 bytes, so the last row comes to 0x142 and 12 + 4 +
    // 8 = 24. The flags add up in the same way, and lines have no normals.
    const Case akCases[] = {
        {false, false, 0x002, 12, 0},
        {true, false, 0x042, 16, 0x400000},
        {false, true, 0x102, 20, 0x1000000},
        {true, true, 0x142, 24, 0x1400000},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiFVF);
        m_pkControl->ClearDraws();
        NiPoint3* pkVertex =
            new NiPoint3[3]{NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3(7, 8, 9)};
        // An array is made only for the cases that have it, since its presence is what decides the
        // vertex format.
        NiColorRGBA* pkColor = kCase.m_bColors ? new NiColorRGBA[3]{NiColorRGBA(1, 0, 0, 1),
                                                                    NiColorRGBA(0, 1, 0, 0.5f),
                                                                    NiColorRGBA(0, 0, 1, 0)}
                                               : nullptr;
        NiPoint2* pkTexture =
            kCase.m_bTexCoords ? new NiPoint2[3]{NiPoint2(0, 0), NiPoint2(0.5f, 1), NiPoint2(1, 0)}
                               : nullptr;
        // A flag joins its vertex to the next one, so 1, 1, 0 makes the segments (0, 1) and (1,
        // 2).
        std::uint8_t* pucFlags = new std::uint8_t[3]{1, 1, 0};
        NiRefPtr<NiLines> spLines = new NiLines(
            new NiLinesData(3, pkVertex, pkColor, pkTexture, kCase.m_bTexCoords ? 1 : 0, pucFlags));
        m_spRenderer->RenderLines(spLines);

        auto* pkBuffData =
            static_cast<NiDX9GeometryBufferData*>(spLines->GetModelData()->GetRendererData());
        ASSERT_NE(pkBuffData, nullptr);
        EXPECT_EQ(pkBuffData->GetFVF(), kCase.m_uiFVF);
        EXPECT_EQ(pkBuffData->GetStride(0), kCase.m_uiStride);
        EXPECT_EQ(pkBuffData->GetFlags(), kCase.m_uiFlags);
        EXPECT_EQ(pkBuffData->GetVertCount(), 3u);
        EXPECT_EQ(pkBuffData->GetTotalVertCount(), 3u);

        ASSERT_EQ(Draws().size(), 1u);
        const d3d9::DrawRecord& kDraw = Draws()[0];
        EXPECT_EQ(kDraw.Call, "DrawIndexedPrimitive");
        EXPECT_EQ(kDraw.PrimitiveType, D3DPT_LINELIST);
        EXPECT_EQ(kDraw.PrimitiveCount, 2u); // (0, 1) and (1, 2)
        EXPECT_EQ(kDraw.NumVertices, 3u);
        EXPECT_EQ(kDraw.StartIndex, 0u);
        EXPECT_EQ(kDraw.FVF, kCase.m_uiFVF);
        // The indices come from the index buffer manager's shared line buffer, not from a buffer
        // made for this object.
        EXPECT_EQ(kDraw.Indices, m_spRenderer->GetIBManager()->GetTempLineBuffer());
        ASSERT_EQ(kDraw.Streams.size(), 1u);
        EXPECT_EQ(kDraw.Streams[0].Stride, kCase.m_uiStride);

        const std::vector<std::uint8_t> kBytes = Vertices(kDraw, kCase.m_uiStride, 3);
        ASSERT_EQ(kBytes.size(), 3u * kCase.m_uiStride);
        ExpectPoint(kBytes, 0, NiPoint3(1, 2, 3));
        ExpectPoint(kBytes, 2 * kCase.m_uiStride, NiPoint3(7, 8, 9));
        // Texture coordinates follow the position directly, or come 4 bytes later when there is a
        // colour between them.
        std::size_t uiTexAt = 12;
        if (kCase.m_bColors) {
            EXPECT_EQ(WordAt(kBytes, 12), 0xFFFF0000u);
            // Vertex 1 is green with alpha 0.5. 127.5 rounds up to 0x80, as it does for particles.
            EXPECT_EQ(WordAt(kBytes, kCase.m_uiStride + 12), 0x8000FF00u);
            uiTexAt = 16;
        }
        if (kCase.m_bTexCoords) {
            EXPECT_EQ(FloatAt(kBytes, kCase.m_uiStride + uiTexAt), 0.5f);
            EXPECT_EQ(FloatAt(kBytes, kCase.m_uiStride + uiTexAt + 4), 1.0f);
        }
    }
}

// Covers flags that join nothing, a missing flag array, data without vertices and a null pointer.
TEST_F(NiDX9RendererParticlesTest, LinesWithoutSegmentsDrawNothing) {
    auto MakeLines = [](std::uint8_t* pucFlags) {
        NiPoint3* pkVertex = new NiPoint3[2]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)};
        return NiRefPtr<NiLines>(
            new NiLines(new NiLinesData(2, pkVertex, nullptr, nullptr, 0, pucFlags)));
    };
    NiRefPtr<NiLines> spUnjoined = MakeLines(new std::uint8_t[2]{0, 0});
    m_spRenderer->RenderLines(spUnjoined);
    NiRefPtr<NiLines> spWithoutFlags = MakeLines(nullptr);
    m_spRenderer->RenderLines(spWithoutFlags);
    NiRefPtr<NiLines> spEmpty = new NiLines(new NiLinesData);
    m_spRenderer->RenderLines(spEmpty);
    m_spRenderer->RenderLines(nullptr);
    EXPECT_TRUE(Draws().empty());
}

// Adds a screen texture with one rectangle, not yet drawn, so its change flags are still set and
// it has no renderer data.
class NiDX9RendererScreenTextureTest : public NiDX9RendererParticlesTest {
protected:
    void SetUp() override {
        NiDX9RendererParticlesTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function. Without this check the code would
        // go on and could use a null m_pkControl.
        if (HasFatalFailure()) {
            return;
        }
        NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32);
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs());
        ASSERT_TRUE(spTexture);
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(spTexture);
        m_spScreen = new NiScreenTexture;
        m_spScreen->SetTexturingProperty(spTexturing);
        // The row comes before the column: top 4, left 2, then width 3 and height 5, with the
        // texture read from texel (0, 0).
        m_spScreen->AddNewScreenRect(4, 2, 3, 5, 0, 0, NiColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
        // Cleared once more, so that making the texture leaves no trace in the counts.
        m_pkControl->ClearDraws();
        d3d9::Calls().Clear();
    }

    void TearDown() override {
        // Let go while the renderer still exists, because after a draw the screen texture carries
        // renderer data.
        m_spScreen = nullptr;
        NiDX9RendererParticlesTest::TearDown();
    }

    static std::size_t VertexLocks() { return d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"); }

    NiRefPtr<NiScreenTexture> m_spScreen;
};

TEST_F(NiDX9RendererScreenTextureTest, GeometryIsRebuiltOnlyWhenTheRectanglesChange) {
    // The flags must be set beforehand, or finding them cleared after the draw would prove
    // nothing.
    ASSERT_NE(m_spScreen->GetChangeFlags(), 0u);
    m_spRenderer->RenderScreenTexture(m_spScreen);
    EXPECT_EQ(m_spScreen->GetChangeFlags(), 0u);
    EXPECT_EQ(VertexLocks(), 1u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateIndexBuffer"), 1u);
    ASSERT_EQ(Draws().size(), 1u);
    // A copy, because the record is still read after further checks and later draws add to the
    // list.
    const d3d9::DrawRecord kFirst = Draws()[0];
    EXPECT_EQ(kFirst.Call, "DrawIndexedPrimitive");
    EXPECT_EQ(kFirst.PrimitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(kFirst.PrimitiveCount, 2u);
    EXPECT_EQ(kFirst.NumVertices, 4u);
    EXPECT_EQ(kFirst.BaseVertexIndex, 0);
    // XYZRHW positions are already in screen pixels, so camera and world matrix have no part in
    // them.
    EXPECT_EQ(kFirst.FVF, static_cast<DWORD>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    auto* pkBuffData = static_cast<NiDX9GeometryBufferData*>(m_spScreen->GetRendererData());
    ASSERT_NE(pkBuffData, nullptr);
    EXPECT_EQ(pkBuffData->GetFlags(), 0x1400000u);
    EXPECT_EQ(pkBuffData->GetStreamCount(), 1u);
    EXPECT_EQ(pkBuffData->GetIndexCount(), 6u);
    // Top-left corner: half a pixel up and left of (2, 4), texel (0, 0), the rectangle's colour.
    const std::vector<std::uint8_t> kBytes = Vertices(kFirst, 28, 4);
    // 28 bytes are four position floats (16), the colour (4) and the texture coordinates (8),
    // which puts the colour at 16 and u at 20.
    ASSERT_EQ(kBytes.size(), 4u * 28u);
    EXPECT_EQ(FloatAt(kBytes, 0), 1.5f);
    EXPECT_EQ(FloatAt(kBytes, 4), 3.5f);
    EXPECT_EQ(WordAt(kBytes, 16), 0xFFFF8000u);
    const auto fTexWidth = static_cast<float>(m_spScreen->GetTexture()->GetWidth());
    // The rectangle is 3 texels wide and starts at texel 0, so its right edge is 3 over the
    // texture's width. Vertex 3 keeps its u at byte 3 × 28 + 20 = 104.
    EXPECT_EQ(FloatAt(kBytes, 3 * 28 + 20), 3.0f / fTexWidth); // bottom-right u
    d3d9::Calls().Clear();                                     // the read-back's lock

    // Unchanged: drawn again from the same geometry.
    m_spRenderer->RenderScreenTexture(m_spScreen);
    EXPECT_EQ(VertexLocks(), 0u);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].PrimitiveCount, 2u);

    // A new rectangle marks a change: rebuilt once, the flags cleared again.
    m_spScreen->AddNewScreenRect(10, 10, 4, 4, 1, 1);
    ASSERT_NE(m_spScreen->GetChangeFlags(), 0u);
    m_spRenderer->RenderScreenTexture(m_spScreen);
    EXPECT_EQ(m_spScreen->GetChangeFlags(), 0u);
    // Counted since the Clear after the read-back: the unchanged draw added nothing, and the new
    // rectangle adds this one.
    EXPECT_EQ(VertexLocks(), 1u);
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[2].PrimitiveCount, 4u);
    EXPECT_EQ(Draws()[2].NumVertices, 8u);
    m_spRenderer->RenderScreenTexture(m_spScreen);
    // The count stays at 1, so the rebuild was not repeated once the flags were cleared.
    EXPECT_EQ(VertexLocks(), 1u);
}

TEST_F(NiDX9RendererScreenTextureTest, ItsOwnStatesAreCurrentOnlyWhileItIsDrawn) {
    // The watches come before the draw, because the checks need the values in force at the moment
    // of that draw, not those left afterwards.
    m_pkControl->WatchRenderState(D3DRS_ZENABLE);
    m_pkControl->WatchRenderState(D3DRS_ZWRITEENABLE);
    m_pkControl->WatchRenderState(D3DRS_ALPHABLENDENABLE);
    m_pkControl->WatchRenderState(D3DRS_SRCBLEND);
    m_pkControl->WatchRenderState(D3DRS_DESTBLEND);
    m_pkControl->WatchTexture(0);
    m_spRenderer->RenderScreenTexture(m_spScreen);

    ASSERT_EQ(Draws().size(), 1u);
    const d3d9::DrawRecord& kDraw = Draws()[0];
    EXPECT_EQ(kDraw.RenderState(D3DRS_ZENABLE), std::optional<DWORD>(D3DZB_FALSE));
    EXPECT_EQ(kDraw.RenderState(D3DRS_ZWRITEENABLE), std::optional<DWORD>(FALSE));
    EXPECT_EQ(kDraw.RenderState(D3DRS_ALPHABLENDENABLE), std::optional<DWORD>(TRUE));
    EXPECT_EQ(kDraw.RenderState(D3DRS_SRCBLEND), std::optional<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(kDraw.RenderState(D3DRS_DESTBLEND), std::optional<DWORD>(D3DBLEND_INVSRCALPHA));
    // The optional must hold a value before it is dereferenced; a null texture inside it is a
    // separate failure, checked on the next line.
    ASSERT_TRUE(kDraw.Texture(0).has_value());
    EXPECT_NE(*kDraw.Texture(0), nullptr);

    // The states current before are current again.
    EXPECT_EQ(m_spRenderer->GetPropertyState(), m_spState);
    EXPECT_EQ(m_spRenderer->GetEffectState(), m_spEffects);

    // The screen-texture state is kept, back on the default texturing property.
    NiPropertyState* pkScreenState = m_spRenderer->GetScreenTexturePropertyState();
    ASSERT_NE(pkScreenState, nullptr);
    // The screen texture's own texturing property is swapped out after the draw, so the kept state
    // does not hold on to it.
    EXPECT_EQ(pkScreenState->GetTexturing(),
              NiPropertyState::GetDefaultProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkScreenState->GetVertexColor(), nullptr);
    // The vertex colour is taken as the emissive colour and only the emissive part is used, so a
    // rectangle shows its own colour whatever lights there are.
    EXPECT_EQ(pkScreenState->GetVertexColor()->GetSourceMode(),
              NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkScreenState->GetVertexColor()->GetLightingMode(),
              NiVertexColorProperty::LIGHTING_E);
    // Blending by source alpha with no depth test and no depth write matches the render states
    // recorded during the draw above.
    EXPECT_TRUE(pkScreenState->GetAlpha()->GetAlphaBlending());
    EXPECT_EQ(pkScreenState->GetAlpha()->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkScreenState->GetAlpha()->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkScreenState->GetZBuffer()->GetZBufferTest());
    EXPECT_FALSE(pkScreenState->GetZBuffer()->GetZBufferWrite());

    // The same state serves the next screen texture.
    m_spRenderer->RenderScreenTexture(m_spScreen);
    // The same pointer, so the state is made once and then reused.
    EXPECT_EQ(m_spRenderer->GetScreenTexturePropertyState(), pkScreenState);
}

// A texturing property without a base texture replaces the one from SetUp, while the rectangle
// stays.
TEST_F(NiDX9RendererScreenTextureTest, WithoutATextureNothingIsDrawn) {
    m_spScreen->SetTexturingProperty(new NiTexturingProperty);
    m_spRenderer->RenderScreenTexture(m_spScreen);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(m_spScreen->GetRendererData(), nullptr);
    // The flags stay set, so the geometry is still due to be built once there is a texture to draw
    // with.
    EXPECT_NE(m_spScreen->GetChangeFlags(), 0u);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), m_spState);
}

} // namespace

TEST_F(NiDX9RendererScreenTextureTest, AVertexBufferTooSmallForTheRectanglesIsRewritten) {
    m_spRenderer->RenderScreenTexture(m_spScreen);
    // This draw leaves a vertex buffer made for the 4 vertices of one rectangle.
    ASSERT_EQ(Draws().size(), 1u);
    // More rectangles without a change mark: the packing still sees its buffer cannot hold them.
    m_spScreen->AddNewScreenRect(10, 10, 4, 4, 1, 1);
    // With the flags cleared, only the size can reveal the need for a rebuild: two rectangles take
    // 8 vertices.
    m_spScreen->ClearChangeFlags();
    m_spRenderer->RenderScreenTexture(m_spScreen);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].PrimitiveCount, 4u);
    EXPECT_EQ(Draws()[1].NumVertices, 8u);
}

TEST_F(NiDX9RendererScreenTextureTest, NothingIsDrawnOnALostDevice) {
    m_pkControl->LoseDevice();
    // The failed restore is how the renderer learns of the loss, and the draws below depend on it
    // knowing.
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
    ASSERT_TRUE(m_spRenderer->IsDeviceLost());
    d3d9::Calls().Clear();

    m_spRenderer->RenderScreenTexture(m_spScreen);
    NiRefPtr<NiParticles> spParticles = Particles(2, 2);
    m_spRenderer->RenderParticles(spParticles);
    NiPoint3* pkVertex = new NiPoint3[2]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0)};
    NiRefPtr<NiLines> spLines =
        new NiLines(new NiLinesData(2, pkVertex, nullptr, nullptr, 0, new std::uint8_t[2]{1, 0}));
    m_spRenderer->RenderLines(spLines);

    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 0u);
    // The change mark survives the skipped draw. Clearing it would leave the rectangles without
    // geometry after the device returns.
    EXPECT_NE(m_spScreen->GetChangeFlags(), 0u);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), m_spState);
}

namespace {

// A renderer kept after its start failed, as Create would not keep it: each draw path is run on
// it.
struct FailedStartRenderer : NiDX9Renderer {
    // A non-null result means that the start failed as asked. Null stands for either of two
    // surprises: Direct3D could not be created, or Initialize succeeded in spite of the chosen
    // failure.
    static NiRefPtr<NiDX9Renderer> Start(Helper eFailing) {
        if (CreateDirect3D() != 0) {
            return nullptr;
        }
        NiRefPtr<FailedStartRenderer> spRenderer = new FailedStartRenderer;
        // The failure is switched on for Initialize alone and off again straight after, because
        // the setting does not belong to one renderer and would reach the next one too.
        SetHelperFailureForTesting(eFailing);
        const bool bStarted = spRenderer->Initialize(64, 64, 0, TestWindow(), TestWindow(), 0,
                                                     DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        SetHelperFailureForTesting(HELPER_NONE);
        return bStarted ? nullptr : spRenderer;
    }
};

// Makes no renderer in SetUp, since the test needs a new one for each helper. The core library
// still has to be started for the default properties.
class NiDX9RendererFailedStartTest : public ni_dx9_test::EnumerationTest {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }
};

} // namespace

TEST_F(NiDX9RendererFailedStartTest, NoDrawPathTouchesAHelperThatWasNotMade) {
    // Goes through the helpers one at a time, each with a new renderer in which that helper's
    // creation fails.
    for (std::uint32_t ui = NiDX9Renderer::HELPER_RENDER_STATE; ui < NiDX9Renderer::HELPER_COUNT;
         ui++) {
        SCOPED_TRACE(ui);
        NiRefPtr<NiDX9Renderer> spRenderer =
            FailedStartRenderer::Start(static_cast<NiDX9Renderer::Helper>(ui));
        ASSERT_TRUE(spRenderer);
        // The device does exist, so a draw path cannot get by on a missing device; it has to
        // notice the missing helper.
        ASSERT_NE(spRenderer->GetD3DDevice(), nullptr);

        // The objects are made anew in each pass, so none carries renderer data over from the
        // previous renderer. Being declared after spRenderer, they are also released before it.
        NiRefPtr<NiParticles> spParticles = Particles(3, 3, {NiPoint3(0, 0, 0)});
        NiPoint3* pkVertex = new NiPoint3[2]{NiPoint3(0, 0, 0), NiPoint3(1, 1, 0)};
        NiRefPtr<NiLines> spLines = new NiLines(
            new NiLinesData(2, pkVertex, nullptr, nullptr, 0, new std::uint8_t[2]{1, 0}));
        NiPoint3* pkCorners =
            new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
        NiRefPtr<NiTriShape> spShape = new NiTriShape(new NiTriShapeData(
            3, pkCorners, nullptr, nullptr, nullptr, 0, 0, 1, new std::uint16_t[3]{0, 1, 2}));
        NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32);
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(
            NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs()));
        NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture;
        spScreen->SetTexturingProperty(spTexturing);
        spScreen->AddNewScreenRect(4, 2, 3, 5, 0, 0, NiColorRGBA(1.0f, 0.5f, 0.0f, 1.0f));
        NiRefPtr<NiPropertyState> spState = new NiPropertyState;
        NiRefPtr<NiDynamicEffectState> spEffects = new NiDynamicEffectState;

        d3d9::Calls().Clear();
        // The results of the begin calls are ignored on purpose: the sequence must run to its end
        // even when opening the frame or the target fails.
        spRenderer->BeginFrame();
        spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        spRenderer->SetCurrentStates(spState, spEffects);
        spRenderer->RenderParticles(spParticles);
        spRenderer->RenderLines(spLines);
        spRenderer->RenderShape(spShape);
        spRenderer->RenderScreenTexture(spScreen);
        // Precaching reports its outcome, so here the refusal itself can be checked as well as the
        // absence of draws.
        EXPECT_FALSE(spRenderer->PrecacheGeometry(spShape, 0, 0));
        // The batch path is a separate way to draw a shape, so it is run in addition to
        // RenderShape.
        spRenderer->BeginBatch(spState, spEffects);
        spRenderer->BatchRenderShape(spShape);
        spRenderer->EndBatch();
        spRenderer->SetCurrentStates(nullptr, nullptr);
        spRenderer->EndUsingRenderTargetGroup();
        spRenderer->EndFrame();
        spRenderer->DisplayFrame();
        // The draw log is not switched on for these renderers, so the device calls are counted by
        // name, indexed and not.
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::DrawPrimitive"), 0u);
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::DrawIndexedPrimitive"), 0u);
    }
}
