/*
 * Drives a MainChar through commands, path walking, relations, target selection, titles, gathering
 * tools, abnormal states and the map-change reset. Fakes replace the path finder and the game
 * libraries: fixtures install them as global hooks in SetUp and put the previous ones back in
 * TearDown. No frame loop runs here, so a walk test queues path answers, sets a destination,
 * plans, and then alternates Warp and Step to act out the frames. The fakes and the event recorder
 * store what they receive as plain values, which the tests compare along with the character's
 * fields.
 */
#include "client/characters/MainChar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/CharClass.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/ItemTestTables.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DataTableHolders.h"
#include "client/services/WordFilter.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinMsgQueue.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Installs the characters' hooks for one test and puts the ones before back afterwards.
class MainCharHooksTest : public testing::Test {
protected:
    void SetUp() override {
        // The setter returns the hook it replaces, so installing an empty one first is how the
        // previous hook is obtained. The second call then puts the tested hook in place of the
        // empty one.
        m_previous = SetPlayerStateHook({});
        SetPlayerStateHook(GetMainCharState);
    }

    // The global pointer is cleared as well, because the test aims it at a local character that is
    // gone by the time this runs.
    void TearDown() override {
        SetPlayerStateHook(std::move(m_previous));
        g_PKMAINCHAR = nullptr;
    }

    PlayerStateHook m_previous;
};

} // namespace

TEST_F(MainCharHooksTest, TheWordFiltersReadThePlayersState) {
    // Putting the previous hook back hands out the installed one, which the test can then call
    // directly. m_previous keeps its value, so TearDown can still restore it.
    const PlayerStateHook installed = SetPlayerStateHook(m_previous);
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed(), std::nullopt) << "no player character yet";

    MainChar player;
    g_PKMAINCHAR = &player;
    EXPECT_EQ(installed(), std::optional<std::uint8_t>{1}) << "a character starts standing";
    for (const std::uint8_t state : {std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{5}}) {
        player.SetState(state);
        EXPECT_EQ(installed(), std::optional<std::uint8_t>{state});
    }
    g_PKMAINCHAR = nullptr;
    EXPECT_EQ(installed(), std::nullopt) << "read afresh on every call";
}

// The player's own character: its commands, the walk over a fake path finder, its relations
// to other characters, the title list and the map-change reset.

namespace {

using Row = std::vector<std::uint8_t>;

// A path finder that answers from a script, one answer a call, and records each request.
class FakePathWorld : public CharWorldHooks {
public:
    struct Answer {
        std::vector<NiPoint3> m_kPoints;
        bool m_bReaches;
        std::uint32_t m_uiCount; // the count reported (may exceed the points given)
    };
    struct Request {
        NiPoint3 m_kFrom;
        NiPoint3 m_kTo;
        std::uint32_t m_uiMax;
    };

    // The ground is flat at z = 0 and is found at any point, so expected positions need no height.
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, 0.0f);
        return true;
    }

    // Takes the first scripted answer off the list. With an empty script it reports no points and
    // an unreached goal, which is how a test gets a failed search.
    std::uint32_t FindPath(float fFromX, float fFromY, float fToX, float fToY, NiPoint3* pkPoints,
                           std::uint32_t uiMaxPoints, bool& rbReachesGoal) override {
        // Recorded before the script is looked at, so a request that gets no answer is counted
        // too.
        m_kRequests.push_back(
            {NiPoint3(fFromX, fFromY, 0.0f), NiPoint3(fToX, fToY, 0.0f), uiMaxPoints});
        if (m_kAnswers.empty()) {
            rbReachesGoal = false;
            return 0;
        }
        const Answer kAnswer = m_kAnswers.front();
        m_kAnswers.erase(m_kAnswers.begin());
        // The copy stops at the caller's room, but the scripted count is returned unchanged. An
        // answer of 120 points for room of 100 writes 100 points and still reports 120, which
        // leaves the bounding to the character.
        for (std::size_t i = 0; i < kAnswer.m_kPoints.size() && i < uiMaxPoints; i++) {
            pkPoints[i] = kAnswer.m_kPoints[i];
        }
        rbReachesGoal = kAnswer.m_bReaches;
        return kAnswer.m_uiCount;
    }

    std::vector<Answer> m_kAnswers;
    std::vector<Request> m_kRequests;
};

// The libraries above, scripted: the map's field type and kind, the party, the guild data.
class FakeGameHooks : public MainCharHooks {
public:
    std::uint32_t GetWorldMapKind() override { return m_uiWorldMapKind; }
    std::uint32_t GetFieldType() override { return m_uiFieldType; }
    bool HasGuildData() override { return m_bGuildData; }
    bool IsGuildEnemy(std::uint32_t uiGuild) override { return Has(m_kEnemies, uiGuild); }
    bool IsGuildWarOpponent(std::uint32_t uiGuild) override {
        return Has(m_kWarOpponents, uiGuild);
    }
    bool IsPartyMember(std::uint16_t usHandle) override {
        return std::find(m_kParty.begin(), m_kParty.end(), usHandle) != m_kParty.end();
    }
    // Knows a single owned monster. For another handle it returns false and leaves ruiGuild as it
    // was.
    bool GetOwningGuild(std::uint16_t usHandle, std::uint32_t& ruiGuild) override {
        if (usHandle != m_usOwnedMonster) {
            return false;
        }
        ruiGuild = m_uiOwningGuild;
        return true;
    }
    void ClearGuildRelations() override { m_kCalls.push_back("ClearGuildRelations"); }
    void ClearFrameworkState() override { m_kCalls.push_back("ClearFrameworkState"); }
    void SetSecondObjectState(std::uint32_t uiState) override {
        m_kCalls.push_back("SetSecondObjectState " + std::to_string(uiState));
    }
    void RemoveSharedEffects() override { m_kCalls.push_back("RemoveSharedEffects"); }
    // Turns a request into one line of text. A two-byte body is read as a little-endian u16 and a
    // one-byte body is marked "byte", so department 8, command 32 and the byte 17 give "request
    // 8/32 byte 17". Bodies of other lengths leave just the two numbers.
    void SendRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                     const std::uint8_t* pucBody, std::uint32_t uiLength) override {
        std::string kLine =
            "request " + std::to_string(uiDepartment) + "/" + std::to_string(uiCommand);
        if (uiLength == 2) {
            kLine += " " + std::to_string(LittleEndian::LoadU16(pucBody));
        } else if (uiLength == 1) {
            kLine += " byte " + std::to_string(pucBody[0]);
        }
        m_kCalls.push_back(kLine);
    }

    static bool Has(const std::vector<std::uint32_t>& kList, std::uint32_t uiGuild) {
        return std::find(kList.begin(), kList.end(), uiGuild) != kList.end();
    }

    std::uint32_t m_uiWorldMapKind = 0;
    std::uint32_t m_uiFieldType = 0;
    bool m_bGuildData = false;
    std::vector<std::uint32_t> m_kEnemies;
    std::vector<std::uint32_t> m_kWarOpponents;
    std::vector<std::uint16_t> m_kParty;
    std::uint16_t m_usOwnedMonster = 0xFFFF;
    std::uint32_t m_uiOwningGuild = 0;
    // The recorded methods share this list, so comparing it whole also checks the order of calls
    // across them.
    std::vector<std::string> m_kCalls;
};

