// The fade node frame by frame in both directions, the geometries' own properties around a
// fade, the alpha-test reference, the automatic fades by camera distance, fades without
// visibility control, the selective updates, construction, cloning and streaming; and the
// alpha-reference controller.

#include "engine-ext/RdFadeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine-ext/NiAlphaRefController.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiFloatController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// Plays fades on small scenes by calling Update with explicit times, and checks the alpha, test
// reference, culled flag and state that each call leaves. The first Update prepares a node: it
// builds one set of fade properties and three controllers and collects the geometries below.
// StartFade puts that set on the geometries, and the Update that ends the fade gives them their
// own properties back. Automatic fades also need a culling pass, which leaves its camera on the
// node for the next Update. The alpha-reference controller is tested without a fade node. The
// engine is started once for the whole suite.
class RdFadeNodeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }
};

// The shape comes back with no reference held on it, so the caller has to attach it to a parent or
// store it in a smart pointer. The vertex and index arrays are handed to the data and are not
// freed here. The triangle lies in the plane x = 0, so a camera's distance along x is also its
// distance to the shape.
NiTriShape* MakeTriangle(const char* pcName) {
    NiPoint3* pkVertex = new NiPoint3[3]{NiPoint3(0.0f, -1.0f, -1.0f), NiPoint3(0.0f, 1.0f, -1.0f),
                                         NiPoint3(0.0f, 0.0f, 1.0f)};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    NiTriShape* pkShape = new NiTriShape(
        new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
    pkShape->SetName(pcName);
    return pkShape;
}

// Only the test switch and the reference are set; the other settings stay as the constructor
// leaves them. The reference is stored even with testing off, which lets a test show that such a
// value is ignored.
NiAlphaProperty* MakeAlpha(bool bTesting, std::uint8_t ucRef) {
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaTesting(bTesting);
    pkAlpha->SetTestRef(ucRef);
    return pkAlpha;
}

// A fade node over three geometries: "Tested" with its own material, an alpha property that
// tests at 128 and a vertex-colour property; "Bare" with none of them; and, below a node,
// "Blended" with an alpha property that blends without testing (reference 200).
struct FadeScene {
    // Automatic fading is off unless asked for, so that a fade begins only through StartFade. The
    // constructor does not update the node, so each test starts with it unprepared.
    explicit FadeScene(bool bAutoFade = false) {
        m_spNode = new RdFadeNode(bAutoFade);
        m_spNode->SetName("Fade");
        m_pkTested = MakeTriangle("Tested");
        m_spOwnMaterial = new NiMaterialProperty;
        m_spOwnTestAlpha = MakeAlpha(true, 128);
        m_spOwnVertexColor = new NiVertexColorProperty;
        m_pkTested->AttachPropertyRef(m_spOwnMaterial);
        m_pkTested->AttachPropertyRef(m_spOwnTestAlpha);
        m_pkTested->AttachPropertyRef(m_spOwnVertexColor);
        m_pkBare = MakeTriangle("Bare");
        m_pkBlended = MakeTriangle("Blended");
        m_spOwnBlendAlpha = MakeAlpha(false, 200);
        m_pkBlended->AttachPropertyRef(m_spOwnBlendAlpha);
        // The extra node puts one geometry two levels down, so a search that looked at direct
        // children alone would miss it.
        NiNode* pkInner = new NiNode;
        pkInner->AttachChild(m_pkBlended);
        // The geometries are collected in this order of attachment: Tested, Bare, Blended. The
        // preparing test relies on it when it reads them by index.
        m_spNode->AttachChild(m_pkTested);
        m_spNode->AttachChild(m_pkBare);
        m_spNode->AttachChild(pkInner);
    }

    // Whether every geometry carries exactly its own properties of the three swapped types.
    void ExpectOwnProperties() const {
        // Pointers are compared, so an equal copy of a property would not pass. The list sizes of
        // 3, 0 and 1 catch a fade property left behind as an extra.
        EXPECT_EQ(m_pkTested->GetProperty(NiProperty::MATERIAL), m_spOwnMaterial);
        EXPECT_EQ(m_pkTested->GetProperty(NiProperty::ALPHA), m_spOwnTestAlpha);
        EXPECT_EQ(m_pkTested->GetProperty(NiProperty::VERTEX_COLOR), m_spOwnVertexColor);
        EXPECT_EQ(m_pkTested->GetPropertyList().GetSize(), 3u);
        EXPECT_EQ(m_pkBare->GetPropertyList().GetSize(), 0u);
        EXPECT_EQ(m_pkBlended->GetProperty(NiProperty::ALPHA), m_spOwnBlendAlpha);
        EXPECT_EQ(m_pkBlended->GetPropertyList().GetSize(), 1u);
    }

    // Whether every geometry carries the fade properties and nothing else.
    void ExpectFadeProperties() const {
        for (const NiTriShape* pkShape : {m_pkTested, m_pkBare, m_pkBlended}) {
            SCOPED_TRACE(pkShape->GetName());
            // The three geometries share the node's single set of properties, so one controller
            // changing the material's alpha fades them all together. The size of 3 shows that
            // their own properties are off the list for the time being, and that Bare has been
            // given properties it lacked.
            EXPECT_EQ(pkShape->GetProperty(NiProperty::MATERIAL), m_spNode->m_spMaterial);
            EXPECT_EQ(pkShape->GetProperty(NiProperty::ALPHA), m_spNode->m_spAlpha);
            EXPECT_EQ(pkShape->GetProperty(NiProperty::VERTEX_COLOR), m_spNode->m_spVertexColor);
            EXPECT_EQ(pkShape->GetPropertyList().GetSize(), 3u);
        }
    }

    RdFadeNodePtr m_spNode;
    // These raw pointers hold no reference: the tree under m_spNode keeps the geometries alive,
    // and they are valid no longer than that.
    NiTriShape* m_pkTested;
    NiTriShape* m_pkBare;
    NiTriShape* m_pkBlended;
    // Held here as well as on the geometries, because a fade takes the properties off them.
    // Without these references the later pointer comparisons would depend on the node keeping them
    // alive.
    NiRefPtr<NiMaterialProperty> m_spOwnMaterial;
    NiRefPtr<NiAlphaProperty> m_spOwnTestAlpha;
    NiRefPtr<NiVertexColorProperty> m_spOwnVertexColor;
    NiRefPtr<NiAlphaProperty> m_spOwnBlendAlpha;
};

TEST_F(RdFadeNodeTest, ConstructsWithTheDefaults) {
    for (const bool bAutoFade : {true, false}) {
        SCOPED_TRACE(bAutoFade);
        RdFadeNodePtr spNode = new RdFadeNode(bAutoFade);
        EXPECT_FALSE(spNode->m_bPrepared);
        EXPECT_EQ(spNode->m_fFadeDistance, 3200.0f);
        EXPECT_EQ(spNode->m_kGeometries.GetSize(), 0u);
        EXPECT_EQ(spNode->m_kGeometries.GetGrowBy(), 1u);
        EXPECT_FALSE(spNode->m_bAttached);
        EXPECT_EQ(spNode->m_spMaterial, nullptr);
        EXPECT_EQ(spNode->m_spVisController, nullptr);
        // The same 10 appears as the test reference of the fade's alpha property after preparing;
        // StartFade then replaces the target with a value taken from the geometries.
        EXPECT_EQ(spNode->m_fAlphaRefTarget, 10.0f);
        EXPECT_EQ(spNode->m_fLastDistanceSq, 0.0f);
        EXPECT_EQ(spNode->m_pkCamera, nullptr);
        EXPECT_EQ(spNode->m_bAutoFade, bAutoFade);
        EXPECT_TRUE(spNode->m_bControlVisibility);
        EXPECT_EQ(spNode->m_iFadeState, RdFadeNode::FADE_NONE);
        // There is no material yet to take an alpha from, and the answer in that case is fully
        // opaque.
        EXPECT_EQ(spNode->GetAlpha(), 1.0f);
    }
    RdFadeNodePtr spDefault = new RdFadeNode;
    EXPECT_TRUE(spDefault->m_bAutoFade);
    EXPECT_TRUE(NiIsKindOf(NiNode::GetStaticTypeRecord(), static_cast<RdFadeNode*>(spDefault)));
    EXPECT_STREQ(NiGetClassName(static_cast<RdFadeNode*>(spDefault)), "RdFadeNode");
}

TEST_F(RdFadeNodeTest, PreparingBuildsThePropertiesAndControllersAndCollectsTheGeometries) {
    FadeScene kScene;
    // This one Update does all the preparing. No fade has been started, so the fade properties
    // exist afterwards but are not on the geometries.
    kScene.m_spNode->Update(0.0f);
    RdFadeNode& kNode = *kScene.m_spNode;
    EXPECT_TRUE(kNode.m_bPrepared);
    ASSERT_EQ(kNode.m_kGeometries.GetSize(), 3u);
    EXPECT_EQ(kNode.m_kGeometries.GetAt(0), kScene.m_pkTested);
    EXPECT_EQ(kNode.m_kGeometries.GetAt(1), kScene.m_pkBare);
    EXPECT_EQ(kNode.m_kGeometries.GetAt(2), kScene.m_pkBlended);
    // Three entries for three geometries, so Bare has one although it owns nothing. Counting the
    // saved properties themselves would give 3 + 0 + 1 = 4.
    EXPECT_EQ(kNode.m_kSavedProperties.size(), 3u);
    EXPECT_FALSE(kNode.m_bAttached);
    kScene.ExpectOwnProperties();

    ASSERT_NE(kNode.m_spMaterial, nullptr);
    EXPECT_EQ(kNode.m_spMaterial->GetAmbientColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kNode.m_spMaterial->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(kNode.m_spMaterial->GetEmittance(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kNode.m_spMaterial->GetAlpha(), 1.0f);
    ASSERT_NE(kNode.m_spAlpha, nullptr);
    // The word packs the settings that the next checks read one by one: bit 0 turns blending on,
    // bits 1 to 4 hold source mode 6, bits 5 to 8 destination mode 7, bit 9 turns testing on, and
    // bits 10 to 12 hold test mode 6.
    EXPECT_EQ(kNode.m_spAlpha->GetFlags(), 0x1AED);
    EXPECT_TRUE(kNode.m_spAlpha->GetAlphaBlending());
    EXPECT_EQ(kNode.m_spAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(kNode.m_spAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_TRUE(kNode.m_spAlpha->GetAlphaTesting());
    EXPECT_EQ(kNode.m_spAlpha->GetTestMode(), NiAlphaProperty::TEST_GREATEREQUAL);
    EXPECT_EQ(kNode.m_spAlpha->GetTestRef(), 10);
    ASSERT_NE(kNode.m_spVertexColor, nullptr);
    // With vertex colours ignored, the material alone supplies the alpha, so the value the
    // controller writes there is the one that shows.
    EXPECT_EQ(kNode.m_spVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(kNode.m_spVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);

    const NiTimeController* apkControllers[] = {
        kNode.m_spAlphaController, kNode.m_spAlphaRefController, kNode.m_spVisController};
    for (const NiTimeController* pkController : apkControllers) {
        ASSERT_NE(pkController, nullptr);
        // APP_INIT counts time from the moment a controller is started, so a fade started at 10
        // reads its keys from 0. CLAMP holds the last value once the two seconds between the low
        // and high key times have passed, instead of starting over.
        EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
        EXPECT_EQ(pkController->GetCycleType(), NiTimeController::CLAMP);
        EXPECT_FALSE(pkController->GetActive());
        EXPECT_FALSE(pkController->GetPlayBackwards());
        EXPECT_EQ(pkController->GetLoKeyTime(), 0.0f);
        EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);
    }
    EXPECT_EQ(kNode.m_spAlphaController->GetTarget(), kNode.m_spMaterial);
    EXPECT_EQ(kNode.m_spAlphaRefController->GetTarget(), kNode.m_spAlpha);
    EXPECT_EQ(kNode.m_spVisController->GetTarget(), kScene.m_spNode);
    // The visibility controller drives the node itself and therefore heads the node's controller
    // list. The other two sit on properties that are in the scene only during a fade.
    EXPECT_EQ(kScene.m_spNode->GetControllers(), kNode.m_spVisController);
}

// One frame of a fade: what the fade shows after the update at m_fTime.
struct Frame {
    float m_fTime;
    float m_fAlpha;
    std::uint8_t m_ucReference;
    bool m_bHidden;
    // 0 is no fade, 1 fading in and 2 fading out.
    std::int32_t m_iState;
};

// Makes one Update for each entry, in order, on a scene that is already prepared and has its fade
// started. The frames cannot be reordered or dropped freely: a fade ends one Update after the
// first one past its end time, so the result depends on the frames before. The trace names the
// frame that failed.
void RunFrames(FadeScene& kScene, const std::vector<Frame>& kFrames) {
    for (const Frame& kFrame : kFrames) {
        SCOPED_TRACE(testing::Message() << "t = " << kFrame.m_fTime);
        kScene.m_spNode->Update(kFrame.m_fTime);
        EXPECT_FLOAT_EQ(kScene.m_spNode->GetAlpha(), kFrame.m_fAlpha);
        EXPECT_EQ(kScene.m_spNode->m_spAlpha->GetTestRef(), kFrame.m_ucReference);
        EXPECT_EQ(kScene.m_spNode->GetAppCulled(), kFrame.m_bHidden);
        EXPECT_EQ(kScene.m_spNode->m_iFadeState, kFrame.m_iState);
        // In the frame that ends a fade the geometries have their own properties again, so this
        // check covers running fades only; callers check the own properties afterwards.
        if (kFrame.m_iState != RdFadeNode::FADE_NONE) {
            kScene.ExpectFadeProperties();
        }
    }
}

TEST_F(RdFadeNodeTest, FadesFrameByFrameInBothDirections) {
    struct Case {
        bool m_bReverse;
        std::vector<Frame> m_kFrames;
    };
    // The fade starts at 10 and lasts two seconds, so 11 is halfway: alpha 0.5 and reference 0.5 x
    // 128 = 64. At 12.01 the time is clamped to the last key. The node is hidden in the frame
    // where its alpha is 0, at the start of a fade in or the end of a fade out. A finished fade
    // out leaves it hidden, although the state is back to 0.
    const Case akCases[] = {
        {false,
         {{10.0f, 0.0f, 0, true, 1},
          {11.0f, 0.5f, 64, false, 1},
          {12.01f, 1.0f, 128, false, 1},
          // The end check sees the last frame's time: the frame after ends the fade.
          {12.02f, 1.0f, 128, false, 0}}},
        {true,
         {{10.0f, 1.0f, 128, false, 2},
          {11.0f, 0.5f, 64, false, 2},
          {12.01f, 0.0f, 0, true, 2},
          {12.02f, 0.0f, 0, true, 0}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_bReverse ? "fading out" : "fading in");
        FadeScene kScene;
        // Preparing has to come before StartFade. After that the fade properties go onto the
        // geometries inside StartFade itself, which the checks before the first frame show.
        kScene.m_spNode->Update(0.0f);
        kScene.m_spNode->StartFade(10.0f, kCase.m_bReverse);
        EXPECT_TRUE(kScene.m_spNode->m_bAttached);
        // The reference runs to the highest testing reference; the blending 200 is no test.
        EXPECT_EQ(kScene.m_spNode->m_fAlphaRefTarget, 128.0f);
        kScene.ExpectFadeProperties();
        RunFrames(kScene, kCase.m_kFrames);
        EXPECT_FALSE(kScene.m_spNode->m_bAttached);
        // All three controllers are stopped at the end; one left active would go on changing the
        // fade's properties or the culled flag in later updates.
        EXPECT_FALSE(kScene.m_spNode->m_spAlphaController->GetActive());
        EXPECT_FALSE(kScene.m_spNode->m_spAlphaRefController->GetActive());
        EXPECT_FALSE(kScene.m_spNode->m_spVisController->GetActive());
        kScene.ExpectOwnProperties();
        // The geometries draw with their own properties again.
        NiRefPtr<NiPropertyState> spState = kScene.m_pkTested->GetPropertyState();
        // A geometry draws from its property state, not directly from its property list. Putting
        // the list back is therefore not enough: the state has to be refreshed as well, or the
        // shape would keep drawing with the fade's material.
        EXPECT_EQ(spState->GetMaterial(), kScene.m_spOwnMaterial);
    }
}

TEST_F(RdFadeNodeTest, WithoutTestingAlphaTheReferenceStaysZero) {
    RdFadeNodePtr spNode = new RdFadeNode(false);
    NiTriShape* pkShape = MakeTriangle("Plain");
    pkShape->AttachPropertyRef(MakeAlpha(false, 90));
    spNode->AttachChild(pkShape);
    spNode->Update(0.0f);
    spNode->StartFade(1.0f, false);
    // The 90 belongs to a property that does not test, so it does not count. With nothing else to
    // follow, the target drops from its initial 10 to 0 and the reference runs from 0 to 0.
    EXPECT_EQ(spNode->m_fAlphaRefTarget, 0.0f);
    for (const float fTime : {1.0f, 2.0f, 3.01f}) {
        spNode->Update(fTime);
        EXPECT_EQ(spNode->m_spAlpha->GetTestRef(), 0);
    }
}

TEST_F(RdFadeNodeTest, ANewStartDuringAFadeTurnsItAround) {
    FadeScene kScene;
    kScene.m_spNode->Update(0.0f);
    kScene.m_spNode->StartFade(10.0f, false);
    kScene.m_spNode->Update(10.0f);
    kScene.m_spNode->Update(11.5f);
    // At 11.5 the fade in has reached alpha 0.75. The new start does not carry on from there: it
    // plays the full two seconds backwards, so the frame at 11.5 shows 1 and the one at 12.5 shows
    // 0.5.
    kScene.m_spNode->StartFade(11.5f, true);
    EXPECT_TRUE(kScene.m_spNode->m_spAlphaController->GetPlayBackwards());
    RunFrames(kScene, {{11.5f, 1.0f, 128, false, 2},
                       {12.5f, 0.5f, 64, false, 2},
                       {13.6f, 0.0f, 0, true, 2},
                       {13.7f, 0.0f, 0, true, 0}});
    // At the second start the geometries were already carrying the fade properties. Had those been
    // saved as the geometries' own, the real ones would be lost and this check would fail.
    kScene.ExpectOwnProperties();
}

// A camera at kPosition looking along +x with the frustum (-fRight, fRight, 0.5, -0.5, 1, fFar).
NiRefPtr<NiCamera> MakeCamera(const NiPoint3& kPosition, float fRight, float fFar) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // The order is left, right, top, bottom, near, far, then the orthographic flag. The right edge
    // and the far distance are the two values the fade distance depends on, so they are the ones a
    // caller chooses.
    spCamera->SetViewFrustum(NiFrustum(-fRight, fRight, 0.5f, -0.5f, 1.0f, fFar, false));
    spCamera->SetTranslate(kPosition);
    // SetTranslate changes the local position only; this Update carries it into the world
    // position, from which the distance is measured.
    spCamera->Update(0.0f);
    return spCamera;
}

TEST_F(RdFadeNodeTest, FadeDistanceFollowsTheSizeBetweenTheFloorAndTheFarDistance) {
    struct Case {
        float m_fRadius;
        float m_fRight;
        float m_fFar;
        float m_fDistance;
    };
    // The floor of 2000 is applied first and the far distance last. Radius 10 with right 0.5 gives
    // 20 x 10 / 0.5 = 400, which is raised to 2000 and, with a far distance of 1500, cut to 1500.
    // Radius 1000 gives 40000, which is cut to 10000.
    const Case akCases[] = {
        {100.0f, 0.5f, 10000.0f, 4000.0f},   // 2 r / (2 x 0.5 x 0.05)
        {30.0f, 0.25f, 10000.0f, 2400.0f},   // 20 r / right
        {10.0f, 0.5f, 10000.0f, 2000.0f},    // the floor
        {0.0f, 0.5f, 10000.0f, 2000.0f},     // no bound at all
        {1000.0f, 0.5f, 10000.0f, 10000.0f}, // the far distance
        {10.0f, 0.5f, 1500.0f, 1500.0f},     // the far distance even below the floor
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "r " << kCase.m_fRadius << " right " << kCase.m_fRight
                                        << " far " << kCase.m_fFar);
        RdFadeNodePtr spNode = new RdFadeNode;
        // Prepares the node while it still has no camera, so the fade distance keeps its initial
        // value until the second Update.
        spNode->Update(0.0f);
        NiRefPtr<NiCamera> spCamera =
            MakeCamera(NiPoint3(-100.0f, 0.0f, 0.0f), kCase.m_fRight, kCase.m_fFar);
        // The camera is set directly in place of a culling pass, since only the calculation is
        // tested here.
        spNode->m_pkCamera = spCamera;
        // The node has no children to give it a size, so the bound is set by hand for the next
        // Update to read.
        spNode->SetWorldBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), kCase.m_fRadius));
        spNode->Update(1.0f);
        EXPECT_FLOAT_EQ(spNode->m_fFadeDistance, kCase.m_fDistance);
        // The distance is kept squared: the camera is 100 away, which gives 100 x 100.
        EXPECT_FLOAT_EQ(spNode->m_fLastDistanceSq, 10000.0f);
    }
}

// Culls pkScene with pkCamera, as drawing a frame does.
void Cull(NiCamera* pkCamera, NiAVObject* pkScene) {
    // What ends up in the visible array does not matter to these tests. The pass is run for its
    // effect on the fade node, which remembers the camera that culled it.
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    kCuller.Cull(pkCamera, pkScene, nullptr);
}

TEST_F(RdFadeNodeTest, AutomaticFadesFollowTheCullingCamera) {
    struct Case {
        const char* m_pcWhat;
        float m_fCameraX;
        std::int32_t m_iState;
    };
    const Case akCases[] = {
        {"a first check within the distance changes nothing", -100.0f, RdFadeNode::FADE_NONE},
        {"a first check beyond the distance fades out at once", -5000.0f, RdFadeNode::FADE_OUT},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        FadeScene kScene(true);
        RdFadeNode& kNode = *kScene.m_spNode;
        kNode.Update(0.0f);
        NiRefPtr<NiCamera> spCamera =
            MakeCamera(NiPoint3(kCase.m_fCameraX, 0.0f, 0.0f), 0.5f, 10000.0f);
        // No camera has seen the node yet: no automatic fading.
        kNode.Update(0.5f);
        EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_NONE);
        // Culling leaves the camera on the node; the distance is then checked in the Update that
        // follows, so a test needs both calls in this order.
        Cull(spCamera, kScene.m_spNode);
        EXPECT_EQ(kNode.m_pkCamera, spCamera);
        kNode.Update(1.0f);
        // The triangles' bound has a radius below 2, which gives less than 20 x 2 / 0.5 = 80, so
        // the floor of 2000 decides. The cameras at 100 and 5000 lie on either side of it.
        EXPECT_EQ(kNode.m_fFadeDistance, 2000.0f);
        EXPECT_EQ(kNode.m_iFadeState, kCase.m_iState);
        EXPECT_EQ(kNode.m_bAttached, kCase.m_iState != RdFadeNode::FADE_NONE);
    }
}

