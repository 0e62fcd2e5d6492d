// Riding a mount on the written Fighter and written mounts: the rider sits on the mount's
// "#Chair" with its pose layer, the mount plays its own idle, walk and run (one sequence for
// the special model), a second mount replaces the first, a mount without a seat is refused,
// and dismounting puts the rider back on its feet.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharMount.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::Row;

// The riding rows: a mount with a seat and a rider pose, the special model (named in another
// letter case than the setting), a mount without a seat, a model that is not written.
constexpr std::int32_t kHorse = 1;
constexpr std::int32_t kWyvern = 2;
constexpr std::int32_t kStool = 3;
constexpr std::int32_t kGhost = 4;
// SetUp loads riding rows 1 to 4 only, so a lookup of 9 finds no row at all, while kGhost has a
// row whose model was never written. The two reach the refusal by different routes.
constexpr std::int32_t kNoRow = 9;

// The rider pose ("Idle102000" of the Fighter's action file) and the Fighter's own paces.
constexpr std::uint32_t kRiderPose = 102000;
// These differ from the mount's own 201000 and 202000 in the last digits, which lets the tests
// tell a rider walking on its own feet from a mount walking under it.
constexpr std::uint32_t kFighterWalk = 201010;
constexpr std::uint32_t kFighterRun = 202010;

// The abnormal states: the special mount's second form (kind 460) and the spectral one (373).
constexpr std::uint16_t kFlightState = 60;
// 60 and 61 are the ids AddAbState takes. The kinds 460 and 373 are tied to them by the state
// table that SetUp loads, so an id works only while that table is loaded.
constexpr std::uint16_t kSpectralState = 61;

constexpr std::uint16_t kSword = 8201;
constexpr std::uint16_t kShield = 8202;

constexpr float kPi = 3.14159265358979f;

// A "Riding.brn" row (196 bytes): id at 0, model at 2, rider pose at 66, action file at 98,
// texture at 164.
Row RidingRow(std::int32_t iId, const std::string& kModel, const std::string& kPose) {
    // The row starts zero-filled, so each text shorter than its field is followed by zeros. The
    // offsets leave 64 bytes for the model (2 to 66), 32 for the pose (66 to 98) and 32 for the
    // texture (164 to 196).
    Row kRow(196, 0);
    PutU16(kRow, 0, static_cast<std::uint16_t>(iId));
    PutText(kRow, 2, kModel);
    PutText(kRow, 66, kPose);
    PutText(kRow, 98, "-");
    PutText(kRow, 164, "-");
    return kRow;
}

// Near: the rotations agree entry by entry.
bool Near(const NiMatrix3& kA, const NiMatrix3& kB) {
    for (std::uint32_t r = 0; r < 3; r++) {
        for (std::uint32_t c = 0; c < 3; c++) {
            // The tolerance is needed because the angles are floats: the sine of a float pi is
            // about -0.00000009, not 0, so comparing a turned matrix entry by entry for equality
            // would be too strict.
            if (std::fabs(kA.GetEntry(r, c) - kB.GetEntry(r, c)) > 1e-4f) {
                return false;
            }
        }
    }
    return true;
}

// Expected turns are built with the engine's own MakeZRotation, so the comparison follows its sign
// convention and does not depend on which way the engine counts a positive angle.
NiMatrix3 ZTurn(float fAngle) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(fAngle);
    return kTurn;
}

// The children a node holds (its empty slots not counted).
std::uint32_t Children(const NiNode* pkNode) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
        // GetAt gives null for an empty slot, and GetChildCount includes such slots. Counting
        // slots alone could report a mount that has already been detached.
        uiCount += pkNode->GetAt(i) != nullptr ? 1u : 0u;
    }
    return uiCount;
}

