// The effect parameter parser: the classification of parameters by type, semantic and shape,
// the annotations each record takes, arrays packed, matrices by their majority, textures with
// their kind, object, file test and shader-map index, and the vector-array packing.

#include "engine/shaders/effect/NiD3DXEffectParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

using Desc = NiD3DXEffectParameterDesc;
using Parser = NiD3DXEffectParser;
using ArrayDesc = NiD3DXEffectParameterArrayDesc;
using TextureDesc = NiD3DXEffectParameterTextureDesc;
using VectorDesc = NiD3DXEffectParameterVectorDesc;

// Floats
//   The first uiCount floats of an area.
std::vector<float> Floats(const float* pfValues, std::size_t uiCount) {
    // The two pointers act as an iterator range, so the values are copied and later changes to the
    // area do not show. uiCount must stay within the array behind pfValues, because nothing here
    // checks it.
    return std::vector<float>(pfValues, pfValues + uiCount);
}

// Counting
//   uiCount floats 1, 2, 3, ...
std::vector<float> Counting(std::size_t uiCount) {
    std::vector<float> kValues(uiCount);
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        // Starting at 1 keeps every value apart from the 0 used for padding and unset floats:
        // Counting(3) gives {1, 2, 3}. Whole numbers this small are exact in a float, so the tests
        // can compare with plain equality.
        kValues[ui] = static_cast<float>(ui + 1);
    }
    return kValues;
}

// Adds nothing of its own; it gives the suite its name, while the device and the helpers the tests
// call come with the base class.
class NiD3DXEffectParserTest : public ni_effect_test::EffectTest {};

// Checks which of semantic, annotation and type wins. Light is a float4 but its Object annotation
// makes it an object, Matrix is a float4x4 but World makes it predefined, and StandardsGlobal
// leaves a plain float without a kind in either spelling.
TEST_F(NiD3DXEffectParserTest, SemanticsDecideTheKindAndTheGlobalFlag) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float4 Plain = {1, 2, 3, 4};
float4 Global : GLOBAL = {1, 2, 3, 4};
float4 LowerGlobal : global = {1, 2, 3, 4};
float4 Attribute : ATTRIBUTE = {1, 2, 3, 4};
float4 LowerAttribute : attribute = {1, 2, 3, 4};
float StdGlobal : StandardsGlobal = 1;
float StdGlobalLower : STANDARDSGLOBAL = 1;
string Text : GLOBAL = "text";
texture Tex : GLOBAL;
sampler Samp : GLOBAL;
texture1D Line;
float4 Light : Diffuse < string Object = "PointLight"; >;
float4x4 Matrix : World;
technique T { pass P { } }
)");
    // An effect that did not compile ends the test here, since every later parse needs it.
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiKind;
        bool m_bGlobal;
    };
    // GLOBAL raises the flag only on the float4: the texture with the same semantic stays a
    // texture with the flag off, and the string and the sampler get no kind at all. ATTRIBUTE
    // gives an ordinary vector without the flag.
    const Case akCases[] = {
        {"Plain", Desc::PT_VECTOR, false},
        {"Global", Desc::PT_VECTOR, true},
        // Only "GLOBAL" and "ATTRIBUTE" as written mark attributes; other spellings go
        // through the object and predefined tests first.
        {"LowerGlobal", Desc::PT_VECTOR, false},
        {"Attribute", Desc::PT_VECTOR, false},
        {"LowerAttribute", Desc::PT_VECTOR, false},
        {"StdGlobal", Desc::PT_NONE, false},
        {"StdGlobalLower", Desc::PT_NONE, false},
        {"Text", Desc::PT_NONE, false},
        {"Tex", Desc::PT_TEXTURE, false},
        {"Samp", Desc::PT_NONE, false},
        {"Line", Desc::PT_NONE, false},
        {"Light", Desc::PT_OBJECT, false},
        {"Matrix", Desc::PT_PREDEFINED, false},
    };
    for (const Case& kCase : akCases) {
        Desc* pkDesc = Parse(spEffect, kCase.m_pcName);
        // The kind has to match before anything else is read, because the static_cast further down
        // is unchecked and would reinterpret a record of another type.
        ASSERT_EQ(KindOf(pkDesc), kCase.m_uiKind) << kCase.m_pcName;
        // The pointer may be null for rows that expect PT_NONE. Their kind has already been
        // compared, so there is nothing left to look at.
        if (!pkDesc) {
            continue;
        }
        EXPECT_STREQ(pkDesc->m_pcName, kCase.m_pcName);
        EXPECT_EQ(pkDesc->m_bGlobal, kCase.m_bGlobal) << kCase.m_pcName;
        // The five vector parameters share the initialiser {1, 2, 3, 4}, so one set of
        // expectations serves them all. A new vector row with another value or width would need
        // its own columns in the table.
        if (kCase.m_uiKind == Desc::PT_VECTOR) {
            const auto* pkVector = static_cast<VectorDesc*>(pkDesc);
            EXPECT_EQ(pkVector->m_uiNumRows, 1u);
            EXPECT_EQ(pkVector->m_uiNumCols, 4u);
            EXPECT_EQ(pkVector->m_uiNumAtomicElements, 4u);
            EXPECT_EQ(Floats(pkVector->m_afInitValue, 4), (std::vector<float>{1, 2, 3, 4}));
            EXPECT_FALSE(pkVector->m_bColor);
            // Without a description annotation the pointer stays null rather than pointing to an
            // empty string.
            EXPECT_EQ(pkVector->m_pcDesc, nullptr);
        }
    }
}

