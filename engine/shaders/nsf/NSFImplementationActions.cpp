// The actions of implementations, requirements, passes, programs, texture stages and
// user-defined data.

#include <cstring>
#include <new>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiSystem.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFActions.h"
#include "engine/shaders/nsf/NSFCompileState.h"

namespace {

// The highest stage number a STAGE or SAMPLER block may name: Direct3D 9's last sampler (the
// fourth vertex texture sampler). Higher numbers would only make stages no device has.
constexpr std::int32_t kMaxStageNumber = 260;

// The longest platform name.
constexpr std::size_t kMaxPlatformName = 63;

// One compile state serves the whole process, and the actions below hand work to each other
// through its pointers and counters. A Begin action makes an object current, the setters write to
// it, and the End action clears it again. A setter checks its pointer first, so a value that
// arrives while nothing is current is dropped without a report.
NSFCompileState& State() {
    return NSFCompileState::Get();
}

// ReportUserDataRefused
//   A value the current block refused.
void ReportUserDataRefused(const char* pcName) {
    NiShaderFactory::ReportError(1, true,
                                 "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = "
                                 "%s\n\t Failed to add!\n",
                                 NSFFileName(), NSFLine(), pcName);
}

// FloatDataType
//   The type word's low part of a user-data value of uiCount floats.
std::uint32_t FloatDataType(std::uint32_t uiCount) {
    // The codes do not rise with the count: 8 floats give 12, 9 give 8 and 12 give 13. A count
    // without a case of its own, such as 16, gives 9, so an unexpected count is not refused here.
    switch (uiCount) {
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    case 4:
        return 7;
    case 8:
        return 12;
    case 9:
        return 8;
    case 12:
        return 13;
    default:
        return 9;
    }
}

// UserDataSetOf
//   The user data of an owner (pass, implementation or shader), given it a new set when it
//   has none; null, after the report, when no set can be made.
template <class Owner>
NSBUserDefinedDataSet* UserDataSetOf(Owner& kOwner) {
    // An owner that already has a set keeps it, so several data blocks of one owner gather in the
    // same set.
    if (NSBUserDefinedDataSet* pkSet = kOwner.GetUserDefinedDataSet()) {
        return pkSet;
    }
    // The nothrow form returns null instead of throwing, which lets a shortage of memory become a
    // report and a null result.
    NSBUserDefinedDataSet* pkSet = new (std::nothrow) NSBUserDefinedDataSet;
    if (!pkSet) {
        NiShaderFactory::ReportError(1, true,
                                     "* ALLOCATION ERROR: %s\n    UserDefinedDataSet creation at "
                                     "line %d\n",
                                     NSFFileName(), NSFLine());
        return nullptr;
    }
    // The set is stored in the owner before it is returned, so the next call for this owner finds
    // it and makes no second one.
    kOwner.SetUserDefinedDataSet(pkSet);
    return pkSet;
}

// CurrentUserDataSet
//   The user data of the current pass, else implementation, else shader; null without an
//   owner or a set.
NSBUserDefinedDataSet* CurrentUserDataSet() {
    NSFCompileState& kState = State();
    // The innermost open owner wins. When a pass is open but no set can be made for it, the result
    // is null and the implementation is not tried instead.
    if (kState.m_pkPass) {
        return UserDataSetOf(*kState.m_pkPass);
    }
    if (kState.m_pkImplementation) {
        return UserDataSetOf(*kState.m_pkImplementation);
    }
    return kState.m_pkShader ? UserDataSetOf(*kState.m_pkShader) : nullptr;
}

} // namespace

