/*
 * Checks the text lines made by the debug string formatters and who frees them. Each formatter
 * returns a heap block that the receiver must release, so the tests either pass it to Take(),
 * which copies and frees it, or add it to an array. A plain pointer array is emptied with
 * NiFreeDebugStrings(), while NiDebugStringArray releases its contents itself.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiRefObject.h"

namespace {

// Takes a formatter's text and frees it.
std::string Take(char* pcText) {
    // Releases the block with delete[], so the text must come from new char[]. The returned string
    // is a copy made before that happens.
    std::unique_ptr<char[]> pcOwned(pcText);
    // A null result becomes a readable mismatch, since building a std::string from a null pointer
    // is not allowed.
    return pcOwned ? std::string(pcOwned.get()) : std::string("(null)");
}

struct FormatCase {
    // Becomes part of the test name, so it must be unique within the suite and hold only
    // characters that googletest accepts there.
    const char* pcName;
    // A function instead of a finished text, so that the block is allocated and freed inside the
    // test that uses it.
    std::function<char*()> kMake;
    // Compared as a whole, cuts included: for the label "p" the room is 1 + 28 = 29 bytes, so 28
    // characters remain before the NUL.
    const char* pcExpected;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const FormatCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcName;
}

class NiDebugStringsFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NiDebugStringsFormat, GivesTheExactLine) {
    EXPECT_EQ(Take(GetParam().kMake()), GetParam().pcExpected);
}

// The extremes of each width fit their buffers exactly; values wider than the room are cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, NiDebugStringsFormat,
    ::testing::Values(
        FormatCase{"Header", [] { return NiMakeHeaderString("NiNode"); }, "--- NiNode ---"},
        FormatCase{"HeaderOfNull", [] { return NiMakeHeaderString(nullptr); }, "---  ---"},
        FormatCase{"BoolTrue", [] { return NiMakeBoolString("m_bOn", true); }, "m_bOn = true"},
        FormatCase{"BoolFalse", [] { return NiMakeBoolString("b", false); }, "b = false"},
        FormatCase{"UCharMax", [] { return NiMakeUCharString("c", 255); }, "c = 255"},
        FormatCase{"ShortMin", [] { return NiMakeShortString("s", INT16_MIN); }, "s = -32768"},
        FormatCase{"UShortMax", [] { return NiMakeUShortString("u", 65535); }, "u = 65535"},
        FormatCase{"IntMin", [] { return NiMakeIntString("i", INT32_MIN); }, "i = -2147483648"},
        FormatCase{"UIntMax", [] { return NiMakeUIntString("u", UINT32_MAX); }, "u = 4294967295"},
        FormatCase{"Float", [] { return NiMakeFloatString("m_fPhase", 1.5f); }, "m_fPhase = 1.5"},
        FormatCase{"FloatMax", [] { return NiMakeFloatString("f", -FLT_MAX); }, "f = -3.40282e+38"},
        FormatCase{"Text", [] { return NiMakeTextString("m_pcName", "Root"); }, "m_pcName = Root"},
        FormatCase{"EmptyText", [] { return NiMakeTextString("t", ""); }, "t = "},
        FormatCase{"NullText", [] { return NiMakeTextString("m_pcName", nullptr); },
                   "m_pcName = NULL"},
        FormatCase{"Point3", [] { return NiMakePoint3String("p", 1.0f, -2.5f, 0.125f); },
                   "p = (1.000,-2.500,0.125)"},
        FormatCase{"Point4", [] { return NiMakePoint4String("q", 0.0f, 1.0f, 0.5f, 1.0f); },
                   "q = (0.000,1.000,0.500,1.000)"},
        // Label plus 28: " = (" and 23 more characters, then the terminator.
        FormatCase{"Point3CutToItsRoom",
                   [] { return NiMakePoint3String("p", 100000.0f, 100000.0f, 100000.0f); },
                   "p = (100000.000,100000.000,1"},
        FormatCase{"ColourLabel",
                   [] { return NiMakePoint4String("Color = ", 1.0f, 0.0f, 0.0f, 1.0f); },
                   "Color =  = (1.000,0.000,0.000,1.000)"}),
    [](const ::testing::TestParamInfo<FormatCase>& kInfo) { return kInfo.param.pcName; });

TEST(NiDebugStrings, PointerLineHoldsAWholeAddress) {
    // Converting -1 sets every address bit, which gives a pointer that needs all its hex digits.
    const void* pvAddress = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(-1));
    char acExpected[64];
    // The expected text is made with the same %p conversion because its form differs between
    // platforms.
    std::snprintf(acExpected, sizeof(acExpected), "this = %p", pvAddress);
    EXPECT_EQ(Take(NiMakePointerString("this", pvAddress)), acExpected);
}

TEST(NiDebugStrings, ArrayOwnsAndFreesItsTexts) {
    NiPtrArray<char*> kPlain(0, 4);
    kPlain.Add(NiMakeHeaderString("A"));
    // The null entry stands between two texts, so freeing has to pass over it and still reach the
    // last one.
    kPlain.Add(nullptr);
    kPlain.Add(NiMakeUIntString("n", 3));
    NiFreeDebugStrings(kPlain);
    // Both counts must drop to 0, so that the array no longer offers pointers to freed texts.
    EXPECT_EQ(kPlain.GetSize(), 0u);
    EXPECT_EQ(kPlain.GetEffectiveSize(), 0u);

    // The owning array frees what it still holds; the sanitizer sees any leak.
    NiDebugStringArray kOwned;
    for (int i = 0; i < 40; i++) {
        kOwned.Add(NiMakeIntString("i", i));
    }
    EXPECT_EQ(kOwned.GetSize(), 40u);
    EXPECT_STREQ(kOwned.GetAt(39), "i = 39");
}

} // namespace