// The annotations are deliberately spelt in mixed ways (uimin, Min, MAX, uimax, min, desc, UIHelp,
// description), as the parser has to take each of them whatever its case or prefix. The numbers
// are exact binary fractions, so equality is enough.
TEST_F(NiD3DXEffectParserTest, ScalarsTheirValuesRangesAndHints) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float Gain < float uimin = 0.5; float uimax = 2; string desc = "first";
             string UIHelp = "last wins"; > = 1.5;
float Bounded < float Min = -1; float MAX = 1; bool hidden = true; > = 0.25;
float Widget < string UIWidget = "None"; > = 3;
int Count < int min = 2; int uimax = 9; string description = "count"; > = 4;
bool Flag < bool Hidden = false; > = true;
bool Off = false;
float1 Single = 7;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);

    // The cast only changes the pointer's type. Fields of the float record are read after the
    // assertion on the kind, and that order must be kept.
    const auto* pkGain = static_cast<NiD3DXEffectParameterFloatDesc*>(Parse(spEffect, "Gain"));
    ASSERT_EQ(KindOf(pkGain), Desc::PT_FLOAT);
    EXPECT_EQ(pkGain->m_fInitValue, 1.5f);
    EXPECT_EQ(pkGain->m_fMinValue, 0.5f);
    EXPECT_EQ(pkGain->m_fMaxValue, 2.0f);
    // desc and UIHelp fill the same field, and the annotation that comes later in the declaration
    // replaces the earlier one, so "first" is lost.
    EXPECT_STREQ(pkGain->m_pcDesc, "last wins");
    EXPECT_FALSE(pkGain->m_bHidden);

    const auto* pkBounded =
        static_cast<NiD3DXEffectParameterFloatDesc*>(Parse(spEffect, "Bounded"));
    ASSERT_EQ(KindOf(pkBounded), Desc::PT_FLOAT);
    EXPECT_EQ(pkBounded->m_fInitValue, 0.25f);
    EXPECT_EQ(pkBounded->m_fMinValue, -1.0f);
    EXPECT_EQ(pkBounded->m_fMaxValue, 1.0f);
    // Min and MAX are followed by hidden in one annotation block, and all three take effect
    // independently.
    EXPECT_TRUE(pkBounded->m_bHidden);

    const auto* pkWidget = static_cast<NiD3DXEffectParameterFloatDesc*>(Parse(spEffect, "Widget"));
    // A UIWidget of "None" hides the parameter just as an explicit hidden annotation does.
    EXPECT_TRUE(pkWidget->m_bHidden);
    // Widget has no bounds, so its maximum stays 0 although its initial value is 3. A zero bound
    // therefore does not say that the value lies below it.
    EXPECT_EQ(pkWidget->m_fMaxValue, 0.0f);

    const auto* pkCount = static_cast<NiD3DXEffectParameterIntegerDesc*>(Parse(spEffect, "Count"));
    ASSERT_EQ(KindOf(pkCount), Desc::PT_INTEGER);
    EXPECT_EQ(pkCount->m_iInitValue, 4);
    // The plain and the ui-prefixed spelling can be mixed on one parameter: the minimum comes from
    // min and the maximum from uimax.
    EXPECT_EQ(pkCount->m_iMinValue, 2);
    EXPECT_EQ(pkCount->m_iMaxValue, 9);
    EXPECT_STREQ(pkCount->m_pcDesc, "count");

    const auto* pkFlag = static_cast<NiD3DXEffectParameterBooleanDesc*>(Parse(spEffect, "Flag"));
    ASSERT_EQ(KindOf(pkFlag), Desc::PT_BOOL);
    EXPECT_TRUE(pkFlag->m_bInitValue);
    // The value of the annotation counts, not its presence: Hidden = false leaves the parameter
    // visible.
    EXPECT_FALSE(pkFlag->m_bHidden);
    const auto* pkOff = static_cast<NiD3DXEffectParameterBooleanDesc*>(Parse(spEffect, "Off"));
    EXPECT_FALSE(pkOff->m_bInitValue);

    // A vector of one column is a scalar.
    const auto* pkSingle = static_cast<NiD3DXEffectParameterFloatDesc*>(Parse(spEffect, "Single"));
    ASSERT_EQ(KindOf(pkSingle), Desc::PT_FLOAT);
    EXPECT_EQ(pkSingle->m_fInitValue, 7.0f);
}