namespace NSFActions {

void BeginImplementation(const char* pcName) {
    NSFCompileState& kState = State();
    if (kState.m_pkShader) {
        // The running count goes along as the index for an implementation that has to be made.
        kState.m_pkImplementation =
            kState.m_pkShader->GetImplementation(pcName, true, kState.m_uiImplementationCount);
        // The count rises only when the implementation returned carries that index. With a count
        // of 2, one returned with index 2 makes the count 3, while one with index 0 leaves it at
        // 2, so no index is skipped.
        if (kState.m_pkImplementation &&
            kState.m_pkImplementation->GetIndex() == kState.m_uiImplementationCount) {
            kState.m_uiImplementationCount++;
        }
    }
    // Pass numbers start again at 0 for each implementation. This happens even when no shader is
    // open.
    kState.m_uiPassCount = 0;
}

void SetImplementationDescription(const char* pcDescription) {
    if (State().m_pkImplementation) {
        State().m_pkImplementation->SetDesc(pcDescription);
    }
}

void SetClassName(const char* pcClassName) {
    if (State().m_pkImplementation) {
        State().m_pkImplementation->SetClassName(pcClassName);
    }
}

void EndImplementation() {
    // Once this is null, a data block outside a pass goes to the shader's set, because
    // CurrentUserDataSet falls through to it.
    State().m_pkImplementation = nullptr;
}

void BeginRequirements() {
    NSFCompileState& kState = State();
    // Without an implementation the pointer is set to null explicitly, so the requirement setters
    // cannot write to the object of an earlier block.
    kState.m_pkRequirements =
        kState.m_pkImplementation ? kState.m_pkImplementation->GetRequirements() : nullptr;
}

void EndRequirements() {
    NSFCompileState& kState = State();
    NSBShader* pkShader = kState.m_pkShader;
    const NSBRequirements* pkRequirements = kState.m_pkRequirements;
    // The shader receives the values as they stand at the end of the block, so the setters must
    // have run before this. If either object is absent, nothing is passed on.
    if (pkShader && pkRequirements) {
        pkShader->AddPixelShaderVersion(pkRequirements->GetPSVersion());
        pkShader->AddVertexShaderVersion(pkRequirements->GetVSVersion());
        pkShader->AddUserVersion(pkRequirements->GetUserVersion());
        pkShader->AddPlatformFlags(pkRequirements->GetPlatformFlags());
    }
    kState.m_pkRequirements = nullptr;
}

void SetVSVersion(std::uint32_t uiVersion) {
    if (State().m_pkRequirements) {
        State().m_pkRequirements->SetVSVersion(uiVersion);
    }
}

void SetPSVersion(std::uint32_t uiVersion) {
    if (State().m_pkRequirements) {
        // The upper half of the word is replaced by 0xFFFF, the mark of a Direct3D pixel shader
        // version, and only the low bytes of major and minor are kept. For v2.0 the scanner gives
        // 0xFFFE0200: the shift and mask yield 2, and the result is 0xFFFF0200. SetVSVersion needs
        // no such step, since 0xFFFE is already the vertex shader mark.
        State().m_pkRequirements->SetPSVersion(0xFFFF0000 | (((uiVersion >> 8) & 0xFF) << 8) |
                                               (uiVersion & 0xFF));
    }
}

void SetUserVersion(std::uint32_t uiVersion) {
    if (State().m_pkRequirements) {
        State().m_pkRequirements->SetUserVersion(uiVersion);
    }
}

void SetRequirementPlatforms(std::uint32_t uiFlags) {
    if (State().m_pkRequirements) {
        State().m_pkRequirements->SetPlatformFlags(uiFlags);
    }
}

void SetBonesPerPartition(std::int32_t iBones) {
    if (State().m_pkRequirements) {
        State().m_pkRequirements->SetBonesPerPartition(static_cast<std::uint32_t>(iBones));
    }
}

void SetBinormalTangentMethod(std::uint32_t uiMethod) {
    if (State().m_pkRequirements) {
        State().m_pkRequirements->SetBinormalTangentMethod(uiMethod);
    }
}

void SetRequirementFlag(const char* pcName, bool bValue) {
    NSBRequirements* pkRequirements = State().m_pkRequirements;
    if (!pkRequirements || !pcName) {
        return;
    }
    // A name that matches none of the four is ignored without a report.
    if (NiStricmp(pcName, "USESNIRENDERSTATE") == 0) {
        pkRequirements->SetUsesNiRenderState(bValue);
    } else if (NiStricmp(pcName, "USESNILIGHTSTATE") == 0) {
        pkRequirements->SetUsesNiLightState(bValue);
    } else if (NiStricmp(pcName, "SOFTWAREVPREQUIRED") == 0) {
        pkRequirements->SetSoftwareVPRequired(bValue);
    } else if (NiStricmp(pcName, "SOFTWAREVPFALLBACK") == 0) {
        pkRequirements->SetSoftwareVPFallback(bValue);
    }
}

std::uint32_t DeprecatedBinormalTangentMethod() {
    NiShaderFactory::ReportError(1, true,
                                 "* PARSE WARNING: %s\n    Deprecated value for "
                                 "BinormalTangentMethod Requirement\n    at line %d\n",
                                 NSFFileName(), NSFLine());
    // The warning does not end the action: the caller still gets a method value that it can hand
    // to SetBinormalTangentMethod.
    return 0x1000;
}

std::uint32_t PlatformFlag(const char* pcName) {
    // A name of exactly 63 characters is still compared; a longer one is treated as unknown.
    if (!pcName || std::strlen(pcName) > kMaxPlatformName) {
        return 0;
    }
    if (NiStricmp(pcName, "DX9") == 0) {
        return NSBRequirements::PLATFORM_DX9;
    }
    if (NiStricmp(pcName, "XENON") == 0) {
        return NSBRequirements::PLATFORM_XENON;
    }
    // An unknown platform adds no bit, so combining the result with other flags leaves them
    // unchanged.
    return 0;
}

void BeginPass() {
    NSFCompileState& kState = State();
    // The pass count serves as the index of the pass to open: the first block of an implementation
    // gets pass 0, the next pass 1. EndPass moves the count on, so the two must be called in
    // pairs.
    kState.m_pkPass = kState.m_pkImplementation
                          ? kState.m_pkImplementation->GetPass(kState.m_uiPassCount, true)
                          : nullptr;
}

void EndPass() {
    // The count rises even if no pass could be opened, so the passes that follow keep the numbers
    // of their places in the file.
    State().m_uiPassCount++;
    State().m_pkPass = nullptr;
}

void SetProgram(bool bVertex, const char* pcFileName, const char* pcEntryPoint,
                const char* pcShaderTarget) {
    NSBPass* pkPass = State().m_pkPass;
    if (!pkPass) {
        return;
    }
    if (bVertex) {
        // This form names no platform, so the one file name is set for both; SetProgramFile is the
        // form that chooses by platform.
        pkPass->SetVertexShaderProgramFileDX9(pcFileName);
        pkPass->SetVertexShaderProgramFileXenon(pcFileName);
    } else {
        pkPass->SetPixelShaderProgramFileDX9(pcFileName);
        pkPass->SetPixelShaderProgramFileXenon(pcFileName);
    }
    // Entry point and target are optional. A null leaves the pass's present value untouched.
    if (pcEntryPoint) {
        SetProgramEntryPoint(bVertex, pcEntryPoint);
    }
    if (pcShaderTarget) {
        SetProgramShaderTarget(bVertex, pcShaderTarget);
    }
}

void SetProgramPlatforms(std::uint32_t uiFlags) {
    // The flags stay in the compile state until the next call, so they must be set before the
    // SetProgramFile calls they are meant for.
    State().m_uiPlatformFlags = uiFlags;
}

void SetProgramFile(bool bVertex, const char* pcFileName) {
    NSBPass* pkPass = State().m_pkPass;
    if (!pkPass) {
        return;
    }
    // Each platform bit is tested by itself: both bits set the file twice, one bit sets it once,
    // and flags of 0 set nothing.
    const std::uint32_t uiFlags = State().m_uiPlatformFlags;
    if (uiFlags & NSBRequirements::PLATFORM_DX9) {
        bVertex ? pkPass->SetVertexShaderProgramFileDX9(pcFileName)
                : pkPass->SetPixelShaderProgramFileDX9(pcFileName);
    }
    if (uiFlags & NSBRequirements::PLATFORM_XENON) {
        bVertex ? pkPass->SetVertexShaderProgramFileXenon(pcFileName)
                : pkPass->SetPixelShaderProgramFileXenon(pcFileName);
    }
}

void SetProgramEntryPoint(bool bVertex, const char* pcEntryPoint) {
    if (NSBPass* pkPass = State().m_pkPass) {
        bVertex ? pkPass->SetVertexShaderProgramEntryPoint(pcEntryPoint)
                : pkPass->SetPixelShaderProgramEntryPoint(pcEntryPoint);
    }
}

void SetProgramShaderTarget(bool bVertex, const char* pcShaderTarget) {
    if (NSBPass* pkPass = State().m_pkPass) {
        bVertex ? pkPass->SetVertexShaderProgramShaderTarget(pcShaderTarget)
                : pkPass->SetPixelShaderProgramShaderTarget(pcShaderTarget);
    }
}

void SetSoftwareVP(bool bSoftwareVP) {
    if (State().m_pkPass) {
        State().m_pkPass->SetSoftwareVertexProcessing(bSoftwareVP);
    }
}

void BeginStage(std::int32_t iStage, bool bStageBlock) {
    NSFCompileState& kState = State();
    // The stage is cleared before the checks, so a refused number leaves no stage current and its
    // settings cannot land in the stage before it.
    kState.m_pkStage = nullptr;
    if (!kState.m_pkPass) {
        return;
    }
    // Both ends are checked while the number is still signed. After the cast below, -1 would be a
    // huge unsigned index.
    if (iStage < 0 || iStage > kMaxStageNumber) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    Texture stage %d at line %d\n"
                                     "    OUT OF RANGE!\n",
                                     NSFFileName(), iStage, NSFLine());
        return;
    }
    kState.m_pkStage = kState.m_pkPass->GetStage(static_cast<std::uint32_t>(iStage), true);
    // Only a stage block switches the texture transformation off at its start; without bStageBlock
    // the stage keeps the setting it has.
    if (bStageBlock) {
        kState.m_pkStage->SetUseTextureTransformation(false);
    }
}

