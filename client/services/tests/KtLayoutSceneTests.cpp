/*
 * Runs the layout functions that work on scene graphs: loading scene files, measuring named
 * geometry, turning a mesh into screen quads, and searching for cameras, lights and controllers.
 * Tests of loading build a small scene in memory, save it to the fixture's folder and load it
 * back, so what they inspect is a fresh copy and not the objects they built. Searches that need no
 * file run on the built graph itself. The last test checks no layout function; it writes seed
 * files for a fuzz target when an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "client/services/KtLayout.h"
#include "client/services/tests/LayoutSceneSupport.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"

namespace {

// A controller that does nothing, to give objects controller chains.
class IdleController : public NiTimeController {
    // The type record lets FindControllerOfType match this class by its own record and by that of
    // its base, NiTimeController.
    NiDeclareTypeRecord(IdleController, NiTimeController);

public:
    // Setting the target here is what puts the controller on the object's chain: the tests make no
    // separate attach call, yet find the controller through its target.
    explicit IdleController(NiObjectNET* pkTarget) { SetTarget(pkTarget); }
    void Update(float) override {}
    bool TargetIsRequiredType(NiObjectNET*) const override { return true; }
};

// A palette that maps file names to textures.
class MapPalette : public NiTexturePalette {
public:
    // The second argument is ignored and an unknown name answers null. A null name is replaced
    // before the lookup, because building a std::string from a null pointer is undefined.
    NiTexture* GetTexture(const char* pcName, NiTexture*) override {
        auto kFound = m_kTextures.find(pcName ? pcName : "");
        return kFound == m_kTextures.end() ? nullptr : static_cast<NiTexture*>(kFound->second);
    }
    void SetTexture(const char* pcName, NiTexture* pkTexture) override {
        m_kTextures[pcName ? pcName : ""] = pkTexture;
    }
    void SetSearchGlobalList(bool) override {}
    bool GetSearchGlobalList() const override { return false; }

    // The map holds counted references, so a texture entered during one load stays alive for the
    // next, as long as the palette does.
    std::map<std::string, NiRefPtr<NiTexture>> m_kTextures;
};

class KtLayoutFileTest : public CoreLibraryTest {
protected:
    // Path
    //   A file of the test's folder.
    std::string Path(const char* pcName) const { return m_kFolder.PathOf(pcName); }

    TempFolder m_kFolder;
};

// Shape
//   The shape data of a named object of a scene.
NiTriShapeData* ShapeData(NiAVObject* pkScene, const char* pcName) {
    // The answer is null when the object is not a NiTriShape or its data is not NiTriShapeData.
    // The pointer is borrowed from the shape, so the scene must outlive its use.
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkScene->FindObjectByName(pcName));
    return pkShape ? NiDynamicCast<NiTriShapeData>(pkShape->GetModelData()) : nullptr;
}

TEST_F(KtLayoutFileTest, ANodeRectangleRoundsEachEdgeToThePixel) {
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("Root");
    spRoot->AttachChild(MakeQuadShape("Frame", {{10.4f, 20.6f, 110.4f, 40.6f}}));
    NiNodePtr spInner = new NiNode;
    spInner->AttachChild(MakeQuadShape("Deep", {{-3.0f, 5.5f, 7.49f, 6.0f}}));
    spRoot->AttachChild(spInner);
    // Far-off corners are kept to +-2^29, so the size between them still fits.
    spRoot->AttachChild(MakeQuadShape("Huge", {{-1e30f, -1e30f, 1e30f, 1e30f}}));
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    spEmpty->SetName("Empty");
    spRoot->AttachChild(spEmpty);
    ASSERT_TRUE(SaveScene(Path("Rects.nif"), {spRoot}));

    NiNodePtr spLayout;
    ASSERT_TRUE(KtLayout::LoadNif(Path("Rects.nif").c_str(), spLayout, nullptr));
    const struct {
        const char* pcName;
        bool bFound;
        std::int32_t aiRect[4];
    } akCases[] = {
        {"Frame", true, {10, 21, 100, 20}},
        {"Deep", true, {-2, 6, 9, 0}},
        {"Huge", true, {-536870912, -536870912, 1073741824, 1073741824}},
        {"Root", false, {0, 0, 0, 0}},    // a node, not geometry
        {"Empty", false, {0, 0, 0, 0}},   // geometry without vertices
        {"Missing", false, {0, 0, 0, 0}}, // no such object
        {nullptr, false, {0, 0, 0, 0}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName ? kCase.pcName : "(null)");
        // Starting from 7 shows that a failed query writes zeros and does not leave its outputs
        // alone.
        std::int32_t aiRect[4] = {7, 7, 7, 7};
        EXPECT_EQ(KtLayout::GetSceneNodeRect(spLayout, kCase.pcName, aiRect[0], aiRect[1],
                                             aiRect[2], aiRect[3]),
                  kCase.bFound);
        EXPECT_EQ(std::vector<std::int32_t>(aiRect, aiRect + 4),
                  std::vector<std::int32_t>(kCase.aiRect, kCase.aiRect + 4));
        // Without a factory installed, the placer's query answers the same.
        std::int32_t aiPlaced[4] = {7, 7, 7, 7};
        EXPECT_EQ(KtLayout::GetNodeRect(spLayout, kCase.pcName, aiPlaced[0], aiPlaced[1],
                                        aiPlaced[2], aiPlaced[3]),
                  kCase.bFound);
        EXPECT_EQ(std::vector<std::int32_t>(aiPlaced, aiPlaced + 4),
                  std::vector<std::int32_t>(kCase.aiRect, kCase.aiRect + 4));
    }
    std::int32_t iX = 7, iY = 7, iW = 7, iH = 7;
    EXPECT_FALSE(KtLayout::GetSceneNodeRect(nullptr, "Frame", iX, iY, iW, iH));
    EXPECT_EQ(iX + iY + iW + iH, 0);
}

// Six indices are two triangles, which become one polygon of four corners. Corners are stored
// relative to the upper-left of the whole mesh's bound, and the position is answered separately.
// The two bars span (10, 20) to (60, 40), so the bound is 50 by 20, and the offset (5, -5) moves
// its start to (15, 15). The second bar begins at 40 - 10 = 30 inside it.
TEST_F(KtLayoutFileTest, AMeshBecomesOneCornerOrderedQuadPerSixIndices) {
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(MakeQuadShape("Bar", {{10, 20, 30, 40}, {40, 20, 60, 40}}));
    ASSERT_TRUE(SaveScene(Path("Bar.nif"), {spRoot}));
    NiNodePtr spLayout;
    ASSERT_TRUE(KtLayout::LoadNif(Path("Bar.nif").c_str(), spLayout, nullptr));
    NiTriShapeData* pkMesh = ShapeData(spLayout, "Bar");
    ASSERT_NE(pkMesh, nullptr);

    std::int32_t iX, iY, iW, iH;
    NiRefPtr<NiScreenElementsData> spQuads =
        KtLayout::MeshToScreenElements(pkMesh, iX, iY, iW, iH, 5.0f, -5.0f);
    ASSERT_NE(spQuads, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>({iX, iY, iW, iH}),
              std::vector<std::int32_t>({15, 15, 50, 20}));
    ASSERT_EQ(spQuads->GetNumPolygons(), 2u);
    EXPECT_EQ(spQuads->GetTextureSets(), 1u);
    EXPECT_NE(spQuads->GetColors(), nullptr);
    // Corners upper-left, lower-left, lower-right, upper-right, relative to the bound.
    const NiPoint2 akCorners[2][4] = {{{0, 0}, {0, 20}, {20, 20}, {20, 0}},
                                      {{30, 0}, {30, 20}, {50, 20}, {50, 0}}};
    const NiPoint2 akCoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int iQuad = 0; iQuad < 2; iQuad++) {
        const NiPoint3* pkVertex = spQuads->GetVertices(iQuad);
        ASSERT_NE(pkVertex, nullptr);
        for (int i = 0; i < 4; i++) {
            EXPECT_FLOAT_EQ(pkVertex[i].x, akCorners[iQuad][i].x) << iQuad << " " << i;
            EXPECT_FLOAT_EQ(pkVertex[i].y, akCorners[iQuad][i].y) << iQuad << " " << i;
            NiPoint2 kCoord;
            ASSERT_TRUE(spQuads->GetTexture(iQuad, i, 0, kCoord));
            EXPECT_EQ(kCoord, akCoords[i]) << iQuad << " " << i;
        }
    }
    // The mesh itself now starts at the origin.
    EXPECT_FLOAT_EQ(pkMesh->GetVertices()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pkMesh->GetVertices()[0].y, 0.0f);

    // A second call starts from the moved mesh.
    spQuads = KtLayout::MeshToScreenElements(pkMesh, iX, iY, iW, iH, 0.0f, 0.0f);
    ASSERT_NE(spQuads, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>({iX, iY, iW, iH}),
              std::vector<std::int32_t>({0, 0, 50, 20}));
    spQuads = KtLayout::MeshToScreenElements(pkMesh, iX, iY, iW, iH, 3.0f, 4.0f);
    ASSERT_NE(spQuads, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>({iX, iY, iW, iH}),
              std::vector<std::int32_t>({3, 4, 50, 20}));
}

TEST_F(KtLayoutFileTest, AMeshThatIsNotWholeQuadsOfItsVerticesIsRefused) {
    std::int32_t iX, iY, iW, iH;
    EXPECT_EQ(KtLayout::MeshToScreenElements(nullptr, iX, iY, iW, iH, 0, 0), nullptr);

    // An index past the vertices: refused, and the mesh left as it was.
    NiRefPtr<NiTriShape> spBad = MakeQuadShape("Bad", {{10, 10, 20, 20}});
    auto* pkBad = NiDynamicCast<NiTriShapeData>(spBad->GetModelData());
    // Four vertices allow the indices 0 to 3, so 4 is the first one out of range. It comes after
    // four valid indices: if vertices were moved before the indices are checked, the first x would
    // be 0 below and not 10.
    pkBad->GetTriList()[4] = 4;
    EXPECT_EQ(KtLayout::MeshToScreenElements(pkBad, iX, iY, iW, iH, 1, 1), nullptr);
    EXPECT_FLOAT_EQ(pkBad->GetVertices()[0].x, 10.0f);

    // A diamond has no lower-right corner.
    NiRefPtr<NiTriShapeData> spDiamond = new NiTriShapeData(
        4, new NiPoint3[4]{{0, 5, 0}, {5, 0, 0}, {10, 5, 0}, {5, 10, 0}}, nullptr, nullptr, nullptr,
        0, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    EXPECT_EQ(KtLayout::MeshToScreenElements(spDiamond, iX, iY, iW, iH, 0, 0), nullptr);

    // Indices past the last whole quad are left out; without texture coordinates the quad's
    // are 0.
    NiRefPtr<NiTriShapeData> spLoose = new NiTriShapeData(
        4, new NiPoint3[4]{{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}}, nullptr, nullptr, nullptr,
        0, 0, 3, new std::uint16_t[9]{0, 1, 2, 0, 2, 3, 9, 9, 9});
    NiRefPtr<NiScreenElementsData> spQuads =
        KtLayout::MeshToScreenElements(spLoose, iX, iY, iW, iH, 0, 0);
    ASSERT_NE(spQuads, nullptr);
    EXPECT_EQ(spQuads->GetNumPolygons(), 1u);
    NiPoint2 kCoord(5, 5);
    ASSERT_TRUE(spQuads->GetTexture(0, 2, 0, kCoord));
    EXPECT_EQ(kCoord, NiPoint2(0, 0));

    // A mesh without vertices or indices.
    NiRefPtr<NiTriShapeData> spEmpty = new NiTriShapeData;
    EXPECT_EQ(KtLayout::MeshToScreenElements(spEmpty, iX, iY, iW, iH, 0, 0), nullptr);
}

// LoadNif wants a file whose single top-level object is a node: two nodes, a lone shape, an absent
// file and a null name are all refused, and the first refusal shows the output being cleared.
// LoadNifAll gathers the top-level scene objects under one node in file order. The string extra
// data cannot be a child of a node, so four saved objects leave three children.
TEST_F(KtLayoutFileTest, LoadNifWantsOneTopLevelNodeAndLoadNifAllKeepsThemAll) {
    NiNodePtr spFirst = new NiNode;
    spFirst->SetName("First");
    NiNodePtr spSecond = new NiNode;
    spSecond->SetName("Second");
    NiRefPtr<NiTriShape> spLoose = MakeQuadShape("Loose", {{0, 0, 4, 4}});
    NiRefPtr<NiStringExtraData> spText = new NiStringExtraData("dropped");
    ASSERT_TRUE(SaveScene(Path("Two.nif"), {spFirst, spSecond, spLoose, spText}));
    ASSERT_TRUE(SaveScene(Path("Shape.nif"), {spLoose}));

    NiNodePtr spNode = new NiNode;
    EXPECT_FALSE(KtLayout::LoadNif(Path("Two.nif").c_str(), spNode, nullptr));
    EXPECT_EQ(spNode, nullptr);
    EXPECT_FALSE(KtLayout::LoadNif(Path("Shape.nif").c_str(), spNode, nullptr));
    EXPECT_FALSE(KtLayout::LoadNif(Path("Missing.nif").c_str(), spNode, nullptr));
    EXPECT_FALSE(KtLayout::LoadNif(nullptr, spNode, nullptr));

    NiNodePtr spAll = KtLayout::LoadNifAll(Path("Two.nif").c_str(), nullptr);
    ASSERT_NE(spAll, nullptr);
    ASSERT_EQ(spAll->GetChildCount(), 3u);
    EXPECT_STREQ(spAll->GetAt(0)->GetName(), "First");
    EXPECT_STREQ(spAll->GetAt(1)->GetName(), "Second");
    EXPECT_STREQ(spAll->GetAt(2)->GetName(), "Loose");
    EXPECT_EQ(KtLayout::LoadNifAll(Path("Missing.nif").c_str(), nullptr), nullptr);
}

TEST_F(KtLayoutFileTest, LoadingReleasesTextureSourcePixelsOnlyWhileItRuns) {
    NiNodePtr spRoot = new NiNode;
    ASSERT_TRUE(SaveScene(Path("One.nif"), {spRoot}));
    // The flag is a static setting shared by all textures, so a loader that changes it has to put
    // back the value it found. Both values are tried because a loader that reset the flag to a
    // fixed value would pass for one of them.
    for (const bool bFlag : {false, true}) {
        NiSourceTexture::SetDestroyAppDataFlag(bFlag);
        NiNodePtr spNode;
        EXPECT_TRUE(KtLayout::LoadNif(Path("One.nif").c_str(), spNode, nullptr));
        EXPECT_NE(KtLayout::LoadNifAll(Path("One.nif").c_str(), nullptr), nullptr);
        EXPECT_EQ(NiSourceTexture::GetDestroyAppDataFlag(), bFlag);
    }
}

TEST_F(KtLayoutFileTest, ThePaletteSharesTexturesByFileName) {
    ASSERT_TRUE(m_kFolder.WriteFile("Frame.dds", "DDS "));
    const std::string kTexture = Path("Frame.dds");
    for (const char* pcLayout : {"A.nif", "B.nif"}) {
        NiNodePtr spRoot = new NiNode;
        NiRefPtr<NiTriShape> spShape = MakeQuadShape("Frame", {{0, 0, 8, 8}});
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(
            NiSourceTexture::Create(kTexture.c_str(), NiTexture::FormatPrefs(), false));
        spShape->AttachPropertyRef(spTexturing);
        spRoot->AttachChild(spShape);
        ASSERT_TRUE(SaveScene(Path(pcLayout), {spRoot}));
    }
    auto BaseTexture = [](NiNode* pkLayout) -> NiTexture* {
        NiAVObject* pkFrame = pkLayout->FindObjectByName("Frame");
        auto* pkTexturing =
            static_cast<NiTexturingProperty*>(pkFrame->GetProperty(NiProperty::TEXTURING));
        return pkTexturing ? pkTexturing->GetBaseTexture() : nullptr;
    };

    NiRefPtr<MapPalette> spPalette = new MapPalette;
    NiNodePtr spA;
    NiNodePtr spB;
    ASSERT_TRUE(KtLayout::LoadNif(Path("A.nif").c_str(), spA, spPalette));
    ASSERT_TRUE(KtLayout::LoadNif(Path("B.nif").c_str(), spB, spPalette));
    // Two null pointers would compare equal, so the texture must be shown to exist before the
    // comparison below means anything.
    ASSERT_NE(BaseTexture(spA), nullptr);
    EXPECT_EQ(BaseTexture(spA), BaseTexture(spB));
    EXPECT_EQ(spPalette->m_kTextures.size(), 1u);
    NiNodePtr spAll = KtLayout::LoadNifAll(Path("B.nif").c_str(), spPalette);
    ASSERT_NE(spAll, nullptr);
    EXPECT_EQ(BaseTexture(spAll), BaseTexture(spA));

    // Each load without a palette has textures of its own.
    NiNodePtr spC;
    NiNodePtr spD;
    ASSERT_TRUE(KtLayout::LoadNif(Path("A.nif").c_str(), spC, nullptr));
    ASSERT_TRUE(KtLayout::LoadNif(Path("B.nif").c_str(), spD, nullptr));
    // spA, spC and spD are alive together here, so different addresses mean different textures.
    // Had a layout been released, its texture's address could have been used again.
    EXPECT_NE(BaseTexture(spC), BaseTexture(spD));
    EXPECT_NE(BaseTexture(spC), BaseTexture(spA));
}

// The order tells depth-first from breadth-first: Direct hangs right below the root, but Deep lies
// under an earlier child and is reached first. The empty node in front makes the search come back
// from a dead end and go on with the next child.
TEST_F(KtLayoutFileTest, TheFirstCameraAndGeometryAreFoundDepthFirst) {
    // Root: an empty node, a node holding the deep camera and shape, then a direct camera and
    // shape.
    NiNodePtr spRoot = new NiNode;
    spRoot->AttachChild(new NiNode);
    NiNodePtr spHolder = new NiNode;
    NiRefPtr<NiCamera> spDeep = new NiCamera;
    spDeep->SetName("Deep");
    spHolder->AttachChild(MakeQuadShape("DeepShape", {{0, 0, 1, 1}}));
    spHolder->AttachChild(spDeep);
    spRoot->AttachChild(spHolder);
    NiRefPtr<NiCamera> spDirect = new NiCamera;
    spDirect->SetName("Direct");
    spRoot->AttachChild(spDirect);
    ASSERT_TRUE(SaveScene(Path("Cameras.nif"), {spRoot}));

    NiNodePtr spLayout;
    ASSERT_TRUE(KtLayout::LoadNif(Path("Cameras.nif").c_str(), spLayout, nullptr));
    NiCamera* pkCamera = nullptr;
    ASSERT_TRUE(KtLayout::FindFirstCamera(spLayout, pkCamera));
    EXPECT_STREQ(pkCamera->GetName(), "Deep");
    NiGeometry* pkGeometry = nullptr;
    ASSERT_TRUE(KtLayout::FindFirstGeometry(spLayout, pkGeometry));
    EXPECT_STREQ(pkGeometry->GetName(), "DeepShape");
    // An object is its own first find.
    ASSERT_TRUE(KtLayout::FindFirstCamera(spLayout->GetAt(2), pkCamera));
    EXPECT_STREQ(pkCamera->GetName(), "Direct");

    // Nothing found: the out value stays.
    EXPECT_FALSE(KtLayout::FindFirstCamera(spLayout->GetAt(0), pkCamera));
    EXPECT_FALSE(KtLayout::FindFirstGeometry(nullptr, pkGeometry));
    EXPECT_STREQ(pkCamera->GetName(), "Direct");
    EXPECT_STREQ(pkGeometry->GetName(), "DeepShape");
}

// A camera without a name takes one from above: spInner passes over the unnamed node between and
// gets the name of "CamHolder" together with its controller chain, while the controller keeps the
// holder as its target. A camera with a name keeps it and gains no controllers. spOrphan has just
// the unnamed root above it, so it is not collected and stays nameless.
TEST_F(KtLayoutFileTest, CollectedCamerasTakeTheNameAndControllersOfTheirNamedHolder) {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spHolder = new NiNode;
    spHolder->SetName("CamHolder");
    NiRefPtr<IdleController> spMove = new IdleController(spHolder);
    NiNodePtr spUnnamed = new NiNode;
    NiRefPtr<NiCamera> spInner = new NiCamera;
    spUnnamed->AttachChild(spInner);
    spHolder->AttachChild(spUnnamed);
    spRoot->AttachChild(spHolder);
    NiRefPtr<NiCamera> spNamed = new NiCamera;
    spNamed->SetName("Named");
    spRoot->AttachChild(spNamed);
    NiRefPtr<NiCamera> spOrphan = new NiCamera;
    spRoot->AttachChild(spOrphan);

    NiPointerList<NiCameraPtr> kCameras;
    ASSERT_TRUE(KtLayout::CollectCameras(spRoot, kCameras));
    ASSERT_EQ(kCameras.GetSize(), 2u);
    EXPECT_EQ(kCameras.GetHead(), spInner);
    EXPECT_STREQ(spInner->GetName(), "CamHolder");
    EXPECT_EQ(spInner->GetControllers(), spMove);
    EXPECT_EQ(spMove->GetTarget(), spHolder);
    EXPECT_EQ(kCameras.GetTail(), spNamed);
    EXPECT_STREQ(spNamed->GetName(), "Named");
    EXPECT_EQ(spNamed->GetControllers(), nullptr);
    EXPECT_EQ(spOrphan->GetName(), nullptr);

    NiPointerList<NiCameraPtr> kNone;
    EXPECT_FALSE(KtLayout::CollectCameras(spOrphan, kNone));
    EXPECT_FALSE(KtLayout::CollectCameras(nullptr, kNone));
    // The result tells whether the list holds anything after the call, not whether this call added
    // to it: a null scene adds nothing, but the two cameras collected before make the answer true.
    EXPECT_TRUE(KtLayout::CollectCameras(nullptr, kCameras));
    kCameras.RemoveAll();
}

TEST_F(KtLayoutFileTest, SwitchLightsSetsEveryLightBelow) {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spInner = new NiNode;
    spInner->AttachChild(new NiPointLight);
    spRoot->AttachChild(spInner);
    spRoot->AttachChild(new NiAmbientLight);
    ASSERT_TRUE(SaveScene(Path("Lights.nif"), {spRoot}));
    NiNodePtr spLayout;
    ASSERT_TRUE(KtLayout::LoadNif(Path("Lights.nif").c_str(), spLayout, nullptr));
    auto* pkPoint = NiDynamicCast<NiLight>(NiDynamicCast<NiNode>(spLayout->GetAt(0))->GetAt(0));
    auto* pkAmbient = NiDynamicCast<NiLight>(spLayout->GetAt(1));
    ASSERT_NE(pkPoint, nullptr);
    ASSERT_NE(pkAmbient, nullptr);
    // After the first pass, each pass asks for the opposite of the state before it, so a call that
    // did nothing would be noticed in both directions.
    for (const bool bOn : {false, true, false}) {
        KtLayout::SwitchLights(spLayout, bOn);
        EXPECT_EQ(pkPoint->GetSwitch(), bOn);
        EXPECT_EQ(pkAmbient->GetSwitch(), bOn);
    }
    KtLayout::SwitchLights(nullptr, true);
}

// The search looks at the object itself, then at its child 0, then at that child's child 0; later
// siblings are not visited. The controller on spSecond is therefore missed from the root, but
// found when the search starts at spSecond.
TEST_F(KtLayoutFileTest, AControllerIsLookedForDownTheFirstChildOnly) {
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spFirst = new NiNode;
    NiNodePtr spSecond = new NiNode;
    spRoot->AttachChild(spFirst);
    spRoot->AttachChild(spSecond);
    NiRefPtr<IdleController> spOnSecond = new IdleController(spSecond);
    EXPECT_EQ(KtLayout::FindControllerOfType(spRoot, IdleController::GetStaticTypeRecord()),
              nullptr);
    NiRefPtr<NiNode> spLeaf = new NiNode;
    spFirst->AttachChild(spLeaf);
    NiRefPtr<IdleController> spOnLeaf = new IdleController(spLeaf);
    EXPECT_EQ(KtLayout::FindControllerOfType(spRoot, IdleController::GetStaticTypeRecord()),
              spOnLeaf);
    // A base type matches a derived controller, so NiTimeController finds the IdleController. The
    // NiNode record further down finds nothing although the objects visited are nodes, because the
    // record is compared with controllers and not with the objects that carry them.
    EXPECT_EQ(KtLayout::FindControllerOfType(spRoot, NiTimeController::GetStaticTypeRecord()),
              spOnLeaf);
    EXPECT_EQ(KtLayout::FindControllerOfType(spSecond, IdleController::GetStaticTypeRecord()),
              spOnSecond);
    EXPECT_EQ(KtLayout::FindControllerOfType(spRoot, NiNode::GetStaticTypeRecord()), nullptr);
    EXPECT_EQ(KtLayout::FindControllerOfType(nullptr, NiNode::GetStaticTypeRecord()), nullptr);
}

// The seeds of the layout-file fuzz target, written into $LAYOUT_FILE_FUZZ_SEEDS when it is
// set (fuzz/seeds/layout_file holds what this wrote). The target asks every seed for the
// rectangles of "Frame" and "Bar".
TEST_F(KtLayoutFileTest, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("LAYOUT_FILE_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "LAYOUT_FILE_FUZZ_SEEDS is not set";
    }
    const std::string kFolder = pcFolder;

    NiNodePtr spWindow = new NiNode;
    spWindow->SetName("Window");
    spWindow->AttachChild(MakeQuadShape("Frame", {{10.4f, 20.6f, 110.4f, 40.6f}}));
    spWindow->AttachChild(MakeQuadShape("Bar", {{0, 0, 20, 10}, {30, 0, 50, 10}, {60, 0, 80, 10}}));
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetName("Camera");
    spWindow->AttachChild(spCamera);
    spWindow->AttachChild(new NiPointLight);
    // EXPECT and not ASSERT, so that a seed that cannot be saved fails the test while the others
    // are still written.
    EXPECT_TRUE(SaveScene(kFolder + "/window.nif", {spWindow}));

    NiNodePtr spSecond = new NiNode;
    // With two top-level nodes this file is refused by LoadNif and taken by LoadNifAll. The file
    // after it holds a shape without a node around it, which LoadNif refuses too.
    spSecond->AttachChild(MakeQuadShape("Frame", {{1, 2, 3, 4}}));
    EXPECT_TRUE(SaveScene(kFolder + "/two-nodes.nif", {spWindow, spSecond}));
    EXPECT_TRUE(SaveScene(kFolder + "/loose-shape.nif", {MakeQuadShape("Bar", {{5, 5, 9, 9}})}));

    NiRefPtr<NiTriShapeData> spDiamond = new NiTriShapeData(
        4, new NiPoint3[4]{{0, 5, 0}, {5, 0, 0}, {10, 5, 0}, {5, 10, 0}}, nullptr, nullptr, nullptr,
        0, 0, 2, new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    // This file loads as one node and is turned down later: the mesh of Bar has no corners to make
    // a quad from, and Frame has no vertices to measure.
    NiNodePtr spOdd = new NiNode;
    NiRefPtr<NiTriShape> spDiamondShape = new NiTriShape(spDiamond);
    spDiamondShape->SetName("Bar");
    spOdd->AttachChild(spDiamondShape);
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    spEmpty->SetName("Frame");
    spOdd->AttachChild(spEmpty);
    EXPECT_TRUE(SaveScene(kFolder + "/diamond-and-empty.nif", {spOdd}));
}

} // namespace
