// The player's own movements and the ground items around it: looting reaches 100.0 but not
// 100.01 and takes the item nearest the camera (the earlier child on a tie); following a still
// character walks only with force and never within 50 units; auto-run's switch and texts; the
// click step's walk to the walk target; the ground item clicked near or far; the automatic loot
// through the loot filter, and its single 4/188 when the bag is full.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_pick_test::GamePickTest;
using game_pick_test::HandleBytes;
using game_pick_test::Place;
using game_request_test::Bytes;
using game_request_test::RunOnPeers;
using net_test::Payload;

// Nothing in these tests places the player, so this pair has to match the position the base
// fixture gives m_kPlayer. Distances, walk goals and the position bytes of the jump test are all
// computed from it.
constexpr float kPlayerX = 600.0f;
constexpr float kPlayerY = 500.0f;

// The handle of the other player the following tests follow.
constexpr std::uint16_t kFollowedHandle = 0x0321;

// The two loot fixtures derive from this class and inherit both static functions. GoogleTest runs
// them around each suite, so the engine library is started and shut down once per fixture class,
// not once per test.
class GameClickTest : public GamePickTest {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }
};

// FollowedPlayer
//   Another player the character manager holds at (x, y), removed again at the end.
class FollowedPlayer {
public:
    // A constructor cannot use the ASSERT macros, because they return from the function. A failed
    // add is therefore recorded with EXPECT, the pointer stays null, and the test has to check
    // Get() before using it.
    FollowedPlayer(float x, float y) {
        PlayerBriefInfo kRecord;
        kRecord.usHandle = kFollowedHandle;
        kRecord.ucState = Char::kStateStanding;
        m_pkChar = CharManager::GetInstance().AddPlayerFromBrief(kRecord);
        EXPECT_NE(m_pkChar, nullptr);
        if (m_pkChar != nullptr) {
            Place(*m_pkChar, x, y);
        }
    }
    // The removal lets a loop create one FollowedPlayer per case, each with the same handle,
    // without the previous one still being held by the manager.
    ~FollowedPlayer() {
        if (m_pkChar != nullptr) {
            CharManager::GetInstance().Remove(m_pkChar);
        }
    }
    // A copy would hold the same pointer, and both destructors would then remove the same
    // character.
    FollowedPlayer(const FollowedPlayer&) = delete;
    FollowedPlayer& operator=(const FollowedPlayer&) = delete;

    // The pointer is only lent: it is valid as long as this object lives, and null if the manager
    // did not add the player.
    Char* Get() const { return m_pkChar; }

private:
    Char* m_pkChar = nullptr;
};

TEST_F(GameClickTest, FollowingAStillCharacterWalksOnlyWithForceAndNeverWithin50) {
    struct Case {
        const char* m_pcName;
        float m_fDistance;
        bool m_bForce;
        bool m_bWalks;
    };
    // The last two rows fix the limit: exactly 50 units still counts as close enough and 50.1 does
    // not. The first two differ only in the force flag, so the flag alone decides whether a still
    // character is walked to.
    const Case akCases[] = {
        {"still, 200 away, not forced", 200.0f, false, false},
        {"still, 200 away, forced", 200.0f, true, true},
        {"50 away, forced", 50.0f, true, false},
        {"50.1 away, forced", 50.1f, true, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The other player stands to the left of ours on the same y, so the walk runs along x
        // only. At 200 away it stands at x = 400, and the goal is 400 plus kFollowDistance, on our
        // side of it.
        FollowedPlayer kOther(kPlayerX - kCase.m_fDistance, kPlayerY);
        ASSERT_NE(kOther.Get(), nullptr);
        // The player is shared by all cases. Without this reset the move command of the forced 200
        // case would still be set in the 50 case, which expects 0.
        m_kPlayer.m_uiCommand = 0;
        m_kPlayer.SetMoveDestination(NiPoint3::ZERO);
        // The first argument lists the messages the client is expected to send. It is empty here,
        // so ordering the walk must not send anything by itself.
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            rkGame.FollowChar(kOther.Get(), kCase.m_bForce, 0.5f);
            // The character stays the followed one even when no walk starts. Being too near or not
            // forced only skips the walk and does not end the following.
            EXPECT_EQ(rkGame.GetFollowChar(), kOther.Get());
        });
        if (kCase.m_bWalks) {
            EXPECT_EQ(m_kPlayer.m_uiCommand, MainChar::kCommandMove);
            // The goal is compared with a tolerance because 600 - 50.1 has no exact float value.
            const NiPoint3 kGoal = m_kPlayer.GetMoveGoal();
            EXPECT_NEAR(kGoal.x, kPlayerX - kCase.m_fDistance + GameFrameWork::kFollowDistance,
                        1e-3f);
            EXPECT_NEAR(kGoal.y, kPlayerY, 1e-3f);
        } else {
            EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
        }
    }
}

