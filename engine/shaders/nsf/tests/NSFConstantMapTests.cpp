// Constant-map entries as the compiler adds them: the arguments of every entry form, the maps
// of passes and implementations, platform blocks (nested ones counted as errors), bone matrices
// setting the implementation's requirements, global attributes taken by value, scene-object
// entries and their checks, and operator entries with their failures and result types.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/tests/NSFTestSupport.h"

namespace {

using nsf_test::ErrorLine;
using nsf_test::InImplementation;
using nsf_test::InPass;
using nsf_test::Reports;

// Expected register of an entry that names a shader variable instead of a register. "CM_Defined
// ViewProj gVP 6" stores this value with variable gVP, while "CM_Defined WorldViewProj 2 5" stores
// register 2 and no variable.
constexpr std::uint32_t kNoRegister = 0xFFFFFFFF;

// The attributes and objects the maps below refer to.
const char* const kDeclarations = R"(
    Attributes {
        Attrib_Bool aBool Artist TRUE
        Attrib_UInt aUInt Artist 3
        Attrib_UInt aUInt2 Artist 4
        Attrib_Float aFloat Artist 1.5
        Attrib_Point3 aPoint3 Artist 1.0, 2.0, 3.0
        Attrib_Matrix3 aMatrix3 Artist 1.,0.,0., 0.,1.,0., 0.,0.,1.
        Attrib_Transform aMatrix4 Artist 1.,0.,0.,0., 0.,1.,0.,0., 0.,0.,1.,0., 0.,0.,0.,1.
        Attrib_Texture aTexture Artist 0
    }
    Global_Attributes {
        Attrib_Bool gBool Artist TRUE
        Attrib_UInt gUInt Artist 7
        Attrib_Float gFloat Artist 2.5
        Attrib_Point2 gPoint2 Artist 1.0, 2.0
        Attrib_Point3 gPoint3 Artist 1.0, 2.0, 3.0
        Attrib_Point4 gPoint4 Artist 1.0, 2.0, 3.0, 4.0
        Attrib_Matrix3 gMatrix3 Artist 1.,2.,3., 4.,5.,6., 7.,8.,9.
        Attrib_Transform gMatrix4 Artist 1.,2.,3.,4., 5.,6.,7.,8., 9.,10.,11.,12., 13.,14.,15.,16.
        Attrib_Color gColor Artist 0.1, 0.2, 0.3, 0.4
        Attrib_Texture gTexture Artist 1
    }
    Objects {
        Effect_PointLight 3 Lamp
        Effect_FogMap 1 Fog
    }
)";

// A shader with the declarations and one implementation holding body, all on line 1.
std::string WithDeclarations(const std::string& kBody) {
    // Flattening the declarations keeps the line numbers in expected messages independent of how
    // long they are. It also means a "//" comment must not be put into kDeclarations: once joined
    // to one line, it would swallow the rest of the shader.
    std::string kText = std::string("NSFShader s {") + kDeclarations;
    for (char& c : kText) {
        c = c == '\n' ? ' ' : c;
    }
    return kText + "Implementation i { " + kBody + " } }";
}

// A vertex map of the implementation holding the entries.
std::string VertexMap(const std::string& kEntries) {
    // The entries are inserted as they stand, braces included. A test may close the map early with
    // its own "}", and the text added here then closes whatever is still open.
    return WithDeclarations("VS_ConstantMap { " + kEntries + " }");
}

// An entry's ten arguments as stored, for comparison.
struct Arguments {
    // For an object entry the key joins mapping and object name, as in "WorldPosition@@Lamp".
    std::string m_kKey;
    // The top hex digit tells the entry form: 1 constant, 2 defined, 3 attribute, 4 global, 5
    // operator, 6 object. For attributes, globals and operators the low bits hold the value type,
    // so 0x30000004 is an attribute of type 4, a float.
    std::uint32_t m_uiFlags;
    // What this holds depends on the form: the trailing number of a defined or attribute entry,
    // the two bone numbers packed together, the number an object was declared with, or an
    // operator's operation and operand positions.
    std::uint32_t m_uiExtra;
    std::uint32_t m_uiRegister;
    // Zero for ordinary defined entries and for object entries. Bone matrices derive it from the
    // number of bones, and the other forms store it as written.
    std::uint32_t m_uiCount;
    std::string m_kVariable; // empty: none
    std::uint32_t m_uiSize;
    // A constant has the stride of one float, 4, however many floats it holds. A global value's
    // stride equals its whole size.
    std::uint32_t m_uiStride;
    // A copy of the bytes, so that entries compare by content and not by the address of their
    // data.
    std::vector<std::uint8_t> m_kData;

    // Compares member by member, so a new field joins the comparison by itself. The output
    // operator below has to be extended by hand, or a mismatch in the new field would not show in
    // the failure message.
    bool operator==(const Arguments&) const = default;
};

// Must stay in the namespace of Arguments, where GoogleTest finds it by argument-dependent lookup.
// It prints the number of data bytes and not their values, so two entries differing just in data
// print alike. The switch back to std::dec matters because std::hex stays set on the stream.
std::ostream& operator<<(std::ostream& kOut, const Arguments& kArguments) {
    return kOut << kArguments.m_kKey << " flags 0x" << std::hex << kArguments.m_uiFlags
                << " extra 0x" << kArguments.m_uiExtra << std::dec << " register "
                << kArguments.m_uiRegister << " count " << kArguments.m_uiCount << " variable '"
                << kArguments.m_kVariable << "' size " << kArguments.m_uiSize << " stride "
                << kArguments.m_uiStride << " data bytes " << kArguments.m_kData.size();
}

