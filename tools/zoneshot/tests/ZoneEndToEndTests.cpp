// The sample zone Village01 end to end, as the game runs it: the sample data folder opened
// headless like the client opens it, the world built and the map loaded into it with the
// player's character standing at the map's start point, a monster at the NPC's spot and one at
// the monster's, and a dropped item; then frames of World::Update and World::Render against
// reviewed reference pictures (tests/reference; ZORVIK_UPDATE_REFERENCES=1 rewrites them), the
// player's walks along the world's routes with the gate open and closed, the picks through
// screen points, the minimap area of the start point, the map's music and ambience on the
// sound layer (the deviceless output), a reload in place and the engine's live objects over
// many loads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTableHolders.h"
#include "client/services/KtOrbitCamera.h"
#include "client/services/Name12.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/World.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/DebugOutputCapture.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/sampledata/SampleSounds.h"
#include "tools/sampledata/SampleZone.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

namespace {

using zonetest::Ground;
using zonetest::kHeight;
using zonetest::kWidth;

constexpr float kFrameStep = 1.0f / 30.0f;
// The player's walking speed, units a second.
constexpr float kWalkSpeed = 90.0f;
// The server hours of the game day of four hours: noon and the evening's dusk.
constexpr std::uint8_t kNoonHour = 2;
constexpr std::uint8_t kDuskHour = 3;
// The orbit camera's pitch at the start, degrees.
constexpr float kStartPitch = 35.0f;
// The camera turn (mouse steps of 0.35 degrees) from the start pitch of 35 degrees down to
// 5 degrees below the player's look-at point.
constexpr std::int32_t kLowCameraTurn = -114;
// The handles of the characters and the dropped item.
constexpr std::uint16_t kPlayerHandle = 60000;
constexpr std::uint16_t kNpcHandle = 501;
constexpr std::uint16_t kMonsterHandle = 502;
constexpr std::uint16_t kItemHandle = 601;
constexpr std::uint16_t kItemId = 7;

World& TheWorld() {
    return World::GetInstance();
}

// Every object under a node, the node included.
void CollectObjects(NiAVObject* pkObject, std::set<const NiAVObject*>& rkObjects) {
    if (pkObject == nullptr) {
        return;
    }
    rkObjects.insert(pkObject);
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            CollectObjects(pkNode->GetAt(i), rkObjects);
        }
    }
}

// The objects of the world's layers that a map load fills: the scene, the sky and the two
// collision layers.
std::set<const NiAVObject*> WorldObjects() {
    std::set<const NiAVObject*> kObjects;
    World& kWorld = TheWorld();
    for (NiNode* pkLayer : {kWorld.GetSceneRoot(), kWorld.GetSkyLayer(), kWorld.GetCollisionLayer(),
                            kWorld.GetCollisionLayer2()}) {
        CollectObjects(pkLayer, kObjects);
    }
    return kObjects;
}

class ZoneEndToEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The sound layer plays on the deviceless output, where what plays can be read back.
        s_spZone = std::make_unique<zonetest::SampleZone>(44100);
        std::string kError;
        ASSERT_TRUE(s_spZone->Open(kError)) << kError;
        // The world's orbit keeps its angles from an earlier build in this process; the first
        // update turns it to the start view of a fresh client: facing north, 35 degrees down.
        KtOrbitCamera& kOrbit = TheWorld().GetOrbitCamera();
        kOrbit.SetRates(-kOrbit.GetYaw(), kStartPitch - kOrbit.GetPitch());
        // The player's character exists before the map loads, standing at the start point.
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        // A Fighter of the creation start's look, so that it walks as a drawn character does.
        g_PKMAINCHAR->SetEquipPart(CharAppearance::MakeCreationStart(), nullptr);
        ASSERT_TRUE(g_PKMAINCHAR->BuildModelWithCDNode(true, 0) || g_PKMAINCHAR->GetRootNode());
        g_PKMAINCHAR->PlayIdle(0);
        // The speeds the zone server gives.
        g_PKMAINCHAR->SetWalkSpeed(kWalkSpeed);
        g_PKMAINCHAR->SetRunSpeed(2.0f * kWalkSpeed);
        ASSERT_TRUE(s_spZone->LoadMap(kError)) << kError;
        // The animated objects in their first cycle, which the frames then let go.
        s_uiAnimatedAfterLoad = TheWorld().GetAnimatedObjectCount();
        // The loading framework hands the player's character to the world.
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        g_PKMAINCHAR->StopFade();
        PopulateZone();
        s_bLoaded = s_pkNpc != nullptr && s_pkMonster != nullptr && s_pkItem != nullptr;
    }

    static void TearDownTestSuite() {
        // The dropped items and their cached models go before the renderer does.
        g_kGroundItems.ReleaseAll();
        s_spZone.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_bLoaded) << "the sample zone did not load"; }

    // Frame
    //   One frame of the game's clock: the characters' step, the world's and the sound's.
    static void Frame() {
        s_fTime += kFrameStep;
        zonetest::StepWorld(s_fTime);
        SoundManager::GetInstance().Update(s_fTime, TheWorld().GetMainCamera());
    }

    // PlacePlayer
    //   The player stands still on the ground at (x, y) facing north; the camera eases in.
    static void PlacePlayer(float x, float y) {
        g_PKMAINCHAR->StopMove(false);
        g_PKMAINCHAR->PlaceAt(Ground(x, y));
        g_PKMAINCHAR->SetPosition(Ground(x, y), NiPoint3(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < 30; i++) {
            Frame();
        }
    }

    // PopulateZone
    //   The NPC's and the monster's characters and the dropped item.
    static void PopulateZone() {
        s_pkNpc = zonetest::PlaceMob(kNpcHandle, kSampleZoneNpcX, kSampleZoneNpcY);
        s_pkMonster = zonetest::PlaceMob(kMonsterHandle, kSampleZoneMonsterX, kSampleZoneMonsterY);
        // The ground item's view row: its icon cell on the sample icon sheet, full size.
        const std::string kTable = s_spZone->Folder().PathOf("GroundItemView.brn");
        ASSERT_TRUE(WriteTableRows(kTable, ItemViewInfoHolder::kVersion,
                                   {SampleGroundItemViewRow(kItemId, 1, kSampleIconSheet, 1.0f)}));
        ASSERT_TRUE(ItemViewInfoHolder::Load(kTable.c_str()));
        ASSERT_TRUE(g_kGroundItems.Add(kItemId, kItemHandle, false,
                                       Ground(kSampleZoneItemX, kSampleZoneItemY), false));
        s_pkItem = g_kGroundItems.FindByHandle(kItemHandle);
    }

    // RayThrough
    //   The main camera's ray through the pixel where the world point shows, as a click there
    //   makes it: the pixel's view point on the frustum, then the camera's ray through it.
    static void RayThrough(const NiPoint3& kPoint, NiPoint3& kOrigin, NiPoint3& kDirection) {
        const NiCamera& kCamera = *TheWorld().GetMainCamera();
        const NiPoint3 kAway = kPoint - kCamera.GetWorldLocation();
        const float fDepth = kAway.Dot(kCamera.GetWorldDirection());
        ASSERT_GT(fDepth, 0.0f) << "the point lies in front of the camera";
        const NiFrustum& kFrustum = kCamera.GetViewFrustum();
        const float fViewX = kAway.Dot(kCamera.GetWorldRightVector()) / fDepth;
        const float fViewY = kAway.Dot(kCamera.GetWorldUpVector()) / fDepth;
        // The pixel a player would click, then back to the view plane.
        const float fPixelX = std::floor((fViewX - kFrustum.m_fLeft) /
                                         (kFrustum.m_fRight - kFrustum.m_fLeft) * kWidth) +
                              0.5f;
        const float fPixelY = std::floor((kFrustum.m_fTop - fViewY) /
                                         (kFrustum.m_fTop - kFrustum.m_fBottom) * kHeight) +
                              0.5f;
        ASSERT_TRUE(fPixelX > 0.0f && fPixelX < kWidth && fPixelY > 0.0f && fPixelY < kHeight)
            << "the point shows on the screen at " << fPixelX << ", " << fPixelY;
        kCamera.ViewPointToRay(
            kFrustum.m_fLeft + (kFrustum.m_fRight - kFrustum.m_fLeft) * fPixelX / kWidth,
            kFrustum.m_fTop - (kFrustum.m_fTop - kFrustum.m_fBottom) * fPixelY / kHeight, kOrigin,
            kDirection);
    }

    // Walk
    //   The player walks to the goal along the world's route, frame by frame, at most
    //   uiFrames frames; every frame it stands on the world's ground. The visited points go to
    //   rkTrack. True when it came to rest.
    static bool Walk(float fGoalX, float fGoalY, std::uint32_t uiFrames,
                     std::vector<NiPoint3>& rkTrack) {
        g_PKMAINCHAR->SetMoveDestination(NiPoint3(fGoalX, fGoalY, 0.0f));
        for (std::uint32_t i = 0; i < uiFrames; i++) {
            Frame();
            const NiPoint3 kAt = g_PKMAINCHAR->GetPosition();
            rkTrack.push_back(kAt);
            NiPoint3 kGround = kAt;
            EXPECT_TRUE(TheWorld().GetGroundHeight(kAt.x, kAt.y, kGround));
            EXPECT_NEAR(kAt.z, kGround.z, 0.05f)
                << "frame " << i << " at " << kAt.x << ", " << kAt.y;
            if (i > 2 && !g_PKMAINCHAR->IsMoving()) {
                return true;
            }
        }
        return false;
    }

    static std::unique_ptr<zonetest::SampleZone> s_spZone;
    static bool s_bLoaded;
    static std::uint32_t s_uiAnimatedAfterLoad;
    static float s_fTime;
    static Char* s_pkNpc;
    static Char* s_pkMonster;
    static GroundItemEntry* s_pkItem;
};

