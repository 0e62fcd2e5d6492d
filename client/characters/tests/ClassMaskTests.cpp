/*
 * Checks the functions that read a class mask, in which bit n stands for class id n. The fixture
 * writes and loads two small tables, one with the class names "C0" to "C25" and one with the texts
 * "ALL" and "ONLY", so that an expected text shows directly which ids were chosen. The tests then
 * cover the restriction text, its behaviour in a short buffer, and the single queries on masks and
 * names. The tables live in global holders, which the teardown releases.
 */
#include "client/characters/ClassMask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/characters/CharClass.h"
#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The mask of the class ids.
constexpr std::uint32_t Mask(std::initializer_list<std::uint32_t> kIds) {
    // Ids must stay below 32, the width of the mask. Ids 1 and 2 give 2 + 4 = 6.
    std::uint32_t uiMask = 0;
    for (const std::uint32_t uiId : kIds) {
        uiMask |= 1u << uiId;
    }
    return uiMask;
}

constexpr std::uint32_t kEveryClass = 0x03FFFFFE; // ids 1 to 25

// Class names "C<id>" for the ids 0 to 25 (row index = id), and the two display texts.
class ClassMaskTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kClasses(ClassNameHolder::kVersion);
        for (std::uint32_t uiId = 0; uiId <= 25; uiId++) {
            TableRecord kRecord;
            kRecord.U8(static_cast<std::uint8_t>(uiId)).Zeros(4).Text("Model", 16);
            kRecord.Text("C" + std::to_string(uiId), 64);
            ASSERT_TRUE(kClasses.AddRecord(kRecord));
        }
        Write<ClassNameHolder>(kClasses);
        TableWriter kTexts(TextDataHolder::kVersion);
        for (const auto& [uiId, pcText] :
             {std::pair{kAllClassesTextId, "ALL"}, std::pair{kClassListTailTextId, "ONLY"}}) {
            TableRecord kRecord;
            kRecord.U32(uiId).Text("None", 32).Text("None", 32);
            // The length is one more than the text, which leaves room for the terminating zero.
            kRecord.Text(pcText, std::char_traits<char>::length(pcText) + 1);
            ASSERT_TRUE(kTexts.AddRecord(kRecord));
        }
        Write<TextDataHolder>(kTexts);
    }
    void TearDown() override {
        ClassNameHolder::ReleaseInstance();
        TextDataHolder::ReleaseInstance();
    }

    template <typename Holder>
    void Write(const TableWriter& kWriter) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    static std::string Built(std::uint32_t uiMask, std::uint32_t uiCapacity = 256) {
        char acText[256];
        // The buffer is filled with a letter first, so an expected empty text proves that the
        // function wrote a terminator. The capacity passed in must not exceed these 256 bytes.
        std::memset(acText, 'x', sizeof(acText));
        BuildClassRestrictionText(uiMask, acText, uiCapacity);
        return acText;
    }

    TempFolder m_kFolder;
};

} // namespace

TEST_F(ClassMaskTest, TheRestrictionTextNamesEachLinesFirstClass) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiMask;
        const char* m_pcText;
    };
    // The first class of each line is named, separated by blanks, until a fourth class c is met
    // with the mask above 2 to the power c; then all allowed classes are listed with commas.
    // Classes 2 and 14 give 4 + 16384 = 16388, which is above 16384, so both are listed. Class 4
    // alone gives exactly 16, which is not above 16, and stays "C4 ONLY".
    const Case akCases[] = {
        {"every class of all five lines", kEveryClass, "ALL"},
        {"one class of every line", Mask({2, 7, 12, 17, 22}), "ALL"},
        {"classes 1 and 2", Mask({1, 2}), "C1 ONLY"},
        {"the lines in the order Fighter, Archer, Cleric, Mage, Joker",
         Mask({21, 16, 6, 11, 3}) & ~Mask({16}), "C3 C11 C6 C21 ONLY"},
        {"classes 4 and 5: a fourth class with a higher bit", Mask({4, 5}), "C4, C5 ONLY"},
        {"a fourth class with a higher bit joins every allowed class", Mask({14, 15, 21}),
         "C14, C15, C21 ONLY"},
        {"the rule is the mask above 2 to the power c", Mask({2, 14}), "C2, C14 ONLY"},
        {"class 4 alone", Mask({4}), "C4 ONLY"},
        {"class 24 alone", Mask({24}), "C24 ONLY"},
        {"no class", 0, ""},
        {"only the bits no class uses", 0xFC000001, ""},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Built(kCase.m_uiMask), kCase.m_pcText) << kCase.m_pcName;
    }
}

