// A fully dressed Fighter of the sample data folder (armour set 1 with its cape, face model 1,
// the ponytail hair in blonde, the steel sword and the kite shield) assembled by the look as the
// character assembles it, with the sample's skinning shaders, drawn headless from the front
// against the reviewed reference picture "dressed_fighter" (ZORVIK_UPDATE_REFERENCES=1 rewrites
// it): the armour's blue over body, legs and shoes, the sword's steel on the right hand, the
// shield's red on the left, and the face and hair above.

#include <gtest/gtest.h>

#include <string>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharLook.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/tests/SamplePixelTest.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/services/tests/HeadlessSceneDraw.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookGear.h"

namespace {

constexpr unsigned int kSize = 128;

class DressedFighter : public SamplePixelTest {
protected:
    void SetUp() override { SetUpSample({kSize, kSize, false, false, false}); }

    void TearDown() override {
        m_spActor = nullptr;
        m_spScene = nullptr;
        SamplePixelTest::TearDown();
    }

    // Assemble
    //   The look of the appearance, its game actor's model under the scene, bound, with face,
    //   hair and colour, then every item of the ids; the model, null when the actor is missing.
    NiNode* Assemble(CharLook& rkLook, const CharAppearance& kAppearance,
                     const std::vector<std::uint16_t>& kItems) {
        SetFromAppearance(rkLook, kAppearance);
        m_spActor = ModelPartCache::GetInstance().GetCharActor(rkLook.m_ucClass, rkLook.m_ucGender,
                                                               ACTOR_GAME);
        NiNode* pkModel =
            m_spActor != nullptr ? NiDynamicCast<NiNode>(m_spActor->GetModelRoot()) : nullptr;
        if (pkModel == nullptr) {
            return nullptr;
        }
        m_spScene = new NiNode;
        NiNodePtr spCharRoot = new NiNode;
        m_spScene->AttachChild(spCharRoot);
        spCharRoot->AttachChild(pkModel);
        m_spScene->Update(0.0f);
        rkLook.BindModel(pkModel);
        rkLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(pkModel);
        rkLook.ApplyFace();
        rkLook.ApplyHair(rkLook.m_ucHairId);
        rkLook.ApplyHairColour(rkLook.m_ucHairColour);
        rkLook.m_ucShowMask = 17;
        rkLook.ApplyShowMask(0);
        for (const std::uint16_t usId : kItems) {
            EXPECT_TRUE(rkLook.EquipItemId(usId, 0)) << usId;
        }
        return pkModel;
    }

    // Draw
    //   The scene lit from the front upper left, seen from in front of the character and above
    //   it, down at its middle so that the top of the head shows.
    void Draw(d3d9test::RgbaImage& rkImage) {
        headless::AimCamera(*m_spCamera, NiPoint3(0.0f, -72.0f, 58.0f),
                            NiPoint3(0.0f, 0.0f, 29.0f));
        headless::DrawLit(*m_spRenderer, m_spCamera, m_spScene, rkImage);
        ASSERT_EQ(rkImage.Width, kSize);
    }

    NiKFMAnimatorPtr m_spActor;
    NiNodePtr m_spScene;
};

TEST_F(DressedFighter, IsDrawnWithArmourWeaponShieldFaceAndHair) {
    CharAppearance kAppearance;
    kAppearance.SetClassId(CharAppearance::kFighterClassId);
    kAppearance.SetGender(1);
    kAppearance.SetHairId(static_cast<std::uint8_t>(kSamplePonytailHair));
    kAppearance.SetHairColor(2); // blonde
    kAppearance.SetFace(1);      // face model 1
    CharLook kLook;
    NiNode* pkModel = Assemble(kLook, kAppearance,
                               {kSampleArmourBodyId, kSampleArmourLegsId, kSampleArmourShoesId,
                                kSampleSwordId, kSampleShieldId});
    ASSERT_NE(pkModel, nullptr);
    EXPECT_EQ(kLook.m_uiLodLevels, 3u);
    EXPECT_EQ(kLook.GetRightWeapon(), kSampleSwordId);
    EXPECT_EQ(kLook.GetLeftWeapon(), kSampleShieldId);
    ASSERT_NE(kLook.m_spFace, nullptr);
    EXPECT_STREQ(kLook.m_spFace->GetName(), kEquipedNodeName); // the face model on "FaceLink"

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    // The pieces at their places: the set's texture over chest and legs, the shield's red plate
    // and gold boss on the left of the picture, the sword's steel and gold guard on the right,
    // the face below the hair, which the blonde detail map tints.
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        int m_aiRgb[3];
    } akSpots[] = {
        {"background", 5, 5, {140, 153, 178}}, {"chest", 64, 50, {33, 32, 153}},
        {"legs", 64, 95, {33, 32, 153}},       {"shield", 42, 68, {205, 20, 12}},
        {"boss", 45, 65, {255, 223, 102}},     {"sword", 84, 45, {185, 196, 220}},
        {"guard", 83, 67, {255, 223, 102}},    {"hair", 64, 17, {178, 98, 27}},
        {"face", 64, 28, {193, 137, 101}},
    };
    for (const auto& kSpot : akSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSpot.m_uiX, kSpot.m_uiY);
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(pucPixel[c], kSpot.m_aiRgb[c], 16) << kSpot.m_pcWhat << " channel " << c;
        }
    }
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "dressed_fighter", 4));
}

} // namespace
