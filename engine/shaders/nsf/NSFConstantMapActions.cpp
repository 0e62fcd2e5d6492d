// The actions of constant maps: the entry forms, platform blocks, global attributes taken into
// a map and operators on two entries with their result types.

#include <string>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFActions.h"
#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/NSFParser.h"

namespace {

// The sources of an entry (its flags' high four bits).
constexpr std::uint32_t kSourceMask = 0xF0000000;
// These values are consecutive on purpose: IsOperandSource accepts the range from constant to
// global by comparing the bounds. A new source placed inside that range would become a valid
// operand.
constexpr std::uint32_t kSourceConstant = 0x10000000;
constexpr std::uint32_t kSourceDefined = 0x20000000;
constexpr std::uint32_t kSourceAttribute = 0x30000000;
constexpr std::uint32_t kSourceGlobal = 0x40000000;
constexpr std::uint32_t kSourceOperator = 0x50000000;
constexpr std::uint32_t kSourceObject = 0x60000000;

// The value types of operands and results.
constexpr std::uint32_t kBool = NSBAttributeDesc::ATTRIB_TYPE_BOOL;
// The numeric types run without a gap from uint to colour. The multiply table is indexed by the
// distance from kUInt, and AddType compares against the range from kPoint2 to kColor, so the order
// of the values matters.
constexpr std::uint32_t kString = NSBAttributeDesc::ATTRIB_TYPE_STRING;
constexpr std::uint32_t kUInt = NSBAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT;
constexpr std::uint32_t kFloat = NSBAttributeDesc::ATTRIB_TYPE_FLOAT;
constexpr std::uint32_t kPoint2 = NSBAttributeDesc::ATTRIB_TYPE_POINT2;
constexpr std::uint32_t kPoint3 = NSBAttributeDesc::ATTRIB_TYPE_POINT3;
constexpr std::uint32_t kPoint4 = NSBAttributeDesc::ATTRIB_TYPE_POINT4;
constexpr std::uint32_t kMatrix3 = NSBAttributeDesc::ATTRIB_TYPE_MATRIX3;
constexpr std::uint32_t kMatrix4 = NSBAttributeDesc::ATTRIB_TYPE_MATRIX4;
constexpr std::uint32_t kColor = NSBAttributeDesc::ATTRIB_TYPE_COLOR;
constexpr std::uint32_t kTexture = NSBAttributeDesc::ATTRIB_TYPE_TEXTURE;

// The operations of an operator's extra word.
constexpr std::uint32_t kMultiply = 0x10000000;
constexpr std::uint32_t kDivide = 0x20000000;
constexpr std::uint32_t kAdd = 0x30000000;
constexpr std::uint32_t kSubtract = 0x40000000;

// The largest operand position the extra word holds (12 bits each).
constexpr std::int32_t kMaxOperandPosition = 0xFFF;

// Passed in place of a register number when the entry is to be found by its variable name.
constexpr std::uint32_t kNoRegister = 0xFFFFFFFF;

// Multiply's result types, operand A's type down, B's across, uint (3) to colour (10). A
// matrix3 scaled by a uint stays a matrix3, as the run-time evaluation scales any matrix by a
// number.
constexpr std::uint32_t kMultiplyTypes[8][8] = {
    {kUInt, kFloat, kPoint2, kPoint3, kPoint4, kMatrix3, kMatrix4, kColor},
    {kFloat, kFloat, kPoint2, kPoint3, kPoint4, kMatrix3, kMatrix4, kColor},
    {kPoint2, kPoint2, kPoint2, 0, 0, 0, 0, 0},
    {kPoint3, kPoint3, 0, kPoint3, 0, kPoint3, 0, 0},
    {kPoint4, kPoint4, 0, 0, kPoint4, 0, kPoint4, 0},
    {kMatrix3, kMatrix3, 0, kPoint3, 0, kMatrix3, 0, 0},
    {kMatrix4, kMatrix4, 0, 0, kPoint4, 0, kMatrix4, kColor},
    {kColor, kColor, 0, 0, kColor, 0, kColor, kColor},
};

NSFCompileState& State() {
    return NSFCompileState::Get();
}

bool IsNumber(std::uint32_t uiType) {
    return uiType == kUInt || uiType == kFloat;
}

// Colour counts as a vector here, matrices do not; DivideType therefore gives no result for a
// matrix dividend.
bool IsVector(std::uint32_t uiType) {
    return uiType == kPoint2 || uiType == kPoint3 || uiType == kPoint4 || uiType == kColor;
}

// Two numbers give a float even when both are uint. A vector can be divided by a number or by its
// own type: point3 / float and point3 / point3 are point3, while float / point3 gives 0, meaning
// no result.
std::uint32_t DivideType(std::uint32_t uiA, std::uint32_t uiB) {
    if (IsNumber(uiA) && IsNumber(uiB)) {
        return kFloat;
    }
    return IsVector(uiA) && (IsNumber(uiB) || uiB == uiA) ? uiA : 0;
}

// Serves subtraction as well. Only uint with uint stays uint; a float on either side makes the
// result float. Other operands must be of one type, matrices included, so matrix3 + matrix3 is
// matrix3 but point3 + float gives 0.
std::uint32_t AddType(std::uint32_t uiA, std::uint32_t uiB) {
    if (uiA == kUInt && uiB == kUInt) {
        return kUInt;
    }
    if (IsNumber(uiA) && IsNumber(uiB)) {
        return kFloat;
    }
    return uiA == uiB && uiA >= kPoint2 && uiA <= kColor ? uiA : 0;
}

// AddMapEntry
//   The entry into the current map: its entries list, or inside a platform block the platform
//   lists of the block's flags. False without a map or when the map refuses.
bool AddMapEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                 std::uint32_t uiRegister, std::uint32_t uiCount, const char* pcVariable,
                 std::uint32_t uiSize, std::uint32_t uiStride, const void* pvData, bool bCopy) {
    NSFCompileState& kState = State();
    NSBConstantMap* pkMap = kState.m_pkConstantMap;
    if (!pkMap) {
        return false;
    }
    // The platform flags count only while a block is open. EndPlatformBlock leaves their old value
    // behind, so m_bPlatformBlock has to be tested before they are used.
    if (kState.m_bPlatformBlock) {
        return pkMap->AddPlatformSpecificEntry(kState.m_uiPlatformFlags, pcKey, uiFlags, uiExtra,
                                               uiRegister, uiCount, pcVariable, uiSize, uiStride,
                                               pvData, bCopy);
    }
    return pkMap->AddEntry(pcKey, uiFlags, uiExtra, uiRegister, uiCount, pcVariable, uiSize,
                           uiStride, pvData, bCopy);
}

