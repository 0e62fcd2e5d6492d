// The pixel-shader constant map: its defined table, time and material values, the Taylor
// vectors, attributes through the attribute cache, by name and by default, globals of each
// type, operator entries and object entries; checked at what the map hands the pixel program
// and at the device's pixel registers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiSCMExtraData.h"
#include "engine/renderer/shader/tests/NiD3DShaderConstantMapTestSupport.h"
#include "engine/shaders/nsb/NiD3DPixelShaderConstantMap.h"

namespace {

using namespace ni_cmap_test;
using PixelMap = NiD3DPixelShaderConstantMap;

// A pixel program that keeps what the map hands it for each key: the value's words and the
// register count asked for.
class RecordingPixelShader : public NiD3DPixelShader {
public:
    // The value is kept as raw words in floats, whatever its type, and stays readable after the
    // map's own buffer has changed. The count is the one the map asked for, which may be 0 even
    // though a value was handed over.
    struct Upload {
        std::vector<float> m_kValue;
        std::uint32_t m_uiCount = 0;
    };

    using NiD3DPixelShader::NiD3DPixelShader;

    bool SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                           std::uint32_t uiCount) override {
        // With null data the value lies in the entry itself, as it does for a constant, so the
        // entry's source is read instead. One of the two has to be there, because the copy below
        // reads from it without a check.
        const void* pvValue = pvData ? pvData : pkEntry->GetDataSource();
        // Vectors and single numbers are handed over as four words, a matrix3 as three rows of
        // four and a matrix4 as four rows of four; a bool is one word. The data must be at least
        // that long, since exactly this many words are copied.
        std::size_t uiWords = 4;
        if (pkEntry->IsBool()) {
            uiWords = 1;
        } else if (pkEntry->IsMatrix3()) {
            uiWords = 12;
        } else if (pkEntry->IsMatrix4()) {
            uiWords = 16;
        }
        // A second upload of the same key replaces the first, so the map holds the latest value of
        // each key.
        Upload& kUpload = m_kUploads[pkEntry->GetKey()];
        kUpload.m_kValue.assign(uiWords, 0.0f);
        // The bytes are copied without conversion, so integers and bools keep their bit patterns.
        // Tests on such types therefore compare words and not floats.
        std::memcpy(kUpload.m_kValue.data(), pvValue, uiWords * sizeof(float));
        kUpload.m_uiCount = uiCount;
        // The call still goes on to the real program, which writes the device registers. This lets
        // a test check both what was handed over and what arrived.
        return NiD3DPixelShader::SetShaderConstant(pkEntry, pvData, uiCount);
    }

    std::map<std::string, Upload> m_kUploads;
};

class NiD3DPixelShaderConstantMapTest : public ConstantMapTest {
protected:
    void SetUp() override {
        ConstantMapTest::SetUp();
        // The map and the program are made with the renderer that the base fixture has set up, so
        // they come after it here, and TearDown releases them before the base.
        m_spPixelMap = new PixelMap(m_spRenderer);
        m_spPixel = new RecordingPixelShader(m_spRenderer);
    }

    void TearDown() override {
        m_spPixelMap = nullptr;
        m_spPixel = nullptr;
        ConstantMapTest::TearDown();
    }

    // AddPixel
    //   Adds an entry to the pixel map (its data in elements of four bytes); the test stops
    //   when that fails.
    void AddPixel(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                  std::uint32_t uiRegister, std::uint32_t uiCount, const void* pvData = nullptr,
                  std::uint32_t uiSize = 0) {
        // The stride is always 4 bytes, so uiSize has to be given in bytes: 16 for four floats, 64
        // for a matrix4. Entries get their index in the order they are added, and the operator
        // tests rely on that order.
        ASSERT_EQ(m_spPixelMap->AddEntry(pcKey, uiFlags, uiExtra, uiRegister, uiCount, nullptr,
                                         uiSize, 4, pvData, true),
                  0u)
            << pcKey;
    }

    // UploadPixel
    //   The pixel map's upload with the fixture's geometry and states; true when an entry
    //   failed.
    bool UploadPixel(bool bShared = false) {
        // What an earlier upload left is cleared first, so Handed and WasSet speak of this upload
        // alone. The result is true on failure, which is why the tests expect false when things go
        // well.
        m_spPixel->m_kUploads.clear();
        return m_spPixelMap->SetShaderConstants(m_spPixel, m_spGeometry, nullptr, nullptr, nullptr,
                                                m_spState, m_spEffects, m_kWorld, m_kBound, 0,
                                                bShared);
    }

