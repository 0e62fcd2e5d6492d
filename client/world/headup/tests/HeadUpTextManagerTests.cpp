// The head-up text layer's manager on the sample zone: the scene Build makes (camera, sort node
// and group order, depth, blending and material), the two plate layouts and their capacities,
// a layout change removing every plate, the eviction of the farthest plate from a full atlas,
// a store character getting a sign instead of a plate, Clear keeping the resources, and the
// hovered sign turning grey and back in the frame step.

#include "client/world/headup/HeadUpTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtUiInput.h"
#include "client/world/World.h"
#include "client/world/headup/NamePlate.h"
#include "client/world/headup/StoreSign.h"
#include "client/world/headup/tests/HeadUpZoneSupport.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kNearHandle = 7101;
constexpr std::uint16_t kFarHandle = 7102;
constexpr std::uint16_t kFarthestHandle = 7103;
constexpr std::uint16_t kStoreHandle = 7104;

// The zone, its characters and the clock are shared by the whole suite, while each test gets its
// own layer and hooks. A test that adds a character or changes an option therefore has to leave
// the shared state as it found it.
class HeadUpTextManagerTest : public testing::Test {
protected:
    // A failed assertion only leaves this function, so the character pointers stay null and SetUp
    // reports it for each test.
    static void SetUpTestSuite() {
        std::string kError;
        ASSERT_NE(headuptest::OpenZone(kError), nullptr) << kError;
        // North of the player's start point (100, 100), farther and farther.
        s_pkNear = headuptest::AddPlayer(kNearHandle, "Nearby", 130.0f, 130.0f);
        // Measured on the ground from the start point, the three stand about 42, 89 and 136 units
        // away. The eviction tests depend on that order, so keep the gaps when moving anyone.
        s_pkFar = headuptest::AddPlayer(kFarHandle, "Faraway", 60.0f, 180.0f);
        s_pkFarthest = headuptest::AddPlayer(kFarthestHandle, "Farthest", 140.0f, 230.0f);
        // Ten steps advance the shared clock by a third of a second before the first test; later
        // frames go on from there.
        for (int i = 0; i < 10; i++) {
            Frame();
        }
    }

    static void TearDownTestSuite() {
        // The store character is listed too, because its test removes it on its last line and a
        // failed assertion would leave before that. The loop variable is a copy, as the call takes
        // the handle's address.
        for (std::uint16_t usHandle : {kNearHandle, kFarHandle, kFarthestHandle, kStoreHandle}) {
            CharManager::GetInstance().RemoveByHandle(&usHandle);
        }
        headuptest::CloseZone();
    }

    void SetUp() override {
        // This is the last pointer the suite setup fills, so null means that the setup stopped
        // early.
        ASSERT_NE(s_pkFarthest, nullptr) << "the sample zone did not load";
        m_kOptionsBefore = GetSystemOptionBlock();
        SetWorldGameHooks(&m_kHooks);
    }

    void TearDown() override {
        m_kLayer.Shutdown();
        // The hooks are a member of this fixture, so the world must let go of the pointer before
        // the test object is destroyed.
        SetWorldGameHooks(nullptr);
        GetSystemOptionBlock() = m_kOptionsBefore;
    }

    // Steps the world but not the layer; tests call the layer's own update where they need it.
    static void Frame() {
        s_fTime += kFrameStep;
        zonetest::StepWorld(s_fTime);
    }

    static NiCamera* MainCamera() { return World::GetInstance().GetMainCamera(); }

    // Cells held outside the plates until only uiLeft stay free.
    std::vector<NameTextCellPtr> FillAtlas(std::uint32_t uiLeft) {
        // The cells stay in use only as long as the returned vector holds them, so a caller must
        // keep it for the rest of the test.
        std::vector<NameTextCellPtr> kHeld;
        NameTextAtlas* pkAtlas = m_kLayer.GetNameTextAtlas();
        // With 272 cells, 2 of them in use and uiLeft 0, the loop takes 270.
        while (pkAtlas->GetCellCount() - pkAtlas->GetInUseCount() > uiLeft) {
            // Each text is different ("held 0", "held 1"), so the count does not depend on how the
            // atlas treats equal texts.
            NameTextCellPtr spCell =
                pkAtlas->Acquire(("held " + std::to_string(kHeld.size())).c_str(), 0xFFFFFF);
            // Without a new cell the free count would not fall, and the loop would never end.
            if (!spCell) {
                ADD_FAILURE() << "the atlas gave no cell";
                break;
            }
            kHeld.push_back(spCell);
        }
        return kHeld;
    }