// RegisterOf
//   The register of an entry form: its number, or none when a variable name finds it.
std::uint32_t RegisterOf(std::int32_t iRegister, const char* pcVariable) {
    // The variable name wins: when one is given, iRegister is ignored.
    return pcVariable ? kNoRegister : static_cast<std::uint32_t>(iRegister);
}

// OperandType
//   The value type of an operand: its flags' low byte, or for an engine-defined value the
//   type of that value (point4 in a pixel map).
std::uint32_t OperandType(const NSBConstantMapEntry& kOperand) {
    // Every source except the engine-defined one is expected to carry its value type in the low
    // byte. AddDefinedEntry and AddBoneMatrixEntry store no type there, so theirs is worked out
    // from the key below.
    if ((kOperand.GetFlags() & kSourceMask) != kSourceDefined) {
        return kOperand.GetFlags() & 0xFF;
    }
    // This relies on the flag BeginConstantMap set for the map now open, and it comes first, so in
    // a pixel map the key is not looked up at all.
    if (State().m_bPixelConstantMap) {
        return kPoint4;
    }
    std::uint32_t uiId = 0;
    std::uint32_t uiRegisters = 0;
    // A key the engine does not know yields 0, which IsOperandType then refuses.
    return NiD3DShaderConstantMap::LookUpPredefinedMapping(kOperand.GetKey(), uiId, uiRegisters)
               ? NiD3DShaderConstantMap::PredefinedType(uiId, uiRegisters)
               : 0;
}

// Operator results and object properties lie above this range and are refused, so one CM_Operator
// entry cannot be the operand of another.
bool IsOperandSource(const NSBConstantMapEntry& kOperand) {
    const std::uint32_t uiSource = kOperand.GetFlags() & kSourceMask;
    return uiSource >= kSourceConstant && uiSource <= kSourceGlobal;
}

