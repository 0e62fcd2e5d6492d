// The ground marks: the area-skill mark and the blob shadow take the look of their model's plane
// (clones of its properties) and let the ground decal build over a code-built terrain and map
// geometry; hidden, shown, moved, sized, missing models and what destruction gives back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/BlobShadow.h"
#include "client/world/SkillAreaMark.h"
#include "engine-ext/tests/TerrainTestFixture.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

using namespace terrain_test;

// The terrain: 9 x 9 samples 20 apart, flat at 0, spanning 0 to 160 each way.
constexpr float kQuad = 20.0f;

// A flat square from (x0, y0) to (x1, y1) at height z.
NiRefPtr<NiTriShape> MakeSquare(const char* pcName, float fX0, float fY0, float fX1, float fY1,
                                float fZ) {
    // Corner order is (x0, y0), (x1, y0), (x0, y1), (x1, y1); the index list below depends on it.
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(fX0, fY0, fZ), NiPoint3(fX1, fY0, fZ),
                                         NiPoint3(fX0, fY1, fZ), NiPoint3(fX1, fY1, fZ)};
    NiPoint3* pkNormal = new NiPoint3[4];
    for (int i = 0; i < 4; i++) {
        pkNormal[i] = NiPoint3(0.0f, 0.0f, 1.0f);
    }
    // v runs against y: 1 along the y0 edge and 0 along y1.
    NiPoint2* pkUv = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                     NiPoint2(0.0f, 0.0f), NiPoint2(1.0f, 0.0f)};
    // Both triangles, 0-1-2 and 2-1-3, run counter-clockwise seen from above, so their faces agree
    // with the upward normals.
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    // The shape data is given the raw arrays and nothing here frees them, so each has to come from
    // new[] and must not be shared between shapes.
    NiRefPtr<NiTriShape> spSquare =
        new NiTriShape(new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUv, 1, 0, 2, pusList));
    spSquare->SetName(pcName);
    return spSquare;
}

// The look of a plane: multiplying alpha, an emissive material and emissive vertex colours.
NiRefPtr<NiTriShape> MakePlane(const char* pcName) {
    // ExpectClones compares against the blend modes and the emittance set here, and the shadow
    // test counts three properties, so a change to this look has to be made there too.
    NiRefPtr<NiTriShape> spPlane = MakeSquare(pcName, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    // Source factor zero and destination factor source colour give ground colour times texture
    // colour: white leaves the ground as it is and black darkens it fully.
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(0.25f, 0.5f, 0.75f));
    NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spPlane->AttachPropertyRef(spAlpha);
    spPlane->AttachPropertyRef(spMaterial);
    spPlane->AttachPropertyRef(spColours);
    return spPlane;
}

// Returns the properties in list order as plain pointers, which hold no reference; the object must
// outlive the result.
std::vector<NiProperty*> PropertiesOf(const NiAVObject* pkObject) {
    std::vector<NiProperty*> kList;
    const NiAVObject::PropertyList& kProperties = pkObject->GetPropertyList();
    for (auto kPos = kProperties.GetHeadPos(); kPos;) {
        // GetNext returns the entry at the position and moves the position on, which is why the
        // loop header has no step.
        kList.push_back(kProperties.GetNext(kPos));
    }
    return kList;
}

// What the decal built under a node: the shown meshes holding triangles, and the centre and
// extents read back from the projected texture coordinates of the first of them (u = (x - cx) /
// width + 0.5, v likewise along y).
struct Built {
    std::uint32_t uiMeshes = 0;
    float fCentreX = 0.0f, fCentreY = 0.0f, fWidth = 0.0f, fDepth = 0.0f;
};

