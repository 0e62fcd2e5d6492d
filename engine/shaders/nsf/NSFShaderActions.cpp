// The actions of shaders, attributes, objects and packing definitions.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFActions.h"
#include "engine/shaders/nsf/NSFCompileState.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/NSFScanner.h"

namespace {

// The longest description kept when quoted texts are joined.
constexpr std::size_t kMaxDescription = 6143;

// The actions share this one state. A Begin action points it at a target, the entry actions write
// to that target, and the End action sets the pointer back to null. An entry that finds no target
// does nothing and reports nothing.
NSFCompileState& State() {
    return NSFCompileState::Get();
}

// TruncateToUnsigned
//   A float bound of an unsigned attribute, truncated toward zero (negative values wrap as
//   their 32-bit integers do; values outside the 64-bit range and NaN are held at its ends).
std::uint32_t TruncateToUnsigned(float fValue) {
    // std::clamp passes NaN through, as its comparisons are false, and converting NaN to an
    // integer is undefined, so NaN is answered with 0 first.
    if (std::isnan(fValue)) {
        return 0;
    }
    const double dValue = std::trunc(static_cast<double>(fValue));
    // A little below 2^63 (about 9.22e18), so a clamped value of either sign converts to 64 bits.
    // The largest std::int64_t would round up to 2^63 as a double and be one too many.
    constexpr double kLimit = 9.0e18;
    const std::int64_t iValue = static_cast<std::int64_t>(std::clamp(dValue, -kLimit, kLimit));
    // Keeps the low 32 bits: -1.5 is truncated to -1 and gives 4294967295, and 5.0e9 gives
    // 705032704.
    return static_cast<std::uint32_t>(iValue);
}

// ReportAttributeRefused
//   An attribute the table already holds.
void ReportAttributeRefused(const char* pcOperation, const char* pcName) {
    NiShaderFactory::ReportError(1, true,
                                 "* PARSE ERROR: %s\n    %s at line %d\n    Desc name = %s\n",
                                 NSFFileName(), pcOperation, NSFLine(), pcName);
}

// UsesRange
//   Whether the attribute being added takes the range read with it.
bool UsesRange() {
    // A range read with a global attribute is dropped here: the entry is added as if it had none.
    return State().m_bRanged && !State().m_bGlobalAttributes;
}

// Null when no range applies, so code that reads an element must ask UsesRange first. The list is
// read from its start, so it must hold this attribute's bounds alone; values left from an earlier
// attribute would be taken in their place.
const float* LowBounds() {
    return UsesRange() ? State().m_kLowBounds.Data() : nullptr;
}

const float* HighBounds() {
    return UsesRange() ? State().m_kHighBounds.Data() : nullptr;
}

} // namespace

namespace NSFActions {

void BeginShader(const char* pcName) {
    NSFCompileState& kState = State();
    // Must come before the pointers below are set, so that clearing the last shader's state cannot
    // touch the new one's.
    kState.ClearForShader();
    kState.m_pkHolder = NSFAddShaderHolder();
    kState.m_pkShader = kState.m_pkHolder->GetShader();
    kState.m_pkShader->SetName(pcName);
    kState.m_uiImplementationCount = 0;
}

void SetShaderDescription(const char* pcDescription) {
    if (State().m_pkShader) {
        State().m_pkShader->SetDescription(pcDescription ? pcDescription : "");
    }
}

// From here the actions that test m_pkShader do nothing until the next BeginShader.
void EndShader() {
    State().m_pkHolder = nullptr;
    State().m_pkShader = nullptr;
}

// Appends in place, so the buffer of pcFirst must have room for kMaxDescription characters and the
// terminator. The caller goes on with the returned pointer only: pcNext is released, except when
// pcFirst is null and pcNext itself is handed back.
char* JoinDescription(char* pcFirst, char* pcNext) {
    if (!pcFirst) {
        return pcNext;
    }
    const std::size_t uiLength = std::strlen(pcFirst);
    // At or over the limit nothing is appended, which also keeps the subtraction below from
    // wrapping.
    if (pcNext && uiLength < kMaxDescription) {
        // With 6140 characters held and 10 to add, only 3 are copied and the terminator goes to
        // index 6143.
        const std::size_t uiAdded = std::min(std::strlen(pcNext), kMaxDescription - uiLength);
        std::memcpy(pcFirst + uiLength, pcNext, uiAdded);
        pcFirst[uiLength + uiAdded] = '\0';
    }
    NSFScanner::FreeText(pcNext);
    return pcFirst;
}

void AddFloatValue(float fValue) {
    State().m_kFloats.Add(fValue);
}

void EmptyValueLists() {
    State().EmptyValueLists();
}

void BeginAttributes(bool bGlobal) {
    NSFCompileState& kState = State();
    if (kState.m_pkShader) {
        kState.m_pkAttribTable = bGlobal ? kState.m_pkShader->GetGlobalAttributeTable()
                                         : kState.m_pkShader->GetAttributeTable();
    }
    // Set even without a shader; UsesRange reads it to keep ranges out of the global table.
    kState.m_bGlobalAttributes = bGlobal;
}

void EndAttributes() {
    State().m_pkAttribTable = nullptr;
}

void SetNoRange() {
    // Bounds already stored stay in their lists, but UsesRange now hides them, so the attribute
    // gets zero or null bounds.
    State().m_bRanged = false;
}

void SetRangeBounds(float fLow, float fHigh) {
    State().m_kLowBounds.Add(fLow);
    State().m_kHighBounds.Add(fHigh);
    State().m_bRanged = true;
}

// Takes a bound of several floats off the end of the value list. With 5, 0, 1 in the list and a
// count of 2, the bounds receive 0 and 1 and the 5 stays. A bound left behind would be taken for
// the attribute's value, which is also read from the end.
void MoveRangeGroup(bool bHigh, std::uint32_t uiCount) {
    NSFCompileState& kState = State();
    NSFValueList& kBounds = bHigh ? kState.m_kHighBounds : kState.m_kLowBounds;
    const float* pfGroup = kState.m_kFloats.Last(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kBounds.Add(pfGroup[ui]);
    }
    // Only after the copy, because pfGroup was obtained from this list.
    kState.m_kFloats.RemoveLast(uiCount);
    // The low group alone does not make a range; the flag waits for the high group.
    if (bHigh) {
        kState.m_bRanged = true;
    }
}

void AddAttributeBool(const char* pcName, bool bHidden, bool bValue) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (pkTable && !pkTable->AddAttribDesc_Bool(pcName, nullptr, bHidden, bValue)) {
        ReportAttributeRefused("AddAttribDesc_Bool", pcName);
    }
}