// Every test starts with a built rider on foot, three mount models on disk, and the riding and
// state tables loaded. Most of this lives in process-wide holders, so whatever SetUp loads must be
// undone in TearDown or it reaches the next test.
class CharMountTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        // The manager is a singleton. Characters left in it by an earlier test of the same process
        // would otherwise still be there, and two tests here create the player's own character.
        CharManager::GetInstance().RemoveEverything();
        // A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs,
        // so the clean-up there has to cope with a setup that stopped halfway.
        ASSERT_TRUE(LoadPlayerActionFiles());
        // One set of options serves all three mounts; only the root name changes from one pass of
        // the loop to the next.
        CharBodyOptions kBody;
        kBody.face = false;
        kBody.eyeShape = false;
        kBody.hairParts = 0;
        kBody.levels = false;
        kBody.boneLod = false;
        std::string kError;
        // The flag decides whether the model gets its "#Chair" node. Stool is written without one
        // so that it loads but offers no seat, and "Nobody" is absent from the list so that
        // kGhost's model cannot load.
        for (const auto& [pcModel, bChair] :
             {std::pair{"Horse", true}, std::pair{"Wyvern", true}, std::pair{"Stool", false}}) {
            kBody.rootName = std::string(pcModel) + "Root";
            ASSERT_TRUE(WriteMountActor(m_kFolder.Path(), pcModel, kBody, bChair, kError))
                << kError;
        }
        // Only the Horse row names a rider pose, and its number is kRiderPose. The "-" in the
        // other rows names none, which the replacement test uses to check that the Horse's pose
        // stops when the Wyvern takes over.
        Load<RidingHolder>({RidingRow(kHorse, "Horse", "Idle102000"),
                            RidingRow(kWyvern, "Wyvern", "-"), RidingRow(kStool, "Stool", "-"),
                            RidingRow(kGhost, "Nobody", "-")});
        // This setting is global and outlives the fixture, so TearDown passes null to bring the
        // default back. The odd spelling makes each ride on the Wyvern depend on the comparison
        // ignoring case.
        SetSpecialMountModel("wYVERN");
        const abstatetest::ViewRow kFlightView{kFlightState, {0, 0, 0}, "-", 0, "", "-", 0, 527};
        const abstatetest::ViewRow kSpectralView{
            kSpectralState, {0, 0, 0}, "-", 0, "", "-", 0, 527};
        // The tables must be in place before any AddAbState call. They map state 60 to kind 460
        // and state 61 to kind 373, and it is the kind that the mount's behaviour follows.
        ASSERT_TRUE(abstatetest::LoadAbStateTables(
            m_kFolder, {{kFlightState, 460, "-", 260}, {kSpectralState, 373, "-", 260}},
            {kFlightView, kSpectralView}, {{"Root", 0, {0, 0, 0, 0}, 79}}));

        // The player flag, class and gender are set before BuildModel, so the model is built for
        // them. Setting them afterwards would leave the model already built as it was.
        m_kRider.m_bIsPlayer = 1;
        m_kRider.m_kLook.m_ucClass = 1;
        m_kRider.m_kLook.m_ucGender = 1;
        ASSERT_TRUE(m_kRider.BuildModel(true, 0));
    }

    void TearDown() override {
        // The rider is a member and is destroyed only after TearDown, so its mount and states are
        // let go here, while the tables and action files still exist. A test that ended on foot is
        // no problem: a second Dismount changes nothing.
        m_kRider.Dismount();
        m_kRider.ClearAbStates(false);
        SetSpecialMountModel(nullptr);
        abstatetest::ReleaseAbStateTables();
        RidingHolder::ReleaseInstance();
        CharManager::GetInstance().RemoveEverything();
        FreeActionFiles();
        CharLookTest::TearDown();
    }

    // Ride: mounts the riding id; false when refused.
    bool Ride(std::int32_t iRidingId) {
        // Mount takes no argument and works from the id in the look, so the id has to be set
        // first. No Dismount is needed in between, because Mount gives up a previous mount by
        // itself.
        m_kRider.m_kLook.SetRidingId(iRidingId);
        return m_kRider.Mount();
    }

    // Returns null when there is no actor or its root is not a node. The pointer does not own the
    // model, so a test that needs it after a dismount or a second mount must keep it in a
    // NiNodePtr.
    NiNode* MountModel() const {
        return m_kRider.m_kMount.m_spActor != nullptr
                   ? NiDynamicCast<NiNode>(m_kRider.m_kMount.m_spActor->GetModelRoot())
                   : nullptr;
    }

    // A sequence that does not exist and one that is not running both come back as INACTIVE. Only
    // a result other than INACTIVE therefore proves that the pose was found as well as started.
    NiControllerSequence::AnimState PoseState() const {
        NiControllerSequence* pkPose = m_kRider.m_spActorManager->GetSequence(kRiderPose);
        return pkPose != nullptr ? pkPose->GetState() : NiControllerSequence::INACTIVE;
    }

    // OnFoot: no mount, the rider's model back under the body unturned.
    void ExpectOnFoot() const {
        EXPECT_FALSE(m_kRider.IsRiding());
        // The mount node itself belongs to the rider and stays when it is on foot; only the model
        // beneath it goes. The check therefore counts children and does not expect a null node.
        EXPECT_EQ(Children(m_kRider.m_spMountNode), 0u) << "no mount model shown";
        EXPECT_EQ(m_kRider.m_spModelNode->GetParent(), m_kRider.m_spBodyNode);
        // Seated, the rider's model carries a half turn of its own. If dismounting moved the model
        // back under the body without resetting that, the rider would face backwards.
        EXPECT_TRUE(Near(m_kRider.m_spModelNode->GetRotate(), NiMatrix3::IDENTITY));
        EXPECT_EQ(m_kRider.m_fNameHeightOffset, 0.0f);
        EXPECT_EQ(PoseState(), NiControllerSequence::INACTIVE) << "no rider pose";
    }

    // ShownInModel: neither the object nor a parent up to the rider's model node is culled.
    bool ShownInModel(const NiAVObject* pkObject) const {
        // Culling a node hides everything below it, so testing the mesh alone would miss a hidden
        // slot node above it. The walk stops at the model node, whose own flag is not looked at.
        for (; pkObject != nullptr && pkObject != m_kRider.m_spModelNode;
             pkObject = pkObject->GetParent()) {
            if (pkObject->GetAppCulled()) {
                return false;
            }
        }
        // The walk ends at null when the object was null or does not hang under the rider's model.
        // Both count as not shown, so a detached weapon cannot pass as visible.
        return pkObject != nullptr;
    }

    Char m_kRider;
};

} // namespace