    // Handed
    //   What the map handed the program for that key; empty when nothing.
    std::vector<float> Handed(const std::string& kKey) const {
        // An empty vector stands for a key that was never handed over, so a comparison with
        // expected values fails cleanly instead of reading a missing element.
        auto kFound = m_spPixel->m_kUploads.find(kKey);
        return kFound == m_spPixel->m_kUploads.end() ? std::vector<float>()
                                                     : kFound->second.m_kValue;
    }

    // WasSet
    bool WasSet(const std::string& kKey) const { return m_spPixel->m_kUploads.count(kKey) != 0; }

    // FillPixel
    //   A marker in pixel registers, so that a register left alone shows.
    void FillPixel(UINT uiStart, UINT uiCount) {
        std::vector<float> kValues(std::size_t{uiCount} * 4, -7.0f);
        ASSERT_TRUE(
            m_spRenderer->GetRenderState()->GetShaderConstantCache()->SetPixelShaderConstantF(
                uiStart, kValues.data(), uiCount, false));
    }

    // SetMaterial
    //   A material property with distinct colours, shininess 12 and alpha 0.5.
    void SetMaterial() {
        // No two colours are equal, so values taken from the wrong colour show. Alpha 0.5 is
        // expected as the fourth component of each colour, and the shininess in all four
        // components of its own constant.
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
        spMaterial->SetAmbientColor(NiColor(0.2f, 0.3f, 0.4f));
        spMaterial->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
        spMaterial->SetEmittance(NiColor(1.0f, 0.5f, 0.0f));
        spMaterial->SetShininess(12.0f);
        spMaterial->SetAlpha(0.5f);
        m_spState->SetProperty(spMaterial);
    }

    NiD3DPixelShaderConstantMapPtr m_spPixelMap;
    NiRefPtr<RecordingPixelShader> m_spPixel;
};

// The register of operand entries: none, so that the upload passes them over.
constexpr std::uint32_t kUnplaced = Entry::NO_REGISTER;

// OperatorWord
//   The operator word of operands A and B, an operator and the invert and transpose bits.
std::uint32_t OperatorWord(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiOperator,
                           bool bInvert = false, bool bTranspose = false) {
    // Operand A takes bits 0-11, B bits 12-23, invert is bit 24, transpose bit 25 and the operator
    // starts at bit 28 (1 multiplies, 2 divides, 3 adds, 4 subtracts). So A = 1, B = 2, operator 1
    // with both bits gives 0x13002001. An operand above 4095 would run into the next field.
    return uiA | (uiB << 12) | (uiOperator << 28) | (bInvert ? 0x01000000u : 0u) |
           (bTranspose ? 0x02000000u : 0u);
}

TEST_F(NiD3DPixelShaderConstantMapTest, DefinedNamesOfTheTableGiveTheirValueAsFourFloats) {
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiValue;
    };
    // Every row of the table, some in another case.
    const Case akCases[] = {
        {"TaylorSin", 1},        {"taylorcos", 2},         {"TIME", 3},
        {"sin_time", 4},         {"cos_time", 5},          {"tan_time", 6},
        {"time_sin_cos_tan", 7}, {"MaterialDiffuse", 8},   {"diffuse", 8},
        {"MaterialAmbient", 9},  {"Ambient", 9},           {"MaterialSpecular", 10},
        {"Specular", 10},        {"MaterialEmissive", 11}, {"Emissive", 11},
        {"MaterialPower", 12},   {"specularpower", 12},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases) {
        // Each name gets a map of its own, so aliases such as "diffuse" and "MaterialDiffuse",
        // which give the same value 8, are looked up independently of each other.
        NiD3DPixelShaderConstantMapPtr spMap = new PixelMap(m_spRenderer);
        ASSERT_EQ(spMap->AddEntry(kCase.m_pcKey, kDefined, 0, uiRegister++, 0, nullptr, 0, 0,
                                  nullptr, false),
                  0u)
            << kCase.m_pcKey;
        const Entry* pkEntry = spMap->GetEntry(kCase.m_pcKey);
        ASSERT_NE(pkEntry, nullptr) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetInternal(), kCase.m_uiValue) << kCase.m_pcKey;
        // Single values such as the time are four floats too, so the operators and the upload can
        // treat every defined entry as a point4.
        EXPECT_EQ(pkEntry->GetAttributeType(), Entry::ATTRIB_TYPE_POINT4) << kCase.m_pcKey;
    }
    // "Invalid", unknown names and names with a suffix are refused.
    for (const char* pcKey : {"Invalid", "Nope", "WorldViewProj", "time_1", "AmbientLight", ""}) {
        // "WorldViewProj" is refused although another constant map in use accepts it, so a name
        // has to be looked up in this map's own table. The count below shows that a refused name
        // leaves no entry behind.
        EXPECT_EQ(m_spPixelMap->AddEntry(pcKey, kDefined, 0, 0, 0, nullptr, 0, 0, nullptr, false),
                  Map::RESULT_INVALID_MAPPING)
            << pcKey;
    }
    EXPECT_EQ(m_spPixelMap->GetEntryCount(), 0u);
}