TEST_F(GameClickTest, FollowingEndsForThePlayerNothingOrACharacterNoLongerHeld) {
    // This character has a handle but is not added to the character manager, which is what makes
    // it one that is no longer held.
    Char kGone;
    kGone.SetHandle(0x0999);
    Place(kGone, 100.0f, kPlayerY);
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The follow target is set first so that the null seen after the next call proves it was
        // cleared. The two later calls start from null and prove that neither the player nor a
        // null pointer is taken as a new target.
        rkGame.SetFollowChar(&kGone);
        rkGame.FollowChar(&kGone, true, 0.5f);
        EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
        rkGame.FollowChar(&m_kPlayer, true, 0.5f);
        EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
        rkGame.FollowChar(nullptr, true, 0.5f);
        EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
    });
    // The forced call had a character 500 units away, far enough for a walk, so a command of 0
    // shows that the check for a held character comes before any movement.
    EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
}

TEST_F(GameClickTest, AutoRunSwitchesWithItsTextsAndNotWhileAnActionRuns) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        MoveState& rkMove = rkGame.GetMoveState();
        // Point 2 holds the camera's direction and auto-run copies it to point 3. A distinct unit
        // vector is put in beforehand so that the copy can be recognised.
        rkMove.m_akPoints[2] = NiPoint3(0.0f, 1.0f, 0.0f);
        // Auto-run is refused at 0 HP, so the player needs some before the first switch.
        m_kPlayer.SetHP(10);
        rkGame.ToggleAutoRun();
        EXPECT_EQ(rkMove.m_aucFlags[6], 1);
        EXPECT_EQ(rkMove.m_akPoints[3], NiPoint3(0.0f, 1.0f, 0.0f)) << "along the camera";
        rkGame.SetActionState(2);
        rkGame.ToggleAutoRun();
        EXPECT_EQ(rkMove.m_aucFlags[6], 1) << "a skill request holds it";
        rkGame.SetActionState(0);
        rkGame.ToggleAutoRun();
        EXPECT_EQ(rkMove.m_aucFlags[6], 0);
        // Three toggles have run by now but only two lines are expected: the one refused during
        // action state 2 must neither change the flag nor write a text.
        EXPECT_EQ(SystemLines(), (std::vector<std::string>{game_pick_test::kAutoRunOnLine,
                                                           game_pick_test::kAutoRunOffLine}));
        // The flag is 0 at this point, so a toggle that ignored death would turn it to 1 and be
        // noticed.
        m_kPlayer.SetHP(0);
        rkGame.ToggleAutoRun();
        EXPECT_EQ(rkMove.m_aucFlags[6], 0) << "not when dead";
    });
}

TEST_F(GameClickTest, AJumpThatCannotStartStopsThePlayerAndNoneWhileDeadOrCasting) {
    // Three jumps are tried and a single 8/18 with the player's position is expected. The dead and
    // the casting attempt must send nothing, so the one message belongs to the last attempt.
    RunOnPeers({Payload(8, 18, game_pick_test::PositionBytes(kPlayerX, kPlayerY))}, {},
               [&](GameFrameWork& rkGame) {
                   m_kPlayer.SetHP(0);
                   rkGame.JumpPlayer();
                   // Each obstacle is lifted before the next is tested, so every refused jump has
                   // exactly one reason.
                   m_kPlayer.SetHP(10);
                   rkGame.SetActionState(3);
                   rkGame.JumpPlayer();
                   rkGame.SetActionState(0);
                   // Without a built model the jump does not start.
                   rkGame.JumpPlayer();
               });
}

