// The character object: its defaults and node tree, its state and house predicates, the
// vital values with their sequence-numbered updates, the classification over the monster
// tables, the ranges, placement and speeds, and what its destruction removes.

#include "client/characters/Char.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/world/fx/EffectHolderHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;

// At 4.0 * kPi the product is a double, about 12.566, which the defaults table expects as the turn
// rate in radians.
constexpr float kPi = 3.14159265358979f;

// D
//   A field's value as a double, for the table of defaults.
template <typename T>
double D(T value) {
    // A double holds every float and every 32-bit integer exactly, so values such as 0xFFFF0000
    // and -2 can share one table column without loss.
    return static_cast<double>(value);
}

// The offset is not checked against the row size, so the row must already be long enough for it.
void PutU8(Row& rkRow, std::size_t uiOffset, std::uint8_t ucValue) {
    rkRow[uiOffset] = ucValue;
}

// A "MobInfo.brn" row: id, name at 34, max HP at 70, NPC flag at 82, kind at 99, range at 104.
Row MobRow(std::uint16_t usId, std::uint8_t ucNpc, std::uint32_t uiKind, std::uint32_t uiRange) {
    // The last field starts at 104 and takes four bytes, which gives 108. Bytes that are not set
    // below stay 0, and some tests read such zeros back.
    Row kRow(108, 0);
    PutU16(kRow, 0, usId);
    PutText(kRow, 34, "Mob" + std::to_string(usId));
    PutU32(kRow, 70, 500);
    // Offsets 74 and 78 are the walk and run speed: a monster initialised from this row walks at
    // 40 and runs at 90 instead of the fixture's 60 and 115.
    PutU32(kRow, 74, 40);
    PutU32(kRow, 78, 90);
    PutU8(kRow, 82, ucNpc);
    PutU32(kRow, 99, uiKind);
    PutU32(kRow, 104, uiRange);
    return kRow;
}

// A "MobViewInfo.brn" row: mob id, projectile flag at 98, NPC role at 170.
Row MobViewRow(std::uint16_t usId, std::uint32_t uiProjectile, std::uint32_t uiRole) {
    Row kRow(182, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 98, uiProjectile);
    PutU32(kRow, 170, uiRole);
    PutU16(kRow, 174, 0xFFFF);
    return kRow;
}

// An "ActiveSkill.brn" row: skill id, range at 176.
Row SkillRow(std::uint16_t usId, std::uint32_t uiRange) {
    Row kRow(200, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 176, uiRange);
    return kRow;
}

// Records what the effect manager is asked.
class RecordingCharEffects : public CharEffectHooks {
public:
    // Ids are kept in call order, so a test can check the order of removal as well as the set.
    void RemoveEffect(CharEffectId uiId) override { m_kRemoved.push_back(uiId); }
    std::vector<CharEffectId> m_kRemoved;
};

// The effect manager of attached effects: each removed effect leaves its holder, as the
// manager's removal does.
class RemovingHolderEffects : public EffectHolderHooks {
public:
    // The count is taken before the effect is removed, so it shows what the holder still listed
    // when the call arrived. m_pkHolder is dereferenced unchecked and has to be set before the
    // first removal.
    void RemoveEffect(AttachEff* pkEffect) override {
        m_kRemoved.push_back(pkEffect);
        m_kCountAtRemoval.push_back(m_pkHolder->GetCount());
        m_pkHolder->Remove(pkEffect);
    }
    EffectHolder* m_pkHolder = nullptr;
    std::vector<AttachEff*> m_kRemoved;
    std::vector<std::uint32_t> m_kCountAtRemoval;
};

// Gives each test known default speeds, an empty character manager and, on request, monster and
// skill tables read from real files. The speeds, the manager and the table holders are shared by
// the whole process, so TearDown undoes what a test did to them.
class CharObjectTest : public testing::Test {
protected:
    void SetUp() override {
        // The current defaults are read before they are overwritten, since TearDown has to put
        // them back for tests outside this fixture.
        m_fWalk = GetDefaultWalkSpeed();
        m_fRun = GetDefaultRunSpeed();
        // A new Char takes its speeds from these defaults, so they must be set before a test
        // builds one. The defaults test expects exactly 60 and 115.
        SetDefaultWalkSpeed(60.0f);
        SetDefaultRunSpeed(115.0f);
        CharManager::GetInstance().RemoveEverything();
    }
    void TearDown() override {
        // The manager is emptied before the tables are released, so no character it holds outlives
        // the rows it was built from.
        CharManager::GetInstance().RemoveEverything();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        ActiveSkillHolder::ReleaseInstance();
        SetDefaultWalkSpeed(m_fWalk);
        SetDefaultRunSpeed(m_fRun);
    }

    // Writes the rows under the holder's own file name and version, then loads that file, so the
    // tests pass through the real table reader. The function returns void because the ASSERT
    // macros need it; a failed one leaves this function only, not the calling test.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // The monsters of the classification: 10 a monster, 11 an NPC of role 5, 12 a gather
    // object (kind 9), 13 kind 11, 14 a gather object of kind 22, 15 an archer monster.
    void LoadMobs() {
        // Monsters 12, 13 and 14 get no view row below, so what the tests expect of them has to
        // come from the info row alone.
        Load<MobInfoHolder>({MobRow(10, 0, 1, 200), MobRow(11, 1, 1, 0), MobRow(12, 0, 9, 0),
                             MobRow(13, 0, 11, 0), MobRow(14, 0, 22, 0), MobRow(15, 0, 1, 0)});
        Load<MobViewInfoHolder>({MobViewRow(10, 0, 0), MobViewRow(11, 0, 5), MobViewRow(15, 1, 0)});
    }

    // The folder is a member, so the table files last through the test body and TearDown and go
    // only with the fixture object.
    TempFolder m_kFolder;
    float m_fWalk = 0.0f;
    float m_fRun = 0.0f;
};

} // namespace