// A node of the event tree that records the events broadcast to it: the code and the u32
// datum (or the pointer for event 31).
class EventRecorder : public EventTreeNode {
public:
    // Event 31 carries an object pointer and not a number, so it goes to m_kPointers and its datum
    // is recorded as 0. Other data is read during the call, which means the sender's variable need
    // not outlive the broadcast. A null datum also becomes 0.
    void Notify(std::uint32_t uiCode, void* pvData, KtEventNode* /*pkSender*/) override {
        if (uiCode == MainChar::kMapChangeResetEvent) {
            m_kPointers.push_back(pvData);
        }
        m_kEvents.emplace_back(uiCode, uiCode == MainChar::kMapChangeResetEvent || pvData == nullptr
                                           ? 0u
                                           : *static_cast<std::uint32_t*>(pvData));
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kEvents;
    std::vector<void*> m_kPointers;
};

// The character is a member and is therefore constructed before SetUp installs the hooks. It is
// destroyed after TearDown has put the previous ones back.
class MainCharWalkTest : public testing::Test {
protected:
    void SetUp() override {
        m_pkPreviousWorld = SetCharWorldHooks(&m_kWorld);
        m_pkPreviousGame = SetMainCharHooks(&m_kGame);
        // The smart pointer keeps the recorder alive after it leaves the tree, so removing it in
        // TearDown does not end its life.
        m_spEvents = new EventRecorder;
        EventTreeNode::GetRoot().AddChild(m_spEvents);
        // Starting at the origin makes the x of a waypoint on the axis equal to the distance
        // walked.
        m_kChar.SetPositionDirect(NiPoint3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        EventTreeNode::GetRoot().RemoveChild(m_spEvents);
        SetMainCharHooks(m_pkPreviousGame);
        SetCharWorldHooks(m_pkPreviousWorld);
    }

    // Warp
    //   The mover put at the point, as if it had walked there.
    void Warp(float fX, float fY) { m_kChar.SetMovePosition(NiPoint3(fX, fY, 0.0f)); }

    // Step
    //   The walk's per-frame steps after the mover moved.
    void Step() {
        // StepWaypoint takes up the next waypoint and StepSegment notices the end of the current
        // segment. In this order a segment that ends in one Step is followed by the next waypoint
        // in the Step after it, which is why the tests call Step twice at a segment's end.
        m_kChar.StepWaypoint();
        m_kChar.StepSegment();
    }

    // Both fakes are declared before m_kChar and so outlive it, since members are destroyed in
    // reverse order.
    FakePathWorld m_kWorld;
    FakeGameHooks m_kGame;
    NiRefPtr<EventRecorder> m_spEvents;
    MainChar m_kChar;
    CharWorldHooks* m_pkPreviousWorld = nullptr;
    MainCharHooks* m_pkPreviousGame = nullptr;
};

NiPoint3 P(float fX, float fY) {
    return NiPoint3(fX, fY, 0.0f);
}

TEST_F(MainCharWalkTest, TheConstructorSetsTheListedValues) {
    // Entry 0 is filled from the start although the count is still 0. A title message that is
    // taken counts it in: three pairs give a count of 4.
    EXPECT_EQ(m_kChar.m_aucTitles[0][0], 0);
    EXPECT_EQ(m_kChar.m_aucTitles[0][1], 0xC0);
    EXPECT_EQ(m_kChar.m_uiTitleCount, 0u);
    EXPECT_EQ(m_kChar.m_usSelectedHandle, 65535);
    EXPECT_EQ(m_kChar.m_usCommandParam, 65535);
    EXPECT_EQ(m_kChar.m_usCooldownSkill, 65535);
    EXPECT_FLOAT_EQ(m_kChar.m_fLookaheadStep, 250.0f);
    EXPECT_EQ(m_kChar.m_pTargetChar, nullptr);
    EXPECT_EQ(m_kChar.GetCDNode(), nullptr);
    EXPECT_FLOAT_EQ(m_kChar.GetCameraHeight(), 32.0f);
    EXPECT_EQ(m_kChar.GetLookAtPosition(), NiPoint3(0.0f, 0.0f, 32.0f)) << "no model: raised";
}

// A pending command other than 0 stays, with one exception: a move (1) replaces a skill (4), as in
// {4, 1, 1}. An attack (3) is not replaced by a move, as {3, 1, 3} shows.
TEST_F(MainCharWalkTest, SetCommandKeepsThePendingOneExceptAMoveOverASkill) {
    const struct {
        std::uint32_t m_uiPending;
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiExpected;
    } akCases[] = {
        {1, 3, 1}, {4, 1, 1}, {0, 4, 4}, {0, 1, 1}, {3, 1, 3}, {4, 3, 4}, {1, 4, 1},
    };
    for (const auto& kCase : akCases) {
        // Written to the field directly, because SetCommand would itself refuse to replace what
        // the previous case left behind.
        m_kChar.m_uiCommand = kCase.m_uiPending;
        m_kChar.SetCommand(kCase.m_uiCommand);
        EXPECT_EQ(m_kChar.m_uiCommand, kCase.m_uiExpected)
            << kCase.m_uiCommand << " over " << kCase.m_uiPending;
    }
}

// A path that reaches the goal: each waypoint walked as a segment, the last one the exact goal,
// the finder asked once with at most 100 points.
TEST_F(MainCharWalkTest, ACompletePathIsWalkedWaypointByWaypoint) {
    // The finder's last point (298, 3) differs from the requested (310, 5) on purpose. Since the
    // answer says the goal is reached, planning must overwrite that point with the exact goal.
    m_kWorld.m_kAnswers.push_back({{P(100, 0), P(298, 3)}, true, 2});
    m_kChar.SetMoveDestination(NiPoint3(310.0f, 5.0f, 77.0f));
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(310, 5)) << "z = 0";
    EXPECT_EQ(m_kChar.m_bNewDestination, 1);