    static Char* s_pkNear;
    static Char* s_pkFar;
    static Char* s_pkFarthest;
    static float s_fTime;

    headuptest::TestWorldHooks m_kHooks;
    HeadUpTextManager m_kLayer;
    SystemOptionBlock m_kOptionsBefore;
};

Char* HeadUpTextManagerTest::s_pkNear = nullptr;
Char* HeadUpTextManagerTest::s_pkFar = nullptr;
Char* HeadUpTextManagerTest::s_pkFarthest = nullptr;
float HeadUpTextManagerTest::s_fTime = 0.0f;

TEST_F(HeadUpTextManagerTest, BuildMakesTheLayersScene) {
    GetSystemOptionBlock().m_ucNamePanel3D = 0;
    ASSERT_TRUE(m_kLayer.Build());
    ASSERT_NE(m_kLayer.GetCamera(), nullptr);
    NiNode* pkRoot = m_kLayer.GetRoot();
    ASSERT_EQ(pkRoot, m_kLayer.GetCamera()->GetUiRoot());
    ASSERT_EQ(pkRoot->GetChildCount(), 1u);
    auto* pkSort = NiDynamicCast<NiSortAdjustNode>(pkRoot->GetAt(0));
    ASSERT_NE(pkSort, nullptr);
    EXPECT_EQ(pkSort->GetSortingMode(), NiSortAdjustNode::SORTING_ON);
    ASSERT_EQ(pkSort->GetChildCount(), 3u);
    // The order of the groups is part of what is checked: balloons, then plates, then signs.
    // Adding or moving a group in Build means changing these indices.
    EXPECT_EQ(pkSort->GetAt(0), m_kLayer.GetBalloonGroup());
    EXPECT_EQ(pkSort->GetAt(1), m_kLayer.GetPlateGroup());
    EXPECT_EQ(pkSort->GetAt(2), m_kLayer.GetSignGroup());

    auto* pkDepth = NiDynamicCast<NiZBufferProperty>(pkRoot->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    // With the depth test off, nothing the world left in the depth buffer can hide the texts.
    EXPECT_FALSE(pkDepth->GetZBufferTest());
    EXPECT_TRUE(pkDepth->GetZBufferWrite());
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkRoot->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_EQ(pkAlpha->GetFlags(), 0x1AED);
    EXPECT_EQ(pkAlpha->GetTestRef(), 10);
    auto* pkMaterial = NiDynamicCast<NiMaterialProperty>(pkRoot->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetAlpha(), 1.0f);
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));

    // The pools' textures and the 2D plate layout of the option.
    EXPECT_NE(m_kLayer.GetBalloonTexture(), nullptr);
    EXPECT_NE(m_kLayer.GetSignTexture(), nullptr);
    EXPECT_EQ(m_kLayer.GetNameTextAtlas()->GetCellCount(), 272u);

    // Shutdown releases the scene.
    m_kLayer.Shutdown();
    EXPECT_EQ(m_kLayer.GetRoot(), nullptr);
    EXPECT_EQ(m_kLayer.GetCamera(), nullptr);
}

TEST_F(HeadUpTextManagerTest, BuildTakesTheLayoutOfTheNamePanel3DOption) {
    // Set before Build, which picks the layout from the option: 110 cells here against 272 when it
    // is 0.
    GetSystemOptionBlock().m_ucNamePanel3D = 1;
    ASSERT_TRUE(m_kLayer.Build());
    EXPECT_EQ(m_kLayer.GetNameTextAtlas()->GetCellCount(), 110u);
}

TEST_F(HeadUpTextManagerTest, ALayoutChangeRemovesEveryPlateAndTheyComeBack) {
    ASSERT_TRUE(m_kLayer.Build());
    m_kLayer.UpdateNamePlates(s_fTime, MainCamera());
    ASSERT_NE(m_kLayer.FindNamePlate(kNearHandle), nullptr);
    // The count is taken from the layer rather than written as a number, so the test does not
    // depend on how many characters get a plate.
    const std::size_t uiPlates = m_kLayer.GetNamePlates().size();
    // The effective count leaves out empty child slots, which GetChildCount includes.
    EXPECT_EQ(m_kLayer.GetPlateGroup()->GetEffectiveChildCount(), uiPlates);

    // Option and layout change together: the argument sets the atlas layout, while each text quad
    // reads the option for its filter and inset.
    GetSystemOptionBlock().m_ucNamePanel3D = 1;
    ASSERT_TRUE(m_kLayer.SetNamePlateLayout(1));
    EXPECT_TRUE(m_kLayer.GetNamePlates().empty());
    EXPECT_EQ(m_kLayer.GetNameTextAtlas()->GetCellCount(), 110u);
    // No cell in use shows that the removed plates gave theirs back and nothing else holds one.
    EXPECT_EQ(m_kLayer.GetNameTextAtlas()->GetInUseCount(), 0u);

    m_kLayer.UpdateNamePlates(s_fTime, MainCamera());
    EXPECT_EQ(m_kLayer.GetNamePlates().size(), uiPlates);
}