// Null names become empty strings, since a std::string must not be built from a null pointer. The
// price is that a null name and an empty one look the same in the comparisons.
Arguments ArgumentsOf(const NSBConstantMapEntry& kEntry) {
    Arguments kArguments{kEntry.GetKey() ? kEntry.GetKey() : "",
                         kEntry.GetFlags(),
                         kEntry.GetExtra(),
                         kEntry.GetShaderRegister(),
                         kEntry.GetRegisterCount(),
                         kEntry.GetVariableName() ? kEntry.GetVariableName() : "",
                         kEntry.GetDataSize(),
                         kEntry.GetDataStride(),
                         {}};
    // Without a data source the vector stays empty. Otherwise the data size is used as a byte
    // count: the two floats of kHalf give 8 bytes.
    if (kEntry.GetDataSource()) {
        const std::uint8_t* puc = static_cast<const std::uint8_t*>(kEntry.GetDataSource());
        kArguments.m_kData.assign(puc, puc + kEntry.GetDataSize());
    }
    return kArguments;
}

// The bytes of some floats.
std::vector<std::uint8_t> FloatBytes(const std::vector<float>& kFloats) {
    // Four bytes for each float, copied bit for bit. The comparison is therefore exact, with no
    // rounding tolerance, even for values such as 0.1f that have no exact binary form.
    std::vector<std::uint8_t> kBytes(kFloats.size() * 4);
    std::memcpy(kBytes.data(), kFloats.data(), kBytes.size());
    return kBytes;
}

// The helpers read what the latest Compile left behind, so a compile has to come first. Pointers
// taken from Implementation() belong to that compile and are fetched again after the next one,
// whereas Arguments own their strings and bytes and stay valid.
class NSFConstantMapTest : public nsf_test::CompilerTest {
protected:
    // VertexEntries
    //   The entries list of the first implementation's vertex map.
    static std::vector<Arguments> VertexEntries() {
        // Stays empty when there is no implementation or no vertex map, so a test fails on the
        // size it expects instead of following a null pointer. Entries of platform blocks are not
        // included, as the map keeps those in separate lists.
        std::vector<Arguments> kEntries;
        NSBImplementation* pkImplementation = Implementation();
        NSBConstantMap* pkMap =
            pkImplementation ? pkImplementation->PeekVertexConstantMap() : nullptr;
        // The null test sits in the loop condition, so a missing map simply gives no rounds.
        // Entries come out in the order in which the compiler added them, which the operator tests
        // depend on for positions.
        for (std::uint32_t ui = 0; pkMap && ui < pkMap->GetEntryCount(); ui++) {
            kEntries.push_back(ArgumentsOf(*pkMap->GetEntryAt(ui)));
        }
        return kEntries;
    }

    // CompileEntries
    //   Compiles a vertex map of the entries, expecting no error.
    std::vector<Arguments> CompileEntries(const std::string& kEntries) {
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions returning void. After a failed compile the entries found are still returned,
        // and the caller's own checks run on them.
        EXPECT_EQ(Compile(VertexMap(kEntries)), 0) << m_kOutput;
        return VertexEntries();
    }
};