TEST_F(NiD3DPixelShaderConstantMapTest, TaylorEntriesPointAtTheClassesVectors) {
    AddPixel("TaylorSin", kDefined, 0, 5, 0);
    AddPixel("TaylorCos", kDefined, 0, 6, 0);
    const Entry* pkSin = m_spPixelMap->GetEntry("TaylorSin");
    // The address is compared, not the contents: the entry points at the class's static vector and
    // makes no copy. It must therefore not own the data, or it would free static memory when it
    // goes.
    EXPECT_EQ(pkSin->GetDataSource(), static_cast<const void*>(PixelMap::ms_afTaylorSin));
    EXPECT_EQ(pkSin->GetDataSize(), 16u);
    EXPECT_EQ(pkSin->GetDataStride(), 16u);
    EXPECT_FALSE(pkSin->GetOwnData());
    EXPECT_EQ(m_spPixelMap->GetEntry("TaylorCos")->GetDataSource(),
              static_cast<const void*>(PixelMap::ms_afTaylorCos));

    EXPECT_FALSE(UploadPixel());
    // The vectors as written, the second sine term -0.16161616 and not -1/6.
    EXPECT_EQ(Handed("TaylorSin"),
              (std::vector<float>{1.0f, -0.16161616f, 0.0083333002f, -0.00019840999f}));
    EXPECT_EQ(Handed("TaylorCos"),
              (std::vector<float>{-0.5f, -0.041666664f, -0.0013888889f, 0.000024801588f}));
    EXPECT_NE(Handed("TaylorSin")[1], -1.0f / 6.0f);
    // The registers are compared as bit patterns, which leaves no room for rounding; 0x3F800000,
    // for example, is exactly 1.0. A coefficient written with another last digit would fail here.
    EXPECT_EQ(Words(PixelFloats(5, 1)),
              (std::vector<std::uint32_t>{0x3F800000, 0xBE257EB5, 0x3C088865, 0xB9500C47}));
    EXPECT_EQ(Words(PixelFloats(6, 1)),
              (std::vector<std::uint32_t>{0xBF000000, 0xBD2AAAAA, 0xBAB60B61, 0x37D00D01}));
}

TEST_F(NiD3DPixelShaderConstantMapTest, TimeValuesComeFromTheGeometrysUpdateTime) {
    const char* apcKeys[] = {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"};
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        AddPixel(apcKeys[ui], kDefined, 0, ui, 0);
    }
    // Without "RUD_UpdateTime" nothing is set and each entry fails.
    EXPECT_TRUE(UploadPixel());
    EXPECT_TRUE(m_spPixel->m_kUploads.empty());
    // The number in the message is the entry's internal value, 3 for "time", padded to a width of
    // eight. The padding is part of the expected text.
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant time has "
                             "unknown entry 0x       3\n"));

    struct Case {
        float m_fTime;
        std::vector<std::vector<float>> m_kValues;
    };
    const float fS = std::sin(0.5f);
    const float fC = std::cos(0.5f);
    const float fT = std::tan(0.5f);
    // At time 0 the cosine is 1 and the others are 0, so the packed constant {0, 0, 1, 0} shows
    // that its order is time, sine, cosine, tangent. The second row uses 0.5, where all four
    // differ.
    const Case akCases[] = {
        {0.0f, {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 1, 0}}},
        {0.5f,
         {{0.5f, 0.5f, 0.5f, 0.5f},
          {fS, fS, fS, fS},
          {fC, fC, fC, fC},
          {fT, fT, fT, fT},
          {0.5f, fS, fC, fT}}},
    };
    NiRefPtr<NiFloatExtraData> spTime = new NiFloatExtraData(0.0f);
    // The map finds the time by this name on the geometry, so the name has to be set before the
    // extra data is added.
    spTime->SetName("RUD_UpdateTime");
    m_spGeometry->AddExtraData(spTime);
    for (const Case& kCase : akCases) {
        // The same object is changed in place. The second row can pass only if the map reads the
        // extra data again at each upload and keeps no value from the one before.
        spTime->SetValue(kCase.m_fTime);
        EXPECT_FALSE(UploadPixel());
        for (std::uint32_t ui = 0; ui < 5; ui++) {
            ExpectNear(Handed(apcKeys[ui]), kCase.m_kValues[ui],
                       std::string(apcKeys[ui]) + " at " + std::to_string(kCase.m_fTime), 1e-6f);
        }
    }
    ExpectNear(PixelFloats(4, 1), {0.5f, fS, fC, fT}, "time_sin_cos_tan register", 1e-6f);
}