TEST_F(RdFadeNodeTest, AutomaticFadesOutGoingAwayAndInComingClose) {
    FadeScene kScene(true);
    RdFadeNode& kNode = *kScene.m_spNode;
    kNode.Update(0.0f);
    NiRefPtr<NiCamera> spCamera = MakeCamera(NiPoint3(-100.0f, 0.0f, 0.0f), 0.5f, 10000.0f);
    Cull(spCamera, kScene.m_spNode);
    // The first check, at a distance of 100, finds the node within 2000 and gives the later checks
    // a near position to compare with.
    kNode.Update(1.0f);
    EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_NONE);

    spCamera->SetTranslate(NiPoint3(-3000.0f, 0.0f, 0.0f));
    spCamera->Update(2.0f);
    // The camera has gone from 100 to 3000, past the fade distance of 2000, so this Update starts
    // a fade out at time 2 that reaches its end at 4.
    kNode.Update(2.0f);
    EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_OUT);
    kNode.Update(3.0f); // still beyond: no new start
    // A fade started afresh at 3 would show 1 here; 0.5 means that the one begun at 2 is still
    // running.
    EXPECT_FLOAT_EQ(kNode.GetAlpha(), 0.5f);
    kNode.Update(4.01f);
    // Two updates are needed past the end time: the one at 4.01 shows the last value, and this one
    // finds the end passed and finishes the fade.
    kNode.Update(4.02f);
    EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_NONE);
    EXPECT_TRUE(kNode.GetAppCulled());
    kScene.ExpectOwnProperties();

    // Hidden, it is no longer culled, but the last culling camera still counts.
    spCamera->SetTranslate(NiPoint3(-1000.0f, 0.0f, 0.0f));
    spCamera->Update(5.0f);
    // From 3000 to 1000 the distance comes back below 2000, which starts the fade in at time 5. It
    // shows its last value at 7.01 and ends at 7.02.
    kNode.Update(5.0f);
    EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_IN);
    kNode.Update(6.0f);
    kNode.Update(7.01f);
    kNode.Update(7.02f);
    EXPECT_EQ(kNode.m_iFadeState, RdFadeNode::FADE_NONE);
    EXPECT_FALSE(kNode.GetAppCulled());
    EXPECT_FLOAT_EQ(kNode.m_fLastDistanceSq, 1000.0f * 1000.0f);
}