// Covers the three ways to mark a colour (a widget hint, a UIType of colour swatch, a boolean
// color annotation), the bounds in scalar and vector form, and the vector type that follows from
// the width.
TEST_F(NiD3DXEffectParserTest, VectorsTheirColourHintsAndRanges) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float3 Widget < string uiwidget = "Color"; > = {1, 0.5, 0.25};
float3 Swatch < string UIType = "colorswatch"; >;
float3 Flagged < bool color = true; >;
float3 Plain < string uiwidget = "slider"; >;
float4 Ranged < float uimin = 0.5; float uimax = 2; >;
float4 Full < float4 min = {1, 2, 3, 4}; float4 max = {5, 6, 7, 8}; >;
float2 Pair = {3, 4};
float4 OneOfArray[1] = {1, 2, 3, 4};
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        bool m_bColor;
        std::uint32_t m_uiVectorType;
        std::vector<float> m_kValue;
        std::vector<float> m_kMin;
        std::vector<float> m_kMax;
    };
    // Expected wherever a parameter has no initialiser or no bound, since the record's floats are
    // then all zero.
    const std::vector<float> kZero = {0, 0, 0, 0};
    // The widget text is matched by its content, ignoring case: "Color" marks Widget as a colour,
    // while "slider" leaves Plain an ordinary vector of the same type.
    const Case akCases[] = {
        {"Widget", true, VectorDesc::TYPE_POINT3, {1, 0.5f, 0.25f, 0}, kZero, kZero},
        {"Swatch", true, VectorDesc::TYPE_POINT3, kZero, kZero, kZero},
        {"Flagged", true, VectorDesc::TYPE_POINT3, kZero, kZero, kZero},
        {"Plain", false, VectorDesc::TYPE_POINT3, kZero, kZero, kZero},
        // Scalar bounds read as vectors of their one value.
        {"Ranged", false, VectorDesc::TYPE_POINT4, kZero, {0.5f, 0, 0, 0}, {2, 0, 0, 0}},
        {"Full", false, VectorDesc::TYPE_POINT4, kZero, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"Pair", false, VectorDesc::TYPE_POINT2, {3, 4, 0, 0}, kZero, kZero},
        // An array of one vector is no array; its value does not read as a vector.
        {"OneOfArray", false, VectorDesc::TYPE_POINT4, kZero, kZero, kZero},
    };
    for (const Case& kCase : akCases) {
        const auto* pkVector = static_cast<VectorDesc*>(Parse(spEffect, kCase.m_pcName));
        ASSERT_EQ(KindOf(pkVector), Desc::PT_VECTOR) << kCase.m_pcName;
        EXPECT_EQ(pkVector->m_bColor, kCase.m_bColor) << kCase.m_pcName;
        EXPECT_EQ(pkVector->GetVectorType(), kCase.m_uiVectorType) << kCase.m_pcName;
        // Four floats are compared whatever the width, so the unused components are checked as
        // well: Pair is a float2 and must read {3, 4, 0, 0}.
        EXPECT_EQ(Floats(pkVector->m_afInitValue, 4), kCase.m_kValue) << kCase.m_pcName;
        EXPECT_EQ(Floats(pkVector->m_afMinValue, 4), kCase.m_kMin) << kCase.m_pcName;
        EXPECT_EQ(Floats(pkVector->m_afMaxValue, 4), kCase.m_kMax) << kCase.m_pcName;
    }
}