TEST_F(NiD3DPixelShaderConstantMapTest, MaterialValuesNeedAMaterialProperty) {
    const char* apcKeys[] = {"MaterialDiffuse", "Ambient", "Specular", "Emissive", "SpecularPower"};
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        AddPixel(apcKeys[ui], kDefined, 0, ui, 0);
    }
    // No material: nothing is set and nothing fails.
    EXPECT_FALSE(UploadPixel());
    // A missing material is not treated like a missing time: the entries are passed over in
    // silence, with no failure and no message, and the registers keep what they held.
    EXPECT_TRUE(m_spPixel->m_kUploads.empty());
    EXPECT_TRUE(m_kDebug.empty());

    SetMaterial();
    EXPECT_FALSE(UploadPixel());
    const std::vector<std::vector<float>> kValues = {{0.1f, 0.2f, 0.3f, 0.5f},
                                                     {0.2f, 0.3f, 0.4f, 0.5f},
                                                     {0.7f, 0.8f, 0.9f, 0.5f},
                                                     {1.0f, 0.5f, 0.0f, 0.5f},
                                                     {12, 12, 12, 12}};
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        ExpectNear(Handed(apcKeys[ui]), kValues[ui], apcKeys[ui]);
    }
    ExpectNear(PixelFloats(1, 1), {0.2f, 0.3f, 0.4f, 0.5f}, "MaterialAmbient register");
}