// Compiles one entry at a time, so the stored entry can be compared whole. A changed default in a
// field that the form does not use is noticed as well.
TEST_F(NSFConstantMapTest, EveryEntryFormAddsItsArguments) {
    struct Case {
        const char* m_pcEntry;
        Arguments m_kArguments;
    };
    // A bone entry's numbers are register, low half of extra, and bone count in the high half.
    // "BoneMatrix3 10 2 20" gives register 10, extra (20 << 16) | 2 and 20 * 3 = 60 registers;
    // "BoneMatrix4 0 0 30" gives 30 * 4 = 120. The objects' extra is the number from their
    // declaration, 3 for Lamp and 1 for Fog.
    const std::vector<Case> kCases = {
        {"CM_Defined WorldViewProj 2 5", {"WorldViewProj", 0x20000000, 5, 2, 0, "", 0, 0, {}}},
        {"CM_Defined ViewProj gVP 6", {"ViewProj", 0x20000000, 6, kNoRegister, 0, "gVP", 0, 0, {}}},
        {"CM_Defined \"Quoted Key\" \"quoted var\" 1",
         {"Quoted Key", 0x20000000, 1, kNoRegister, 0, "quoted var", 0, 0, {}}},
        {"CM_Defined BoneMatrix4 0 0 30",
         {"BoneMatrix4", 0x20000000, 30u << 16, 0, 120, "", 0, 0, {}}},
        {"CM_Defined BoneMatrix3 10 2 20",
         {"BoneMatrix3", 0x20000000, (20u << 16) | 2, 10, 60, "", 0, 0, {}}},
        {"CM_Defined SkinBoneMatrix3 gBones 1 4",
         {"SkinBoneMatrix3", 0x20000000, (4u << 16) | 1, kNoRegister, 12, "gBones", 0, 0, {}}},
        {"CM_Defined SkinBoneMatrix4 3 0 2",
         {"SkinBoneMatrix4", 0x20000000, 2u << 16, 3, 8, "", 0, 0, {}}},
        {"CM_Attribute aFloat 4 1 9", {"aFloat", 0x30000004, 9, 4, 1, "", 0, 0, {}}},
        // A global attribute's type is found too (names compare ignoring case); an unknown
        // name has type 0.
        {"CM_Attribute GMATRIX3 5 3 0", {"GMATRIX3", 0x30000008, 0, 5, 3, "", 0, 0, {}}},
        {"CM_Attribute nothing 5 1 0", {"nothing", 0x30000000, 0, 5, 1, "", 0, 0, {}}},
        {"CM_Constant kHalf 6 2 0.5, 0.25",
         {"kHalf", 0x10000000, 0, 6, 2, "", 8, 4, FloatBytes({0.5f, 0.25f})}},
        {"CM_Constant \"k2\" 7 1 1.0", {"k2", 0x10000000, 0, 7, 1, "", 4, 4, FloatBytes({1.0f})}},
        {"CM_Global gMatrix3 8 3",
         {"gMatrix3", 0x40000008, 0, 8, 3, "", 36, 36, FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9})}},
        {"CM_Object Lamp WorldPosition 9",
         {"WorldPosition@@Lamp", 0x60000000 | (2 * 256), 3, 9, 0, "", 0, 0, {}}},
        {"CM_Object Lamp Diffuse gLampColor",
         {"Diffuse@@Lamp", 0x60000200, 3, kNoRegister, 0, "gLampColor", 0, 0, {}}},
        {"CM_Object Fog WorldTransform 11",
         {"WorldTransform@@Fog", 0x60000800, 1, 11, 0, "", 0, 0, {}}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcEntry);
        const std::vector<Arguments> kEntries = CompileEntries(kCase.m_pcEntry);
        // Checked apart from the error count because a failed object entry is reported without
        // being counted: such a compile returns 0 and only the report shows the failure.
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{});
        // Fatal, since the next line reads the first element. It ends the whole test, so the cases
        // after a failing one are not run; the trace names the entry concerned.
        ASSERT_EQ(kEntries.size(), 1u);
        EXPECT_EQ(kEntries[0], kCase.m_kArguments);
    }
}

// The digit at the end of the key gives the registers for one bone, 3 or 4. The key's beginning
// selects the calculation method: 1 for BoneMatrix and 0 for SkinBoneMatrix, whether a register or
// a variable is given.
TEST_F(NSFConstantMapTest, BoneMatricesSetTheImplementationsRequirements) {
    struct Case {
        const char* m_pcEntry;
        std::uint32_t m_uiRegisters;
        std::uint32_t m_uiCalc;
    };
    // In the last case the first entry takes 30 * 4 = 120 registers from 0, so the second is
    // placed at 200, clear of them. Both fields follow the second entry: 3 registers and method 0.
    const Case akCases[] = {
        {"CM_Defined BoneMatrix3 0 0 30", 3, 1},
        {"CM_Defined BoneMatrix4 0 0 30", 4, 1},
        {"CM_Defined SkinBoneMatrix3 0 0 30", 3, 0},
        {"CM_Defined SkinBoneMatrix4 gBones 0 30", 4, 0},
        // The last one read wins.
        {"CM_Defined BoneMatrix4 0 0 30 CM_Defined SkinBoneMatrix3 200 0 30", 3, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcEntry);
        // The returned entries are not needed here. The call still checks that the compile has no
        // errors and leaves the implementation for the lines below.
        CompileEntries(kCase.m_pcEntry);
        const NSBRequirements* pkRequirements = Implementation()->PeekRequirements();
        // The shader has no Requirements block, so the object found here was made by the bone
        // entry itself.
        ASSERT_NE(pkRequirements, nullptr);
        EXPECT_EQ(pkRequirements->GetBoneMatrixRegisters(), kCase.m_uiRegisters);
        EXPECT_EQ(pkRequirements->GetBoneCalcMethod(), kCase.m_uiCalc);
    }
    // An ordinary defined entry leaves the requirements alone.
    CompileEntries("CM_Defined WorldViewProj 0 0");
    // Null, and not an object with default values: the bone cases before it leave nothing behind
    // in the newly compiled shader.
    EXPECT_EQ(Implementation()->PeekRequirements(), nullptr);
}