TEST_F(GameClickTest, ANewWalkTargetIsWalkedToAndTheFollowingEnds) {
    Char kOther;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The character serves only as a non-null follow target, so that the walk step can be seen
        // to clear it.
        rkGame.SetFollowChar(&kOther);
        // Point 4 is the walk target. Its height of 3 is there on purpose: the goal checked at the
        // end has z = 0, so the walk takes x and y from the target and drops the height.
        rkGame.GetMoveState().m_akPoints[4] = NiPoint3(640.0f, 520.0f, 3.0f);
        rkGame.ProcessClickStep(2, false, false);
        EXPECT_EQ(rkGame.GetFollowChar(), nullptr);
        // A stop while standing sends nothing.
        rkGame.ProcessClickStep(3, false, false);
    });
    EXPECT_EQ(m_kPlayer.m_uiCommand, MainChar::kCommandMove);
    EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(640.0f, 520.0f, 0.0f));
}

// The ground items: money (item 1302, which always fits the bag) dropped around the player on
// the sample ground model, in the world's ground-item layer.
class GameClickLootTest : public GameClickTest {
protected:
    // The sample files have to be on disk and the client directories pointed at the temporary
    // folder before anything loads a ground model or icon from there.
    void SetUp() override {
        GameClickTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The counted pointer keeps the old converter alive while another one is installed, so
        // that TearDown can put it back.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        m_pkPreviousHooks = SetCharWorldHooks(&CharWorldAnswers::Instance());
        TableWriter kWriter(ItemViewInfoHolder::kVersion);
        TableRecord kRow;
        const Bytes kView =
            SampleGroundItemViewRow(GameFrameWork::kMoneyItemId, 1, kSampleIconSheet, 1.0f);
        kRow.Bytes(kView.data(), kView.size());
        kWriter.AddRecord(kRow);
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        // The && keeps the order: the table is loaded only if it was written.
        ASSERT_TRUE(kWriter.Write(kPath) && ItemViewInfoHolder::Load(kPath.c_str()));
        World& kWorld = World::GetInstance();
        ASSERT_TRUE(kWorld.BuildLayers());
        // The world is a singleton that outlives the test, so a camera made by an earlier test is
        // used again instead of a second one being created.
        if (kWorld.GetMainCamera() == nullptr) {
            ASSERT_TRUE(kWorld.CreateCamera(800.0f, 600.0f));
        }
    }

    // The items are cleared first, while the hooks and the converter they were created under are
    // still installed. The base fixture is torn down last, mirroring SetUp.
    void TearDown() override {
        g_kGroundItems.Clear();
        SetCharWorldHooks(m_pkPreviousHooks);
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        GameClickTest::TearDown();
    }

    // Drop
    //   Money of the handle at (x, y).
    void Drop(std::uint16_t usHandle, float x, float y) {
        // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(g_kGroundItems.Add(GameFrameWork::kMoneyItemId, usHandle, false,
                                       NiPoint3(x, y, 0.0f), false));
    }

    // PutCamera
    //   The world's camera at (x, y, 0).
    static void PutCamera(float x, float y) {
        NiCamera* pkCamera = World::GetInstance().GetMainCamera();
        pkCamera->SetTranslate(NiPoint3(x, y, 0.0f));
        // Setting the translation changes only the local transform. Update carries it into the
        // world transform, without which the camera's world position would still be the old one.
        pkCamera->Update(0.0f);
    }

    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    CharWorldHooks* m_pkPreviousHooks = nullptr;
};

TEST_F(GameClickLootTest, LootingReaches100ButNot100Point01) {
    Drop(0x0101, kPlayerX + 100.01f, kPlayerY);
    // With the camera on the player, the distance to the camera equals the distance to the player,
    // so only the reach decides here.
    PutCamera(kPlayerX, kPlayerY);
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) { rkGame.StartLooting(0); });
    // The first item stays on the ground at 100.01, so the second run also shows that it is passed
    // over in favour of the one at exactly 100.
    Drop(0x0102, kPlayerX, kPlayerY + 100.0f);
    RunOnPeers({Payload(12, 9, HandleBytes(0x0102))}, {},
               [&](GameFrameWork& rkGame) { rkGame.StartLooting(0); });
}

