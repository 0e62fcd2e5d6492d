#pragma once

// The steps the grammar (NSFGrammar.y) runs as it recognises the constructs of a text shader
// file: each creates or finds the binary-shader object of the construct in the compile state
// (NSFCompileState.h) and fills it. Texts passed in stay the caller's; the objects keep their
// own copies. Reports ("* PARSE ERROR", "* PARSE WARNING", "* ALLOCATION ERROR") go to the
// shader error report and do not count as errors; the steps that count an error say so.

#include <cstdint>

namespace NSFActions {

// Shaders (NSFShaderActions.cpp).

// BeginShader / SetShaderDescription / EndShader
//   A new shader of that name in the shader list, with the per-shader state cleared; its
//   description (null: the empty text); no current shader.
void BeginShader(const char* pcName);
void SetShaderDescription(const char* pcDescription);
void EndShader();

// JoinDescription
//   pcNext appended to pcFirst (a quoted text's buffer, which has room for 6144 bytes), the
//   joined text held to 6143 characters; pcNext is freed. pcNext itself when pcFirst is null.
char* JoinDescription(char* pcFirst, char* pcNext);

// Value lists.

// AddFloatValue
//   One float of a value group, into the float list.
void AddFloatValue(float fValue);

// EmptyValueLists
//   The float list and both bound lists emptied.
void EmptyValueLists();

// Attributes (NSFShaderActions.cpp).

// BeginAttributes / EndAttributes
//   The shader's attribute table, or its global table; no table.
void BeginAttributes(bool bGlobal);
void EndAttributes();

// SetNoRange / SetRangeBounds / MoveRangeGroup
//   An attribute without a range; a range of two single bounds; the last uiCount floats of
//   the float list moved to the low-bound list (bHigh false) or the high-bound list, the
//   latter completing a range.
void SetNoRange();
void SetRangeBounds(float fLow, float fHigh);
void MoveRangeGroup(bool bHigh, std::uint32_t uiCount);

// AddAttribute...
//   One attribute of the current table, its value the last floats of the float list where it
//   has floats; a refused add is reported.
void AddAttributeBool(const char* pcName, bool bHidden, bool bValue);
void AddAttributeUnsignedInt(const char* pcName, bool bHidden, std::int32_t iValue);
void AddAttributeFloat(const char* pcName, bool bHidden, float fValue);
void AddAttributePoint(const char* pcName, bool bHidden, std::uint32_t uiCount);
void AddAttributeMatrix3(const char* pcName, bool bHidden);
void AddAttributeTransform(const char* pcName, bool bHidden);
void AddAttributeColor(const char* pcName, bool bHidden, std::uint32_t uiCount);
void AddAttributeTexture(const char* pcName, bool bHidden, std::int32_t iSlot,
                         const char* pcFileName);

// Objects.

// BeginObjects / EndObjects / AddObject
//   The shader's object table; none; one object (a name present already is reported).
void BeginObjects();
void EndObjects();
void AddObject(std::uint32_t uiKind, std::int32_t iIndex, const char* pcName);

// Packing definitions.

// BeginPackingDef / EndPackingDef
//   The shader's packing definition of that name, made when missing; none.
void BeginPackingDef(const char* pcName);
void EndPackingDef();

// SetPackingStream / SetPackingFixedFunction / AddPackingEntry
//   The stream of the entries that follow; the definition's fixed-function setting; one
//   entry at the current stream (a failure is reported).
void SetPackingStream(std::int32_t iStream);
void SetPackingFixedFunction(bool bFixedFunction);
void AddPackingEntry(std::uint32_t uiInput, std::int32_t iRegister, std::uint32_t uiType,
                     std::uint32_t uiTesselator, std::uint32_t uiUsage, std::int32_t iUsageIndex);

// UsePackingDef
//   The current implementation's packing definition, which must be defined already (else
//   reported).
void UsePackingDef(const char* pcName);

// Implementations.

// BeginImplementation / SetImplementationDescription / SetClassName / EndImplementation
//   The shader's implementation of that name (a new one takes the next index); its
//   description; its user class name; none.
void BeginImplementation(const char* pcName);
void SetImplementationDescription(const char* pcDescription);
void SetClassName(const char* pcClassName);
void EndImplementation();

// Requirements.

// BeginRequirements / EndRequirements
//   The current implementation's requirements; the shader's ranges widened with them.
void BeginRequirements();
void EndRequirements();

// SetVSVersion / SetPSVersion / SetUserVersion / SetRequirementPlatforms /
// SetBonesPerPartition / SetBinormalTangentMethod / SetRequirementFlag
//   The fields of the current requirements; SetRequirementFlag sets the flag the name gives
//   (any other name is ignored).
void SetVSVersion(std::uint32_t uiVersion);
void SetPSVersion(std::uint32_t uiVersion);
void SetUserVersion(std::uint32_t uiVersion);
void SetRequirementPlatforms(std::uint32_t uiFlags);
void SetBonesPerPartition(std::int32_t iBones);
void SetBinormalTangentMethod(std::uint32_t uiMethod);
void SetRequirementFlag(const char* pcName, bool bValue);

// DeprecatedBinormalTangentMethod
//   Reports NBTMETHOD_MAX and gives the value that replaces it.
std::uint32_t DeprecatedBinormalTangentMethod();

// PlatformFlag
//   The flag of a platform name (DX9 0x2, XENON 0x8, in any case), 0 for any other.
std::uint32_t PlatformFlag(const char* pcName);

// Passes and programs.

// BeginPass / EndPass
//   The current implementation's pass at the pass counter, made when missing; the counter
//   grows and there is no pass.
void BeginPass();
void EndPass();

// SetProgram
//   The vertex (bVertex) or pixel program's file for DX9 and XENON, and the entry point and
//   shader target when given (null: not given).
void SetProgram(bool bVertex, const char* pcFileName, const char* pcEntryPoint,
                const char* pcShaderTarget);

// SetProgramPlatforms / SetProgramFile / SetProgramEntryPoint / SetProgramShaderTarget /
// SetSoftwareVP
//   The entries of a program block: the platform flags; the file of the platforms flagged;
//   the entry point; the shader target; the pass's software vertex processing.
void SetProgramPlatforms(std::uint32_t uiFlags);
void SetProgramFile(bool bVertex, const char* pcFileName);
void SetProgramEntryPoint(bool bVertex, const char* pcEntryPoint);
void SetProgramShaderTarget(bool bVertex, const char* pcShaderTarget);
void SetSoftwareVP(bool bSoftwareVP);

// Texture stages.

// BeginStage / EndStage
//   The current pass's texture stage of that number, made when missing (a STAGE block, not a
//   SAMPLER block, clears its uses-texture-transform flag); none.
void BeginStage(std::int32_t iStage, bool bStageBlock);
void EndStage();

// User-defined data.

// BeginUserData / EndUserData
//   The block of that name in the user data of the current pass, implementation or shader;
//   none.
void BeginUserData(const char* pcName);
void EndUserData();

// AddUserDataInt / AddUserDataBool / AddUserDataFloats / AddUserDataText
//   One value of the current block (a refused value is reported); the float form takes the
//   last uiCount floats of the float list and empties the lists.
void AddUserDataInt(const char* pcName, std::int32_t iValue);
void AddUserDataBool(const char* pcName, bool bValue);
void AddUserDataFloats(const char* pcName, std::uint32_t uiCount);
void AddUserDataText(const char* pcName, const char* pcText);

// Constant maps (NSFConstantMapActions.cpp).

// BeginConstantMap / EndConstantMap
//   The vertex or pixel (bPixel) constant map of the current pass, else of the current
//   implementation; none.
void BeginConstantMap(bool bPixel);
void EndConstantMap();

// BeginPlatformBlock / EndPlatformBlock
//   The entries that follow go to the platform lists of the flags; a block inside a block
//   counts an error. The end returns to the entries list.
void BeginPlatformBlock(std::uint32_t uiFlags);
void EndPlatformBlock();

// The bone-matrix keys of CM_Defined.
enum BoneMatrix : std::uint32_t {
    BONE_MATRIX3,
    BONE_MATRIX4,
    SKIN_BONE_MATRIX3,
    SKIN_BONE_MATRIX4,
};

// AddDefinedEntry / AddBoneMatrixEntry
//   An engine-defined value at a register (pcVariable null) or found by a variable name; a
//   bone-matrix entry also sets the implementation's bone requirements.
void AddDefinedEntry(const char* pcKey, std::int32_t iRegister, const char* pcVariable,
                     std::int32_t iExtra);
void AddBoneMatrixEntry(BoneMatrix eMatrix, std::int32_t iRegister, const char* pcVariable,
                        std::int32_t iFirstBone, std::int32_t iBones);

// AddObjectEntry
//   A property (pcMapping) of a scene object of the shader's object table, at a register
//   (pcVariable null) or by a variable name; an unknown object or unfit mapping is reported.
void AddObjectEntry(const char* pcObject, const char* pcMapping, std::int32_t iRegister,
                    const char* pcVariable);

// AddAttributeEntry / AddConstantEntry
//   A shader attribute's value; the last uiCount floats of the float list as a constant (the
//   float list is emptied after).
void AddAttributeEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                       std::int32_t iExtra);
void AddConstantEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                      std::uint32_t uiFloats);