TEST_F(NiD3DPixelShaderConstantMapTest, OperatorsCombineTwoEntriesOfTheMap) {
    // M1 scales by 2, 3 and 4 and moves by (1, 2, 3); M2 turns by 90 degrees about z and moves by
    // 5 along x. Both can be inverted, and their product depends on the order, so swapped operands
    // would show.
    const float afM1[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    const float afM2[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    const float afV[4] = {1, 2, 3, 4};
    const float fTwo = 2.0f;
    m_spGeometry->AddExtraData("Tint", new NiColorExtraData(0.2f, 0.4f, 0.6f, 0.8f));
    m_spGeometry->AddExtraData("Steps", new NiIntegerExtraData(5));
    SetMaterial();
    // The operands come first and in fixed order, because the operator words below name them by
    // index. Inserting an entry here shifts all later indices. They have no register, so they
    // serve as input and are not uploaded themselves. V and M2 are given no type and still work as
    // a point4 and a matrix4.
    AddPixel("V", kConstant, 0, kUnplaced, 1, afV, 16);                               // 0
    AddPixel("M1", kGlobal | Entry::ATTRIB_TYPE_MATRIX4, 0, kUnplaced, 4, afM1, 64);  // 1
    AddPixel("M2", kConstant, 0, kUnplaced, 4, afM2, 64);                             // 2
    AddPixel("Tint", kAttribute | Entry::ATTRIB_TYPE_COLOR, 0, kUnplaced, 1);         // 3
    AddPixel("Two", kConstant | Entry::ATTRIB_TYPE_FLOAT, 0, kUnplaced, 1, &fTwo, 4); // 4
    AddPixel("MaterialAmbient", kDefined, 0, kUnplaced, 0);                           // 5
    AddPixel("Steps", kAttribute | Entry::ATTRIB_TYPE_UNSIGNEDINT, 0, kUnplaced, 1);  // 6
    AddPixel("Absent", kAttribute | Entry::ATTRIB_TYPE_POINT4, 0, kUnplaced, 1);      // 7

    const std::uint32_t kMat = kOperator | Entry::ATTRIB_TYPE_MATRIX4;
    const std::uint32_t kVec = kOperator | Entry::ATTRIB_TYPE_POINT4;
    // This entry must stay directly in front of "Absent+V": operators are worked out in the order
    // they were added, and the next one reuses the operand A that this one leaves behind.
    AddPixel("VxM1", kVec, OperatorWord(0, 1, 1), 0, 1);
    // The absent attribute leaves operand slot A as the operator before left it: V.
    AddPixel("Absent+V", kVec, OperatorWord(7, 0, 3), 9, 1);
    // The product M1 x M2 is made first and then inverted and transposed.
    AddPixel("InvTransposed", kMat, OperatorWord(1, 2, 1, true, true), 1, 4);
    AddPixel("Tint/Two", kVec, OperatorWord(3, 4, 2), 5, 1);
    AddPixel("AmbientxTwo", kVec, OperatorWord(5, 4, 1), 6, 1);
    AddPixel("Steps+Two", kVec, OperatorWord(6, 4, 3), 7, 1);
    // The single number is spread over four components before subtracting: (2-1, 2-2, 2-3, 2-4)
    // gives {1, 0, -1, -2}. The operand order matters here as it does for the division.
    AddPixel("Two-V", kVec, OperatorWord(4, 0, 4), 8, 1);
    EXPECT_FALSE(UploadPixel());

    // Row vector times M1: (1*2 + 4*1, 2*3 + 4*2, 3*4 + 4*3, 4).
    ExpectNear(Handed("VxM1"), {6, 14, 24, 4}, "point4 x matrix4 global");
    ExpectNear(PixelFloats(0, 1), {6, 14, 24, 4}, "point4 x matrix4 register");
    // The transposed inverse: its transpose times the product is the identity.
    const Matrix kProduct = Multiply(Matrix(afM1, afM1 + 16), Matrix(afM2, afM2 + 16));
    // Transposing the result undoes the last step and leaves the inverse, which times the product
    // must be the identity. This way no inverse has to be written out by hand.
    ExpectNear(Multiply(Transpose(Handed("InvTransposed")), kProduct), Identity(),
               "transposed inverse of the product");
    ExpectNear(Multiply(Transpose(PixelFloats(1, 4)), kProduct), Identity(), "registers 1-4");
    ExpectNear(Handed("Tint/Two"), {0.1f, 0.2f, 0.3f, 0.4f}, "colour / 2");
    ExpectNear(Handed("AmbientxTwo"), {0.4f, 0.6f, 0.8f, 1.0f}, "material x 2");
    // The integer attribute is converted: 5 + 2 in the first component.
    EXPECT_NEAR(Handed("Steps+Two")[0], 7.0f, 1e-6f);
    ExpectNear(Handed("Two-V"), {1, 0, -1, -2}, "2 - V");
    // Operand A still held V from the first operator, so the result is V + V, twice {1, 2, 3, 4}.
    // An absent attribute without a default is thus neither an error nor a zero when it is an
    // operand.
    ExpectNear(Handed("Absent+V"), {2, 4, 6, 8}, "slot as it was + V");
    EXPECT_TRUE(ni_shader_test::Reports().empty());
}

TEST_F(NiD3DPixelShaderConstantMapTest, OperatorsThatCannotBeEvaluatedSetNothing) {
    const float afM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float fUntyped = 1.0f;
    const std::uint32_t kMat = kOperator | Entry::ATTRIB_TYPE_MATRIX4;
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiWord;
        const char* m_pcReport; // null: nothing reported
    };
    // The map has three entries, so index 40 and the largest possible one, 4095, lie past its end,
    // once as B and once as A. The last four rows have good operands but an operator that two
    // matrices do not support, or operator 0; these fail without a report.
    const Case akCases[] = {
        {"Past", OperatorWord(0, 40, 1), "Invalid entries in OperatorConstant\n"},
        {"PastA", OperatorWord(4095, 0, 1), "Invalid entries in OperatorConstant\n"},
        {"MxUntyped", OperatorWord(0, 1, 1), "Invalid operands in OperatorConstant\n"},
        {"M+M", OperatorWord(0, 0, 3), nullptr},
        {"M-M", OperatorWord(0, 0, 4), nullptr},
        {"M/M", OperatorWord(0, 0, 2), nullptr},
        {"None", OperatorWord(0, 0, 0), nullptr},
    };
    for (const Case& kCase : akCases) {
        NiD3DPixelShaderConstantMapPtr spMap = new PixelMap(m_spRenderer);
        // AddPixel and UploadPixel work on the fixture's map, so the row's new map is put in its
        // place. The operator entry then always has index 2, behind its two operands.
        m_spPixelMap = spMap;
        AddPixel("M", kConstant, 0, kUnplaced, 4, afM, 64);            // 0
        AddPixel("Untyped", kConstant, 0, kUnplaced, 1, &fUntyped, 4); // 1: data type 0
        AddPixel(kCase.m_pcKey, kMat, kCase.m_uiWord, 0, 4);
        // The messages are cleared after the entries are added, so what is checked below comes
        // from the upload alone.
        ni_shader_test::Reports().clear();
        m_kDebug.clear();
        // Not handled: result 1, which the upload counts as a failure.
        EXPECT_TRUE(UploadPixel()) << kCase.m_pcKey;
        EXPECT_FALSE(WasSet(kCase.m_pcKey)) << kCase.m_pcKey;
        if (kCase.m_pcReport) {
            EXPECT_EQ(ni_shader_test::Reports(), std::vector<std::string>{kCase.m_pcReport})
                << kCase.m_pcKey;
        } else {
            EXPECT_TRUE(ni_shader_test::Reports().empty()) << kCase.m_pcKey;
        }
        // Rows with a report and rows without one end in the same general message, since the
        // upload sees only that the entry was not handled.
        EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant " +
                                 std::string(kCase.m_pcKey) +
                                 " failed to be set with unknown error\n"))
            << kCase.m_pcKey;
    }
}

