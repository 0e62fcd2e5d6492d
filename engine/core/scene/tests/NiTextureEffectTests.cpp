/*
 * Tests the texture effect: its defaults, the world projection derived from its model projection,
 * cloning, comparison, debug text, streaming, and how it reaches leaves and the renderer. World
 * values are produced by Update from the effect's transform and coordinate mode, so tests set the
 * fields first and update before reading them. A small texture class, registered by name for each
 * test, lets files with texture links load without image data. Reference counts are checked in
 * several places to show who holds the texture and the effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/image/NiTexture.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);
// Comparisons with this tolerance are for values that went through rotation and scaling; values
// that are merely stored or loaded are compared exactly.
constexpr float EPSILON = 1e-6f;

// A texture of a fixed size that streams only its NiObjectNET fields.
class TestTexture : public NiTexture {
    NiDeclareTypeRecord(TestTexture, NiTexture);

public:
    // The loader registry calls this to make an empty texture when a file names the class; the
    // fields are then read from the stream.
    static NiObject* CreateObject() { return new TestTexture; }
    std::uint32_t GetWidth() const override { return 4; }
    std::uint32_t GetHeight() const override { return 4; }
};

class NiTextureEffectTest : public SceneTest {
protected:
    void StartTestLibraries() override {
        SceneTest::StartTestLibraries();
        // Registration comes after the base libraries have started and is taken back before they
        // stop. Without it a file that lists TestTexture could not be loaded.
        NiLoaderRegistry::RegisterLoader("TestTexture", TestTexture::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader("TestTexture");
        SceneTest::StopTestLibraries();
    }
};

// A quarter turn about z: model x goes to world -y, model y to world x.
const NiMatrix3 QUARTER_TURN(0, 1, 0, -1, 0, 0, 0, 0, 1);

void ExpectMatrixNear(const NiMatrix3& kActual, const NiMatrix3& kExpected, const char* pcWhat) {
    for (unsigned int ui = 0; ui < 9; ui++) {
        EXPECT_NEAR(kActual.m_afEntry[ui], kExpected.m_afEntry[ui], EPSILON)
            << pcWhat << " entry " << ui;
    }
}

void ExpectPointNear(const NiPoint3& kActual, const NiPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, EPSILON) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, EPSILON) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, EPSILON) << pcWhat;
}

// Sets every streamed field away from the defaults.
void SetFields(NiTextureEffect& kEffect, NiTexture* pkTexture) {
    kEffect.SetName("shadow");
    // The three diagonal entries differ, so swapped rows or a product taken in the wrong order
    // show up in the derived matrices.
    kEffect.SetModelProjectionMatrix(NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 4));
    kEffect.SetModelProjectionTranslation(NiPoint3(0.1f, 0.2f, 0.3f));
    kEffect.SetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
    kEffect.SetTextureClamp(NiTexturingProperty::CLAMP_S_WRAP_T);
    kEffect.SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    kEffect.SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
    kEffect.SetClippingPlaneEnable(true);
    kEffect.SetModelClippingPlane(NiPlane(NiPoint3::UNIT_X, 5.0f));
    kEffect.SetEffectTexture(pkTexture);
}

TEST_F(NiTextureEffectTest, NewEffectProjectsALightWithIdentityProjections) {
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    EXPECT_EQ(spEffect->GetEffectType(), NiDynamicEffect::TEXTURE_EFFECT);
    EXPECT_EQ(spEffect->GetTextureType(), NiTextureEffect::PROJECTED_LIGHT);
    EXPECT_EQ(spEffect->GetTextureCoordGen(), NiTextureEffect::WORLD_PARALLEL);
    EXPECT_EQ(spEffect->GetModelProjectionMatrix(), NiMatrix3::IDENTITY);
    EXPECT_EQ(spEffect->GetModelProjectionTranslation(), NiPoint3::ZERO);
    EXPECT_EQ(spEffect->GetWorldProjectionMatrix(), NiMatrix3::IDENTITY);
    EXPECT_EQ(spEffect->GetWorldProjectionTranslation(), NiPoint3::ZERO);
    EXPECT_EQ(spEffect->GetEffectTexture(), nullptr);
    EXPECT_EQ(spEffect->GetTextureFilter(), NiTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(spEffect->GetTextureClamp(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_FALSE(spEffect->GetClippingPlaneEnable());
    EXPECT_EQ(spEffect->GetModelClippingPlane(), NiPlane(NiPoint3::UNIT_X, 0.0f));
    EXPECT_EQ(spEffect->GetWorldClippingPlane(), NiPlane(NiPoint3::UNIT_X, 0.0f));
    EXPECT_TRUE(spEffect->GetSwitch());
    // Revision 1 is the starting point for the later check that an update raises it to 2.
    EXPECT_EQ(spEffect->GetRevision(), 1u);

    // Streaming makes objects by class name, so the effect must be found in the registry without
    // this test registering it.
    NiRefPtr<NiObject> spMade = NiLoaderRegistry::CreateObjectByName("NiTextureEffect");
    EXPECT_TRUE(NiDynamicCast<NiTextureEffect>(static_cast<NiObject*>(spMade)));
}

TEST_F(NiTextureEffectTest, WorldProjectionFollowsTheCoordinateMode) {
    // World rotation a quarter turn, translation (1, 2, 3), scale 2; model projection
    // diag(1, 2, 4) + (0.1, 0.2, 0.3); model plane x = 5.
    struct Case {
        NiTextureEffect::CoordGenType m_eMode;
        NiMatrix3 m_kProjection;
        NiPoint3 m_kTranslation;
    };
    // The model matrix times the inverse world rotation, divided by scale 2: row 0 is (0, -1, 0) /
    // 2 and row 1 is (2, 0, 0) / 2. The translation is the model one less this matrix applied to
    // (1, 2, 3), so 0.1 - (-1) = 1.1, 0.2 - 1 = -0.8 and 0.3 - 6 = -5.7.
    const NiMatrix3 kPlanar(0, -0.5f, 0, 1, 0, 0, 0, 0, 2);
    // The same product without the division by the scale. A cube map is looked up by direction, so
    // neither scale nor position counts and the translation is zero.
    const NiMatrix3 kCube(0, -1, 0, 2, 0, 0, 0, 0, 4);
    // The factors of 0.5 together with the offset of 0.5 bring a direction component from -1..1
    // into 0..1: z = 1 gives 0.5 + 0.5 = 1 and z = -1 gives 0.
    const NiMatrix3 kSphere(0, 0, 0.5f, -0.5f, 0, 0, 0, 0, 0);
    const Case akCases[] = {
        {NiTextureEffect::WORLD_PARALLEL, kPlanar, NiPoint3(1.1f, -0.8f, -5.7f)},
        {NiTextureEffect::WORLD_PERSPECTIVE, kPlanar, NiPoint3(1.1f, -0.8f, -5.7f)},
        {NiTextureEffect::SPHERE_MAP, kSphere, NiPoint3(0.5f, 0.5f, 0.0f)},
        {NiTextureEffect::SPECULAR_CUBE_MAP, kCube, NiPoint3::ZERO},
        {NiTextureEffect::DIFFUSE_CUBE_MAP, kCube, NiPoint3::ZERO},
        // A mode outside the table is projected like the planar ones.
        {static_cast<NiTextureEffect::CoordGenType>(9), kPlanar, NiPoint3(1.1f, -0.8f, -5.7f)},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
        SetFields(*spEffect, nullptr);
        spEffect->SetTextureCoordGen(kCase.m_eMode);
        spEffect->SetRotate(QUARTER_TURN);
        spEffect->SetTranslate(1, 2, 3);
        spEffect->SetScale(2.0f);
        spEffect->Update(0.0f);
        ExpectMatrixNear(spEffect->GetWorldProjectionMatrix(), kCase.m_kProjection, "projection");
        ExpectPointNear(spEffect->GetWorldProjectionTranslation(), kCase.m_kTranslation,
                        "translation");
        // The plane turns with the effect in every mode: normal -y, 5 * 2 + (-2).
        ExpectPointNear(spEffect->GetWorldClippingPlane().GetNormal(), NiPoint3(0, -1, 0),
                        "plane normal");
        EXPECT_NEAR(spEffect->GetWorldClippingPlane().GetConstant(), 8.0f, EPSILON);
        // All the setters and the one Update together raise the revision by a single step, from 1
        // to 2.
        EXPECT_EQ(spEffect->GetRevision(), 2u) << kCase.m_eMode;
    }

    // A sphere map ignores its model projection.
    NiRefPtr<NiTextureEffect> spSphere = new NiTextureEffect;
    spSphere->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    spSphere->SetModelProjectionMatrix(NiMatrix3(7, 7, 7, 7, 7, 7, 7, 7, 7));
    spSphere->SetModelProjectionTranslation(NiPoint3(7, 7, 7));
    spSphere->SetRotate(QUARTER_TURN);
    spSphere->Update(0.0f);
    // This effect keeps the default scale and position but gives the same matrix as the scaled and
    // moved one in the table, so only the rotation has a say in a sphere map.
    ExpectMatrixNear(spSphere->GetWorldProjectionMatrix(), kSphere, "sphere");
    EXPECT_EQ(spSphere->GetWorldProjectionTranslation(), NiPoint3(0.5f, 0.5f, 0.0f));
}

TEST_F(NiTextureEffectTest, ClonesShareTheTextureAndKeepEveryFieldButTheWorldProjection) {
    NiRefPtr<TestTexture> spTexture = new TestTexture;
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    SetFields(*spEffect, spTexture);
    spEffect->SetRotate(QUARTER_TURN);
    spEffect->SetTranslate(1, 2, 3);
    spEffect->Update(0.0f);
    // Taken while the original effect already holds the texture, so the clone's share shows as
    // exactly one more reference.
    const std::uint32_t uiRefs = spTexture->GetRefCount();

    NiRefPtr<NiTextureEffect> spClone = NiDynamicCast<NiTextureEffect>(spEffect->Clone());
    ASSERT_TRUE(spClone);
    // Clones are named by the cloning settings; the rest must match.
    spClone->SetName(spEffect->GetName());
    EXPECT_TRUE(spClone->IsEqual(spEffect));
    EXPECT_EQ(spClone->GetEffectTexture(), spTexture);
    EXPECT_EQ(spTexture->GetRefCount(), uiRefs + 1);
    EXPECT_EQ(spClone->GetRevision(), spEffect->GetRevision());
    EXPECT_EQ(spClone->GetTextureType(), NiTextureEffect::PROJECTED_SHADOW);
    EXPECT_EQ(spClone->GetTextureFilter(), NiTexturingProperty::FILTER_TRILERP);
    EXPECT_EQ(spClone->GetWorldClippingPlane(), spEffect->GetWorldClippingPlane());
    // The world plane is copied but the world projection starts again at identity, so a clone has
    // to be updated before its world projection is used.
    EXPECT_EQ(spClone->GetWorldProjectionMatrix(), NiMatrix3::IDENTITY);
    EXPECT_EQ(spClone->GetWorldProjectionTranslation(), NiPoint3::ZERO);

    spClone = nullptr;
    spEffect = nullptr;
    // With both effects gone only spTexture still holds the texture, which shows that the clone
    // and the original each gave back their reference.
    EXPECT_EQ(spTexture->GetRefCount(), 1u);
}

TEST_F(NiTextureEffectTest, ComparisonLooksAtEveryModelFieldButNotTheTexture) {
    struct Change {
        const char* m_pcName;
        // A plain function pointer, so the lambdas in the table can't capture anything and get the
        // texture as an argument.
        void (*m_pfnChange)(NiTextureEffect& kEffect, NiTexture* pkTexture);
        bool m_bStillEqual;
    };
    const Change akChanges[] = {
        {"texture", [](NiTextureEffect& k, NiTexture* t) { k.SetEffectTexture(t); }, true},
        {"projection",
         [](NiTextureEffect& k, NiTexture*) { k.SetModelProjectionMatrix(NiMatrix3::IDENTITY); },
         false},
        {"translation",
         [](NiTextureEffect& k, NiTexture*) { k.SetModelProjectionTranslation(NiPoint3::ZERO); },
         false},
        {"filter",
         [](NiTextureEffect& k, NiTexture*) {
             k.SetTextureFilter(NiTexturingProperty::FILTER_BILERP);
         },
         false},
        {"clamp",
         [](NiTextureEffect& k, NiTexture*) {
             k.SetTextureClamp(NiTexturingProperty::WRAP_S_WRAP_T);
         },
         false},
        {"type", [](NiTextureEffect& k, NiTexture*) { k.SetTextureType(NiTextureEffect::FOG_MAP); },
         false},
        {"coordinates",
         [](NiTextureEffect& k, NiTexture*) { k.SetTextureCoordGen(NiTextureEffect::SPHERE_MAP); },
         false},
        {"plane flag", [](NiTextureEffect& k, NiTexture*) { k.SetClippingPlaneEnable(false); },
         false},
        {"plane",
         [](NiTextureEffect& k, NiTexture*) {
             // The constant stays at 5 as in SetFields and only the normal changes, so the
             // comparison has to look at the normal too.
             k.SetModelClippingPlane(NiPlane(NiPoint3::UNIT_Y, 5.0f));
         },
         false},
    };
    NiRefPtr<TestTexture> spTexture = new TestTexture;
    for (const Change& kChange : akChanges) {
        // Each change gets a fresh pair, so a difference can't carry over from the case before.
        NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
        NiRefPtr<NiTextureEffect> spOther = new NiTextureEffect;
        SetFields(*spEffect, nullptr);
        SetFields(*spOther, nullptr);
        ASSERT_TRUE(spOther->IsEqual(spEffect));
        kChange.m_pfnChange(*spOther, spTexture);
        EXPECT_EQ(spOther->IsEqual(spEffect), kChange.m_bStillEqual) << kChange.m_pcName;
        // The comparison is tried from both sides because it has to give the same answer whichever
        // effect is asked.
        EXPECT_EQ(spEffect->IsEqual(spOther), kChange.m_bStillEqual) << kChange.m_pcName;
    }
}

TEST_F(NiTextureEffectTest, DebugStringsNameTheTypeAndTheCoordinateMode) {
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    SetFields(*spEffect, nullptr);
    // Texture type and coordinate mode are printed by name, while filter and clamp appear as plain
    // numbers.
    EXPECT_EQ(DebugLinesAfter(spEffect, "NiTextureEffect"),
              (std::vector<std::string>{
                  "m_kModelProjMat = ((1,0,0),(0,2,0),(0,0,4))",
                  "m_kModelProjTrans = (0.1,0.2,0.3)",
                  "m_eTextureMode = PROJECTED_SHADOW",
                  "m_eFilter = 2",
                  "m_eClamp = 1",
                  "m_eCoordMode = WORLD_PERSPECTIVE",
                  "m_bPlaneEnable = true",
                  "(1,0,0), 5",
              }));

    struct Case {
        std::uint32_t m_uiType;
        std::uint32_t m_uiMode;
        const char* m_pcType;
        const char* m_pcMode;
    };
    // The last row goes one past the named values, types 0 to 3 and modes 0 to 4; such values are
    // printed as numbers.
    const Case akCases[] = {
        {0, 0, "m_eTextureMode = PROJECTED_LIGHT", "m_eCoordMode = WORLD_PARALLEL"},
        {2, 2, "m_eTextureMode = ENVIRONMENT_MAP", "m_eCoordMode = SPHERE_MAP"},
        {3, 3, "m_eTextureMode = FOG_MAP", "m_eCoordMode = SPECULAR_CUBE_MAP"},
        {1, 4, "m_eTextureMode = PROJECTED_SHADOW", "m_eCoordMode = DIFFUSE_CUBE_MAP"},
        {4, 5, "m_eTextureMode = 4", "m_eCoordMode = 5"},
    };
    for (const Case& kCase : akCases) {
        spEffect->SetTextureType(static_cast<NiTextureEffect::TextureType>(kCase.m_uiType));
        spEffect->SetTextureCoordGen(static_cast<NiTextureEffect::CoordGenType>(kCase.m_uiMode));
        const std::vector<std::string> kLines = DebugLinesAfter(spEffect, "NiTextureEffect");
        // The checks below pick lines by position, type at 2 and mode at 5, so the number of lines
        // has to be right before they are read.
        ASSERT_EQ(kLines.size(), 8u);
        EXPECT_EQ(kLines[2], kCase.m_pcType);
        EXPECT_EQ(kLines[5], kCase.m_pcMode);
    }
    EXPECT_FALSE(DebugLinesAfter(spEffect, "NiDynamicEffect").empty());
}

TEST_F(NiTextureEffectTest, SavedEffectComesBackEqualWithItsTexture) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<TestTexture> spTexture = new TestTexture;
    spTexture->SetName("shadow.tga");
    NiTextureEffect* pkEffect = new NiTextureEffect;
    SetFields(*pkEffect, spTexture);
    // The effect is attached twice for different reasons: as a child, which keeps it alive and
    // puts it in slot 0 of the saved tree, and as an effect, which makes the root one of its
    // affected nodes.
    spRoot->AttachChild(pkEffect);
    spRoot->AttachEffect(pkEffect);

    NiRefPtr<NiNode> spLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spRoot));
    NiTextureEffect* pkLoaded = NiDynamicCast<NiTextureEffect>(spLoaded->GetAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(pkLoaded->IsEqual(pkEffect));
    ASSERT_TRUE(NiDynamicCast<TestTexture>(pkLoaded->GetEffectTexture()));
    EXPECT_STREQ(pkLoaded->GetEffectTexture()->GetName(), "shadow.tga");
    // One reference means that the loaded effect alone holds the texture and nothing from the
    // loading still does.
    EXPECT_EQ(pkLoaded->GetEffectTexture()->GetRefCount(), 1u);
    // The tie between effect and node must point at the loaded root, not at the node it was saved
    // from.
    EXPECT_EQ(pkLoaded->GetAffectedNodeList().GetHead(), spLoaded);

    // Without a texture the link is null.
    pkEffect->SetEffectTexture(nullptr);
    // Assigning the second result releases the first loaded tree, so pkLoaded must not be used
    // after this.
    spLoaded = NiDynamicCast<NiNode>(RoundTrip(spRoot));
    ASSERT_TRUE(spLoaded);
    EXPECT_EQ(NiDynamicCast<NiTextureEffect>(spLoaded->GetAt(0))->GetEffectTexture(), nullptr);
}

// The texture-effect fields of a file of any version, after the effect's.
void WriteTextureEffect(SceneFile& kFile, std::uint32_t uiTexture) {
    const std::uint32_t uiVersion = kFile.GetVersion();
    ByteBuilder& kBytes = kFile.Bytes();
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 4.0f}) {
        kBytes.Float(f);
    }
    kBytes.Float(0.1f).Float(0.2f).Float(0.3f);
    // The order is fixed by the file layout. Type 7 has no named value and is there to show that
    // the loader keeps it.
    kBytes.U32(2).U32(1).U32(7).U32(4); // filter, clamp, a type outside the table, mode
    kBytes.U32(uiTexture);
    // Stored as 5 rather than 1, so the test shows that any nonzero byte turns the plane on, not
    // just 1.
    kBytes.U8(5);
    // The plane is stored as its normal (0, 1, 0) followed by the constant -2.
    kBytes.Float(0).Float(1).Float(0).Float(-2);
    if (uiVersion < NiStreamVersion(10, 3, 0, 4)) {
        kBytes.U16(0xAAAA).U16(0xBBBB);
    }
}

TEST_F(NiTextureEffectTest, EffectsOfEveryVersionLoadTheirFieldsAndSkipOldValues) {
    const std::uint32_t auiVersions[] = {
        NiStreamVersion(4, 2, 1, 0),  NiStreamVersion(10, 0, 1, 14), NiStreamVersion(10, 2, 0, 0),
        NiStreamVersion(10, 3, 0, 3), NiStreamVersion(10, 3, 0, 4),  V20,
    };
    for (std::uint32_t uiVersion : auiVersions) {
        SceneFile kFile(uiVersion, {"NiTextureEffect", "TestTexture"});
        kFile.BeginObjectNET(0, "fog").AVObject({}).DynamicEffect(true);
        WriteTextureEffect(kFile, 1);
        // This is the second object in the file, the target of link 1 written just before.
        kFile.BeginObjectNET(1, "fog.tga");
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << std::hex << uiVersion << ": " << kStream.GetErrorText();
        NiTextureEffect* pkEffect = NiDynamicCast<NiTextureEffect>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkEffect) << std::hex << uiVersion;
        EXPECT_EQ(pkEffect->GetModelProjectionMatrix(), NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 4));
        EXPECT_EQ(pkEffect->GetModelProjectionTranslation(), NiPoint3(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(pkEffect->GetTextureFilter(), NiTexturingProperty::FILTER_TRILERP);
        EXPECT_EQ(pkEffect->GetTextureClamp(), NiTexturingProperty::CLAMP_S_WRAP_T);
        EXPECT_EQ(static_cast<std::uint32_t>(pkEffect->GetTextureType()), 7u);
        EXPECT_EQ(pkEffect->GetTextureCoordGen(), NiTextureEffect::DIFFUSE_CUBE_MAP);
        EXPECT_TRUE(pkEffect->GetClippingPlaneEnable());
        EXPECT_EQ(pkEffect->GetModelClippingPlane(), NiPlane(NiPoint3::UNIT_Y, -2.0f))
            << std::hex << uiVersion;
        ASSERT_TRUE(pkEffect->GetEffectTexture()) << std::hex << uiVersion;
        EXPECT_STREQ(pkEffect->GetEffectTexture()->GetName(), "fog.tga");
    }
}

TEST_F(NiTextureEffectTest, DamagedTextureEffectFilesFailToLoad) {
    struct Case {
        const char* m_pcName;
        std::vector<std::string> m_kClasses;
        std::uint32_t m_uiTexture;
        bool m_bCut;
    };
    // The first link finds an object that is not a texture and the second points beyond the single
    // object in the file. Both must fail the load and not just leave the effect without a texture.
    const Case akCases[] = {
        {"texture link to a node", {"NiTextureEffect", "NiNode"}, 1, false},
        {"texture link past the objects", {"NiTextureEffect"}, 5, false},
        {"cut in the plane", {"NiTextureEffect"}, NULL_LINK, true},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(V20, kCase.m_kClasses);
        kFile.BeginObjectNET(0, "fog").AVObject({}).DynamicEffect(true);
        if (kCase.m_bCut) {
            // The data ends after five of the nine matrix floats, so the load has to fail for want
            // of bytes.
            kFile.Bytes().Float(1).Float(0).Float(0).Float(0).Float(1);
        } else {
            WriteTextureEffect(kFile, kCase.m_uiTexture);
        }
        // A second object is written only when a second class is listed, which leaves the other
        // two cases with one object.
        if (kCase.m_kClasses.size() > 1) {
            kFile.BeginObjectNET(1, "node").AVObject({}).Node({});
        }
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream)) << kCase.m_pcName;
    }
}

TEST_F(NiTextureEffectTest, AttachedEffectsReachTheLeavesInTheSlotOfTheirType) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkBranch = new NiNode;
    TestLeaf* pkLeaf = new TestLeaf;
    TestLeaf* pkOther = new TestLeaf;
    spRoot->AttachChild(pkBranch);
    spRoot->AttachChild(pkOther);
    pkBranch->AttachChild(pkLeaf);
    NiRefPtr<NiTextureEffect> spShadow = new NiTextureEffect;
    spShadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    NiRefPtr<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);

    spRoot->AttachEffect(spShadow);
    // The tie is made from the effect's side here and from the node's side above; both ways must
    // give the same result.
    spEnvironment->AttachAffectedNode(pkBranch);
    // Attaching only records the ties. This call works out the effect state from the root down and
    // hands it to the leaves.
    spRoot->UpdateEffects();
    ASSERT_TRUE(pkLeaf->m_spEffectState);
    EXPECT_TRUE(pkLeaf->m_spEffectState->HasTextureEffects());
    NiDynamicEffectState::Iterator kPos = pkLeaf->m_spEffectState->GetProjShadowHeadPos();
    // Projected shadows form a list that is walked with a position, while there is only one
    // environment map per state. The shadow was attached to the root and reaches the leaf through
    // the branch.
    EXPECT_EQ(pkLeaf->m_spEffectState->GetNextProjShadow(kPos), spShadow);
    EXPECT_EQ(pkLeaf->m_spEffectState->GetEnvironmentMap(), spEnvironment);
    ASSERT_TRUE(pkOther->m_spEffectState);
    // The environment map belongs to the branch, so a leaf directly below the root doesn't get it.
    EXPECT_EQ(pkOther->m_spEffectState->GetEnvironmentMap(), nullptr);

    spRoot->DetachEffect(spShadow);
    pkBranch->DetachEffect(spEnvironment);
    EXPECT_TRUE(spShadow->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(spEnvironment->GetAffectedNodeList().IsEmpty());
    spRoot->UpdateEffects();
    // With no effects left the leaves get a null state rather than an empty one, so code that
    // reads the state has to test for null.
    EXPECT_EQ(pkLeaf->m_spEffectState, nullptr);
    EXPECT_EQ(pkOther->m_spEffectState, nullptr);
}

TEST_F(NiTextureEffectTest, GoingEffectLetsTheRendererPurgeItAndReleasesItsTexture) {
    NiRefPtr<RecordingRenderer> spRenderer = new RecordingRenderer;
    NiRefPtr<TestTexture> spTexture = new TestTexture;
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiTextureEffect> spEffect = new NiTextureEffect;
    // Kept only to compare the address after the effect is gone; it must not be dereferenced then.
    NiTextureEffect* pkEffect = spEffect;
    spEffect->SetEffectTexture(spTexture);
    spNode->AttachEffect(spEffect);
    EXPECT_EQ(spTexture->GetRefCount(), 2u);
    // Attaching to a node takes no reference, so this releases the last one and destroys the
    // effect. On its way out it tells the renderer, lets go of the texture and removes itself from
    // the node's list.
    spEffect = nullptr;
    EXPECT_EQ(spRenderer->m_kEffects, (std::vector<NiDynamicEffect*>{pkEffect}));
    EXPECT_EQ(spTexture->GetRefCount(), 1u);
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());
}

} // namespace
