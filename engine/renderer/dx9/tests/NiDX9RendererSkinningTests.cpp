#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"

namespace {

HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// A skin of two bones: the root parent sits at (10, 0, 0); bone 0 is turned a quarter about z
// and placed at (1, 2, 3) with its skin-to-bone transform a step of 1 along z; bone 1 stays
// at the origin with scale kBoneScale.
class NiDX9RendererSkinningTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow(), 0,
                                             NiDX9Renderer::DEVDESC_PURE);
        ASSERT_TRUE(m_spRenderer);

        m_spRoot = new NiNode;
        m_spRoot->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3(10, 0, 0), 1.0f));
        m_spBone0 = new NiNode;
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(1.5707964f);
        m_spBone0->SetWorldTransform(NiTransform(kTurn, NiPoint3(1, 2, 3), 1.0f));
        m_spBone1 = new NiNode;
        m_spBone1->SetWorldTransform(NiTransform());

        auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(2);
        spBoneData[0].m_kSkinToBone = NiTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 1), 1.0f);
        NiRefPtr<NiSkinData> spSkinData = new NiSkinData(2, std::move(spBoneData), NiTransform());
        auto spBones = std::make_unique<NiAVObject*[]>(2);
        spBones[0] = m_spBone0;
        spBones[1] = m_spBone1;
        m_spSkin = new NiSkinInstance(spSkinData, m_spRoot, std::move(spBones));
    }

    void TearDown() override {
        m_spSkin = nullptr;
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    const float* Matrix(std::uint32_t uiBone, std::uint32_t uiFloats) const {
        return static_cast<const float*>(m_spSkin->GetBoneMatrices()) + uiBone * uiFloats;
    }

    void NextFrame() { m_spRenderer->GetVBManager()->AdvanceFrame(); }

    // The world transform the skin is drawn with: a step of 5 along y.
    const NiTransform m_kWorld{NiMatrix3::IDENTITY, NiPoint3(0, 5, 0), 1.0f};

    NiDX9RendererPtr m_spRenderer;
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_spBone0;
    NiRefPtr<NiNode> m_spBone1;
    NiRefPtr<NiSkinInstance> m_spSkin;
};

// ExpectRowForm / ExpectShaderForm
//   Bone 0's matrix: rotation R, translation t, in the row-vector form (R transposed, t in the
//   fourth row) or the shader form (R, t in the fourth column).
void ExpectRowForm(const float* pfM, const NiMatrix3& kR, const NiPoint3& kT) {
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            EXPECT_NEAR(pfM[i * 4 + j], kR.GetEntry(j, i), 1e-6f) << i << j;
        }
        EXPECT_EQ(pfM[i * 4 + 3], 0.0f);
    }
    EXPECT_NEAR(pfM[12], kT.x, 1e-5f);
    EXPECT_NEAR(pfM[13], kT.y, 1e-5f);
    EXPECT_NEAR(pfM[14], kT.z, 1e-5f);
    EXPECT_EQ(pfM[15], 1.0f);
}

void ExpectShaderRows(const float* pfM, const NiMatrix3& kR, const NiPoint3& kT) {
    const float afT[3] = {kT.x, kT.y, kT.z};
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            EXPECT_NEAR(pfM[i * 4 + j], kR.GetEntry(i, j), 1e-6f) << i << j;
        }
        EXPECT_NEAR(pfM[i * 4 + 3], afT[i], 1e-5f) << i;
    }
}

TEST_F(NiDX9RendererSkinningTest, BoneMatricesInEachFormAgainstHandComputedValues) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    // Bone = bone world after skin-to-bone: R, (1, 2, 4). The root: world after the inverse
    // of the root parent: a step of (-10, 5, 0). Folded in: (-9, 7, 4).
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    ExpectRowForm(Matrix(0, 16), kTurn, NiPoint3(-9, 7, 4));
    ExpectRowForm(Matrix(1, 16), NiMatrix3::IDENTITY, NiPoint3(-10, 5, 0));
    EXPECT_EQ(m_spSkin->GetRootMatrix(), nullptr);

    NextFrame();
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, true, 4, false));
    ExpectShaderRows(Matrix(0, 16), kTurn, NiPoint3(-9, 7, 4));
    for (int i = 12; i < 15; i++) {
        EXPECT_EQ(Matrix(0, 16)[i], 0.0f);
    }
    EXPECT_EQ(Matrix(0, 16)[15], 1.0f);

    // Three rows are always the transposed form, 12 floats a bone.
    NextFrame();
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 3, false));
    ExpectShaderRows(Matrix(0, 12), kTurn, NiPoint3(-9, 7, 4));
    ExpectShaderRows(Matrix(1, 12), NiMatrix3::IDENTITY, NiPoint3(-10, 5, 0));

    // A separate root keeps the root transform apart.
    NextFrame();
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, true));
    ExpectRowForm(Matrix(0, 16), kTurn, NiPoint3(1, 2, 4));
    ASSERT_NE(m_spSkin->GetRootMatrix(), nullptr);
    ExpectRowForm(static_cast<const float*>(m_spSkin->GetRootMatrix()), NiMatrix3::IDENTITY,
                  NiPoint3(-10, 5, 0));
}