// Finds where the decal lies from its texture projection and not from its vertices. The vertices
// are clipped to the ground's triangles and need not reach the decal's edges, while two of them
// are enough to solve the projection.
Built BuiltUnder(NiNode* pkNode) {
    Built kBuilt;
    bool bFirst = true;
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        NiTriShape* pkMesh = NiDynamicCast<NiTriShape>(pkNode->GetAt(i));
        auto* pkData =
            pkMesh ? NiDynamicCast<NiTriShapeDynamicData>(pkMesh->GetModelData()) : nullptr;
        // Leaves out children the decal did not fill: the model's own nodes and static meshes,
        // whose data is not the dynamic kind, hidden meshes, and meshes kept from an earlier build
        // with no active triangles.
        if (!pkData || pkMesh->GetAppCulled() || pkData->GetActiveTriangleCount() == 0) {
            continue;
        }
        kBuilt.uiMeshes++;
        if (!bFirst) {
            continue;
        }
        bFirst = false;
        const NiTransform& kPlace = pkMesh->GetLocalTransform();
        // Vertices are in the mesh's own space; its local transform brings them to the node's
        // space, where the expected positions are given.
        const NiPoint3 kA = kPlace.TimesPoint(pkData->GetVertices()[0]);
        const NiPoint2& kUvA = pkData->GetTextures()[0];
        for (std::uint16_t k = 1; k < pkData->GetActiveVertexCount(); k++) {
            const NiPoint3 kB = kPlace.TimesPoint(pkData->GetVertices()[k]);
            const NiPoint2& kUvB = pkData->GetTextures()[k];
            // The vertex must differ from the first one along both axes, or a division below would
            // be by zero. If none does, the extents stay 0 and the test's comparison fails.
            if (kB.x != kA.x && kB.y != kA.y) {
                // Example: x 70 with u 0 and x 90 with u 1 give a width of 20 / 1 = 20 and a
                // centre of 70 - (0 - 0.5) * 20 = 80.
                kBuilt.fWidth = (kB.x - kA.x) / (kUvB.x - kUvA.x);
                kBuilt.fDepth = (kB.y - kA.y) / (kUvB.y - kUvA.y);
                kBuilt.fCentreX = kA.x - (kUvA.x - 0.5f) * kBuilt.fWidth;
                kBuilt.fCentreY = kA.y - (kUvA.y - 0.5f) * kBuilt.fDepth;
                break;
            }
        }
    }
    return kBuilt;
}

// Sets up the ground for every test: a flat terrain, one house square over it, and a data folder
// inside the temporary folder, from which the marks load their models by the client's usual paths.
class GroundMarkTest : public TerrainFixture {
protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        std::filesystem::create_directories(m_kFolder.PathOf("ResSystem/Misc"));
        // Points the client's directories at the temporary folder, so that GetDataDir leads to the
        // ResSystem folder made above. It has to run before a test asks for a DataPath or creates
        // a shadow, which finds its model file by itself.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        Grid kGrid;
        // 9 samples bound 8 quads, and 8 * 20 gives the 160 units a side.
        kGrid.uiW = kGrid.uiH = 9;
        kGrid.uiQw = kGrid.uiQh = 8;
        kGrid.fQuad = kQuad;
        kGrid.kLayers = {FullLayer(kGrid)};
        kGrid.kLayers[0].fWidth = kGrid.kLayers[0].fHeight = 9.0f * kQuad;
        WriteBlend("blend0.tga", 4, 255);
        ASSERT_TRUE(m_kTerrain.Load(Write(kGrid).c_str()));
        // One map object: a square from 70 to 90 each way, a little above the ground.
        m_spTarget = new NiNode;
        m_spTarget->AttachChild(MakeSquare("House", 70.0f, 70.0f, 90.0f, 90.0f, 0.5f));
        // Brings the world transforms and bounds up to date after attaching; until then the
        // house's bounds are not those of its place on the map.
        m_spTarget->Update(0.0f);
    }
    // The directories are shared by the whole process, so they are set back to their default and
    // later tests do not look into a folder that is gone.
    void TearDown() override { InitClientDirectories(); }

    // Writes a scene file under the data folder of one root node holding a plane of that name,
    // or (bAlone) of the plane alone.
    void WriteModel(const char* pcFile, const char* pcPlane, bool bAlone = false) {
        // The file holds what can be reached from the inserted object. Inserting the plane leaves
        // the root out of the file, although the plane is its child in memory.
        NiRefPtr<NiTriShape> spPlane = MakePlane(pcPlane);
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Scene Root");
        spRoot->AttachChild(spPlane);
        NiObjectStream kStream;
        kStream.InsertObject(bAlone ? static_cast<NiObject*>(spPlane) : spRoot);
        // A failed save ends this helper but not the test that called it; the test then fails on
        // its load.
        ASSERT_TRUE(
            kStream.Save(m_kFolder.PathOf(std::string("ResSystem/Misc/") + pcFile).c_str()));
    }

    static std::string DataPath(const char* pcFile) {
        // Names the file WriteModel saves, but by way of GetDataDir and with a backslash, the form
        // the client's code passes to Load.
        return std::string(GetDataDir()) + "Misc\\" + pcFile;
    }

    // A mark loaded from a model with its plane, on the terrain and the map object.
    NiRefPtr<SkillAreaMark> LoadedMark() {
        // The returned mark is still hidden and at the origin. A test that wants geometry has to
        // call SetVisible(1) before Update.
        WriteModel("SkillAreaMark.nif", SkillAreaMark::kPlaneName);
        NiRefPtr<SkillAreaMark> spMark = new SkillAreaMark;
        EXPECT_TRUE(spMark->Load(DataPath("SkillAreaMark.nif").c_str(), &m_kTerrain, m_spTarget));
        return spMark;
    }

    // The clones on pkNode: the plane's properties in reverse, each one a copy, not the same.
    static void ExpectClones(NiNode* pkNode, NiAVObject* pkPlane) {
        std::vector<NiProperty*> kPlane = PropertiesOf(pkPlane);
        std::vector<NiProperty*> kNode = PropertiesOf(pkNode);
        // Fatal, because the loop indexes both lists with one counter.
        ASSERT_EQ(kNode.size(), kPlane.size());
        for (std::size_t i = 0; i < kNode.size(); i++) {
            // The clones are attached while walking the plane's list, and each goes in at the
            // head, which turns the order round: with three properties, the node's entry 0 belongs
            // to the plane's entry 2.
            NiProperty* pkSource = kPlane[kPlane.size() - 1 - i];
            EXPECT_NE(kNode[i], pkSource) << i;
            EXPECT_EQ(kNode[i]->GetType(), pkSource->GetType()) << "attached in list order " << i;
        }
        // Type and order alone would also fit freshly made default properties, so the values given
        // in MakePlane are checked as well.
        auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkNode->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_ZERO);
        EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_SRCCOLOR);
        auto* pkMaterial =
            NiDynamicCast<NiMaterialProperty>(pkNode->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(pkMaterial, nullptr);
        EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.25f, 0.5f, 0.75f));
    }

    NiRefPtr<NiNode> m_spTarget;
};