// Elements lie one behind the other at their own width, without filling up to four floats. Pairs
// has 8 elements of 2 floats, so 16 floats are in use, where a padded form would take 32.
TEST_F(NiD3DXEffectParserTest, ArraysArePackedUpToTwentyElements) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float2 Pairs[8] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
float4 Quads[8] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
float3 Triples[3] < string uiwidget = "color"; > = {1, 2, 3, 4, 5, 6, 7, 8, 9};
float Scalars[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
float TooMany[21];
float4 Colours[2] < bool color = true; string uiwidget = "none"; >;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiCols;
        std::uint32_t m_uiElements;
        std::uint32_t m_uiElementType;
        std::uint32_t m_uiElementSize;
        bool m_bColor;
        bool m_bHidden;
        std::vector<float> m_kValue;
    };
    // The element size is in bytes, columns times 4: three columns give 12. A colour changes the
    // element type only at four columns, so Triples is a colour and still TYPE_POINT3, while
    // Colours becomes TYPE_COLOR. Colours also shows that "none" hides a parameter without taking
    // back its colour flag.
    const Case akCases[] = {
        {"Pairs", 2, 8, ArrayDesc::TYPE_POINT2, 8, false, false, Counting(16)},
        {"Quads", 4, 8, ArrayDesc::TYPE_POINT4, 16, false, false, Counting(32)},
        {"Triples", 3, 3, ArrayDesc::TYPE_POINT3, 12, true, false, Counting(9)},
        {"Scalars", 1, 20, ArrayDesc::TYPE_FLOAT, 4, false, false, Counting(20)},
        {"Colours", 4, 2, ArrayDesc::TYPE_COLOR, 16, true, true, std::vector<float>(8, 0.0f)},
    };
    for (const Case& kCase : akCases) {
        const auto* pkArray = static_cast<ArrayDesc*>(Parse(spEffect, kCase.m_pcName));
        ASSERT_EQ(KindOf(pkArray), Desc::PT_ARRAY) << kCase.m_pcName;
        EXPECT_EQ(pkArray->m_uiNumRows, 1u);
        EXPECT_EQ(pkArray->m_uiNumCols, kCase.m_uiCols) << kCase.m_pcName;
        EXPECT_EQ(pkArray->m_uiNumElements, kCase.m_uiElements) << kCase.m_pcName;
        EXPECT_EQ(pkArray->GetElementType(), kCase.m_uiElementType) << kCase.m_pcName;
        EXPECT_EQ(pkArray->GetElementSize(), kCase.m_uiElementSize) << kCase.m_pcName;
        EXPECT_EQ(pkArray->m_bColor, kCase.m_bColor) << kCase.m_pcName;
        EXPECT_EQ(pkArray->m_bHidden, kCase.m_bHidden) << kCase.m_pcName;
        // The length of the expected value is columns times elements, for example 3 * 3 = 9 for
        // Triples, and marks where the unused rest of the area begins.
        const std::size_t uiUsed = kCase.m_kValue.size();
        EXPECT_EQ(Floats(pkArray->m_afInitValue, uiUsed), kCase.m_kValue) << kCase.m_pcName;
        // Packed: nothing behind the elements.
        EXPECT_EQ(Floats(pkArray->m_afInitValue + uiUsed, ArrayDesc::MAX_FLOATS - uiUsed),
                  std::vector<float>(ArrayDesc::MAX_FLOATS - uiUsed, 0.0f))
            << kCase.m_pcName;
    }
    // With 21 elements the array is one over the limit and gives no record at all; it is not cut
    // down to twenty.
    EXPECT_EQ(Parse(spEffect, "TooMany"), nullptr);
}

// A bound for an array is itself an array and is taken only if its element count and width match
// the parameter's.
TEST_F(NiD3DXEffectParserTest, ArrayBoundsMustHaveTheArraysShape) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float2 Pairs[3] < float2 uimin[3] = {1, 2, 3, 4, 5, 6}; float2 max[3] = {7, 8, 9, 10, 11, 12}; >;
float3 Wrong[2] < float3 min[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9}; float max = 5;
                  float3 uimax[2] = {9, 8, 7, 6, 5, 4}; >;
