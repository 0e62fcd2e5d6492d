// The department-8 act messages on a flat terrain built in code: other characters walking and
// running at the server's pace, the player's server moves and placements, path messages, the
// blocked player's run, states, speeds, house mode, mounts, the casting bar and the result
// codes, and the message table's cases for them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>


#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/MainChar.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameBodyWriter.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/services/DisplayText.h"
#include "client/services/RouteGraph.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The terrain: 9 x 9 samples 64 units apart at kGroundZ, spanning (0, 0) to (512, 512).
constexpr std::uint32_t kTerrainSamples = 9;
constexpr float kTerrainQuad = 64.0f;
// Unlike the 33 that the placement test starts the player at and the 3 of the queued point in the
// walk test, so a z of 7 in a result shows that the ground's height was taken.
constexpr float kGroundZ = 7.0f;
constexpr float kTop = 1000.0f;
// A point off the terrain, where the world has no ground.
constexpr std::uint32_t kOffGround = 900;

constexpr std::uint16_t kOwnHandle = 77;
// Must differ from kOwnHandle, and from the 999 that the last fixture test uses for a character
// nobody holds.
constexpr std::uint16_t kOtherHandle = 1234;

// The walk and run messages.
constexpr std::uint16_t kWalkCommand = 24;
constexpr std::uint16_t kRunCommand = 26;

// The bodies are put together field by field.
using Writer = game_body_test::BodyWriter;

// A player's character whose blocking counters a test can raise.
class BlockablePlayer : public MainChar {
public:
    // Sets both counters outright instead of adding to them, so each row of a case table also
    // clears what the row before it left.
    void SetBlocking(std::uint32_t uiEffect38, std::uint32_t uiKind335) {
        m_uiAbEffect38Count = uiEffect38;
        m_uiAbKind335Count = uiKind335;
    }
};

// Quad
//   Two triangles over [x0, x1] x [y0, y1] at height z, facing up.
NiRefPtr<NiTriShape> Quad(float fX0, float fY0, float fX1, float fY1, float z) {
    // The corners run counterclockwise seen from above, which makes both triangles face +z; they
    // share the diagonal from corner 0 to corner 2. Both arrays come from new[] and are handed to
    // the shape's data, so nothing here deletes them.
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(fX0, fY0, z), NiPoint3(fX1, fY0, z),
                                         NiPoint3(fX1, fY1, z), NiPoint3(fX0, fY1, z)};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusList));
}

// Gives each test a flat, unblocked world, a player with a known handle and its own GameFrameWork.
// The world, the character manager, the hooks and g_PKMAINCHAR are global and outlive a test, so
// whatever SetUp or a test puts into them has to be taken out again in TearDown.
class GameActMoveTest : public ::testing::Test {
protected:
    // The order matters: the layers are built and emptied before BuildTerrain hangs its node in
    // one of them, and the ground, the block bitmap and the hooks are in place before the player
    // is created.
    void SetUp() override {
        World& kWorld = World::GetInstance();
        kWorld.BuildLayers();
        kWorld.ClearLayers(true);
        kWorld.SetTopHeight(kTop);
        // Created only when there is none, so a picker that an earlier test left in the world is
        // used again.
        if (kWorld.GetPicker() == nullptr) {
            kWorld.CreatePicker();
        }
        BuildTerrain();
        // Nothing blocked over the terrain and beyond: 96 rows of 96 cells of 6.25 units.
        ASSERT_TRUE(kWorld.SetBlockBitmap(12, 96, Bytes(12 * 96, 0)));
        // The call returns the hooks that were set before; they are kept so that TearDown can put
        // them back.
        m_pkPreviousHooks = SetCharWorldHooks(&CharWorldAnswers::Instance());
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
    }

    // Undoes SetUp roughly backwards: the characters go first, while the hooks and the world they
    // were made with are still there. m_pkOther is still null in a test that never called
    // AddOther, so this relies on Remove accepting null.
    void TearDown() override {
        CharManager::GetInstance().Remove(m_pkOther);
        m_pkPlayerScope.reset();
        SetCharWorldHooks(m_pkPreviousHooks);
        World& kWorld = World::GetInstance();
        kWorld.ClearLayers(true);
        kWorld.ClearBlockBitmap();
        kWorld.SetTopHeight(0.0f);
        // Only the route failure check creates a graph, but it is released here so that it goes
        // even when that test ends early.
        ReleaseRouteGraph();
    }