TEST_F(CharObjectTest, ANewCharacterHasTheDefaultsOfItsFields) {
    Char kChar;
    struct Case {
        const char* pcField;
        double dActual;
        double dExpected;
    };
    // All values are compared as doubles with one tolerance. For -FLT_MAX the neighbouring doubles
    // lie far more than 1e-4 apart, so there the check amounts to equality.
    const Case kCases[] = {
        {"m_usHandle", D(kChar.m_usHandle), 65535},
        {"m_ucState", D(kChar.m_ucState), 1},
        {"m_iSequenceId", D(kChar.m_iSequenceId), -2},
        {"m_iOverrideSequenceId", D(kChar.m_iOverrideSequenceId), -2},
        {"m_bIsPlayer", D(kChar.m_bIsPlayer), 1},
        {"m_ucAcademyRank", D(kChar.m_ucAcademyRank), 0xFF},
        {"m_iLinkedEffect", D(kChar.m_iLinkedEffect), -1},
        {"m_fActionRange", D(kChar.m_fActionRange), 1000.0},
        {"m_fLodDistance1", D(kChar.m_fLodDistance1), 200.0},
        {"m_fLodDistance2", D(kChar.m_fLodDistance2), 500.0},
        {"m_fAnimSpeed", D(kChar.m_fAnimSpeed), 1.0},
        {"m_fLastAnimTime", D(kChar.m_fLastAnimTime), -FLT_MAX},
        {"m_fLastUpdateTime", D(kChar.m_fLastUpdateTime), -FLT_MAX},
        {"m_uiMoveFlags", D(kChar.m_uiMoveFlags), 1},
        {"m_ucHouseTitleFlag", D(kChar.m_ucHouseTitleFlag), 1},
        {"m_bShowEffects", D(kChar.m_bShowEffects), 1},
        {"m_usActionId", D(kChar.m_usActionId), 65535},
        {"m_usTargetHandle", D(kChar.m_usTargetHandle), 65535},
        {"m_usCastTargetHandle", D(kChar.m_usCastTargetHandle), 65535},
        {"m_usGatherTarget", D(kChar.m_usGatherTarget), 65535},
        {"m_usLastAttacker", D(kChar.m_usLastAttacker), 65535},
        {"m_kGatherStow.m_usItem12", D(kChar.m_kGatherStow.m_usItem12), 65535},
        {"m_kDeferredWeapon.m_usItem11", D(kChar.m_kDeferredWeapon.m_usItem11), 65535},
        {"m_fLookWeightH", D(kChar.m_fLookWeightH), 0.5},
        {"m_fLookWeightV", D(kChar.m_fLookWeightV), 0.5},
        {"m_ucIdleActMode", D(kChar.m_ucIdleActMode), 3},
        {"m_bShowHighlight", D(kChar.m_bShowHighlight), 1},
        {"m_uiHPUpdateSeq", D(kChar.m_uiHPUpdateSeq), 0xFFFF0000u},
        {"m_uiGauge4UpdateSeq", D(kChar.m_uiGauge4UpdateSeq), 0xFFFF0000u},
        {"m_fSpeedFactor", D(kChar.m_fSpeedFactor), 1.0},
        {"m_fWalkSpeed", D(kChar.m_fWalkSpeed), 60.0},
        {"m_fRunSpeed", D(kChar.m_fRunSpeed), 115.0},
        {"mover speed", D(kChar.m_kMover.GetSpeed()), 115.0},
        {"mover active", D(kChar.m_kMover.IsActive()), 0},
        {"m_kFloat.m_fGravity", D(kChar.m_kFloat.m_fGravity), 190.0},
        {"m_kFloat.m_fInitialSpeed", D(kChar.m_kFloat.m_fInitialSpeed), 140.0},
        {"m_kFloat.m_fArcTime", D(kChar.m_kFloat.m_fArcTime), 0.01f},
        {"m_kFloat.m_fEndTime", D(kChar.m_kFloat.m_fEndTime), 0.0},
        {"m_kFloat.m_bActive", D(kChar.m_kFloat.m_bActive), 0},
        {"attached effects visible", D(kChar.IsVisible()), 1},
        {"m_uiVisibleFlag", D(kChar.GetVisibleFlag()), 1},
        {"m_uiNotStealthed", D(kChar.GetNotStealthed()), 1},
        {"m_fAbStateTickTime", D(kChar.GetAbStateTickTime()), -1.0},
        {"rotator turn rate", D(kChar.m_kRotator.m_fAngularSpeed), 4.0 * kPi},
        {"osc categories", D(static_cast<double>(kChar.m_kOscQueues.size())), 9},
        {"action slots own the character",
         D(kChar.m_kActionSlot[2].m_pkOwner == &kChar ? 1.0 : 0.0), 1},
        {"m_bQueueActive", D(kChar.m_bQueueActive), 0},
        {"m_fLastSeqTime", D(kChar.m_fLastSeqTime), 100.0},
        {"metamorphosis sequences", D(kChar.m_spMetamorphosis->GetSequences().size()), 2},
    };
    for (const Case& kCase : kCases) {
        // The field name is printed on failure, because the loop reports the same source line for
        // each row of the table.
        EXPECT_NEAR(kCase.dActual, kCase.dExpected, 1e-4) << kCase.pcField;
    }
    EXPECT_EQ(kChar.m_kRotator.m_kCurrent, NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(kChar.m_kRotator.m_kAxis, NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_STREQ(kChar.GetName(), "");
    // A character that has not changed its shape has no sequence to replace the asked one, and 0
    // says so.
    EXPECT_EQ(kChar.GetSequenceForFamily(100000, 1000), 0u);
    EXPECT_FALSE(kChar.IsRiding());
    EXPECT_EQ(kChar.GetPortraitId(), -1);
    EXPECT_FLOAT_EQ(kChar.GetModelScale(), 1.0f);
    EXPECT_FALSE(kChar.HasPendingBattleActions());
    // With no other owner the character answers with itself, so callers get a usable pointer and
    // need not treat null as a case.
    EXPECT_EQ(kChar.GetOwnerChar(), &kChar);
    EXPECT_EQ(kChar.GetActorManager(), nullptr);
}

TEST_F(CharObjectTest, TheNodeTreeHangsUnderAHiddenFadeRoot) {
    Char kChar;
    RdFadeNode* pkRoot = kChar.m_spRootNode;
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName(), "_CharBrolt_");
    EXPECT_TRUE(pkRoot->GetAppCulled()) << "hidden until the world shows it";
    EXPECT_FALSE(kChar.IsShown());
    // The body hangs under the root, and the model, house and mount nodes are siblings under the
    // body. Moving or culling the root therefore takes all of them along.
    EXPECT_EQ(kChar.m_spBodyNode->GetParent(), pkRoot);
    EXPECT_EQ(kChar.m_spModelNode->GetParent(), kChar.m_spBodyNode);
    EXPECT_EQ(kChar.m_spHouseNode->GetParent(), kChar.m_spBodyNode);
    EXPECT_EQ(kChar.m_spMountNode->GetParent(), kChar.m_spBodyNode);
    EXPECT_FALSE(kChar.m_spModelNode->GetAppCulled());
    EXPECT_FALSE(kChar.m_spMountNode->GetAppCulled());
    // The model and the house are siblings, so culling decides which one is seen; a new character
    // starts with the house hidden.
    EXPECT_TRUE(kChar.m_spHouseNode->GetAppCulled());
    // Half a turn about z: +x goes to -x.
    const NiPoint3 kTurned =
        kChar.m_spHouseNode->GetRotate().TimesPoint(NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(kTurned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(kTurned.y, 0.0f, 1e-5f);
    EXPECT_NE(kChar.m_kQuestSign.m_spSignNode, nullptr);

    ASSERT_NE(kChar.m_spHighlightLight, nullptr);
    EXPECT_FLOAT_EQ(kChar.m_spHighlightLight->GetDimmer(), 100.0f);
    EXPECT_EQ(kChar.m_spHighlightLight->GetAmbientColor(), NiColor(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(kChar.m_spHighlightLight->GetSpecularColor(), NiColor(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(kChar.m_spHighlightLight->GetSwitch());
    ASSERT_NE(kChar.m_spHighlightLight2, nullptr);
    EXPECT_FLOAT_EQ(kChar.m_spHighlightLight2->GetDimmer(), 1.0f);
    EXPECT_EQ(kChar.m_spHighlightLight2->GetDiffuseColor(), NiColor(0.2f, 1.0f, 0.2f));
    EXPECT_TRUE(kChar.m_spHighlightLight2->GetSwitch());
}

TEST_F(CharObjectTest, StatesAnswerAliveAndHouseModes) {
    struct Case {
        std::uint8_t ucState;
        bool bAlive;
        bool bHouse;
        bool bTitle;
    };
    // State 3 is the one dead state in the table. States 4 and 5 are both house modes, but only 5
    // also has a title.
    const Case kCases[] = {{0, true, false, false}, {1, true, false, false},
                           {2, true, false, false}, {3, false, false, false},
                           {4, true, true, false},  {5, true, true, true},
                           {6, true, false, false}};
    // One character runs through all rows in order, so the transitions add up: 3 to 4 enters a
    // house and 5 to 6 leaves it. The check after the loop relies on that.
    Char kChar;
    for (const Case& kCase : kCases) {
        kChar.SetState(kCase.ucState);
        EXPECT_EQ(kChar.IsAlive(), kCase.bAlive) << int(kCase.ucState);
        EXPECT_EQ(kChar.IsInHouseMode(), kCase.bHouse) << int(kCase.ucState);
        EXPECT_EQ(kChar.IsInHouseTitleMode(), kCase.bTitle) << int(kCase.ucState);
    }

    // The last states went into a house and out of it again: the look is to be rebuilt. A
    // change between states that are no house leaves the mark as it is.
    EXPECT_TRUE(kChar.IsStateChanged());
    // A fresh character is needed because kChar's mark is already set. This one goes 1, 3, 2 and
    // touches no house state, so its mark stays clear.
    Char kFresh;
    kFresh.SetState(3);
    kFresh.SetState(2);
    EXPECT_FALSE(kFresh.IsStateChanged());
    // The first argument decides: false means out of the house, so the passed state 4 is dropped
    // and 1 is set. The character was in state 6, which is no house either, so the mark seen below
    // is the one left from the loop.
    kChar.ChangeState(false, 4);
    EXPECT_EQ(kChar.GetState(), 1) << "out of the house: standing, whatever the state given";
    EXPECT_TRUE(kChar.IsStateChanged());
    // With true the given state is used as it stands, here 5, the house with a title.
    kChar.ChangeState(true, 5);
    EXPECT_EQ(kChar.GetState(), 5);
    EXPECT_TRUE(kChar.IsInHouseTitleMode());
}

TEST_F(CharObjectTest, SpeedsIncludeTheFactorAndANewFactorRestartsARunningMove) {
    Char kChar;
    kChar.SetWalkSpeed(100.0f);
    kChar.SetRunSpeed(200.0f);
    // The setters keep the plain speeds and the getters multiply: 100 x 1.5 = 150 and 200 x 1.5 =
    // 300.
    kChar.SetSpeedFactor(1.5f);
    EXPECT_FLOAT_EQ(kChar.GetWalkSpeed(), 150.0f);
    EXPECT_FLOAT_EQ(kChar.GetRunSpeed(), 300.0f);
    EXPECT_FLOAT_EQ(kChar.GetSpeedFactor(), 1.5f);
    // The mover gets the speed with the factor applied, 100 x 1.5 = 150, and not the bare
    // argument.
    kChar.SetWalkSpeed(100.0f);
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 150.0f) << "the mover takes the walk speed";

    // Running at the run speed: a new factor restarts the move at the new run speed.
    kChar.SetMovePosition(NiPoint3(0.0f, 0.0f, 0.0f));
    // The mover's speed has to equal the current run speed, 300, because that is how a new factor
    // tells a running move from a walking one.
    kChar.m_kMover.SetSpeed(kChar.GetRunSpeed());
    kChar.m_kMover.Start(0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1000.0f, 0.0f, 0.0f));
    kChar.m_kMover.Update(1.0f);
    ASSERT_TRUE(kChar.IsMoving());
    EXPECT_NEAR(kChar.m_kMover.GetCurrent().x, 300.0f, 1e-3f);
    // The new run speed is 200 x 2 = 400. The move starts again from where it is, x = 300 at time
    // 1, so half a second later it stands at 300 + 0.5 x 400 = 500. Without the restart the new
    // speed would be applied to time already spent and the character would jump.
    kChar.SetSpeedFactor(2.0f);
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 400.0f);
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetStartTime(), 1.0f) << "restarted at the frame time";
    kChar.m_kMover.Update(1.5f);
    EXPECT_NEAR(kChar.m_kMover.GetCurrent().x, 500.0f, 1e-3f);

    // At the walk speed it goes on walking.
    kChar.m_kMover.SetSpeed(kChar.GetWalkSpeed());
    kChar.SetSpeedFactor(1.0f);
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 100.0f);
}

TEST_F(CharObjectTest, AMoverBehindItsEndIsSpedUpToArriveWithinATenthOfASecondTimesThree) {
    Char kChar;
    kChar.SetMovePosition(NiPoint3(0.0f, 0.0f, 0.0f));
    kChar.m_kMover.SetSpeed(100.0f);
    // The mover is not updated after the start, so all 90 units are still ahead. Covering them in
    // three tenths of a second takes 90 / 0.3 = 300, above the present 100.
    kChar.m_kMover.Start(0.0f, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(90.0f, 0.0f, 0.0f));
    kChar.CatchUpMove();
    EXPECT_NEAR(kChar.m_kMover.GetSpeed(), 300.0f, 1e-3f);
    // A mover that is fast enough keeps its speed.
    kChar.m_kMover.SetSpeed(1000.0f);
    kChar.CatchUpMove();
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 1000.0f);
    // After the stop a speed of 5 would be far too slow for the old distance, so an unchanged 5
    // shows that the call checks for a running move first.
    kChar.StopMover();
    kChar.m_kMover.SetSpeed(5.0f);
    kChar.CatchUpMove();
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 5.0f) << "a stopped mover is left alone";
}

