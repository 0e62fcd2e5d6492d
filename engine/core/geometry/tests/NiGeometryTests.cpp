/*
 * Checks how a shape passes changes on to its model data, skin, controllers, collision object,
 * shader, renderer and culler. The helper classes at the top take the place of those partners and
 * log calls in plain vectors, so a test acts on a shape and then compares the log or the resulting
 * state. Where the order of calls matters, whole vectors are compared and not just their sizes.
 * The shader factory and the renderer are found through shared global state, so a test that needs
 * one creates it before its shapes and lets the shapes go first. The last tests cover the
 * factory's static calls with and without an instance, and how a shader stores its name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// A controller that rewrites its target's vertices (or claims to), counting its pre-display
// calls.
class VertexController : public NiTimeController {
    NiDeclareTypeRecord(VertexController, NiTimeController);

public:
    // The defaults give a vertex controller without a log. Passing false gives one that sits on a
    // target just the same but answers no to IsVertexController, the difference the consistency
    // tests depend on.
    explicit VertexController(bool bVertex = true, std::vector<const void*>* pkLog = nullptr)
        : m_bVertex(bVertex), m_pkLog(pkLog) {}
    void Update(float /*fTime*/) override {}
    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }
    bool IsVertexController() const override { return m_bVertex; }
    void OnPreDisplay() override {
        if (m_pkLog) {
            // Controllers sharing one vector leave their addresses in the order they were called,
            // so the order itself can be compared.
            m_pkLog->push_back(this);
        }
    }

private:
    bool m_bVertex;
    // Not owned: the vector belongs to the test and has to outlive the last pre-display call. Null
    // turns logging off.
    std::vector<const void*>* m_pkLog;
};

// A collision object that logs the order of what geometry tells it.
class OrderCollision : public NiCollisionObject {
    NiDeclareTypeRecord(OrderCollision, NiCollisionObject);

public:
    bool UpdateWorldData() override {
        // Reports success without computing anything; what counts is where this entry stands
        // relative to the other notification.
        m_kCalls.push_back("UpdateWorldData");
        return true;
    }
    void NotifyModelDataReplaced() override { m_kCalls.push_back("NotifyModelDataReplaced"); }
    // Oldest call first. The class never clears it, so a test attaches the object just before the
    // step it wants to observe.
    std::vector<std::string> m_kCalls;
};

// A shader that is not a plain record.
class RealShader : public NiShader {
    // The separate type record is the whole difference: an exact-kind check against NiShader fails
    // for this class, and cloning a geometry takes another path because of it.
    NiDeclareTypeRecord(RealShader, NiShader);
};

// A shader factory that attaches a RealShader for any name and records what it was asked.
class RecordingShaderFactory : public NiShaderFactory {
public:
    // Registers itself for as long as it lives, and the destructor leaves no instance behind. Two
    // of these alive at once would break that, because the first to go would unregister the other.
    RecordingShaderFactory() { SetInstance(this); }
    ~RecordingShaderFactory() override { SetInstance(nullptr); }

    bool AttachShaderByName(NiGeometry* pkGeometry, const char* pcName,
                            std::uint32_t uiImplementation) override {
        // A std::string must not be built from a null pointer, so a null name is logged as an
        // empty one.
        m_kAttached.push_back({pkGeometry, pcName ? pcName : "", uiImplementation});
        NiRefPtr<NiShader> spShader = new RealShader;
        spShader->SetName(pcName);
        spShader->SetImplementation(uiImplementation);
        // The geometry has to take its own reference here, since the local one ends when the
        // function returns.
        pkGeometry->SetShader(spShader);
        return true;
    }
    bool ReleaseShader(NiGeometry* pkGeometry) override {
        // This call arrives while the geometry is going away, so just its address is kept, to be
        // compared later and not followed.
        m_kReleased.push_back(pkGeometry);
        return true;
    }

    // The queries from here to the directory calls give fixed answers, because the tests look only
    // at attaching, releasing, library loading and error reports.
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    const char* GetRendererString() const override { return "TEST"; }
    const char* GetFirstProgramDirectory(std::uint32_t&) override { return nullptr; }
    const char* GetNextProgramDirectory(std::uint32_t&) override { return nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}