TEST_F(CharMountTest, MountingSeatsTheRiderOnTheChairAndDismountingPutsItBack) {
    ASSERT_TRUE(Ride(kHorse));
    ASSERT_TRUE(m_kRider.IsRiding());
    // Held here: the dismount lets go of it.
    NiNodePtr spMount = MountModel();
    NiNode* pkMount = spMount;
    ASSERT_NE(pkMount, nullptr);
    EXPECT_EQ(pkMount->GetParent(), m_kRider.m_spMountNode);
    NiAVObject* pkChair = pkMount->FindObjectByName("#Chair");
    ASSERT_NE(pkChair, nullptr);
    EXPECT_EQ(m_kRider.m_spModelNode->GetParent(), pkChair) << "the rider sits on the chair";
    // The name has to rise with the seated rider, so the offset equals the seat's height.
    // ExpectOnFoot checks that it returns to exactly 0.
    EXPECT_NEAR(m_kRider.m_fNameHeightOffset, kMountSeatHeight, 1e-3f);
    EXPECT_TRUE(Near(pkMount->GetRotate(), ZTurn(kPi))) << "the mount turned half around";
    // The two half turns add up to a full one: the mount turns by pi, the rider's model by pi
    // again inside it, so with an unturned chair the rider faces the way it did on foot.
    EXPECT_TRUE(Near(m_kRider.m_spModelNode->GetRotate(), ZTurn(kPi)));

    const CharMount& kMount = m_kRider.m_kMount;
    // These are the mount's own ids, not the rider's: the rider's idle family is 100000 and its
    // pose on the mount is 102000, while the mount idles with 101000.
    EXPECT_EQ(kMount.m_uiIdleId, 101000u);
    EXPECT_EQ(kMount.m_uiWalkId, 201000u);
    EXPECT_EQ(kMount.m_uiRunId, 202000u);
    EXPECT_EQ(kMount.m_uiJumpId, kJumpStandStartId) << "the rider's JumpStand_JumpStart";
    EXPECT_EQ(kMount.m_iRidingId, kHorse);
    // No frame has been updated since mounting, so the check reads the sequence the mount's
    // animator is heading for; that is already set when Mount returns.
    EXPECT_EQ(kMount.m_spActor->GetTargetCode(), 101000u) << "standing, the mount idles";
    EXPECT_NE(PoseState(), NiControllerSequence::INACTIVE) << "the rider pose layer runs";
    EXPECT_EQ(m_kRider.m_kMountShaderState->m_pkRoot, pkMount);

    m_kRider.Dismount();
    ExpectOnFoot();
    EXPECT_EQ(pkMount->GetParent(), nullptr);
    std::uint32_t uiFamily = 0;
    m_kRider.GetCurrentSequence(true, &uiFamily, nullptr);
    EXPECT_EQ(uiFamily, 100000u) << "the rider idles on its own feet";
    // With the mount already gone, another call must change nothing. TearDown relies on this,
    // since it dismounts whatever the test did.
    m_kRider.Dismount();
    ExpectOnFoot();
}