TEST_F(NiD3DPixelShaderConstantMapTest, AttributesComeFromTheCacheTheExtraDataOrTheDefault) {
    const float afDefault[4] = {9, 8, 7, 6};
    const float afMatrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m_spGeometry->AddExtraData("Gloss", new NiFloatExtraData(2.5f));
    m_spGeometry->AddExtraData("Frame", new NiFloatsExtraData(16, afMatrix));
    // The first nine values of the same array are used as a matrix3. They are packed without gaps,
    // so the zero at the end of each row in the expected value is added by the map.
    m_spGeometry->AddExtraData("Rows", new NiFloatsExtraData(9, afMatrix));
    AddPixel("Gloss", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 0, 1);
    AddPixel("Frame", kAttribute | Entry::ATTRIB_TYPE_MATRIX4, 0, 1, 4);
    AddPixel("Rows", kAttribute | Entry::ATTRIB_TYPE_MATRIX3, 0, 5, 3);
    AddPixel("Absent", kAttribute | Entry::ATTRIB_TYPE_POINT4, 0, 8, 1, afDefault, 16);
    // A texture attribute has no register value. It is passed over without a failure, even though
    // this one has a default of the right size for a vector.
    AddPixel("Map", kAttribute | Entry::ATTRIB_TYPE_TEXTURE, 0, 9, 1, afDefault, 16);
    EXPECT_FALSE(UploadPixel());
    ExpectNear(Handed("Gloss"), {2.5f, 2.5f, 2.5f, 2.5f}, "by the extra data's name");
    ExpectNear(Handed("Frame"), std::vector<float>(afMatrix, afMatrix + 16), "matrix4");
    EXPECT_EQ(m_spPixel->m_kUploads["Frame"].m_uiCount, 4u);
    ExpectNear(Handed("Rows"), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}, "matrix3");
    EXPECT_EQ(m_spPixel->m_kUploads["Rows"].m_uiCount, 3u);
    // A register count is handed over for matrices only, 4 and 3 rows. For a single vector the map
    // passes 0.
    EXPECT_EQ(m_spPixel->m_kUploads["Gloss"].m_uiCount, 0u);
    ExpectNear(Handed("Absent"), {9, 8, 7, 6}, "the default");
    EXPECT_FALSE(WasSet("Map"));
    ExpectNear(PixelFloats(1, 4), std::vector<float>(afMatrix, afMatrix + 16), "matrix4 registers");

    // The cache's pixel list serves when its next pair is this entry's (register, 0xFF above
    // it for a shader's own map); a pair on the vertex list is not the pixel map's.
    NiRefPtr<NiFloatExtraData> spCached = new NiFloatExtraData(4.0f);
    NiRefPtr<NiFloatExtraData> spVertexSide = new NiFloatExtraData(6.0f);
    NiRefPtr<NiSCMExtraData> spCache = new NiSCMExtraData("__RUD_SCMData", 1, 2);
    // The same pair key is put on both lists with different values, 6 on the vertex list and 4 on
    // the pixel list. Taking the wrong list would give 6. The key is register 0, that of "Gloss",
    // with 0xFF above it.
    spCache->m_pkFirstEntries[0] = {0x00FF0000u, spVertexSide};
    spCache->m_pkSecondEntries[0] = {0x00FF0000u, spCached};
    m_spGeometry->AddExtraData(spCache);
    struct Case {
        bool m_bShared;
        float m_fGloss;
        std::uint32_t m_uiPosition;
    };
    // Only a shared upload, that of a shader's own map, matches the 0xFF in the key: it takes 4
    // from the cache and moves the pixel position to 1. The other upload finds no match, leaves
    // the position at 0 and falls back to the extra data's 2.5.
    const Case akCases[] = {{true, 4.0f, 1}, {false, 2.5f, 0}};
    for (const Case& kCase : akCases) {
        // The upload moves the position forward as it uses pairs, so both positions have to be set
        // back before each run, or the next search would start behind the pair.
        spCache->m_uiFirstCount = 0;
        spCache->m_uiSecondCount = 0;
        EXPECT_FALSE(UploadPixel(kCase.m_bShared));
        ExpectNear(Handed("Gloss"), std::vector<float>(4, kCase.m_fGloss),
                   kCase.m_bShared ? "cached" : "by name");
        EXPECT_EQ(spCache->m_uiSecondCount, kCase.m_uiPosition);
        EXPECT_EQ(spCache->m_uiFirstCount, 0u);
    }

    // No extra data and no default; extra data with no value of the entry's type.
    NiD3DPixelShaderConstantMapPtr spBad = new PixelMap(m_spRenderer);
    m_spPixelMap = spBad;
    AddPixel("Missing", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 0, 1);
    // The extra data "Gloss" is there but holds one float, which cannot serve as a point4. This
    // gives another message than the missing attribute: an invalid mapping and not an unknown
    // entry.
    AddPixel("Gloss", kAttribute | Entry::ATTRIB_TYPE_POINT4, 0, 1, 1);
    EXPECT_TRUE(UploadPixel());
    EXPECT_TRUE(m_spPixel->m_kUploads.empty());
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Missing has "
                             "unknown entry 0x       0\n"));
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Gloss has "
                             "invalid mapping 0x30000000\n"));
}