    m_kChar.PlanPath();
    ASSERT_EQ(m_kWorld.m_kRequests.size(), 1u);
    EXPECT_EQ(m_kWorld.m_kRequests[0].m_uiMax, 100u);
    EXPECT_EQ(m_kWorld.m_kRequests[0].m_kTo, P(310, 5));
    EXPECT_EQ(m_kChar.m_bHasPath, 1);
    EXPECT_EQ(m_kChar.m_iPathCount, 2);
    EXPECT_EQ(m_kChar.m_bPathComplete, 1);
    EXPECT_EQ(m_kChar.m_akPathPoints[1], P(310, 5)) << "the last point is the exact goal";
    EXPECT_EQ(m_kChar.m_uiMoveMode, MainChar::kMoveNextWaypoint);
    EXPECT_FALSE(m_kChar.CanStopMover()) << "a path is followed";

    Step();
    EXPECT_EQ(m_kChar.m_uiMoveMode, MainChar::kMoveMoving);
    EXPECT_EQ(m_kChar.m_iPathIndex, 1);
    EXPECT_EQ(m_kChar.m_uiWaypointsUsed, 1u);
    // The first segment runs from the origin to (100, 0), which gives the length 100 and the
    // direction (1, 0) checked below.
    EXPECT_EQ(m_kChar.m_kFinalDestination, P(100, 0));
    EXPECT_FLOAT_EQ(m_kChar.m_fSegmentLength, 100.0f);
    EXPECT_EQ(m_kChar.m_kSegmentDir, P(1, 0));
    // The flag says that the lookahead has reached the segment's end, not that the character has:
    // the mover still stands at the origin here.
    EXPECT_EQ(m_kChar.m_bArrived, 1) << "the segment is shorter than one lookahead";
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(100, 0));
    EXPECT_EQ(m_kChar.m_uiCommand, MainChar::kCommandMove);

    Warp(99.2f, 0.0f); // within 1.0 of the segment's end
    Step();
    EXPECT_EQ(m_kChar.m_uiMoveMode, MainChar::kMoveNextWaypoint);
    Step();
    EXPECT_EQ(m_kChar.m_kFinalDestination, P(310, 5));
    // The new segment starts where the mover really is, 0.8 short of the waypoint, and not at the
    // waypoint itself.
    EXPECT_EQ(m_kChar.m_kSegmentStart, P(99.2f, 0));
    // The first Step after this ends the last segment. The second finds no waypoint left and drops
    // the path.
    Warp(310.0f, 5.0f);
    Step();
    Step();
    EXPECT_EQ(m_kChar.m_bHasPath, 0) << "the path is done";
    EXPECT_EQ(m_kWorld.m_kRequests.size(), 1u) << "a complete path is not planned again";
}

// A path that ends short of the goal is walked to its end and planned again from there.
TEST_F(MainCharWalkTest, AShortPathIsPlannedAgainFromItsLastPoint) {
    // The first answer stops at (120, 0) without reaching the goal, so the second answer is held
    // for the plan made from there.
    m_kWorld.m_kAnswers.push_back({{P(50, 0), P(120, 0)}, false, 2});
    m_kWorld.m_kAnswers.push_back({{P(200, 40)}, true, 1});
    m_kChar.SetMoveDestination(P(200, 40));
    m_kChar.PlanPath();
    EXPECT_EQ(m_kChar.m_akPathPoints[1], P(120, 0)) << "a short path keeps its last point";
    Step();
    Warp(50, 0);
    Step();
    Step();
    Warp(120, 0);
    // This Step ends the second segment; the next one finds the incomplete path used up and asks
    // the finder again.
    Step();
    Step();
    ASSERT_EQ(m_kWorld.m_kRequests.size(), 2u);
    EXPECT_EQ(m_kWorld.m_kRequests[1].m_kFrom, P(120, 0));
    EXPECT_EQ(m_kWorld.m_kRequests[1].m_kTo, P(200, 40)) << "toward the requested destination";
    EXPECT_EQ(m_kChar.m_bHasPath, 1);
    // Planning again takes up that whole Step: the new path exists, but its first waypoint is not
    // taken until the next Step.
    EXPECT_EQ(m_kChar.m_uiWaypointsUsed, 0u) << "counted from the new plan";
    Step();
    EXPECT_EQ(m_kChar.m_uiWaypointsUsed, 1u);
    EXPECT_EQ(m_kChar.m_kFinalDestination, P(200, 40));
}

// No path, and a count beyond the path's room.
TEST_F(MainCharWalkTest, NoPathLeavesTheCharacterAndTheCountIsBounded) {
    // The script is empty, so the finder reports no points. Stepping without a path must leave the
    // character where it stands.
    m_kChar.SetMoveDestination(P(500, 0));
    m_kChar.PlanPath();
    EXPECT_EQ(m_kChar.m_bHasPath, 0);
    Step();
    EXPECT_EQ(m_kChar.GetPositionRef(), P(0, 0));

    std::vector<NiPoint3> kMany;
    for (int i = 0; i < 120; i++) {
        kMany.push_back(P(static_cast<float>(i), 1));
    }
    // The fake fills the 100 points there is room for and reports 120. Taken as it is, that count
    // would let the walk index past the array, so it must come out as 100. The goal is not
    // reached, so the last point stays (99, 1).
    m_kWorld.m_kAnswers.push_back({kMany, false, 120});
    m_kChar.SetMoveDestination(P(500, 0));
    m_kChar.PlanPath();
    EXPECT_EQ(m_kChar.m_iPathCount, 100);
    EXPECT_EQ(m_kChar.m_akPathPoints[99], P(99, 1));
}

// The lookahead runs 250 ahead of the previous one and stops at the segment's end.
TEST_F(MainCharWalkTest, TheLookaheadAdvancesBy250UntilTheSegmentsEnd) {
    m_kWorld.m_kAnswers.push_back({{P(1000, 0)}, true, 1});
    m_kChar.SetMoveDestination(P(1000, 0));
    m_kChar.PlanPath();
    Step();
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(250, 0));
    EXPECT_EQ(m_kChar.m_kLastLookahead, P(250, 0));
    EXPECT_EQ(m_kChar.m_bArrived, 0);
    const struct {
        float m_fX;
        NiPoint3 m_kGoal;
    } akSteps[] = {
        {248.0f, P(250, 0)}, // not yet within 1.0 of the lookahead
        {249.2f, P(500, 0)}, {400.0f, P(500, 0)}, {499.5f, P(750, 0)}, {749.5f, P(1000, 0)},
    };
    // The next lookahead is measured from the previous one and not from the mover. At 249.2 the
    // mover is 0.8 from 250, so the goal becomes 250 + 250 = 500, not 499.2. At 400 nothing
    // changes, and at 749.5 the lookahead lands on the segment's end at 1000.
    for (const auto& kStep : akSteps) {
        Warp(kStep.m_fX, 0);
        Step();
        EXPECT_EQ(m_kChar.GetMoveGoal(), kStep.m_kGoal) << kStep.m_fX;
    }
    // The lookahead is at the end while the mover is still about 250 short of it, so the mode has
    // to stay at moving.
    EXPECT_EQ(m_kChar.m_bArrived, 1);
    EXPECT_EQ(m_kChar.m_uiMoveMode, MainChar::kMoveMoving);
}