    // BuildTerrain
    //   The world's terrain as a map load leaves it: the height grid at kGroundZ and its node.
    void BuildTerrain() {
        KtRdTerrain* pkTerrain = World::GetInstance().GetTerrain();
        ASSERT_NE(pkTerrain, nullptr);
        // The sample counts are held twice, as the grid's width and height and as the vertex
        // dimensions; both have to say 9 for the grid to be consistent.
        pkTerrain->m_uiWidth = pkTerrain->m_uiHeight = kTerrainSamples;
        pkTerrain->m_kVertexDims.m_uiColumns = pkTerrain->m_kVertexDims.m_uiRows = kTerrainSamples;
        pkTerrain->m_fQuadWidth = pkTerrain->m_fQuadHeight = kTerrainQuad;
        // One height for each sample, 9 x 9 = 81 floats, all the same, so every point over the
        // grid has its ground at kGroundZ however it is interpolated.
        pkTerrain->m_pfHeights = std::make_unique<float[]>(kTerrainSamples * kTerrainSamples);
        for (std::uint32_t ui = 0; ui < kTerrainSamples * kTerrainSamples; ui++) {
            pkTerrain->m_pfHeights[ui] = kGroundZ;
        }
        pkTerrain->m_spRootNode = new NiNode;
        // Nine samples enclose eight quads: 64 * (9 - 1) = 512, not 576.
        const float fSide = kTerrainQuad * (kTerrainSamples - 1);
        // A single quad is enough for a flat ground. It lies at the same height as the samples, so
        // the mesh and the height grid give the same answer.
        pkTerrain->m_spRootNode->AttachChild(Quad(0.0f, 0.0f, fSide, fSide, kGroundZ));
        World::GetInstance().GetTerrainLayer()->AttachChild(pkTerrain->m_spRootNode);
    }

    // AddOther
    //   Another player at (x, y), the one the tests move; replaces the one before.
    Char& AddOther(std::uint32_t uiX, std::uint32_t uiY) {
        // The new character gets the same handle as the old one, so the old one must go first or
        // two would answer to kOtherHandle. A reference returned by an earlier call must not be
        // used after this.
        if (m_pkOther != nullptr) {
            CharManager::GetInstance().Remove(m_pkOther);
        }
        PlayerBriefBuilder kBrief;
        kBrief.Handle(kOtherHandle).Name("Other").Position(uiX, uiY).State(1).Class(1);
        m_pkOther = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                 kBrief.Bytes().size());
        // EXPECT and not ASSERT, because ASSERT returns without a value and compiles only in a
        // function returning void.
        EXPECT_NE(m_pkOther, nullptr);
        return *m_pkOther;
    }

    // Hands one department-8 message to the game and returns what OnNetMessage reports, which the
    // tests compare with the body's length. An empty body goes in as a null pointer with size 0,
    // as for message 66.
    std::uint32_t Send(std::uint16_t usCommand, const Bytes& kBody) {
        return m_kGame.OnNetMessage(8, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                    kBody.empty() ? nullptr : kBody.data());
    }

    // Walk / Run body: handle, from, to, speed.
    static Bytes MoveBody(std::uint16_t usHandle, std::uint32_t uiFromX, std::uint32_t uiFromY,
                          std::uint32_t uiToX, std::uint32_t uiToY, std::uint16_t usSpeed) {
        // 2 + 4 * 4 + 2 = 20 bytes, the least body the message table asks for with 24 and 26 and
        // the result the walk and run tests expect from Send.
        return Writer()
            .U16(usHandle)
            .U32(uiFromX)
            .U32(uiFromY)
            .U32(uiToX)
            .U32(uiToY)
            .U16(usSpeed)
            .Get();
    }

    GameFrameWork m_kGame;
    // Held by pointer so that TearDown can end the player's life before it restores the hooks,
    // instead of leaving it to the fixture's destructor.
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    // Not owned here: the character manager makes and removes it. Null until AddOther runs.
    Char* m_pkOther = nullptr;
    CharWorldHooks* m_pkPreviousHooks = nullptr;
};

