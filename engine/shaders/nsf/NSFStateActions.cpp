// The actions of render states, texture-stage states, stage textures and transforms, and
// sampler states: each entry builds the pending state, which its end records in the group.

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFActions.h"
#include "engine/shaders/nsf/NSFCompileState.h"

namespace {

// The bits of a stage's texture-flags word that say where its texture comes from.
constexpr std::uint32_t kTextureSourceMask = 0x0FF00000;
// This bit and kShaderMap lie inside kTextureSourceMask, so choosing one source clears the other.
// kTexCoordFromMap lies outside it and survives a change of source.
constexpr std::uint32_t kDecalMap = 0x1000000;
constexpr std::uint32_t kShaderMap = 0x2000000;
// The texture-coordinate index is taken from the texture map.
constexpr std::uint32_t kTexCoordFromMap = 0x10000000;

// The texture-stage states the entries set.
constexpr std::uint32_t kTexCoordIndex = 15;
constexpr std::uint32_t kTextureTransformFlags = 16;

// The texture-transform sources.
constexpr std::uint32_t kTransformGlobal = 0x10000000;
// The transform sources go into the stage's transform flags, a different word from its texture
// flags, so kTransformGlobal does not clash with kTexCoordFromMap although their values are equal.
constexpr std::uint32_t kTransformConstant = 0x20000000;

// The sampler value that is none, or taken from the texture map.
constexpr std::uint32_t kNoValue = 0x7FFFFFFF;
// Matches the position of TSAMP_ADDRESSW in the table of SamplerStateName.
constexpr std::uint32_t kSamplerAddressW = 2;

NSFCompileState& State() {
    return NSFCompileState::Get();
}

// SamplerStateName
//   The name of an address or filter sampler state in the warnings.
const char* SamplerStateName(std::uint32_t uiState) {
    static const char* const apcNames[] = {
        "TSAMP_ADDRESSU",  "TSAMP_ADDRESSV",  "TSAMP_ADDRESSW", "TSAMP_BORDERCOLOR",
        "TSAMP_MAGFILTER", "TSAMP_MINFILTER", "TSAMP_MIPFILTER"};
    // The table covers states 0 to 6 in order; any other number yields an empty name instead of a
    // read past the end.
    return uiState < sizeof(apcNames) / sizeof(apcNames[0]) ? apcNames[uiState] : "";
}

// LookUpRenderState
//   The engine index of a render-state name; false, after the report and with the entry
//   recording nothing, for an unknown or deprecated name.
bool LookUpRenderState(const char* pcState, std::uint32_t& uiState) {
    uiState = NSBRenderStates::LookupRenderState(pcState);
    if (uiState == NSBRenderStates::NSB_RS_INVALID) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    InvalidRenderState (%s)\n    at line "
                                     "%d\n",
                                     NSFFileName(), pcState, NSFLine());
    } else if (uiState == NSBRenderStates::NSB_RS_DEPRECATED) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE WARNING: %s\n    DeprecatedRenderState (%s)\n    at "
                                     "line %d\n",
                                     NSFFileName(), pcState, NSFLine());
    } else {
        return true;
    }
    // The state of an earlier entry may still be pending and valid. Without this, the end of the
    // refused entry would record that older state again.
    NSFActions::ClearPendingState();
    return false;
}

// Apply
//   The pending state into the group when it is valid.
void Apply(NSBStateGroup* pkGroup, bool bSave, bool bUseMapValue) {
    const NSFPendingState& kPending = State().m_kPending;
    // Recording does not make the pending state invalid, so every entry has to set or clear it
    // before its Apply call. A missing group drops the state without a report.
    if (kPending.m_bValid && pkGroup) {
        pkGroup->SetState(kPending.m_uiState, kPending.m_uiValue, bSave, bUseMapValue);
    }
}

// SetTextureSource
//   The stage's texture source bits replaced by uiSource, the other bits kept.
void SetTextureSource(std::uint32_t uiSource) {
    if (NSBTextureStage* pkStage = State().m_pkStage) {
        // With flags 0x11000000 and uiSource 0x02000003 the result is 0x12000003: the decal source
        // gives way to the shader map and the coordinate bit remains.
        pkStage->SetTextureFlags((pkStage->GetTextureFlags() & ~kTextureSourceMask) | uiSource);
    }
}