void AddAttributeUnsignedInt(const char* pcName, bool bHidden, std::int32_t iValue) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (!pkTable) {
        return;
    }
    // UsesRange is tested before the bound is read, since LowBounds returns null without a range.
    // An attribute with no range passes 0 for both ends.
    const std::uint32_t uiLow = UsesRange() ? TruncateToUnsigned(LowBounds()[0]) : 0;
    const std::uint32_t uiHigh = UsesRange() ? TruncateToUnsigned(HighBounds()[0]) : 0;
    if (!pkTable->AddAttribDesc_UnsignedInt(pcName, nullptr, bHidden,
                                            static_cast<std::uint32_t>(iValue), uiLow, uiHigh)) {
        ReportAttributeRefused("AddAttribDesc_UnsignedInt", pcName);
    }
}

void AddAttributeFloat(const char* pcName, bool bHidden, float fValue) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (!pkTable) {
        return;
    }
    const float fLow = UsesRange() ? LowBounds()[0] : 0.0f;
    const float fHigh = UsesRange() ? HighBounds()[0] : 0.0f;
    if (!pkTable->AddAttribDesc_Float(pcName, nullptr, bHidden, fValue, fLow, fHigh)) {
        ReportAttributeRefused("AddAttribDesc_Float", pcName);
    }
}

void AddAttributePoint(const char* pcName, bool bHidden, std::uint32_t uiCount) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (!pkTable) {
        return;
    }
    const float* pfValue = State().m_kFloats.Last(uiCount);
    bool bAdded = false;
    const char* pcOperation = "AddAttribDesc_Point2";
    if (uiCount == 2) {
        bAdded = pkTable->AddAttribDesc_Point2(pcName, nullptr, bHidden, pfValue, LowBounds(),
                                               HighBounds());
    } else if (uiCount == 3) {
        pcOperation = "AddAttribDesc_Point3";
        bAdded = pkTable->AddAttribDesc_Point3(pcName, nullptr, bHidden, pfValue, LowBounds(),
                                               HighBounds());
    } else {
        // Any count other than 2 or 3 is handled as four floats, so callers must pass 4 here.
        pcOperation = "AddAttribDesc_Point4";
        bAdded = pkTable->AddAttribDesc_Point4(pcName, nullptr, bHidden, pfValue, LowBounds(),
                                               HighBounds());
    }
    if (!bAdded) {
        ReportAttributeRefused(pcOperation, pcName);
    }
}

void AddAttributeMatrix3(const char* pcName, bool bHidden) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    // Matrices take no bounds, so a range read with one has no effect; the nine floats are the
    // last ones read.
    if (pkTable &&
        !pkTable->AddAttribDesc_Matrix3(pcName, nullptr, bHidden, State().m_kFloats.Last(9))) {
        ReportAttributeRefused("AddAttribDesc_Matrix3", pcName);
    }
}