    struct Attach {
        const NiGeometry* m_pkGeometry;
        // A copy, so the entry stays readable after the caller's name buffer is gone.
        std::string m_kName;
        std::uint32_t m_uiImplementation;
    };
    std::vector<Attach> m_kAttached;
    std::vector<const void*> m_kReleased;
};

class NiGeometryTest : public GeometryTest {};

// A skin of one bone for the square, optionally with a (empty) hardware partition.
NiRefPtr<NiSkinInstance> MakeSkin(NiAVObject* pkRoot, NiAVObject* pkBone, bool bPartition) {
    // The length of both arrays has to match the bone count of 1 handed to NiSkinData.
    auto spBones = std::make_unique<NiSkinData::BoneData[]>(1);
    // The radius of 2 differs on purpose from the square's own sqrt(0.5), so a bound taken from
    // the skin can be told from one taken from the vertices.
    spBones[0].m_kBound = NiBound(NiPoint3::ZERO, 2.0f);
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(1, std::move(spBones), NiTransform());
    auto spBoneArray = std::make_unique<NiAVObject*[]>(1);
    // The array holds plain pointers and so keeps no bone alive; that stays with the caller.
    spBoneArray[0] = pkBone;
    NiRefPtr<NiSkinInstance> spSkin =
        new NiSkinInstance(spSkinData, pkRoot, std::move(spBoneArray));
    if (bPartition) {
        // An empty partition is enough, since the tests depend on whether one is present and on
        // its address, not on its contents.
        spSkin->SetSkinPartition(new NiSkinPartition);
    }
    return spSkin;
}

TEST_F(NiGeometryTest, SetModelDataIgnoresNullAndTellsTheCollisionObjectFirst) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    // A plain pointer will do: the shape still holds the data when the null call has been ignored,
    // which is what the comparison shows.
    NiGeometryData* pkOld = spShape->GetModelData();
    spShape->SetModelData(nullptr);
    EXPECT_EQ(spShape->GetModelData(), pkOld);

    NiRefPtr<OrderCollision> spCollision = new OrderCollision;
    // Attached after the null call, so the log covers the one real replacement and nothing else.
    spShape->SetCollisionObject(spCollision);
    NiRefPtr<NiTriShapeData> spNew = MakeShapeData(SquareArrays(), {0, 2, 3});
    spShape->SetModelData(spNew);
    EXPECT_EQ(spShape->GetModelData(), spNew);
    EXPECT_EQ(spCollision->m_kCalls,
              (std::vector<std::string>{"NotifyModelDataReplaced", "UpdateWorldData"}));
}

TEST_F(NiGeometryTest, CalculateNormalsGoesToTheData) {
    MeshArrays kMesh = SquareArrays();
    // Without normals in the data, CalculateNormals has to create the array as well as fill it.
    kMesh.m_kNormals.clear();
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(kMesh, {0, 1, 2}));
    spShape->CalculateNormals();
    ASSERT_NE(spShape->GetNormals(), nullptr);
    // Vertex 1 belongs to the single triangle 0, 1, 2, which lies in the xy plane, so its normal
    // points along +z. Vertex 3 is in no triangle and would prove nothing. The tolerance accepts a
    // length slightly off 1.
    EXPECT_NEAR(spShape->GetNormals()[1].z, 1.0f, 0.02f);
    // A shape without model data has nothing to work on; both calls must simply return, so there
    // is no value to compare.
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape;
    spEmpty->CalculateNormals();
    spEmpty->UpdateDataConsistency(true);
}

