// Writes binary shader files (.NSB) that start the binary-shader fuzz target off inside the
// format:
//   shader_seed_writer <folder>
// The shaders are built in code and written by the shader's own writer in both byte orders:
// an empty shader; the test fixtures' shader "Glow" (user data, a global and an ordinary
// attribute, two packing definitions, implementations numbered 0 and 2 with pixel, vertex and
// software passes); and a shader with everything the records hold (attributes of every type,
// user-defined blocks of values, packing definitions sharing a bucket, requirements, render
// states, constant maps of every entry kind and every platform list, passes with user data,
// maps, both program kinds and texture stages with stage and sampler states and a global
// transform). The older forms the readers know (versions 0x00010001 to 0x00010008) come from
// the fixtures, written field by field, as the writer writes only the newest form. Every file
// is read back whole before it is written.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/object/NiMemStream.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/tests/NSBShaderFixtures.h"

namespace {

namespace fx = nsb_fixture;
using Bytes = fx::Bytes;

// WriteBytes
//   The bytes as the file kPath; false, after a message, when it cannot be written.
bool WriteBytes(const std::string& kPath, const Bytes& kBytes) {
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "shader_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// Reads
//   Whether the bytes read as a whole shader file.
bool Reads(const Bytes& kBytes) {
    NiMemStream kStream(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
    NSBShaderPtr spShader = new NSBShader;
    const bool bRead = spShader->LoadBinary(kStream) && kStream.GetRemainingBytes() == 0;
    NSBSetReadVersion(NSB_VERSION);
    return bRead;
}

// WriteSeed
//   A file that reads back whole; false, after a message, for one that does not.
bool WriteSeed(const std::string& kFolder, const char* pcName, const Bytes& kBytes) {
    const std::string kPath = kFolder + "/" + pcName;
    if (!Reads(kBytes)) {
        std::fprintf(stderr, "shader_seed_writer: %s does not read back\n", kPath.c_str());
        return false;
    }
    return WriteBytes(kPath, kBytes);
}

// Saved
//   What the shader's writer writes in that byte order.
Bytes Saved(NSBShader& kShader, bool bSwap) {
    NiMemStream kStream;
    if (!kShader.SaveBinary(kStream, bSwap)) {
        return {};
    }
    const std::uint32_t uiSize = kStream.GetSize();
    const std::unique_ptr<char[]> spBuffer = kStream.GetBuffer();
    const auto* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
    return Bytes(pucBytes, pucBytes + uiSize);
}

void AddAttributes(NSBAttributeTable& kTable, const char* pcPrefix) {
    const std::string kPrefix = pcPrefix;
    const float afValue[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float afLow[4] = {-1, -2, -3, -4};
    const float afHigh[4] = {10, 20, 30, 40};
    kTable.AddAttribDesc_Bool((kPrefix + "Bool").c_str(), "a bool", true, true);
    kTable.AddAttribDesc_UnsignedInt((kPrefix + "UInt").c_str(), nullptr, false, 7, 1, 9);
    kTable.AddAttribDesc_Float((kPrefix + "Float").c_str(), nullptr, false, 0.5f, 0.25f, 0.75f);
    kTable.AddAttribDesc_Point2((kPrefix + "Point2").c_str(), nullptr, false, afValue, afLow,
                                afHigh);
    kTable.AddAttribDesc_Point3((kPrefix + "Point3").c_str(), nullptr, false, afValue);
    kTable.AddAttribDesc_Point4((kPrefix + "Point4").c_str(), nullptr, false, afValue, afLow,
                                afHigh);
    kTable.AddAttribDesc_Matrix3((kPrefix + "Matrix3").c_str(), nullptr, false, afValue);
    kTable.AddAttribDesc_Matrix4((kPrefix + "Matrix4").c_str(), nullptr, false, afValue);
    kTable.AddAttribDesc_Color((kPrefix + "Color").c_str(), nullptr, false, afValue, afLow, afHigh);
    kTable.AddAttribDesc_ColorA((kPrefix + "ColorA").c_str(), nullptr, false, afValue);
    kTable.AddAttribDesc_Texture((kPrefix + "Texture").c_str(), nullptr, false, 3, "detail.dds");
}

// FillMap
//   Entries of every source kind in the entries list and one in each platform list.
void FillMap(NSBConstantMap& kMap) {
    const float afValue[4] = {1.5f, -2.0f, 3.25f, 0.0f};
    kMap.AddEntry("Offset", 0x10000007, 0, 2, 1, "g_vOffset", 16, 16, afValue, true);
    kMap.AddEntry("WorldViewProj", 0x20000009, 0, 4, 4, nullptr, 0, 0, nullptr, false);
    kMap.AddEntry("Point4", 0x30000007, 0, 8, 1, nullptr, 0, 0, nullptr, false);
    kMap.AddEntry("Fog", 0x40000007, 0, 9, 1, nullptr, 16, 16, afValue, true);
    kMap.AddEntry("Sum", 0x50000007, 0x01001000, 10, 1, nullptr, 0, 0, nullptr, false);
    kMap.AddEntry("Light", 0x60000007, 0x07000000, 11, 1, nullptr, 0, 0, nullptr, false);
    kMap.AddPlatformSpecificEntry(0x2, "DX9", 0x10000004, 0, 12, 1, nullptr, 4, 4, afValue, true);
    kMap.AddPlatformSpecificEntry(0x8, "Xenon", 0x10000004, 0, 13, 1, "x", 4, 4, afValue, true);
}

NSBUserDefinedDataSetPtr UserData() {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    const float afSpeed[2] = {0.5f, 2.0f};
    NSBUserDefinedDataBlock* pkBlock = spSet->GetBlock("Tuning", true);
    pkBlock->AddEntry("Speed", 0x10000005, 8, 8, afSpeed, true);
    pkBlock->AddEntry("Count", 0x10000003, 4, 4, afSpeed, true);
    spSet->GetBlock("Empty", true);
    return spSet;
}

void FillStage(NSBTextureStage& kStage, std::uint32_t uiSlot) {
    const float afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
    kStage.SetName(uiSlot == 0 ? "Base" : "Detail");
    kStage.SetTextureFlags(uiSlot == 0 ? 0x00000000 : 0x01100001);
    kStage.SetObjTextureFlags(static_cast<std::uint16_t>(0x0501 + uiSlot));
    kStage.GetTextureStageGroup()->SetState(1, 4, false);
    kStage.GetTextureStageGroup()->SetState(2, 2, true);
    kStage.GetSamplerStageGroup()->SetState(5, 2, false, uiSlot == 1);
    kStage.SetUseTextureTransformation(true);
    kStage.SetTextureTransformation(afMatrix);
    kStage.SetTextureTransformFlags(uiSlot == 0 ? 0x00000003 : 0x10000003);
    kStage.SetGlobalName(uiSlot == 0 ? nullptr : "GUInt");
}

void FillPass(NSBPass& kPass, bool bVertex) {
    kPass.SetName(bVertex ? "Skin" : "Base");
    kPass.SetUserDefinedDataSet(UserData());
    kPass.GetRenderStateGroup()->SetState(NSBRenderStates::NSB_RS_ZENABLE, 1, true);
    kPass.SetPixelShaderProgramFileDX9("glow.psh");
    kPass.SetPixelShaderProgramFileXenon("glow.xpu");
    FillMap(*kPass.GetPixelConstantMap());
    if (bVertex) {
        kPass.SetVertexShaderProgramFileDX9("skin.hlsl");
        kPass.SetVertexShaderProgramEntryPoint("main");
        kPass.SetVertexShaderProgramShaderTarget("vs_2_0");
        FillMap(*kPass.GetVertexConstantMap());
        kPass.SetSoftwareVertexProcessing(true);
    }
    FillStage(*kPass.GetStage(0, true), 0);
    FillStage(*kPass.GetStage(1, true), 1);
}

void FillImplementation(NSBImplementation& kImplementation, bool bVertex) {
    kImplementation.SetDesc("everything");
    kImplementation.SetClassName(bVertex ? "SkinShader" : nullptr);
    NSBRequirements* pkRequirements = kImplementation.GetRequirements();
    pkRequirements->SetPSVersion(0xFFFF0200);
    pkRequirements->SetVSVersion(bVertex ? 0xFFFE0200 : 0);
    pkRequirements->SetUserVersion(2);
    pkRequirements->SetPlatformFlags(NSBRequirements::PLATFORM_DX9);
    pkRequirements->SetUsesNiRenderState(true);
    pkRequirements->SetBonesPerPartition(bVertex ? 20 : 0);
    pkRequirements->SetBoneMatrixRegisters(3);
    pkRequirements->SetBoneCalcMethod(1);
    pkRequirements->SetBinormalTangentMethod(1);
    pkRequirements->SetSoftwareVPFallback(bVertex);
    kImplementation.SetUserDefinedDataSet(UserData());
    kImplementation.SetPackingDef(bVertex ? "Skin" : nullptr);
    kImplementation.GetRenderStateGroup()->SetState(NSBRenderStates::NSB_RS_ZENABLE, 0, false);
    FillMap(*kImplementation.GetPixelConstantMap());
    FillMap(*kImplementation.GetVertexConstantMap());
    FillPass(*kImplementation.GetPass(0, true), false);
    FillPass(*kImplementation.GetPass(2, true), bVertex);
    kImplementation.SetSoftwareVertexProcessing(bVertex);
}

// BuildEverything
//   The shader with every record kind filled.
void BuildEverything(NSBShader& kShader) {
    kShader.SetName("Everything");
    kShader.SetDescription("every record of the file");
    kShader.SetUserDefinedDataSet(UserData());
    AddAttributes(*kShader.GetGlobalAttributeTable(), "G");
    AddAttributes(*kShader.GetAttributeTable(), "");
    // "a" and "<" share a bucket.
    const char* const apcDefs[] = {"Skin", "a", "<", "Rigid"};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        NSBPackingDef* pkDef = kShader.GetPackingDef(apcDefs[ui], true);
        pkDef->SetFixedFunction(ui == 3);
        pkDef->AddPackingEntry(0, 0, NSBPackingDef::NIPOSITION, NSBPackingDef::PDT_FLOAT3, 0, 0, 0);
        pkDef->AddPackingEntry(0, 3, NSBPackingDef::NINORMAL, NSBPackingDef::PDT_FLOAT3, 0,
                               NSBPackingDef::USAGE_NONE, 0);
        pkDef->AddPackingEntry(1, 7, NSBPackingDef::NITEXCOORD0, NSBPackingDef::PDT_FLOAT2, 0, 5,
                               ui);
        pkDef->AddPackingEntry(2, 8, NSBPackingDef::INPUT_EXTRADATA | 2,
                               NSBPackingDef::PDT_UBYTECOLOR, 0, 10, 0);
    }
    FillImplementation(*kShader.GetImplementation("Fixed", true, 0), false);
    FillImplementation(*kShader.GetImplementation("Skinned", true, 2), true);
}

bool WriteCodeSeeds(const std::string& kFolder) {
    NSBShaderPtr spEmpty = new NSBShader;
    NSBShaderPtr spGlow = new NSBShader;
    fx::BuildShader(*spGlow, fx::TwoImplementations());
    NSBShaderPtr spEverything = new NSBShader;
    BuildEverything(*spEverything);
    bool bOk = WriteSeed(kFolder, "empty.nsb", Saved(*spEmpty, false));
    bOk &= WriteSeed(kFolder, "glow.nsb", Saved(*spGlow, false));
    bOk &= WriteSeed(kFolder, "glow-swapped.nsb", Saved(*spGlow, true));
    bOk &= WriteSeed(kFolder, "everything.nsb", Saved(*spEverything, false));
    bOk &= WriteSeed(kFolder, "everything-swapped.nsb", Saved(*spEverything, true));
    return bOk;
}

bool WriteFormSeeds(const std::string& kFolder) {
    bool bOk = true;
    for (std::uint32_t uiVersion : fx::kVersions) {
        if (uiVersion == NSB_VERSION) {
            continue; // the writer's own form
        }
        char acName[32];
        std::snprintf(acName, sizeof(acName), "form-%08x.nsb", uiVersion);
        bOk &= WriteSeed(kFolder, acName, fx::ShaderFile(uiVersion, 1, fx::TwoImplementations()));
    }
    // Any byte-order byte but 1 reads swapped.
    bOk &= WriteSeed(kFolder, "form-00010010-order-2.nsb",
                     fx::ShaderFile(NSB_VERSION, 2, fx::TwoImplementations()));
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: shader_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    bool bOk = WriteCodeSeeds(kFolder);
    bOk &= WriteFormSeeds(kFolder);
    return bOk ? 0 : 1;
}