// The last waypoint with arrival command 3: the command becomes due.
TEST_F(MainCharWalkTest, TheLastWaypointIssuesArrivalCommand3) {
    m_kWorld.m_kAnswers.push_back({{P(100, 0), P(200, 0)}, true, 2});
    m_kChar.SetCommandOnArrival(3);
    m_kChar.SetMoveDestination(P(200, 0));
    m_kChar.PlanPath();
    Step();
    Warp(100, 0);
    // Ends the first of two segments. An arrival command must wait for the last one, so nothing is
    // due yet.
    Step();
    EXPECT_EQ(m_kChar.m_bCommandReady, 0) << "not the last waypoint";
    Step();
    // SetCommand does not let an attack replace a pending move, so the move is cleared first, as
    // happens once it has been sent.
    m_kChar.m_uiCommand = 0; // the framework sent the move
    Warp(200, 0);
    Step();
    EXPECT_EQ(m_kChar.m_bCommandReady, 1);
    EXPECT_EQ(m_kChar.m_uiCommand, MainChar::kCommandAttack);
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(200, 0));
}

// An attack approach ends once the target is closer than its attack range + 40.0, before the
// last waypoint.
TEST_F(MainCharWalkTest, AnAttackApproachEndsAtRangePlus40) {
    Char kTarget; // a player: attack range 50
    // The approach ends below 50 + 40 = 90. From x = 239 the target at 330 is 91 away and the walk
    // goes on; from 241 it is 89 away and the attack becomes due.
    kTarget.SetPositionDirect(P(330, 0));
    m_kChar.m_pTargetChar = &kTarget;
    m_kChar.SetCommandOnArrival(3);
    m_kWorld.m_kAnswers.push_back({{P(300, 0), P(600, 0)}, true, 2});
    m_kChar.SetMoveDestination(P(600, 0));
    m_kChar.PlanPath();
    Step();
    m_kChar.m_uiCommand = 0;
    Warp(239.0f, 0); // 91 away
    Step();
    EXPECT_EQ(m_kChar.m_bCommandReady, 0);
    Warp(241.0f, 0); // 89 away
    Step();
    EXPECT_EQ(m_kChar.m_bCommandReady, 1);
    EXPECT_EQ(m_kChar.m_uiCommand, MainChar::kCommandAttack);
    // The goal moves from the waypoint at 300 to the target's own position.
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(330, 0));
    EXPECT_EQ(m_kChar.m_iPathIndex, 1) << "before the last waypoint";
}

TEST_F(MainCharWalkTest, StoppingAndPlacingEndTheWalk) {
    m_kWorld.m_kAnswers.push_back({{P(100, 0)}, true, 1});
    m_kChar.SetMoveDestination(P(100, 0));
    m_kChar.PlanPath();
    Step();
    m_kChar.StopMove(false);
    EXPECT_EQ(m_kChar.m_uiMoveMode, 0u);
    EXPECT_EQ(m_kChar.m_bHasPath, 0);
    EXPECT_EQ(m_kChar.m_uiCommand, 0u);
    EXPECT_TRUE(m_kChar.CanStopMover());
    // Placing sets the final destination as well as the mover's goal, so no goal of the old walk
    // is left to head for.
    m_kChar.PlaceAt(P(7, 8));
    EXPECT_EQ(m_kChar.m_kFinalDestination, P(7, 8));
    EXPECT_EQ(m_kChar.GetMoveGoal(), P(7, 8));
    // Set by hand to show that being put on the ground ends a walk too. The height in the render
    // position comes from the fake's flat ground.
    m_kChar.m_uiMoveMode = 2;
    m_kChar.SetPositionOnGround(20.0f, 30.0f, false);
    EXPECT_EQ(m_kChar.m_uiMoveMode, 0u);
    EXPECT_EQ(m_kChar.m_kRenderPosition, P(20, 30));
}

// While an action loops the request 8/32 with its id, one byte, goes out every 3 seconds.
TEST_F(MainCharWalkTest, ALoopingActionIsRepeatedEveryThreeSeconds) {
    m_kChar.m_uiActionState = 2;
    m_kChar.m_usActionId = 17;
    // Two requests are expected from six updates. That fits a first update that just starts the
    // clock, then sends at 13.1 and 16.2, each 3.1 seconds after the mark before it. A send at
    // 10.0 as well would make three.
    for (const float fTime : {10.0f, 11.0f, 12.9f, 13.1f, 15.0f, 16.2f}) {
        m_kChar.UpdateNearMainChar(fTime);
    }
    EXPECT_EQ(std::count(m_kGame.m_kCalls.begin(), m_kGame.m_kCalls.end(), "request 8/32 byte 17"),
              2);
}

// Relations ------------------------------------------------------------------------------------

constexpr std::uint16_t kNpc2 = 10;
constexpr std::uint16_t kNpc1 = 11;
constexpr std::uint16_t kKind24 = 12;
constexpr std::uint16_t kKind25 = 13;
constexpr std::uint16_t kKind27 = 14;
constexpr std::uint16_t kWolf = 15;
constexpr std::uint16_t kKind12 = 16;
constexpr std::uint16_t kTransform = 17;
// A row of kind 10: it can be attacked like a monster, and its gather kind is 4.
constexpr std::uint16_t kOre = 18;

