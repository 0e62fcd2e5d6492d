#pragma once

// What the program tests share: a fixture with a started renderer library, a renderer (which
// makes the program factory), a shader factory that collects the reports, and a temporary
// client folder to hold program files; constant-map entries; constant tables in the layout of
// a compiled program's 'CTAB' comment; and register reads through the device.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace ni_shader_test {

// Reports
//   The texts the shader factory reported since the fixture started.
inline std::vector<std::string>& Reports() {
    static std::vector<std::string> kReports;
    return kReports;
}

// CollectReport
//   The error callback: keeps the text.
inline std::uint32_t CollectReport(const char* pcText, std::uint32_t, bool) {
    Reports().push_back(pcText ? pcText : "");
    return 0;
}

// HasReport
//   Whether that text was reported.
inline bool HasReport(std::string_view kText) {
    for (const std::string& kReport : Reports()) {
        if (kReport == kText) {
            return true;
        }
    }
    return false;
}

// A shader factory with neutral answers, installed so that reports reach the callback.
class ReportingShaderFactory : public NiShaderFactory {
public:
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    const char* GetRendererString() const override { return "DX9"; }
    const char* GetFirstProgramDirectory(std::uint32_t&) override { return nullptr; }
    const char* GetNextProgramDirectory(std::uint32_t&) override { return nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}
};