// Covers the three ways a load fails: no file, a file without the plane's name, and a null path.
// In each the mark stays without a node.
TEST_F(GroundMarkTest, AMarkWithoutItsModelOrPlaneHasNoNodeAndItsUpdateDoesNothing) {
    WriteModel("WrongPlane.nif", "Plane02");
    NiRefPtr<SkillAreaMark> spMark = new SkillAreaMark;
    EXPECT_EQ(spMark->IsVisible(), 0);
    EXPECT_EQ(spMark->GetPosition(), NiPoint3::ZERO);
    for (const char* pcFile : {"Missing.nif", "WrongPlane.nif"}) {
        EXPECT_FALSE(spMark->Load(DataPath(pcFile).c_str(), &m_kTerrain, m_spTarget)) << pcFile;
        EXPECT_EQ(spMark->GetNode(), nullptr) << pcFile;
    }
    EXPECT_FALSE(spMark->Load(nullptr, &m_kTerrain, m_spTarget)) << "no path";
    // The one reference is the fixture's own. The mark may take the target only after its plane
    // has been found.
    EXPECT_EQ(m_spTarget->GetRefCount(), 1u) << "a failed load takes no target";
    // With the mark visible and placed over the house, Update has every reason to build, and must
    // cope with having no node to build under.
    spMark->SetVisible(1);
    spMark->SetPosition(NiPoint3(80.0f, 80.0f, 0.0f));
    spMark->Update(1.0f);
    EXPECT_EQ(spMark->GetNode(), nullptr);
}

TEST_F(GroundMarkTest, LoadGivesANewEmptyNodeWithClonesAndASecondLoadReplacesIt) {
    NiRefPtr<SkillAreaMark> spMark = LoadedMark();
    // Holding the first node keeps its memory in use, so the second node cannot get the same
    // address and make the comparison below meaningless.
    NiRefPtr<NiNode> spFirst = spMark->GetNode();
    ASSERT_NE(spFirst, nullptr);
    EXPECT_EQ(spFirst->GetChildCount(), 0u) << "the model is released, its plane not kept";
    NiRefPtr<NiTriShape> spPlane = MakePlane("Plane01");
    ExpectClones(spFirst, spPlane);

    ASSERT_TRUE(spMark->Load(DataPath("SkillAreaMark.nif").c_str(), &m_kTerrain, m_spTarget));
    ASSERT_NE(spMark->GetNode(), nullptr);
    EXPECT_NE(spMark->GetNode(), spFirst);
    // One reference is left, the test's own, so neither the mark nor its decal still holds the old
    // node.
    EXPECT_EQ(spFirst->GetRefCount(), 1u) << "the mark let its first node go";
    ExpectClones(spMark->GetNode(), spPlane);

    // A load that fails leaves the node as it is.
    NiNode* pkSecond = spMark->GetNode();
    // Null terrain and target go with the missing file: the file is what makes this load fail, and
    // the node in use has to survive it.
    EXPECT_FALSE(spMark->Load(DataPath("Missing.nif").c_str(), nullptr, nullptr));
    EXPECT_EQ(spMark->GetNode(), pkSecond);
}