TEST_F(NiDX9RendererSkinningTest, MatricesAreMadeOncePerFrameAndScaleSwitchesNormalisation) {
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    EXPECT_FALSE(m_spRenderer->GetRenderState()->GetInternalNormalizeNormals());
    // Moved within the same frame: nothing is computed again.
    m_spBone1->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 7), 2.0f));
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    EXPECT_FLOAT_EQ(Matrix(1, 16)[14], 0.0f);

    NextFrame();
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    EXPECT_FLOAT_EQ(Matrix(1, 16)[14], 7.0f);
    EXPECT_FLOAT_EQ(Matrix(1, 16)[0], 2.0f);
    EXPECT_TRUE(m_spRenderer->GetRenderState()->GetInternalNormalizeNormals());

    // Scales of 0.99 and 1.01 still count as unit.
    for (float fScale : {0.99f, 1.01f}) {
        NextFrame();
        m_spBone1->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3::ZERO, fScale));
        ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
        EXPECT_FALSE(m_spRenderer->GetRenderState()->GetInternalNormalizeNormals()) << fScale;
    }
}

TEST_F(NiDX9RendererSkinningTest, ASkinPackedEarlierInTheFrameStillGetsItsMatrices) {
    // Packing stamps the skin with the frame (a first draw, a precache at the frame's start);
    // the matrices of that frame are computed all the same, once.
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    const auto iFrame = static_cast<std::int32_t>(m_spRenderer->GetVBManager()->GetFrameID());
    m_spSkin->SetFrameID(iFrame);
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    ASSERT_NE(m_spSkin->GetBoneMatrices(), nullptr);
    ExpectRowForm(Matrix(0, 16), kTurn, NiPoint3(-9, 7, 4));
    EXPECT_EQ(m_spSkin->GetFrameID(), iFrame);
    EXPECT_EQ(m_spSkin->GetBoneMatrixFrameID(), iFrame);

    // Stamped by packing in the next frame before the draw: computed again for that frame.
    NextFrame();
    m_spBone1->SetWorldTransform(NiTransform(NiMatrix3::IDENTITY, NiPoint3(0, 0, 7), 1.0f));
    m_spSkin->SetFrameID(iFrame + 1);
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    EXPECT_FLOAT_EQ(Matrix(1, 16)[14], 7.0f);
}

TEST_F(NiDX9RendererSkinningTest, SkinnedTransformsSetTheBoneWorldMatrices) {
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, false));
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 2;
    kPartition.m_pusBones = std::make_unique<std::uint16_t[]>(2);
    kPartition.m_pusBones[0] = 1;
    kPartition.m_pusBones[1] = 0;
    d3d9::Calls().SetRecording(true);
    d3d9::Calls().Clear();
    m_spRenderer->SetSkinnedModelTransform(&kPartition, m_spSkin, m_kWorld);
    std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::SetTransform");
    ASSERT_EQ(kCalls.size(), 2u);
    EXPECT_EQ(kCalls[0].Args[0], static_cast<std::uint64_t>(D3DTS_WORLDMATRIX(0)));
    EXPECT_EQ(kCalls[1].Args[0], static_cast<std::uint64_t>(D3DTS_WORLDMATRIX(1)));
    D3DMATRIX kSet{};
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->GetTransform(D3DTS_WORLDMATRIX(0), &kSet), D3D_OK);
    // World matrix 0 holds the partition's first bone, mesh bone 1.
    EXPECT_FLOAT_EQ(kSet.m[3][0], -10.0f);
    EXPECT_FLOAT_EQ(kSet.m[3][1], 5.0f);

    // More than four bones: the blend cannot take them, none is set.
    kPartition.m_usBones = 5;
    d3d9::Calls().Clear();
    m_spRenderer->SetSkinnedModelTransform(&kPartition, m_spSkin, m_kWorld);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetTransform"), 0u);

    // The plain model transform reaches the device only when asked.
    m_spRenderer->SetModelTransform(m_kWorld, false);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetTransform"), 0u);
    m_spRenderer->SetModelTransform(m_kWorld, true);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetTransform"), 1u);
}

TEST_F(NiDX9RendererSkinningTest, PurgingTheSkinFreesItsMatrices) {
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, true));
    m_spRenderer->PurgeSkinInstance(m_spSkin);
    EXPECT_EQ(m_spSkin->GetBoneMatrices(), nullptr);
    EXPECT_EQ(m_spSkin->GetRootMatrix(), nullptr);
    EXPECT_EQ(m_spSkin->GetBoneMatrixAllocatedSize(), 0u);
    EXPECT_EQ(m_spSkin->GetBoneMatrixForm(), 4u);
    // Made again when next asked for, in the same frame too; the skin's own destruction frees
    // them (the leak check of the test run would see it otherwise).
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, true));
    EXPECT_NE(m_spSkin->GetBoneMatrices(), nullptr);
    NextFrame();
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(m_spSkin, m_kWorld, false, 4, true));
    EXPECT_NE(m_spSkin->GetBoneMatrices(), nullptr);

    // A skin without data or root parent is refused.
    NiRefPtr<NiSkinInstance> spEmpty = new NiSkinInstance;
    EXPECT_FALSE(m_spRenderer->CalculateBoneMatrices(spEmpty, m_kWorld, false, 4, false));
}

} // namespace