TEST_F(NiGeometryTest, ConsistencyFollowsControllersSkinAndHardware) {
    // One row of the decision table: what hangs on the shape, what the caller asks for, what the
    // renderer can do, and the consistency that has to follow.
    struct Case {
        const char* m_pcName;
        bool m_bVertexController;
        int m_iSkin; // 0 none, 1 without partition, 2 with partition
        bool m_bHardwareOnly;
        int m_iRenderer; // 0 none, 1 without hardware skinning, 2 with it
        NiGeometryData::Consistency m_eExpected;
    };
    // Read from the top, the rows show the precedence. A vertex controller gives VOLATILE whatever
    // else is set, and so does a skin without a partition. With a partition, the hardware-only
    // request gives STATIC even on a renderer without skinning; otherwise such a renderer gives
    // VOLATILE, while a skinning renderer or none at all gives STATIC.
    const Case akCases[] = {
        {"plain", false, 0, false, 2, NiGeometryData::STATIC},
        {"vertex controller", true, 0, true, 0, NiGeometryData::VOLATILE},
        {"skin without partition, hardware only", false, 1, true, 2, NiGeometryData::VOLATILE},
        {"skin without partition", false, 1, false, 2, NiGeometryData::VOLATILE},
        {"partition, hardware only", false, 2, true, 1, NiGeometryData::STATIC},
        {"partition, renderer without skinning", false, 2, false, 1, NiGeometryData::VOLATILE},
        {"partition, renderer with skinning", false, 2, false, 2, NiGeometryData::STATIC},
        {"partition, no renderer", false, 2, false, 0, NiGeometryData::STATIC},
    };
    for (const Case& kCase : akCases) {
        // Declared before the shape, so it is destroyed after it: the data and skin still find the
        // renderer when they ask it to drop their data. It stays empty for the rows without a
        // renderer.
        std::unique_ptr<TestRenderer> spRenderer;
        if (kCase.m_iRenderer) {
            spRenderer = std::make_unique<TestRenderer>(TestRenderer::OWN_DEFAULT_GROUP);
            spRenderer->m_uiFlags =
                kCase.m_iRenderer == 2 ? std::uint32_t{NiRenderer::CAPS_HARDWARESKINNING} : 0u;
        }
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
        spRoot->AttachChild(spShape);
        // A controller that is not a vertex controller comes first in the chain.
        NiRefPtr<VertexController> spOther = new VertexController(false);
        spOther->SetTarget(spShape);
        if (kCase.m_bVertexController) {
            // This reference ends with the block, so from here on the shape's controller chain has
            // to keep the controller alive until the consistency is worked out.
            NiRefPtr<VertexController> spVertex = new VertexController(true);
            spVertex->SetTarget(spShape);
        }
        if (kCase.m_iSkin) {
            spShape->SetSkinInstance(MakeSkin(spRoot, spRoot, kCase.m_iSkin == 2));
        }
        // A marker set before the call: finding exactly this flag afterwards shows that changing
        // the consistency neither clears dirty flags nor adds new ones.
        spShape->GetModelData()->MarkAsChanged(NiGeometryData::COLOR_MASK);
        spShape->UpdateDataConsistency(kCase.m_bHardwareOnly);
        EXPECT_EQ(spShape->GetModelData()->GetConsistency(), kCase.m_eExpected) << kCase.m_pcName;
        EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), NiGeometryData::COLOR_MASK);
    }
}

TEST_F(NiGeometryTest, AVertexControllerTargetBecomesVolatile) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    NiRefPtr<VertexController> spPlain = new VertexController(false);
    spPlain->SetTarget(spShape);
    // MUTABLE is what the data starts with, and a controller that does not touch vertices leaves
    // it so.
    EXPECT_EQ(spShape->GetModelData()->GetConsistency(), NiGeometryData::MUTABLE);
    NiRefPtr<VertexController> spVertex = new VertexController(true);
    spVertex->SetTarget(spShape);
    // Setting the target is enough; UpdateDataConsistency has not been called.
    EXPECT_EQ(spShape->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    spVertex->SetTarget(nullptr);
    spPlain->SetTarget(nullptr);
}

