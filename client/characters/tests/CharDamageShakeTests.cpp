// The damage shake of a character: the rows of players by gender and of monsters by their view
// row, the reduced shake, the missing rows with their debug lines, and the hit reaction of a
// standing or seated character that does not ride.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiKFMFile.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

// The monsters: one shaken by row 9, one naming a row that does not exist.
constexpr std::uint16_t kShakenMob = 20;
// Its view row names shake row 77, which SetUp leaves out of the shake table, so the monster has a
// view but no shake.
constexpr std::uint16_t kRowlessMob = 21;
// Listed among the monsters but not among their view rows. InitFromMobInfo still succeeds, and it
// is the view lookup in TryActDamage that finds nothing.
constexpr std::uint16_t kViewlessMob = 22;

// "EffectViewInfo.brn" (18 bytes): id, amplitude, period and decay in hundredths, the option.
Row ShakeRow(std::uint16_t usId, std::uint32_t uiAmplitude, std::uint32_t uiPeriod,
             std::uint32_t uiDecay, std::uint32_t uiOption) {
    // Two bytes of id and four 32-bit values make the 18 bytes, hence the offsets 0, 2, 6, 10 and
    // 14.
    Row kRow(18, 0);
    PutU16(kRow, 0, usId);
    PutU32(kRow, 2, uiAmplitude);
    PutU32(kRow, 6, uiPeriod);
    PutU32(kRow, 10, uiDecay);
    PutU32(kRow, 14, uiOption);
    return kRow;
}

// "MobInfo.brn" (108 bytes): only the id.
Row MobRow(std::uint16_t usId) {
    return looktest::MobInfoRow({.id = usId});
}

// "MobViewInfo.brn" (182 bytes): id and the shake row at 178.
Row MobViewRow(std::uint16_t usId, std::uint16_t usShakeRow) {
    return looktest::MobViewInfoRow({.id = usId, .shakeRow = usShakeRow});
}

// A character that records its hit reactions.
class ShakenChar : public Char {
public:
    // Counts instead of playing anything, so the sequence id a test has set stays as it was. It
    // answers true, as a reaction that did play would.
    bool PlayHitReaction() override {
        m_uiReactions++;
        return true;
    }
    std::uint32_t m_uiReactions = 0;
};

// Each test gets freshly written tables in its own folder, the debug lines collected in m_kLines,
// and a fixed frame time.
class CharDamageShakeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // Row 4 serves male players and row 5 female ones, while row 9 is reached through a
        // monster's view row. The values are hundredths: 200, 10 and 50 become an amplitude of
        // 2.0, a period of 0.1 and a decay of 0.5.
        Load<EffectViewInfoHolder>({ShakeRow(4, 200, 10, 50, 1), ShakeRow(5, 300, 20, 60, 2),
                                    ShakeRow(9, 400, 30, 70, 3)});
        Load<MobInfoHolder>({MobRow(kShakenMob), MobRow(kRowlessMob), MobRow(kViewlessMob)});
        Load<MobViewInfoHolder>({MobViewRow(kShakenMob, 9), MobViewRow(kRowlessMob, 77)});
        // The sink is set after the tables are loaded, so lines printed by loading do not end up
        // in m_kLines.
        m_kPreviousSink =
            SetDebugOutputSink([this](const char* pcText) { m_kLines.push_back(pcText); });
        // This value must come back as the oscillator's last time. It is exact in a float.
        PublishFrameTime(12.5f);
    }

    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        SetDebugOutputSink(m_kPreviousSink);
        EffectViewInfoHolder::ReleaseInstance();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
    }

    // Writes the rows as a real table file under the holder's own name and version, then loads
    // that file. A failed ASSERT leaves this function but not its caller, so the test body goes
    // on.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    TempFolder m_kFolder;
    std::vector<std::string> m_kLines;
    DebugOutputSink m_kPreviousSink;
};

} // namespace

// Runs TryActDamage for players and monsters and compares the return value, the oscillator and the
// printed line. The return value and the shake are separate: a monster whose row is missing
// returns true at full shake without shaking, but false at reduced shake.
TEST_F(CharDamageShakeTest, EachCharacterShakesByItsRow) {
    struct Case {
        const char* pcName;
        std::uint16_t usMob; // 0xFFFF: a player
        std::uint8_t ucGender;
        std::uint8_t ucReduced;
        bool bResult;
        bool bShakes;
        float fAmplitude;
        float fPeriod;
        float fDecay;
        std::uint32_t uiOption;
        const char* pcLine;
    };
    // A reduced shake has a quarter of the amplitude and keeps the period, decay and option: 2.0
    // becomes 0.5 for the male player and 4.0 becomes 1.0 for the monster.
    const Case kCases[] = {
        {"a male player, row 4", 0xFFFF, 1, 0, true, true, 2.0f, 0.1f, 0.5f, 1, nullptr},
        {"a female player, row 5", 0xFFFF, 0, 0, true, true, 3.0f, 0.2f, 0.6f, 2, nullptr},
        {"a reduced player shake", 0xFFFF, 1, 1, true, true, 0.5f, 0.1f, 0.5f, 1, nullptr},
        {"a monster's view row", kShakenMob, 1, 0, true, true, 4.0f, 0.3f, 0.7f, 3, nullptr},
        {"a monster's reduced shake", kShakenMob, 1, 1, true, true, 1.0f, 0.3f, 0.7f, 3, nullptr},
        {"a monster's missing row", kRowlessMob, 1, 0, true, false, 0, 0, 0, 0, nullptr},
        {"a monster's missing row, reduced", kRowlessMob, 1, 1, false, false, 0, 0, 0, 0,
         "ShakeInfo Faile TryActDamage- with Dot\n"},
        {"a monster without view row", kViewlessMob, 1, 0, true, false, 0, 0, 0, 0,
         "ShakeInfo Faile TryActDamage\n"},
    };
    for (const Case& kCase : kCases) {
        // The lines pile up over the whole test, so each case starts from an empty list.
        m_kLines.clear();
        ShakenChar kChar;
        if (kCase.usMob != 0xFFFF) {
            ASSERT_TRUE(kChar.InitFromMobInfo(kCase.usMob, 1));
        }
        kChar.m_kLook.m_ucGender = kCase.ucGender;
        EXPECT_EQ(kChar.TryActDamage(123, kCase.ucReduced), kCase.bResult) << kCase.pcName;
        const CamOscillator& kOsc = kChar.m_kOscillator;
        EXPECT_EQ(kOsc.IsActive(), kCase.bShakes) << kCase.pcName;
        // Without a shake the expected values are mere zeros in the table and are not compared.
        if (kCase.bShakes) {
            EXPECT_FLOAT_EQ(kOsc.m_fAmplitude, kCase.fAmplitude) << kCase.pcName;
            EXPECT_FLOAT_EQ(kOsc.m_fPeriod, kCase.fPeriod) << kCase.pcName;
            EXPECT_FLOAT_EQ(kOsc.m_fDecayRate, kCase.fDecay) << kCase.pcName;
            EXPECT_EQ(kOsc.m_uiExtra, kCase.uiOption) << kCase.pcName;
            EXPECT_FLOAT_EQ(kOsc.m_fLastTime, 12.5f) << kCase.pcName << ": the frame time";
        }
        const std::vector<std::string> kExpected = kCase.pcLine != nullptr
                                                       ? std::vector<std::string>{kCase.pcLine}
                                                       : std::vector<std::string>{};
        EXPECT_EQ(m_kLines, kExpected) << kCase.pcName;
    }
}