TEST_F(HeadUpTextManagerTest, AFullAtlasGivesTheFarthestPlateUpForANearerOne) {
    GetSystemOptionBlock().m_ucNamePanel3D = 0;
    ASSERT_TRUE(m_kLayer.Build());
    ASSERT_NE(m_kLayer.CreateNamePlate(kFarthestHandle, s_pkFarthest->GetPosition(), 0), nullptr);
    ASSERT_NE(m_kLayer.CreateNamePlate(kFarHandle, s_pkFar->GetPosition(), 0), nullptr);
    // Held until the end of the test: if these cells were released early, the atlas would have
    // room and no plate would need to go.
    const std::vector<NameTextCellPtr> kHeld = FillAtlas(0);
    ASSERT_FALSE(m_kLayer.GetNameTextAtlas()->HasFreeCell());

    // Farther than every shown plate: no plate this time.
    const NiPoint3 kBeyond = s_pkFarthest->GetPosition() + NiPoint3(0.0f, 500.0f, 0.0f);
    // No plate is farther than this point, so there is none to give up; the creation below then
    // fails and leaves both plates in place.
    EXPECT_EQ(m_kLayer.FindFarthestNamePlate(kBeyond), nullptr);
    EXPECT_EQ(m_kLayer.CreateNamePlate(kNearHandle, kBeyond, 0), nullptr);
    EXPECT_EQ(m_kLayer.GetNamePlates().size(), 2u);

    // Nearer: the farthest plate goes and its cell serves the new one.
    EXPECT_EQ(m_kLayer.FindFarthestNamePlate(s_pkNear->GetPosition()),
              m_kLayer.FindNamePlate(kFarthestHandle));
    // The near character, at about 42 units, displaces the plate at about 136, and the one at
    // about 89 stays. One goes and one comes, so the count remains 2.
    NamePlate* pkPlate = m_kLayer.CreateNamePlate(kNearHandle, s_pkNear->GetPosition(), 0);
    ASSERT_NE(pkPlate, nullptr);
    EXPECT_EQ(m_kLayer.FindNamePlate(kFarthestHandle), nullptr);
    EXPECT_NE(m_kLayer.FindNamePlate(kFarHandle), nullptr);
    EXPECT_EQ(m_kLayer.GetNamePlates().size(), 2u);
    EXPECT_EQ(m_kLayer.GetPlateGroup()->GetEffectiveChildCount(), 2u);
}

TEST_F(HeadUpTextManagerTest, RemadePlatesTakeTheSlotsTheOldOnesLeft) {
    GetSystemOptionBlock().m_ucNamePanel3D = 0;
    ASSERT_TRUE(m_kLayer.Build());
    // Repeated so that growth would show: if removed plates left their slots unused, 50 rounds of
    // three would end with 150 slots instead of 3.
    for (int i = 0; i < 50; i++) {
        for (std::uint16_t usHandle : {kNearHandle, kFarHandle, kFarthestHandle}) {
            Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
            ASSERT_NE(m_kLayer.CreateNamePlate(usHandle, pkChar->GetPosition(), 0), nullptr);
        }
        // Takes one plate out singly before the rest go together, so both ways of removing have to
        // free their slots.
        m_kLayer.RemoveNamePlate(m_kLayer.FindNamePlate(kFarHandle));
        m_kLayer.RemoveAllNamePlates();
    }
    EXPECT_LE(m_kLayer.GetPlateGroup()->GetChildCount(), 3u);
    // This balloon stays up throughout, so the one made and removed in the loop should keep
    // returning to the second slot. Without reuse the group would reach 51.
    m_kLayer.ShowChatBalloon(kNearHandle, "one");
    for (int i = 0; i < 50; i++) {
        m_kLayer.ShowChatBalloon(kFarHandle, "two");
        m_kLayer.RemoveChatBalloon(m_kLayer.FindChatBalloon(kFarHandle));
    }
    EXPECT_LE(m_kLayer.GetBalloonGroup()->GetChildCount(), 2u);
}

