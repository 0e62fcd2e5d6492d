/*
 * Checks the wire meshes that show collision volumes, at two levels. NiBVWireframe turns one
 * volume into a node holding a triangle shape, or nested nodes for a union, and those tests
 * compare counts, positions and indices with values worked out by hand. NiBuildCollisionProxies
 * walks a scene and attaches such nodes under a given name, so those tests build small scenes, run
 * the walk and count the children with that name. The function that makes a volume from points is
 * process-wide state: PointsBuilder sets it for the length of one test, another test needs it
 * unset, and the collision library's own start and shutdown decide it in the CollisionTest case.
 * The last test takes a proxy through update, culling and drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/NiBVWireframe.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionProxies.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"

namespace {

using NiCollisionWireMeshTest = CoreLibraryTest;

// The colour for tests that do not look at colour; the test of the node's properties passes its
// own array instead.
constexpr float RED[3] = {1.0f, 0.0f, 0.0f};

// A volume of any type number, for the kinds no class stands for.
class OddVolume : public NiBoundingVolume {
public:
    // The number given here is what GetType reports, so one class can stand in for several unknown
    // kinds, including negative and very large ones.
    explicit OddVolume(std::int32_t iType) : m_iType(iType) {}
    std::int32_t GetType() const override { return m_iType; }
    void UpdateWorldData(const NiBoundingVolume&, const NiTransform&) override {}
    NiBoundingVolume* Create() const override { return new OddVolume(m_iType); }
    NiBoundingVolume* Clone() const override { return new OddVolume(m_iType); }
    void Copy(const NiBoundingVolume&) override {}
    // Equality rests on the type number alone, as the class holds no other state.
    bool operator==(const NiBoundingVolume& kOther) const override {
        return kOther.GetType() == m_iType;
    }
    void AddViewerStrings(const char*, NiPtrArray<char*>&) const override {}

private:
    std::int32_t m_iType;
};

// MakeShape
//   A unit square as a triangle shape.
NiRefPtr<NiTriShape> MakeShape() {
    // The two triangles 0, 1, 2 and 0, 2, 3 share the diagonal from corner 0 to corner 2, so four
    // vertices are enough.
    return new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
}

// ShapeAt
//   Child uiIndex of pkNode as a triangle shape, or null.
NiTriShape* ShapeAt(const NiNode* pkNode, std::uint32_t uiIndex) {
    // The cast also gives null for a child of another class, such as a nested node, so a caller
    // can use the result as a check of the child's kind.
    return pkNode ? NiDynamicCast<NiTriShape>(pkNode->GetAt(uiIndex)) : nullptr;
}

// Runs one table of volumes through the general entry point, so what is tested is the choice of
// mesh by volume type as well as the mesh size. The counts are part of the contract: a change to
// the tessellation must change this table too.
TEST_F(NiCollisionWireMeshTest, EachDrawableKindMakesOneShapeOfItsSize) {
    NiCapsuleBV kCapsule(1.0f, 3.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 1));
    // Extent equals radius, so the segment has length 2 - 2 = 0 and the capsule is really a
    // sphere. It must then get the sphere's mesh of 72 vertices and 80 triangles, not the
    // capsule's 66 and 128.
    NiCapsuleBV kPoint(2.0f, 2.0f, NiPoint3(1, 1, 1), NiPoint3(1, 0, 0));
    NiSphereBV kSphere(10.0f, NiPoint3(1, 2, 3));
    NiBoxBV kBox(NiPoint3(1, 2, 3), NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                 NiPoint3::UNIT_Z);
    NiHalfSpaceBV kHalfSpace(NiPoint3(0, 2, 0), NiPoint3::UNIT_Y);
    const struct {
        const char* m_pcName;
        const NiBoundingVolume* m_pkVolume;
        std::uint16_t m_usVertices;
        std::uint16_t m_usTriangles;
    } akCases[] = {
        {"sphere", &kSphere, 72, 80},       {"box", &kBox, 8, 12},
        {"capsule", &kCapsule, 66, 128},    {"capsule of zero length", &kPoint, 72, 80},
        {"half-space", &kHalfSpace, 12, 6},
    };
    for (const auto& kCase : akCases) {
        NiRefPtr<NiNode> spNode =
            NiBVWireframe::CreateFromBoundingVolume(kCase.m_pkVolume, RED, 1.0f, NiTransform());
        // The ASSERT forms leave the whole test at once, which keeps the lines below from using a
        // null node or shape. The case name is streamed in because a failure inside the loop would
        // otherwise not tell which volume it was.
        ASSERT_TRUE(spNode) << kCase.m_pcName;
        ASSERT_EQ(spNode->GetChildCount(), 1u) << kCase.m_pcName;
        NiTriShape* pkShape = ShapeAt(spNode, 0);
        ASSERT_TRUE(pkShape) << kCase.m_pcName;
        EXPECT_EQ(pkShape->GetVertexCount(), kCase.m_usVertices) << kCase.m_pcName;
        EXPECT_EQ(pkShape->GetTriangleCount(), kCase.m_usTriangles) << kCase.m_pcName;
        // The shape carries positions and indices only. Its colour comes from the material on the
        // node, so vertex colours, normals and texture sets would be of no use.
        EXPECT_EQ(pkShape->GetNormals(), nullptr);
        EXPECT_EQ(pkShape->GetColors(), nullptr);
        EXPECT_EQ(pkShape->GetTextureSets(), 0u);
        // Every index names a vertex.
        const std::uint16_t* pusList = pkShape->GetTriList();
        // The list holds three indices per triangle, so the sphere's 80 triangles give 240
        // entries, each of which must be below 72.
        for (std::uint32_t ui = 0; ui < 3u * kCase.m_usTriangles; ui++) {
            EXPECT_LT(pusList[ui], kCase.m_usVertices) << kCase.m_pcName;
        }
    }
}

// The mesh is an aid for the eye and must not change collision results. Its node therefore has
// collision data of its own that switches testing off, stops propagation and holds no volume.
TEST_F(NiCollisionWireMeshTest, TheNodeIsAnUnlitWireframeThatIsNeverCollidedWith) {
    NiSphereBV kSphere(1.0f);
    // Three different channel values, so that a swap of channels would show; all three are exact
    // in binary, which allows the plain equality check on the emittance below.
    const float afColor[3] = {0.25f, 0.5f, 0.75f};
    NiRefPtr<NiNode> spNode =
        NiBVWireframe::CreateFromBoundingVolume(&kSphere, afColor, 1.0f, NiTransform());
    ASSERT_TRUE(spNode);
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(spNode->GetCollisionObject());
    ASSERT_TRUE(pkData);
    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::NOTEST);
    EXPECT_EQ(pkData->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    EXPECT_EQ(pkData->GetModelVolume(), nullptr);
    EXPECT_EQ(pkData->GetSceneObject(), spNode);

    NiWireframeProperty* pkWire =
        NiDynamicCast<NiWireframeProperty>(spNode->GetProperty(NiProperty::WIREFRAME));
    ASSERT_TRUE(pkWire);
    EXPECT_TRUE(pkWire->GetWireframe());
    NiVertexColorProperty* pkVertexColor =
        NiDynamicCast<NiVertexColorProperty>(spNode->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_TRUE(pkVertexColor);
    // Vertex colours are ignored and only the emissive term is used, so the mesh shows the
    // requested colour without any light in the scene.
    EXPECT_EQ(pkVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    NiMaterialProperty* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(spNode->GetProperty(NiProperty::MATERIAL));
    ASSERT_TRUE(pkMaterial);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(pkMaterial->GetRevisionID(), 2u);
}

// Null is the agreed answer both for a missing volume and for a type number with no mesh, so
// callers have to check the result.
TEST_F(NiCollisionWireMeshTest, VolumesThatCannotBeDrawnGiveNothing) {
    EXPECT_EQ(NiBVWireframe::CreateFromBoundingVolume(nullptr, RED, 1.0f, NiTransform()), nullptr);
    for (std::int32_t iType : {3, 6, -1, 99}) {
        OddVolume kOdd(iType);
        EXPECT_EQ(NiBVWireframe::CreateFromBoundingVolume(&kOdd, RED, 1.0f, NiTransform()), nullptr)
            << iType;
    }
    NiSphereBV kSphere(1.0f);
    // CreateHalfSpace can be handed a volume of another kind; it answers null for the sphere
    // rather than reading it as a plane.
    EXPECT_EQ(NiBVWireframe::CreateHalfSpace(kSphere, 1.0f, NiTransform()), nullptr);
}

// Vertices sit at 1.05 times the radius: 10 gives 10.5, and with a scale of 0.5 gives 5.25. The
// scale acts on the radius only, so distances are measured from the unscaled centre (1, 2, 3) in
// both rounds.
TEST_F(NiCollisionWireMeshTest, SphereVerticesLieJustOutsideTheVolume) {
    NiSphereBV kSphere(10.0f, NiPoint3(1, 2, 3));
    for (float fScale : {1.0f, 0.5f}) {
        NiRefPtr<NiTriShape> spShape = NiBVWireframe::CreateSphere(kSphere, fScale);
        for (std::uint16_t us = 0; us < spShape->GetVertexCount(); us++) {
            EXPECT_NEAR((spShape->GetVertices()[us] - NiPoint3(1, 2, 3)).Length(), 10.5f * fScale,
                        1e-4f);
        }
    }
}

TEST_F(NiCollisionWireMeshTest, BoxCornersFollowAxesExtentsAndScale) {
    NiBoxBV kBox(NiPoint3(1, 2, 3), NiPoint3::ZERO, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                 NiPoint3::UNIT_Z);
    // Scale 2 doubles the half-lengths (1, 2, 3) to (2, 4, 6). Corners 0 to 3 form the face at z =
    // -6 and corners 4 to 7 repeat the same x and y order at z = 6; the index list depends on this
    // order.
    NiRefPtr<NiTriShape> spShape = NiBVWireframe::CreateBox(kBox, 2.0f);
    const NiPoint3 akExpected[8] = {{2, -4, -6}, {2, 4, -6}, {-2, 4, -6}, {-2, -4, -6},
                                    {2, -4, 6},  {2, 4, 6},  {-2, 4, 6},  {-2, -4, 6}};
    for (std::uint16_t us = 0; us < 8; us++) {
        EXPECT_EQ(spShape->GetVertices()[us], akExpected[us]) << us;
    }
    // The first two triangles cover the face at z = -6. Going 3, 2, 1 runs from (-2, -4) to (-2,
    // 4) to (2, 4), whose cross product points along -z, out of the box.
    const std::uint16_t ausFirst[6] = {3, 2, 1, 3, 1, 0};
    for (std::uint16_t us = 0; us < 6; us++) {
        EXPECT_EQ(spShape->GetTriList()[us], ausFirst[us]);
    }
}

TEST_F(NiCollisionWireMeshTest, CapsuleRingsSurroundTheSegment) {
    // Radius 1, extent 3 along z: the segment runs from z = -2 to z = 2.
    NiCapsuleBV kCapsule(1.0f, 3.0f, NiPoint3::ZERO, NiPoint3::UNIT_Z);
    // The scale widens the radius from 1 to 2 but leaves the segment's ends at z = -2 and z = 2.
    NiRefPtr<NiTriShape> spShape = NiBVWireframe::CreateCapsule(kCapsule, 2.0f);
    const NiPoint3* pkVertices = spShape->GetVertices();
    // The 66 vertices are four rings of 16 followed by two poles: the low outer ring at 0, the low
    // inner at 16, the high inner at 32, the high outer at 48, and the poles at 64 and 65.
    for (std::uint16_t us = 0; us < 16; us++) {
        // The inner rings at the segment's ends with the scaled radius.
        const NiPoint3& kLow = pkVertices[16 + us];
        const NiPoint3& kHigh = pkVertices[32 + us];
        EXPECT_NEAR(kLow.z, -2.0f, 1e-5f);
        EXPECT_NEAR(kHigh.z, 2.0f, 1e-5f);
        EXPECT_NEAR(std::sqrt(kLow.x * kLow.x + kLow.y * kLow.y), 2.0f, 1e-5f);
        // The outer rings beyond them, inside the caps.
        EXPECT_LT(pkVertices[us].z, -2.0f);
        EXPECT_GT(pkVertices[48 + us].z, 2.0f);
        // Outer ring vertices lie on the cap's sphere, so their distance to the segment's end is
        // the scaled radius, 1 * 2 = 2.
        EXPECT_NEAR((pkVertices[us] - NiPoint3(0, 0, -2)).Length(), 2.0f, 1e-5f);
    }
    // Each pole is one scaled radius past its end of the segment: 2 + 2 = 4.
    EXPECT_EQ(pkVertices[64], NiPoint3(0, 0, -4));
    EXPECT_EQ(pkVertices[65], NiPoint3(0, 0, 4));
}

TEST_F(NiCollisionWireMeshTest, HalfSpaceSignStandsOnThePlane) {
    NiHalfSpaceBV kHalfSpace(NiPoint3(0, 2, 0), NiPoint3::UNIT_Y);
    NiTransform kWorld;
    // Only the scale differs from the default transform. It sizes the sign but does not move the
    // plane's point, which is why y stays 2 below and does not become 6.
    kWorld.m_fScale = 3.0f;
    NiRefPtr<NiTriShape> spShape = NiBVWireframe::CreateHalfSpace(kHalfSpace, 1.0f, kWorld);
    ASSERT_TRUE(spShape);
    const NiPoint3* pkVertices = spShape->GetVertices();
    // The patch lies in the plane, sized by the transform's scale.
    for (std::uint16_t us = 0; us < 4; us++) {
        EXPECT_NEAR(pkVertices[us].y, 2.0f, 1e-5f);
        // The sum is 2 for each unit of scale, so 6 here. Corners at (3, 3) and corners on an axis
        // at 6 both meet it, so the check does not fix how the patch is turned within the plane.
        EXPECT_NEAR(std::fabs(pkVertices[us].x) + std::fabs(pkVertices[us].z), 6.0f, 1e-5f);
    }
    // The strips rise along the normal from the plane.
    float fHighest = 0.0f;
    // Vertices 4 to 11 are the strips. The highest rises half a unit times the scale above the
    // plane: 2 + 0.5 * 3 = 3.5.
    for (std::uint16_t us = 4; us < 12; us++) {
        EXPECT_GE(pkVertices[us].y, 2.0f - 1e-5f);
        fHighest = std::max(fHighest, pkVertices[us].y);
    }
    EXPECT_NEAR(fHighest, 3.5f, 1e-5f);
}

// Four members go in and two children come out: the sphere as a shape and the inner union as a
// node. The half-space and the volume of type 3 add nothing, not even an empty slot, so the
// indices of the children need not match those of the members.
TEST_F(NiCollisionWireMeshTest, UnionsNestAsNodes) {
    NiUnionBV kUnion;
    kUnion.AddBoundingVolume(new NiSphereBV(1.0f));
    NiUnionBV* pkInner = new NiUnionBV;
    pkInner->AddBoundingVolume(new NiBoxBV);
    kUnion.AddBoundingVolume(pkInner);
    kUnion.AddBoundingVolume(new NiHalfSpaceBV);
    kUnion.AddBoundingVolume(new OddVolume(3));

    NiRefPtr<NiNode> spNode =
        NiBVWireframe::CreateFromBoundingVolume(&kUnion, RED, 1.0f, NiTransform());
    ASSERT_TRUE(spNode);
    ASSERT_EQ(spNode->GetChildCount(), 2u);
    ASSERT_TRUE(ShapeAt(spNode, 0));
    EXPECT_EQ(ShapeAt(spNode, 0)->GetVertexCount(), 72u);
    NiNode* pkChild = NiDynamicCast<NiNode>(spNode->GetAt(1));
    ASSERT_TRUE(pkChild);
    EXPECT_FALSE(NiIsKindOf(NiTriShape::GetStaticTypeRecord(), spNode->GetAt(1)));
    ASSERT_EQ(pkChild->GetChildCount(), 1u);
    EXPECT_EQ(ShapeAt(pkChild, 0)->GetVertexCount(), 8u);
    // Only the outer node carries the properties and the collision data.
    EXPECT_EQ(pkChild->GetCollisionObject(), nullptr);
    EXPECT_TRUE(pkChild->GetPropertyList().IsEmpty());
}

// Collision data with a volume (or none) and a mode, for pkObject.
void GiveCollisionData(NiAVObject* pkObject, NiBoundingVolume* pkVolume,
                       NiCollisionData::CollisionMode eMode = NiCollisionData::USE_ABV) {
    // Passing pkObject to the constructor is what ties the data to the object; nothing else here
    // attaches it, and the tests rely on the walk finding it afterwards.
    NiCollisionData* pkData = new NiCollisionData(pkObject);
    pkData->SetCollisionMode(eMode);
    pkData->SetModelVolume(pkVolume);
}

// NamedChildren
//   How many children of kNode are named pcName.
std::uint32_t NamedChildren(const NiNode& kNode, const char* pcName) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < kNode.GetChildCount(); ui++) {
        const NiAVObject* pkChild = kNode.GetAt(ui);
        // Slots may be empty and objects may have no name. The name must be checked before the
        // std::string is built, since building one from a null pointer is undefined. Only direct
        // children count, which lets a test tell under which node a mesh was hung.
        if (pkChild && pkChild->GetName() && std::string(pkChild->GetName()) == pcName) {
            uiCount++;
        }
    }
    return uiCount;
}

// The root has no collision data of its own, yet the walk has to pass through it to reach its
// children. With the last argument false, a shape gets no mesh even when it has a volume, so the
// root's count stays 0.
TEST_F(NiCollisionWireMeshTest, ProxiesHangUnderNodesWithVolumes) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spWithVolume = new NiNode;
    GiveCollisionData(spWithVolume, new NiSphereBV(2.0f));
    NiRefPtr<NiTriShape> spShapeWithVolume = MakeShape();
    GiveCollisionData(spShapeWithVolume, new NiSphereBV(1.0f));
    NiRefPtr<NiNode> spWithout = new NiNode;
    GiveCollisionData(spWithout, nullptr);
    spRoot->AttachChild(spWithVolume);
    spRoot->AttachChild(spShapeWithVolume);
    spRoot->AttachChild(spWithout);

    NiBuildCollisionProxies(spRoot, RED, 1.0f, "WireABVTemp", false);
    EXPECT_EQ(NamedChildren(*spWithVolume, "WireABVTemp"), 1u);
    EXPECT_EQ(NamedChildren(*spWithout, "WireABVTemp"), 0u);
    EXPECT_EQ(NamedChildren(*spRoot, "WireABVTemp"), 0u);
    // No check for an earlier mesh: a second walk adds another.
    NiBuildCollisionProxies(spRoot, RED, 1.0f, "WireABVTemp", false);
    EXPECT_EQ(NamedChildren(*spWithVolume, "WireABVTemp"), 2u);
    // A null root is accepted; returning normally is all that is asked of this call.
    NiBuildCollisionProxies(nullptr, RED, 1.0f, "WireABVTemp", false);
}

// Installs a volume-from-points builder for a test: the bounding sphere of the points.
class PointsBuilder {
public:
    PointsBuilder() { NiSetBoundingVolumeFromPoints(Build); }
    // Sets null and does not bring back an earlier builder, so this class suits tests that start
    // with none installed.
    ~PointsBuilder() { NiSetBoundingVolumeFromPoints(nullptr); }

private:
    // Static, so that it can be passed as a plain function. The volume is allocated with new and
    // handed to the caller.
    static NiBoundingVolume* Build(std::uint16_t usCount, const NiPoint3* pkPoints) {
        NiBound kBound;
        kBound.ComputeFromData(usCount, pkPoints);
        return new NiSphereBV(kBound.GetRadius(), kBound.GetCenter());
    }
};

// Of the five modes listed, the box and triangle modes make a mesh from the vertices; the other
// three make none. None of these shapes has a volume, so any mesh seen must come from the builder.
TEST_F(NiCollisionWireMeshTest, ShapesGetAProxyFromTheirVerticesForBoxAndTriangleTests) {
    PointsBuilder kBuilder;
    const struct {
        NiCollisionData::CollisionMode m_eMode;
        std::uint32_t m_uiMeshes;
    } akCases[] = {{NiCollisionData::USE_OBB, 1},
                   {NiCollisionData::USE_TRI, 1},
                   {NiCollisionData::USE_ABV, 0},
                   {NiCollisionData::NOTEST, 0},
                   {NiCollisionData::USE_NIBOUND, 0}};
    for (const auto& kCase : akCases) {
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiRefPtr<NiTriShape> spShape = MakeShape();
        spShape->SetTranslate(1, 2, 3);
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(0.4f);
        spShape->SetRotate(kTurn);
        // A negative scale shows that the mesh takes the magnitude: -2 on the shape becomes 2 on
        // the mesh, while translation and rotation are copied unchanged.
        spShape->SetScale(-2.0f);
        GiveCollisionData(spShape, nullptr, kCase.m_eMode);
        spRoot->AttachChild(spShape);

        NiBuildCollisionProxies(spRoot, RED, 1.0f, "proxy", true);
        ASSERT_EQ(NamedChildren(*spRoot, "proxy"), kCase.m_uiMeshes) << kCase.m_eMode;
        if (kCase.m_uiMeshes == 0) {
            continue;
        }
        // The mesh is hung beside the shape, under the shape's parent. The shape was attached
        // first and holds slot 0, so the mesh is in slot 1.
        NiAVObject* pkMesh = spRoot->GetAt(1);
        ASSERT_TRUE(pkMesh);
        EXPECT_EQ(pkMesh->GetTranslate(), NiPoint3(1, 2, 3));
        EXPECT_EQ(pkMesh->GetRotate(), kTurn);
        EXPECT_EQ(pkMesh->GetScale(), 2.0f);
    }

    // Without fromVertices nothing is made for a shape.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = MakeShape();
    GiveCollisionData(spShape, nullptr, NiCollisionData::USE_TRI);
    spRoot->AttachChild(spShape);
    // The points builder is still installed and the same mode gave a mesh above, so only the false
    // argument can account for the missing one.
    NiBuildCollisionProxies(spRoot, RED, 1.0f, "proxy", false);
    EXPECT_EQ(NamedChildren(*spRoot, "proxy"), 0u);
}

TEST_F(NiCollisionWireMeshTest, WithoutAPointsBuilderTheWalkGoesOn) {
    // A builder left over from another test would make a mesh for the shape and spoil the counts,
    // so the test stops here if one is set.
    ASSERT_EQ(NiGetBoundingVolumeFromPoints(), nullptr);
    NiRefPtr<NiNode> spRoot = new NiNode;
    // A node whose mode asks for vertices: no volume can be made, so its children are walked.
    GiveCollisionData(spRoot, nullptr, NiCollisionData::USE_TRI);
    NiRefPtr<NiNode> spChild = new NiNode;
    GiveCollisionData(spChild, new NiBoxBV);
    spRoot->AttachChild(spChild);
    NiRefPtr<NiTriShape> spShape = MakeShape();
    GiveCollisionData(spShape, nullptr, NiCollisionData::USE_TRI);
    spRoot->AttachChild(spShape);
    NiBuildCollisionProxies(spRoot, RED, 1.0f, "proxy", true);
    // The shape fails to get a volume and is passed over, while the child node needs no builder
    // because it has a box of its own.
    EXPECT_EQ(NamedChildren(*spRoot, "proxy"), 0u);
    EXPECT_EQ(NamedChildren(*spChild, "proxy"), 1u);
}

using NiCollisionProxiesTest = CollisionTest;

// The same walk with the library running, which supplies the builder itself, so PointsBuilder is
// not used here.
TEST_F(NiCollisionProxiesTest, TriangleModeShapesGetFittedBoxesOnceTheLibraryRuns) {
    for (NiCollisionData::CollisionMode eMode :
         {NiCollisionData::USE_OBB, NiCollisionData::USE_TRI}) {
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiRefPtr<NiTriShape> spShape = MakeShape();
        spShape->SetTranslate(1, 2, 3);
        GiveCollisionData(spShape, nullptr, eMode);
        spRoot->AttachChild(spShape);

        NiBuildCollisionProxies(spRoot, RED, 1.0f, "proxy", true);
        ASSERT_EQ(NamedChildren(*spRoot, "proxy"), 1u) << eMode;
        NiNode* pkMesh = NiDynamicCast<NiNode>(spRoot->GetAt(1));
        ASSERT_TRUE(pkMesh);
        // The shape's position is on the mesh node, so the corners checked below must not contain
        // it; adding (1, 2, 3) to them as well would move the box twice.
        EXPECT_EQ(pkMesh->GetTranslate(), NiPoint3(1, 2, 3));
        // The box fitted to the flat unit square: world axes around (0.5, 0.5, 0), half-lengths
        // 0.5, 0.5 and the 0.1 of a flat axis, drawn in the shape's own frame.
        NiTriShape* pkBox = ShapeAt(pkMesh, 0);
        ASSERT_TRUE(pkBox);
        ASSERT_EQ(pkBox->GetVertexCount(), 8u);
        EXPECT_EQ(pkBox->GetTriangleCount(), 12u);
        for (std::uint16_t us = 0; us < 8; us++) {
            const NiPoint3& kCorner = pkBox->GetVertices()[us];
            // Corners at x = 0 and x = 1 both lie 0.5 from the middle, so the absolute value tests
            // either side without relying on the corner order.
            EXPECT_NEAR(std::fabs(kCorner.x - 0.5f), 0.5f, 1e-6f) << us;
            EXPECT_NEAR(std::fabs(kCorner.y - 0.5f), 0.5f, 1e-6f) << us;
            EXPECT_NEAR(std::fabs(kCorner.z), 0.1f, 1e-6f) << us;
        }
    }

    // After the library's shutdown there is no builder, so no proxy.
    NiCollisionLibrary::Shutdown();
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = MakeShape();
    GiveCollisionData(spShape, nullptr, NiCollisionData::USE_TRI);
    spRoot->AttachChild(spShape);
    NiBuildCollisionProxies(spRoot, RED, 1.0f, "proxy", true);
    // EXPECT rather than ASSERT matters here: a failure does not leave the test, so the Init below
    // still runs and the library is up again when the fixture ends.
    EXPECT_EQ(NamedChildren(*spRoot, "proxy"), 0u);
    NiCollisionLibrary::Init();
}

TEST_F(NiCollisionWireMeshTest, ProxiesAreDrawnByTheNormalCulling) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    ASSERT_TRUE(kRenderer.BeginTestFrame());
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Puts the box 10 units along x, between the near distance 1 and the far distance 100 of the
    // camera below, which stays at the origin.
    spRoot->SetTranslate(10, 0, 0);
    GiveCollisionData(spRoot, new NiBoxBV);
    NiBuildCollisionProxies(spRoot, RED, 1.0f, "WireABVTemp", false);
    // Both updates must follow the building of the proxy, because they give the new mesh its world
    // position and bound and the properties it is drawn with. Culling works on that world data.
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 100));
    spCamera->Update(0.0f);
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // Drops whatever was recorded so far, so that the list compared at the end comes from
    // NiDrawScene alone.
    kRenderer.m_kCalls.clear();
    NiDrawScene(spCamera, spRoot, kCuller);
    NiNode* pkMesh = NiDynamicCast<NiNode>(spRoot->GetAt(0));
    ASSERT_TRUE(pkMesh);
    // The list must hold exactly one entry, the shape under the mesh node: drawn once, with
    // nothing else drawn beside it.
    EXPECT_EQ(kRenderer.CallsOf("RenderShape"), (std::vector<const void*>{pkMesh->GetAt(0)}));
}

} // namespace