TEST_F(CharMountTest, ASecondMountReplacesTheFirstWithoutShowingBoth) {
    ASSERT_TRUE(Ride(kHorse));
    // Holding the first model also keeps its memory in use. Otherwise a later model could be
    // created at the same address, and the comparison with pkSecond could fail for no real reason.
    NiNodePtr spFirst = MountModel();
    ASSERT_TRUE(Ride(kHorse)) << "the same mount again";
    EXPECT_EQ(Children(m_kRider.m_spMountNode), 1u);
    ASSERT_TRUE(Ride(kWyvern));
    NiNode* pkSecond = MountModel();
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkSecond, spFirst);
    EXPECT_EQ(spFirst->GetParent(), nullptr) << "the first mount is gone";
    EXPECT_EQ(Children(m_kRider.m_spMountNode), 1u);
    EXPECT_EQ(pkSecond->GetParent(), m_kRider.m_spMountNode);
    // The rider's model has to move from the first chair to the second. Left on the first, it
    // would vanish with the detached mount.
    EXPECT_EQ(m_kRider.m_spModelNode->GetParent(), pkSecond->FindObjectByName("#Chair"));
    EXPECT_EQ(PoseState(), NiControllerSequence::INACTIVE) << "the second row names no pose";
    EXPECT_EQ(m_kRider.m_kMount.m_iRidingId, kWyvern);
}

TEST_F(CharMountTest, TheSpecialModelPlaysOneSequenceForEveryPaceTurnedThreeQuarters) {
    struct Case {
        const char* pcName;
        bool bFlight;
        std::uint32_t uiId;
    };
    const Case kCases[] = {{"plain", false, 203000}, {"with a kind-460 state", true, 204000}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        // The rider keeps its states and its mount from one case to the next, so the states are
        // cleared first and each case sees just what it adds.
        m_kRider.ClearAbStates(false);
        if (kCase.bFlight) {
            // The state is added before Ride so that it is active when the mount's ids are chosen:
            // 204000 for all three paces with it, 203000 without.
            ASSERT_TRUE(m_kRider.AddAbState(kFlightState, 100.0f, 1));
        }
        ASSERT_TRUE(Ride(kWyvern));
        const CharMount& kMount = m_kRider.m_kMount;
        EXPECT_EQ(kMount.m_uiIdleId, kCase.uiId);
        EXPECT_EQ(kMount.m_uiWalkId, kCase.uiId);
        EXPECT_EQ(kMount.m_uiRunId, kCase.uiId);
        // One and a half pi is 270 degrees, against the 180 degrees an ordinary mount is turned
        // by.
        EXPECT_TRUE(Near(MountModel()->GetRotate(), ZTurn(1.5f * kPi)));
        EXPECT_EQ(kMount.m_spActor->GetTargetCode(), kCase.uiId) << "idle";
        // The pace is asked of the rider and shows up on the mount. As idle, walk and run share
        // one id here, the target must stay the same through all three calls.
        m_kRider.PlayRun();
        EXPECT_EQ(kMount.m_spActor->GetTargetCode(), kCase.uiId) << "run";
        m_kRider.PlayWalk();
        EXPECT_EQ(kMount.m_spActor->GetTargetCode(), kCase.uiId) << "walk";
    }
    // Another name for the setting: the same mount is an ordinary one.
    m_kRider.ClearAbStates(false);
    SetSpecialMountModel("Dragon");
    // The setting takes effect when a mount is taken, so the Wyvern is mounted again after the
    // change. It then gets the ordinary run id 202000 and the ordinary half turn.
    ASSERT_TRUE(Ride(kWyvern));
    EXPECT_EQ(m_kRider.m_kMount.m_uiRunId, 202000u);
    EXPECT_TRUE(Near(MountModel()->GetRotate(), ZTurn(kPi)));
}