void EndStage() {
    State().m_pkStage = nullptr;
}

void BeginUserData(const char* pcName) {
    NSFCompileState& kState = State();
    // Values left over from earlier statements are dropped, so the first entry of this block
    // cannot pick them up.
    kState.EmptyValueLists();
    kState.m_pkDataBlock = nullptr;
    kState.m_pkDataSet = CurrentUserDataSet();
    if (!kState.m_pkDataSet) {
        return;
    }
    // The first lookup passes false and only asks whether the name is taken; the block is made by
    // the second call, with true. Making it at once would hide a duplicate name.
    kState.m_pkDataBlock = kState.m_pkDataSet->GetBlock(pcName, false);
    if (kState.m_pkDataBlock) {
        NiShaderFactory::ReportError(1, true,
                                     "* PARSE ERROR: %s\n    UserDefinedDataBlock at line %d\n"
                                     "    Name = %s\n\t ALREADY EXISTS!\n",
                                     NSFFileName(), NSFLine(), pcName);
    } else {
        kState.m_pkDataBlock = kState.m_pkDataSet->GetBlock(pcName, true);
    }
}

void EndUserData() {
    State().m_pkDataSet = nullptr;
    State().m_pkDataBlock = nullptr;
}

void AddUserDataInt(const char* pcName, std::int32_t iValue) {
    NSBUserDefinedDataBlock* pkBlock = State().m_pkDataBlock;
    // The type words of the four Add actions share the high part 0x30000000; the low part is 3
    // here, 1 for bool, 2 for text and FloatDataType's code for floats.
    if (pkBlock && !pkBlock->AddEntry(pcName, 0x30000003, 4, 4, &iValue, true)) {
        ReportUserDataRefused(pcName);
    }
}