TEST_F(NiGeometryTest, ApplyTransformOnTheRightBakesPointsAndInverseTransposedNormals) {
    MeshArrays kMesh = SquareArrays();
    kMesh.m_usMethod = 0x1000;
    // Four vertices with three vectors each make 12 entries: 0 to 3 are the normals, 4 to 11 the
    // binormals and tangents. Entry 4 is therefore the first one the transform must not touch.
    kMesh.m_kNormals.resize(12, NiPoint3(0, 0, 1));
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(kMesh, {0, 1, 2}));
    NiMatrix3 kScale;
    kScale.MakeDiagonal(2.0f, 2.0f, 2.0f);
    // False puts the transform on the right, straight onto the model-space points: vertex 2 at (1,
    // 1, 0) becomes 2 × (1, 1, 0) + (1, 0, 0) = (3, 2, 0).
    spShape->ApplyTransform(kScale, NiPoint3(1, 0, 0), false);

    EXPECT_EQ(spShape->GetVertices()[2], NiPoint3(3, 2, 0));
    // The uniform scale leaves normals of length 1/2: they are not renormalised.
    EXPECT_FLOAT_EQ(spShape->GetNormals()[0].z, 0.5f);
    // Binormals and tangents stay.
    EXPECT_EQ(spShape->GetNormals()[4], NiPoint3(0, 0, 1));
    // The bound follows the points: the square's centre (0.5, 0.5, 0) doubles to (1, 1, 0) and
    // moves to (2, 1, 0).
    EXPECT_EQ(spShape->GetModelBound().GetCenter(), NiPoint3(2, 1, 0));
    // The points were rewritten, yet no dirty flag is set: marking the data as changed is left to
    // the caller.
    EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), 0);
}

TEST_F(NiGeometryTest, ApplyTransformOnTheLeftWorksInTheLocalFrame) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    NiMatrix3 kQuarter;
    // acos(0) is half of pi, a quarter turn. Rotation, translation and scale are all set, so a
    // wrong order of the steps would show in the result.
    kQuarter.MakeZRotation(std::acos(0.0f));
    spShape->SetRotate(kQuarter);
    spShape->SetTranslate(5, 0, 0);
    spShape->SetScale(2.0f);
    // Taken by value, so both corner positions are measured with the same transform.
    const NiTransform kBefore = spShape->GetLocalTransform();
    const NiPoint3 kCorner = kBefore.TimesPoint(spShape->GetVertices()[2]);

    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.3f);
    const NiPoint3 kMove(1, 2, 3);
    // With L the local transform and A the applied one, each point p has to become L⁻¹(A(L(p))).
    // Drawing it through L again then gives A(L(p)), which is the expected value computed below
    // from the corner saved beforehand.
    spShape->ApplyTransform(kTurn, kMove, true);

    // Drawn through the unchanged local transform, each point lands where the applied
    // transform would have carried it.
    const NiPoint3 kAfter = kBefore.TimesPoint(spShape->GetVertices()[2]);
    const NiPoint3 kExpected = kTurn.TimesPoint(kCorner) + kMove;
    // The way through the inverse and two rotations collects rounding errors, so the coordinates
    // are compared with a tolerance.
    EXPECT_NEAR(kAfter.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kAfter.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kAfter.z, kExpected.z, 1e-4f);
}

TEST_F(NiGeometryTest, WorldBoundCarriesTheModelBound) {
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spShape->SetTranslate(10, 0, 0);
    spShape->SetScale(2.0f);
    // The world bound is worked out during an update, so it has to run before the checks.
    spShape->Update(0.0f);
    // The centre (0.5, 0.5, 0) doubles to (1, 1, 0) and moves by 10 in x; the radius sqrt(0.5)
    // doubles too.
    EXPECT_EQ(spShape->GetWorldBound().GetCenter(), NiPoint3(11, 1, 0));
    EXPECT_FLOAT_EQ(spShape->GetWorldBound().GetRadius(), 2.0f * std::sqrt(0.5f));

    // A skinned geometry's bound is the skin's, through the world transform.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(spShape);
    spShape->SetSkinInstance(MakeSkin(spRoot, spRoot, true));
    spRoot->Update(0.0f);
    // The bone's bound sits at the origin with radius 2. Scale 2 and translation (10, 0, 0) turn
    // it into centre (10, 0, 0) and radius 4, with no trace of the square's own centre.
    EXPECT_EQ(spShape->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));
    EXPECT_FLOAT_EQ(spShape->GetWorldBound().GetRadius(), 4.0f);
}

