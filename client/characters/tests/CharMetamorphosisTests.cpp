// A written Fighter turned into a written monster (the bird) and back through its metamorphosis
// sequences: the records of the monster's written action file at their times, moves refused while a
// sequence plays, and the Fighter's model back 2.0 s after "UnMetamorphosis".

#include <gtest/gtest.h>

#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiKFMAnimator.h"
#include "tools/charmodels/ActionFileWriter.h"
#include "tools/charmodels/CharMotions.h"

namespace {

using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// Both table rows carry this id. Metamorphose finds the monster by it, and the view row's model
// name then leads to the "Bird" actor and action file.
constexpr std::uint16_t kBird = 77;
// The sequences of the written monster's three metamorphosis records.
constexpr std::uint32_t kTransformSequence = kMetamorphosisId;
constexpr std::uint32_t kBirdIdleSequence = kBirdIdleId;
constexpr std::uint32_t kReturnSequence = kUnMetamorphosisId;

// Set-up goes from files to tables: the player action files, the monster's actor, its action file,
// then the two rows that name them. A test can call Metamorphose only once these are in place.
class CharActionSequenceTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(LoadPlayerActionFiles());
        ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Bird"));
        std::vector<ActionRecordSpec> kRecords;
        for (const auto& [pcName, uiSequence] : {std::pair{"Metamorphosis", kTransformSequence},
                                                 std::pair{"bird_idle", kBirdIdleSequence},
                                                 std::pair{"UnMetamorphosis", kReturnSequence}}) {
            ActionRecordSpec kRecord;
            // Name and kind get the same text, so a lookup by either one finds the record.
            kRecord.name = pcName;
            kRecord.kind = pcName;
            kRecord.sequenceId = uiSequence;
            kRecords.push_back(kRecord);
        }
        std::string kError;
        ASSERT_TRUE(WriteActionFile(m_kFolder.Path(), "Bird", kRecords, kError)) << kError;
        Row kMob(120, 0);
        // The id is at 0, the name at 34 and the maximum HP, 100, at 70; the remaining bytes stay
        // zero.
        PutU16(kMob, 0, kBird);
        PutText(kMob, 34, "Bird");
        PutU32(kMob, 70, 100);
        Load<MobInfoHolder>({kMob});
        Row kView(200, 0);
        PutU16(kView, 0, kBird);
        looktest::MobViewModel(kView, "Bird");
        PutU16(kView, 174, 0xFFFF);
        Load<MobViewInfoHolder>({kView});
    }
    void TearDown() override {
        // Characters are removed before the tables and action files they were set up from are
        // released, and the base fixture goes last.
        CharManager::GetInstance().RemoveEverything();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        FreeActionFiles();
        CharLookTest::TearDown();
    }

    // The frame's orientation update, which runs the metamorphosis sequences.
    static void Frame(Char& rkChar, float fTime) { rkChar.UpdateOrientation(fTime); }

    // Asks for a point 50 units along +x from wherever the character stands, so the call can be
    // repeated at different moments. The result tells whether the move was taken.
    static bool TryMove(Char& rkChar) {
        return rkChar.MoveToChecked(rkChar.GetPositionRef() + NiPoint3(50.0f, 0.0f, 0.0f), false,
                                    NiPoint3::ZERO, true);
    }
};

} // namespace

TEST_F(CharActionSequenceTest, TheWrittenFighterTurnsIntoABirdAndBack) {
    Char kChar;
    kChar.m_bIsPlayer = 1;
    kChar.m_kLook.m_ucClass = 1;
    kChar.m_kLook.m_ucGender = 1;
    // Both speeds stay set for the whole test. The last move is taken with the same speeds, so the
    // earlier refusals come from the running sequence.
    kChar.SetRunSpeed(100.0f);
    kChar.SetWalkSpeed(50.0f);
    ASSERT_TRUE(kChar.BuildModel(true, 0));

    ASSERT_TRUE(kChar.Metamorphose(kBird));
    EXPECT_TRUE(kChar.IsTransformed());
    EXPECT_FALSE(kChar.Metamorphose(kBird)) << "already transformed";
    // Metamorphose changes the state at once, but its sequence starts at the next orientation
    // update. That update's time, 10.0, is the start from which the 2.0 s are counted, so the idle
    // is due at 12.0.
    Frame(kChar, 10.0f);
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kTransformSequence)
        << "\"Metamorphosis\" at the first update";
    Frame(kChar, 11.0f);
    EXPECT_FALSE(TryMove(kChar)) << "a move is refused while the sequence plays";
    EXPECT_FALSE(kChar.IsMoving());
    EXPECT_FALSE(kChar.Unmetamorphose()) << "not while a sequence plays";
    Frame(kChar, 12.0f);
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kBirdIdleSequence)
        << "\"bird_idle\" 2.0 s later";
    EXPECT_FALSE(kChar.m_spMetamorphosis->IsPlaying());

    ASSERT_TRUE(kChar.Unmetamorphose());
    // The way back is timed the same way: started at 20.0, still a bird at 21.9, restored at 22.0.
    Frame(kChar, 20.0f);
    EXPECT_EQ(kChar.GetCurrentSequence(true, nullptr, nullptr), kReturnSequence);
    Frame(kChar, 21.9f);
    EXPECT_TRUE(kChar.IsTransformed()) << "still a bird before the 2.0 s";
    EXPECT_FALSE(TryMove(kChar));
    Frame(kChar, 22.0f);
    EXPECT_FALSE(kChar.IsTransformed()) << "the model is restored 2.0 s after \"UnMetamorphosis\"";
    EXPECT_EQ(kChar.m_kLook.m_ucClass, 1);
    ASSERT_NE(kChar.m_spActorManager, nullptr);
    // Being restored means more than the flag: the Fighter's model root hangs under the model node
    // again, and slot 1 has let go of the monster's action file.
    EXPECT_EQ(kChar.m_spActorManager->GetModelRoot()->GetParent(), kChar.m_spModelNode);
    EXPECT_EQ(kChar.m_kActionSlot[1].m_pkActionFile, nullptr);
    EXPECT_TRUE(TryMove(kChar)) << "moves are taken again";
}
