#pragma once

// Binary shader files and implementation records written field by field in every form the
// readers know (versions 0x00010001 to 0x00010010, either byte order), for the tests and the
// seed writer; the shader writers write only the newest form. One fixed shader "Glow": user
// data, a u32 global attribute, a float attribute, the packing definitions "Skin" and "Rigid",
// and implementations "Skinned" whose numbers, requirements, passes and software flag a
// fixture chooses. Free of the test framework, so that tools can use it.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBImplementation.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "testkit/ByteBuilder.h"

namespace nsb_fixture {

using Bytes = std::vector<std::uint8_t>;

// The forms a fixture can be written in, oldest first: each version is the first of a form.
inline constexpr std::uint32_t kVersions[] = {0x00010001, 0x00010002, 0x00010004, 0x00010005,
                                              0x00010006, 0x00010007, 0x00010008, 0x00010010};

// The implementation's values.
inline constexpr const char* kImplementationName = "Skinned";
inline constexpr const char* kImplementationDesc = "Four bones";
inline constexpr const char* kClassName = "SkinShader";
inline constexpr const char* kPackingDefName = "Skin";
inline constexpr std::uint32_t kRequirementWords[12] = {0xFFFF0101, 0xFFFE0101, 3, 0x2, 1, 0,
                                                        4,          3,          1, 2,   1, 0};
inline constexpr std::uint32_t kRenderState = NSBRenderStates::NSB_RS_ZENABLE;
inline constexpr std::uint32_t kRenderStateValue = 1;
inline constexpr const char* kUserDataBlock = "Tuning";
// The shader's values.
inline constexpr const char* kShaderName = "Glow";
inline constexpr const char* kShaderDesc = "A glowing skin";
inline constexpr const char* kGlobalAttribute = "Frame";
inline constexpr std::uint32_t kGlobalAttributeValue = 7;
inline constexpr std::uint32_t kGlobalAttributeHigh = 10;
inline constexpr const char* kAttribute = "Gloss";
inline constexpr float kAttributeValue = 8.0f;

// Fields
//   A record as a file in either byte order holds it: every u32 and float (string lengths
//   included) turned around when swapped, characters and single bytes never.
class Fields {
public:
    explicit Fields(bool bSwap) : m_bSwap(bSwap) {}