void AddUserDataBool(const char* pcName, bool bValue) {
    NSBUserDefinedDataBlock* pkBlock = State().m_pkDataBlock;
    // The value is copied to a single byte holding 1 or 0, so the entry's size of 1 holds whatever
    // size the compiler gives bool.
    const std::uint8_t ucValue = bValue ? 1 : 0;
    if (pkBlock && !pkBlock->AddEntry(pcName, 0x30000001, 1, 1, &ucValue, true)) {
        ReportUserDataRefused(pcName);
    }
}

void AddUserDataFloats(const char* pcName, std::uint32_t uiCount) {
    NSFCompileState& kState = State();
    NSBUserDefinedDataBlock* pkBlock = kState.m_pkDataBlock;
    // The latest uiCount floats of the value list form the entry. Three floats give the type word
    // 0x30000006 and a size of 12 bytes; sixteen give 0x30000009 and 64 bytes.
    if (pkBlock && !pkBlock->AddEntry(pcName, 0x30000000 | FloatDataType(uiCount), 4 * uiCount, 4,
                                      kState.m_kFloats.Last(uiCount), true)) {
        ReportUserDataRefused(pcName);
    }
    // The list is emptied after a refusal too, and without a block, so the next entry starts with
    // its own floats alone.
    kState.EmptyValueLists();
}

void AddUserDataText(const char* pcName, const char* pcText) {
    NSBUserDefinedDataBlock* pkBlock = State().m_pkDataBlock;
    // The length leaves out the terminating zero: "abc" is entered with size 3. The text must be a
    // valid string even when no block is open, since it is measured before the call.
    const std::uint32_t uiLength = static_cast<std::uint32_t>(std::strlen(pcText));
    if (pkBlock && !pkBlock->AddEntry(pcName, 0x30000002, uiLength, uiLength, pcText, true)) {
        ReportUserDataRefused(pcName);
    }
}

} // namespace NSFActions