TEST_F(CharDamageShakeTest, APlayerWithoutItsRowDoesNothing) {
    // The table is replaced by one without rows 4 and 5, so the player's row is missing whichever
    // gender the character starts with.
    EffectViewInfoHolder::ReleaseInstance();
    Load<EffectViewInfoHolder>({ShakeRow(9, 400, 30, 70, 3)});
    ShakenChar kChar;
    // A monster in this sequence does react in the next test, so the zero reactions below come
    // from the missing row and not from the sequence.
    kChar.m_iSequenceId = 101000;
    EXPECT_FALSE(kChar.TryActDamage(0, 0));
    EXPECT_FALSE(kChar.m_kOscillator.IsActive());
    EXPECT_EQ(kChar.m_uiReactions, 0u) << "no hit reaction either";
    EXPECT_EQ(m_kLines, std::vector<std::string>{"ShakeInfo Faile TryActDamage- with MainChar\n"});
}

// Checks which sequences let the hit reaction through. For monsters a missing shake or view row
// does not stop it, unlike the player's missing row in the test above.
TEST_F(CharDamageShakeTest, OnlyAStandingOrSeatedCharacterOffItsMountReacts) {
    struct Case {
        const char* pcName;
        std::uint16_t usMob;
        std::int32_t iSequence;
        bool bRiding;
        std::uint32_t uiReactions;
    };
    const Case kCases[] = {
        {"standing", 0xFFFF, 101010, false, 1},
        {"seated", 0xFFFF, 102000, false, 1},
        {"walking keeps walking", 0xFFFF, 201010, false, 0},
        {"attacking", 0xFFFF, 301000, false, 0},
        {"riding", 0xFFFF, 101010, true, 0},
        {"a monster whose row is missing", kRowlessMob, 101000, false, 1},
        {"a monster without view row", kViewlessMob, 101000, false, 1},
        {"nothing playing", 0xFFFF, Char::kNoSequence, false, 0},
    };
    for (const Case& kCase : kCases) {
        ShakenChar kChar;
        if (kCase.usMob != 0xFFFF) {
            ASSERT_TRUE(kChar.InitFromMobInfo(kCase.usMob, 1));
        }
        kChar.m_iSequenceId = kCase.iSequence;
        if (kCase.bRiding) {
            // An animator over an empty file is enough: the character counts as riding because the
            // mount has an actor.
            kChar.m_kMount.m_spActor = new NiKFMAnimator(new NiKFMFile, false);
        }
        kChar.TryActDamage(0, 0);
        EXPECT_EQ(kChar.m_uiReactions, kCase.uiReactions) << kCase.pcName;
        // The override plays nothing, so a changed id would mean that TryActDamage itself touched
        // the sequence.
        EXPECT_EQ(kChar.m_iSequenceId, kCase.iSequence) << kCase.pcName;
        kChar.m_kMount.Clear();
    }
}

TEST_F(CharDamageShakeTest, TheShakeStartsFromARowOrFromValues) {
    Char kChar;
    kChar.SetShakeInfo(nullptr, 3.0f);
    EXPECT_FALSE(kChar.m_kOscillator.IsActive()) << "a null row does nothing";
    // Row 5 holds 300 hundredths, which gives the amplitude 3.0. The second argument becomes the
    // start time, which happens to be 3.0 too.
    kChar.SetShakeInfo(FindEffectViewInfo(5), 3.0f);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fAmplitude, 3.0f);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fLastTime, 3.0f);
    // Takes plain values, not hundredths, and replaces the shake that is already running, its time
    // included.
    kChar.SetShake(1.5f, 0.25f, 0.75f, 8, 4.5f);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fAmplitude, 1.5f);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fPeriod, 0.25f);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fDecayRate, 0.75f);
    EXPECT_EQ(kChar.m_kOscillator.m_uiExtra, 8u);
    EXPECT_FLOAT_EQ(kChar.m_kOscillator.m_fLastTime, 4.5f);
}