class ProgramTest : public ni_dx9_test::RendererTargetTest {
protected:
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
        m_spShaderFactory = new ReportingShaderFactory;
        NiShaderFactory::SetInstance(m_spShaderFactory);
        NiShaderFactory::SetErrorCallback(&CollectReport);
        Reports().clear();
        MakeRenderer();
    }

    void TearDown() override {
        m_spRenderer = nullptr;
        NiShaderFactory::SetInstance(nullptr);
        m_spShaderFactory = nullptr;
        Reports().clear();
        SetClientFolder(nullptr);
        ni_dx9_test::RendererTargetTest::TearDown();
    }

    // Write
    //   A file of the client folder ('/' names); the test stops when it cannot be written.
    void Write(std::string_view kName, std::string_view kBytes) {
        ASSERT_TRUE(m_kFolder.WriteFile(kName, kBytes));
    }

    // WriteTokens
    //   A file holding the tokens as little-endian bytes.
    void WriteTokens(std::string_view kName, const std::vector<DWORD>& kTokens) {
        std::string kBytes;
        for (DWORD uiToken : kTokens) {
            for (int i = 0; i < 4; i++) {
                kBytes.push_back(static_cast<char>((uiToken >> (8 * i)) & 0xFF));
            }
        }
        Write(kName, kBytes);
    }

    // CommitConstants
    //   Uploads the constant cache's registers to the device.
    void CommitConstants() { m_spRenderer->GetRenderState()->GetShaderConstantCache()->Commit(); }

    // VertexFloats / PixelFloats / VertexInts / PixelInts / VertexBools / PixelBools
    //   The device's registers from uiStart on, after a commit.
    std::vector<float> VertexFloats(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<float> kValues(std::size_t{uiCount} * 4);
        EXPECT_EQ(m_pkDevice->GetVertexShaderConstantF(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }
    std::vector<float> PixelFloats(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<float> kValues(std::size_t{uiCount} * 4);
        EXPECT_EQ(m_pkDevice->GetPixelShaderConstantF(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }
    std::vector<int> VertexInts(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<int> kValues(std::size_t{uiCount} * 4);
        EXPECT_EQ(m_pkDevice->GetVertexShaderConstantI(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }
    std::vector<int> PixelInts(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<int> kValues(std::size_t{uiCount} * 4);
        EXPECT_EQ(m_pkDevice->GetPixelShaderConstantI(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }
    std::vector<BOOL> VertexBools(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<BOOL> kValues(uiCount);
        EXPECT_EQ(m_pkDevice->GetVertexShaderConstantB(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }
    std::vector<BOOL> PixelBools(UINT uiStart, UINT uiCount) {
        CommitConstants();
        std::vector<BOOL> kValues(uiCount);
        EXPECT_EQ(m_pkDevice->GetPixelShaderConstantB(uiStart, kValues.data(), uiCount), D3D_OK);
        return kValues;
    }

    TempFolder m_kFolder;
    NiRefPtr<NiShaderFactory> m_spShaderFactory;
};

// Assemble
//   The tokens of assembly source; empty when it does not assemble.
inline std::vector<DWORD> Assemble(std::string_view kSource, DWORD uiFlags = 0) {
    ID3DXBuffer* pkCode = nullptr;
    std::vector<DWORD> kTokens;
    if (SUCCEEDED(D3DXAssembleShader(kSource.data(), static_cast<UINT>(kSource.size()), nullptr,
                                     nullptr, uiFlags, &pkCode, nullptr)) &&
        pkCode) {
        kTokens.resize(pkCode->GetBufferSize() / 4);
        std::memcpy(kTokens.data(), pkCode->GetBufferPointer(), kTokens.size() * 4);
    }
    if (pkCode) {
        pkCode->Release();
    }
    return kTokens;
}

// FunctionOf
//   The token stream a Direct3D shader keeps.
template <class TSHADER>
std::vector<DWORD> FunctionOf(TSHADER* pkShader) {
    UINT uiSize = 0;
    if (!pkShader || FAILED(pkShader->GetFunction(nullptr, &uiSize))) {
        return {};
    }
    std::vector<DWORD> kTokens(uiSize / 4);
    pkShader->GetFunction(kTokens.data(), &uiSize);
    return kTokens;
}

// CodeOf
//   A program's code as tokens (whole tokens of its code size).
template <class TPROGRAM>
std::vector<DWORD> CodeOf(const TPROGRAM* pkProgram) {
    if (!pkProgram || !pkProgram->GetCode()) {
        return {};
    }
    return std::vector<DWORD>(pkProgram->GetCode(),
                              pkProgram->GetCode() + pkProgram->GetCodeSize() / 4);
}

// MakeEntry
//   An entry of that key, data type, first register, register count, variable name (null:
//   none), data (not owned) and defined-constant id.
inline NiD3DShaderConstantMapEntryPtr MakeEntry(const char* pcKey, std::uint32_t uiType,
                                                std::uint32_t uiRegister, std::uint32_t uiCount,
                                                const char* pcVariable = nullptr,
                                                const void* pvData = nullptr,
                                                std::uint32_t uiInternal = 0) {
    NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
    spEntry->SetKey(pcKey);
    spEntry->SetFlags(0x10000000u | uiType);
    spEntry->SetShaderRegister(uiRegister);
    spEntry->SetRegisterCount(uiCount);
    spEntry->SetVariableName(pcVariable);
    spEntry->SetData(0, 0, const_cast<void*>(pvData), false);
    spEntry->SetInternal(uiInternal);
    return spEntry;
}

// One constant of a table: name, register set, first register and count, and its type.
struct TableConstant {
    const char* m_pcName;
    WORD m_usRegisterSet;
    WORD m_usRegisterIndex;
    WORD m_usRegisterCount;
    WORD m_usClass;
    WORD m_usType;
    WORD m_usRows;
    WORD m_usColumns;
    WORD m_usElements;
};

// ConstantTableBytes
//   The bytes of a constant table (what follows the 'CTAB' code) for a shader of that version.
inline std::vector<BYTE> ConstantTableBytes(const std::vector<TableConstant>& kConstants,
                                            DWORD uiVersion) {
    std::vector<BYTE> kBytes;
    auto Put32 = [&kBytes](std::size_t uiAt, DWORD uiValue) {
        for (std::size_t i = 0; i < 4; i++) {
            kBytes[uiAt + i] = static_cast<BYTE>(uiValue >> (8 * i));
        }
    };
    auto Put16 = [&kBytes](std::size_t uiAt, WORD usValue) {
        kBytes[uiAt] = static_cast<BYTE>(usValue);
        kBytes[uiAt + 1] = static_cast<BYTE>(usValue >> 8);
    };
    auto Grow = [&kBytes](std::size_t uiBytes) {
        const std::size_t uiAt = kBytes.size();
        kBytes.resize(uiAt + uiBytes);
        return uiAt;
    };
    auto Text = [&kBytes](const char* pcText) {
        const auto uiAt = static_cast<DWORD>(kBytes.size());
        kBytes.insert(kBytes.end(), pcText, pcText + std::strlen(pcText) + 1);
        while (kBytes.size() % 4 != 0) {
            kBytes.push_back(0);
        }
        return uiAt;
    };
    Grow(28);
    Put32(0, 28);
    Put32(8, uiVersion);
    Put32(12, static_cast<DWORD>(kConstants.size()));
    Put32(16, 28);
    const std::size_t uiRecords = Grow(20 * kConstants.size());
    for (std::size_t i = 0; i < kConstants.size(); i++) {
        const TableConstant& kConstant = kConstants[i];
        const std::size_t uiRecord = uiRecords + 20 * i;
        Put32(uiRecord, Text(kConstant.m_pcName));
        Put16(uiRecord + 4, kConstant.m_usRegisterSet);
        Put16(uiRecord + 6, kConstant.m_usRegisterIndex);
        Put16(uiRecord + 8, kConstant.m_usRegisterCount);
        const std::size_t uiType = Grow(16);
        Put32(uiRecord + 12, static_cast<DWORD>(uiType));
        Put16(uiType, kConstant.m_usClass);
        Put16(uiType + 2, kConstant.m_usType);
        Put16(uiType + 4, kConstant.m_usRows);
        Put16(uiType + 6, kConstant.m_usColumns);
        Put16(uiType + 8, kConstant.m_usElements);
    }
    Put32(4, Text("shader program tests"));
    Put32(24, Text((uiVersion >> 16) == 0xFFFE ? "vs_3_0" : "ps_3_0"));
    return kBytes;
}

// TableOf
//   The constant table of the constants for a shader of that version (one reference for the
//   caller); null when it does not read.
inline ID3DXConstantTable* TableOf(const std::vector<TableConstant>& kConstants, DWORD uiVersion) {
    const std::vector<BYTE> kTable = ConstantTableBytes(kConstants, uiVersion);
    const std::size_t uiWords = (kTable.size() + 3) / 4;
    std::vector<DWORD> kCode = {uiVersion, D3DSHADER_COMMENT(static_cast<DWORD>(uiWords + 1)),
                                D3DXSHADER_CONSTANTTABLE_FOURCC};
    kCode.resize(3 + uiWords);
    std::memcpy(kCode.data() + 3, kTable.data(), kTable.size());
    kCode.push_back(0x0000FFFF);
    ID3DXConstantTable* pkTable = nullptr;
    return SUCCEEDED(D3DXGetShaderConstantTable(kCode.data(), &pkTable)) ? pkTable : nullptr;
}

} // namespace ni_shader_test