TEST_F(NiGeometryTest, AppendVisibleGoesToTheArrayOrTheCuller) {
    class CountingCuller : public NiFrustumPlaneSet {
    public:
        // There is no visible array to write to, so the geometry has to arrive through the
        // overridden Append.
        CountingCuller() : NiFrustumPlaneSet(nullptr, true) {}
        void Append(NiGeometry& kGeometry) override { m_kAppended.push_back(&kGeometry); }
        std::vector<const void*> m_kAppended;
    };
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    NiVisibleArray kVisible(1, 1);
    NiFrustumPlaneSet kCuller(&kVisible);
    spShape->AppendVisible(kCuller);
    // Appending the same shape again gives a second entry: duplicates are not filtered.
    spShape->AppendVisible(kCuller);
    EXPECT_EQ(kVisible.GetCount(), 2u);
    EXPECT_EQ(kVisible.GetAt(1), spShape);

    CountingCuller kVirtual;
    spShape->AppendVisible(kVirtual);
    EXPECT_EQ(kVirtual.m_kAppended, std::vector<const void*>{spShape});
}

TEST_F(NiGeometryTest, SkinnedGeometryIsAlwaysUpdatedSelectivelyAndNotRigid) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spRoot->AttachChild(spShape);
    // Both flags start as the opposite of what one of the two calls must produce, so a call that
    // wrote nothing would be noticed.
    bool bSelective = false;
    bool bRigid = false;
    spShape->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_FALSE(bSelective);
    EXPECT_TRUE(bRigid);

    spShape->SetSkinInstance(MakeSkin(spRoot, spRoot, false));
    // Although false is passed for the transforms, the skin turns the selective flag on and the
    // rigid flag off.
    spShape->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
    EXPECT_TRUE(spShape->GetSelectiveUpdate());
    EXPECT_TRUE(spShape->GetSelectiveUpdateTransforms());
    // The shape's own rigid flag is true here while the value handed back is false: what is
    // reported upwards and what the shape keeps are two different things.
    EXPECT_TRUE(spShape->GetSelectiveUpdateRigid());
}

TEST_F(NiGeometryTest, StatesArePushedDownAndMadeCurrentWhenDrawn) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spRoot->AttachChild(spShape);
    spShape->AttachPropertyRef(new NiAlphaProperty);
    spRoot->UpdateProperties();
    NiRefPtr<NiDynamicEffectState> spEffects = new NiDynamicEffectState;
    spShape->PushEffects(spEffects);
    ASSERT_NE(spShape->GetPropertyState(), nullptr);
    // Getting something other than the default shows that the attached property made it into the
    // state.
    EXPECT_NE(spShape->GetPropertyState()->GetAlpha(), NiAlphaProperty::GetDefault());
    EXPECT_EQ(spShape->GetEffectState(), spEffects);

    std::vector<const void*> kPreDisplay;
    NiRefPtr<VertexController> spFirst = new VertexController(true, &kPreDisplay);
    NiRefPtr<VertexController> spSecond = new VertexController(false, &kPreDisplay);
    // Attached in reverse: the controller attached last is called first, so the log reads spFirst,
    // spSecond.
    spSecond->SetTarget(spShape);
    spFirst->SetTarget(spShape);
    spShape->RenderImmediate(&kRenderer);
    EXPECT_EQ(kRenderer.GetPropertyState(), spShape->GetPropertyState());
    EXPECT_EQ(kRenderer.GetEffectState(), spEffects);
    EXPECT_EQ(kPreDisplay, (std::vector<const void*>{spFirst, spSecond}));

    // Null is a valid state to push and removes the earlier one.
    spShape->PushEffects(nullptr);
    EXPECT_EQ(spShape->GetEffectState(), nullptr);
    spFirst->SetTarget(nullptr);
    spSecond->SetTarget(nullptr);
}

