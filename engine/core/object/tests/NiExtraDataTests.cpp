/*
 * Checks the extra data classes for equality, cloning, default values, bounds of element access
 * and debug output. Behaviour shared by the classes is tested through tables whose rows hold maker
 * functions, so each parameterized test builds its own objects and holds them in NiRefPtr. Cloning
 * goes through a NiCloneContext, which records which clone belongs to which source. Separate tests
 * cover what does not fit a table, such as deep copies, names and empty arrays.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiStringsExtraData.h"
#include "engine/core/object/NiSwitchStringExtraData.h"
#include "engine/core/object/NiVectorExtraData.h"
#include "engine/core/object/NiVertWeightsExtraData.h"
#include "engine/core/object/tests/ObjectTestClasses.h"

namespace {

// Returns the block in a unique_ptr, so that ownership can be handed on to a binary extra data
// object. pcBytes must have at least uiSize readable bytes, and no NUL is added: Bytes("xyz", 3)
// holds just the three letters.
std::unique_ptr<char[]> Bytes(const char* pcBytes, std::uint32_t uiSize) {
    std::unique_ptr<char[]> pcBlock(new char[uiSize]);
    std::memcpy(pcBlock.get(), pcBytes, uiSize);
    return pcBlock;
}

// Lets a maker name a new object within a single expression. Returning the raw pointer converts it
// to a NiRefPtr, which then holds the object for the caller.
NiRefPtr<NiExtraData> Named(NiExtraData* pkExtra, const char* pcName) {
    pkExtra->SetName(pcName);
    return pkExtra;
}

const std::int32_t aiThree[] = {1, -2, 3};
// Differs from aiThree in the last element alone, so a comparison that stops early or looks only
// at the count would wrongly find them equal.
const std::int32_t aiOther[] = {1, -2, 4};
const float afThree[] = {0.5f, 1.5f, -2.0f};
// The null entry in the middle shows that a list may have gaps, which copying, cloning and
// printing must preserve.
const char* const apcTexts[] = {"one", nullptr, "three"};
// Has an empty text where apcTexts has null; the two lists must compare as different.
const char* const apcOther[] = {"one", "", "three"};

// The two sides come from separate makers, so they are distinct objects even when equal, and a
// comparison of addresses would not pass.
struct EqualCase {
    // googletest uses this as part of the test name, so labels must be unique within their suite
    // and made of characters allowed there.
    const char* pcLabel;
    std::function<NiRefPtr<NiExtraData>()> kMakeA;
    std::function<NiRefPtr<NiExtraData>()> kMakeB;
    bool bEqual;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const EqualCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiExtraDataEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(NiExtraDataEqual, ComparesAsTheClassSays) {
    NiRefPtr<NiExtraData> spA = GetParam().kMakeA();
    NiRefPtr<NiExtraData> spB = GetParam().kMakeB();
    // Both directions are checked because the two sides may be of different classes, each with its
    // own comparison: plain against integer data must be unequal whichever side is asked.
    EXPECT_EQ(spA->IsEqual(spB), GetParam().bEqual);
    EXPECT_EQ(spB->IsEqual(spA), GetParam().bEqual);
    // A null argument has to give false instead of being dereferenced.
    EXPECT_FALSE(spA->IsEqual(nullptr));
}

// The rows fix some rules that are easy to break: names count for plain and vertex weight data but
// not for integers, zero as integer differs from zero as float, a null text differs from an empty
// one, and a count of 0 equals a default object even when an array was passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NiExtraDataEqual,
    ::testing::Values(
        EqualCase{"PlainUnnamed", [] { return new NiExtraData; }, [] { return new NiExtraData; },
                  true},
        EqualCase{"PlainNamedAndUnnamed", [] { return new NiExtraData("a"); },
                  [] { return new NiExtraData; }, false},
        EqualCase{"PlainDifferentNames", [] { return new NiExtraData("a"); },
                  [] { return new NiExtraData("b"); }, false},
        EqualCase{"IntegerNamesIgnored", [] { return Named(new NiIntegerExtraData(5), "a"); },
                  [] { return Named(new NiIntegerExtraData(5), "b"); }, true},
        EqualCase{"IntegerValues", [] { return new NiIntegerExtraData(5); },
                  [] { return new NiIntegerExtraData(6); }, false},
        EqualCase{"IntegerAndFloat", [] { return new NiIntegerExtraData(0); },
                  [] { return new NiFloatExtraData(0.0f); }, false},
        EqualCase{"PlainAndSubclass", [] { return new NiExtraData; },
                  [] { return new NiIntegerExtraData(0); }, false},
        EqualCase{"FloatValues", [] { return new NiFloatExtraData(1.0f); },
                  [] { return new NiFloatExtraData(1.5f); }, false},
        EqualCase{"Booleans", [] { return new NiBooleanExtraData(true); },
                  [] { return new NiBooleanExtraData(false); }, false},
        EqualCase{"StringBothNull", [] { return new NiStringExtraData; },
                  [] { return new NiStringExtraData(nullptr); }, true},
        EqualCase{"StringNullAndEmpty", [] { return new NiStringExtraData; },
                  [] { return new NiStringExtraData(""); }, false},
        EqualCase{"StringTexts", [] { return new NiStringExtraData("ab"); },
                  [] { return new NiStringExtraData("ab"); }, true},
        EqualCase{"BinarySame", [] { return new NiBinaryExtraData(3, Bytes("xyz", 3)); },
                  [] { return new NiBinaryExtraData(3, Bytes("xyz", 3)); }, true},
        EqualCase{"BinaryBytes", [] { return new NiBinaryExtraData(3, Bytes("xyz", 3)); },
                  [] { return new NiBinaryExtraData(3, Bytes("xyw", 3)); }, false},
        EqualCase{"BinarySizes", [] { return new NiBinaryExtraData(3, Bytes("xyz", 3)); },
                  [] { return new NiBinaryExtraData(2, Bytes("xy", 2)); }, false},
        EqualCase{"BinaryEmpty", [] { return new NiBinaryExtraData; },
                  [] { return new NiBinaryExtraData(0, nullptr); }, true},
        EqualCase{"ColorAlpha", [] { return new NiColorExtraData(1, 0, 0, 1); },
                  [] { return new NiColorExtraData(1, 0, 0, 0.5f); }, false},
        EqualCase{"ColorDefault", [] { return new NiColorExtraData; },
                  [] { return new NiColorExtraData(0, 0, 0, 1); }, true},
        EqualCase{"VectorW", [] { return new NiVectorExtraData(1, 2, 3, 0); },
                  [] { return new NiVectorExtraData(1, 2, 3, 4); }, false},
        EqualCase{"IntegersSame", [] { return new NiIntegersExtraData(3, aiThree); },
                  [] { return new NiIntegersExtraData(3, aiThree); }, true},
        EqualCase{"IntegersElement", [] { return new NiIntegersExtraData(3, aiThree); },
                  [] { return new NiIntegersExtraData(3, aiOther); }, false},
        EqualCase{"IntegersCount", [] { return new NiIntegersExtraData(3, aiThree); },
                  [] { return new NiIntegersExtraData(2, aiThree); }, false},
        EqualCase{"IntegersBothEmpty", [] { return new NiIntegersExtraData; },
                  [] { return new NiIntegersExtraData(0, aiThree); }, true},
        EqualCase{"FloatsElement", [] { return new NiFloatsExtraData(3, afThree); },
                  [] { return new NiFloatsExtraData(2, afThree); }, false},
        EqualCase{"StringsWithNull", [] { return new NiStringsExtraData(3, apcTexts); },
                  [] { return new NiStringsExtraData(3, apcTexts); }, true},
        EqualCase{"StringsNullAndEmpty", [] { return new NiStringsExtraData(3, apcTexts); },
                  [] { return new NiStringsExtraData(3, apcOther); }, false},
        EqualCase{"SwitchIndex",
                  [] {
                      NiSwitchStringExtraData* pk = new NiSwitchStringExtraData(3, apcTexts);
                      // Both sides hold the same three texts, so the index alone has to make them
                      // unequal.
                      pk->SetIndex(1);
                      return pk;
                  },
                  [] { return new NiSwitchStringExtraData(3, apcTexts); }, false},
        EqualCase{"VertWeightsNames", [] { return new NiVertWeightsExtraData; },
                  [] { return Named(new NiVertWeightsExtraData, "w"); }, false}),
    [](const ::testing::TestParamInfo<EqualCase>& kInfo) { return kInfo.param.pcLabel; });

// Needs no expected value, because the source object itself is what the clone is compared with.
struct CloneCase {
    const char* pcLabel;
    std::function<NiRefPtr<NiExtraData>()> kMake;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const CloneCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiExtraDataClone : public ::testing::TestWithParam<CloneCase> {};

TEST_P(NiExtraDataClone, CloneIsANewEqualObjectWithTheName) {
    NiRefPtr<NiExtraData> spSource = GetParam().kMake();
    // Set here for the whole table. The name gets its own check below because IsEqual() ignores it
    // for some classes, such as the integer one.
    spSource->SetName("Tag");
    // A new context for each test, so its map starts without entries from other clones.
    NiCloneContext kCloning;
    // spClone is what keeps the clone alive; pkClone and pkMapped below are raw pointers that are
    // valid only as long as it is.
    NiRefPtr<NiObject> spClone = spSource->MakeClone(kCloning);
    // The inner cast takes the raw pointer out of the NiRefPtr, and the checked cast then confirms
    // that the clone is extra data.
    NiExtraData* pkClone = NiDynamicCast<NiExtraData>(static_cast<NiObject*>(spClone));
    // ASSERT ends the test here, since the lines below dereference the pointer.
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, spSource);
    // Equal type records show that the clone has the source's own class and not merely a common
    // base class.
    EXPECT_EQ(pkClone->GetTypeRecord(), spSource->GetTypeRecord());
    EXPECT_STREQ(pkClone->GetName(), "Tag");
    EXPECT_TRUE(pkClone->IsEqual(spSource));
    NiObject* pkMapped = nullptr;
    // Cloning must enter the pair in the context's map, so that a lookup by the source finds this
    // clone and not a second one.
    EXPECT_TRUE(kCloning.m_kCloneMap.GetAt(spSource, pkMapped));
    EXPECT_EQ(pkMapped, pkClone);
}

// Includes sources without data, a null text and an empty integer array, since copying these takes
// a different path from copying contents.
INSTANTIATE_TEST_SUITE_P(
    Family, NiExtraDataClone,
    ::testing::Values(
        CloneCase{"Binary", [] { return new NiBinaryExtraData(4, Bytes("abcd", 4)); }},
        CloneCase{"String", [] { return new NiStringExtraData("text"); }},
        CloneCase{"NullString", [] { return new NiStringExtraData; }},
        CloneCase{"Integer", [] { return new NiIntegerExtraData(-7); }},
        CloneCase{"Float", [] { return new NiFloatExtraData(0.25f); }},
        CloneCase{"Boolean", [] { return new NiBooleanExtraData(true); }},
        CloneCase{"Color", [] { return new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f); }},
        CloneCase{"Vector", [] { return new NiVectorExtraData(1, 2, 3, 4); }},
        CloneCase{"Integers", [] { return new NiIntegersExtraData(3, aiThree); }},
        CloneCase{"EmptyIntegers", [] { return new NiIntegersExtraData; }},
        CloneCase{"Floats", [] { return new NiFloatsExtraData(3, afThree); }},
        CloneCase{"Strings", [] { return new NiStringsExtraData(3, apcTexts); }},
        CloneCase{"Switch", [] { return new NiSwitchStringExtraData(3, apcTexts); }}),
    [](const ::testing::TestParamInfo<CloneCase>& kInfo) { return kInfo.param.pcLabel; });

TEST(NiExtraData, PlainExtraDataIsNotClonedOnItsOwn) {
    NiRefPtr<NiExtraData> spPlain = new NiExtraData("a");
    NiCloneContext kCloning;
    // The call gives back the source itself. This is why plain extra data is not in the clone
    // table, where the clone must be a different object.
    EXPECT_EQ(spPlain->MakeClone(kCloning), spPlain);
}

TEST(NiExtraData, CloneCopiesDeeply) {
    NiRefPtr<NiStringsExtraData> spStrings = new NiStringsExtraData(3, apcTexts);
    NiRefPtr<NiIntegersExtraData> spIntegers = new NiIntegersExtraData(3, aiThree);
    NiCloneContext kCloning;
    NiRefPtr<NiObject> spStringsClone = spStrings->MakeClone(kCloning);
    NiRefPtr<NiObject> spIntegersClone = spIntegers->MakeClone(kCloning);
    // This cast is unchecked and relies on the clone having the same class as its source, which
    // the clone table verifies through the type records.
    NiStringsExtraData* pkStrings =
        static_cast<NiStringsExtraData*>(static_cast<NiObject*>(spStringsClone));
    NiIntegersExtraData* pkIntegers =
        static_cast<NiIntegersExtraData*>(static_cast<NiObject*>(spIntegersClone));
    // Different addresses mean that the clone has its own copy of the text, so neither object can
    // free or change the other's.
    EXPECT_NE(pkStrings->GetValue(0), spStrings->GetValue(0));
    // The gap in the list must stay null and not turn into an empty text.
    EXPECT_EQ(pkStrings->GetValue(1), nullptr);
    EXPECT_NE(pkIntegers->GetArray(), spIntegers->GetArray());
    // Changing the source after cloning proves the separation by content: the clone must still
    // read "one".
    spStrings->SetValue(0, "changed");
    EXPECT_STREQ(pkStrings->GetValue(0), "one");
}

// iIndex is set on the source and iCloned is what the clone must report; -1 stands for no valid
// choice.
struct SwitchCase {
    const char* pcLabel;
    std::int32_t iIndex;
    std::int32_t iCloned;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const SwitchCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiSwitchStringClone : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(NiSwitchStringClone, IndexSurvivesOnlyInsideTheTexts) {
    NiRefPtr<NiSwitchStringExtraData> spSource = new NiSwitchStringExtraData(3, apcTexts);
    spSource->SetIndex(GetParam().iIndex);
    NiCloneContext kCloning;
    NiRefPtr<NiObject> spClone = spSource->MakeClone(kCloning);
    // With three texts the valid indices are 0 to 2, so 2 comes back as 2, while 3, 5 and -4 come
    // back as -1.
    EXPECT_EQ(static_cast<NiSwitchStringExtraData*>(static_cast<NiObject*>(spClone))->GetIndex(),
              GetParam().iCloned);
}

// The rows sit on both sides of each limit: 2 is the last text and 3, equal to the count, is
// already outside.
INSTANTIATE_TEST_SUITE_P(Indices, NiSwitchStringClone,
                         ::testing::Values(SwitchCase{"PastTheTexts", 5, -1},
                                           SwitchCase{"JustPast", 3, -1}, SwitchCase{"Last", 2, 2},
                                           SwitchCase{"First", 0, 0},
                                           SwitchCase{"Negative", -4, -1}),
                         [](const ::testing::TestParamInfo<SwitchCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

TEST(NiExtraData, NewObjectsHoldTheirDefaults) {
    float afValue[4] = {};
    NiRefPtr<NiColorExtraData> spColor = new NiColorExtraData;
    spColor->GetValue(afValue[0], afValue[1], afValue[2], afValue[3]);
    // The four values are wrapped in a vector so that one check compares them together. A new
    // colour is 0, 0, 0 with 1 as its fourth value.
    EXPECT_EQ(std::vector<float>(afValue, afValue + 4), (std::vector<float>{0, 0, 0, 1}));
    NiRefPtr<NiVectorExtraData> spVector = new NiVectorExtraData;
    // The array is reused and still ends in 1 from the colour, so the fourth 0 expected next can
    // only come from this call.
    spVector->GetValue(afValue[0], afValue[1], afValue[2], afValue[3]);
    EXPECT_EQ(std::vector<float>(afValue, afValue + 4), (std::vector<float>{0, 0, 0, 0}));
    // The temporary NiRefPtr lives until the end of the full expression, so the object still
    // exists while its value is read and is released afterwards.
    EXPECT_FALSE(NiRefPtr<NiBooleanExtraData>(new NiBooleanExtraData)->GetValue());
    EXPECT_EQ(NiRefPtr<NiSwitchStringExtraData>(new NiSwitchStringExtraData)->GetIndex(), -1);
    EXPECT_EQ(NiRefPtr<NiStringExtraData>(new NiStringExtraData)->GetValue(), nullptr);
}

// For names, unlike the value of string extra data, an empty text and null mean the same thing:
// both leave GetName() returning null.
TEST(NiExtraData, EmptyOrNullNameClears) {
    NiRefPtr<NiExtraData> spExtra = new NiExtraData("start");
    spExtra->SetName("");
    EXPECT_EQ(spExtra->GetName(), nullptr);
    // Sets a name again so that the null below has something to clear.
    spExtra->SetName("again");
    spExtra->SetName(nullptr);
    EXPECT_EQ(spExtra->GetName(), nullptr);
    EXPECT_EQ(NiRefPtr<NiExtraData>(new NiExtraData(""))->GetName(), nullptr);
}

TEST(NiExtraData, FloatsElementAccessIsBounded) {
    NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData(3, afThree);
    EXPECT_TRUE(spFloats->SetValue(2, 9.0f));
    EXPECT_EQ(spFloats->GetValue(2), 9.0f);
    // Index 3 equals the count and is the first one outside. Writing there reports false, and
    // reading gives 0 instead of touching memory past the array.
    EXPECT_FALSE(spFloats->SetValue(3, 1.0f));
    EXPECT_EQ(spFloats->GetValue(3), 0.0f);
    // With no array at all, even index 0 is out of range, and the same results must come back
    // without a null pointer being read.
    NiRefPtr<NiFloatsExtraData> spEmpty = new NiFloatsExtraData;
    EXPECT_FALSE(spEmpty->SetValue(0, 1.0f));
    EXPECT_EQ(spEmpty->GetValue(0), 0.0f);
    EXPECT_EQ(spEmpty->GetArray(), nullptr);
}

TEST(NiExtraData, ArraysCopyInAndEmptyInputsLeaveNoArray) {
    std::int32_t aiValues[] = {4, 5};
    NiRefPtr<NiIntegersExtraData> spIntegers = new NiIntegersExtraData(2, aiValues);
    // Changes the caller's array after construction; the object must still hold 4, which shows
    // that it copied the values.
    aiValues[0] = 40;
    EXPECT_EQ(spIntegers->GetArray()[0], 4);
    // A count of 0 drops the values held so far, even though the pointer passed is not null.
    spIntegers->SetArray(0, aiValues);
    EXPECT_EQ(spIntegers->GetSize(), 0u);
    EXPECT_EQ(spIntegers->GetArray(), nullptr);
    // The reverse case: a count of 2 without an array must not be stored as a size, or later reads
    // would go through a null pointer.
    spIntegers->SetArray(2, nullptr);
    EXPECT_EQ(spIntegers->GetSize(), 0u);

    // Binary data follows the same rule, so the claimed size of 4 becomes 0 when there is no
    // block.
    NiRefPtr<NiBinaryExtraData> spBinary = new NiBinaryExtraData(4, nullptr);
    EXPECT_EQ(spBinary->GetSize(), 0u);
    spBinary->SetValue(2, Bytes("hi", 2));
    EXPECT_EQ(spBinary->GetSize(), 2u);
    // Compared with memcmp and an explicit length because the block from Bytes() has no
    // terminating NUL.
    EXPECT_EQ(std::memcmp(spBinary->GetData(), "hi", 2), 0);

    NiRefPtr<NiStringsExtraData> spStrings = new NiStringsExtraData(3, apcTexts);
    EXPECT_FALSE(spStrings->SetValue(3, "x"));
    EXPECT_EQ(spStrings->GetValue(3), nullptr);
}

// kLines is the full expected output in order, so an extra, absent or swapped line makes the row
// fail.
struct DebugCase {
    const char* pcLabel;
    std::function<NiRefPtr<NiExtraData>()> kMake;
    std::vector<std::string> kLines;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const DebugCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiExtraDataDebug : public ::testing::TestWithParam<DebugCase> {};

TEST_P(NiExtraDataDebug, GivesTheBaseLinesThenItsOwn) {
    NiRefPtr<NiExtraData> spExtra = GetParam().kMake();
    // Owns the texts that the object adds and frees them when the test ends, so the test needs no
    // cleanup of its own.
    NiDebugStringArray kStrings;
    spExtra->GetDebugStrings(kStrings);
    // DebugTexts() turns the array into strings first, since comparing the char pointers would
    // compare addresses and not texts.
    EXPECT_EQ(DebugTexts(kStrings), GetParam().kLines);
}

// The two base lines come first, then the header of the class and its values. Elements print the
// literal label "m_piValue[i]" without a number, so their order alone tells them apart. The switch
// class prints its texts under its own header, with no header for NiStringsExtraData, and adds its
// index last.
INSTANTIATE_TEST_SUITE_P(
    Family, NiExtraDataDebug,
    ::testing::Values(
        DebugCase{"Plain",
                  [] { return new NiExtraData("Tag"); },
                  {"--- NiExtraData ---", "m_pcName = Tag"}},
        DebugCase{"Binary",
                  [] { return new NiBinaryExtraData(3, Bytes("abc", 3)); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiBinaryExtraData ---",
                   "m_uiSize = 3"}},
        DebugCase{"String",
                  [] { return new NiStringExtraData; },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiStringExtraData ---",
                   "m_pString = NULL"}},
        DebugCase{
            "Integer",
            [] { return Named(new NiIntegerExtraData(-3), "n"); },
            {"--- NiExtraData ---", "m_pcName = n", "--- NiIntegerExtraData ---", "m_iValue = -3"}},
        DebugCase{"Float",
                  [] { return new NiFloatExtraData(0.75f); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiFloatExtraData ---",
                   "m_fValue = 0.75"}},
        DebugCase{"Boolean",
                  [] { return new NiBooleanExtraData(true); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiBooleanExtraData ---",
                   "m_bValue = true"}},
        DebugCase{"Color",
                  [] { return new NiColorExtraData(1, 0, 0, 1); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiColorExtraData ---",
                   "Color =  = (1.000,0.000,0.000,1.000)"}},
        DebugCase{"Vector",
                  [] { return new NiVectorExtraData(1, 2, 0.5f, -1); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiVectorExtraData ---",
                   "Vector = (1.000,2.000,0.500,-1.000)"}},
        DebugCase{"Integers",
                  [] { return new NiIntegersExtraData(2, aiThree); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiIntegersExtraData ---",
                   "m_uiSize = 2", "m_piValue[i] = 1", "m_piValue[i] = -2"}},
        DebugCase{"Floats",
                  [] { return new NiFloatsExtraData(1, afThree); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiFloatsExtraData ---",
                   "m_uiSize = 1", "m_pfValue[i] = 0.5"}},
        DebugCase{"Strings",
                  [] { return new NiStringsExtraData(2, apcTexts); },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiStringsExtraData ---",
                   "m_uiSize = 2", "m_ppcValue[i] = one", "m_ppcValue[i] = NULL"}},
        DebugCase{"Switch",
                  [] {
                      NiSwitchStringExtraData* pk = new NiSwitchStringExtraData(1, apcTexts);
                      // The list has one text here, so 0 is the only index that lies inside it.
                      pk->SetIndex(0);
                      return pk;
                  },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiSwitchStringExtraData ---",
                   "m_uiSize = 1", "m_ppcValue[i] = one", "m_iIndex = 0"}},
        DebugCase{"VertWeights",
                  [] { return new NiVertWeightsExtraData; },
                  {"--- NiExtraData ---", "m_pcName = NULL", "--- NiVertWeightsExtraData ---"}}),
    [](const ::testing::TestParamInfo<DebugCase>& kInfo) { return kInfo.param.pcLabel; });

} // namespace