// A "MobInfo.brn" row: the NPC byte at 82, the kind at 99, the NPC relation byte at 103.
Row MobRow(std::uint16_t usId, bool bNpc, std::uint32_t uiKind, std::uint8_t ucRelation) {
    // The row's 110 bytes start as zeros, so fields not set here read as 0. The kind takes bytes
    // 99 to 102 and the relation byte follows directly at 103, so a wider store would overwrite
    // it.
    Row kRow(110, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    kRow[82] = bNpc ? 1 : 0;
    LittleEndian::StoreU32(kRow.data() + 99, uiKind);
    kRow[103] = ucRelation;
    return kRow;
}

// Adds a monster table to the walk fixture's hooks. The table is shared by the whole process, so
// it is released in TearDown before the base fixture puts the hooks back.
class MainCharRelationTest : public MainCharWalkTest {
protected:
    void SetUp() override {
        MainCharWalkTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kWriter(MobInfoHolder::kVersion);
        for (const Row& kRow :
             {MobRow(kNpc2, true, 1, 2), MobRow(kNpc1, true, 1, 0), MobRow(kKind24, false, 24, 0),
              MobRow(kKind25, false, 25, 0), MobRow(kKind27, false, 27, 0),
              MobRow(kWolf, false, 1, 0), MobRow(kKind12, false, 12, 0),
              MobRow(kTransform, false, 17, 0), MobRow(kOre, false, 10, 0)}) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(MobInfoHolder::Load(kPath.c_str()));
        // Makes 7 the player's own guild: in the relation cases a guild of 7 is a fellow member or
        // an owned monster, and 9 is a stranger.
        m_kChar.m_uiGuildId = 7;
    }
    void TearDown() override {
        MobInfoHolder::ReleaseInstance();
        MainCharWalkTest::TearDown();
    }

    // Mob
    //   A monster or NPC of the row, with a handle.
    static void MakeMob(Char& kChar, std::uint16_t usMob, std::uint16_t usHandle) {
        // A Char starts out as a player, so the flag has to be cleared for the monster rules to
        // apply.
        kChar.m_bIsPlayer = 0;
        kChar.SetMobId(usMob);
        kChar.SetHandle(usHandle);
    }

    TempFolder m_kFolder;
};

// The cases also fix which rule outranks which. Of the results, 3 is hostile. Settings on the
// character and the fake carry over between cases, so the loop sets them anew each time.
TEST_F(MainCharRelationTest, GetRelationToFollowsTheMapsRules) {
    enum Kind { MOB, PLAYER };
    const struct Case {
        const char* m_pcWhat;
        Kind m_eKind;
        std::uint16_t m_usMob;    // MOB: the row
        std::uint8_t m_ucBrief;   // PLAYER: the brief kind
        std::uint32_t m_uiGuild;  // PLAYER: its guild
        // Matters here within the player's own guild on field type 4, where 1 gives relation 0 and
        // 2 gives 3.
        std::uint8_t m_ucAcademy; // PLAYER: its academy byte
        bool m_bParty;
        // The value 2 (bit 1) makes even a party member of the same guild hostile. The value 1
        // (bit 0) makes strangers hostile but spares party members.
        std::uint8_t m_ucPvp;
        std::uint32_t m_uiFieldType;
        // Makes the other hostile without pvp bits, and on field type 4 it outranks party
        // membership.
        bool m_bWarOpponent; // the other's guild is a war opponent and an enemy
        std::uint8_t m_ucExpected;
    } akCases[] = {
        {"NPC byte 103 = 2", MOB, kNpc2, 0, 0, 0, false, 0, 0, false, 2},
        {"NPC", MOB, kNpc1, 0, 0, 0, false, 0, 0, false, 1},
        {"kind 24", MOB, kKind24, 0, 0, 0, false, 0, 0, false, 1},
        {"kind 25", MOB, kKind25, 0, 0, 0, false, 0, 0, false, 1},
        {"kind 27", MOB, kKind27, 0, 0, 0, false, 0, 0, false, 0},
        {"monster", MOB, kWolf, 0, 0, 0, false, 0, 0, false, 3},
        {"monster of the player's guild", MOB, kWolf, 0, 7, 0, false, 0, 0, false, 1},
        {"brief kind 5", PLAYER, 0, 5, 0, 0, false, 0, 0, false, 3},
        {"player, no pvp bits", PLAYER, 0, 0, 9, 0, false, 0, 0, false, 0},
        {"pvp bit 1", PLAYER, 0, 0, 7, 0, true, 2, 0, false, 3},
        {"pvp bit 0, other map", PLAYER, 0, 0, 7, 0, false, 1, 2, false, 3},
        {"field 4, no guild", PLAYER, 0, 0, 0, 0, false, 1, 4, false, 3},
        {"field 4, own guild, academy 1", PLAYER, 0, 0, 7, 1, false, 1, 4, false, 0},
        {"field 4, own guild, academy 2", PLAYER, 0, 0, 7, 2, false, 1, 4, false, 3},
        {"field 4, another guild", PLAYER, 0, 0, 9, 0, false, 1, 4, false, 3},
        {"party member, other map", PLAYER, 0, 0, 9, 0, true, 1, 2, false, 0},
        {"party member, field 4", PLAYER, 0, 0, 9, 0, true, 1, 4, false, 0},
        {"party member, field 4, war enemy", PLAYER, 0, 0, 9, 0, true, 1, 4, true, 3},
        {"guild data names an enemy", PLAYER, 0, 0, 9, 0, false, 0, 0, true, 3},
    };
    for (const Case& kCase : akCases) {
        Char kOther;
        kOther.SetHandle(300);
        if (kCase.m_eKind == MOB) {
            MakeMob(kOther, kCase.m_usMob, 300);
            // The fake reports an owner when the handles match, so 300 turns ownership on for this
            // monster and 0xFFFF turns it off.
            m_kGame.m_usOwnedMonster = kCase.m_uiGuild != 0 ? 300 : 0xFFFF;
            m_kGame.m_uiOwningGuild = kCase.m_uiGuild;
        } else {
            kOther.m_ucPlayerKind = kCase.m_ucBrief;
            kOther.m_uiGuildId = kCase.m_uiGuild;
            kOther.m_ucAcademyRank = kCase.m_ucAcademy;
            // Players and monsters share the handle 300 here, so an owner left over from a monster
            // case would otherwise be reported for a player.
            m_kGame.m_usOwnedMonster = 0xFFFF;
        }
        m_kGame.m_kParty =
            kCase.m_bParty ? std::vector<std::uint16_t>{300} : std::vector<std::uint16_t>{};
        m_kChar.m_ucPvpFlags = kCase.m_ucPvp;
        m_kGame.m_uiFieldType = kCase.m_uiFieldType;
        m_kGame.m_bGuildData = kCase.m_bWarOpponent;
        m_kGame.m_kEnemies = kCase.m_bWarOpponent ? std::vector<std::uint32_t>{kCase.m_uiGuild}
                                                  : std::vector<std::uint32_t>{};
        // Both lists hold the same guild, so the fake answers yes to the enemy question and to the
        // war question alike.
        m_kGame.m_kWarOpponents = m_kGame.m_kEnemies;
        EXPECT_EQ(m_kChar.GetRelationTo(&kOther), kCase.m_ucExpected) << kCase.m_pcWhat;
    }
    EXPECT_EQ(m_kChar.GetRelationTo(nullptr), 0);
}

// Being attackable is a separate question from the relation. A player without pvp bits has
// relation 0 and can still be attacked, while kinds 12, 24 and 27 cannot.
TEST_F(MainCharRelationTest, CanAttackGatherKindAndFreedom) {
    const struct {
        std::uint16_t m_usMob;
        bool m_bAttackable;
        std::uint32_t m_uiGatherKind;
    } akCases[] = {
        {kWolf, true, 0},    {kKind12, false, 0}, {kKind24, false, 0},
        {kKind27, false, 0}, {kOre, true, 4},
    };
    for (const auto& kCase : akCases) {
        Char kOther;
        MakeMob(kOther, kCase.m_usMob, 301);
        EXPECT_EQ(m_kChar.CanAttack(&kOther), kCase.m_bAttackable) << kCase.m_usMob;
        EXPECT_EQ(m_kChar.GetGatherKind(&kOther), kCase.m_uiGatherKind) << kCase.m_usMob;
    }
    EXPECT_FALSE(m_kChar.CanAttack(nullptr));
    Char kPlayer;
    EXPECT_TRUE(m_kChar.CanAttack(&kPlayer));
    EXPECT_EQ(m_kChar.GetGatherKind(&kPlayer), 0u);
    EXPECT_TRUE(m_kChar.IsFree());

    // Transformed (a MobInfo row of kind 17), the player's character attacks nothing.
    m_kChar.m_pMobInfo = MobInfoHolder::Instance()->FindById(kTransform);
    ASSERT_NE(m_kChar.m_pMobInfo, nullptr);
    EXPECT_TRUE(m_kChar.IsTransformed());
    EXPECT_FALSE(m_kChar.CanAttack(&kPlayer));
    // The row belongs to the table that TearDown releases, so the character must let go of it
    // first.
    m_kChar.m_pMobInfo = nullptr;
}

// Class line 21 tells the event tree whether the new target is one to fight; map kinds 3 to 6
// select nothing and broadcast the notice instead.
TEST_F(MainCharRelationTest, SelectTargetSendsEvent74AndHonoursTheMapKind) {
    Char kWolfChar;
    MakeMob(kWolfChar, kWolf, 302);
    Char kNpcChar;
    MakeMob(kNpcChar, kNpc1, 303);
    m_kChar.m_ucSavedClassId = 21;
    // The events below depend on the base class, so this confirms that the saved id really
    // resolves to 21.
    ASSERT_EQ(GetBaseClassId(m_kChar.GetClassId()), 21);

    m_kChar.SelectTarget(&kWolfChar);
    m_kChar.SelectTarget(&kWolfChar); // the one held: no event
    // An NPC is not one to fight and sends 0. Clearing the target afterwards sends 1, the same
    // datum as for the wolf.
    m_kChar.SelectTarget(&kNpcChar);
    m_kChar.SelectTarget(nullptr);
    EXPECT_EQ(m_spEvents->m_kEvents,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{74, 1}, {74, 0}, {74, 1}}));
    EXPECT_EQ(m_kChar.m_pTargetChar, nullptr);

    m_spEvents->m_kEvents.clear();
    m_kChar.m_ucSavedClassId = 0;
    // 3 and 6 are the two ends of the barred range; 7, tried afterwards, is the first kind beyond
    // it.
    for (const std::uint32_t uiKind : {3u, 6u}) {
        m_kGame.m_uiWorldMapKind = uiKind;
        m_kChar.SelectTarget(&kWolfChar);
        EXPECT_EQ(m_kChar.m_pTargetChar, nullptr) << uiKind;
    }
    EXPECT_EQ(m_spEvents->m_kEvents, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                         {24, 19356529}, {24, 19356529}}));
    m_kGame.m_uiWorldMapKind = 7;
    m_kChar.SelectTarget(&kWolfChar);
    EXPECT_EQ(m_kChar.m_pTargetChar, &kWolfChar);
}