TEST_F(CharMountTest, TheSpecialMountModelSettingIgnoresLetterCase) {
    const struct {
        const char* pcSetting;
        const char* pcModel;
        bool bSpecial;
    } kCases[] = {
        {nullptr, kDefaultSpecialMountModel, true},
        {"Wyvern", "WYVERN", true},
        {"Wyvern", "Wyverns", false},
        {"Wyvern", "Wyver", false},
        {"", "", false},
        {"Wyvern", "", false},
    };
    // "Wyverns" is one letter longer than the setting and "Wyver" one shorter. Neither matches, so
    // the whole name has to agree and not just a beginning.
    for (const auto& kCase : kCases) {
        SetSpecialMountModel(kCase.pcSetting);
        EXPECT_EQ(IsSpecialMountModel(kCase.pcModel), kCase.bSpecial)
            << (kCase.pcSetting ? kCase.pcSetting : "(default)") << " / " << kCase.pcModel;
    }
    SetSpecialMountModel(nullptr);
    EXPECT_EQ(GetSpecialMountModel(), kDefaultSpecialMountModel);
}

TEST_F(CharMountTest, RefusedMountsLeaveTheCharacterOnFoot) {
    const struct {
        const char* pcName;
        std::int32_t iRidingId;
    } kCases[] = {
        {"a model without #Chair", kStool},
        {"a model that does not load", kGhost},
        {"no riding row", kNoRow},
        {"no riding id", -1},
    };
    // Each case is tried twice, first from standing and then from the Horse's back, because a
    // refusal must clean up both what it began itself and what was there before.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_FALSE(Ride(kCase.iRidingId));
        ExpectOnFoot();
        // Refused while riding another: that one is released all the same.
        ASSERT_TRUE(Ride(kHorse));
        // A refused change does not put the rider back on the Horse. The old mount is given up in
        // any case, so the rider ends on foot and the next case starts from there.
        EXPECT_FALSE(Ride(kCase.iRidingId));
        ExpectOnFoot();
    }
}

TEST_F(CharMountTest, DismountingWhileMovingResumesTheRidersOwnWalkOrRun) {
    const struct {
        const char* pcName;
        std::uint32_t uiMoveFlags;
        std::uint32_t uiMountId;
        std::uint32_t uiRiderId;
    } kCases[] = {{"walking", 0, 201000, kFighterWalk}, {"running", 1, 202000, kFighterRun}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kRider.m_uiMoveFlags = kCase.uiMoveFlags;
        // The flags are set before the move starts: 0 makes it a walk and 1 a run. The same choice
        // then appears first as the mount's sequence and, after dismounting, as the rider's.
        m_kRider.MoveTo(NiPoint3(500.0f, 0.0f, 0.0f), true, NiPoint3(1.0f, 0.0f, 0.0f), false);
        ASSERT_TRUE(m_kRider.IsMoving());
        ASSERT_TRUE(Ride(kHorse));
        EXPECT_EQ(m_kRider.m_kMount.m_spActor->GetTargetCode(), kCase.uiMountId)
            << "mounted on the move, the mount moves";
        m_kRider.Dismount();
        EXPECT_FALSE(m_kRider.IsRiding());
        // For the walking case the id goes from the mount's 201000 to the rider's 201010. The move
        // itself goes on through the dismount, so the rider must pick up its own pace and not its
        // idle.
        EXPECT_EQ(m_kRider.m_iSequenceId, static_cast<std::int32_t>(kCase.uiRiderId));
        // The move is still running at this point. Stopping it lets the next case start a new one
        // with its own flags.
        m_kRider.StopMove(false);
    }
}