float Weights[4] < float uimin[4] = {0, 0.5, 1, 1.5}; >;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    const auto* pkPairs = static_cast<ArrayDesc*>(Parse(spEffect, "Pairs"));
    ASSERT_EQ(KindOf(pkPairs), Desc::PT_ARRAY);
    // Three elements of two floats fill six places. The seventh float is read as well, to show
    // that nothing was written past the bound.
    EXPECT_EQ(Floats(pkPairs->m_afMinValue, 7), (std::vector<float>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(Floats(pkPairs->m_afMaxValue, 7), (std::vector<float>{7, 8, 9, 10, 11, 12, 0}));

    // A bound of three elements or of one value is ignored; the one of the array's shape is
    // taken.
    const auto* pkWrong = static_cast<ArrayDesc*>(Parse(spEffect, "Wrong"));
    ASSERT_EQ(KindOf(pkWrong), Desc::PT_ARRAY);
    // Wrong has two elements but its min has three, so the whole bound is dropped instead of its
    // first two elements being used.
    EXPECT_EQ(Floats(pkWrong->m_afMinValue, 6), std::vector<float>(6, 0.0f));
    // Two maximum annotations are present. The scalar 5 comes first and is passed over without
    // blocking uimax, which has the right shape and supplies 9 down to 4.
    EXPECT_EQ(Floats(pkWrong->m_afMaxValue, 7), (std::vector<float>{9, 8, 7, 6, 5, 4, 0}));

    const auto* pkWeights = static_cast<ArrayDesc*>(Parse(spEffect, "Weights"));
    ASSERT_EQ(KindOf(pkWeights), Desc::PT_ARRAY);
    // An array of scalars follows the same rule: four elements of one float each take a uimin of
    // four floats.
    EXPECT_EQ(Floats(pkWeights->m_afMinValue, 4), (std::vector<float>{0, 0.5f, 1, 1.5f}));
}

// Every matrix is stored in a block of 16 floats, whatever its size. The test fixes how majority,
// a smaller shape and a one-element array affect the order in that block.
TEST_F(NiD3DXEffectParserTest, MatricesByTheirMajority) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
float4x4 Columns < bool hidden = true; string desc = "m"; > =
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
row_major float4x4 Rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
float3x3 Small = {1, 2, 3, 4, 5, 6, 7, 8, 9};
float4x4 OneOfArray[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
int2x2 Integers;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    const std::vector<float> kWritten = Counting(16);
    // The second stored float is the first value of the second written row: position 1 holds 5,
    // where kWritten holds 2.
    const std::vector<float> kTransposed = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiRows;
        std::uint32_t m_uiCols;
        bool m_bHidden;
        std::vector<float> m_kValue;
    };
    // A smaller matrix keeps the four-float stride. Each row of Small is followed by one zero and
    // the fourth row is zero, so 4, the start of its second row, sits at index 4 and not 3.
    const Case akCases[] = {
        {"Columns", 4, 4, true, kWritten},
        // Declared row-major, the same contents are stored transposed.
        {"Rows", 4, 4, false, kTransposed},
        {"Small", 3, 3, false, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0}},
        // A matrix declared as an array of one element is read as that matrix.
        {"OneOfArray", 4, 4, false, kWritten},
    };
    for (const Case& kCase : akCases) {
        const auto* pkMatrix =
            static_cast<NiD3DXEffectParameterMatrixDesc*>(Parse(spEffect, kCase.m_pcName));
        // The assertion also stands between a missing record and the field reads below it.
        ASSERT_EQ(KindOf(pkMatrix), Desc::PT_MATRIX) << kCase.m_pcName;
        EXPECT_EQ(pkMatrix->m_uiNumRows, kCase.m_uiRows);
        EXPECT_EQ(pkMatrix->m_uiNumCols, kCase.m_uiCols);
        EXPECT_EQ(pkMatrix->m_bHidden, kCase.m_bHidden) << kCase.m_pcName;
        EXPECT_EQ(Floats(pkMatrix->m_afInitValue, 16), kCase.m_kValue) << kCase.m_pcName;
    }
    // Parsing a parameter a second time works and gives the same record contents, so no pointer
    // from the loop has to be kept.
    EXPECT_STREQ(Parse(spEffect, "Columns")->m_pcDesc, "m");
    // An int2x2 gives no record.
    EXPECT_EQ(Parse(spEffect, "Integers"), nullptr);
}