TEST_F(RdFadeNodeTest, WithoutVisibilityControlAFadeOutStaysAtTheStartAlpha) {
    FadeScene kScene;
    RdFadeNode& kNode = *kScene.m_spNode;
    kNode.Update(0.0f);
    kNode.m_bControlVisibility = false;
    // Moves the transparent end of the fade from 0 to 0.2. Halfway, the alpha is then 0.2 + 0.5 x
    // 0.8 = 0.6, while the test reference keeps its own range and still reads 64.
    kNode.SetStartAlpha(0.2f);
    kNode.StartFade(10.0f, true);
    // With its controller not started, nothing hides the node at the end of the fade, so the
    // culled flag stays false in each frame below.
    EXPECT_FALSE(kNode.m_spVisController->GetActive());
    RunFrames(kScene, {{10.0f, 1.0f, 128, false, 2},
                       {11.0f, 0.6f, 64, false, 2},
                       {12.01f, 0.2f, 0, false, 2},
                       {13.0f, 0.2f, 0, false, 2},
                       {20.0f, 0.2f, 0, false, 2}});
    // The state stays at fading out long after the two seconds, and the fade properties stay on.
    // Handing the geometries their own back would lose the alpha of 0.2 they are meant to keep.
    EXPECT_TRUE(kNode.m_bAttached);

    // Faded back in from the alpha it shows, with visibility control on, the fade ends.
    kNode.SetStartAlpha(kNode.GetAlpha());
    kNode.m_bControlVisibility = true;
    kNode.StartFade(20.0f, false);
    // The first frame is hidden although its alpha is 0.2: the visibility controller follows time
    // and not alpha, and begins a fade in hidden. This time the fade ends by itself, because
    // visibility control is on again.
    RunFrames(kScene, {{20.0f, 0.2f, 0, true, 1},
                       {21.0f, 0.6f, 64, false, 1},
                       {22.01f, 1.0f, 128, false, 1},
                       {22.02f, 1.0f, 128, false, 0}});
    EXPECT_FALSE(kNode.m_bAttached);
    kScene.ExpectOwnProperties();
}