// AddGlobalEntry / AddOperatorEntry
//   A global attribute's value; an operator on two earlier entries. False after counting the
//   errors of a failure: the grammar then drops its look-ahead token.
bool AddGlobalEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount);
bool AddOperatorEntry(const char* pcKey, std::int32_t iRegister, std::int32_t iCount,
                      const char* pcOperandA, std::uint32_t uiOperation, const char* pcOperandB,
                      bool bInverse, bool bTranspose);

// Render, stage and sampler states (NSFStateActions.cpp).

// BeginRenderStates / EndRenderStates
//   The render-state group of the current pass, else of the current implementation; none.
void BeginRenderStates();
void EndRenderStates();

// SetRenderStateNumber / SetRenderStateWord / SetRenderStateAttribute
//   A render state named pcState with a number (booleans as 1 or 0, floats as their bits),
//   with a value word, or with an attribute's value (recorded as nothing).
void SetRenderStateNumber(const char* pcState, std::uint32_t uiValue);
void SetRenderStateWord(const char* pcState, const char* pcValue);
void SetRenderStateAttribute(const char* pcState);

// ApplyRenderState / ApplyStageState / ApplySamplerState
//   The state entry completed, saved when SAVE followed: into its group when valid.
void ApplyRenderState(bool bSave);
void ApplyStageState(bool bSave);
void ApplySamplerState(bool bSave);