TEST_F(NiGeometryTest, PurgeRendererDataReachesDataSkinAndPartition) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spRoot->AttachChild(spShape);
    spShape->PurgeRendererData(&kRenderer);
    // Without a skin, the model data is the one thing to purge.
    EXPECT_EQ(kRenderer.CallNames(), std::vector<std::string>{"PurgeGeometryData"});

    // The log is emptied so that the next comparison sees one purge call and not the sum of both.
    kRenderer.m_kCalls.clear();
    spShape->SetSkinInstance(MakeSkin(spRoot, spRoot, true));
    spShape->PurgeRendererData(&kRenderer);
    EXPECT_EQ(kRenderer.CallNames(),
              (std::vector<std::string>{"PurgeGeometryData", "PurgeSkinInstance",
                                        "PurgeSkinPartitionRendererData"}));
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinInstance"),
              std::vector<const void*>{spShape->GetSkinInstance()});
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData"),
              std::vector<const void*>{spShape->GetSkinInstance()->GetSkinPartition()});
    // A null renderer has to be accepted quietly.
    spShape->PurgeRendererData(nullptr);

    // Going away, each of them asks the renderer to drop its data.
    const void* pvData = spShape->GetModelData();
    const void* pvSkin = spShape->GetSkinInstance();
    kRenderer.m_kCalls.clear();
    // The root holds a reference to its child, so the shape goes away with the last of these two
    // assignments. Exactly one purge each shows that no object asks twice.
    spRoot = nullptr;
    spShape = nullptr;
    EXPECT_EQ(kRenderer.CallsOf("PurgeGeometryData"), std::vector<const void*>{pvData});
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinInstance"), std::vector<const void*>{pvSkin});
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData").size(), 1u);
}

TEST_F(NiGeometryTest, ClonesShareModelDataAndGetTheirOwnSkins) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spBone = new NiNode;
    // The bone becomes child 0 and the shape child 1, the slots in which their copies are looked
    // up after cloning.
    spRoot->AttachChild(spBone);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    spRoot->AttachChild(spShape);
    spShape->SetSkinInstance(MakeSkin(spRoot, spBone, true));

    // The whole tree is cloned, so the bone is copied together with the shape and the new skin can
    // point at the new bone.
    NiRefPtr<NiNode> spFirst = NiDynamicCast<NiNode>(spRoot->Clone());
    NiRefPtr<NiNode> spSecond = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_NE(spFirst, nullptr);
    ASSERT_NE(spSecond, nullptr);
    NiTriShape* pkFirst = NiDynamicCast<NiTriShape>(spFirst->GetAt(1));
    NiTriShape* pkSecond = NiDynamicCast<NiTriShape>(spSecond->GetAt(1));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkFirst->GetModelData(), spShape->GetModelData());
    EXPECT_EQ(pkSecond->GetModelData(), spShape->GetModelData());
    ASSERT_NE(pkFirst->GetSkinInstance(), nullptr);
    EXPECT_NE(pkFirst->GetSkinInstance(), spShape->GetSkinInstance());
    EXPECT_NE(pkFirst->GetSkinInstance(), pkSecond->GetSkinInstance());
    EXPECT_EQ(pkFirst->GetSkinInstance()->GetBones()[0], spFirst->GetAt(0));
    // Equality compares contents: a skin object of its own does not make the clone different.
    EXPECT_TRUE(pkFirst->IsEqual(spShape));
}