    Fields& U32(std::uint32_t uiValue) {
        m_kBuilder.U32(m_bSwap ? __builtin_bswap32(uiValue) : uiValue);
        return *this;
    }
    Fields& Float(float fValue) {
        std::uint32_t uiBits = 0;
        std::memcpy(&uiBits, &fValue, 4);
        return U32(uiBits);
    }
    Fields& Byte(std::uint8_t ucValue) {
        m_kBuilder.U8(ucValue);
        return *this;
    }
    Fields& Text(std::string_view kText) {
        U32(static_cast<std::uint32_t>(kText.size()));
        m_kBuilder.Text(kText);
        return *this;
    }
    Bytes Get() const { return Bytes(m_kBuilder.Data(), m_kBuilder.Data() + m_kBuilder.Size()); }

private:
    bool m_bSwap;
    ByteBuilder m_kBuilder;
};

// One pass: no stages, states or maps.
struct PassFixture {
    std::string_view m_kName;
    std::string_view m_kPixelFile;
    std::string_view m_kVertexFile;
    bool m_bSoftwareVP = false;
};

// One implementation.
struct ImplementationFixture {
    std::string_view m_kName = kImplementationName;
    std::uint32_t m_uiIndex = 0;
    bool m_bRequirements = true;
    bool m_bSoftwareVP = false;
    std::vector<PassFixture> m_kPasses;
};

// The constant-map lists after the entries of a map of that version.
inline void PutEmptyMapLists(Fields& kFields, std::uint32_t uiVersion) {
    if (uiVersion >= NSB_VERSION_TWO_PLATFORM_LISTS) {
        kFields.U32(0).U32(0);
    } else if (uiVersion >= NSB_VERSION_THREE_PLATFORM_LISTS) {
        kFields.U32(0).U32(0).U32(0);
    }
}

// An empty constant map of that program type.
inline void PutEmptyMap(Fields& kFields, std::uint32_t uiVersion, std::uint32_t uiProgramType) {
    kFields.U32(uiProgramType).U32(0);
    PutEmptyMapLists(kFields, uiVersion);
}

// A user-defined data set of one empty block.
inline void PutUserData(Fields& kFields, std::uint32_t uiVersion) {
    kFields.U32(1).Text(kUserDataBlock);
    PutEmptyMap(kFields, uiVersion, 0);
}

// The program names of a pass in that version's form.
//   A vertex program of a file has the entry point "main" and the target "vs_1_1".
inline void PutProgramNames(Fields& kFields, std::uint32_t uiVersion, std::string_view kFile,
                            bool bVertex) {
    const bool bEntry = bVertex && !kFile.empty();
    if (uiVersion >= 0x00010008) {
        kFields.Text(kFile).Text("").Text(bEntry ? "main" : "").Text(bEntry ? "vs_1_1" : "");
    } else if (uiVersion >= 0x00010002) {
        kFields.Text("")
            .Text("")
            .Text(kFile)
            .Text(bEntry ? "main" : "")
            .Text(bEntry ? "vs_1_1" : "");
    } else {
        kFields.Text(kFile);
        if (bVertex) {
            kFields.Text(bEntry ? "main" : "").Text(bEntry ? "vs_1_1" : "");
        }
    }
}

inline void PutPass(Fields& kFields, std::uint32_t uiVersion, const PassFixture& kPass) {
    kFields.Text(kPass.m_kName);
    if (uiVersion >= 0x00010006) {
        kFields.U32(0);
    }
    kFields.U32(0); // render states
    PutProgramNames(kFields, uiVersion, kPass.m_kPixelFile, false);
    kFields.U32(0); // pixel constant map
    PutProgramNames(kFields, uiVersion, kPass.m_kVertexFile, true);
    kFields.U32(0); // vertex constant map
    kFields.U32(kPass.m_bSoftwareVP ? 1 : 0).U32(0);
}

inline void PutImplementation(Fields& kFields, std::uint32_t uiVersion,
                              const ImplementationFixture& kImplementation) {
    kFields.Text(kImplementation.m_kName).Text(kImplementationDesc);
    if (uiVersion >= 0x00010005) {
        kFields.Text(kClassName);
    }
    kFields.U32(kImplementation.m_uiIndex).U32(kImplementation.m_bRequirements ? 1 : 0);
    if (kImplementation.m_bRequirements) {
        const std::uint32_t uiWords = uiVersion >= 0x00010007 ? 12 : 10;
        for (std::uint32_t ui = 0; ui < uiWords; ui++) {
            kFields.U32(kRequirementWords[ui]);
        }
    }
    if (uiVersion >= 0x00010006) {
        kFields.U32(1);
        PutUserData(kFields, uiVersion);
    }
    kFields.Text(kPackingDefName);
    // Render states: one saved state.
    kFields.U32(1).U32(1).U32(1).U32(kRenderState).U32(kRenderStateValue).Text("");
    kFields.U32(0); // pixel constant map
    kFields.U32(1);
    PutEmptyMap(kFields, uiVersion, 2);
    kFields.U32(static_cast<std::uint32_t>(kImplementation.m_kPasses.size()));
    for (const PassFixture& kPass : kImplementation.m_kPasses) {
        PutPass(kFields, uiVersion, kPass);
    }
    if (uiVersion >= 0x00010007) {
        kFields.U32(kImplementation.m_bSoftwareVP ? 1 : 0);
    }
}

// ImplementationRecord
//   The implementation's record in that version's form and byte order.
inline Bytes ImplementationRecord(std::uint32_t uiVersion, bool bSwap,
                                  const ImplementationFixture& kImplementation) {
    Fields kFields(bSwap);
    PutImplementation(kFields, uiVersion, kImplementation);
    return kFields.Get();
}

// A packing definition of one entry.
inline void PutPackingDef(Fields& kFields, std::string_view kName, std::uint32_t uiType) {
    kFields.Text(kName).U32(0).U32(1);
    const std::uint32_t auiEntry[7] = {0, 0, 0, uiType, 0, 0, 0};
    for (std::uint32_t uiValue : auiEntry) {
        kFields.U32(uiValue);
    }
}

// ShaderFile
//   The shader "Glow" with those implementations in that version's form; a version 0x00010010
//   file gets the byte-order byte and is swapped when that byte is not 1.
inline Bytes ShaderFile(std::uint32_t uiVersion, std::uint8_t ucByteOrder,
                        const std::vector<ImplementationFixture>& kImplementations) {
    const bool bByteOrder = uiVersion == 0x00010010;
    Fields kFields(bByteOrder && ucByteOrder != 1);
    kFields.Byte('n').Byte('s').Byte('b').Byte(0);
    for (int i = 0; i < 4; i++) {
        kFields.Byte(static_cast<std::uint8_t>(uiVersion >> (8 * i)));
    }
    if (bByteOrder) {
        kFields.Byte(ucByteOrder);
    }
    kFields.Text(kShaderName).Text(kShaderDesc);
    if (uiVersion >= 0x00010006) {
        kFields.U32(1);
        PutUserData(kFields, uiVersion);
    }
    // The global table: a u32 ranged from 0; the table: a float without range.
    kFields.U32(1).Text(kGlobalAttribute).Text("").U32(1).U32(3).U32(kGlobalAttributeValue);
    kFields.U32(0).U32(kGlobalAttributeHigh);
    kFields.U32(1).Text(kAttribute).Text("").U32(0).U32(4).Float(kAttributeValue);
    kFields.U32(2);
    PutPackingDef(kFields, kPackingDefName, 2);
    PutPackingDef(kFields, "Rigid", 1);
    kFields.U32(static_cast<std::uint32_t>(kImplementations.size()));
    for (const ImplementationFixture& kImplementation : kImplementations) {
        PutImplementation(kFields, uiVersion, kImplementation);
    }
    return kFields.Get();
}

// The implementations most fixtures hold: numbers 0 and 2 (a gap), the second without
// requirements, with a pixel-only pass, a vertex pass asking for software processing and a
// pass of both programs.
inline std::vector<ImplementationFixture> TwoImplementations() {
    return {{kImplementationName,
             0,
             true,
             false,
             {{"Base", "base.psh", "", false}, {"Skin", "", "skin.vsh", true}}},
            {"Fallback", 2, false, true, {{"Both", "glow.psh", "glow.vsh", false}}}};
}

// The same built in code, which the writers write in the newest form.

// NewUserData
//   A set of one empty block.
inline NSBUserDefinedDataSetPtr NewUserData() {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    spSet->GetBlock(kUserDataBlock, true);
    return spSet;
}

// BuildPass
inline void BuildPass(NSBPass& kPass, const PassFixture& kFixture) {
    const std::string kPixel(kFixture.m_kPixelFile);
    const std::string kVertex(kFixture.m_kVertexFile);
    kPass.SetName(std::string(kFixture.m_kName).c_str());
    kPass.SetPixelShaderProgramFileDX9(kPixel.c_str());
    kPass.SetVertexShaderProgramFileDX9(kVertex.c_str());
    if (!kVertex.empty()) {
        kPass.SetVertexShaderProgramEntryPoint("main");
        kPass.SetVertexShaderProgramShaderTarget("vs_1_1");
    }
    kPass.SetSoftwareVertexProcessing(kFixture.m_bSoftwareVP);
}

// BuildImplementation
//   An implementation as PutImplementation writes it; the passes at slots 0, 1, ...
inline void BuildImplementation(NSBImplementation& kImplementation,
                                const ImplementationFixture& kFixture) {
    kImplementation.SetName(std::string(kFixture.m_kName).c_str());
    kImplementation.SetDesc(kImplementationDesc);
    kImplementation.SetClassName(kClassName);
    kImplementation.SetIndex(kFixture.m_uiIndex);
    if (kFixture.m_bRequirements) {
        NSBRequirements* pkRequirements = kImplementation.GetRequirements();
        const std::uint32_t* puiWords = kRequirementWords;
        pkRequirements->SetPSVersion(puiWords[0]);
        pkRequirements->SetVSVersion(puiWords[1]);
        pkRequirements->SetUserVersion(puiWords[2]);
        pkRequirements->SetPlatformFlags(puiWords[3]);
        pkRequirements->SetUsesNiRenderState(puiWords[4] != 0);
        pkRequirements->SetUsesNiLightState(puiWords[5] != 0);
        pkRequirements->SetBonesPerPartition(puiWords[6]);
        pkRequirements->SetBoneMatrixRegisters(puiWords[7]);
        pkRequirements->SetBoneCalcMethod(puiWords[8]);
        pkRequirements->SetBinormalTangentMethod(puiWords[9]);
        pkRequirements->SetSoftwareVPFallback(puiWords[10] != 0);
        pkRequirements->SetSoftwareVPRequired(puiWords[11] != 0);
    }
    kImplementation.SetUserDefinedDataSet(NewUserData());
    kImplementation.SetPackingDef(kPackingDefName);
    kImplementation.GetRenderStateGroup()->SetState(kRenderState, kRenderStateValue, true);
    kImplementation.GetVertexConstantMap();
    for (std::uint32_t ui = 0; ui < kFixture.m_kPasses.size(); ui++) {
        BuildPass(*kImplementation.GetPass(ui, true), kFixture.m_kPasses[ui]);
    }
    kImplementation.SetSoftwareVertexProcessing(kFixture.m_bSoftwareVP);
}

// BuildShader
//   An empty shader filled as ShaderFile writes it, each implementation at its number.
inline void BuildShader(NSBShader& kShader,
                        const std::vector<ImplementationFixture>& kImplementations) {
    kShader.SetName(kShaderName);
    kShader.SetDescription(kShaderDesc);
    kShader.SetUserDefinedDataSet(NewUserData());
    kShader.GetGlobalAttributeTable()->AddAttribDesc_UnsignedInt(
        kGlobalAttribute, nullptr, false, kGlobalAttributeValue, 0, kGlobalAttributeHigh);
    kShader.GetAttributeTable()->AddAttribDesc_Float(kAttribute, nullptr, false, kAttributeValue,
                                                     0.0f, 0.0f);
    kShader.GetPackingDef(kPackingDefName, true)->AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    kShader.GetPackingDef("Rigid", true)->AddPackingEntry(0, 0, 0, 1, 0, 0, 0);
    for (const ImplementationFixture& kFixture : kImplementations) {
        const std::string kName(kFixture.m_kName);
        BuildImplementation(*kShader.GetImplementation(kName.c_str(), true, kFixture.m_uiIndex),
                            kFixture);
    }
}

} // namespace nsb_fixture