// Type 0 stands for an unknown type, as left by an attribute entry whose name was not found.
bool IsOperandType(std::uint32_t uiType) {
    return uiType != 0 && uiType != kBool && uiType != kString && uiType != kTexture;
}

// OperatorFails
//   The error of a failed operator step; false.
bool OperatorFails(const char* pcMessage) {
    // Gives the exact cause of the failure. AddOperatorEntry then reports a general error of its
    // own, so one failed operator produces two reports.
    NSFParser::ReportParseError(pcMessage);
    return false;
}

// FetchGlobalValue
//   The value of a global attribute of a type the map takes, into pvValue (64 bytes), with
//   its size; false for another type.
bool FetchGlobalValue(const NSBAttributeDesc& kDesc, void* pvValue, std::uint32_t& uiSize) {
    // The caller's buffer must be aligned for floats and hold 64 bytes, the size of the largest
    // type, matrix4. uiSize has a meaning only when the result is true, since it is set before the
    // value is fetched.
    float* pfValue = static_cast<float*>(pvValue);
    switch (kDesc.GetType()) {
    // A bool is stored as a single byte of 1 or 0, not as a four-byte number.
    case kBool: {
        bool bValue = false;
        kDesc.GetValue_Bool(bValue);
        *static_cast<std::uint8_t*>(pvValue) = bValue ? 1 : 0;
        uiSize = 1;
        return true;
    }
    case kUInt:
        uiSize = 4;
        return kDesc.GetValue_UnsignedInt(*static_cast<std::uint32_t*>(pvValue));
    case kFloat:
        uiSize = 4;
        return kDesc.GetValue_Float(*pfValue);
    case kPoint2:
        uiSize = 8;
        return kDesc.GetValue_Point2(pfValue);
    case kPoint3:
        uiSize = 12;
        return kDesc.GetValue_Point3(pfValue);
    case kPoint4:
        uiSize = 16;
        return kDesc.GetValue_Point4(pfValue);
    case kMatrix3:
        uiSize = 36;
        return kDesc.GetValue_Matrix3(pfValue);
    case kMatrix4:
        uiSize = 64;
        return kDesc.GetValue_Matrix4(pfValue, 64);
    case kColor:
        uiSize = 16;
        return kDesc.GetValue_Color(pfValue);
    // Strings and textures end here, as they have no numeric form to put into registers.
    default:
        return false;
    }
}

} // namespace

// The shader's own attributes are searched before its global ones, so an own attribute hides a
// global one of the same name. The result is 0 for an empty name, an unknown name, or when there
// is no current shader.
std::uint32_t NSFParser::GetAttributeType(const char* pcName) {
    NSBShader* pkShader = State().m_pkShader;
    if (!pcName || !*pcName || !pkShader) {
        return 0;
    }
    const NSBAttributeDesc* pkDesc = pkShader->GetAttributeTable()->GetAttributeByName(pcName);
    if (!pkDesc) {
        pkDesc = pkShader->GetGlobalAttributeTable()->GetAttributeByName(pcName);
    }
    return pkDesc ? pkDesc->GetType() : 0;
}

bool NSFParser::AddGlobalAttributeToConstantMap(const char* pcName, std::uint32_t uiRegister,
                                                std::uint32_t uiCount) {
    // Needs both an open map and a current shader. AddGlobalEntry turns a false result into a
    // counted error.
    NSBShader* pkShader = State().m_pkShader;
    if (!State().m_pkConstantMap || !pkShader) {
        return false;
    }
    const NSBAttributeDesc* pkDesc =
        pkShader->GetGlobalAttributeTable()->GetAttributeByName(pcName);
    // A name absent from the global table adds no entry but still counts as success, so the caller
    // reports nothing.
    if (!pkDesc) {
        return true;
    }
    // Sixteen floats make the 64 bytes FetchGlobalValue may write.
    float afValue[16] = {};
    std::uint32_t uiSize = 0;
    if (!FetchGlobalValue(*pkDesc, afValue, uiSize)) {
        return false;
    }
    // The type goes into the low byte, where OperandType finds it later: a global point3 (type 6)
    // gets the flags 0x40000006 with size and stride 12. bCopy is true because afValue ends with
    // this call.
    return AddMapEntry(pcName, kSourceGlobal | pkDesc->GetType(), 0, uiRegister, uiCount, nullptr,
                       uiSize, uiSize, afValue, true);
}