TEST_F(GameClickLootTest, TheItemNearestTheCameraIsTakenAndATieKeepsTheEarlierChild) {
    struct Case {
        const char* m_pcName;
        float m_fCameraX;
        float m_fCameraY;
        std::uint16_t m_usTaken;
    };
    // In the first case the items stand at x = 550 and 660, which is 50 and 60 from the player but
    // 150 and 40 from the camera, so the second wins. In the second case they stand at 550 and 650
    // with the camera 100 off the line, both about 111.8 away, and the first dropped wins.
    const Case akCases[] = {
        {"the second nearer the camera, the first nearer the player", 700.0f, 500.0f, 0x0202},
        {"both as near the camera", 600.0f, 600.0f, 0x0201},
    };
    Drop(0x0201, kPlayerX - 50.0f, kPlayerY);
    Drop(0x0202, kPlayerX + 60.0f, kPlayerY);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // An unanswered pick-up holds back the next one, and no answer arrives in these tests, so
        // the pending mark of the previous case has to be cleared by hand.
        g_kInventory.SetPickUpPending(0);
        // Both at the same distance from the camera in the tie: move the second item there.
        if (kCase.m_fCameraY != kPlayerY) {
            g_kGroundItems.FindByHandle(0x0202)->m_spNode->SetTranslate(
                NiPoint3(kPlayerX + 50.0f, kPlayerY, 0.0f));
        }
        PutCamera(kCase.m_fCameraX, kCase.m_fCameraY);
        RunOnPeers({Payload(12, 9, HandleBytes(kCase.m_usTaken))}, {},
                   [&](GameFrameWork& rkGame) { rkGame.StartLooting(0); });
    }
    // The inventory is global and outlives the fixture, so the mark must not be left for a later
    // test.
    g_kInventory.SetPickUpPending(0);
}

TEST_F(GameClickLootTest, AClickedItemIsPickedUpWithinReachAndWalkedToBeyond) {
    Drop(0x0301, kPlayerX + 125.0f, kPlayerY);
    Drop(0x0302, kPlayerX + 200.0f, kPlayerY);
    // Both items are clicked in one run but one 12/9 is expected: 125 units is within reach, while
    // 200 leads to a walk without a message. The pick-up still pending from the first click does
    // not stop that walk.
    RunOnPeers({Payload(12, 9, HandleBytes(0x0301))}, {}, [&](GameFrameWork& rkGame) {
        rkGame.OnClickGroundItem(g_kGroundItems.FindByHandle(0x0301));
        rkGame.OnClickGroundItem(g_kGroundItems.FindByHandle(0x0302));
    });
    g_kInventory.SetPickUpPending(0);
    // The walk stops 70 short of the far item, on the line toward the player.
    const NiPoint3 kGoal = m_kPlayer.GetMoveGoal();
    // The far item is at x = 800, and 70 short of it is 730, which is the player's 600 plus 130.
    EXPECT_NEAR(kGoal.x, kPlayerX + 130.0f, 1e-3f);
    EXPECT_NEAR(kGoal.y, kPlayerY, 1e-3f);
    EXPECT_EQ(m_kPlayer.m_uiArrivalCommand, 5u);
}

// The automatic loot: ground items of ids with "ItemInfo.brn" rows of item classes 0, 9 and 7
// (and one id without a row), around the player.
class GameAutoLootTest : public GameClickLootTest {
protected:
    static constexpr std::uint16_t kPotion = 1; // class 0, stacks to 10
    static constexpr std::uint16_t kRing = 2;   // class 9
    static constexpr std::uint16_t kShield = 3; // class 7
    static constexpr std::uint16_t kNoRow = 4;  // shown on the ground, without an item row