TEST_F(RdFadeNodeTest, SetStartAlphaNeedsTwoKeys) {
    RdFadeNodePtr spNode = new RdFadeNode(false);
    spNode->SetStartAlpha(0.5f); // no controllers yet: nothing happens
    spNode->Update(0.0f);
    NiFloatInterpolator* pkInterpolator =
        NiDynamicCast<NiFloatInterpolator>(spNode->m_spAlphaController->GetInterpolator());
    ASSERT_NE(pkInterpolator, nullptr);
    ASSERT_EQ(pkInterpolator->GetKeyCount(0), 2u);
    spNode->SetStartAlpha(0.25f);
    const std::uint8_t ucStride = pkInterpolator->GetKeyStride(0);
    // Keys are stored in one block and their size depends on the key type, so a key is reached by
    // index and stride instead of by indexing the base pointer.
    const NiFloatKey* pkFirst = static_cast<const NiFloatKey*>(
        NiKeyLibrary::GetKeyAt(pkInterpolator->GetKeyArray(0), 0, ucStride));
    const NiFloatKey* pkSecond = static_cast<const NiFloatKey*>(
        NiKeyLibrary::GetKeyAt(pkInterpolator->GetKeyArray(0), 1, ucStride));
    EXPECT_EQ(pkFirst->m_fValue, 0.25f);
    // Only the first key, the transparent end, is changed; the opaque end stays at 1.
    EXPECT_EQ(pkSecond->m_fValue, 1.0f);

    // With three keys the first stays.
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY).NewArray(3);
    // The three keys lie at 0, 1 and 2 seconds with the value 0.5, which differs from the 0.75
    // tried next, so a change to the first key would show.
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiFloatKey* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_fValue = 0.5f;
    }
    // The new array is handed over to the interpolator and not freed here. The keys that pkFirst
    // and pkSecond point to are no longer the current ones after this call.
    pkInterpolator->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), 3, NiKeyLibrary::LINKEY);
    spNode->SetStartAlpha(0.75f);
    // The pointer is fetched again because the key array was replaced. The stride can be reused,
    // as the new keys are linear float keys like the old ones.
    pkFirst = static_cast<const NiFloatKey*>(
        NiKeyLibrary::GetKeyAt(pkInterpolator->GetKeyArray(0), 0, ucStride));
    EXPECT_EQ(pkFirst->m_fValue, 0.5f);
}