// Builds an entry that refers to its two operands by their positions in the current map, so both
// must have been added before it. The checks run from existence through source and position to
// type, and the first that fails names the cause; nothing is added unless all pass.
bool NSFParser::SetupOperatorEntry(const char* pcKey, std::uint32_t uiRegister,
                                   std::uint32_t uiCount, const char* pcOperandA,
                                   std::uint32_t uiOperation, const char* pcOperandB, bool bInverse,
                                   bool bTranspose) {
    const NSBConstantMap* pkMap = State().m_pkConstantMap;
    if (!pkMap) {
        return false;
    }
    const NSBConstantMapEntry* pkA = pkMap->GetEntry(pcOperandA);
    const NSBConstantMapEntry* pkB = pkMap->GetEntry(pcOperandB);
    if (!pkA || !pkB) {
        return OperatorFails("CM_Operator operand not found\n");
    }
    if (!IsOperandSource(*pkA) || !IsOperandSource(*pkB)) {
        return OperatorFails("CM_Operator operand INVALID TYPE\n");
    }
    // The positions, not the keys, go into the extra word. One above 4095 would spill out of its
    // 12 bits into the neighbouring field, hence the upper limit.
    const std::int32_t iA = pkMap->GetEntryIndex(pcOperandA);
    const std::int32_t iB = pkMap->GetEntryIndex(pcOperandB);
    if (iA < 0 || iB < 0 || iA > kMaxOperandPosition || iB > kMaxOperandPosition) {
        return OperatorFails("CM_Operator operand INVALID INDEX\n");
    }
    const std::uint32_t uiTypeA = OperandType(*pkA);
    const std::uint32_t uiTypeB = OperandType(*pkB);
    if (!IsOperandType(uiTypeA) || !IsOperandType(uiTypeB)) {
        return OperatorFails("Invalid Operator Type");
    }
    // Each operand may be valid alone and the pair still have no result, such as point2 times
    // point3.
    const std::uint32_t uiResult = GetOperatorResultType(uiOperation, uiTypeA, uiTypeB);
    if (uiResult == 0) {
        return OperatorFails("Invalid Operator - Result was invalid");
    }
    // Multiplying the entry at position 2 (A) by the one at position 5 (B) with transpose gives
    // 0x10000000 | 0x5000 | 0x2 | 0x02000000 = 0x12005002.
    const std::uint32_t uiExtra = uiOperation | (static_cast<std::uint32_t>(iB) << 12) |
                                  static_cast<std::uint32_t>(iA) | (bTranspose ? 0x02000000 : 0) |
                                  (bInverse ? 0x01000000 : 0);
    // The entry carries no data, only the result type in its low byte and the operand positions in
    // the extra word.
    return AddMapEntry(pcKey, kSourceOperator | uiResult, uiExtra, uiRegister, uiCount, nullptr, 0,
                       0, nullptr, false);
}

// Gives the type an operation produces, or 0 when the operands do not fit it or the operation is
// unknown. The order of operands matters for multiply and divide.
std::uint32_t NSFParser::GetOperatorResultType(std::uint32_t uiOperation, std::uint32_t uiTypeA,
                                               std::uint32_t uiTypeB) {
    // Keeps both table indices below within 0 to 7; without it a bool or texture type would read
    // outside the table.
    if (uiTypeA < kUInt || uiTypeA > kColor || uiTypeB < kUInt || uiTypeB > kColor) {
        return 0;
    }
    switch (uiOperation) {
    case kMultiply:
        // For matrix3 (8) times point3 (6) this reads row 5, column 3, which holds point3.
        return kMultiplyTypes[uiTypeA - kUInt][uiTypeB - kUInt];
    case kDivide:
        return DivideType(uiTypeA, uiTypeB);
    case kAdd:
    case kSubtract:
        return AddType(uiTypeA, uiTypeB);
    default:
        return 0;
    }
}

