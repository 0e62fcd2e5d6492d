// The portrait window: its size from the mesh's vertices, the mesh it holds and the shader it
// gives it, the portrait texture and the "*texmat" record.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtPortraitWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/MaskShader.h"
#include "client/ui/tests/PortraitTestSupport.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/LittleEndian.h"

namespace {

// Builds portrait windows through the two static factories, then reads results back from the mesh
// as well as from the window. Windows made by a factory pass through Keep, which records them so
// that TearDown can destroy them through the window manager singleton. That manager outlives a
// single test, so whatever a test registers or posts there has to be cleared before the next one
// starts. Meshes, textures and property states are held in NiRefPtr, which also lets the tests
// compare old and new objects by address.
class KtPortraitWinTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        MakeRenderer();
        KtSetScreenSize(1024, 768);
    }

    // Runs in reverse dependency order: windows go first, then the messages still queued in the
    // manager, then the shared mask shaders that the windows' meshes were given, and the renderer
    // base last.
    void TearDown() override {
        for (KtWin* pkWin : m_kWindows) {
            KtWindowManager::GetInstance().DestroyWindow(pkWin);
        }
        KtWindowManager::GetInstance().DispatchPostedMessages();
        ReleaseMaskShaders();
        HeadlessRendererTest::TearDown();
    }

    // Accepts null, so a factory call can be wrapped directly and its result asserted afterwards.
    // A recorded window is destroyed in TearDown, so tests must not destroy it themselves.
    KtPortraitWin* Keep(KtPortraitWin* pkWin) {
        if (pkWin) {
            m_kWindows.push_back(pkWin);
        }
        return pkWin;
    }

    // TexMat
    //   The four floats of the mesh's "*texmat"; false when it is not 16 bytes of binary data.
    static bool TexMat(NiAVObject* pkMesh, float afValues[4]) {
        auto* pkData = NiDynamicCast<NiBinaryExtraData>(pkMesh->GetExtraData("*texmat"));
        if (!pkData || pkData->GetSize() != 16) {
            return false;
        }
        // The floats lie back to back at byte offsets 0, 4, 8 and 12, stored little-endian
        // whatever the host's byte order.
        for (int i = 0; i < 4; i++) {
            afValues[i] = LittleEndian::LoadFloat(pkData->GetData() + 4 * i);
        }
        return true;
    }

    // Raw pointers that hold no reference; they are used just once more, for the DestroyWindow
    // calls in TearDown.
    std::vector<KtWin*> m_kWindows;
};

// Each edge has 0.5 added and is truncated on its own, and the size is the difference of the two
// results. In the third case -10.6 becomes -10 and 20.2 becomes 20, giving 30; rounding down would
// give -11 and a width of 31. The last width, 4000000000, exceeds the signed 32-bit maximum of
// 2147483647, so the subtraction must not be done in signed 32-bit arithmetic.
TEST_F(KtPortraitWinTest, TheWindowTakesTheRoundedBoundsOfTheMeshVertices) {
    const struct {
        float m_fLeft, m_fTop, m_fRight, m_fBottom;
        std::uint32_t m_uiWidth, m_uiHeight;
    } kCases[] = {
        // truncate(75.1) - truncate(10.9) = 65; truncate(41.2) - truncate(3.7) = 38.
        {10.4f, 3.2f, 74.6f, 40.7f, 65, 38},
        {0.0f, 0.0f, 32.0f, 32.0f, 32, 32},
        // Truncation toward zero: truncate(-10.1) = -10.
        {-10.6f, -0.4f, 20.2f, 9.9f, 30, 10},
        // Bounds near the ends of the coordinate range: the size still fits 32 bits.
        {-2.0e9f, 0.0f, 2.0e9f, 1.0f, 4000000000u, 1},
    };
    for (const auto& kCase : kCases) {
        NiRefPtr<NiTriShape> spMesh =
            PortraitMesh(kCase.m_fLeft, kCase.m_fTop, kCase.m_fRight, kCase.m_fBottom);
        // Culled beforehand so that the later check proves creation itself makes the mesh visible.
        spMesh->SetAppCulled(true);
        KtPortraitWin* pkWin = Keep(KtPortraitWin::CreatePortraitWin(12, 34, spMesh, nullptr));
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->GetWidth(), kCase.m_uiWidth) << kCase.m_fLeft;
        EXPECT_EQ(pkWin->GetHeight(), kCase.m_uiHeight) << kCase.m_fTop;
        EXPECT_EQ(pkWin->GetX(), 12);
        EXPECT_EQ(pkWin->GetY(), 34);
        EXPECT_EQ(pkWin->GetGeometry(), spMesh);
        EXPECT_EQ(spMesh->GetParent(), pkWin);
        EXPECT_FALSE(spMesh->GetAppCulled());
        EXPECT_NE(spMesh->GetPropertyState(), nullptr);
        // The mesh stays where its layout put it.
        EXPECT_EQ(spMesh->GetModelData()->GetVertices()[0].x, kCase.m_fLeft);
    }
}