void AddAttributeTransform(const char* pcName, bool bHidden) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (pkTable &&
        !pkTable->AddAttribDesc_Matrix4(pcName, nullptr, bHidden, State().m_kFloats.Last(16))) {
        ReportAttributeRefused("AddAttribDesc_Matrix4", pcName);
    }
}

void AddAttributeColor(const char* pcName, bool bHidden, std::uint32_t uiCount) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (!pkTable) {
        return;
    }
    const float* pfValue = State().m_kFloats.Last(uiCount);
    // Only the four-float form goes to AddAttribDesc_ColorA; a count other than 3 is treated as
    // that form.
    if (uiCount == 3) {
        if (!pkTable->AddAttribDesc_Color(pcName, nullptr, bHidden, pfValue, LowBounds(),
                                          HighBounds())) {
            ReportAttributeRefused("AddAttribDesc_Color", pcName);
        }
    } else if (!pkTable->AddAttribDesc_ColorA(pcName, nullptr, bHidden, pfValue, LowBounds(),
                                              HighBounds())) {
        ReportAttributeRefused("AddAttribDesc_ColorA", pcName);
    }
}

void AddAttributeTexture(const char* pcName, bool bHidden, std::int32_t iSlot,
                         const char* pcFileName) {
    NSBAttributeTable* pkTable = State().m_pkAttribTable;
    if (pkTable &&
        !pkTable->AddAttribDesc_Texture(pcName, nullptr, bHidden, static_cast<std::uint32_t>(iSlot),
                                        pcFileName ? pcFileName : "")) {
        ReportAttributeRefused("AddAttribDesc_Texture", pcName);
    }
}

void BeginObjects() {
    // The shader itself serves as the object table. With no current shader this stores null and
    // AddObject skips its entries.
    State().m_pkObjectTable = State().m_pkShader;
}

void EndObjects() {
    State().m_pkObjectTable = nullptr;
}

void AddObject(std::uint32_t uiKind, std::int32_t iIndex, const char* pcName) {
    NSBShader* pkTable = State().m_pkObjectTable;
    if (pkTable && !pkTable->AddObject(pcName, uiKind, static_cast<std::uint32_t>(iIndex))) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    AddObject at line %d\n"
                                     "    Object name = %s\n",
                                     NSFFileName(), NSFLine(), pcName);
    }
}

void BeginPackingDef(const char* pcName) {
    NSFCompileState& kState = State();
    if (kState.m_pkShader) {
        kState.m_pkPackingDef = kState.m_pkShader->GetPackingDef(pcName, true);
    }
    // Each definition starts without the fixed-function setting, whatever the one before it chose.
    kState.m_bFixedFunction = false;
}

void EndPackingDef() {
    State().m_pkPackingDef = nullptr;
}

void SetPackingStream(std::int32_t iStream) {
    // Stays in force for the AddPackingEntry calls that follow, until another stream is set.
    State().m_uiStream = static_cast<std::uint32_t>(iStream);
}

void SetPackingFixedFunction(bool bFixedFunction) {
    State().m_bFixedFunction = bFixedFunction;
    if (State().m_pkPackingDef) {
        State().m_pkPackingDef->SetFixedFunction(bFixedFunction);
    }
}

void AddPackingEntry(std::uint32_t uiInput, std::int32_t iRegister, std::uint32_t uiType,
                     std::uint32_t uiTesselator, std::uint32_t uiUsage, std::int32_t iUsageIndex) {
    NSBPackingDef* pkDef = State().m_pkPackingDef;
    // The register goes before the input here, the reverse of this function's parameters. Both are
    // 32-bit integers, so the compiler would not notice them swapped.
    if (pkDef && !pkDef->AddPackingEntry(State().m_uiStream, static_cast<std::uint32_t>(iRegister),
                                         uiInput, uiType, uiTesselator, uiUsage,
                                         static_cast<std::uint32_t>(iUsageIndex))) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    PackingDefinition failed "
                                     "AddPackingEntry\n    at line %d\n",
                                     NSFFileName(), NSFLine());
    }
}

void UsePackingDef(const char* pcName) {
    NSFCompileState& kState = State();
    if (!kState.m_pkShader) {
        return;
    }
    // A definition must already be in the shader when it is used: a null result is reported as not
    // found and the implementation is left unchanged.
    if (!kState.m_pkShader->GetPackingDef(pcName, false)) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    PackingDefinition %s\n    at line "
                                     "%d\n    NOT FOUND!\n",
                                     NSFFileName(), pcName, NSFLine());
    } else if (kState.m_pkImplementation) {
        // Recorded by name. Outside an implementation the call merely checks that the definition
        // exists.
        kState.m_pkImplementation->SetPackingDef(pcName);
    }
}

} // namespace NSFActions