TEST_F(GroundMarkTest, SetSizeGivesBothExtentsAndGetSizeAnswersIt) {
    NiRefPtr<SkillAreaMark> spMark = LoadedMark();
    spMark->SetVisible(1);
    // At 120 a side the mark spans -20 to 100 in x and 60 to 180 in y, beyond the terrain's edges
    // at 0 and 160. The extents must still read 120, as the projection is not shortened where the
    // ground ends.
    spMark->SetPosition(NiPoint3(40.0f, 120.0f, 0.0f));
    for (float fSide : {120.0f, 35.5f}) {
        spMark->SetSize(fSide);
        EXPECT_EQ(spMark->GetSize(), fSide);
        spMark->Update(0.0f);
        const Built kBuilt = BuiltUnder(spMark->GetNode());
        EXPECT_FLOAT_EQ(kBuilt.fWidth, fSide);
        EXPECT_FLOAT_EQ(kBuilt.fDepth, fSide);
    }
}

// The map object lies under (80, 80): there the mark has its mesh and the terrain patch, at
// (40, 40) only the patch.
TEST_F(GroundMarkTest, AHiddenMarkIsNotDrawnAndShownAgainIsRebuiltAtItsPosition) {
    NiRefPtr<SkillAreaMark> spMark = LoadedMark();
    NiNode* pkNode = spMark->GetNode();
    ASSERT_NE(pkNode, nullptr);
    spMark->SetPosition(NiPoint3(80.0f, 80.0f, 0.0f));
    // Update with the mark hidden is what sets the node's cull flag; no geometry is made, so
    // hidden marks cost no clipping.
    spMark->Update(0.0f);
    EXPECT_TRUE(pkNode->GetAppCulled()) << "hidden from construction";
    EXPECT_EQ(pkNode->GetChildCount(), 0u) << "nothing built while hidden";

    struct Step {
        const char* pcName;
        std::uint8_t ucVisible;
        float fX, fY;
        bool bCulled;
        std::uint32_t uiMeshes;
        float fCentreX, fCentreY;
    };
    // The steps run on one mark and build on each other: the second expects the geometry of the
    // first, and the third shows that the position set while hidden was kept. At the default size
    // of 20, the mark at (40, 40) covers 30 to 50 and misses the house, which starts at 70.
    const Step kSteps[] = {
        {"shown over the house", 1, 80.0f, 80.0f, false, 2, 80.0f, 80.0f},
        {"hidden and moved: the old geometry stays", 0, 40.0f, 40.0f, true, 2, 80.0f, 80.0f},
        {"shown again: rebuilt where it now is", 1, 40.0f, 40.0f, false, 1, 40.0f, 40.0f},
    };
    for (const Step& kStep : kSteps) {
        spMark->SetVisible(kStep.ucVisible);
        spMark->SetPosition(NiPoint3(kStep.fX, kStep.fY, 0.0f));
        spMark->Update(2.0f);
        EXPECT_EQ(spMark->IsVisible(), kStep.ucVisible) << kStep.pcName;
        EXPECT_EQ(pkNode->GetAppCulled(), kStep.bCulled) << kStep.pcName;
        const Built kBuilt = BuiltUnder(pkNode);
        EXPECT_EQ(kBuilt.uiMeshes, kStep.uiMeshes) << kStep.pcName;
        EXPECT_FLOAT_EQ(kBuilt.fCentreX, kStep.fCentreX) << kStep.pcName;
        EXPECT_FLOAT_EQ(kBuilt.fCentreY, kStep.fCentreY) << kStep.pcName;
    }
    EXPECT_EQ(spMark->GetSize(), 20.0f) << "the decal's own size until set";
}