// The expected speed is the message's speed times d1 / d2, where d1 is what the character itself
// has left to the target and d2 the distance from the message's starting point. From x = 0 at
// speed 150 that is 150 * 300 / 400 = 112.5. With d2 = 0 there is no ratio to take, and speed 0
// would never arrive, so both fall back to the default speed.
TEST_F(GameActMoveTest, OthersWalkAndRunAtTheServersPace) {
    const float fWalk = g_fDefaultWalkSpeed;
    const float fRun = g_fDefaultRunSpeed;
    // The other character stands at (100, 100); the target lies 300 ahead at (400, 100).
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        std::uint32_t uiStartFlags;
        std::uint32_t uiFromX;
        std::uint16_t usSpeed;
        float fSpeed;
        std::uint32_t uiFlags;
    } kCases[] = {
        // d1 = 300, d2 = 400: three quarters of the server's speed covers the rest in the server's
        // time.
        {"a walk from further back", kWalkCommand, 0, 0, 120, 90.0f, 0},
        {"a walk from where it stands", kWalkCommand, 0, 100, 120, 120.0f, 0},
        {"d2 = 0 walks at the default speed", kWalkCommand, 0, 400, 120, fWalk, 0},
        {"speed 0 walks at the default speed", kWalkCommand, 0, 0, 0, fWalk, 0},
        {"a walk while running switches to walking", kWalkCommand, 1, 100, 90, 90.0f, 0},
        {"a run while walking switches to running", kRunCommand, 0, 100, 150, 150.0f, 1},
        {"a run while running", kRunCommand, 1, 0, 150, 112.5f, 1},
        {"d2 = 0 runs at the default speed", kRunCommand, 1, 400, 150, fRun, 1},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Char& kOther = AddOther(100, 100);
        // A move flag of 1 means running and 0 walking; starting from either shows that the
        // message's own kind decides the flag afterwards.
        kOther.SetMoveFlags(kCase.uiStartFlags);
        // Puts something in the queue first, so that finding it empty after the message proves it
        // was cleared.
        kOther.QueueMovePoint(NiPoint3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(Send(kCase.usCommand,
                       MoveBody(kOtherHandle, kCase.uiFromX, 100, 400, 100, kCase.usSpeed)),
                  20u);
        EXPECT_TRUE(kOther.m_kMovePoints.empty()) << "the queued points are dropped";
        EXPECT_EQ(kOther.GetMoveFlags(), kCase.uiFlags);
        const bool bWalk = kCase.usCommand == kWalkCommand;
        // Only the speed belonging to the message's kind is compared; the other one is left
        // unchecked.
        EXPECT_FLOAT_EQ(bWalk ? kOther.GetWalkSpeed() : kOther.GetRunSpeed(), kCase.fSpeed);
        ASSERT_TRUE(kOther.m_kMover.IsActive());
        EXPECT_FLOAT_EQ(kOther.m_kMover.GetTarget().x, 400.0f);
        EXPECT_FLOAT_EQ(kOther.m_kMover.GetTarget().y, 100.0f);
    }

    // A target without ground still moves the character (at its own height).
    Char& kOther = AddOther(100, 100);
    // x = 900 lies beyond the terrain's edge at 512. A walk or run still starts there, unlike a
    // path message, which stops at such a point.
    Send(kWalkCommand, MoveBody(kOtherHandle, 100, 100, kOffGround, 100, 50));
    ASSERT_TRUE(kOther.m_kMover.IsActive());
    EXPECT_FLOAT_EQ(kOther.m_kMover.GetTarget().x, static_cast<float>(kOffGround));
}

// The message is still taken in full, 20 bytes, but must not reach the player. Starting with the
// running flag makes a walk that got through visible as a 0, and a run that got through would show
// in the active mover.
TEST_F(GameActMoveTest, AWalkForThePlayersOwnHandleChangesNothing) {
    MainChar& kPlayer = *g_PKMAINCHAR;
    kPlayer.SetPositionDirect(NiPoint3(100.0f, 100.0f, kGroundZ));
    kPlayer.SetMoveFlags(1);
    const float fWalk = kPlayer.GetWalkSpeed();
    for (std::uint16_t usCommand : {kWalkCommand, kRunCommand}) {
        SCOPED_TRACE(usCommand);
        EXPECT_EQ(Send(usCommand, MoveBody(kOwnHandle, 0, 100, 400, 100, 120)), 20u);
        EXPECT_FALSE(kPlayer.m_kMover.IsActive());
        EXPECT_EQ(kPlayer.GetMoveFlags(), 1u);
        EXPECT_FLOAT_EQ(kPlayer.GetWalkSpeed(), fWalk);
    }
}