// SetStageTextureObject
//   The stage's texture from a scene object of the shader (a texture effect).
void SetStageTextureObject(const char* pcName) {
    // Needs a current shader; SetStageTextureAttribute has checked for one before it calls this.
    const NSBShader::ObjectEntry* pkObject = State().m_pkShader->FindObject(pcName);
    if (!pkObject) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    TextureNotFound at line %d\n"
                                     "    Attribute/Object name = %s\n",
                                     NSFFileName(), NSFLine(), pcName);
    } else if (pkObject->m_uiType < 5 || pkObject->m_uiType > 8) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    InvalidObjectType at line %d\n"
                                     "    Object name = %s\n",
                                     NSFFileName(), NSFLine(), pcName);
    } else if (State().m_pkStage) {
        // Packs the type into the high byte and the index into the low one: type 6 with index 2
        // gives 1538 (0x602).
        State().m_pkStage->SetObjTextureFlags(
            static_cast<std::uint16_t>(pkObject->m_uiType * 256 + pkObject->m_uiIndex));
    }
}

} // namespace

namespace NSFActions {

void BeginRenderStates() {
    NSFCompileState& kState = State();
    // An open pass takes precedence over its implementation, so states go to the implementation's
    // group only when no pass is current. With neither, the group is null and ApplyRenderState
    // records nothing.
    if (kState.m_pkPass) {
        kState.m_pkRenderStateGroup = kState.m_pkPass->GetRenderStateGroup();
    } else if (kState.m_pkImplementation) {
        kState.m_pkRenderStateGroup = kState.m_pkImplementation->GetRenderStateGroup();
    } else {
        kState.m_pkRenderStateGroup = nullptr;
    }
}

void EndRenderStates() {
    State().m_pkRenderStateGroup = nullptr;
}

void SetRenderStateNumber(const char* pcState, std::uint32_t uiValue) {
    std::uint32_t uiState = 0;
    if (LookUpRenderState(pcState, uiState)) {
        SetPendingState(uiState, uiValue);
    }
}

void SetRenderStateWord(const char* pcState, const char* pcValue) {
    std::uint32_t uiState = 0;
    if (!LookUpRenderState(pcState, uiState)) {
        return;
    }
    std::uint32_t uiValue = 0;
    // The word is looked up for this particular state, so the state's name has to be resolved
    // first.
    if (NSBRenderStates::LookupRenderStateValue(uiState, pcValue, uiValue)) {
        SetPendingState(uiState, uiValue);
        return;
    }
    NiShaderFactory::ReportError(
        1, true,
        "* PARSE ERROR: %s\n    Invalid RenderStateValue (%s)\n    at line "
        "%d\n",
        NSFFileName(), pcValue, NSFLine());
    ClearPendingState();
}

void SetRenderStateAttribute(const char* pcState) {
    std::uint32_t uiState = 0;
    // The lookup is made for its reports alone: known name or not, nothing is left pending, and
    // the ApplyRenderState after it records nothing.
    LookUpRenderState(pcState, uiState);
    ClearPendingState();
}

void ApplyRenderState(bool bSave) {
    Apply(State().m_pkRenderStateGroup, bSave, false);
}

void ApplyStageState(bool bSave) {
    NSBTextureStage* pkStage = State().m_pkStage;
    if (pkStage && State().m_kPending.m_bValid) {
        Apply(pkStage->GetTextureStageGroup(), bSave, false);
    }
}

void ApplySamplerState(bool bSave) {
    NSFPendingState& kPending = State().m_kPending;
    NSBTextureStage* pkStage = State().m_pkStage;
    if (pkStage && kPending.m_bValid) {
        Apply(pkStage->GetSamplerStageGroup(), bSave, kPending.m_bUseMapValue);
    }
    // Reset even when nothing was recorded, so that a map request in one sampler entry cannot
    // carry over to the next.
    kPending.m_bUseMapValue = false;
}

// Leaves m_bUseMapValue as it is: UseMapValue has raised it before the sampler value arrives here,
// and ApplySamplerState still has to read it.
void SetPendingState(std::uint32_t uiState, std::uint32_t uiValue) {
    NSFPendingState& kPending = State().m_kPending;
    kPending.m_uiState = uiState;
    kPending.m_uiValue = uiValue;
    kPending.m_bValid = true;
}

void ClearPendingState() {
    State().m_kPending.m_bValid = false;
    State().m_kPending.m_bUseMapValue = false;
}

void SetStageConstantDeprecated() {
    NiShaderFactory::ReportError(1, true,
                                 "* PARSE WARNING: %s\n    DeprecatedTextureStageState "
                                 "(TSS_CONSTANT)\n    at line %d\n",
                                 NSFFileName(), NSFLine());
    ClearPendingState();
}

void SetTexCoordIndex(std::uint32_t uiFlag, std::int32_t iIndex) {
    // Flag and index share one value: a flag of 0x20000 with index 1 gives 0x20001.
    SetPendingState(kTexCoordIndex, uiFlag | static_cast<std::uint32_t>(iIndex));
}

void SetTexCoordIndexFromMap(std::uint32_t uiFlag) {
    // The value carries the flag without an index; the bit set on the stage below says that the
    // index comes from the texture map.
    SetPendingState(kTexCoordIndex, uiFlag);
    if (NSBTextureStage* pkStage = State().m_pkStage) {
        pkStage->SetTextureFlags(pkStage->GetTextureFlags() | kTexCoordFromMap);
    }
}

// Fills the pending state, unlike the stage's member of the same name, which the two transform
// actions below use to store the matrix source. The pending value still needs ApplyStageState,
// while the stage is switched to using its transformation at once.
void SetTextureTransformFlags(std::uint32_t uiValue) {
    SetPendingState(kTextureTransformFlags, uiValue);
    if (NSBTextureStage* pkStage = State().m_pkStage) {
        pkStage->SetUseTextureTransformation(true);
    }
}

void SetStageTextureMap(std::uint32_t uiMap) {
    SetTextureSource(uiMap);
}

void SetStageTextureDecal(std::int32_t iDecal) {
    // Decal 2 gives the source 0x01000002.
    SetTextureSource(kDecalMap | static_cast<std::uint32_t>(iDecal));
}

void SetStageTextureAttribute(const char* pcName) {
    NSBShader* pkShader = State().m_pkShader;
    if (!pkShader) {
        return;
    }
    // Attributes are searched before objects, so an attribute hides an object of the same name,
    // even when it is not a texture and ends in the error below.
    const NSBAttributeDesc* pkDesc = pkShader->GetAttributeTable()->GetAttributeByName(pcName);
    if (!pkDesc) {
        SetStageTextureObject(pcName);
        return;
    }
    std::uint32_t uiSlot = 0;
    const char* pcFileName = nullptr;
    if (pkDesc->GetValue_Texture(uiSlot, pcFileName)) {
        // Only the slot is used: slot 3 becomes 0x02000003. The file name is fetched because the
        // call returns both.
        SetTextureSource(uiSlot | kShaderMap);
    } else {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    GetValue_Texture at line %d\n"
                                     "    Attribute name = %s\n",
                                     NSFFileName(), NSFLine(), pcName);
    }
}

