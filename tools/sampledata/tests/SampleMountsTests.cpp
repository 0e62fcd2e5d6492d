// The sample mounts through the client's own readers: the riding rows, the mount actors with
// their seats and sequences, and a sample Fighter riding both, the special one by the setting's
// starting value.

#include "tools/sampledata/SampleMounts.h"

#include <gtest/gtest.h>

#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharMount.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Writes the complete sample data, loads the riding and class name tables, and checks the mounts
// at two levels. The first test goes from each riding row to its model name and on to the cached
// actor with its seat and sequences. The second puts a player character on both mounts in turn and
// reads the riding state that results. TearDown clears the characters, action files, actors and
// tables, which are shared between tests.
class SampleMountsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        for (TableId id : {TableId::Riding, TableId::ClassName}) {
            const DataTableHolderInfo& info = GetDataTableHolderInfo(id);
            ASSERT_TRUE(info.load(JoinPath(GetDataDir(), info.facts->fileName)))
                << info.facts->fileName;
        }
    }

    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        FreeActionFiles();
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseAllDataTableHolders();
        InitClientDirectories();
    }

    TempFolder m_folder;
};

TEST_F(SampleMountsTest, EveryRidingRowRidesASeatedMount) {
    // Wrapping one side in std::string makes this a comparison of text; two plain character
    // pointers could be compared by address.
    ASSERT_EQ(std::string(kSampleSpecialMountModel), kDefaultSpecialMountModel)
        << "the special mount is the setting's starting value";
    const RidingHolder* holder = RidingHolder::Instance();
    ASSERT_NE(holder, nullptr);
    for (std::uint16_t id = 1; id <= 5; id++) {
        SCOPED_TRACE(id);
        const std::uint8_t* row = holder->FindById(id);
        ASSERT_NE(row, nullptr);
        const std::string model = reinterpret_cast<const char*>(row + 2);
        // Of the five rows, the one with the special id names the special model and the others
        // share the ordinary one.
        EXPECT_EQ(model,
                  id == kSampleSpecialMountId ? kSampleSpecialMountModel : kSampleMountModel);
        EXPECT_STREQ(reinterpret_cast<const char*>(row + 66), kSampleRiderPose);
        // These two fields hold a literal dash, so an empty field would fail as well as a real
        // name.
        EXPECT_STREQ(reinterpret_cast<const char*>(row + 98), "-");
        EXPECT_STREQ(reinterpret_cast<const char*>(row + 164), "-");
        NiKFMAnimatorPtr actor = ModelPartCache::GetInstance().GetRidingActor(id);
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->GetModelRoot(), nullptr);
        EXPECT_NE(actor->GetModelRoot()->FindObjectByName("#Chair"), nullptr);
        // Both models need the full set of sequences, since the loop tries the same numbers on
        // whichever actor the row gives.
        for (std::uint32_t sequence : kMountSequenceIds) {
            EXPECT_NE(actor->GetSequence(sequence), nullptr) << sequence;
        }
    }
}

TEST_F(SampleMountsTest, TheSampleFighterRidesBothMounts) {
    // Loaded here and not in SetUp because only this test builds a player. TearDown frees the
    // files.
    ASSERT_TRUE(LoadPlayerActionFiles());
    Char rider;
    // The look has to be filled in before BuildModel, which takes its class and gender from there.
    rider.m_bIsPlayer = 1;
    rider.m_kLook.m_ucClass = 1;
    rider.m_kLook.m_ucGender = 1;
    ASSERT_TRUE(rider.BuildModel(true, 0));
    // The ordinary mount stands with 101000 and runs with 202000, while the special one uses
    // 203000 for both.
    const struct {
        std::uint16_t ridingId;
        std::uint32_t idle;
        std::uint32_t run;
    } cases[] = {{kSampleMountId, 101000, 202000}, {kSampleSpecialMountId, 203000, 203000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ridingId);
        // Mount takes no argument, so the riding id must be in the look beforehand. The second
        // pass mounts without a Dismount in between and so also covers changing straight from one
        // mount to the other.
        rider.m_kLook.SetRidingId(c.ridingId);
        ASSERT_TRUE(rider.Mount());
        EXPECT_EQ(rider.m_kMount.m_uiIdleId, c.idle);
        EXPECT_EQ(rider.m_kMount.m_uiRunId, c.run);
        // Right after mounting, the mount's own actor is heading for its idle sequence, not its
        // run.
        EXPECT_EQ(rider.m_kMount.m_spActor->GetTargetCode(), c.idle);
        EXPECT_NEAR(rider.m_fNameHeightOffset, kMountSeatHeight, 1e-3f);
        NiControllerSequence* pose = rider.m_spActorManager->GetSequence(102000);
        ASSERT_NE(pose, nullptr);
        // The pose belongs to the rider's actor, not the mount's. Any state but inactive passes,
        // so a sequence that is still easing in counts as playing.
        EXPECT_NE(pose->GetState(), NiControllerSequence::INACTIVE) << "the rider pose";
    }
    rider.Dismount();
    EXPECT_FALSE(rider.IsRiding());
}

} // namespace