TEST_F(GameActMoveTest, PathMessagesQueueGroundPointsUntilOneHasNone) {
    // Builds a path body: handle, speed 80, one byte, the point count, then the coordinates. The
    // count is given apart from the coordinates so that a body can claim more points than it
    // holds.
    const auto Path = [](std::uint8_t ucCount, std::vector<std::uint32_t> kCoords) {
        Writer kBody;
        kBody.U16(kOtherHandle).U16(80).U8(0).U8(ucCount);
        for (std::uint32_t ui : kCoords) {
            kBody.U32(ui);
        }
        return kBody.Get();
    };
    // bSpeeds is false where a point without ground ends the message early: the speeds are set
    // only once the points have been gone through. The last row claims 5 points but holds 5
    // coordinates, 20 bytes; two points use 16 of them and the 4 left over make no third.
    const struct {
        const char* pcWhat;
        Bytes kBody;
        std::vector<NiPoint3> kQueued;
        bool bSpeeds;
    } kCases[] = {
        {"0 points only set the speeds", Path(0, {}), {}, true},
        {"two grounded points",
         Path(2, {200, 100, 300, 150}),
         {NiPoint3(200, 100, kGroundZ), NiPoint3(300, 150, kGroundZ)},
         true},
        {"a second point without ground stops after the first",
         Path(2, {200, 100, kOffGround, 150}),
         {NiPoint3(200, 100, kGroundZ)},
         false},
        {"a first point without ground queues nothing", Path(1, {kOffGround, 100}), {}, false},
        {"a count beyond the body reads the points it holds",
         Path(5, {200, 100, 300, 150, 400}),
         {NiPoint3(200, 100, kGroundZ), NiPoint3(300, 150, kGroundZ)},
         true},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Char& kOther = AddOther(100, 100);
        // Two different values, neither of them 80, so that an untouched speed can be told from a
        // set one and the walk speed from the run speed.
        kOther.SetWalkSpeed(10.0f);
        kOther.SetRunSpeed(20.0f);
        EXPECT_EQ(Send(106, kCase.kBody), kCase.kBody.size());
        // Has to stop the test on a difference, since the loop below steps through both lists
        // together and would run past the end of a shorter queue.
        ASSERT_EQ(kOther.m_kMovePoints.size(), kCase.kQueued.size());
        auto kIt = kOther.m_kMovePoints.begin();
        for (const NiPoint3& kPoint : kCase.kQueued) {
            EXPECT_EQ(*kIt, kPoint);
            ++kIt;
        }
        EXPECT_FLOAT_EQ(kOther.GetWalkSpeed(), kCase.bSpeeds ? 80.0f : 10.0f);
        EXPECT_FLOAT_EQ(kOther.GetRunSpeed(), kCase.bSpeeds ? 80.0f : 20.0f);
    }
}