TEST_F(NiD3DXEffectParserTest, TexturesTheirKindObjectFileAndMap) {
    // The file has to exist before Found is parsed, because a name is kept only if the file can be
    // opened. The annotation says STONE.DDS, so the test also relies on file names being found
    // regardless of case.
    Write("stone.dds", "not read, only opened");
    d3d9::ComRef<ID3DXEffect> spEffect = Compile(R"(
texture Missing < string name = "missing.dds"; >;
texture AlsoMissing < string NAME = "gone.dds"; string type = "2D"; >;
texture Found < string name = "STONE.DDS"; string type = "cube"; int width = 64;
                int height = 32; int depth = 2; string desc = "stone"; >;
texture Base < string NTM = "base"; >;
texture2D Numbered < string NTM = "shader"; int NTMIndex = 4; >;
texture CapitalShader < string NTM = "Shader"; >;
texture3D Volume < string type = "Volume"; string function = "Noise"; string target = "tx_1_0"; >;
textureCUBE Sky < string Object = "EnvironmentMap"; string NTM = "glow"; >;
texture Shadow < string Object = "ProjectedShadowMap"; >;
texture Given < string Object = "ProjectedShadowMap"; int ObjectIndex = 7; bool hidden = true; >;
texture Stranger < string Object = "Cloud"; >;
texture Last;
technique T { pass P { } }
)");
    ASSERT_TRUE(spEffect);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiKind;
        const char* m_pcFile;
        const char* m_pcMap;
        std::int32_t m_iMapIndex;
        std::uint32_t m_uiObjectType;
        std::uint32_t m_uiObjectIndex;
    };
    // Automatic indices run 0, 1, 2 over Missing, AlsoMissing and Last, in declaration order, and
    // the explicit 4 of Numbered does not shift them. Map names are case-sensitive here: "Shader"
    // is kept as written but gets index -1. An Object annotation, even the unknown "Cloud", or a
    // function as in Volume, keeps a texture from becoming a shader map, and on Sky the object
    // also displaces the "glow" map.
    const Case akCases[] = {
        // Missing files are dropped; such textures become the next shader maps.
        {"Missing", TextureDesc::TT_2D, nullptr, "shader", 0, 0, 0},
        {"AlsoMissing", TextureDesc::TT_OTHER, nullptr, "shader", 1, 0, 0},
        {"Found", TextureDesc::TT_CUBE, "STONE.DDS", nullptr, -1, 0, 0},
        {"Base", TextureDesc::TT_2D, nullptr, "base", -1, 0, 0},
        {"Numbered", TextureDesc::TT_2D, nullptr, "shader", 4, 0, 0},
        {"CapitalShader", TextureDesc::TT_2D, nullptr, "Shader", -1, 0, 0},
        {"Volume", TextureDesc::TT_3D, nullptr, nullptr, -1, 0, 0},
        {"Sky", TextureDesc::TT_2D, nullptr, nullptr, -1, 5, 0},
        {"Shadow", TextureDesc::TT_2D, nullptr, nullptr, -1, 6, 0},
        {"Given", TextureDesc::TT_2D, nullptr, nullptr, -1, 6, 7},
        {"Stranger", TextureDesc::TT_2D, nullptr, nullptr, -1, 0, 0},
        {"Last", TextureDesc::TT_2D, nullptr, "shader", 2, 0, 0},
    };
    for (const Case& kCase : akCases) {
        const auto* pkTexture = static_cast<TextureDesc*>(Parse(spEffect, kCase.m_pcName));
        ASSERT_EQ(KindOf(pkTexture), Desc::PT_TEXTURE) << kCase.m_pcName;
        EXPECT_STREQ(pkTexture->m_pcName, kCase.m_pcName);
        // The kind follows the type annotation, not the declared HLSL type: Sky is a textureCUBE
        // without that annotation and reads as TT_2D. The text "2D" is not a recognised kind and
        // gives TT_OTHER.
        EXPECT_EQ(pkTexture->m_uiTextureType, kCase.m_uiKind) << kCase.m_pcName;
        // EXPECT_STREQ takes null on either side and counts two nulls as equal, so the rows can
        // use nullptr for "no file" and "no map".
        EXPECT_STREQ(pkTexture->m_pcTextureName, kCase.m_pcFile) << kCase.m_pcName;
        EXPECT_STREQ(pkTexture->m_pcTextureMap, kCase.m_pcMap) << kCase.m_pcName;
        EXPECT_EQ(pkTexture->m_iTextureMapIndex, kCase.m_iMapIndex) << kCase.m_pcName;
        EXPECT_EQ(pkTexture->m_uiObjectType, kCase.m_uiObjectType) << kCase.m_pcName;
        EXPECT_EQ(pkTexture->m_uiObjectIndex, kCase.m_uiObjectIndex) << kCase.m_pcName;
        // No texture was ever set on this effect, so the record has none to hold.
        EXPECT_EQ(pkTexture->m_spTexture.Get(), nullptr);
        EXPECT_FALSE(pkTexture->m_bGlobal);
    }

    // Read this record completely before the next texture is parsed; a further texture parse can
    // replace what the earlier one held, as the reference test below shows.
    const auto* pkFound = static_cast<TextureDesc*>(Parse(spEffect, "Found"));
    EXPECT_EQ(pkFound->m_iWidth, 64);
    EXPECT_EQ(pkFound->m_iHeight, 32);
    EXPECT_EQ(pkFound->m_iDepth, 2);
    EXPECT_STREQ(pkFound->m_pcDesc, "stone");
    const auto* pkVolume = static_cast<TextureDesc*>(Parse(spEffect, "Volume"));
    EXPECT_STREQ(pkVolume->m_pcTextureFunction, "Noise");
    EXPECT_STREQ(pkVolume->m_pcTextureTarget, "tx_1_0");
    // A missing size annotation reads as -1, which keeps it apart from a size given as 0.
    EXPECT_EQ(pkVolume->m_iWidth, -1);
    EXPECT_TRUE(static_cast<TextureDesc*>(Parse(spEffect, "Given"))->m_bHidden);
}