void SetTextureTransformGlobal(std::uint32_t uiOption, const char* pcName) {
    if (NSBTextureStage* pkStage = State().m_pkStage) {
        pkStage->SetTextureTransformFlags(kTransformGlobal | uiOption);
        pkStage->SetGlobalName(pcName);
        pkStage->SetUseTextureTransformation(true);
    }
}

void SetTextureTransformConstant(std::uint32_t uiOption) {
    NSFValueList& kFloats = State().m_kFloats;
    if (NSBTextureStage* pkStage = State().m_pkStage) {
        pkStage->SetTextureTransformFlags(kTransformConstant | uiOption);
        pkStage->SetTextureTransformation(kFloats.Last(16));
        pkStage->SetUseTextureTransformation(true);
    }
    // Emptied even without a stage, so the sixteen floats cannot be taken for a later entry's
    // values. It comes last because the stage reads them from this list.
    kFloats.Empty();
}

// Must run before the sampler setter that receives its result. The returned number is the same as
// the deprecated "none" value, and only the flag raised here lets SetSamplerFilter tell the two
// apart.
std::uint32_t UseMapValue() {
    State().m_kPending.m_bUseMapValue = true;
    return kNoValue;
}

void SetSamplerAddress(std::uint32_t uiState, std::uint32_t uiValue) {
    // The W address is the one sampler state refused a value from the map; the flag is cleared
    // along with the pending state.
    if (uiState == kSamplerAddressW && State().m_kPending.m_bUseMapValue) {
        NiShaderFactory::ReportError(1, false,
                                     "* PARSE ERROR: %s\n    UseMapValue not allowed for "
                                     "TSAMP_ADDRESSW SamplerState\n    at line %d\n",
                                     NSFFileName(), NSFLine());
        ClearPendingState();
        return;
    }
    // The remaining addresses follow the filter rules, including the check for the deprecated
    // value.
    SetSamplerFilter(uiState, uiValue);
}

void SetSamplerFilter(std::uint32_t uiState, std::uint32_t uiValue) {
    // 0x7FFFFFFF with the flag raised becomes the pending value; without it, the entry is reported
    // and dropped.
    if (uiValue == kNoValue && !State().m_kPending.m_bUseMapValue) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE WARNING: %s\n    Deprecated value for %s "
                                     "SamplerState\n    at line %d\n",
                                     NSFFileName(), SamplerStateName(uiState), NSFLine());
        ClearPendingState();
        return;
    }
    SetPendingState(uiState, uiValue);
}

void SetSamplerDeprecated(const char* pcState) {
    NiShaderFactory::ReportError(1, true,
                                 "* PARSE WARNING: %s\n    DeprecatedSamplerState (%s)\n    at "
                                 "line %d\n",
                                 NSFFileName(), pcState, NSFLine());
    // Leaves nothing for the ApplySamplerState of this entry to record.
    ClearPendingState();
}

} // namespace NSFActions