TEST_F(GameActMoveTest, TheBlockedPlayerRunsOnlyOnAnEightByteBodyToFreeGround) {
    BlockablePlayer kPlayer;
    // The local player stands in for the fixture's one while this test runs. The old pointer is
    // put back at the end, because the local one dies with the test body and TearDown still has
    // the fixture's player to release.
    MainChar* pkBefore = g_PKMAINCHAR;
    g_PKMAINCHAR = &kPlayer;
    const auto Point = [](std::uint32_t uiX, std::uint32_t uiY) {
        return Writer().U32(uiX).U32(uiY).Get();
    };
    // The run needs all of these at once: either counter above 0, a body of exactly eight bytes,
    // ground under the point and an unblocked cell. Each row that must not run breaks just one of
    // them.
    const struct {
        const char* pcWhat;
        std::uint32_t uiEffect38;
        std::uint32_t uiKind335;
        Bytes kBody;
        bool bBlockCell;
        bool bRuns;
    } kCases[] = {
        {"no blocking counter: nothing", 0, 0, Point(300, 100), false, false},
        {"effect 38 held", 1, 0, Point(300, 100), false, true},
        {"kind 335 held", 0, 2, Point(300, 100), false, true},
        {"a ninth byte: nothing", 1, 0, Writer().U32(300).U32(100).U8(0).Get(), false, false},
        {"seven bytes: nothing", 1, 0, Writer().U32(300).U16(100).U8(0).Get(), false, false},
        {"no ground there", 1, 0, Point(kOffGround, 100), false, false},
        {"a blocked point", 1, 0, Point(300, 100), true, false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Bytes kRows(12 * 96, 0);
        if (kCase.bBlockCell) {
            // The cell of (300, 100): column 48, row 16.
            kRows[16 * 12 + 6] = 1;
        }
        // The whole bitmap is replaced for each row, so a blocked cell never carries over into the
        // next one.
        ASSERT_TRUE(World::GetInstance().SetBlockBitmap(12, 96, kRows));
        // The same player serves all rows, so its mover, position and flags are reset; otherwise
        // the run of one row would count as the run of the next.
        kPlayer.m_kMover.Stop();
        kPlayer.SetPositionDirect(NiPoint3(100.0f, 100.0f, kGroundZ));
        kPlayer.SetMoveFlags(0);
        kPlayer.SetBlocking(kCase.uiEffect38, kCase.uiKind335);
        // The full length is expected even for the bodies that do nothing: a refused message is
        // still consumed.
        EXPECT_EQ(Send(73, kCase.kBody), kCase.kBody.size());
        EXPECT_EQ(kPlayer.m_kMover.IsActive(), kCase.bRuns);
        EXPECT_EQ(kPlayer.GetMoveFlags(), kCase.bRuns ? 1u : 0u);
        if (kCase.bRuns) {
            EXPECT_FLOAT_EQ(kPlayer.m_kMover.GetTarget().x, 300.0f);
        }
    }
    g_PKMAINCHAR = pkBefore;
}

TEST_F(GameActMoveTest, TheServerMovesAndPlacesThePlayer) {
    MainChar& kPlayer = *g_PKMAINCHAR;
    // Puts the player back at a height of 33, away from the ground's 7, so that a result shows
    // whether the height came from the ground or was kept. The attack command is there to be seen
    // dropped. It does not stop a turn that is running, which the checks of 8/27 below depend on.
    const auto Start = [&kPlayer] {
        kPlayer.m_kMover.Stop();
        kPlayer.SetPositionDirect(NiPoint3(100.0f, 100.0f, 33.0f));
        kPlayer.m_uiCommand = MainChar::kCommandAttack;
    };

    // 8/105 for the player's own handle: its destination, its command dropped, both speeds.
    Start();
    // 2 + 8 + 4 + 4 + 2 + 1 = 21 bytes, the least the table allows. The destination starts at byte
    // 10, after eight bytes that are zero here.
    Send(105, Writer().U16(kOwnHandle).Zeros(8).U32(300).U32(200).U16(140).U8(0).Get());
    EXPECT_EQ(kPlayer.m_uiCommand, MainChar::kCommandNone);
    EXPECT_EQ(kPlayer.GetMoveGoal(), NiPoint3(300.0f, 200.0f, kGroundZ));
    EXPECT_FLOAT_EQ(kPlayer.GetWalkSpeed(), 140.0f);
    EXPECT_FLOAT_EQ(kPlayer.GetRunSpeed(), 140.0f);
    ASSERT_TRUE(kPlayer.m_kMover.IsActive());
    EXPECT_FLOAT_EQ(kPlayer.m_kMover.GetTarget().x, 300.0f);
    // Without ground under the point the move keeps the player's height.
    Start();
    Send(105, Writer().U16(kOwnHandle).Zeros(8).U32(kOffGround).U32(200).U16(140).U8(1).Get());
    EXPECT_EQ(kPlayer.GetMoveGoal(), NiPoint3(static_cast<float>(kOffGround), 200.0f, 33.0f));
    EXPECT_TRUE(kPlayer.m_kMover.IsActive());

    // 8/77: walking, from running, to the ground there.
    Start();
    kPlayer.SetMoveFlags(1);
    Send(77, Writer().U32(250).U32(300).Get());
    EXPECT_EQ(kPlayer.GetMoveFlags(), 0u);
    ASSERT_TRUE(kPlayer.m_kMover.IsActive());
    EXPECT_FLOAT_EQ(kPlayer.m_kMover.GetTarget().y, 300.0f);
    // Without ground too.
    Start();
    Send(77, Writer().U32(kOffGround).U32(300).Get());
    EXPECT_TRUE(kPlayer.m_kMover.IsActive());

    // 8/27 does nothing while the player's turn runs; 8/27 and 8/74 stand the player on the
    // ground there, 8/74 with its trace line and whether it turns or not.
    Start();
    // A precondition, not a result: without a running turn the next message would move the player
    // and the check after it would mean nothing.
    ASSERT_TRUE(kPlayer.HasPendingTurn()) << "the walk above turned the player";
    Send(27, Writer().U32(64).U32(128).Get());
    EXPECT_EQ(kPlayer.GetPositionRef(), NiPoint3(100.0f, 100.0f, 33.0f));
    Send(74, Writer().U32(16).U32(48).Get());
    EXPECT_EQ(kPlayer.GetPositionRef(), NiPoint3(16.0f, 48.0f, kGroundZ));
    // Ends the turn by hand, so that the same 8/27 that was ignored above now takes effect.
    kPlayer.m_kRotator.m_bActive = 0;
    Send(27, Writer().U32(64).U32(128).Get());
    EXPECT_EQ(kPlayer.GetPositionRef(), NiPoint3(64.0f, 128.0f, kGroundZ));
    // Begun only here, after the first 8/74, so that the captured text holds the line of the next
    // message alone.
    DebugOutputCapture kTrace;
    Send(74, Writer().U32(32).U32(96).Get());
    EXPECT_EQ(kPlayer.GetPositionRef(), NiPoint3(32.0f, 96.0f, kGroundZ));
    // Compared exactly, including the two spaces before the second number and the line feed.
    EXPECT_EQ(kTrace.Text(), "g_PKMAINCHAR_On_NC_ACT_REINFORCE_STOP_CMD : 32.000000,  96.000000\n");
}

TEST_F(GameActMoveTest, StatesSpeedsAndHouseModeOfACharacter) {
    Char& kOther = AddOther(100, 100);
    // State 2 differs from the state 1 that AddOther starts with, and the body is 2 + 1 = 3 bytes.
    EXPECT_EQ(Send(9, Writer().U16(kOtherHandle).U8(2).Get()), 3u);
    EXPECT_EQ(kOther.GetState(), 2);
    Send(38, Writer().U16(kOtherHandle).U8(95).Get());
    EXPECT_FLOAT_EQ(kOther.GetRunSpeed(), 95.0f);
    Send(19, Writer().U16(kOtherHandle).U32(200).U32(260).Get());
    EXPECT_EQ(kOther.GetPositionRef(), NiPoint3(200.0f, 260.0f, kGroundZ));

    Send(41, Writer().U16(kOtherHandle).U8(12).Get());
    EXPECT_EQ(kOther.m_ucHouseModelId, 12);
    EXPECT_EQ(kOther.GetState(), 4);
    EXPECT_TRUE(kOther.IsInHouseMode());
    // Leaving the house brings the character's whole look along; zeros will do, since only the
    // state and the house mode are checked.
    Send(44, Writer().U16(kOtherHandle).Zeros(CharAppearance::kSize + EquipLook::kSize).Get());
    EXPECT_EQ(kOther.GetState(), 1);
    EXPECT_FALSE(kOther.IsInHouseMode());

    // The player's speeds, and its house: opened, then closed.
    Send(62, Writer().U16(70).U16(140).Get());
    EXPECT_FLOAT_EQ(g_PKMAINCHAR->GetWalkSpeed(), 70.0f);
    EXPECT_FLOAT_EQ(g_PKMAINCHAR->GetRunSpeed(), 140.0f);
    // Auto-run and a followed character are set first, so that opening the house can be seen to
    // end both.
    m_kGame.GetMoveState().m_aucFlags[6] = 1;
    m_kGame.SetFollowChar(&kOther);
    Send(40, Writer().U16(GameFrameWork::kHouseOkCode).Get());
    EXPECT_EQ(m_kGame.GetMoveState().m_aucFlags[6], 0) << "auto-run off";
    EXPECT_EQ(m_kGame.GetFollowChar(), nullptr);
    EXPECT_EQ(g_PKMAINCHAR->GetState(), 4);
    Send(43, Writer().U16(1).Get());
    EXPECT_EQ(g_PKMAINCHAR->GetState(), 4) << "another code leaves the house open";
    Send(43, Writer().U16(GameFrameWork::kHouseOkCode).Get());
    EXPECT_EQ(g_PKMAINCHAR->GetState(), 1);

    // Refusals stand the player, two of them with a text.
    const struct {
        std::uint16_t usCode;
        std::size_t uiTexts;
    } kRefusals[] = {
        {GameFrameWork::kHouseRefusedCode, 1}, {GameFrameWork::kHouseRefused2Code, 1}, {5, 0}};
    for (const auto& kCase : kRefusals) {
        SCOPED_TRACE(kCase.usCode);
        g_PKMAINCHAR->SetState(2);
        // Messages pile up in the list over the test, so each row compares the growth and not the
        // total.
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        Send(40, Writer().U16(kCase.usCode).Get());
        EXPECT_EQ(g_PKMAINCHAR->GetState(), 1);
        EXPECT_EQ(m_kGame.GetSystemMessages().size(), uiBefore + kCase.uiTexts);
    }
}

TEST_F(GameActMoveTest, MountsCastingAndResults) {
    Char& kOther = AddOther(100, 100);
    Send(64, Writer().U16(kOtherHandle).U16(3).Get());
    EXPECT_EQ(kOther.GetState(), 6);
    // The mount's number ends up in the character's look, while state 6 marks it as riding.
    EXPECT_EQ(kOther.m_kLook.GetRidingId(), 3);
    Send(67, Writer().U16(kOtherHandle).Get());
    EXPECT_EQ(kOther.GetState(), 1);

    // The player mounts and runs; dismounted it runs still.
    g_PKMAINCHAR->SetMoveFlags(0);
    Send(63, Writer().U16(4).Get());
    EXPECT_EQ(g_PKMAINCHAR->GetState(), 6);
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);
    // This message has no body, so Send passes a null pointer and size 0.
    Send(66, {});
    EXPECT_EQ(g_PKMAINCHAR->GetState(), 1);
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);

    // A gauge of 0 switches the player to walking with its text; another value does not.
    std::size_t uiTexts = m_kGame.GetSystemMessages().size();
    // The player still has the running flag from the mount, so a switch to walking would show.
    Send(70, Writer().U16(5).Get());
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u);
    EXPECT_EQ(m_kGame.GetSystemMessages().size(), uiTexts);
    Send(70, Writer().U16(0).Get());
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 0u);
    EXPECT_EQ(m_kGame.GetSystemMessages().size(), uiTexts + 1);

    // The cast start turns auto-run and following off.
    m_kGame.GetMoveState().m_aucFlags[6] = 1;
    m_kGame.SetFollowChar(&kOther);
    Send(71, Writer().U16(1500).Get());
    EXPECT_EQ(m_kGame.GetMoveState().m_aucFlags[6], 0);
    EXPECT_EQ(m_kGame.GetFollowChar(), nullptr);

    // The result codes: each silent code shows nothing, another its server error text.
    const struct {
        std::uint16_t usCommand;
        std::uint16_t usCode;
        const char* pcText; // null: none
    } kResults[] = {
        {76, GameFrameWork::kResult76SilentCode, nullptr},
        {76, 67, "DB error"},
        {104, GameFrameWork::kResult104SilentCode, nullptr},
        {104, 70, "DB error"},
        {104, GameFrameWork::kResult76SilentCode, GetServerErrorText(1792)},
    };
    for (const auto& kCase : kResults) {
        SCOPED_TRACE(std::to_string(kCase.usCommand) + " " + std::to_string(kCase.usCode));
        const std::string kExpected = kCase.pcText != nullptr ? kCase.pcText : "";
        uiTexts = m_kGame.GetSystemMessages().size();
        Send(kCase.usCommand, Writer().U16(kCase.usCode).Get());
        ASSERT_EQ(m_kGame.GetSystemMessages().size(), uiTexts + (kCase.pcText ? 1 : 0));
        // The last message is read only when one was added; otherwise back() would look at an
        // older one, or at an empty list.
        if (kCase.pcText != nullptr) {
            EXPECT_EQ(m_kGame.GetSystemMessages().back().m_kText, kExpected);
        }
    }

    // A route failure ends the route run, but for 9216.
    CreateRouteGraph();
    GetRouteGraph()->SetAutoRunning(true);
    // The silent code goes first, while the run is still on; after the other code there would be
    // nothing left to keep going.
    Send(113, Writer().U16(GameFrameWork::kRouteSilentCode).Get());
    EXPECT_TRUE(GetRouteGraph()->IsAutoRunning());
    Send(113, Writer().U16(1).Get());
    EXPECT_FALSE(GetRouteGraph()->IsAutoRunning());
}