    void SetUp() override {
        GameClickLootTest::SetUp();
        // The view table is written to the same file as the one the base fixture made, so it
        // replaces the money row with the rows of the four test ids.
        TableWriter kView(ItemViewInfoHolder::kVersion);
        TableWriter kInfo(ItemInfoHolder::kVersion);
        for (const auto& [usId, uiClass] : {std::pair{kPotion, 0u}, std::pair{kRing, 9u},
                                            std::pair{kShield, 7u}, std::pair{kNoRow, 0u}}) {
            TableRecord kViewRow;
            const Bytes kBytes = SampleGroundItemViewRow(usId, 1, kSampleIconSheet, 1.0f);
            kViewRow.Bytes(kBytes.data(), kBytes.size());
            kView.AddRecord(kViewRow);
            if (usId != kNoRow) {
                TableRecord kInfoRow;
                // The id takes the first two bytes of the row, so the zero filling up to the class
                // field is two bytes shorter than the field's offset.
                kInfoRow.U16(usId).Zeros(Item::kClassOffset - 2).U32(uiClass);
                // The stack limit follows the class directly: 10 for the potion and 1 for the
                // others.
                kInfoRow.U32(usId == kPotion ? 10 : 1).Zeros(130);
                kInfo.AddRecord(kInfoRow);
            }
        }
        const std::string kViewPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        const std::string kInfoPath = m_kFolder.PathOf("ItemInfo.brn");
        ASSERT_TRUE(kView.Write(kViewPath) && ItemViewInfoHolder::Load(kViewPath.c_str()));
        ASSERT_TRUE(kInfo.Write(kInfoPath) && ItemInfoHolder::Load(kInfoPath.c_str()));
        g_kInventory.SetPickUpPending(0);
        // With the camera on the player, the items are ranked by their plain distance from the
        // player, which makes the expected order easy to read from the drop positions.
        PutCamera(kPlayerX, kPlayerY);
    }

    void TearDown() override {
        // The bag is emptied while the item table is still loaded, because the items in it were
        // created from that table's rows.
        g_kInventory.ClearBag();
        g_kInventory.SetPickUpPending(0);
        ItemInfoHolder::ReleaseInstance();
        GameClickLootTest::TearDown();
    }

    // DropItem
    //   An item of the id with the handle at (x, y).
    void DropItem(std::uint16_t usId, std::uint16_t usHandle, float x, float y) {
        ASSERT_TRUE(g_kGroundItems.Add(usId, usHandle, false, NiPoint3(x, y, 0.0f), false));
    }

    // FillBag
    //   Every slot of the unlocked bag holds a ring.
    static void FillBag() {
        for (std::uint32_t uiSlot = 0; uiSlot < g_kInventory.GetUnlockedBagSlots(); uiSlot++) {
            ItemRecord kRecord;
            kRecord.m_usItemId = kRing;
            // The factory returns an object that already carries one reference and the smart
            // pointer adds a second. One is given up below, so that only spRing and the bag own
            // the ring.
            NiRefPtr<Item> spRing = Item::CreateFromRecord(kRecord);
            ASSERT_NE(spRing, nullptr);
            spRing->DecRefCount(); // the factory's reference
            g_kInventory.SetBagItem(spRing, uiSlot);
        }
        ASSERT_TRUE(g_kInventory.IsBagFull());
    }
};