// The implementation has a vertex map before its pass and another after it. This shows that a
// second block extends the first, and that the end of a pass makes the implementation's maps
// current again.
TEST_F(NSFConstantMapTest, MapsBelongToThePassElseTheImplementation) {
    ASSERT_EQ(Compile(InImplementation(
                  "VS_ConstantMap { CM_Defined A 0 0 } PS_ConstantMap { CM_Defined B 0 0 } "
                  "Pass { VS_ConstantMap { CM_Defined C 0 0 } PS_ConstantMap { CM_Defined D 0 0 } "
                  "} VS_ConstantMap { CM_Defined E 0 0 }")),
              0);
    NSBImplementation* pkImplementation = Implementation();
    NSBConstantMap* pkVertex = pkImplementation->PeekVertexConstantMap();
    NSBConstantMap* pkPixel = pkImplementation->PeekPixelConstantMap();
    ASSERT_NE(pkVertex, nullptr);
    ASSERT_NE(pkPixel, nullptr);
    // A and E, from the two separate blocks. The pass's C is not counted, so the count also shows
    // that the pass did not write into the implementation's map.
    EXPECT_EQ(pkVertex->GetEntryCount(), 2u);
    EXPECT_NE(pkVertex->GetEntry("A"), nullptr);
    EXPECT_NE(pkVertex->GetEntry("E"), nullptr);
    EXPECT_EQ(pkVertex->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    EXPECT_NE(pkPixel->GetEntry("B"), nullptr);
    EXPECT_EQ(pkPixel->GetProgramType(), NSBConstantMap::NSBCM_PROGRAM_PIXEL);
    ASSERT_NE(Pass()->PeekVertexConstantMap(), nullptr);
    EXPECT_NE(Pass()->PeekVertexConstantMap()->GetEntry("C"), nullptr);
    EXPECT_NE(Pass()->PeekPixelConstantMap()->GetEntry("D"), nullptr);
    // One entry: the pass holds its own C and no copy of the implementation's A or E.
    EXPECT_EQ(Pass()->PeekVertexConstantMap()->GetEntryCount(), 1u);
}

// The first compile checks how entries are spread over the lists, the second what remains of them
// when one block stands inside another.
TEST_F(NSFConstantMapTest, PlatformBlocksFillThePlatformListsAndMayNotNest) {
    ASSERT_EQ(Compile(VertexMap("CM_Defined A 0 0 "
                                "{ Platform = DX9 CM_Defined B 1 0 } "
                                "{ Platform = DX9 | Xenon CM_Defined C 2 0 } "
                                "{ Platform = Other CM_Defined D 3 0 } CM_Defined E 4 0")),
              0);
    NSBConstantMap* pkMap = Implementation()->PeekVertexConstantMap();
    ASSERT_NE(pkMap, nullptr);
    // Platform 0 stands for the ordinary list; other values are passed on as platform flags. The
    // map pointer is captured by reference because it is assigned again after the second compile;
    // captured by value, the lambda would go on reading the first compile's map.
    const auto Keys = [&pkMap](std::uint32_t uiPlatform) {
        std::vector<std::string> kKeys;
        const std::uint32_t uiCount = uiPlatform == 0
                                          ? pkMap->GetEntryCount()
                                          : pkMap->GetPlatformSpecificEntryCount(uiPlatform);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            const NSBConstantMapEntry* pkEntry =
                uiPlatform == 0 ? pkMap->GetEntryAt(ui)
                                : pkMap->GetPlatformSpecificEntryAt(uiPlatform, ui);
            kKeys.push_back(pkEntry->GetKey());
        }
        return kKeys;
    };
    // E follows three platform blocks and is still an ordinary entry, so the end of a block
    // restores the ordinary list. D, given for a platform named Other, is in none of the three
    // lists read here, and the unfamiliar name is no error.
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"A", "E"}));
    // The block for "DX9 | Xenon" puts C into both lists. In the DX9 list it comes after B, in the
    // order of the file.
    EXPECT_EQ(Keys(0x2), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Keys(0x8), (std::vector<std::string>{"C"}));

    // A block inside a block is an error; its entries take the inner list's flags, and after
    // its end the outer block's entries are ordinary entries.
    const int iErrors = Compile(VertexMap("{ Platform = DX9 CM_Defined A 0 0\n"
                                          "{ Platform = Xenon CM_Defined B 1 0 }\n"
                                          "CM_Defined C 2 0 }"));
    // The nested block costs one error, but the parse goes on, so the lists can still be examined
    // afterwards.
    EXPECT_EQ(iErrors, 1);
    EXPECT_EQ(m_kOutput,
              ErrorLine("CM_Defined", 2, "Syntax Error: Embedded ConstantMap Platform-block") +
                  "*FAILURE! 1 errors found.\n");
    // The second compile built another shader, so the map has to be fetched again before Keys is
    // used.
    pkMap = Implementation()->PeekVertexConstantMap();
    EXPECT_EQ(Keys(0x2), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Keys(0x8), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"C"}));
}

// The values in the table are those of the global declarations, turned into bytes. A match shows
// that the entry carries the value itself and not just the attribute's name.
TEST_F(NSFConstantMapTest, GlobalEntriesCopyTheGlobalsValue) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiType;
        std::vector<std::uint8_t> m_kData;
    };
    // Filled by copying an integer, so the expected bytes follow the byte order of the machine the
    // test runs on.
    std::vector<std::uint8_t> kUInt(4);
    const std::uint32_t uiSeven = 7;
    std::memcpy(kUInt.data(), &uiSeven, 4);
    // The second column is the attribute type expected in the low bits of the flags. Sizes run
    // from a single byte for the bool to 16 * 4 = 64 bytes for the transform.
    const std::vector<Case> kCases = {
        {"gBool", 1, {1}},
        {"gUInt", 3, kUInt},
        {"gFloat", 4, FloatBytes({2.5f})},
        {"gPoint2", 5, FloatBytes({1, 2})},
        {"gPoint3", 6, FloatBytes({1, 2, 3})},
        {"gPoint4", 7, FloatBytes({1, 2, 3, 4})},
        {"gMatrix3", 8, FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"gMatrix4", 9, FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
        {"gColor", 10, FloatBytes({0.1f, 0.2f, 0.3f, 0.4f})},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const std::vector<Arguments> kEntries =
            CompileEntries(std::string("CM_Global ") + kCase.m_pcName + " 3 2");
        ASSERT_EQ(kEntries.size(), 1u);
        // Size and stride are both the size of the value. The register count does not follow from
        // it: it stays 2 as written, for the one-byte bool as for the 64-byte transform.
        const std::uint32_t uiSize = static_cast<std::uint32_t>(kCase.m_kData.size());
        EXPECT_EQ(kEntries[0], (Arguments{kCase.m_pcName, 0x40000000 | kCase.m_uiType, 0, 3, 2, "",
                                          uiSize, uiSize, kCase.m_kData}));
    }
    // A name the global table does not hold (an ordinary attribute's among them) adds nothing
    // and is no error.
    EXPECT_TRUE(CompileEntries("CM_Global missing 0 1 CM_Global aFloat 1 1").empty());
}