// Titles ---------------------------------------------------------------------------------------

// A title message: selected id, kind, the count and the pairs (id i % 200, flag 0x80 | level 3).
Row TitleMessage(std::uint16_t usSelected, std::uint8_t ucKind, std::uint16_t usCount,
                 std::size_t uiPairs) {
    // The header takes 2 + 1 + 2 = 5 bytes and a pair takes 2. The stated count and the real
    // number of pairs are separate parameters, so a test can make them disagree.
    Row kBody(5 + 2 * uiPairs, 0);
    LittleEndian::StoreU16(kBody.data(), usSelected);
    kBody[2] = ucKind;
    LittleEndian::StoreU16(kBody.data() + 3, usCount);
    for (std::size_t i = 0; i < uiPairs; i++) {
        // An id is one byte, so the index wraps after 200 to keep ids within 1 to 200.
        kBody[5 + 2 * i] = static_cast<std::uint8_t>(i % 200 + 1);
        kBody[6 + 2 * i] = 0x83;
    }
    return kBody;
}

TEST_F(MainCharWalkTest, TitlesKeepAtMost451PairsAfterEntryZero) {
    // With entry 0 counted in, 451 pairs fill the list at 452. A message of 452 pairs is still
    // taken but its last pair is left out, and one of 453 is refused whole.
    const struct {
        std::uint16_t m_usPairs;
        bool m_bTaken;
        std::uint32_t m_uiCount;
    } akCases[] = {{451, true, 452}, {452, true, 452}, {453, false, 0}};
    for (const auto& kCase : akCases) {
        MainChar kChar;
        const Row kBody = TitleMessage(0xFFFF, 0, kCase.m_usPairs, kCase.m_usPairs);
        EXPECT_EQ(kChar.UpdateTitles(kBody.data(), kBody.size()), kCase.m_bTaken)
            << kCase.m_usPairs;
        EXPECT_EQ(kChar.m_uiTitleCount, kCase.m_uiCount) << kCase.m_usPairs;
        if (kCase.m_bTaken) {
            // The 451st pair has index 450, so its id is 450 % 200 + 1 = 51, the same as 451 %
            // 200.
            EXPECT_EQ(kChar.m_aucTitles[451][0], 451 % 200) << "the 451st pair is the last";
            EXPECT_EQ(kChar.m_aucTitles[451][1], 0x83);
        }
    }
}

TEST_F(MainCharWalkTest, TitleFlagsMarkTheTitleInUseAndKind10KeepsTheToolTitle) {
    Row kBody = TitleMessage(0xFFFF, 10, 3, 3);
    // The three pairs occupy bytes 5 to 10 and are overwritten here with one case apiece.
    kBody[5] = 4;
    kBody[6] = 0xC2; // in use, level 2
    kBody[7] = 10;
    kBody[8] = 0xC1; // id 10 does not select: owned
    kBody[9] = 6;
    kBody[10] = 0x05; // not owned
    ASSERT_TRUE(m_kChar.UpdateTitles(kBody.data(), kBody.size()));
    EXPECT_EQ(m_kChar.m_uiTitleCount, 4u);
    // Entry 0 keeps its constructor values and the pairs follow it. Bit 0x40 marks the title in
    // use: id 4 keeps it in 0xC2, while id 10 loses it, 0xC1 becoming 0x81. The flag 0x05 has
    // neither high bit and stays as sent.
    const std::uint8_t aucExpected[4][2] = {{0, 0xC0}, {4, 0xC2}, {10, 0x81}, {6, 0x05}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(m_kChar.m_aucTitles[i][0], aucExpected[i][0]) << i;
        EXPECT_EQ(m_kChar.m_aucTitles[i][1], aucExpected[i][1]) << i;
    }
    EXPECT_EQ(m_kChar.m_uiGatherToolCount, 0u) << "no weapon equipped";
}