TEST_F(GameAutoLootTest, TheFirstItemNearestTheCameraThatTheFilterTakesIsPickedUp) {
    // In the camera's order: no item row, a ring (class 9), a shield (class 7), a potion.
    DropItem(kNoRow, 0x0401, kPlayerX + 10.0f, kPlayerY);
    DropItem(kRing, 0x0402, kPlayerX + 20.0f, kPlayerY);
    DropItem(kShield, 0x0403, kPlayerX + 30.0f, kPlayerY);
    DropItem(kPotion, 0x0404, kPlayerX + 40.0f, kPlayerY);
    struct Case {
        const char* m_pcName;
        bool m_bAutoLoot;
        std::vector<std::uint32_t> m_kRefused;
        std::vector<Bytes> m_kSent;
    };
    // With class 9 refused, for example, the item at 10 is skipped for having no row, the ring at
    // 20 is refused, and the shield at 30 is taken. The first case shows that mode 1 also sends
    // nothing while auto-loot is off.
    const Case akCases[] = {
        {"auto-loot off", false, {}, {}},
        {"every class taken: the row-less item is passed over",
         true,
         {},
         {Payload(12, 9, HandleBytes(0x0402))}},
        {"rings left", true, {9}, {Payload(12, 9, HandleBytes(0x0403))}},
        {"rings and shields left", true, {9, 7}, {Payload(12, 9, HandleBytes(0x0404))}},
        {"nothing taken", true, {0, 7, 9}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        g_kInventory.SetPickUpPending(0);
        m_kPlayer.SetAutoLoot(kCase.m_bAutoLoot);
        // The refusals are set on a filter shared by all cases. Clearing it makes every class
        // accepted again, as the case with no refusals relies on.
        m_kPlayer.GetLootFilter().Clear();
        for (const std::uint32_t uiClass : kCase.m_kRefused) {
            m_kPlayer.GetLootFilter().SetAccepted(uiClass, false);
        }
        RunOnPeers(kCase.m_kSent, {}, [&](GameFrameWork& rkGame) { rkGame.StartLooting(1); });
    }
    // Mode 0 takes the nearest whatever the filter (the row-less item gone, a refused ring).
    g_kGroundItems.Remove(0x0401);
    // The filter still refuses classes 0, 7 and 9 from the last case, so the ring taken next
    // proves that mode 0 does not ask it.
    g_kInventory.SetPickUpPending(0);
    RunOnPeers({Payload(12, 9, HandleBytes(0x0402))}, {},
               [&](GameFrameWork& rkGame) { rkGame.StartLooting(0); });
}

TEST_F(GameAutoLootTest, AFullBagEndsTheLootOnceAndRoomAgainResumesIt) {
    DropItem(kPotion, 0x0501, kPlayerX + 10.0f, kPlayerY);
    m_kPlayer.SetAutoLoot(true);
    FillBag();
    // Three frames with a full bag: one 4/188 with 0, no pick-up.
    RunOnPeers({Payload(4, 188, {0})}, {}, [&](GameFrameWork& rkGame) {
        // The first call sends the message and sets m_bBagFullStop; the flag keeps the two later
        // calls silent.
        for (int iFrame = 0; iFrame < 3; iFrame++) {
            rkGame.UpdateAutoLoot();
        }
    });
    EXPECT_EQ(m_kPlayer.m_bBagFullStop, 1);
    EXPECT_EQ(g_kInventory.GetPickUpPending(), 0);
    // A free slot: the stop clears and the potion is picked up (once: the answer is pending).
    g_kInventory.SetBagItem(nullptr, 0);
    // The first call finds room, clears the stop and asks for the potion. The second finds that
    // request pending and sends nothing, so one 12/9 is expected.
    RunOnPeers({Payload(12, 9, HandleBytes(0x0501))}, {}, [&](GameFrameWork& rkGame) {
        rkGame.UpdateAutoLoot();
        rkGame.UpdateAutoLoot();
    });
    EXPECT_EQ(m_kPlayer.m_bBagFullStop, 0);
    // Full again: another single 4/188.
    g_kInventory.SetPickUpPending(0);
    // The potion is still on the ground because no answer took it away. As the stop was cleared in
    // between, the newly full bag is reported once more.
    FillBag();
    RunOnPeers({Payload(4, 188, {0})}, {}, [&](GameFrameWork& rkGame) {
        rkGame.UpdateAutoLoot();
        rkGame.UpdateAutoLoot();
    });
}

TEST_F(GameAutoLootTest, NothingIsLootedWhileOffOrShownAsAHouseAndLeavingSwitchesItOff) {
    DropItem(kPotion, 0x0601, kPlayerX + 10.0f, kPlayerY);
    // Auto-loot has not been switched on yet, so this run relies on the player starting with it
    // off.
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) { rkGame.UpdateAutoLoot(); });
    m_kPlayer.SetAutoLoot(true);
    m_kPlayer.m_ucState = Char::kHouseStateResting;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) { rkGame.UpdateAutoLoot(); });
    // The house state is left again so that it cannot be the reason for the silence of the last
    // run. There ResetPlayState alone has to switch auto-loot off, with the potion still within
    // reach.
    m_kPlayer.m_ucState = 1;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        rkGame.ResetPlayState();
        rkGame.UpdateAutoLoot();
    });
    EXPECT_FALSE(m_kPlayer.IsAutoLootOn());
}

} // namespace