TEST_F(NiD3DPixelShaderConstantMapTest, GlobalsAreFormattedByType) {
    const float afValues[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::uint8_t ucTrue = 1;
    const std::uint32_t uiThree = 3;
    const float fHalf = 0.5f;
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiType;
        const void* m_pvData;
        std::uint32_t m_uiSize;
        std::vector<float> m_kValue; // empty: nothing set
    };
    std::vector<float> kThreeWords(4);
    for (float& fWord : kThreeWords) {
        // The integer's bits are copied into a float without conversion. The word then holds 3 as
        // an integer, which is what the map hands over for this type, four times.
        std::memcpy(&fWord, &uiThree, 4);
    }
    std::vector<float> kTrue(1);
    const std::uint32_t uiTrue = 1;
    std::memcpy(kTrue.data(), &uiTrue, 4);
    // Short values are filled up to four components in different ways: a float is repeated, a
    // point2 is repeated as a pair {1, 2, 1, 2}, a point3 gets 1 at the end and each matrix3 row
    // gets 0. A string has no register form and is left out without a failure.
    const Case akCases[] = {
        {"gB", Entry::ATTRIB_TYPE_BOOL, &ucTrue, 1, kTrue},
        {"gU", Entry::ATTRIB_TYPE_UNSIGNEDINT, &uiThree, 4, kThreeWords},
        {"gF", Entry::ATTRIB_TYPE_FLOAT, &fHalf, 4, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"gP2", Entry::ATTRIB_TYPE_POINT2, afValues, 8, {1, 2, 1, 2}},
        {"gP3", Entry::ATTRIB_TYPE_POINT3, afValues, 12, {1, 2, 3, 1}},
        {"gP4", Entry::ATTRIB_TYPE_POINT4, afValues, 16, {1, 2, 3, 4}},
        {"gC", Entry::ATTRIB_TYPE_COLOR, afValues, 16, {1, 2, 3, 4}},
        {"gM3", Entry::ATTRIB_TYPE_MATRIX3, afValues, 36, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}},
        {"gM4", Entry::ATTRIB_TYPE_MATRIX4, afValues, 64,
         std::vector<float>(afValues, afValues + 16)},
        {"gS", Entry::ATTRIB_TYPE_STRING, afValues, 4, {}},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases) {
        AddPixel(kCase.m_pcKey, kGlobal | kCase.m_uiType, 0, uiRegister, 1, kCase.m_pvData,
                 kCase.m_uiSize);
        // Four registers are kept for each entry, enough for a matrix4, so no value overwrites
        // another. This puts the integer at 4 and the matrix3 at 28, where the checks below look.
        uiRegister += 4;
    }
    EXPECT_FALSE(UploadPixel());
    for (const Case& kCase : akCases) {
        if (kCase.m_kValue.empty()) {
            EXPECT_FALSE(WasSet(kCase.m_pcKey)) << kCase.m_pcKey;
        } else {
            // Words are compared because the integer 3 read as a float is a tiny number near zero,
            // which a comparison with a tolerance could not tell from 0.
            EXPECT_EQ(Words(Handed(kCase.m_pcKey)), Words(kCase.m_kValue)) << kCase.m_pcKey;
        }
    }
    EXPECT_EQ(PixelBools(0, 1)[0], 1);
    // The program writes one integer of the four.
    EXPECT_EQ(PixelInts(4, 1), (std::vector<int>{3, 0, 0, 0}));
    ExpectNear(PixelFloats(28, 3), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}, "matrix3 registers");

    // The global's current value is taken at each upload.
    const float afNew[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The value is changed in the global store by name, and the map's entry is not touched. The
    // next upload must still hand over the new values.
    ASSERT_TRUE(NiD3DGlobalConstantStore::SetGlobalConstant("gP4", 16, afNew));
    EXPECT_FALSE(UploadPixel());
    ExpectNear(Handed("gP4"), {0.25f, 0.5f, 0.75f, 1.0f}, "new value");
}