TEST_F(MainCharWalkTest, ATitleMessageThatDoesNotHoldItsCountIsDroppedWithATrace) {
    DebugOutputCapture kLog;
    // A marker value: a refused message must leave the count at 5 and not clear it.
    m_kChar.m_uiTitleCount = 5;
    // The length has to match exactly. Three pairs make 11 bytes, too few for a count of 4 (13)
    // and too many for a count of 2 (9). The last row is shorter than the 5-byte header.
    for (const Row& kBody : {TitleMessage(0, 0, 4, 3), TitleMessage(0, 0, 2, 3), Row{1, 2}}) {
        EXPECT_FALSE(m_kChar.UpdateTitles(kBody.data(), kBody.size())) << kBody.size();
    }
    EXPECT_FALSE(m_kChar.UpdateTitles(nullptr, 9));
    EXPECT_EQ(m_kChar.m_uiTitleCount, 5u);
    EXPECT_NE(kLog.Text().find("dropped title message"), std::string::npos);
}

// The map-change reset ------------------------------------------------------------------------

// A plain window with a name.
class NamedWin : public KtWin {
public:
    explicit NamedWin(const char* pcName) { SetName(pcName); }
};

TEST_F(MainCharWalkTest, TheMapChangeResetClearsEveryField) {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    ASSERT_TRUE(kWindows.Init());
    // These two windows have the same class and differ in name alone, so it is the name that must
    // decide which one the reset hides.
    NiRefPtr<KtWin> spBox = new NamedWin("MsgBoxQuit");
    NiRefPtr<KtWin> spOther = new NamedWin("Inventory");
    // A question box whose first answer posts message 7 to the inventory window.
    NiRefPtr<KtMsgBoxWin> spQuestion = new KtMsgBoxWin;
    spQuestion->SetName("MsgBoxAsk");
    spQuestion->SetTargetWindow(spOther, 7, 1, 2, 8, 3, 4);
    for (KtWin* pkWin : {static_cast<KtWin*>(spBox), static_cast<KtWin*>(spOther),
                         static_cast<KtWin*>(spQuestion)}) {
        ASSERT_TRUE(kWindows.RegisterWindow(pkWin));
        ASSERT_TRUE(kWindows.ShowWindow(pkWin));
    }
    // Emptied so that a message 7 found for this window afterwards can only come from the reset.
    kWindows.GetMessageQueue().ClearWindow(spOther);

    Char kTarget;
    // The fields are given values other than the ones the reset leaves, so a field it passes over
    // shows up below. Writing the target directly also avoids the events SelectTarget could send.
    m_kChar.m_usTargetHandle = 5;
    m_kChar.m_uiCommand = 3;
    m_kChar.m_uiCommandArg = 9;
    m_kChar.m_usCommandParam = 4;
    m_kChar.m_uiArrivalCommand = 4;
    m_kChar.m_bCommandReady = 1;
    m_kChar.m_pTargetChar = &kTarget;
    m_kChar.m_ucTargetFlag = 1;
    m_kChar.SetState(6);
    m_kChar.m_bTransparent = 1;
    m_kChar.m_ucPvpFlags = 3;
    m_kChar.m_uiMoveMode = 2;
    m_kChar.m_bHasPath = 1;
    m_kChar.m_uiHPUpdateSeq = 12;

    m_kChar.ResetForMapChange();
    EXPECT_EQ(m_kChar.m_usTargetHandle, 65535);
    EXPECT_EQ(m_kChar.m_uiCommand, 0u);
    EXPECT_EQ(m_kChar.m_uiCommandArg, 0u);
    EXPECT_EQ(m_kChar.m_usCommandParam, 65535);
    EXPECT_EQ(m_kChar.m_uiArrivalCommand, 0u);
    EXPECT_EQ(m_kChar.m_bCommandReady, 0);
    EXPECT_EQ(m_kChar.m_pTargetChar, nullptr);
    EXPECT_EQ(m_kChar.m_ucTargetFlag, 0);
    EXPECT_EQ(m_kChar.GetState(), 1);
    EXPECT_EQ(m_kChar.m_bTransparent, 0);
    EXPECT_EQ(m_kChar.m_ucPvpFlags, 0);
    EXPECT_EQ(m_kChar.m_uiMoveMode, 0u);
    EXPECT_EQ(m_kChar.m_bHasPath, 0);
    EXPECT_EQ(m_kChar.m_uiHPUpdateSeq, Char::kNoUpdateSeq);
    EXPECT_EQ(m_kChar.GetMapChangeResetCount(), 1u);

    EXPECT_EQ(m_spEvents->m_kEvents,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{74, 0}, {31, 0}}));
    ASSERT_EQ(m_spEvents->m_kPointers.size(), 1u);
    // The event passes a void pointer, so the cast to Char is part of the rule: a base class can
    // lie at a different address from the whole object, and a listener has to cast back to the
    // same type.
    EXPECT_EQ(m_spEvents->m_kPointers[0], static_cast<Char*>(&m_kChar));
    EXPECT_EQ(m_kGame.m_kCalls,
              (std::vector<std::string>{"ClearGuildRelations", "ClearFrameworkState",
                                        "SetSecondObjectState 2", "RemoveSharedEffects"}));

    const std::vector<KtWin*>& kShown = kWindows.GetShownWindows();
    // Checks the list of shown windows, so a box that is still registered but no longer shown
    // passes.
    EXPECT_EQ(std::count(kShown.begin(), kShown.end(), static_cast<KtWin*>(spBox)), 0) << "hidden";
    EXPECT_EQ(std::count(kShown.begin(), kShown.end(), static_cast<KtWin*>(spOther)), 1);
    EXPECT_EQ(std::count(kShown.begin(), kShown.end(), static_cast<KtWin*>(spQuestion)), 0);
    // The question box sent its result to its target before it went.
    bool bAnswered = false;
    KtWinMsgQueue& kQueue = kWindows.GetMessageQueue();
    // The queue may hold other messages too, so it is searched for one that has both the right
    // window and the number of the first answer.
    for (std::uint32_t i = 0; i < kQueue.GetCount(); i++) {
        const KtWinMsg* pkMsg = kQueue.At(i);
        bAnswered = bAnswered || (pkMsg->m_pkWin == spOther && pkMsg->m_uiMessage == 7);
    }
    EXPECT_TRUE(bAnswered);
    // The manager is a single shared instance and must not carry these windows into another test.
    // The local smart pointers still hold them at this point.
    kWindows.Shutdown();
}