TEST_F(RdFadeNodeTest, AStartBeforeTheFirstUpdateHasNoControllersToRun) {
    FadeScene kScene;
    // Nothing has been prepared, so there are no controllers to start and no collected geometries
    // to change; the state is still set.
    kScene.m_spNode->StartFade(1.0f, true);
    EXPECT_EQ(kScene.m_spNode->m_iFadeState, RdFadeNode::FADE_OUT);
    // Preparing resets the state: the early start is lost.
    kScene.m_spNode->Update(1.0f);
    EXPECT_EQ(kScene.m_spNode->m_iFadeState, RdFadeNode::FADE_NONE);
    kScene.ExpectOwnProperties();
}

TEST_F(RdFadeNodeTest, SelectiveUpdatesRunTheControllersTheyWouldPassBy) {
    FadeScene kScene;
    RdFadeNode& kNode = *kScene.m_spNode;
    kNode.Update(0.0f);
    // A property controller on the node itself runs even with the node's bit 3 clear.
    NiRefPtr<NiMaterialProperty> spNodeMaterial = new NiMaterialProperty;
    // The interpolator gives 0.25 at whatever time it is asked, so an alpha of 0.25 on the
    // material proves that this controller ran.
    NiRefPtr<NiAlphaController> spNodeAlpha = new NiAlphaController(new NiFloatInterpolator(0.25f));
    spNodeAlpha->SetLoKeyTime(0.0f);
    spNodeAlpha->SetHiKeyTime(100.0f);
    spNodeAlpha->SetTarget(spNodeMaterial);
    kNode.AttachPropertyRef(spNodeMaterial);
    // With these bits cleared on the geometries, and the property-controller bit cleared on the
    // node, a plain selective update would leave out the property controllers. The fade has to
    // advance nevertheless.
    for (NiTriShape* pkShape : {kScene.m_pkTested, kScene.m_pkBare, kScene.m_pkBlended}) {
        pkShape->SetSelectiveUpdate(false);
    }
    kNode.SetSelectiveUpdatePropertyControllers(false);
    kNode.StartFade(10.0f, false);
    kNode.UpdateSelected(10.0f);
    kNode.UpdateSelected(11.0f);
    EXPECT_FLOAT_EQ(kNode.GetAlpha(), 0.5f);
    EXPECT_EQ(kNode.m_spAlpha->GetTestRef(), 64);
    EXPECT_FLOAT_EQ(spNodeMaterial->GetAlpha(), 0.25f);
    // The flag still reads as the caller set it: whatever the node does to get its property
    // controllers run, the setting is the same after the update.
    EXPECT_FALSE(kNode.GetSelectiveUpdatePropertyControllers());

    // Put back to 1 so that the next check cannot pass on the 0.25 left by the first update.
    spNodeMaterial->SetAlpha(1.0f);
    kNode.UpdateRigid(11.5f);
    // At 11.5, 1.5 of the 2 seconds have passed, which gives 0.75.
    EXPECT_FLOAT_EQ(kNode.GetAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(spNodeMaterial->GetAlpha(), 0.25f);
    EXPECT_FALSE(kNode.GetSelectiveUpdatePropertyControllers());
    kNode.SetSelectiveUpdatePropertyControllers(true);
    kNode.UpdateSelected(12.0f);
    // The opposite setting has to survive too, so the node cannot simply clear the bit after each
    // update.
    EXPECT_TRUE(kNode.GetSelectiveUpdatePropertyControllers());
}

TEST_F(RdFadeNodeTest, WrappingANodeTakesItsPlaceAndChildren) {
    NiRefPtr<NiNode> spSource = new NiNode;
    spSource->SetName("Scene Root");
    spSource->SetTranslate(1.0f, 2.0f, 3.0f);
    NiMatrix3 kRotation;
    kRotation.MakeZRotation(0.5f);
    spSource->SetRotate(kRotation);
    spSource->SetScale(-2.0f);
    spSource->SetFlags(0x001F); // culled and all four selective bits
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    spSource->AttachChild(spFirst);
    // Slot 1 stays empty, which gives the source a gap between its two children.
    spSource->SetAt(2, spSecond);

    RdFadeNodePtr spNode = new RdFadeNode(spSource, true);
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spNode->GetRotate(), kRotation);
    // The source's scale is -2: the magnitude is taken over and the sign is dropped.
    EXPECT_EQ(spNode->GetScale(), 2.0f);
    EXPECT_STREQ(spNode->GetName(), "Scene Root");
    EXPECT_EQ(spNode->GetFlags(), 0x001E); // the culled bit is not taken over
    EXPECT_TRUE(spNode->m_bAutoFade);
    // The gap is not carried over, so the children from slots 0 and 2 end up in slots 0 and 1.
    ASSERT_EQ(spNode->GetChildCount(), 2u);
    EXPECT_EQ(spNode->GetAt(0), spFirst);
    EXPECT_EQ(spNode->GetAt(1), spSecond);
    EXPECT_EQ(spFirst->GetParent(), spNode);
    // A child has a single parent, so taking the children over empties the source. A caller cannot
    // go on using it as a second copy of the scene.
    EXPECT_EQ(spSource->GetEffectiveChildCount(), 0u);

    spSource->SetFlags(0x0000);
    RdFadeNodePtr spBare = new RdFadeNode(spSource, false);
    // Cleared bits are taken over like set ones: with a source of 0 the new node does not keep the
    // selective-update bits a node would otherwise start with.
    EXPECT_EQ(spBare->GetFlags(), 0x0000);
    EXPECT_FALSE(spBare->m_bAutoFade);
    // A null source is accepted and gives an empty fade node.
    RdFadeNodePtr spNull = new RdFadeNode(nullptr, false);
    EXPECT_EQ(spNull->GetChildCount(), 0u);
}