// A texture global is found in the table but cannot be copied as a value, unlike a name that is
// missing there, which is passed over without an error.
TEST_F(NSFConstantMapTest, AGlobalTextureIsAnError) {
    EXPECT_EQ(Compile(VertexMap("CM_Global gTexture 0 1 CM_Defined After 1 0")), 1);
    // The token is the entry's last number, the count 1. The entry's form ends there, so the
    // parser needs no further token before acting on it.
    EXPECT_EQ(m_kOutput, ErrorLine("1", 1, "Syntax Error: AddGlobalAttributeToConstantMap!") +
                             "*FAILURE! 1 errors found.\n");
    // The entry after it is read and added: nothing was read ahead to drop.
    const std::vector<Arguments> kEntries = VertexEntries();
    ASSERT_EQ(kEntries.size(), 1u);
    EXPECT_EQ(kEntries[0].m_kKey, "After");
}

TEST_F(NSFConstantMapTest, GlobalEntriesNeedAMapAndAShader) {
    // Outside a compile there is no map: false, nothing added, no error counted here (the
    // caller counts it).
    EXPECT_FALSE(NSFParser::AddGlobalAttributeToConstantMap("gFloat", 0, 1));
    // The operation is given in the same code that an operator's extra carries, here 0x10000000
    // for multiply.
    EXPECT_FALSE(NSFParser::SetupOperatorEntry("k", 0, 1, "a", 0x10000000, "b", false, false));
    // The name is declared in kDeclarations, but no shader is current here. The answer 0 is also
    // the one for an unknown name.
    EXPECT_EQ(NSFParser::GetAttributeType("aFloat"), 0u);
}

// These failures come through the report list and not through the error count: the compile returns
// 0, no entry is added, and one report tells the reason.
TEST_F(NSFConstantMapTest, ObjectEntriesNeedAKnownObjectAndAFittingMapping) {
    struct Case {
        const char* m_pcEntry;
        std::string m_kReport;
    };
    // The register form and the variable form differ in one label: a mapping that does not fit is
    // reported under "Object name" with a register and under "Local name" with a variable. For an
    // unknown object both forms give the same text.
    const Case akCases[] = {
        {"CM_Object Nobody WorldPosition 0",
         "    GetObjectByName at line 1\n    Local name = Nobody\n"},
        {"CM_Object Nobody WorldPosition gVar",
         "    GetObjectByName at line 1\n    Local name = Nobody\n"},
        // A light's value on a fog-map object.
        {"CM_Object Fog Diffuse 0",
         "    IsObjectMappingValidForType at line 1\n    Object name = Fog\n"
         "    Object mapping = Diffuse\n"},
        {"CM_Object Fog Diffuse gVar",
         "    IsObjectMappingValidForType at line 1\n    Local name = Fog\n"
         "    Object mapping = Diffuse\n"},
        // A projection value on a light.
        {"CM_Object Lamp WorldProjectionMatrix 0",
         "    IsObjectMappingValidForType at line 1\n    Object name = Lamp\n"
         "    Object mapping = WorldProjectionMatrix\n"},
        {"CM_Object Lamp NoSuchMapping 0",
         "    IsObjectMappingValidForType at line 1\n    Object name = Lamp\n"
         "    Object mapping = NoSuchMapping\n"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcEntry);
        EXPECT_TRUE(CompileEntries(kCase.m_pcEntry).empty());
        // Exactly one report: an unknown object ends the work before its mapping is checked, so
        // the second kind of report does not follow the first. The count also relies on the list
        // starting empty with each compile.
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0].m_kText, ParseReport("* PARSE ERROR", kCase.m_kReport));
        // The report is marked as not recoverable although the compile around it returned 0, so
        // the return value alone does not reveal such a failure.
        EXPECT_FALSE(Reports()[0].m_bRecoverable);
    }
}