TEST_F(NiGeometryTest, ShadersGoThroughTheFactory) {
    // Declared before the shapes, so it is still registered when they are destroyed.
    RecordingShaderFactory kFactory;
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));

    // A plain record is copied into the clone; a real shader is attached again by name.
    NiRefPtr<NiShader> spRecord = new NiShader;
    spRecord->SetName("Skin");
    spRecord->SetImplementation(3);
    spShape->SetShader(spRecord);
    NiRefPtr<NiTriShape> spPlainClone = NiDynamicCast<NiTriShape>(spShape->Clone());
    ASSERT_NE(spPlainClone->GetShader(), nullptr);
    EXPECT_NE(spPlainClone->GetShader(), spRecord);
    EXPECT_TRUE(NiIsExactKindOf(NiShader::GetStaticTypeRecord(), spPlainClone->GetShader()));
    EXPECT_STREQ(spPlainClone->GetShader()->GetName(), "Skin");
    EXPECT_EQ(spPlainClone->GetShader()->GetImplementation(), 3u);
    // Copying a plain record takes no help from the factory.
    EXPECT_TRUE(kFactory.m_kAttached.empty());

    NiRefPtr<NiShader> spReal = new RealShader;
    spReal->SetName("Water");
    spShape->SetShader(spReal);
    NiRefPtr<NiTriShape> spRealClone = NiDynamicCast<NiTriShape>(spShape->Clone());
    ASSERT_EQ(kFactory.m_kAttached.size(), 1u);
    // The request names the clone and not the shape it was cloned from.
    EXPECT_EQ(kFactory.m_kAttached[0].m_pkGeometry, spRealClone);
    EXPECT_EQ(kFactory.m_kAttached[0].m_kName, "Water");

    // Going away, the geometry tells the factory.
    const void* pvClone = spRealClone;
    spRealClone = nullptr;
    EXPECT_EQ(kFactory.m_kReleased, std::vector<const void*>{pvClone});
    spPlainClone = nullptr;
    spShape = nullptr;
}

TEST_F(NiGeometryTest, WithoutAFactoryShaderCallsDoNothing) {
    // Earlier tests have to leave no instance behind; otherwise the calls below would reach a
    // factory and prove nothing.
    ASSERT_EQ(NiShaderFactory::GetInstance(), nullptr);
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2}));
    EXPECT_FALSE(NiShaderFactory::AttachShaderByNameToGeometry(spShape, "Skin", 0));
    EXPECT_FALSE(NiShaderFactory::ReleaseShaderFromGeometry(spShape));
    EXPECT_EQ(NiShaderFactory::ReportError(1, false, "%s", "nobody listens"), 0u);
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 0, nullptr, true));
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, nullptr, true), 0u);
}

TEST_F(NiGeometryTest, FactoryReportsGoToItsCallbackCutToTheirBuffer) {
    RecordingShaderFactory kFactory;
    // The callback captures nothing, so it hands its results over through variables with static
    // storage.
    static std::string s_kLast;
    static std::uint32_t s_uiCode = 0;
    ASSERT_TRUE(NiShaderFactory::SetErrorCallback(
        [](const char* pcText, std::uint32_t uiCode, bool) -> std::uint32_t {
            s_kLast = pcText;
            s_uiCode = uiCode;
            // The value comes back as the result of ReportError below, unlike the 0 returned when
            // no factory exists.
            return 7;
        }));
    // A null entry point is refused, and now the refusal is also reported to the callback.
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 0, nullptr, true));
    EXPECT_EQ(s_kLast, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, nullptr, true), 0u);
    EXPECT_EQ(s_kLast, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
    EXPECT_EQ(s_uiCode, 1u);
    const std::string kLong(3000, 'x');
    EXPECT_EQ(NiShaderFactory::ReportError(0x100, false, "%s", kLong.c_str()), 7u);
    // 3000 characters are cut to 2047, which together with the terminating zero fill 2048 bytes.
    EXPECT_EQ(s_kLast.size(), 2047u);
}

TEST_F(NiGeometryTest, ShaderNamesAreCopiesAndEmptyMeansNone) {
    NiRefPtr<NiShader> spShader = new NiShader;
    EXPECT_EQ(spShader->GetName(), nullptr);
    EXPECT_EQ(spShader->GetImplementation(), 0u);
    char acName[] = "Glow";
    spShader->SetName(acName);
    // Changing the caller's buffer afterwards must not reach the stored name.
    acName[0] = 'X';
    EXPECT_STREQ(spShader->GetName(), "Glow");
    spShader->SetName("");
    // An empty name reads back as null, the same as one that was never set.
    EXPECT_EQ(spShader->GetName(), nullptr);
    EXPECT_TRUE(spShader->SetupGeometry(nullptr));
}

} // namespace