// Nobody holds handle 999. A walk, a run or a mount for it raises the repeat guard count by one,
// which is how the request shows; the other messages drop it without asking. The count rises for
// each of the first three rows although the handle is the same, so one command's request does not
// hold back another's.
TEST_F(GameActMoveTest, CharactersNotHeldAreAskedForOnlyByWalksRunsAndMounts) {
    const struct {
        std::uint16_t usCommand;
        Bytes kBody;
        std::size_t uiAsked;
    } kCases[] = {
        {kWalkCommand, MoveBody(999, 0, 0, 300, 300, 50), 1},
        {kRunCommand, MoveBody(999, 0, 0, 300, 300, 50), 1},
        {64, Writer().U16(999).U16(1).Get(), 1},
        {9, Writer().U16(999).U8(3).Get(), 0},
        {105, Writer().U16(999).Zeros(8).U32(1).U32(1).U16(1).U8(0).Get(), 0},
        {106, Writer().U16(999).U16(1).U8(0).U8(1).U32(1).U32(1).Get(), 0},
        {114, Writer().U8(0).U16(999).U32(123456).Get(), 0},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCommand);
        // Read anew for each row, because the same game object collects the requests of all rows.
        const std::size_t uiBefore = m_kGame.GetRepeatGuardCount();
        EXPECT_EQ(Send(kCase.usCommand, kCase.kBody), kCase.kBody.size());
        EXPECT_EQ(m_kGame.GetRepeatGuardCount(), uiBefore + kCase.uiAsked);
    }
}