// The limit applies to each rounded edge, not to the size: a top of -3.0e9 is refused although a
// height near 3.0e9 would fit an unsigned 32-bit value. NaN needs its own case because ordered
// comparisons with it are false, so a check for "too small or too large" alone would let it pass.
// In the last case the sum is exactly 2147483648, one above the largest signed 32-bit value.
TEST_F(KtPortraitWinTest, AMeshWhoseBoundsLieOutsideTheWindowCoordinatesMakesNoWindow) {
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* m_pcLabel;
        float m_fLeft, m_fTop, m_fRight, m_fBottom;
    } kCases[] = {
        {"not a number", fNaN, 0.0f, 32.0f, 32.0f},
        {"infinite", 0.0f, 0.0f, fInf, 32.0f},
        {"beyond the right end", 0.0f, 0.0f, 1.0e20f, 32.0f},
        {"beyond the top end", 0.0f, -3.0e9f, 32.0f, 32.0f},
        {"rounds past the end", 0.0f, 0.0f, 32.0f, 2147483520.0f + 128.0f},
    };
    // Taken before the loop as a baseline, so a refused window that stayed registered would show
    // up as a higher count.
    const std::size_t uiRegistered = KtWindowManager::GetInstance().GetRegisteredWindows().size();
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiTriShape> spMesh =
            PortraitMesh(kCase.m_fLeft, kCase.m_fTop, kCase.m_fRight, kCase.m_fBottom);
        EXPECT_EQ(Keep(KtPortraitWin::CreatePortraitWin(0, 0, spMesh, nullptr)), nullptr);
        EXPECT_EQ(KtWindowManager::GetInstance().GetRegisteredWindows().size(), uiRegistered);
    }
}

TEST_F(KtPortraitWinTest, EachFactoryGivesTheMeshItsSharedShader) {
    NiRefPtr<NiTriShape> spBlended = PortraitMesh();
    NiRefPtr<NiTriShape> spOpaque = PortraitMesh();
    ASSERT_NE(Keep(KtPortraitWin::CreatePortraitWin(0, 0, spBlended, nullptr)), nullptr);
    ASSERT_NE(Keep(KtPortraitWin::CreatePortraitWinNoBlend(0, 0, spOpaque, nullptr)), nullptr);
    EXPECT_EQ(spBlended->GetShader(), GetMaskShader());
    EXPECT_EQ(spOpaque->GetShader(), GetMaskShaderNoAlphaBlend());
    // Without a mesh the factory returns null, so there is nothing to hand to Keep.
    EXPECT_EQ(KtPortraitWin::CreatePortraitWin(0, 0, nullptr, nullptr), nullptr);
}

TEST_F(KtPortraitWinTest, ThePortraitTextureIsSetOnceAndNoneClearsIt) {
    NiRefPtr<NiTriShape> spMesh = PortraitMesh();
    KtPortraitWin* pkWin = Keep(KtPortraitWin::CreatePortraitWin(0, 0, spMesh, nullptr));
    ASSERT_NE(pkWin, nullptr);
    NiRefPtr<NiSourceTexture> spFace = PortraitTexture(1, 2, 3, 255);
    // Establishes that the mesh starts without a texturing property, so the one found below must
    // come from the setter.
    ASSERT_EQ(spMesh->GetProperty(NiProperty::TEXTURING), nullptr);

    pkWin->SetPortraitTexture(spFace);
    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(spMesh->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr) << "made when missing";
    EXPECT_EQ(pkTexturing->GetBaseTexture(), spFace);
    EXPECT_EQ(pkWin->GetCurrentTexture(), spFace);
    // Holding a reference keeps the old state alive, so a rebuilt state cannot reuse its address
    // and the pointer comparisons below stay meaningful.
    NiRefPtr<NiPropertyState> spState = spMesh->GetPropertyState();
    ASSERT_NE(spState, nullptr);
    EXPECT_EQ(spState->GetTexturing(), pkTexturing);

    // The same texture again: the property is not touched and no state is rebuilt.
    pkTexturing->SetBaseTexture(nullptr);
    pkWin->SetPortraitTexture(spFace);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), nullptr);
    EXPECT_EQ(spMesh->GetPropertyState(), spState);
    EXPECT_EQ(spMesh->GetProperty(NiProperty::TEXTURING), pkTexturing);

    // Null differs from the current texture, so this call does go through: the property stays on
    // the mesh with an empty base texture. Since the current texture is now null too, spFace is
    // accepted again afterwards.
    pkWin->SetPortraitTexture(nullptr);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), nullptr);
    EXPECT_EQ(pkWin->GetCurrentTexture(), nullptr);
    EXPECT_NE(spMesh->GetPropertyState(), spState) << "rebuilt";
    pkWin->SetPortraitTexture(spFace);
    EXPECT_EQ(pkTexturing->GetBaseTexture(), spFace);
}