namespace NSFActions {

// An open pass takes precedence over its implementation, so the same block fills a different map
// depending on where it stands. The pixel flag is kept beside the map because OperandType needs it
// for engine-defined operands.
void BeginConstantMap(bool bPixel) {
    NSFCompileState& kState = State();
    kState.m_bPixelConstantMap = bPixel;
    if (kState.m_pkPass) {
        kState.m_pkConstantMap = bPixel ? kState.m_pkPass->GetPixelConstantMap()
                                        : kState.m_pkPass->GetVertexConstantMap();
    } else if (kState.m_pkImplementation) {
        kState.m_pkConstantMap = bPixel ? kState.m_pkImplementation->GetPixelConstantMap()
                                        : kState.m_pkImplementation->GetVertexConstantMap();
    } else {
        // With no map open, AddMapEntry refuses whatever follows, and the operator and global
        // steps fail.
        kState.m_pkConstantMap = nullptr;
    }
}

// Later entries are refused until the next BeginConstantMap. The pixel flag keeps its value, which
// matters only while a map is open.
void EndConstantMap() {
    State().m_pkConstantMap = nullptr;
}

// A nested block is reported but still takes effect: its flags replace the outer ones. Blocks are
// not stacked, so the first EndPlatformBlock closes both, and entries after it go to the ordinary
// list.
void BeginPlatformBlock(std::uint32_t uiFlags) {
    NSFCompileState& kState = State();
    if (kState.m_bPlatformBlock) {
        NSFParser::ReportParseError("Syntax Error: Embedded ConstantMap Platform-block");
    }
    kState.m_bPlatformBlock = true;
    kState.m_uiPlatformFlags = uiFlags;
}

void EndPlatformBlock() {
    State().m_bPlatformBlock = false;
}

// No value type is recorded in the flags, and the register count is passed as 0. iExtra goes
// unchanged into the extra word.
void AddDefinedEntry(const char* pcKey, std::int32_t iRegister, const char* pcVariable,
                     std::int32_t iExtra) {
    AddMapEntry(pcKey, kSourceDefined, static_cast<std::uint32_t>(iExtra),
                RegisterOf(iRegister, pcVariable), 0, pcVariable, 0, 0, nullptr, false);
}

// The extra word packs the bone count above the first bone, and the register count is rows times
// bones. For BONE_MATRIX4 with 20 bones from bone 4, that is 0x00140004 and 80 registers. The
// first bone must fit in 16 bits, or it would run into the count.
void AddBoneMatrixEntry(BoneMatrix eMatrix, std::int32_t iRegister, const char* pcVariable,
                        std::int32_t iFirstBone, std::int32_t iBones) {
    // Indexed by BoneMatrix, so the keys must stay in the order of that enum.
    static const char* const apcKeys[] = {"BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3",
                                          "SkinBoneMatrix4"};
    const bool bFourRows = eMatrix == BONE_MATRIX4 || eMatrix == SKIN_BONE_MATRIX4;
    const bool bSkin = eMatrix == SKIN_BONE_MATRIX3 || eMatrix == SKIN_BONE_MATRIX4;
    const std::uint32_t uiRows = bFourRows ? 4 : 3;
    const std::uint32_t uiBones = static_cast<std::uint32_t>(iBones);
    AddMapEntry(
        apcKeys[eMatrix], kSourceDefined, (uiBones << 16) | static_cast<std::uint32_t>(iFirstBone),
        RegisterOf(iRegister, pcVariable), uiRows * uiBones, pcVariable, 0, 0, nullptr, false);
    // The requirements are set whether or not the map took the entry. They belong to the
    // implementation even when the map is that of a pass.
    if (NSBImplementation* pkImplementation = State().m_pkImplementation) {
        NSBRequirements* pkRequirements = pkImplementation->GetRequirements();
        pkRequirements->SetBoneMatrixRegisters(uiRows);
        pkRequirements->SetBoneCalcMethod(bSkin ? 0 : 1);
    }
}

// Looks the object up in the shader's table, checks that the mapping suits the object's type, and
// adds the entry under a key made of both names. Either failure is reported without being counted
// as an error, and the entry is left out.
void AddObjectEntry(const char* pcObject, const char* pcMapping, std::int32_t iRegister,
                    const char* pcVariable) {
    NSBShader* pkShader = State().m_pkShader;
    if (!pkShader || !State().m_pkConstantMap) {
        return;
    }
    const NSBShader::ObjectEntry* pkObject = pkShader->FindObject(pcObject);
    if (!pkObject) {
        NiShaderFactory::ReportError(1, false,
                                     "* PARSE ERROR: %s\n    GetObjectByName at line %d\n"
                                     "    Local name = %s\n",
                                     NSFFileName(), NSFLine(), pcObject);
        return;
    }
    // The mapping must be a known name and must also fit the type of this object. uiMapping serves
    // only this check; the entry itself keeps the mapping as text in its key.
    std::uint32_t uiMapping = 0;
    if (!NiD3DShaderConstantMap::LookUpObjectMapping(pcMapping, uiMapping) ||
        !NiD3DShaderConstantMap::IsValidObjectType(uiMapping, pkObject->m_uiType)) {
        NiShaderFactory::ReportError(1, false,
                                     pcVariable ? "* PARSE ERROR: %s\n    IsObjectMappingValidFor"
                                                  "Type at line %d\n    Local name = %s\n"
                                                  "    Object mapping = %s\n"
                                                : "* PARSE ERROR: %s\n    IsObjectMappingValidFor"
                                                  "Type at line %d\n    Object name = %s\n"
                                                  "    Object mapping = %s\n",
                                     NSFFileName(), NSFLine(), pcObject, pcMapping);
        return;
    }
    // Joining both names keeps the same property of two objects apart: mapping Dir of object Sun
    // becomes Dir@@Sun.
    const std::string kKey = std::string(pcMapping) + "@@" + pcObject;
    // Multiplying by 256 puts the object type above the low byte that holds value types elsewhere:
    // type 2 gives 0x60000200. The object's index travels in the extra word.
    AddMapEntry(kKey.c_str(), kSourceObject | (pkObject->m_uiType * 256), pkObject->m_uiIndex,
                RegisterOf(iRegister, pcVariable), 0, pcVariable, 0, 0, nullptr, false);
}

// The attribute should be declared before the map that uses it, since its type is looked up now.
// An unknown name leaves type 0 and is not reported here.
void AddAttributeEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                       std::int32_t iExtra) {
    AddMapEntry(pcKey, kSourceAttribute | NSFParser::GetAttributeType(pcKey),
                static_cast<std::uint32_t>(iExtra), static_cast<std::uint32_t>(iRegister),
                static_cast<std::uint32_t>(iCount), nullptr, 0, 0, nullptr, false);
}