std::unique_ptr<zonetest::SampleZone> ZoneEndToEndTest::s_spZone;
bool ZoneEndToEndTest::s_bLoaded = false;
std::uint32_t ZoneEndToEndTest::s_uiAnimatedAfterLoad = 0;
float ZoneEndToEndTest::s_fTime = 0.0f;
Char* ZoneEndToEndTest::s_pkNpc = nullptr;
Char* ZoneEndToEndTest::s_pkMonster = nullptr;
GroundItemEntry* ZoneEndToEndTest::s_pkItem = nullptr;

// The pictures: the start view at noon, after a walk north-east, the start view at dusk, and
// the house between a low camera and the player, faded.
TEST_F(ZoneEndToEndTest, TheVillageIsDrawnAsThePlayerSeesIt) {
    World& kWorld = TheWorld();
    const struct {
        const char* pcReference;
        float x, y;
        NiPoint3 kFacing;
        std::uint8_t ucHour;
        bool bHouseFaded;
    } kViews[] = {
        {"village_start_view_noon", kSampleZoneStartX, kSampleZoneStartY,
         NiPoint3(0.0f, 1.0f, 0.0f), kNoonHour, false},
        {"village_after_walk_north_east", 150.0f, 150.0f, NiPoint3(0.0f, 1.0f, 0.0f), kNoonHour,
         false},
        {"village_start_view_dusk", kSampleZoneStartX, kSampleZoneStartY,
         NiPoint3(0.0f, 1.0f, 0.0f), kDuskHour, false},
        {"village_house_faded_before_player", kSampleZoneHouseX, kSampleZoneHouseY + 100.0f,
         NiPoint3(0.0f, 1.0f, 0.0f), kNoonHour, true},
    };
    for (const auto& kView : kViews) {
        SCOPED_TRACE(kView.pcReference);
        KtSessionInfo::Get().SetServerTime(kView.ucHour, 0, 0, 0.0f);
        if (std::string(kView.pcReference) == "village_after_walk_north_east") {
            PlacePlayer(kSampleZoneStartX, kSampleZoneStartY);
            std::vector<NiPoint3> kTrack;
            EXPECT_TRUE(Walk(kView.x, kView.y, 300, kTrack));
        } else {
            PlacePlayer(kView.x, kView.y);
        }
        g_PKMAINCHAR->SetPosition(g_PKMAINCHAR->GetPosition(), kView.kFacing);
        // Looking up at the player from low behind the house, and back to the usual pitch.
        const std::int32_t iTurn = kView.bHouseFaded ? kLowCameraTurn : 0;
        kWorld.RotateCamera(0, iTurn);
        for (int i = 0; i < 30; i++) {
            Frame();
        }
        const bool bFaded = !kWorld.GetFadedOccluders().empty();
        EXPECT_EQ(bFaded, kView.bHouseFaded);
        d3d9test::RgbaImage kImage;
        zonetest::DrawWorld(s_spZone->Session(), kImage);
        ASSERT_EQ(kImage.Width, kWidth);
        if (std::string(kView.pcReference) == "village_start_view_noon") {
            // What a player sees at the start: the sky, the lit grass, the dirt road, the
            // house's red roof and pale walls, the pond under the bridge.
            const struct {
                const char* pcWhat;
                std::uint32_t uiX, uiY;
                int aiRgb[3];
            } kSpots[] = {
                {"sky", 10, 10, {140, 179, 242}},     {"grass", 80, 200, {65, 128, 47}},
                {"road", 172, 200, {136, 103, 64}},   {"roof", 193, 124, {183, 61, 48}},
                {"walls", 192, 140, {229, 183, 127}}, {"pond", 110, 160, {41, 81, 142}},
            };
            for (const auto& kSpot : kSpots) {
                const std::uint8_t* pucPixel = kImage.At(kSpot.uiX, kSpot.uiY);
                for (int c = 0; c < 3; c++) {
                    EXPECT_NEAR(pucPixel[c], kSpot.aiRgb[c], 16)
                        << kSpot.pcWhat << " channel " << c;
                }
            }
        }
        EXPECT_TRUE(d3d9test::MatchesReference(kImage, kView.pcReference, 4));
        kWorld.RotateCamera(0, -iTurn);
    }
}