TEST_F(KtPortraitWinTest, SetTexMatKeepsOneSixteenByteRecord) {
    NiRefPtr<NiTriShape> spMesh = PortraitMesh();
    KtPortraitWin* pkWin = Keep(KtPortraitWin::CreatePortraitWinNoBlend(0, 0, spMesh, nullptr));
    ASSERT_NE(pkWin, nullptr);
    // Baseline for the count after two calls: one more record means the first call added it and
    // the second reused it.
    const std::uint32_t uiExtras = spMesh->GetExtraDataSize();

    pkWin->SetTexMat(0.25f, 0.5f, 2.0f, 4.0f);
    NiExtraData* pkRecord = spMesh->GetExtraData("*texmat");
    ASSERT_NE(pkRecord, nullptr);
    float afValues[4] = {};
    ASSERT_TRUE(TexMat(spMesh, afValues));
    EXPECT_EQ(afValues[0], 0.25f);
    EXPECT_EQ(afValues[1], 0.5f);
    EXPECT_EQ(afValues[2], 2.0f);
    EXPECT_EQ(afValues[3], 4.0f);

    pkWin->SetTexMat(-1.0f, 1.5f, 0.5f, 0.125f);
    EXPECT_EQ(spMesh->GetExtraData("*texmat"), pkRecord) << "the same record overwritten";
    EXPECT_EQ(spMesh->GetExtraDataSize(), uiExtras + 1);
    ASSERT_TRUE(TexMat(spMesh, afValues));
    EXPECT_EQ(afValues[0], -1.0f);
    EXPECT_EQ(afValues[1], 1.5f);
    EXPECT_EQ(afValues[2], 0.5f);
    EXPECT_EQ(afValues[3], 0.125f);
}

// Covers a record that is too short, one that is too long and one of the wrong type. Overwriting
// in place works just for 16 bytes of binary data, so these must be swapped for a new record under
// the same name.
TEST_F(KtPortraitWinTest, SetTexMatReplacesARecordTheShaderCannotRead) {
    const struct {
        const char* m_pcLabel;
        std::uint32_t m_uiBytes; // 0: a text record
    } kCases[] = {{"12 bytes", 12}, {"20 bytes", 20}, {"text", 0}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiTriShape> spMesh = PortraitMesh();
        // Keeps the old record alive after the mesh drops it, so the replacement cannot land at
        // the same address and pass for the old one.
        NiRefPtr<NiExtraData> spOld;
        if (kCase.m_uiBytes) {
            spOld = new NiBinaryExtraData(kCase.m_uiBytes,
                                          std::unique_ptr<char[]>(new char[kCase.m_uiBytes]()));
        } else {
            spOld = new NiStringExtraData("0 0 1 1");
        }
        ASSERT_TRUE(spMesh->AddExtraData("*texmat", spOld));
        KtPortraitWin* pkWin = Keep(KtPortraitWin::CreatePortraitWin(0, 0, spMesh, nullptr));
        ASSERT_NE(pkWin, nullptr);
        pkWin->SetTexMat(0.5f, 0.25f, 1.0f, 2.0f);
        // A count of one shows that the old record was removed rather than left beside the new
        // one.
        EXPECT_EQ(spMesh->GetExtraDataSize(), 1u);
        EXPECT_NE(spMesh->GetExtraData("*texmat"), spOld);
        float afValues[4] = {};
        ASSERT_TRUE(TexMat(spMesh, afValues));
        EXPECT_EQ(afValues[0], 0.5f);
        EXPECT_EQ(afValues[3], 2.0f);
    }
}

// The window is constructed directly, so it has no mesh and is owned by the smart pointer instead
// of going through Keep. The texture must not be remembered either: a stored one would make a
// later call with the same texture look like a repeat and be skipped.
TEST_F(KtPortraitWinTest, BeforeCreateTheSettersDoNothing) {
    NiRefPtr<KtPortraitWin> spWin = new KtPortraitWin;
    NiRefPtr<NiSourceTexture> spFace = PortraitTexture(1, 2, 3, 255);
    spWin->SetPortraitTexture(spFace);
    spWin->SetTexMat(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(spWin->GetGeometry(), nullptr);
    EXPECT_EQ(spWin->GetCurrentTexture(), nullptr);
}

} // namespace