TEST_F(RdFadeNodeTest, CloneIsADefaultFadeNodeWithTheNodeMembers) {
    FadeScene kScene;
    // The source is prepared before it is cloned, so that the checks below can show that the
    // prepared state is not copied.
    kScene.m_spNode->Update(0.0f);
    // The naming mode is a static shared by all objects, so it is saved and put back right after
    // the clone; otherwise later tests would clone with a changed setting.
    const std::uint32_t uiNaming = NiObjectNET::ms_uiCloneNaming;
    NiObjectNET::ms_uiCloneNaming = 1; // clones keep the names
    NiRefPtr<NiObject> spCloneObject = kScene.m_spNode->Clone();
    NiObjectNET::ms_uiCloneNaming = uiNaming;
    RdFadeNode* pkClone = NiDynamicCast<RdFadeNode>(static_cast<NiObject*>(spCloneObject));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_STREQ(pkClone->GetName(), "Fade");
    EXPECT_TRUE(pkClone->m_bAutoFade); // a default fade node, whatever the source
    EXPECT_FALSE(pkClone->m_bPrepared);
    EXPECT_EQ(pkClone->m_spMaterial, nullptr);
    EXPECT_EQ(pkClone->m_kGeometries.GetSize(), 0u);
    ASSERT_EQ(pkClone->GetChildCount(), 3u);
    NiAVObject* pkTestedClone = pkClone->FindObjectByName("Tested");
    ASSERT_NE(pkTestedClone, nullptr);
    EXPECT_NE(pkTestedClone, kScene.m_pkTested);

    // The clone prepares and fades on its own.
    pkClone->m_bAutoFade = false;
    pkClone->Update(0.0f);
    EXPECT_EQ(pkClone->m_kGeometries.GetSize(), 3u);
    EXPECT_NE(pkClone->m_spMaterial, kScene.m_spNode->m_spMaterial);
    pkClone->StartFade(1.0f, true);
    // The cloned geometry wears the clone's material while those of the source keep their own, so
    // a fade on one does not touch the other.
    EXPECT_EQ(pkTestedClone->GetProperty(NiProperty::MATERIAL), pkClone->m_spMaterial);
    kScene.ExpectOwnProperties();
}