TEST_F(ZoneEndToEndTest, TheZoneLoadsWithItsCharactersOnTheGround) {
    World& kWorld = TheWorld();
    EXPECT_EQ(kWorld.GetLoadedGroundObjectCount(), kSampleZoneGroundCount);
    EXPECT_EQ(kWorld.GetLoadedPlacementCount(), kSampleZonePlacedCount);
    EXPECT_EQ(s_uiAnimatedAfterLoad, kSampleZoneAnimatedCount);
    PlacePlayer(kSampleZoneStartX, kSampleZoneStartY);
    for (int i = 0; i < 10; i++) {
        Frame();
    }
    const struct {
        const char* pcWhat;
        NiPoint3 kAt;
        float x, y;
    } kCases[] = {
        {"player", g_PKMAINCHAR->GetPosition(), kSampleZoneStartX, kSampleZoneStartY},
        {"NPC", s_pkNpc->GetPosition(), kSampleZoneNpcX, kSampleZoneNpcY},
        {"monster", s_pkMonster->GetPosition(), kSampleZoneMonsterX, kSampleZoneMonsterY},
        {"item", s_pkItem->m_spNode->GetTranslate(), kSampleZoneItemX, kSampleZoneItemY},
    };
    for (const auto& kCase : kCases) {
        EXPECT_NEAR(kCase.kAt.x, kCase.x, 0.01f) << kCase.pcWhat;
        EXPECT_NEAR(kCase.kAt.y, kCase.y, 0.01f) << kCase.pcWhat;
        EXPECT_NEAR(kCase.kAt.z, Ground(kCase.x, kCase.y).z, 0.05f) << kCase.pcWhat;
        EXPECT_NEAR(kCase.kAt.z, SampleZoneGroundHeight(kCase.x, kCase.y), 0.5f) << kCase.pcWhat;
    }
    EXPECT_EQ(s_pkMonster->GetRootNode()->GetParent(), kWorld.GetCharLayer())
        << "the monster is in view";
    EXPECT_EQ(s_pkItem->m_spNode->GetParent(), kWorld.GetGroundItemLayer());
}