// The size is four bytes a float with a stride of 4, so 16 floats pass 64 bytes. bCopy is true
// because the data lies in the shared float list, which is cleared straight afterwards.
void AddConstantEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                      std::uint32_t uiFloats) {
    NSFValueList& kFloats = State().m_kFloats;
    AddMapEntry(pcKey, kSourceConstant, 0, static_cast<std::uint32_t>(iRegister),
                static_cast<std::uint32_t>(iCount), nullptr, 4 * uiFloats, 4,
                kFloats.Last(uiFloats), true);
    // Emptying the list even when the map refused the entry keeps these floats out of the next
    // construct's values.
    kFloats.Empty();
}

// Fails without a map or shader, for a global whose type has no register form, or when the map
// refuses the entry.
bool AddGlobalEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount) {
    if (NSFParser::AddGlobalAttributeToConstantMap(pcKey, static_cast<std::uint32_t>(iRegister),
                                                   static_cast<std::uint32_t>(iCount))) {
        return true;
    }
    NSFParser::ReportParseError("Syntax Error: AddGlobalAttributeToConstantMap!");
    return false;
}

bool AddOperatorEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                      const char* pcOperandA, std::uint32_t uiOperation, const char* pcOperandB,
                      bool bInverse, bool bTranspose) {
    if (NSFParser::SetupOperatorEntry(pcKey, static_cast<std::uint32_t>(iRegister),
                                      static_cast<std::uint32_t>(iCount), pcOperandA, uiOperation,
                                      pcOperandB, bInverse, bTranspose)) {
        return true;
    }
    // Also reached when no map is open or the map refuses the entry, cases in which
    // SetupOperatorEntry itself reports nothing.
    NSFParser::ReportParseError("Syntax Error: SetupOperatorEntry!");
    return false;
}

} // namespace NSFActions