// Operands are stored as positions in the map's ordinary list, which is why the expected values
// depend on the order of the entries in the text: WorldViewProj is 0, aFloat 1 and gPoint4 2.
TEST_F(NSFConstantMapTest, OperatorEntriesNameTheirOperandsPositionsAndOperation) {
    const std::vector<Arguments> kEntries = CompileEntries(
        "CM_Defined WorldViewProj 0 0 CM_Attribute aFloat 4 1 0 CM_Global gPoint4 5 1 "
        "CM_Operator kMul 6 4 WorldViewProj * aFloat "
        "CM_Operator kDiv 10 1 gPoint4 / aFloat INVERSE "
        "CM_Operator kAdd 11 1 aFloat + aFloat TRANSPOSE "
        "CM_Operator kSub 12 4 WorldViewProj - WorldViewProj INVERSE TRANSPOSE");
    ASSERT_EQ(kEntries.size(), 7u);
    // The first operand's position is in the low bits and the second's starts at bit 12: 0 and 1
    // << 12 for WorldViewProj * aFloat. The type is 9, since a matrix4 times a float is a matrix4.
    EXPECT_EQ(kEntries[3],
              (Arguments{"kMul", 0x50000009, 0x10000000 | (1 << 12) | 0, 6, 4, "", 0, 0, {}}));
    // Division is 0x20000000, and INVERSE adds 0x01000000. The operands are at positions 2 and 1;
    // a point4 divided by a float stays a point4, type 7.
    EXPECT_EQ(kEntries[4],
              (Arguments{"kDiv", 0x50000007, 0x21000000 | (1 << 12) | 2, 10, 1, "", 0, 0, {}}));
    // Addition is 0x30000000, and TRANSPOSE adds 0x02000000. Both operands are the same entry, so
    // position 1 appears twice.
    EXPECT_EQ(kEntries[5],
              (Arguments{"kAdd", 0x50000004, 0x32000000 | (1 << 12) | 1, 11, 1, "", 0, 0, {}}));
    // Subtraction is 0x40000000, and both modifiers together add 0x03000000. Position 0 for both
    // operands leaves the remaining bits zero.
    EXPECT_EQ(kEntries[6], (Arguments{"kSub", 0x50000009, 0x43000000, 12, 4, "", 0, 0, {}}));

    // In a pixel map every engine-defined operand is a point4.
    ASSERT_EQ(Compile(WithDeclarations("PS_ConstantMap { CM_Defined WorldViewProj 0 0 "
                                       "CM_Defined ViewProj 4 0 "
                                       "CM_Operator k 8 4 WorldViewProj * ViewProj }")),
              0);
    const NSBConstantMapEntry* pkEntry = Implementation()->PeekPixelConstantMap()->GetEntry("k");
    ASSERT_NE(pkEntry, nullptr);
    // Type 7, a point4 times a point4. In the vertex map above, the same WorldViewProj counted as
    // a matrix4, so the result type depends on the kind of program as well as on the key.
    EXPECT_EQ(pkEntry->GetFlags(), 0x50000007u);
    EXPECT_EQ(pkEntry->GetExtra(), 0x10000000u | (1 << 12));
}

// The first error tells the cause and the second comes from the caller of the setup step. The
// whole output is compared, so an additional message would fail the case too.
TEST_F(NSFConstantMapTest, FailedOperatorsCountTwoErrorsAndAddNothing) {
    struct Case {
        const char* m_pcEntries; // the last one fails
        const char* m_pcToken;
        const char* m_pcMessage;
    };
    // The failing operators end in TRANSPOSE, which completes the entry without reading ahead, so
    // the rest of the file parses normally and the count stays at two. "Invalid Operator Type" is
    // for operand types outside 3 to 10, such as a bool; "Result was invalid" is for types that
    // are usable but do not combine, such as matrix3 + matrix4. Some messages end in a newline,
    // which belongs to the expected text.
    const Case akCases[] = {
        {"CM_Operator k 1 1 aFloat * aFloat TRANSPOSE", "TRANSPOSE",
         "CM_Operator operand not found\n"},
        // An operand defined later, or only in a platform block, is not found.
        {"CM_Attribute aFloat 0 1 0 CM_Operator k 1 1 aFloat * later TRANSPOSE "
         "CM_Attribute later 2 1 0",
         "TRANSPOSE", "CM_Operator operand not found\n"},
        {"{ Platform = DX9 CM_Attribute aFloat 0 1 0 } CM_Operator k 1 1 aFloat * aFloat "
         "TRANSPOSE",
         "TRANSPOSE", "CM_Operator operand not found\n"},
        // Keys compare exactly.
        {"CM_Attribute aFloat 0 1 0 CM_Operator k 1 1 AFLOAT * aFloat TRANSPOSE", "TRANSPOSE",
         "CM_Operator operand not found\n"},
        // An operator is no operand.
        {"CM_Attribute aFloat 0 1 0 CM_Operator k1 1 1 aFloat + aFloat TRANSPOSE "
         "CM_Operator k 2 1 k1 * aFloat TRANSPOSE",
         "TRANSPOSE", "CM_Operator operand INVALID TYPE\n"},
        // A constant has type 0.
        {"CM_Constant c 0 1 1.0 CM_Operator k 1 1 c * c TRANSPOSE", "TRANSPOSE",
         "Invalid Operator Type"},
        {"CM_Attribute aBool 0 1 0 CM_Attribute aFloat 1 1 0 "
         "CM_Operator k 2 1 aFloat * aBool TRANSPOSE",
         "TRANSPOSE", "Invalid Operator Type"},
        {"CM_Attribute aTexture 0 1 0 CM_Operator k 2 1 aTexture * aTexture TRANSPOSE", "TRANSPOSE",
         "Invalid Operator Type"},
        {"CM_Attribute nothing 0 1 0 CM_Operator k 2 1 nothing + nothing TRANSPOSE", "TRANSPOSE",
         "Invalid Operator Type"},
        {"CM_Defined NotAConstant 0 0 CM_Operator k 2 1 NotAConstant + NotAConstant TRANSPOSE",
         "TRANSPOSE", "Invalid Operator Type"},
        {"CM_Attribute aMatrix3 0 3 0 CM_Attribute aMatrix4 3 4 0 "
         "CM_Operator k 7 4 aMatrix3 + aMatrix4 TRANSPOSE",
         "TRANSPOSE", "Invalid Operator - Result was invalid"},
        {"CM_Attribute aPoint3 0 1 0 CM_Attribute aMatrix4 1 4 0 "
         "CM_Operator k 7 4 aPoint3 * aMatrix4 TRANSPOSE",
         "TRANSPOSE", "Invalid Operator - Result was invalid"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcEntries);
        EXPECT_EQ(Compile(VertexMap(kCase.m_pcEntries)), 2);
        EXPECT_EQ(m_kOutput,
                  ErrorLine(kCase.m_pcToken, 1, kCase.m_pcMessage) +
                      ErrorLine(kCase.m_pcToken, 1, "Syntax Error: SetupOperatorEntry!") +
                      "*FAILURE! 2 errors found.\n");
        NSBConstantMap* pkMap = Implementation()->PeekVertexConstantMap();
        // Accepts a missing map too: where the failed operator is the only entry of its list, the
        // test does not settle whether a map exists.
        EXPECT_TRUE(!pkMap || !pkMap->GetEntry("k"));
    }
    // A key the map holds already: the map refuses (and reports it), one error.
    EXPECT_EQ(Compile(VertexMap("CM_Attribute aFloat 0 1 0 CM_Operator aFloat 1 1 aFloat + aFloat "
                                "TRANSPOSE")),
              1);
    // Only the caller's message appears here, as the map's refusal does not count as an error of
    // the file.
    EXPECT_EQ(m_kOutput, ErrorLine("TRANSPOSE", 1, "Syntax Error: SetupOperatorEntry!") +
                             "*FAILURE! 1 errors found.\n");
}