TEST_F(RdFadeNodeTest, StreamsAsANodeAndAddsItsClassToTheDebugStrings) {
    RdFadeNodePtr spFade = new RdFadeNode;
    // Both nodes get the same name so that its length cannot add to the difference in size.
    spFade->SetName("Same");
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetName("Same");
    std::uint32_t auiSizes[2] = {0, 0};
    NiObject* apkObjects[2] = {spFade, spNode};
    for (int i = 0; i < 2; i++) {
        NiObjectStream kOut;
        kOut.InsertObject(apkObjects[i]);
        std::unique_ptr<char[]> spBuffer;
        ASSERT_TRUE(kOut.Save(spBuffer, auiSizes[i]));
    }
    // Only the class name differs: "RdFadeNode" is four letters longer than "NiNode".
    EXPECT_EQ(auiSizes[0], auiSizes[1] + 4u);
    // Only symmetry is checked: both directions have to give the same answer, whichever that is.
    EXPECT_TRUE(spFade->IsEqual(spNode) == spNode->IsEqual(spFade));

    NiDebugStringArray kStrings;
    spFade->GetDebugStrings(kStrings);
    // Guards the index below, since GetSize() - 1 would wrap around on an empty array. The class
    // adds its line after those of its bases, so the last entry is the one to look at.
    ASSERT_GT(kStrings.GetSize(), 0u);
    EXPECT_NE(std::string(kStrings.GetAt(kStrings.GetSize() - 1)).find("RdFadeNode"),
              std::string::npos);
}

// ---- NiAlphaRefController ----------------------------------------------------------------

// A controller over the linear keys (0 s, 0) and (2 s, 200) driving a new alpha property.
struct RefScene {
    RefScene() {
        const std::uint8_t ucSize =
            NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
        NiAnimKey* pkKeys =
            NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY).NewArray(2);
        // Only the second key is written. The first is used as NewArray leaves it, which gives
        // time 0 and value 0.
        static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 1, ucSize))->m_fTime = 2.0f;
        static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, 1, ucSize))->m_fValue = 200.0f;
        NiFloatData* pkData = new NiFloatData;
        pkData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), 2, NiKeyLibrary::LINKEY);
        m_spController = new NiAlphaRefController(new NiFloatInterpolator(pkData));
        // Times passed to Update count from Start, so a controller started at 0 reads its keys at
        // exactly the times given.
        m_spController->SetAnimType(NiTimeController::APP_INIT);
        m_spController->SetLoKeyTime(0.0f);
        m_spController->SetHiKeyTime(2.0f);
        m_spAlpha = new NiAlphaProperty;
        m_spController->SetTarget(m_spAlpha);
    }
    NiAlphaRefControllerPtr m_spController;
    NiRefPtr<NiAlphaProperty> m_spAlpha;
};

TEST_F(RdFadeNodeTest, AlphaRefControllerStoresTheTruncatedReference) {
    RefScene kScene;
    kScene.m_spController->Start(0.0f);
    // The value rises by 100 a second. At 1.995 it is 199.5 and is stored as 199, where rounding
    // would give 200. At 3 the time is past the last key and the value stays at 200.
    const std::pair<float, std::uint8_t> akFrames[] = {
        {0.0f, 0}, {1.0f, 100}, {1.995f, 199}, {3.0f, 200}};
    for (const auto& kFrame : akFrames) {
        SCOPED_TRACE(kFrame.first);
        kScene.m_spController->Update(kFrame.first);
        EXPECT_EQ(kScene.m_spAlpha->GetTestRef(), kFrame.second);
    }
    float fValue = -1.0f;
    // The value comes from the alpha property's stored reference; starting from -1 shows that the
    // call wrote it.
    kScene.m_spController->GetTargetFloatValue(fValue);
    EXPECT_EQ(fValue, 200.0f);
}