// Checks the reference count around a parse: the record takes the texture set on the effect, and
// the following texture parse drops it again.
TEST_F(NiD3DXEffectParserTest, TextureRecordsHoldTheEffectsTexture) {
    d3d9::ComRef<ID3DXEffect> spEffect = Compile("texture Tex;\ntechnique T { pass P { } }\n");
    ASSERT_TRUE(spEffect);
    d3d9::ComRef<IDirect3DTexture9> spTexture;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        spTexture.Out(), nullptr),
              D3D_OK);
    // The texture must be set before the parse, since the record picks up what the effect holds at
    // that moment.
    ASSERT_EQ(spEffect->SetTexture("Tex", spTexture), D3D_OK);
    const auto* pkTexture = static_cast<TextureDesc*>(Parse(spEffect, "Tex"));
    ASSERT_EQ(KindOf(pkTexture), Desc::PT_TEXTURE);
    EXPECT_EQ(pkTexture->m_spTexture.Get(), spTexture.Get());
    // The next texture read lets it go.
    spEffect->SetTexture("Tex", nullptr);
    // The result is not needed. The parse is made for its side effect, replacing the texture held
    // since the previous one, and the effect's own texture was cleared just before so that only
    // the record's reference is in question.
    Parse(spEffect, "Tex");
    // AddRef returns the new count: one for spTexture plus the one just added makes 2. If the
    // effect or the parser still held the texture, it would be 3.
    EXPECT_EQ(spTexture->AddRef(), 2u);
    // Takes back the probing AddRef, so that the last reference goes when spTexture is destroyed.
    spTexture->Release();
}