TEST_F(ZoneEndToEndTest, ThePlayerWalksThroughTheOpenGateAndToItsNearestCellWhenClosed) {
    World& kWorld = TheWorld();
    const struct {
        const char* pcWhat;
        std::uint8_t ucFlag;
        bool bReaches;
    } kCases[] = {
        {"open", kSampleZoneDoorOpenFlag, true},
        {"closed", kSampleZoneDoorClosedFlag, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ASSERT_TRUE(kWorld.ApplyDoorBlock(kSampleZoneDoorName, kCase.ucFlag));
        float afPoints[64];
        std::uint32_t uiCount = 0;
        bool bReaches = false;
        ASSERT_TRUE(kWorld.FindPath(kSampleZoneGapWestX, kSampleZoneGapY, kSampleZoneGapEastX,
                                    kSampleZoneGapY, 32, afPoints, uiCount, bReaches));
        EXPECT_EQ(bReaches, kCase.bReaches);
        PlacePlayer(kSampleZoneGapWestX, kSampleZoneGapY);
        std::vector<NiPoint3> kTrack;
        EXPECT_TRUE(Walk(kSampleZoneGapEastX, kSampleZoneGapY, 300, kTrack));
        const NiPoint3 kEnd = g_PKMAINCHAR->GetPosition();
        if (kCase.bReaches) {
            EXPECT_NEAR(kEnd.x, kSampleZoneGapEastX, 1.0f);
            EXPECT_NEAR(kEnd.y, kSampleZoneGapY, 1.0f);
        } else {
            // The last waypoint of the route: a free cell west of the wall, as near to the goal
            // as any the route reaches.
            EXPECT_LT(kEnd.x, kSampleZoneWallColumn * 6.25f);
            EXPECT_NEAR(kEnd.x, afPoints[2 * (uiCount - 1)], 1.0f);
            EXPECT_NEAR(kEnd.y, afPoints[2 * (uiCount - 1) + 1], 1.0f);
            EXPECT_FALSE(kWorld.IsBlocked(kEnd.x, kEnd.y));
        }
        for (const NiPoint3& kAt : kTrack) {
            EXPECT_FALSE(kWorld.IsBlocked(kAt.x, kAt.y)) << kAt.x << ", " << kAt.y;
        }
    }
    ASSERT_TRUE(kWorld.ApplyDoorBlock(kSampleZoneDoorName, kSampleZoneDoorOpenFlag));
}

TEST_F(ZoneEndToEndTest, ThePlayerClimbsTheHillAndCrossesTheBridgeOnItsDeck) {
    // Up the hill: the track rises to its top.
    PlacePlayer(kSampleZoneHillX + 40.0f, kSampleZoneHillY - 30.0f);
    std::vector<NiPoint3> kTrack;
    EXPECT_TRUE(Walk(kSampleZoneHillX, kSampleZoneHillY, 300, kTrack));
    ASSERT_FALSE(kTrack.empty());
    EXPECT_GT(kTrack.back().z, kTrack.front().z + kSampleZoneHillRise * 0.5f);

    // Over the bridge along its middle: on the deck, above the terrain and the pond.
    const float fMiddleY = 0.5f * (kSampleZoneBridgeY0 + kSampleZoneBridgeY1);
    PlacePlayer(kSampleZoneBridgeX0 - 6.0f, fMiddleY);
    kTrack.clear();
    EXPECT_TRUE(Walk(kSampleZoneBridgeX1 + 6.0f, fMiddleY, 300, kTrack));
    std::uint32_t uiOnDeck = 0;
    for (const NiPoint3& kAt : kTrack) {
        if (kAt.x > kSampleZoneBridgeX0 + 4.0f && kAt.x < kSampleZoneBridgeX1 - 4.0f) {
            uiOnDeck++;
            EXPECT_GT(kAt.z, SampleZoneGroundHeight(kAt.x, kAt.y) + 3.0f) << kAt.x;
            EXPECT_GT(kAt.z, kSampleZonePondHeight) << kAt.x;
        }
    }
    EXPECT_GT(uiOnDeck, 5u);
}

TEST_F(ZoneEndToEndTest, RaysThroughTheScreenPickTheMonsterTheItemAndTheGround) {
    PlacePlayer(kSampleZoneStartX, kSampleZoneStartY);
    World& kWorld = TheWorld();
    NiPoint3 kOrigin;
    NiPoint3 kDirection;

    Char* pkChar = nullptr;
    GroundItemEntry* pkItem = nullptr;
    std::uint16_t usObject = 0;

    // The monster's middle: its pick sphere.
    RayThrough(s_pkMonster->GetPosition() + NiPoint3(0.0f, 0.0f, kCharPickRadius), kOrigin,
               kDirection);
    EXPECT_EQ(kWorld.PickTarget(kOrigin, kDirection, pkChar, pkItem, usObject), World::kPickChar);
    EXPECT_EQ(pkChar, s_pkMonster);

    // The item's square on the ground.
    RayThrough(s_pkItem->m_spNode->GetTranslate() + NiPoint3(0.0f, 0.0f, 0.5f), kOrigin,
               kDirection);
    pkChar = nullptr;
    EXPECT_EQ(kWorld.PickTarget(kOrigin, kDirection, pkChar, pkItem, usObject),
              World::kPickGroundItem);
    EXPECT_EQ(pkItem, s_pkItem);

    // Open ground between the camera and the start point, south-east of it (the ground
    // beyond the player has characters standing before it): the click's point lies on the
    // terrain.
    const NiPoint3 kOpen = Ground(kSampleZoneStartX + 15.0f, kSampleZoneStartY - 35.0f);
    RayThrough(kOpen, kOrigin, kDirection);
    NiPoint3 kGround(0.0f, 0.0f, -1000.0f);
    EXPECT_EQ(kWorld.PickForClick(kOrigin, kDirection, pkChar, kGround, pkItem, usObject),
              World::kPickGround);
    EXPECT_NEAR(kGround.x, kOpen.x, 1.0f);
    EXPECT_NEAR(kGround.y, kOpen.y, 1.0f);
    EXPECT_NEAR(kGround.z, Ground(kGround.x, kGround.y).z, 0.05f);
}

TEST_F(ZoneEndToEndTest, TheStartPointLiesInTheFirstMiniMapArea) {
    World& kWorld = TheWorld();
    // The load's own minimap, and again from the start point, naming the picture it reads.
    EXPECT_EQ(kWorld.GetMiniMapArea(), 1);
    PlacePlayer(kSampleZoneStartX, kSampleZoneStartY);
    DebugOutputCapture kOutput;
    EXPECT_TRUE(kWorld.LoadMiniMap());
    EXPECT_EQ(kWorld.GetMiniMapArea(), 1);
    EXPECT_EQ(kWorld.GetMiniMapAreaCount(), 2);
    EXPECT_NE(kOutput.Text().find("minimap\\Village01_1.dds"), std::string::npos) << kOutput.Text();
    NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(kWorld.GetMiniMapTexture());
    ASSERT_NE(pkTexture, nullptr);
    ASSERT_NE(pkTexture->GetSourcePixelData(), nullptr);
    EXPECT_EQ(pkTexture->GetSourcePixelData()->GetWidth(), 32u) << "not the blank picture";
}

TEST_F(ZoneEndToEndTest, TheMusicPlaysAndTheEmittersLoopWhileThePlayerStandsInThem) {
    using soundtest::SoundLayerScope;
    SoundManager& kSound = SoundManager::GetInstance();
    ASSERT_TRUE(kSound.IsEnabled());
    PlacePlayer(kSampleZoneStartX, kSampleZoneStartY);
    // The map's one track, asked for by the map's music.
    ASSERT_NE(kSound.GetMusicPlayer(), nullptr);
    EXPECT_STREQ(kSound.GetMusicPlayer()->GetCurrentName(), kSampleMusicTrack);
    EXPECT_EQ(kSound.GetMusicPlayer()->GetMapId(), 1u);
    EXPECT_TRUE(SoundLayerScope::IsPlaying(kSampleMusicTrack));
    // The table's two emitters, neither playing at the start point.
    ASSERT_EQ(kSound.GetAmbienceChannel()->GetEmitters().size(), kSampleAmbienceEmitterCount);
    EXPECT_FALSE(SoundLayerScope::IsPlaying(kSampleAmbiencePlainSound));
    EXPECT_FALSE(SoundLayerScope::IsPlaying(kSampleAmbiencePositionedSound));

    const struct {
        const char* pcSound;
        const char* pcOther;
        float x, y;
        bool bPositioned;
    } kEmitters[] = {
        {kSampleAmbiencePlainSound, kSampleAmbiencePositionedSound, kSampleAmbiencePlainX,
         kSampleAmbiencePlainY, false},
        {kSampleAmbiencePositionedSound, kSampleAmbiencePlainSound, kSampleAmbiencePositionedX,
         kSampleAmbiencePositionedY, true},
    };
    for (const auto& kEmitter : kEmitters) {
        std::vector<NiPoint3> kTrack;
        ASSERT_TRUE(Walk(kEmitter.x, kEmitter.y, 600, kTrack)) << kEmitter.pcSound;
        EXPECT_EQ(SoundLayerScope::CountPlaying(kEmitter.pcSound), 1u) << kEmitter.pcSound;
        EXPECT_FALSE(SoundLayerScope::IsPlaying(kEmitter.pcOther)) << kEmitter.pcSound;
        if (kEmitter.bPositioned) {
            // Placed at the emitter's centre at the player's height, heard up to its radius.
            const RecyclingSoundPool& kPool = kSound.GetAmbienceChannel()->GetPositionedPool();
            ASSERT_EQ(kPool.GetPlayingCount(), 1u);
            NiAudioSource* pkSource = kPool.GetPlayingList().GetHead();
            float fMin = 0.0f;
            float fMax = 0.0f;
            pkSource->GetMinMaxDistance(fMin, fMax);
            EXPECT_FLOAT_EQ(fMax, kSampleAmbiencePositionedRadius);
            EXPECT_FLOAT_EQ(fMin, kSampleAmbiencePositionedRadius * 20.0f / 256.0f);
            EXPECT_NEAR(pkSource->GetWorldTranslate().x, kSampleAmbiencePositionedX, 0.01f);
            EXPECT_NEAR(pkSource->GetWorldTranslate().y, kSampleAmbiencePositionedY, 0.01f);
        }
        // Standing on, the loop plays on; walking back to the start stops it.
        for (int i = 0; i < 10; i++) {
            Frame();
        }
        EXPECT_EQ(SoundLayerScope::CountPlaying(kEmitter.pcSound), 1u) << kEmitter.pcSound;
        ASSERT_TRUE(Walk(kSampleZoneStartX, kSampleZoneStartY, 600, kTrack)) << kEmitter.pcSound;
        EXPECT_FALSE(SoundLayerScope::IsPlaying(kEmitter.pcSound)) << kEmitter.pcSound;
    }
    // The music went on all along: played once, it has not been heard to its end.
    EXPECT_TRUE(SoundLayerScope::IsPlaying(kSampleMusicTrack));
}

TEST_F(ZoneEndToEndTest, AReloadInPlaceKeepsEveryModel) {
    World& kWorld = TheWorld();
    Frame();
    const std::set<const NiAVObject*> kBefore = WorldObjects();
    const std::uint32_t uiPlaced = kWorld.GetLoadedPlacementCount();
    ASSERT_TRUE(kWorld.LoadMap(true));
    Frame();
    const std::set<const NiAVObject*> kAfter = WorldObjects();
    EXPECT_EQ(kAfter.size(), kBefore.size());
    EXPECT_TRUE(kAfter == kBefore) << "the same objects stay in the layers";
    EXPECT_EQ(kWorld.GetLoadedPlacementCount(), uiPlaced);
}

TEST_F(ZoneEndToEndTest, AHundredLoadsLeaveTheLiveObjectsOfOne) {
    std::string kError;
    const auto Load = [&kError]() {
        const bool bLoaded = s_spZone->Session().LoadZone(Name12(kSampleZoneMapName), kError);
        // The loading framework hands the player back to the world; two frames follow.
        TheWorld().AddCharNode(g_PKMAINCHAR);
        Frame();
        Frame();
        return bLoaded;
    };
    // The first load also lets go of what the suite's own start left (its characters' first
    // frames); from then on every load leaves what the one before it left.
    ASSERT_TRUE(Load()) << kError;
    ASSERT_TRUE(Load()) << kError;
    const std::uint32_t uiAfterOne = NiRefObject::GetLiveObjectCount();
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(Load()) << i << kError;
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiAfterOne);
}

} // namespace