TEST_F(MainCharWalkTest, ClassLine21ResetsTheTargetKindTo1) {
    m_kChar.m_ucSavedClassId = 21;
    m_kChar.ResetForMapChange();
    ASSERT_FALSE(m_spEvents->m_kEvents.empty());
    EXPECT_EQ(m_spEvents->m_kEvents.front(), (std::pair<std::uint32_t, std::uint32_t>{74, 1}));
}

} // namespace

namespace {

// The gathering tools of title kind 10 come from the equipped weapon's three title entries; the
// selected tool is the one in use.
class MainCharToolTest : public itemtest::ItemTablesTest {
protected:
    // The inventory is emptied first, because its weapon was created from the item table that the
    // base class then releases.
    void TearDown() override {
        g_kInventory.ClearAll();
        itemtest::ItemTablesTest::TearDown();
    }
};

TEST_F(MainCharToolTest, TitleKind10ListsTheWeaponsToolsAndMarksTheOneInUse) {
    ItemRecord kRecord;
    kRecord.m_usItemId = itemtest::IdOfClass(Item::kWeaponClass);
    // Entries at record offsets 9, 15 and 21: tools 7001 (grade 2), none, 7003 (grade 1).
    const struct {
        std::size_t m_uiOffset;
        std::uint16_t m_usItem;
        std::uint8_t m_ucGrade;
    } akEntries[] = {{9, 7001, 2}, {15, 0xFFFF, 0}, {21, 7003, 1}};
    for (const auto& kEntry : akEntries) {
        // The offsets count from the start of the record, but m_aucData begins at kDataOffset, so
        // that much is taken off. An entry holds the item id in two bytes and the grade in the
        // third.
        std::uint8_t* pucEntry = kRecord.m_aucData + kEntry.m_uiOffset - ItemRecord::kDataOffset;
        LittleEndian::StoreU16(pucEntry, kEntry.m_usItem);
        pucEntry[2] = kEntry.m_ucGrade;
    }
    Item* pkWeapon = Item::CreateFromRecord(kRecord);
    ASSERT_NE(pkWeapon, nullptr);
    g_kInventory.SetEquipItem(pkWeapon, Inventory::kWeaponSlot);
    // Gives up the test's own reference once the inventory has the item. Dropping it before the
    // item was equipped could destroy the weapon.
    pkWeapon->DecRefCount();
    ASSERT_NE(g_kInventory.GetEquippedWeapon(), nullptr);

    MainChar kChar;
    // A message of just the header: count 0 and no pairs. The tools must therefore come from the
    // weapon, and the selected id 7003 just decides which of them is in use.
    Row kBody(5, 0);
    LittleEndian::StoreU16(kBody.data(), 7003);
    kBody[2] = 10;
    ASSERT_TRUE(kChar.UpdateTitles(kBody.data(), kBody.size()));
    ASSERT_EQ(kChar.m_uiGatherToolCount, 2u) << "the empty entry is skipped";
    EXPECT_EQ(kChar.m_akGatherTools[0].m_usItemId, 7001);
    EXPECT_EQ(kChar.m_akGatherTools[0].m_ucGrade, 2);
    EXPECT_EQ(kChar.m_akGatherTools[0].m_ucState, 2) << "listed";
    EXPECT_EQ(kChar.m_akGatherTools[1].m_usItemId, 7003);
    EXPECT_EQ(kChar.m_akGatherTools[1].m_ucState, 3) << "in use";

    // Another kind leaves the tools; kind 10 with 65535 lists them with none in use.
    kChar.ApplyTitle(3, 7001);
    // The call named 7001, yet its state is still 2: a title of kind 3 does not touch the tools.
    EXPECT_EQ(kChar.m_akGatherTools[0].m_ucState, 2);
    kChar.ApplyTitle(10, 0xFFFF);
    EXPECT_EQ(kChar.m_uiGatherToolCount, 2u);
    // Tool 7003 drops from 3 back to 2, since 65535 matches no tool, while the list itself keeps
    // both.
    EXPECT_EQ(kChar.m_akGatherTools[1].m_ucState, 2);
}

} // namespace

namespace {

// The abnormal states that bar attacks and freedom, and the one that marks the special state.
class MainCharStateTest : public MainCharWalkTest {
protected:
    void SetUp() override {
        MainCharWalkTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::vector<abstatetest::ViewRow> kViews;
        // One view row for each state id used in the table below.
        for (const int iId : {1, 2, 3, 4}) {
            kViews.push_back({static_cast<std::uint16_t>(iId), {0, 0, 0}, "-", 0, "", "-", 0, 527});
        }
        // The pairs link a state id to its kind: 1 is 335, 2 is 392, 3 is 350 and 4 is 5. The
        // tests add states by id, so AddAbState(3, ...) gives kind 350.
        ASSERT_TRUE(abstatetest::LoadAbStateTables(m_kFolder,
                                                   {{1, 335}, {2, 392}, {3, 350}, {4, 5}}, kViews,
                                                   {{"Plain", 0, {0, 0, 0, 0}, 79}}));
    }
    void TearDown() override {
        abstatetest::ReleaseAbStateTables();
        MainCharWalkTest::TearDown();
    }
    TempFolder m_kFolder;
};

TEST_F(MainCharStateTest, Kind335AndKind392BarAttacksAndMarkTheSpecialState) {
    Char kOther;
    // Checked before any state is added, so the refusal and the hostile relation that follow can
    // be put down to the states.
    EXPECT_TRUE(m_kChar.CanAttack(&kOther));
    EXPECT_EQ(m_kChar.GetRelationTo(&kOther), 0);

    ASSERT_TRUE(kOther.AddAbState(2, 10.0f, 1)); // 392 on the target
    EXPECT_FALSE(m_kChar.CanAttack(&kOther));
    EXPECT_EQ(m_kChar.m_bSpecialStateSeen, 0) << "only the player's own states count";
    ASSERT_TRUE(kOther.AddAbState(1, 10.0f, 1)); // 335 on the other player: hostile
    EXPECT_EQ(m_kChar.GetRelationTo(&kOther), 3);

    // A second character without states. When the last attack check fails against it, the player's
    // own state must be the reason.
    Char kPlain;
    // Kind 5 is the control: an ordinary state neither sets the mark nor takes away the player's
    // freedom.
    ASSERT_TRUE(m_kChar.AddAbState(4, 10.0f, 1));
    EXPECT_EQ(m_kChar.m_bSpecialStateSeen, 0);
    EXPECT_TRUE(m_kChar.IsFree());
    ASSERT_TRUE(m_kChar.AddAbState(3, 10.0f, 1)); // 350
    EXPECT_EQ(m_kChar.m_bSpecialStateSeen, 1);
    ASSERT_TRUE(m_kChar.AddAbState(1, 10.0f, 1)); // 335 on the player
    EXPECT_FALSE(m_kChar.IsFree());
    EXPECT_FALSE(m_kChar.CanAttack(&kPlain));
}

} // namespace
