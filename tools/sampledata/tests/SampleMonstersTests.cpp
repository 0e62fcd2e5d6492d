// The sample monster through the client's own readers: its table rows, its creature actor from
// the model part cache and its action file with the metamorphosis records.

#include "tools/sampledata/SampleMonsters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/characters/ActionFile.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharMotions.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Writes the complete sample data to a temporary folder, loads the two monster tables from it and
// asks the client's lookups for the sample monster. One test reads the raw table rows; the other
// checks that the action file and the cached actor agree on the monster's sequences. Tables,
// actors and action files live in shared holders that outlast a test, so TearDown empties them
// before the temporary folder goes away.
class SampleMonstersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        // Each table is loaded through its holder's own function and file name, so the directories
        // have to be set first. A failed load ends SetUp with the file name in the message.
        for (TableId id : {TableId::MobInfo, TableId::MobViewInfo}) {
            const DataTableHolderInfo& info = GetDataTableHolderInfo(id);
            ASSERT_TRUE(info.load(JoinPath(GetDataDir(), info.facts->fileName)))
                << info.facts->fileName;
        }
    }

    void TearDown() override {
        FreeActionFiles();
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseAllDataTableHolders();
        InitClientDirectories();
    }

    TempFolder m_folder;
};

TEST_F(SampleMonstersTest, TheRowsNameTheModelAtFullSize) {
    const std::uint8_t* info = GetMobInfo(kSampleMonsterId);
    ASSERT_NE(info, nullptr);
    // Rows are raw packed bytes, read by offset. Text has to end in a zero byte inside its field,
    // since the comparison runs up to it.
    EXPECT_STREQ(reinterpret_cast<const char*>(info + 34), kSampleMonsterName);
    EXPECT_EQ(LittleEndian::LoadU32(info + 70), 120u);
    // Offsets 83 and 99 are odd, so these numbers are loaded through LittleEndian and not by
    // casting the pointer, which would be an unaligned read.
    EXPECT_EQ(LittleEndian::LoadU32(info + 83), 1000u);
    EXPECT_EQ(LittleEndian::LoadU32(info + 99), 1u);
    const std::uint8_t* view = FindMobViewInfo(kSampleMonsterId);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(view + 34), kSampleMonsterModel);
    EXPECT_EQ(LittleEndian::LoadU32(view + 98), 0u) << "no projectile";
    EXPECT_EQ(LittleEndian::LoadU16(view + 174), 0u) << "no NPC view record";
}

TEST_F(SampleMonstersTest, TheActorAndTheActionFileHoldTheMonstersSequences) {
    NiKFMAnimatorPtr actor = ModelPartCache::GetInstance().GetMobActor(kSampleMonsterId);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->GetModelRoot(), nullptr);
    EXPECT_FLOAT_EQ(actor->GetModelRoot()->GetScale(), 1.0f);
    EXPECT_STREQ(actor->GetModelRoot()->GetName(), "WolfRoot");

    const ActionFile* file = FindMobActionFile(kSampleMonsterId);
    ASSERT_NE(file, nullptr);
    // Pairs the name of an action record with the sequence it has to start. Some names repeat the
    // number, as Idle101000 does, but Run_Non gives no hint of 202000, so each pair is spelled
    // out.
    struct Case {
        const char* name;
        std::uint32_t sequence;
    };
    const Case cases[] = {{"Metamorphosis", kMetamorphosisId},
                          {"bird_idle", kBirdIdleId},
                          {"UnMetamorphosis", kUnMetamorphosisId},
                          {"Idle101000", 101000},
                          {"Run_Non", 202000},
                          {"Attack301000", 301000},
                          {"Die501000", 501000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name leads to a record, the record gives the sequence number, and the actor must own
        // a sequence under that number. A record without its animation fails on the last step. An
        // absent record ends the whole test, so later cases aren't tried.
        const ActionRecord* record = file->FindByName(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->uiSequenceId, c.sequence);
        EXPECT_NE(actor->GetSequence(c.sequence), nullptr) << "the actor plays the record";
    }
}

} // namespace
