/*
 * Covers textures that a renderer can draw into, cube maps made of six such faces, textures that
 * are locked and written by the program, and the single current packing group manager. The
 * creation tests share one table of sizes and capability flags, because rendered and dynamic
 * textures obey the same size rule. A test renderer records each request and can be told to make
 * no data, which shows how far a refused creation got. Rendered textures and cube maps receive the
 * renderer as an argument, while dynamic textures look up the current one, so a renderer has to
 * exist before they are created or locked.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiPackingGroupManager.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/target/tests/TargetTestSupport.h"

namespace {

using NiRenderedTextureTest = TargetTest;

// One requested size with the renderer's capability flags and whether the texture is made.
struct SizeCase {
    // Serves as the test name as well, so each row needs its own label without spaces or
    // punctuation.
    const char* pcLabel;
    std::uint32_t uiWidth;
    std::uint32_t uiHeight;
    // Copied into the test renderer's capability flags before the texture is requested.
    std::uint32_t uiFlags;
    bool bMade;
};

// Lets GoogleTest show the label of a failing row in place of the raw bytes of the struct.
void PrintTo(const SizeCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// With no flags both sides must be powers of two, so 256 by 100 fails on its second side. Either
// of the two size capabilities lifts the rule, and an unrelated one does not. Zero is no power of
// two and is refused by the plain rule, but nothing else stops it: with a size capability even 0
// by 0 is made.
const SizeCase akSizeCases[] = {
    {"PowersOfTwoAlways", 256, 128, 0, true},
    {"OneByOne", 1, 1, 0, true},
    {"OtherSizesRefused", 640, 480, 0, false},
    {"OneOtherSideRefused", 256, 100, 0, false},
    {"AnySizeCapability", 640, 480, NiRenderer::CAPS_NONPOW2_TEXT, true},
    {"ConditionalCapability", 640, 480, NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, true},
    {"OtherCapabilityDoesNotHelp", 640, 480, NiRenderer::CAPS_HARDWARESKINNING, false},
    {"ZeroRefused", 0, 0, 0, false},
    {"ZeroWithAnySize", 0, 0, NiRenderer::CAPS_NONPOW2_TEXT, true},
    {"ZeroWithConditional", 0, 64, NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, true},
};

// Both tests below run for each of the ten rows, which keeps the two texture types on one rule.
class NiRenderedTextureSizes : public TargetTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NiRenderedTextureSizes, RenderedTextureFollowsTheRenderersSizeRule) {
    const SizeCase& kCase = GetParam();
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    spRenderer->m_uiFlags = kCase.uiFlags;
    const NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::TRUE_COLOR_32,
                                        NiTexture::FormatPrefs::ALPHA_SMOOTH,
                                        NiTexture::FormatPrefs::MIP_NO);
    NiRenderedTexturePtr spTexture =
        NiRenderedTexture::Create(kCase.uiWidth, kCase.uiHeight, spRenderer, kPrefs);
    EXPECT_EQ(spTexture != nullptr, kCase.bMade);
    // A refused size must not reach the renderer: the size is checked first, and data is requested
    // only for sizes that pass.
    EXPECT_EQ(spRenderer->CallsOf("CreateRenderedTextureRendererData").size(),
              kCase.bMade ? 1u : 0u);
    // Refused rows hold null here, so the details are checked only for textures that were made.
    if (spTexture) {
        EXPECT_EQ(spTexture->GetWidth(), kCase.uiWidth);
        EXPECT_EQ(spTexture->GetHeight(), kCase.uiHeight);
        EXPECT_EQ(spTexture->GetFormatPreferences(), kPrefs);
        // The texture brings its own buffer of the same size; this is the surface that is drawn
        // into.
        ASSERT_NE(spTexture->GetBuffer(), nullptr);
        EXPECT_EQ(spTexture->GetBuffer()->GetWidth(), kCase.uiWidth);
        EXPECT_NE(spTexture->GetRendererData(), nullptr);
    }
}

TEST_P(NiRenderedTextureSizes, DynamicTextureFollowsTheSameRule) {
    const SizeCase& kCase = GetParam();
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    spRenderer->m_uiFlags = kCase.uiFlags;
    // No renderer is passed. The one created above is found because it is still alive, so
    // spRenderer must stay in scope.
    NiDynamicTexturePtr spTexture = NiDynamicTexture::Create(kCase.uiWidth, kCase.uiHeight);
    EXPECT_EQ(spTexture != nullptr, kCase.bMade);
    if (spTexture) {
        EXPECT_EQ(spTexture->GetWidth(), kCase.uiWidth);
        EXPECT_EQ(spTexture->GetHeight(), kCase.uiHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NiRenderedTextureSizes, ::testing::ValuesIn(akSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& kInfo) {
                             return std::string(kInfo.param.pcLabel);
                         });

TEST_F(NiRenderedTextureTest, NoRendererOrNoRendererDataMeansNoTexture) {
    // These run before any renderer is created. The third call depends on that, since a dynamic
    // texture would otherwise find one by itself.
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, nullptr), nullptr);
    EXPECT_EQ(NiRenderedCubeMap::Create(64, nullptr), nullptr);
    EXPECT_EQ(NiDynamicTexture::Create(64, 64), nullptr);

    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    spRenderer->m_bCreateTextureData = false;
    // Counted after the renderer is created, so that only objects left behind by the failed
    // creations could change the number.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, spRenderer), nullptr);
    EXPECT_EQ(NiRenderedCubeMap::Create(64, spRenderer), nullptr);
    EXPECT_EQ(NiDynamicTexture::Create(64, 64), nullptr);
    // The refused textures and their buffers are gone again.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    // One request each shows that the size was accepted and the failure came from the missing
    // data. The cube map also asks once, for the map as a whole and not once per face.
    EXPECT_EQ(spRenderer->CallsOf("CreateRenderedTextureRendererData").size(), 1u);
    EXPECT_EQ(spRenderer->CallsOf("CreateRenderedCubeMapRendererData").size(), 1u);
    EXPECT_EQ(spRenderer->CallsOf("CreateDynamicTextureRendererData").size(), 1u);
}

TEST_F(NiRenderedTextureTest, RenderedTextureReleasesItsBuffer) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, spRenderer);
    ASSERT_NE(spTexture, nullptr);
    EXPECT_EQ(spTexture->GetFormatPreferences(), NiTexture::FormatPrefs());
    Ni2DBufferPtr spBuffer = spTexture->GetBuffer();
    // One reference is the texture's and one is the test's. The buffer may outlive its texture, as
    // the count of 1 below shows.
    EXPECT_EQ(spBuffer->GetRefCount(), 2u);
    EXPECT_EQ(&spTexture->GetBufferRef(), &spTexture->GetBufferRef());
    spTexture = nullptr;
    EXPECT_EQ(spBuffer->GetRefCount(), 1u);

    // Without a buffer the texture has no size.
    NiRenderedTexturePtr spEmpty = NiRenderedTexture::Create(16, 16, spRenderer);
    // GetBufferRef gives access to the texture's own pointer, so assigning null really removes the
    // buffer. Width and height are read from the buffer and have no copy in the texture, hence the
    // zeros.
    spEmpty->GetBufferRef() = nullptr;
    EXPECT_EQ(spEmpty->GetWidth(), 0u);
    EXPECT_EQ(spEmpty->GetHeight(), 0u);
    EXPECT_EQ(spEmpty->GetBuffer(), nullptr);
}

TEST_F(NiRenderedTextureTest, CubeMapDrawsIntoOneFaceAtATime) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    // 48 is not a power of two, and the renderer offers no size capability yet.
    EXPECT_EQ(NiRenderedCubeMap::Create(48, spRenderer), nullptr);
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(64, spRenderer);
    ASSERT_NE(spCube, nullptr);
    // A cube map can be used wherever a rendered texture is expected; GetBuffer then answers the
    // current face.
    EXPECT_TRUE(NiIsKindOf(NiRenderedTexture::GetStaticTypeRecord(), spCube));
    EXPECT_EQ(spCube->GetWidth(), 64u);
    EXPECT_EQ(spCube->GetHeight(), 64u);
    EXPECT_EQ(spCube->GetCurrentCubeFace(), NiRenderedCubeMap::FACE_POS_X);
    // Gathers the faces seen so far, so each new one is compared with all before it. A buffer
    // shared by two faces would be found here.
    std::vector<Ni2DBuffer*> kFaces;
    for (std::uint32_t ui = 0; ui < NiRenderedCubeMap::FACE_NUM; ui++) {
        Ni2DBuffer* pkFace = spCube->GetFaceBuffer(ui);
        ASSERT_NE(pkFace, nullptr) << ui;
        EXPECT_EQ(pkFace->GetWidth(), 64u);
        EXPECT_NE(pkFace->GetRendererData(), nullptr);
        for (Ni2DBuffer* pkOther : kFaces) {
            EXPECT_NE(pkFace, pkOther);
        }
        kFaces.push_back(pkFace);
        // Selecting a face changes only which buffer GetBuffer returns; the faces themselves stay
        // as they are.
        EXPECT_TRUE(spCube->SetCurrentCubeFace(static_cast<NiRenderedCubeMap::FaceID>(ui)));
        EXPECT_EQ(spCube->GetBuffer(), pkFace);
    }
    // FACE_NUM is one past the last face. The refusal keeps the earlier choice, which is the
    // loop's last one, index 5 or FACE_NEG_Z.
    EXPECT_FALSE(spCube->SetCurrentCubeFace(NiRenderedCubeMap::FACE_NUM));
    EXPECT_EQ(spCube->GetCurrentCubeFace(), NiRenderedCubeMap::FACE_NEG_Z);
    EXPECT_EQ(spCube->GetFaceBuffer(6), nullptr);
    // A reference cannot be null, so an index out of range falls back to face 0, whereas
    // GetFaceBuffer answers null. Writing through the result for a wrong index would change face
    // 0.
    EXPECT_EQ(&spCube->GetFaceBufferRef(9), &spCube->GetFaceBufferRef(0));

    spRenderer->m_uiFlags = NiRenderer::CAPS_NONPOW2_TEXT;
    EXPECT_NE(NiRenderedCubeMap::Create(48, spRenderer), nullptr);
}

TEST_F(NiRenderedTextureTest, DynamicTextureLocksThroughTheRenderer) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiDynamicTexturePtr spTexture = NiDynamicTexture::Create(16, 8);
    ASSERT_NE(spTexture, nullptr);
    EXPECT_EQ(spRenderer->CallsOf("CreateDynamicTextureRendererData"),
              std::vector<const void*>{spTexture});

    // Starts at a value no lock would give, so the check below proves that Lock wrote the pitch.
    std::int32_t iPitch = -1;
    std::uint8_t* pucTexels = static_cast<std::uint8_t*>(spTexture->Lock(iPitch));
    ASSERT_NE(pucTexels, nullptr);
    // The pitch is in bytes per row: 16 texels of 4 bytes make 64.
    EXPECT_EQ(iPitch, 64);
    pucTexels[0] = 0xAB;
    // A second lock before the unlock is refused by the renderer.
    EXPECT_EQ(spTexture->Lock(iPitch), nullptr);
    // Each successful lock allows one unlock, so the second call fails.
    EXPECT_TRUE(spTexture->UnLock());
    EXPECT_FALSE(spTexture->UnLock());
    // The locked pointer leads straight to the texels in the renderer data, so the byte written
    // above is found there after the unlock.
    EXPECT_EQ(static_cast<TestTextureData*>(spTexture->GetRendererData())->m_kTexels[0], 0xAB);
    // Two calls, as the refused second lock did reach the renderer. This is the base line for the
    // check at the end of the test.
    EXPECT_EQ(spRenderer->CallsOf("LockDynamicTexture").size(), 2u);

    // Without renderer data nothing reaches the renderer.
    spTexture->SetRendererData(nullptr);
    // Any value but 0 would do: a lock that fails for lack of data must still set the pitch to 0,
    // so the caller is not left with a stale one.
    iPitch = 5;
    EXPECT_EQ(spTexture->Lock(iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    EXPECT_FALSE(spTexture->UnLock());
    EXPECT_EQ(spRenderer->CallsOf("LockDynamicTexture").size(), 2u);
}

TEST_F(NiRenderedTextureTest, DynamicTextureWithoutRendererLocksNothing) {
    NiDynamicTexturePtr spTexture;
    {
        // The renderer lives only inside this block, while the texture is declared outside and
        // outlives it. The texture still has its data afterwards but finds no renderer to lock
        // through.
        NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
        spTexture = NiDynamicTexture::Create(4, 4);
    }
    ASSERT_NE(spTexture, nullptr);
    std::int32_t iPitch = 3;
    EXPECT_EQ(spTexture->Lock(iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    EXPECT_FALSE(spTexture->UnLock());
}

// A manager that answers as the base does.
class PlainManager : public NiPackingGroupManager {};

TEST(NiPackingGroupManager, InstanceLivesWithTheManagerAndBaseAnswersHoldNothing) {
    // The test needs to start without a manager, as it follows the single current instance from
    // the beginning.
    EXPECT_EQ(NiPackingGroupManager::GetManager(), nullptr);
    {
        // Construction alone makes the object the current manager; there is no separate call to
        // register it.
        PlainManager kFirst;
        EXPECT_EQ(NiPackingGroupManager::GetManager(), &kFirst);
        for (std::uint32_t uiKind = 0; uiKind < 4; uiKind++) {
            EXPECT_EQ(kFirst.GetPackingGroup(uiKind), nullptr);
        }
        NiPackingGroupManager::PackingGroup kGroup;
        EXPECT_FALSE(kFirst.DestroyPackingGroup(&kGroup));
        // The base holds nothing, so a group counts as empty, while the requests to add, release
        // or destroy report false. These calls also show that null arguments are accepted by the
        // base.
        EXPECT_TRUE(kFirst.IsPackingGroupEmpty(&kGroup));
        EXPECT_FALSE(kFirst.AddScreenTexture(&kGroup, nullptr));
        EXPECT_FALSE(kFirst.AddModelData(&kGroup, nullptr, nullptr));
        EXPECT_FALSE(kFirst.ReleaseScreenTexture(nullptr));
        EXPECT_FALSE(kFirst.ReleaseModelData(nullptr, nullptr));
        {
            // The later manager takes over while the first still exists. When it goes, the
            // instance becomes null and the first one is not put back.
            PlainManager kSecond;
            EXPECT_EQ(NiPackingGroupManager::GetManager(), &kSecond);
        }
        EXPECT_EQ(NiPackingGroupManager::GetManager(), nullptr);
    }
    EXPECT_EQ(NiPackingGroupManager::GetManager(), nullptr);

    // A manager replaced by a later one does not clear the later one when it goes.
    std::unique_ptr<PlainManager> spOld = std::make_unique<PlainManager>();
    PlainManager kNew;
    // The destructor must clear the instance only if it is still this object. Clearing it
    // regardless would leave the living kNew unreachable.
    spOld.reset();
    EXPECT_EQ(NiPackingGroupManager::GetManager(), &kNew);
}

} // namespace