TEST_F(CharObjectTest, PlacementSetsTheRootTheMoverAndTheGroundRotation) {
    Char kChar;
    // The result tells whether a rotation could be built from the direction, not whether the
    // position was taken.
    EXPECT_TRUE(kChar.SetPosition(NiPoint3(10.0f, 20.0f, 3.0f), NiPoint3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(kChar.GetPositionRef(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(kChar.m_kMover.GetCurrent(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(kChar.GetRenderPosition(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(kChar.GetDirectionRef(), NiPoint3(1.0f, 0.0f, 0.0f));
    NiMatrix3 kRotation;
    // Column 0 is right and column 1 is forward. For forward (1, 0, 0) and up (0, 0, 1) the cross
    // product is (0, -1, 0), hence the -1 in the y of column 0.
    kChar.GetRotation(kRotation);
    EXPECT_NEAR(kRotation.GetCol(1).x, 1.0f, 1e-6f) << "forward is the direction";
    EXPECT_NEAR(kRotation.GetCol(0).y, -1.0f, 1e-6f) << "right is forward x up";

    // A vertical direction builds no rotation: the one before stays.
    const NiMatrix3 kBefore = kChar.GetRootNode()->GetRotate();
    // The call returns false yet still moves the character: position and rotation are handled
    // separately, so callers must not read false as "nothing happened".
    EXPECT_FALSE(kChar.SetPosition(NiPoint3(1.0f, 2.0f, 3.0f), NiPoint3(0.0f, 0.0f, -5.0f)));
    EXPECT_EQ(kChar.GetRootNode()->GetRotate(), kBefore);
    EXPECT_EQ(kChar.GetPositionRef(), NiPoint3(1.0f, 2.0f, 3.0f));

    struct Case {
        NiPoint3 kDirection;
        bool bBuilt;
    };
    // The direction need not have unit length or be level: (0, 3, 1) still has a part on the
    // ground. Only a direction with no such part, straight up or zero, gives no heading and is
    // refused.
    const Case kCases[] = {{NiPoint3(0.0f, 1.0f, 0.0f), true},
                           {NiPoint3(0.0f, 3.0f, 1.0f), true},
                           {NiPoint3(0.0f, 0.0f, 1.0f), false},
                           {NiPoint3(0.0f, 0.0f, 0.0f), false}};
    for (const Case& kCase : kCases) {
        NiMatrix3 kOut;
        EXPECT_EQ(Char::BuildGroundRotation(kCase.kDirection, kOut), kCase.bBuilt)
            << kCase.kDirection.x << " " << kCase.kDirection.y << " " << kCase.kDirection.z;
    }

    // The sign is dropped, so -2 scales by 2 and the model is not mirrored.
    kChar.SetScale(-2.0f);
    EXPECT_FLOAT_EQ(kChar.GetRootNode()->GetScale(), 2.0f);
}

TEST_F(CharObjectTest, TheLevelOfDetailChangesOnlyBeyondEachDistance) {
    struct Case {
        float fDistance;
        std::uint32_t uiLevel;
    };
    // Each limit belongs to the nearer level: exactly 200 is still level 0 and exactly 500 still
    // level 1.
    const Case kCases[] = {{0.0f, 0}, {200.0f, 0}, {200.5f, 1}, {500.0f, 1}, {500.5f, 2}};
    for (const Case& kCase : kCases) {
        EXPECT_EQ(Char::ChooseLodLevel(kCase.fDistance, 200.0f, 500.0f), kCase.uiLevel)
            << kCase.fDistance;
    }
    Char kChar;
    kChar.UpdateLod(0.0f);
    EXPECT_EQ(kChar.GetLodLevel(), 0u) << "no animator: no level to set";
}

TEST_F(CharObjectTest, ACharacterWithoutAnAnimatorIsHeldInPlace) {
    Char kChar;
    kChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    kChar.MoveTo(NiPoint3(100.0f, 0.0f, 0.0f), false, NiPoint3(0.0f, 0.0f, 0.0f), false);
    ASSERT_TRUE(kChar.IsMoving());
    // Time passes between the two updates, so a mover that kept its speed would have left the
    // origin. Both the mover's speed and the turn rate are set to 0, which holds place and heading
    // while there is no animator.
    kChar.UpdateMovement(1.0f);
    kChar.UpdateMovement(2.0f);
    EXPECT_FLOAT_EQ(kChar.m_kMover.GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(kChar.m_kRotator.m_fAngularSpeed, 0.0f);
    EXPECT_EQ(kChar.GetPositionRef(), NiPoint3(0.0f, 0.0f, 0.0f));
}

TEST_F(CharObjectTest, TheFloatRisesToItsPeakAndComesBack) {
    // With a start speed of 140 and a gravity of 190 the rise ends after 140 / 190, about 0.737
    // seconds, at a height of 19600 / 380, about 51.6.
    const float fPeakTime = 140.0f / 190.0f;
    EXPECT_FLOAT_EQ(Char::GetFloatHeight(0.0f), 0.0f);
    EXPECT_NEAR(Char::GetFloatHeight(fPeakTime), 140.0f * 140.0f / (2.0f * 190.0f), 1e-3f);
    // The arc is symmetric about its peak: at half and at one and a half times the peak time the
    // height is three quarters of the peak, about 38.7.
    EXPECT_NEAR(Char::GetFloatHeight(fPeakTime * 0.5f), Char::GetFloatHeight(fPeakTime * 1.5f),
                1e-3f);
    EXPECT_FLOAT_EQ(Char::GetFloatHeight(2.0f * fPeakTime), 0.0f);
    // After about 1.47 seconds the arc is over. The bare formula would give 140 x 5 - 95 x 25 =
    // -1675 here, so the height has to be held at 0 to keep the character from sinking through the
    // ground.
    EXPECT_FLOAT_EQ(Char::GetFloatHeight(5.0f), 0.0f);
}

TEST_F(CharObjectTest, HPUpdatesFollowTheirSequenceWithTheWrapAndTheFifthStaleOne) {
    Char kChar;
    kChar.SetMaxHP(1000);
    EXPECT_TRUE(kChar.ApplyHPUpdate(59999, 900)) << "the first update";
    EXPECT_TRUE(kChar.ApplyHPUpdate(60001, 800));
    // Judged by size alone 5 is older than 60001. Because the last number lies above 60000 and the
    // new one below 10000, it counts as newer.
    EXPECT_TRUE(kChar.ApplyHPUpdate(5, 700)) << "a wrap: above 60000, then below 10000";
    EXPECT_EQ(kChar.GetHP(), 700u);
    EXPECT_EQ(kChar.m_uiHPUpdateSeq, 5u);
    // 0x70006 masked to 16 bits is 6, one above the stored 5. The masked value is what gets
    // stored.
    EXPECT_TRUE(kChar.ApplyHPUpdate(0x70006, 650)) << "only the low 16 bits count";
    EXPECT_EQ(kChar.m_uiHPUpdateSeq, 6u);

    // An equal number counts as stale too. Each refusal raises the stale counter by one and leaves
    // the HP alone, so after four the counter stands at 4.
    for (std::uint32_t i = 0; i < 4; i++) {
        EXPECT_FALSE(kChar.ApplyHPUpdate(6, 100 + i)) << "stale update " << i;
        EXPECT_EQ(kChar.GetHP(), 650u);
    }
    EXPECT_EQ(kChar.m_uiHPUpdateStale, 4u);
    // Taking the fifth one keeps a character from being stuck on an old value when the sender's
    // numbering has really gone back. The counter returns to 0, so the next older number, 3, is
    // refused again.
    EXPECT_TRUE(kChar.ApplyHPUpdate(6, 300)) << "the fifth stale update is taken";
    EXPECT_EQ(kChar.GetHP(), 300u);
    EXPECT_EQ(kChar.m_uiHPUpdateStale, 0u);
    EXPECT_FALSE(kChar.ApplyHPUpdate(3, 1)) << "the count starts again";

    // Without the reset 2 would be refused, since the stored number is 6.
    kChar.ResetHPUpdateSeq();
    EXPECT_TRUE(kChar.ApplyHPUpdate(2, 50)) << "after a reset any sequence is taken";

    // The fourth gauge keeps its own sequence.
    EXPECT_TRUE(kChar.ApplyGauge4Update(60001, 40));
    EXPECT_TRUE(kChar.ApplyGauge4Update(9999, 30));
    EXPECT_FALSE(kChar.ApplyGauge4Update(9998, 20));
    EXPECT_EQ(kChar.GetGauge4(), 30u);
}

TEST_F(CharObjectTest, SetHPKeepsThePreviousValueForTheBarsDrop) {
    Char kChar;
    kChar.SetMaxHP(100);
    kChar.SetHP(80);
    EXPECT_EQ(kChar.GetHP(), 80u);
    EXPECT_EQ(kChar.GetPrevHP(), 0u);
    // The value being replaced moves into the previous one, so a bar can show the drop from 80 to
    // 60.
    kChar.SetHP(60);
    EXPECT_EQ(kChar.GetPrevHP(), 80u);
    // Without the early way out for an equal value the previous HP would become 60 and the drop
    // would vanish from the bar.
    kChar.SetHP(60);
    EXPECT_EQ(kChar.GetPrevHP(), 80u) << "an unchanged value changes nothing";
    kChar.SetHP(0);
    EXPECT_EQ(kChar.GetHP(), 0u);
    EXPECT_EQ(kChar.GetPrevHP(), 0u) << "no drop to show at 0";
    // Rising from 0 to 100 takes the ordinary path, so the previous value is the old HP, 0.
    kChar.SetHP(100);
    EXPECT_EQ(kChar.GetPrevHP(), 0u);
    // This is the exception to the rule for an unchanged value: at the maximum the previous value
    // is brought up to it, 100, so no difference remains to be drawn.
    kChar.SetHP(100);
    EXPECT_EQ(kChar.GetHP(), 100u);
    EXPECT_EQ(kChar.GetPrevHP(), 100u) << "full at full: both at the maximum";

    // A dying character keeps its HP.
    kChar.m_iSequenceId = 501000;
    kChar.SetHP(40);
    EXPECT_EQ(kChar.GetHP(), 100u);
}

TEST_F(CharObjectTest, TheClassificationFollowsTheMonsterTables) {
    LoadMobs();
    struct Case {
        const char* pcName;
        std::uint16_t usMob; // 0xFFFF: a player
        std::uint8_t ucKind; // the player kind
        std::uint8_t ucState;
        // IsMobActive, IsNpc, IsNpcWithRole5, IsGatherObject, HasPlayerPoses,
        // HasPlayerPosesOrKind11 and HasRangedAttack, in this order.
        bool bMobActive, bNpc, bRole5, bGather, bPoses, bPosesOrKind11, bRanged;
    };
    // The answers overlap: the NPC of role 5 is an active monster as well, and a player kind of 4
    // makes an NPC without any row. Kind 11 separates the two pose predicates, and the house state
    // alone turns IsMobActive off.
    const Case kCases[] = {
        {"player", 0xFFFF, 0, 1, false, false, false, false, false, false, false},
        {"player acting as an NPC", 0xFFFF, 4, 1, false, true, false, false, false, false, false},
        {"monster", 10, 0, 1, true, false, false, false, false, false, false},
        {"NPC of role 5", 11, 0, 1, true, true, true, false, true, true, false},
        {"gather object", 12, 0, 1, true, false, false, true, false, false, false},
        {"kind 11", 13, 0, 1, true, false, false, false, false, true, false},
        {"gather object of kind 22", 14, 0, 1, true, false, false, true, false, false, false},
        {"archer monster", 15, 0, 1, true, false, false, false, false, false, true},
        {"monster in house state", 10, 0, 4, false, false, false, false, false, false, false},
    };
    for (const Case& kCase : kCases) {
        // A fresh character for each row keeps the monster row of one case from leaking into the
        // next.
        Char kChar;
        // 0xFFFF skips the initialisation, so the character stays the player that the constructor
        // makes.
        if (kCase.usMob != 0xFFFF) {
            ASSERT_TRUE(kChar.InitFromMobInfo(kCase.usMob, 100)) << kCase.pcName;
        }
        kChar.m_ucPlayerKind = kCase.ucKind;
        kChar.SetState(kCase.ucState);
        EXPECT_EQ(kChar.IsMobActive(), kCase.bMobActive) << kCase.pcName;
        EXPECT_EQ(kChar.IsNpc(), kCase.bNpc) << kCase.pcName;
        EXPECT_EQ(kChar.IsNpcWithRole5(), kCase.bRole5) << kCase.pcName;
        EXPECT_EQ(kChar.IsGatherObject(), kCase.bGather) << kCase.pcName;
        EXPECT_EQ(kChar.HasPlayerPoses(), kCase.bPoses) << kCase.pcName;
        EXPECT_EQ(kChar.HasPlayerPosesOrKind11(), kCase.bPosesOrKind11) << kCase.pcName;
        EXPECT_EQ(kChar.HasRangedAttack(), kCase.bRanged) << kCase.pcName;
    }

    // A player of the archer line attacks from range; the line is the class's group of five.
    Char kArcher;
    // Classes 13 and 6 fall into different groups of five, and only the group of 13 attacks from
    // range.
    kArcher.m_kLook.m_ucClass = 13;
    EXPECT_TRUE(kArcher.HasRangedAttack());
    // A saved class takes precedence over the one in the look, so 6 decides although the look
    // still says 13.
    kArcher.m_ucSavedClassId = 6;
    EXPECT_FALSE(kArcher.HasRangedAttack()) << "the kept class counts while transformed";

    // The row values: 1 for players and without a row.
    Char kMonster;
    ASSERT_TRUE(kMonster.InitFromMobInfo(10, 7));
    // MobRow leaves this field at 0, so the 0 comes from the row, while a character without a row
    // answers 1.
    EXPECT_EQ(kMonster.GetMobRowValue66(), 0u);
    EXPECT_EQ(Char().GetMobRowValue66(), 1u);
    EXPECT_EQ(kMonster.GetWeaponKind(), 0u);
    EXPECT_EQ(kMonster.GetAttackerWeaponKind(), 0u);
    EXPECT_EQ(Char().GetAttackerWeaponKind(), 0u) << "a player without a weapon";
}

TEST_F(CharObjectTest, AMonsterIsInitialisedFromItsRow) {
    LoadMobs();
    Char kChar;
    // A missing row must leave the character uninitialised, so that the same object can be
    // initialised from a valid row just after.
    EXPECT_FALSE(kChar.InitFromMobInfo(99, 5)) << "no row";
    EXPECT_EQ(kChar.m_bInitialised, 0);
    // The first argument is the monster's id in the tables and the second the handle of this one
    // character.
    ASSERT_TRUE(kChar.InitFromMobInfo(10, 5));
    EXPECT_EQ(kChar.GetHandle(), 5);
    EXPECT_STREQ(kChar.GetName(), "Mob10");
    EXPECT_EQ(kChar.GetMaxHP(), 500u);
    EXPECT_FLOAT_EQ(kChar.GetWalkSpeed(), 40.0f);
    EXPECT_FLOAT_EQ(kChar.GetRunSpeed(), 90.0f);
    EXPECT_EQ(kChar.m_bIsPlayer, 0);
    EXPECT_EQ(kChar.m_bInitialised, 1);
    EXPECT_EQ(kChar.GetClassId(), 0);
    EXPECT_EQ(kChar.m_kLook.m_usMobId, 10);
    // Both row pointers are set because monster 10 has an info row and a view row.
    EXPECT_NE(kChar.GetMobInfoRow(), nullptr);
    EXPECT_NE(kChar.GetMobViewRow(), nullptr);
    EXPECT_FLOAT_EQ(kChar.m_fActionRange, 1000.0f) << "no current map: the default stays";
}

TEST_F(CharObjectTest, RangesComeFromTheSkillAndMonsterRows) {
    LoadMobs();
    Load<ActiveSkillHolder>({SkillRow(20, 300)});
    Char kPlayer;
    Char kMonster;
    ASSERT_TRUE(kMonster.InitFromMobInfo(10, 1));
    Char kGather;
    ASSERT_TRUE(kGather.InitFromMobInfo(12, 2));
    Char kNpc;
    ASSERT_TRUE(kNpc.InitFromMobInfo(11, 3));

    const Char* const apkTargets[] = {nullptr, &kPlayer, &kMonster};
    // Without a skill row the target makes no difference, and even null is allowed: the answer is
    // 50 each time.
    for (const Char* pkTarget : apkTargets) {
        EXPECT_FLOAT_EQ(kPlayer.GetSkillRange(pkTarget, 21), 50.0f) << "no skill row";
    }
    // The skill's 300 is added to the target's radius, which is 50 for a player: 350. For the
    // monster the radius is its own range of 200 x 0.05 = 10, which gives 310.
    EXPECT_FLOAT_EQ(kPlayer.GetSkillRange(&kPlayer, 20), 350.0f);
    EXPECT_FLOAT_EQ(kPlayer.GetSkillRange(&kMonster, 20), 310.0f) << "300 + 200 x 0.05";
    EXPECT_FLOAT_EQ(kPlayer.GetTargetRadius(&kMonster), 10.0f);
    EXPECT_FLOAT_EQ(kPlayer.GetTargetRadius(&kPlayer), 50.0f);
    // The gather object's row has a range of 0, yet the answer is 1, so the fixed value comes from
    // its kind. Monster 10 answers with the 200 of its row.
    EXPECT_FLOAT_EQ(kPlayer.GetAttackRange(&kGather), 1.0f);
    EXPECT_FLOAT_EQ(kPlayer.GetAttackRange(&kMonster), 200.0f);
    kPlayer.m_fActionRange = 700.0f;
    EXPECT_FLOAT_EQ(kPlayer.GetApproachRange(), 700.0f);
    // Both characters have the same action range of 700, so the larger result comes from the NPC
    // itself and not from this field.
    kNpc.m_fActionRange = 700.0f;
    EXPECT_FLOAT_EQ(kNpc.GetApproachRange(), 1200.0f) << "NPCs are approached from farther";
}

TEST_F(CharObjectTest, TextsAreCopiedBoundedAndTheSubNameOnlyForRole5Npcs) {
    LoadMobs();
    Char kChar;
    // A hundred characters are longer than both buffers, so both copies have to cut the text.
    const std::string kLong(100, 'a');
    kChar.SetName(kLong.c_str());
    // One place of kNameSize is kept for the terminating zero.
    EXPECT_EQ(std::string(kChar.GetName()), std::string(Char::kNameSize - 1, 'a'));
    // Null empties the name and does not leave the old one standing.
    kChar.SetName(nullptr);
    EXPECT_STREQ(kChar.GetName(), "");
    kChar.SetHouseTitle(kLong.c_str(), 0);
    EXPECT_EQ(std::string(kChar.m_szHouseTitle), std::string(28, 'a'));
    EXPECT_EQ(kChar.m_ucHouseTitleFlag, 0);

    kChar.SetSubName("Gate");
    EXPECT_STREQ(kChar.GetSubName(), "") << "a player takes no second line";
    Char kNpc;
    ASSERT_TRUE(kNpc.InitFromMobInfo(11, 9));
    // The same text that a player ignored is taken here, because monster 11 is an NPC whose view
    // row gives role 5.
    kNpc.SetSubName("Gate");
    EXPECT_STREQ(kNpc.GetSubName(), "Gate");
}

TEST_F(CharObjectTest, ActionStatesResetAndSeekWithoutAnAnimator) {
    Char kChar;
    // Both fields get values other than their defaults, so the reset by SetActionState can be
    // seen.
    kChar.m_usActionId = 7;
    kChar.m_uiActionSequence = 801000;
    kChar.SetActionState(2);
    EXPECT_EQ(kChar.GetActionState(), 2u);
    EXPECT_EQ(kChar.GetActionId(), Char::kNoAction) << "a new state resets the action";
    EXPECT_EQ(kChar.m_uiActionSequence, 0u);
    EXPECT_FLOAT_EQ(kChar.GetActionSequenceTime(), -FLT_MAX);
    // State 2 stands for a restart that is still to be done: seeking does it, moves on to state 1
    // and reports true.
    EXPECT_TRUE(kChar.SeekAction(false, 0.0f)) << "state 2 restarts the action";
    EXPECT_EQ(kChar.GetActionState(), 1u);
    EXPECT_TRUE(kChar.SeekAction(false, 0.0f))
        << "without an animator the action's end time is FLT_MAX";
    // In state 0 no action is running, so seeking reports false even when asked with other
    // arguments.
    kChar.SetActionState(0);
    EXPECT_FALSE(kChar.SeekAction(true, 1.0f));
    kChar.CancelAction();
    EXPECT_EQ(kChar.GetActionState(), 4u);
    EXPECT_EQ(kChar.GetActionSequence(), -1);
    EXPECT_EQ(kChar.GetHitKeyCount(0), 0u);
    // Two hits may share one time. Removing 0.5 takes only the first match, so the list goes from
    // three entries to 0.25 and 0.5.
    kChar.m_kHitKeyTimes = {0.5f, 0.25f, 0.5f};
    EXPECT_EQ(kChar.GetHitKeyCount(0), 3u);
    kChar.RemoveHitEntry(0.5f);
    EXPECT_EQ(kChar.m_kHitKeyTimes, (std::list<float>{0.25f, 0.5f}));
}

TEST_F(CharObjectTest, DeathTakesTheStateTheHPAndTheQueue) {
    Char kChar;
    kChar.SetMaxHP(100);
    kChar.SetHP(40);
    // A queued action and the active mark are planted by hand, so that the checks below show Die
    // clearing both. An entry left behind could still be played by a dead character.
    kChar.m_kActions.push_back(std::make_unique<BattleAction>());
    kChar.m_bQueueActive = 1;
    kChar.Die();
    EXPECT_FALSE(kChar.IsAlive());
    EXPECT_EQ(kChar.GetHP(), 0u);
    EXPECT_FALSE(kChar.HasPendingBattleActions());
    EXPECT_EQ(kChar.m_bQueueActive, 0);
}

TEST_F(CharObjectTest, DestroyingACharacterRemovesTheEffectsItOwns) {
    RecordingCharEffects kEffects;
    CharEffectHooks* pkBefore = SetCharEffectHooks(&kEffects);
    {
        // The inner scope makes the destructor run while the recorder is still installed.
        Char kChar;
        kChar.AddStateEffect(5);
        kChar.AddStateEffect(9);
        // spScene is declared after kChar and so goes first, dropping its reference to the root.
        // The character's own pointer keeps the root alive until its destructor runs.
        NiNodePtr spScene = new NiNode;
        spScene->AttachChild(kChar.GetRootNode());
    }
    // The former hooks are put back before the check, since the recorder is a local and must not
    // stay registered after the test.
    SetCharEffectHooks(pkBefore);
    // Both ids arrive once each, in the order they were added.
    EXPECT_EQ(kEffects.m_kRemoved, (std::vector<CharEffectId>{5, 9}));
}

TEST_F(CharObjectTest, EffectHolderOfADestroyedCharacterRemovesEachAttachedEffectOnce) {
    RemovingHolderEffects kEffects;
    EffectHolderHooks* pkBefore = SetEffectHolderHooks(&kEffects);
    int aiEffects[3] = {};
    AttachEff* apkEffects[3];
    for (int i = 0; i < 3; i++) {
        // The addresses of three ints serve as distinct identities. No AttachEff lies behind them,
        // so nothing in this test may dereference them.
        apkEffects[i] = reinterpret_cast<AttachEff*>(&aiEffects[i]);
    }
    {
        // The character is on the heap so that delete sets the moment of its destruction, after
        // the holder pointer is in place.
        Char* pkChar = new Char;
        kEffects.m_pkHolder = pkChar;
        for (AttachEff* pkEffect : apkEffects) {
            pkChar->Add(pkEffect);
        }
        EXPECT_EQ(pkChar->GetCount(), 3u);
        // The hook calls back into the holder while the character is being destroyed, so the
        // holder part must still be usable at that point.
        delete pkChar;
    }
    SetEffectHolderHooks(pkBefore);
    EXPECT_EQ(kEffects.m_kRemoved,
              (std::vector<AttachEff*>{apkEffects[0], apkEffects[1], apkEffects[2]}));
    // Each callback finds an empty list, so its Remove has nothing to take out and cannot disturb
    // the loop over the effects. Looping over the live list instead would change it underfoot and
    // could skip entries.
    EXPECT_EQ(kEffects.m_kCountAtRemoval, (std::vector<std::uint32_t>{0, 0, 0}))
        << "the list was moved out before the effects went";
}

TEST_F(CharObjectTest, TheEventViewReadsTheCharacter) {
    Char kChar;
    kChar.m_uiHP = 33;
    // The calls go through the base class, so they test the overrides that event code reaches
    // without knowing Char.
    const EventChar& kView = kChar;
    EXPECT_EQ(kView.GetEventHP(), 33);
    EXPECT_TRUE(kView.IsPlayer());
    EXPECT_FALSE(kView.IsNpc());
    EXPECT_FALSE(kView.IsMobActive());
    EXPECT_EQ(kView.GetRootNode(), kChar.GetRootNode());
    kChar.SetPosition(NiPoint3(4.0f, 5.0f, 6.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(kView.GetPosition(), NiPoint3(4.0f, 5.0f, 6.0f));
}

TEST_F(CharObjectTest, AnNpcsQuestSignGoesAboveTheHeadAndUnderTheRootWithTheOption) {
    LoadMobs();
    struct ShownSigns : CharWindowHooks {
        bool IsQuestSignShown() override { return true; }
    } kShown;
    Char kMonster;
    ASSERT_TRUE(kMonster.InitFromMobInfo(10, 1));
    kMonster.PlaceNpcNameTag();
    EXPECT_EQ(kMonster.m_kQuestSign.m_spSignNode->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f))
        << "a monster has no sign";

    Char kNpc;
    ASSERT_TRUE(kNpc.InitFromMobInfo(11, 2));
    // The layer node is given a value first, so the two outcomes differ: it stays while the option
    // is off and is cleared once the sign is attached.
    kNpc.m_pkLayerNode = kNpc.GetRootNode();
    // The sign is moved to head height even with the option off; only the attaching depends on the
    // option.
    kNpc.PlaceNpcNameTag();
    EXPECT_EQ(kNpc.m_kQuestSign.m_spSignNode->GetTranslate(),
              NiPoint3(0.0f, 0.0f, kNpc.m_kLook.GetHeadHeight()));
    EXPECT_EQ(kNpc.m_kQuestSign.m_spSignNode->GetParent(), nullptr) << "the option is off";
    EXPECT_NE(kNpc.m_pkLayerNode, nullptr);

    CharWindowHooks* pkBefore = SetCharWindowHooks(&kShown);
    kNpc.PlaceNpcNameTag();
    // The second call must not attach the sign again: the root's two children are the body and a
    // single sign.
    kNpc.PlaceNpcNameTag();
    SetCharWindowHooks(pkBefore);
    EXPECT_EQ(kNpc.m_kQuestSign.m_spSignNode->GetParent(), kNpc.GetRootNode());
    EXPECT_EQ(kNpc.GetRootNode()->GetEffectiveChildCount(), 2u) << "the body and one sign";
    EXPECT_EQ(kNpc.m_pkLayerNode, nullptr);
}