TEST_F(RdFadeNodeTest, AlphaRefControllerSkipsLikeInterpolatorControllers) {
    RefScene kScene;
    kScene.m_spController->Start(0.0f);
    kScene.m_spController->Update(0.0f);
    kScene.m_spController->Update(1.0f);
    ASSERT_EQ(kScene.m_spAlpha->GetTestRef(), 100);
    kScene.m_spController->Stop(); // inactive: skipped
    kScene.m_spController->Update(1.5f);
    EXPECT_EQ(kScene.m_spAlpha->GetTestRef(), 100);
    kScene.m_spController->SetManagerControlled(true); // evaluated at the lowest time
    kScene.m_spController->Update(1.5f);
    // The key at time 0 has the value 0. The change from 100 shows that being controlled by a
    // manager makes the controller run although it is still stopped.
    EXPECT_EQ(kScene.m_spAlpha->GetTestRef(), 0);

    NiAlphaRefControllerPtr spLoose = new NiAlphaRefController(new NiFloatInterpolator(5.0f));
    spLoose->Start(0.0f);
    spLoose->Update(1.0f); // no target: nothing to do
    NiAlphaRefControllerPtr spEmpty = new NiAlphaRefController;
    spEmpty->SetTarget(kScene.m_spAlpha);
    spEmpty->Start(0.0f);
    spEmpty->Update(1.0f); // no interpolator: nothing
    // Neither controller wrote anything: the 5 of the first had no property to go to, and the
    // second had no value to store.
    EXPECT_EQ(kScene.m_spAlpha->GetTestRef(), 0);
}

TEST_F(RdFadeNodeTest, AlphaRefControllerTakesOnlyAlphaProperties) {
    NiAlphaRefControllerPtr spController = new NiAlphaRefController;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    EXPECT_TRUE(spController->TargetSuitsInterpolation(spAlpha));
    EXPECT_FALSE(spController->TargetSuitsInterpolation(spMaterial));
    EXPECT_FALSE(spController->TargetSuitsInterpolation(nullptr));
    spController->SetTarget(spMaterial);
    float fValue = 3.0f;
    spController->GetTargetFloatValue(fValue);
    // Without an alpha property as target the argument is left as it was, so a caller has to give
    // it a value beforehand.
    EXPECT_EQ(fValue, 3.0f);
    // Locals are destroyed in reverse order, so the material goes before the controller. Clearing
    // the target first leaves no pointer to it behind.
    spController->SetTarget(nullptr);
}

TEST_F(RdFadeNodeTest, AlphaRefControllerRecordNamesTheFloatController) {
    NiAlphaRefControllerPtr spController = new NiAlphaRefController;
    NiTimeController* pkController = spController;
    EXPECT_STREQ(NiGetClassName(pkController), "NiAlphaRefController");
    EXPECT_EQ(NiAlphaRefController::GetStaticTypeRecord()->GetParent(),
              NiFloatController::GetStaticTypeRecord());
    EXPECT_NE(NiIsKindOf(NiTimeController::GetStaticTypeRecord(), pkController), nullptr);
    // The class derives from the float controller by its type record and not from the interpolator
    // controller, although it behaves like one. Code that looks for controllers through the
    // latter's record will not find it.
    EXPECT_EQ(NiIsKindOf(NiFloatInterpController::GetStaticTypeRecord(), pkController), nullptr);
}

TEST_F(RdFadeNodeTest, AlphaRefControllerCloneCopiesTheMembers) {
    RefScene kScene;
    // A phase other than the initial one, so that the clone can only match it by copying.
    kScene.m_spController->SetPhase(0.5f);
    NiRefPtr<NiObject> spCloneObject = kScene.m_spController->Clone();
    ASSERT_TRUE(NiIsExactKindOf(NiAlphaRefController::GetStaticTypeRecord(),
                                static_cast<NiObject*>(spCloneObject)));
    NiAlphaRefController* pkClone =
        static_cast<NiAlphaRefController*>(static_cast<NiObject*>(spCloneObject));
    EXPECT_EQ(pkClone->GetPhase(), 0.5f);
    EXPECT_EQ(pkClone->GetHiKeyTime(), 2.0f);
    EXPECT_EQ(pkClone->GetAnimType(), NiTimeController::APP_INIT);
    ASSERT_NE(pkClone->GetInterpolator(), nullptr);
    // The interpolator is cloned along with the controller, so the two do not share one.
    EXPECT_NE(pkClone->GetInterpolator(), kScene.m_spController->GetInterpolator());
    EXPECT_EQ(pkClone->GetTarget(), nullptr); // the target was not cloned with it
    NiRefPtr<NiAlphaProperty> spOtherAlpha = new NiAlphaProperty;
    // The original has an alpha property as target, so the clone is given an equal one before the
    // two are compared. It is a different object, and the controllers still count as equal.
    pkClone->SetTarget(spOtherAlpha);
    EXPECT_TRUE(kScene.m_spController->IsEqual(pkClone));
    // One differing member is enough to make the controllers unequal.
    pkClone->SetPhase(0.0f);
    EXPECT_FALSE(kScene.m_spController->IsEqual(pkClone));
    NiRefPtr<NiAlphaController> spOther = new NiAlphaController;
    // A controller of another class and a null pointer both have to compare as unequal instead of
    // being read as this class.
    EXPECT_FALSE(kScene.m_spController->IsEqual(spOther));
    EXPECT_FALSE(kScene.m_spController->IsEqual(nullptr));
}

} // namespace
