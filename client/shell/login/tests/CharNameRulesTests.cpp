// The rules of a new character name, as a table over the sample data's name filter ("admin"
// as a whole name, "gm" anywhere), and the refusal of every name without the filter table.

#include "client/shell/login/CharNameRules.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/WordFilters.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

class CharNameRulesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ResetWordFilters();
    }

    void TearDown() override {
        ResetWordFilters();
        InitClientDirectories();
    }

    TempFolder m_kFolder;
};

struct NameCase {
    const char* pcName;
    CharNameCheck eExpected;
};

TEST_F(CharNameRulesTest, EachNameGetsItsVerdict) {
    const NameCase akCases[] = {
        {nullptr, CharNameCheck::Empty},
        {"", CharNameCheck::Empty},
        {"a", CharNameCheck::TooShort},
        {"Bob", CharNameCheck::TooShort},
        {"a-b", CharNameCheck::TooShort},
        {"Fred", CharNameCheck::Accepted},
        {"ab_9", CharNameCheck::Accepted},
        {"____", CharNameCheck::Accepted},
        {"Zorvik0123456789", CharNameCheck::Accepted},
        {"Fred-1", CharNameCheck::Refused},
        {"Fr ed", CharNameCheck::Refused},
        {"Fred.", CharNameCheck::Refused},
        {"Fred\"", CharNameCheck::Refused},
        {"Fred`", CharNameCheck::Refused},
        {"Fred\\", CharNameCheck::Refused},
        {"Fred[1]", CharNameCheck::Refused},
        {"Fred=", CharNameCheck::Refused},
        {"Fred\t", CharNameCheck::Refused},
        // Common syllables pass the double-byte rule and fall to the ASCII rule.
        {"\xB0\xA1\xB0\xA2", CharNameCheck::Refused},
        {"Fred\xC8\xFE", CharNameCheck::Refused},
        // A double-byte character outside the syllables, and a lead byte at the end.
        {"Fred\xA1\xA1", CharNameCheck::Refused},
        {"Fred\xB0", CharNameCheck::Refused},
        // The word filter: a whole name ignoring case, and a word anywhere.
        {"admin", CharNameCheck::Refused},
        {"ADMIN", CharNameCheck::Refused},
        {"admins", CharNameCheck::Accepted},
        {"thegmone", CharNameCheck::Refused},
    };
    for (const NameCase& kCase : akCases) {
        EXPECT_EQ(CheckNewCharacterName(kCase.pcName), kCase.eExpected)
            << (kCase.pcName != nullptr ? kCase.pcName : "(null)");
    }
}

TEST_F(CharNameRulesTest, EveryByteOfALongNameIsRead) {
    const std::string kLong(100, 'a');
    EXPECT_EQ(CheckNewCharacterName(kLong.c_str()), CharNameCheck::Accepted);
    EXPECT_EQ(CheckNewCharacterName((kLong + "-").c_str()), CharNameCheck::Refused);
}

TEST_F(CharNameRulesTest, WithoutTheFilterTableEveryNameIsRefused) {
    InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/missing/zorvik").c_str()));
    ResetWordFilters();
    EXPECT_EQ(CheckNewCharacterName("Fred"), CharNameCheck::Refused);
    EXPECT_EQ(CheckNewCharacterName("Bob"), CharNameCheck::TooShort);
}

struct SyllableCase {
    std::uint8_t ucLead;
    std::uint8_t ucTrail;
    bool bCommon;
};

TEST(CharNameSyllableTest, TheCommonSyllablesAreTheRangeOfTheirCount) {
    const SyllableCase akCases[] = {
        {0xB0, 0xA1, true},  // the first
        {0xC8, 0xFE, true},  // the last (2,349)
        {0xB0, 0xA0, false}, // one before the first
        {0xC8, 0xFF, false}, // one past the last
        {0xC9, 0xA1, false}, {0xA1, 0xA1, false}, {0xFF, 0xFF, false},
    };
    for (const SyllableCase& kCase : akCases) {
        EXPECT_EQ(IsCommonHangulSyllable(kCase.ucLead, kCase.ucTrail), kCase.bCommon)
            << std::hex << int{kCase.ucLead} << " " << int{kCase.ucTrail};
    }
}

} // namespace