TEST_F(CharMountTest, TheMountsShaderStateTakesTheSpectralPairForKind373) {
    struct Case {
        const char* pcName;
        bool bSpectral;
        const char* pcSkinned;
        const char* pcUnskinned;
    };
    const Case kCases[] = {
        {"plain", false, "", ""},
        {"spectral", true, kSkinningSpactralGlow, kNoSkinningSpactralGlow},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kRider.ClearAbStates(false);
        // A new state object for each case means that the root, geometry and shader names checked
        // below can come only from this Ride and not from the case before.
        m_kRider.m_kMountShaderState = new SkinningShaderState;
        if (kCase.bSpectral) {
            ASSERT_TRUE(m_kRider.AddAbState(kSpectralState, 100.0f, 1));
        }
        ASSERT_TRUE(Ride(kHorse));
        const SkinningShaderState& kState = *m_kRider.m_kMountShaderState;
        EXPECT_EQ(kState.m_pkRoot, MountModel());
        EXPECT_GT(kState.m_kGeometries.GetSize(), 0u) << "the mount's geometry collected";
        EXPECT_EQ(kState.m_kSkinnedName, kCase.pcSkinned);
        EXPECT_EQ(kState.m_kUnskinnedName, kCase.pcUnskinned);
        // The names are stored even though no such shader is available, and the state stays
        // disabled. Choosing the pair and switching it on are separate outcomes.
        EXPECT_EQ(kState.m_bEnabled, 0) << "the shader library holds neither";
    }
}

TEST_F(CharMountTest, AGuildMateTurningSpectralWhileRidingTakesTheMountAlong) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    // CreateMainChar has to come first, as it provides g_PKMAINCHAR. The equal guild ids make the
    // rider a guild mate of the player's own character.
    g_PKMAINCHAR->m_uiGuildId = 77;
    m_kRider.m_uiGuildId = 77;
    ASSERT_TRUE(Ride(kHorse));
    // The reference is taken once and read again after the state is added, so the names must
    // change in the same object. The address check further down confirms that it was not replaced.
    const SkinningShaderState& kState = *m_kRider.m_kMountShaderState;
    EXPECT_EQ(kState.m_kSkinnedName, "") << "no spectral state yet";
    ASSERT_TRUE(m_kRider.AddAbState(kSpectralState, 100.0f, 1));
    EXPECT_EQ(kState.m_kSkinnedName, kSkinningSpactralGlow);
    EXPECT_EQ(kState.m_kUnskinnedName, kNoSkinningSpactralGlow);
    EXPECT_EQ(m_kRider.GetMountShaderState(), &kState);
    m_kRider.Dismount();
    EXPECT_EQ(m_kRider.GetMountShaderState(), nullptr) << "on foot there is no mount's state";
}