TEST_F(NiD3DPixelShaderConstantMapTest, ConstantsAndObjectEntries) {
    const float afTint[3] = {0.25f, 0.5f, 0.75f};
    AddPixel("Tint", kConstant, 0, 0, 1, afTint, 12);
    // A constant with a type but no data. It can be added, and it fails only at the upload, where
    // there is nothing to hand over.
    AddPixel("Empty", kConstant | Entry::ATTRIB_TYPE_POINT4, 0, 1, 1);
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spLight->SetDiffuseColor(NiColor(0.5f, 1.0f, 0.25f));
    spLight->SetDimmer(0.5f);
    spLight->Update(0.0f);
    m_spEffects->AddEffect(spLight);
    // The object's type sits in bits 8 and up of the flags. The part of the key before "@@" says
    // which value of the object is wanted. The extra value is the object's index, so 1 asks for
    // the second point light, which does not exist here.
    const std::uint32_t uiPoint = kObject | (Entry::OBJECT_POINTLIGHT << 8);
    AddPixel("Diffuse@@Lamp", uiPoint, 0, 2, 0);
    AddPixel("Dimmer@@Second", uiPoint, 1, 3, 0);
    const Entry* pkDiffuse = m_spPixelMap->GetEntry("Diffuse@@Lamp");
    EXPECT_EQ(pkDiffuse->GetInternal(), Map::OBJECT_ID_DIFFUSE);
    EXPECT_EQ(pkDiffuse->GetAttributeType(), Entry::ATTRIB_TYPE_POINT4);
    // The count was given as 0 when the entry was added; the map works it out from the value the
    // name stands for, as it does the type.
    EXPECT_EQ(pkDiffuse->GetRegisterCount(), 1u);
    // A key without "@@" and a key whose first part is not a known value are both refused when
    // added, before any object is looked for.
    for (const char* pcKey : {"Diffuse", "Shine@@Lamp"}) {
        EXPECT_EQ(m_spPixelMap->AddEntry(pcKey, uiPoint, 0, 4, 0, nullptr, 0, 0, nullptr, false),
                  Map::RESULT_INVALID_MAPPING)
            << pcKey;
    }

    // The empty constant fails; the second point light is missing, so its default goes up.
    EXPECT_TRUE(UploadPixel());
    ExpectNear(Handed("Tint"), {0.25f, 0.5f, 0.75f, 1.0f}, "point3 constant in a register");
    EXPECT_FALSE(WasSet("Empty"));
    // The light's diffuse colour is multiplied by its dimmer: 0.5 x 0.5 = 0.25, 1 x 0.5 = 0.5 and
    // 0.25 x 0.5 = 0.125, with 1 as the fourth component.
    ExpectNear(Handed("Diffuse@@Lamp"), {0.25f, 0.5f, 0.125f, 1.0f}, "light diffuse");
    ExpectNear(Handed("Dimmer@@Second"), {0, 0, 0, 0}, "missing light");
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Empty failed "
                             "to be set with unknown error\n"));

    // An object entry whose mapping is unknown at upload time.
    m_spPixelMap->GetEntry("Diffuse@@Lamp")->SetInternal(99);
    // The empty constant still fails in this upload too, so the result alone proves nothing about
    // the changed entry. The two checks below do: nothing was handed over, and the message names
    // the entry with 0x63, which is 99.
    EXPECT_TRUE(UploadPixel());
    EXPECT_FALSE(WasSet("Diffuse@@Lamp"));
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Diffuse@@Lamp "
                             "has unknown entry 0x      63\n"));
}

} // namespace