TEST_F(GroundMarkTest, SetTerrainChangesTheGroundTheMarkLiesOn) {
    NiRefPtr<SkillAreaMark> spMark = LoadedMark();
    spMark->SetVisible(1);
    // Far from the house, so the mesh count tells about the terrain alone: 0 without one, 1 with
    // it.
    spMark->SetPosition(NiPoint3(40.0f, 40.0f, 0.0f));
    struct Case {
        KtRdTerrain* pkTerrain;
        std::uint32_t uiMeshes;
    };
    // Null comes first, so the second case also shows that a mark can get its ground back.
    // SetTerrain answers true for both.
    for (const Case& kCase : {Case{nullptr, 0}, Case{&m_kTerrain, 1}}) {
        EXPECT_TRUE(spMark->SetTerrain(kCase.pkTerrain));
        spMark->Update(0.0f);
        EXPECT_EQ(BuiltUnder(spMark->GetNode()).uiMeshes, kCase.uiMeshes);
    }
}

TEST_F(GroundMarkTest, AShadowTakesItsPlaneOrStaysBareOrHasNoNode) {
    // What one shadow should look like for one model file. Without the named plane the node still
    // exists but has no properties and keeps the decal's size of 20; with it come the three clones
    // and a size of 50.
    struct Case {
        const char* pcName;
        const char* pcPlane; // null: no model file
        bool bAlone;
        bool bNode;
        std::size_t uiProperties;
        float fSize;
        const char* pcTop;
        std::uint32_t uiChildren; // after the first build
    };
    // A plane alone at the top of its file is the node's first child: the decal takes it as
    // its first mesh.
    const Case kCases[] = {
        {"no model", nullptr, false, false, 0, 20.0f, nullptr, 0},
        {"no plane of the name", "Plane01", false, true, 0, 20.0f, "Scene Root", 3},
        {"its plane", BlobShadow::kPlaneName, false, true, 3, 50.0f, "Scene Root", 3},
        {"its plane alone", BlobShadow::kPlaneName, true, true, 3, 50.0f, "Editable Mesh", 2},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        // Clears the file of the previous case, since the shadow reads a fixed file name. Removing
        // a file that does not exist is not an error.
        std::filesystem::remove(m_kFolder.PathOf("ResSystem/Misc/DecalPlane_Shadow.nif"));
        if (kCase.pcPlane) {
            WriteModel("DecalPlane_Shadow.nif", kCase.pcPlane, kCase.bAlone);
        }
        NiRefPtr<BlobShadow> spShadow = new BlobShadow(&m_kTerrain, m_spTarget);
        EXPECT_EQ(spShadow->GetDecal().m_pkTerrain, &m_kTerrain);
        // The casts bring both smart pointers to plain pointers to the same object, which can then
        // be compared.
        EXPECT_EQ(static_cast<NiAVObject*>(spShadow->GetDecal().m_spScene),
                  static_cast<NiNode*>(m_spTarget));
        EXPECT_EQ(spShadow->GetDecal().m_fWidth, kCase.fSize);
        EXPECT_EQ(spShadow->GetDecal().m_fDepth, kCase.fSize);
        NiNode* pkNode = spShadow->GetNode();
        ASSERT_EQ(pkNode != nullptr, kCase.bNode);
        NiPoint3 kWhere(80.0f, 80.0f, 0.0f);
        // Called before the null check on purpose: a shadow without a node has to accept updates.
        spShadow->Update(1, &kWhere);
        if (!pkNode) {
            continue;
        }
        // The node holds the file's top object first.
        ASSERT_EQ(pkNode->GetChildCount(), kCase.uiChildren);
        // The first child's name tells whether the file's own object is still in place or the
        // decal has taken it over.
        EXPECT_STREQ(pkNode->GetAt(0)->GetName(), kCase.pcTop);
        EXPECT_EQ(PropertiesOf(pkNode).size(), kCase.uiProperties);
        if (kCase.uiProperties) {
            ExpectClones(pkNode, MakePlane(BlobShadow::kPlaneName));
        }
        // The root node counts as a child but not as a mesh, so all cases with a node come to 2
        // here.
        const Built kBuilt = BuiltUnder(pkNode);
        EXPECT_EQ(kBuilt.uiMeshes, 2u) << "the house and the terrain";
        EXPECT_FLOAT_EQ(kBuilt.fWidth, kCase.fSize);
    }
}