// Needs only the dispatch table, so it is a plain TEST without the fixture's world and player.
TEST(GameActMoveTableTest, EveryActCommandHasItsHandler) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    // The least bodies follow from the layouts: 20 for the walk's and run's handle, two points and
    // speed, 6 for a path's header without a single point, 7 for the 1 + 2 + 4 bytes of 114. 73 is
    // listed with 0 although only eight bytes make the player run, so the seven-byte body in the
    // blocked player's test is not below its least.
    const struct {
        std::uint16_t usCommand;
        std::uint32_t uiLeast;
    } kCases[] = {
        {9, 3},  {19, 10}, {24, 20}, {26, 20},  {27, 8},  {28, 2},  {33, 3},  {35, 5},
        {37, 2}, {38, 3},  {40, 2},  {41, 3},   {43, 2},  {44, 49}, {62, 4},  {63, 2},
        {64, 4}, {65, 0},  {66, 0},  {67, 2},   {70, 2},  {71, 2},  {73, 0},  {74, 8},
        {76, 2}, {77, 8},  {104, 2}, {105, 21}, {106, 6}, {113, 2}, {114, 7},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCommand);
        const GameMessageCase* pkCase = kTable.Find(8, kCase.usCommand);
        // Stops at a command missing from the table before the lines below read through the
        // pointer.
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.uiLeast);
    }
    // The cast bar's end stays the dispatcher's own.
    ASSERT_NE(kTable.Find(8, 72), nullptr);
    EXPECT_EQ(kTable.Find(8, 72)->m_eKind, GameMessageCase::KIND_INLINE);
}

} // namespace