// An operator's optional modifiers make the parser read one token beyond the entry. The three
// compiles show that token lost with an extra "}" to make up for it, lost without one, and kept
// after a success.
TEST_F(NSFConstantMapTest, AFailedOperatorDropsTheTokenReadAhead) {
    // Without TRANSPOSE the parser has read the map's "}" to see that none follows; dropped,
    // the entry after it is still the map's, and the map's end comes one "}" later.
    EXPECT_EQ(Compile(VertexMap("CM_Constant c 0 1 1.0 CM_Operator k 1 1 c * c }\n"
                                "CM_Constant d 2 1 1.0")),
              2);
    EXPECT_EQ(m_kOutput, ErrorLine("}", 1, "Invalid Operator Type") +
                             ErrorLine("}", 1, "Syntax Error: SetupOperatorEntry!") +
                             "*FAILURE! 2 errors found.\n");
    // c and d. The first "}" disappears with the failed operator, and the one that VertexMap adds
    // closes the map after d, so the remaining braces still match.
    ASSERT_EQ(VertexEntries().size(), 2u);
    EXPECT_EQ(VertexEntries()[1].m_kKey, "d");
    // So a file that closes its blocks as written ends one "}" short.
    EXPECT_EQ(Compile(VertexMap("CM_Constant c 0 1 1.0 CM_Operator k 1 1 c * c")), 3);
    // With one "}" lost, the map's end is taken from the implementation's brace and so on
    // outwards, until the shader itself finds the end of the file. That gives the third error,
    // whose token is empty.
    EXPECT_EQ(m_kOutput,
              ErrorLine("}", 1, "Invalid Operator Type") +
                  ErrorLine("}", 1, "Syntax Error: SetupOperatorEntry!") +
                  ErrorLine("", 1, "syntax error, unexpected $end, expecting R_ACCOLADE") +
                  "*FAILURE! 3 errors found.\n");
    // A successful operator keeps its look-ahead.
    EXPECT_EQ(Compile(VertexMap("CM_Attribute aFloat 0 1 0 CM_Operator k 1 1 aFloat * aFloat "
                                "CM_Constant d 2 1 1.0")),
              0);
    // aFloat, k and d. The token read ahead was the CM_Constant that starts d, so dropping it
    // would have broken that entry.
    EXPECT_EQ(VertexEntries().size(), 3u);
}

TEST_F(NSFConstantMapTest, AttributeTypesComeFromTheShadersTables) {
    // Compiled for its side effect alone: the attribute tables have been filled once, and the next
    // check shows that they are out of reach when the compile is over.
    ASSERT_EQ(Compile(WithDeclarations("")), 0);
    // After the compile there is no current shader.
    EXPECT_EQ(NSFParser::GetAttributeType("aFloat"), 0u);
    const std::vector<Arguments> kEntries =
        CompileEntries("CM_Attribute aUInt 0 1 0 CM_Attribute AFLOAT 1 1 0 "
                       "CM_Attribute gColor 2 1 0 CM_Attribute aTexture 3 1 0 "
                       "CM_Attribute \"\" 4 1 0");
    std::vector<std::uint32_t> kFlags;
    for (const Arguments& kEntry : kEntries) {
        kFlags.push_back(kEntry.m_uiFlags);
    }
    // aUInt gives 3, AFLOAT matches aFloat without regard to case and gives 4, gColor is found
    // among the globals and gives 10, and aTexture gives 11.
    EXPECT_EQ(kFlags, (std::vector<std::uint32_t>{0x30000003, 0x30000004, 0x3000000A, 0x3000000B,
                                                  0x30000000}));
}