TEST_F(GroundMarkTest, AShadowUpdateWithVisibleZeroKeepsTheLastGeometry) {
    WriteModel("DecalPlane_Shadow.nif", BlobShadow::kPlaneName);
    NiRefPtr<BlobShadow> spShadow = new BlobShadow(&m_kTerrain, m_spTarget);
    NiNode* pkNode = spShadow->GetNode();
    ASSERT_NE(pkNode, nullptr);
    const NiPoint3 kNear(80.0f, 80.0f, 0.0f);
    // At 50 a side the shadow here covers 5 to 55 in x and 105 to 155 in y: inside the terrain and
    // clear of the house, so the mesh count drops to 1.
    const NiPoint3 kFar(30.0f, 130.0f, 0.0f);
    struct Step {
        const char* pcName;
        std::int32_t iVisible;
        const NiPoint3* pkPosition;
        std::uint32_t uiMeshes;
        float fCentreX, fCentreY;
    };
    // The steps share one shadow. The two in the middle each lack one of the conditions for a
    // build, a nonzero flag and a position, and must leave the first build untouched. The last
    // passes 2 to show that the flag is tested against zero and not compared with 1.
    const Step kSteps[] = {
        {"built over the house", 1, &kNear, 2, 80.0f, 80.0f},
        {"visible 0: left where it was", 0, &kFar, 2, 80.0f, 80.0f},
        {"no position: left where it was", 1, nullptr, 2, 80.0f, 80.0f},
        {"moved", 2, &kFar, 1, 30.0f, 130.0f},
    };
    for (const Step& kStep : kSteps) {
        spShadow->Update(kStep.iVisible, kStep.pkPosition);
        // Unlike the area mark, which culls its node when hidden, the shadow with flag 0 stays
        // drawn at its last place. Whoever wants it gone has to hide the node.
        EXPECT_FALSE(pkNode->GetAppCulled()) << kStep.pcName << ": the shadow never hides itself";
        const Built kBuilt = BuiltUnder(pkNode);
        EXPECT_EQ(kBuilt.uiMeshes, kStep.uiMeshes) << kStep.pcName;
        EXPECT_FLOAT_EQ(kBuilt.fCentreX, kStep.fCentreX) << kStep.pcName;
        EXPECT_FLOAT_EQ(kBuilt.fCentreY, kStep.fCentreY) << kStep.pcName;
    }
}

// The login scenes' shadows have neither terrain nor map geometry: nothing is built.
TEST_F(GroundMarkTest, AShadowWithoutTerrainOrTargetBuildsNothing) {
    WriteModel("DecalPlane_Shadow.nif", BlobShadow::kPlaneName);
    NiRefPtr<BlobShadow> spShadow = new BlobShadow(nullptr, nullptr);
    // The model file exists, so there is a node; this keeps the zero count below from passing
    // merely because nothing was loaded.
    ASSERT_NE(spShadow->GetNode(), nullptr);
    const NiPoint3 kWhere(80.0f, 80.0f, 0.0f);
    spShadow->Update(1, &kWhere);
    EXPECT_EQ(BuiltUnder(spShadow->GetNode()).uiMeshes, 0u);
}

TEST_F(GroundMarkTest, DestructionGivesBackTheTargetAndTheNode) {
    WriteModel("DecalPlane_Shadow.nif", BlobShadow::kPlaneName);
    NiRefPtr<SkillAreaMark> spMark = LoadedMark();
    NiRefPtr<BlobShadow> spShadow = new BlobShadow(&m_kTerrain, m_spTarget);
    // The fixture, the mark and the shadow hold one reference each.
    EXPECT_EQ(m_spTarget->GetRefCount(), 3u);
    // The nodes are held here so that they outlive their owners and their counts can still be
    // read.
    NiRefPtr<NiNode> spMarkNode = spMark->GetNode();
    NiRefPtr<NiNode> spShadowNode = spShadow->GetNode();
    ASSERT_NE(spMarkNode, nullptr);
    ASSERT_NE(spShadowNode, nullptr);
    spMark = nullptr;
    spShadow = nullptr;
    EXPECT_EQ(m_spTarget->GetRefCount(), 1u);
    // One reference, the test's own: the destroyed mark and its decal have both let go.
    EXPECT_EQ(spMarkNode->GetRefCount(), 1u);
    EXPECT_EQ(spShadowNode->GetRefCount(), 1u);
}

} // namespace