TEST_F(CharMountTest, TheModelOfStateSixRidesAndTheWeaponsHideUntilTheRiderDismounts) {
    // Each item needs a row in the item table and one in the view table, plus a written model,
    // before the look can wear it. All of this comes before BuildModel, which puts the worn models
    // in place.
    Load<ItemInfoHolder>(
        {looktest::ItemInfoRow({kSword, 5, 12}), looktest::ItemInfoRow({kShield, 6, 10})});
    looktest::ViewSpec kSwordView{kSword};
    kSwordView.model = "Sword";
    looktest::ViewSpec kShieldView{kShield};
    kShieldView.model = "Shield";
    Load<ItemViewInfoHolder>(
        {looktest::ItemViewRow(kSwordView), looktest::ItemViewRow(kShieldView)});
    std::string kError;
    ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), "", "Sword", "", false, 0, kError)) << kError;
    ASSERT_TRUE(WriteItemModel(m_kFolder.Path(), "", "Shield", "", false, 0, kError)) << kError;
    ASSERT_TRUE(m_kRider.m_kLook.EquipItemId(kSword, 0));
    ASSERT_TRUE(m_kRider.m_kLook.EquipItemId(kShield, 0));

    // The world around: the player's own character beside the rider.
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    g_PKMAINCHAR->m_uiViewRange = 1000;
    g_PKMAINCHAR->SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    m_kRider.m_bInitialised = 1;
    m_kRider.m_fActionRange = 600.0f;
    // The rider stands 50 units from the player's character, well inside the view range of 1000
    // and the action range of 600, so distance is no reason for the weapons to be hidden.
    m_kRider.SetPosition(NiPoint3(50.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));

    // The model built in state 6 rides the look's mount.
    m_kRider.m_kLook.SetRidingId(kHorse);
    // No test code calls Mount here. BuildModel sees the riding state and mounts by itself, which
    // is why the riding id must already be in the look.
    m_kRider.m_ucState = Char::kStateRiding;
    ASSERT_TRUE(m_kRider.BuildModel(true, 0));
    ASSERT_TRUE(m_kRider.IsRiding());
    NiNode* pkWeaponSlot = m_kRider.m_kLook.GetSlotNode(SLOT_WEAPON);
    NiNode* pkShieldSlot = m_kRider.m_kLook.GetSlotNode(SLOT_SHIELD);
    ASSERT_NE(pkWeaponSlot, nullptr);
    ASSERT_NE(pkShieldSlot, nullptr);
    NiAVObject* pkRiddenSword = pkWeaponSlot->FindObjectByName("SwordMesh");
    NiAVObject* pkRiddenShield = pkShieldSlot->FindObjectByName("ShieldMesh");
    ASSERT_NE(pkRiddenSword, nullptr) << "the sword is worn";
    ASSERT_NE(pkRiddenShield, nullptr) << "the shield is worn";
    // The weapons are hidden by the update of each frame, so the check has to follow one. The
    // second update at 1.1 shows that the hiding holds and does not flip back.
    m_kRider.UpdateNearMainChar(1.0f);
    EXPECT_FALSE(ShownInModel(pkRiddenSword)) << "hidden while riding";
    EXPECT_FALSE(ShownInModel(pkRiddenShield));
    m_kRider.UpdateNearMainChar(1.1f);
    EXPECT_FALSE(ShownInModel(pkRiddenSword)) << "and on every frame of the ride";

    // Dismounted, the next frame shows them again.
    m_kRider.Dismount();
    // Showing the weapons is also left to the frame update. The same meshes reappear, so
    // dismounting keeps the worn models and only their visibility changes.
    m_kRider.UpdateNearMainChar(1.2f);
    EXPECT_TRUE(ShownInModel(pkRiddenSword));
    EXPECT_TRUE(ShownInModel(pkRiddenShield));

    // On foot again (the next state's model), the weapons show and stay shown.
    m_kRider.m_ucState = 1;
    // Nothing in this test takes the riding id out of the look again. The state is what changed,
    // and with state 1 BuildModel must not mount.
    ASSERT_TRUE(m_kRider.BuildModel(true, 0));
    EXPECT_FALSE(m_kRider.IsRiding());
    m_kRider.UpdateNearMainChar(2.0f);
    // BuildModel has built the model again, so the slots and meshes are looked up afresh and the
    // earlier pointers are not used.
    NiAVObject* pkSword = m_kRider.m_kLook.GetSlotNode(SLOT_WEAPON)->FindObjectByName("SwordMesh");
    NiAVObject* pkShield =
        m_kRider.m_kLook.GetSlotNode(SLOT_SHIELD)->FindObjectByName("ShieldMesh");
    ASSERT_NE(pkSword, nullptr);
    ASSERT_NE(pkShield, nullptr);
    EXPECT_TRUE(ShownInModel(pkSword));
    EXPECT_TRUE(ShownInModel(pkShield));
    ExpectOnFoot();
}

TEST_F(CharMountTest, ARiderDyingOnTheMoveDismountsWithoutWalkingOn) {
    m_kRider.m_uiMoveFlags = 0;
    m_kRider.MoveTo(NiPoint3(500.0f, 0.0f, 0.0f), true, NiPoint3(1.0f, 0.0f, 0.0f), false);
    ASSERT_TRUE(Ride(kHorse));
    // The sequence is cleared so that the last check sees only what dying causes. A walk id left
    // over from the start of the move would look the same as walking on.
    m_kRider.m_iSequenceId = Char::kNoSequence;
    // Dying dismounts without a call to Dismount. An ordinary dismount in mid-move resumes the
    // walk with 201010, and that is the one sequence that must not appear here.
    m_kRider.SetState(Char::kStateDead);
    ExpectOnFoot();
    EXPECT_NE(m_kRider.m_iSequenceId, static_cast<std::int32_t>(kFighterWalk));
}