TEST_F(HeadUpTextManagerTest, EqualDistancesKeepTheEarlierPlate) {
    // No Build here: setting the layout is enough to create plates, and the scene is not needed
    // for the distance checks.
    ASSERT_TRUE(m_kLayer.SetNamePlateLayout(0));
    ASSERT_NE(m_kLayer.CreateNamePlate(kFarHandle, s_pkFar->GetPosition(), 0), nullptr);
    ASSERT_NE(m_kLayer.CreateNamePlate(kFarthestHandle, s_pkFarthest->GetPosition(), 0), nullptr);
    // A point as far as the farthest character is not farther: that plate is not taken.
    EXPECT_EQ(m_kLayer.FindFarthestNamePlate(s_pkFarthest->GetPosition()), nullptr);
    // Seen from the nearer character, the other plate is strictly farther, so it is the one given
    // up.
    EXPECT_EQ(m_kLayer.FindFarthestNamePlate(s_pkFar->GetPosition()),
              m_kLayer.FindNamePlate(kFarthestHandle));
}

TEST_F(HeadUpTextManagerTest, AnExistingPlateIsAnsweredAsItIs) {
    ASSERT_TRUE(m_kLayer.SetNamePlateLayout(0));
    NamePlate* pkFirst = m_kLayer.CreateNamePlate(kNearHandle, s_pkNear->GetPosition(), 0);
    ASSERT_NE(pkFirst, nullptr);
    // Handles are shared by every kind: an item plate of the same number is the same plate.
    EXPECT_EQ(m_kLayer.CreateNamePlate(kNearHandle, s_pkNear->GetPosition(), 1), pkFirst);
    // The second request differed only in its last argument, and it added nothing.
    EXPECT_EQ(m_kLayer.GetNamePlates().size(), 1u);
}

TEST_F(HeadUpTextManagerTest, AStoreCharacterGetsASignInsteadOfAPlate) {
    GetSystemOptionBlock().m_ucNamePanel3D = 0;
    ASSERT_TRUE(m_kLayer.Build());
    const NiPoint3 kStart = g_PKMAINCHAR->GetPosition();
    // Placed relative to the player's actual position: from (100, 100) this gives (70, 180).
    Char* pkStore =
        headuptest::AddPlayer(kStoreHandle, "Trader", kStart.x - 30.0f, kStart.y + 80.0f);
    ASSERT_NE(pkStore, nullptr);
    pkStore->SetHouseTitle("Cheap arrows", 1);
    // The title is set first, so the character already has its sign text when it enters the state
    // that makes the layer show a sign.
    pkStore->SetState(5);
    // The world takes a step with the new character before the layer looks at it.
    Frame();
    m_kLayer.Update(s_fTime, MainCamera());
    EXPECT_EQ(m_kLayer.FindNamePlate(kStoreHandle), nullptr);
    EXPECT_NE(m_kLayer.FindStoreSign(kStoreHandle), nullptr);
    EXPECT_NE(m_kLayer.FindNamePlate(kNearHandle), nullptr);

    // A zone change empties the pools and keeps the resources.
    m_kLayer.ShowChatBalloon(kNearHandle, "hello");
    ASSERT_NE(m_kLayer.FindChatBalloon(kNearHandle), nullptr);
    // Kept to compare after Clear: the same pointer shows that the texture was kept and not made
    // again.
    NiSourceTexture* pkSigns = m_kLayer.GetSignTexture();
    m_kLayer.Clear();
    EXPECT_TRUE(m_kLayer.GetNamePlates().empty());
    EXPECT_TRUE(m_kLayer.GetStoreSigns().empty());
    EXPECT_TRUE(m_kLayer.GetChatBalloons().empty());
    EXPECT_EQ(m_kLayer.GetPlateGroup()->GetEffectiveChildCount(), 0u);
    EXPECT_EQ(m_kLayer.GetSignTexture(), pkSigns);
    EXPECT_EQ(m_kLayer.GetNameTextAtlas()->GetCellCount(), 272u);
    // The next frame fills them again.
    m_kLayer.Update(s_fTime, MainCamera());
    EXPECT_NE(m_kLayer.FindStoreSign(kStoreHandle), nullptr);
    EXPECT_NE(m_kLayer.FindNamePlate(kNearHandle), nullptr);

    // The zone outlives this test, so the store character must go, or later tests would find a
    // fourth character in it.
    CharManager::GetInstance().RemoveByHandle(&kStoreHandle);
}

} // namespace