TEST(NSFOperatorResultTypeTest, MultiplyFollowsItsTable) {
    // Operand A's type down, B's across, uint (3) to colour (10); the matrix3 x uint case is
    // matrix3, as the run-time evaluation scales a matrix by a number.
    constexpr std::uint32_t U = 3, F = 4, P2 = 5, P3 = 6, P4 = 7, M3 = 8, M4 = 9, C = 10;
    // Read as [A - 3][B - 3], with 0 for no result. The order of the operands matters: a colour
    // times a point4 is a colour (row 7, column 4), but a point4 times a colour has no result (row
    // 4, column 7). A matrix3 times a point3 is a point3.
    const std::uint32_t aauiTable[8][8] = {
        {U, F, P2, P3, P4, M3, M4, C}, {F, F, P2, P3, P4, M3, M4, C}, {P2, P2, P2, 0, 0, 0, 0, 0},
        {P3, P3, 0, P3, 0, P3, 0, 0},  {P4, P4, 0, 0, P4, 0, P4, 0},  {M3, M3, 0, P3, 0, M3, 0, 0},
        {M4, M4, 0, 0, P4, 0, M4, C},  {C, C, 0, 0, C, 0, C, C},
    };
    for (std::uint32_t uiA = 3; uiA <= 10; uiA++) {
        for (std::uint32_t uiB = 3; uiB <= 10; uiB++) {
            EXPECT_EQ(NSFParser::GetOperatorResultType(0x10000000, uiA, uiB),
                      aauiTable[uiA - 3][uiB - 3])
                << uiA << " * " << uiB;
        }
    }
}

// Runs through the same 64 type pairs for three operations. Division has a table of its own, while
// addition and subtraction share one.
TEST(NSFOperatorResultTypeTest, DivideAddAndSubtractFollowTheirRules) {
    constexpr std::uint32_t U = 3, F = 4, P2 = 5, P3 = 6, P4 = 7, M3 = 8, M4 = 9, C = 10;
    // Divide: numbers give float; vectors and colours by a number or their own type.
    const std::uint32_t aauiDivide[8][8] = {
        {F, F, 0, 0, 0, 0, 0, 0},    {F, F, 0, 0, 0, 0, 0, 0},    {P2, P2, P2, 0, 0, 0, 0, 0},
        {P3, P3, 0, P3, 0, 0, 0, 0}, {P4, P4, 0, 0, P4, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},    {C, C, 0, 0, 0, 0, 0, C},
    };
    // Add and subtract: uint with uint stays uint; other numbers give float; else the same type.
    const std::uint32_t aauiAdd[8][8] = {
        {U, F, 0, 0, 0, 0, 0, 0},  {F, F, 0, 0, 0, 0, 0, 0},  {0, 0, P2, 0, 0, 0, 0, 0},
        {0, 0, 0, P3, 0, 0, 0, 0}, {0, 0, 0, 0, P4, 0, 0, 0}, {0, 0, 0, 0, 0, M3, 0, 0},
        {0, 0, 0, 0, 0, 0, M4, 0}, {0, 0, 0, 0, 0, 0, 0, C},
    };
    for (std::uint32_t uiA = 3; uiA <= 10; uiA++) {
        for (std::uint32_t uiB = 3; uiB <= 10; uiB++) {
            EXPECT_EQ(NSFParser::GetOperatorResultType(0x20000000, uiA, uiB),
                      aauiDivide[uiA - 3][uiB - 3])
                << uiA << " / " << uiB;
            EXPECT_EQ(NSFParser::GetOperatorResultType(0x30000000, uiA, uiB),
                      aauiAdd[uiA - 3][uiB - 3])
                << uiA << " + " << uiB;
            // Compared with the addition table, so a rule changed for one of the two operations
            // fails here unless the other changes with it.
            EXPECT_EQ(NSFParser::GetOperatorResultType(0x40000000, uiA, uiB),
                      aauiAdd[uiA - 3][uiB - 3])
                << uiA << " - " << uiB;
        }
    }
}

TEST(NSFOperatorResultTypeTest, OtherTypesAndOperationsHaveNoResult) {
    // Values on both sides of the accepted range 3 to 10, with its direct neighbours 2 and 11
    // among them and the largest 32-bit value, which must not pass as a table index.
    const std::uint32_t auiOutside[] = {0, 1, 2, 11, 12, 13, 14, 0xFFFFFFFF};
    const std::uint32_t auiOperations[] = {0x10000000, 0x20000000, 0x30000000, 0x40000000};
    for (std::uint32_t uiOperation : auiOperations) {
        for (std::uint32_t uiOutside : auiOutside) {
            // The other operand is a float, which combines with a float under each of the four
            // operations, so the 0 can come only from the outside type.
            EXPECT_EQ(NSFParser::GetOperatorResultType(uiOperation, uiOutside, 4), 0u);
            EXPECT_EQ(NSFParser::GetOperatorResultType(uiOperation, 4, uiOutside), 0u);
        }
    }
    // The code has to match as a whole: 0x10000001 is refused although its top digit means
    // multiply. A stored extra, which also carries operand positions and modifier bits, therefore
    // cannot be passed in unmasked.
    const std::uint32_t auiOther[] = {0, 0x50000000, 0x10000001, 0xF0000000};
    for (std::uint32_t uiOperation : auiOther) {
        EXPECT_EQ(NSFParser::GetOperatorResultType(uiOperation, 4, 4), 0u) << uiOperation;
    }
}

} // namespace