TEST_F(ClassMaskTest, APieceThatDoesNotFitEndsTheText) {
    struct Case {
        std::uint32_t m_uiMask;
        std::uint32_t m_uiCapacity;
        const char* m_pcText;
    };
    // The capacity includes the terminator: "C1 ONLY" has 7 characters and needs 8. With 7 the
    // word "ONLY" is dropped whole and "C1 " remains, with 3 the blank goes too, and with 2
    // nothing fits.
    const Case akCases[] = {
        {Mask({1}), 8, "C1 ONLY"},  {Mask({1}), 7, "C1 "},        {Mask({1}), 3, "C1"},
        {Mask({1}), 2, ""},         {kEveryClass, 3, ""},         {kEveryClass, 4, "ALL"},
        {Mask({4, 5}), 5, "C4, "},  {Mask({4, 5}), 7, "C4, C5"},  {Mask({4, 5}), 9, "C4, C5 "},
        {Mask({1, 6}), 6, "C1 C6"}, {Mask({1, 6}), 10, "C1 C6 "}, {Mask({1, 6}), 11, "C1 C6 ONLY"},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Built(kCase.m_uiMask, kCase.m_uiCapacity), kCase.m_pcText)
            << kCase.m_uiMask << " in " << kCase.m_uiCapacity;
    }
    // Passes by returning: there is no buffer to write to or compare.
    BuildClassRestrictionText(Mask({1}), nullptr, 10);
}

TEST_F(ClassMaskTest, TheMaskQueries) {
    // Ids in none of the three groups, such as 2, 4 or 7, are expected to answer 0.
    const std::uint32_t auiGroups[4] = {0, Mask({1, 3, 5, 6, 8, 9, 21, 22, 23, 24, 25}),
                                        Mask({11, 13, 15}), Mask({16, 18, 20})};
    for (std::uint32_t uiId = 0; uiId <= 40; uiId++) {
        std::uint8_t ucGroup = 0;
        for (std::uint8_t uc = 1; uc < 4; uc++) {
            // Shifting a 32-bit value by 32 or more is undefined in C++, so the ids 32 to 40 skip
            // the lookup and keep group 0.
            if (uiId < 32 && (auiGroups[uc] >> uiId & 1) != 0) {
                ucGroup = uc;
            }
        }
        EXPECT_EQ(ClassStyleGroup(static_cast<std::uint8_t>(uiId)), ucGroup) << uiId;
    }

    // Class 9 belongs to the line that starts at 6, and class 25 to the one that starts at 21.
    EXPECT_TRUE(MaskHasBaseClass(Mask({9}), 6));
    EXPECT_FALSE(MaskHasBaseClass(Mask({9}), 1));
    EXPECT_TRUE(MaskHasBaseClass(Mask({25}), 21));
    EXPECT_FALSE(MaskHasBaseClass(0, 0));
    EXPECT_TRUE(MaskHasBaseClass(Mask({31}), 0)) << "the ids above 25 have base 0";

    // The search begins at the second argument and includes it: from 4 on, class 3 is passed over
    // and 12 is found. The result 0 means that no class was found up to 25.
    EXPECT_EQ(FirstClassInMask(Mask({3, 12}), 1), 3);
    EXPECT_EQ(FirstClassInMask(Mask({3, 12}), 4), 12);
    EXPECT_EQ(FirstClassInMask(Mask({3, 12}), 13), 0);
    EXPECT_EQ(FirstClassInMask(Mask({25}), 25), 25);
    EXPECT_EQ(FirstClassInMask(0xFFFFFFFF, 26), 0);
    EXPECT_EQ(FirstClassInMask(Mask({26, 30}), 1), 0);

    char acText[64] = {};
    // Bit 28 is set but adds no name, since the class ids end at 25.
    EXPECT_TRUE(JoinClassNames(Mask({1, 7, 25, 28}), acText, sizeof(acText)));
    EXPECT_STREQ(acText, "C1, C7, C25");
    EXPECT_STREQ(GetClassName(7), "C7");
    EXPECT_STREQ(GetClassName(26), "") << "no row";
}