// SetPendingState / ClearPendingState
//   The state entry's state and value; an entry that records nothing.
void SetPendingState(std::uint32_t uiState, std::uint32_t uiValue);
void ClearPendingState();

// SetStageConstantDeprecated
//   TSS_CONSTANT: reported, recorded as nothing.
void SetStageConstantDeprecated();

// SetTexCoordIndex / SetTexCoordIndexFromMap / SetTextureTransformFlags
//   The texture-coordinate index with a number or from the texture map (the stage's flag
//   set); the texture-transform flags (the stage's uses-texture-transform flag set).
void SetTexCoordIndex(std::uint32_t uiFlag, std::int32_t iIndex);
void SetTexCoordIndexFromMap(std::uint32_t uiFlag);
void SetTextureTransformFlags(std::uint32_t uiValue);

// SetStageTextureMap / SetStageTextureDecal / SetStageTextureAttribute
//   Where the stage's texture comes from: a map, a decal map, or an attribute or object of
//   that name (an unfit or unknown name is reported).
void SetStageTextureMap(std::uint32_t uiMap);
void SetStageTextureDecal(std::int32_t iDecal);
void SetStageTextureAttribute(const char* pcName);

// SetTextureTransformGlobal / SetTextureTransformConstant
//   The stage's texture transform from a global of that name, or the last 16 floats of the
//   float list (which is emptied after).
void SetTextureTransformGlobal(std::uint32_t uiOption, const char* pcName);
void SetTextureTransformConstant(std::uint32_t uiOption);

// UseMapValue
//   The sampler value USEMAPVALUE: the value 0x7FFFFFFF taken from the texture map.
std::uint32_t UseMapValue();

// SetSamplerAddress / SetSamplerFilter / SetSamplerDeprecated
//   An address or filter state (a deprecated value or ADDRESSW from the map is reported and
//   recorded as nothing); a deprecated sampler state (reported, recorded as nothing).
void SetSamplerAddress(std::uint32_t uiState, std::uint32_t uiValue);
void SetSamplerFilter(std::uint32_t uiState, std::uint32_t uiValue);
void SetSamplerDeprecated(const char* pcState);

} // namespace NSFActions