// The packing functions work on plain float arrays, so this test needs neither the fixture nor a
// device.
TEST(NiD3DXEffectVectorPacking, PackAndUnpackByShape) {
    // Five vectors of four floats, the padded form that packing reads from.
    const std::vector<float> kVectors = Counting(20);
    struct Case {
        std::uint32_t m_uiRows;
        std::uint32_t m_uiCols;
        bool m_bPacks;
        bool m_bUnpacks;
    };
    // The two directions differ at four columns: packing accepts 1x4, unpacking refuses it. A
    // single column, five columns or more than one row are refused both ways.
    const Case akCases[] = {
        {1, 1, false, false}, {1, 2, true, true},   {1, 3, true, true},
        {1, 4, true, false},  {2, 3, false, false}, {1, 5, false, false},
    };
    for (const Case& kCase : akCases) {
        // Five vectors need at most 5 * 4 = 20 floats, so one spare is left at the end. The fill
        // of -1 does not occur in the input and marks every float that was not written.
        std::vector<float> kPacked(21, -1.0f);
        EXPECT_EQ(Parser::PackVectorArray(kVectors.data(), kPacked.data(), kCase.m_uiRows,
                                          kCase.m_uiCols, 5),
                  kCase.m_bPacks)
            << kCase.m_uiRows << "x" << kCase.m_uiCols;
        std::vector<float> kUnpacked(21, -1.0f);
        EXPECT_EQ(Parser::UnpackVectorArray(kPacked.data(), kUnpacked.data(), kCase.m_uiRows,
                                            kCase.m_uiCols, 5),
                  kCase.m_bUnpacks)
            << kCase.m_uiRows << "x" << kCase.m_uiCols;
        // A refused shape must leave the target untouched, not partly filled.
        if (!kCase.m_bPacks) {
            EXPECT_EQ(kPacked, std::vector<float>(21, -1.0f));
        }
        // For 1x4 this holds although the packing before it succeeded, so kPacked then has real
        // data that must not reach kUnpacked.
        if (!kCase.m_bUnpacks) {
            EXPECT_EQ(kUnpacked, std::vector<float>(21, -1.0f));
        }
    }

    // Three columns of five vectors: 15 floats written, the unpacked form padded with zeros.
    std::vector<float> kPacked(16, -1.0f);
    ASSERT_TRUE(Parser::PackVectorArray(kVectors.data(), kPacked.data(), 1, 3, 5));
    // The fourth float of each vector is skipped, so 4, 8, 12, 16 and 20 are missing. The closing
    // -1 shows that writing stopped after 5 * 3 floats.
    EXPECT_EQ(kPacked,
              (std::vector<float>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, -1}));
    std::vector<float> kUnpacked(21, -1.0f);
    ASSERT_TRUE(Parser::UnpackVectorArray(kPacked.data(), kUnpacked.data(), 1, 3, 5));
    // Vector n starts at float 4 * n, and its fourth component is written as 0 instead of being
    // left alone, otherwise -1 would show there. The dropped values do not come back, so packing
    // and unpacking is no exact round trip.
    EXPECT_EQ(kUnpacked, (std::vector<float>{1, 2,  3,  0,  5, 6,  7,  0,  9, 10, 11,
                                             0, 13, 14, 15, 0, 17, 18, 19, 0, -1}));
}

// Fills records by hand and asks them for their types, which shows that the answers depend only on
// the shape fields and the colour flag and need no parsed effect.
TEST(NiD3DXEffectRecords, ElementAndVectorTypesByShape) {
    struct Case {
        std::uint32_t m_uiRows;
        std::uint32_t m_uiCols;
        bool m_bColor;
        std::uint32_t m_uiElementType;
        std::uint32_t m_uiElementSize;
        std::uint32_t m_uiVectorType;
    };
    // The colour flag matters only for the array element type at 1x4. Shapes with more than one
    // row fall back to the four-component type and 16 bytes, and a vector of one column reports
    // TYPE_POINT4 while the array reports TYPE_FLOAT with 4 bytes.
    const Case akCases[] = {
        {1, 1, false, ArrayDesc::TYPE_FLOAT, 4, VectorDesc::TYPE_POINT4},
        {1, 2, true, ArrayDesc::TYPE_POINT2, 8, VectorDesc::TYPE_POINT2},
        {1, 3, true, ArrayDesc::TYPE_POINT3, 12, VectorDesc::TYPE_POINT3},
        {1, 4, false, ArrayDesc::TYPE_POINT4, 16, VectorDesc::TYPE_POINT4},
        {1, 4, true, ArrayDesc::TYPE_COLOR, 16, VectorDesc::TYPE_POINT4},
        {2, 2, true, ArrayDesc::TYPE_POINT4, 16, VectorDesc::TYPE_POINT4},
        {3, 3, false, ArrayDesc::TYPE_POINT4, 16, VectorDesc::TYPE_POINT4},
    };
    for (const Case& kCase : akCases) {
        ArrayDesc kArray;
        kArray.m_uiNumRows = kCase.m_uiRows;
        kArray.m_uiNumCols = kCase.m_uiCols;
        kArray.m_bColor = kCase.m_bColor;
        EXPECT_EQ(kArray.GetElementType(), kCase.m_uiElementType)
            << kCase.m_uiRows << "x" << kCase.m_uiCols;
        EXPECT_EQ(kArray.GetElementSize(), kCase.m_uiElementSize)
            << kCase.m_uiRows << "x" << kCase.m_uiCols;
        VectorDesc kVector;
        kVector.m_uiNumRows = kCase.m_uiRows;
        // The vector's width is given through m_uiNumAtomicElements, unlike the array, which uses
        // m_uiNumCols. Setting only the column count here would not supply what this test varies.
        kVector.m_uiNumAtomicElements = kCase.m_uiCols;
        EXPECT_EQ(kVector.GetVectorType(), kCase.m_uiVectorType)
            << kCase.m_uiRows << "x" << kCase.m_uiCols;
    }
}

} // namespace
