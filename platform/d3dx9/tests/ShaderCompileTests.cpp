// High-level compilation, which this platform does not have: the failure and its text, and
// the results tests install in its place.

#include "platform/d3dx9/tests/ConstantTableSamples.h"

using d3dx9test::Ref;

namespace {

const char kSource[] = "float4 main(float4 p : POSITION) : POSITION { return p; }";

// vs_2_0: dcl_position v0; mov oPos, v0.
const std::vector<DWORD> kCode = {0xFFFE0200, 0x0200001F, 0x80000000, 0x900F0000,
                                  0x02000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};

struct Compiled {
    HRESULT Result;
    Ref<ID3DXBuffer> Code;
    Ref<ID3DXBuffer> Errors;
    Ref<ID3DXConstantTable> Table;
};

Compiled Compile(std::string_view source, const char* entry, const char* profile) {
    Compiled compiled;
    compiled.Result = D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr,
                                        nullptr, entry, profile, 0, compiled.Code.Out(),
                                        compiled.Errors.Out(), compiled.Table.Out());
    return compiled;
}

class ShaderCompiling : public d3dx9test::ShaderTest {};

} // namespace

TEST_F(ShaderCompiling, FailsWithATextSayingItIsNotAvailable) {
    Compiled compiled = Compile(kSource, "main", "vs_2_0");
    EXPECT_EQ(compiled.Result, E_FAIL);
    EXPECT_FALSE(compiled.Code);
    EXPECT_FALSE(compiled.Table);
    EXPECT_EQ(d3dx9test::TextOf(compiled.Errors.Get()),
              "memory(1): error: high-level shaders cannot be compiled on this platform (entry "
              "point 'main', profile 'vs_2_0')\n");

    Ref<ID3DXBuffer> code;
    EXPECT_EQ(D3DXCompileShader(nullptr, 4, nullptr, nullptr, "main", "vs_2_0", 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, nullptr, "vs_2_0", 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, "main", nullptr, 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, "main", "vs_2_0", 0, nullptr, nullptr,
                                nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(ShaderCompiling, AnswersTheInstalledResult) {
    const std::vector<BYTE> table = d3dx9test::VertexTable();
    ASSERT_TRUE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", kCode, table));

    Compiled compiled = Compile(kSource, "main", "vs_2_0");
    ASSERT_EQ(compiled.Result, D3D_OK);
    EXPECT_FALSE(compiled.Errors);
    const std::vector<DWORD> expected = d3dx9test::WithConstantTable(kCode, table);
    EXPECT_EQ(d3dx9test::TokensOf(compiled.Code.Get()), expected);
    ASSERT_TRUE(compiled.Table);
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    ASSERT_EQ(compiled.Table->GetConstantDesc("Bones[1]", &desc, &count), D3D_OK);
    EXPECT_EQ(desc.RegisterIndex, 13u);
    const D3DXVECTOR4* none = nullptr;
    EXPECT_EQ(compiled.Table->SetVector(m_device.Get(), "LightColor", none), D3DERR_INVALIDCALL);

    // The code goes to the device as it is, and its table reads from it again.
    const std::vector<DWORD> tokens = d3dx9test::TokensOf(compiled.Code.Get());
    Ref<IDirect3DVertexShader9> shader;
    EXPECT_EQ(m_device->CreateVertexShader(tokens.data(), shader.Out()), D3D_OK);
    Ref<ID3DXConstantTable> again;
    EXPECT_EQ(D3DXGetShaderConstantTable(tokens.data(), again.Out()), D3D_OK);

    // A source given with its terminating NUL is the same source; another entry point or
    // profile is not.
    EXPECT_EQ(Compile(std::string_view(kSource, sizeof(kSource)), "main", "vs_2_0").Result, D3D_OK);
    EXPECT_EQ(Compile(kSource, "other", "vs_2_0").Result, E_FAIL);
    EXPECT_EQ(Compile(kSource, "main", "vs_3_0").Result, E_FAIL);
    EXPECT_EQ(Compile("float4 main() : COLOR { return 0; }", "main", "vs_2_0").Result, E_FAIL);

    // Without a table the call answers no table; an empty profile matches every profile, but
    // an exact one comes first.
    ASSERT_TRUE(d3dx9::InstallCompiledShader(kSource, "main", "", kCode));
    Compiled any = Compile(kSource, "main", "vs_3_0");
    ASSERT_EQ(any.Result, D3D_OK);
    EXPECT_EQ(d3dx9test::TokensOf(any.Code.Get()), kCode);
    EXPECT_FALSE(any.Table);
    EXPECT_EQ(d3dx9test::TokensOf(Compile(kSource, "main", "vs_2_0").Code.Get()), expected);

    d3dx9::ForgetCompiledShaders();
    EXPECT_EQ(Compile(kSource, "main", "vs_2_0").Result, E_FAIL);
}

TEST_F(ShaderCompiling, FilesAreMatchedByTheirText) {
    d3dx9test::ScratchFolder folder;
    const std::string path = folder.Write("shader.hlsl", kSource);
    ASSERT_TRUE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", kCode));
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    Ref<ID3DXConstantTable> table;
    ASSERT_EQ(D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "main", "vs_2_0", 0,
                                         code.Out(), errors.Out(), table.Out()),
              D3D_OK);
    EXPECT_EQ(d3dx9test::TokensOf(code.Get()), kCode);
    EXPECT_FALSE(table);

    EXPECT_EQ(D3DXCompileShaderFromFile(path.c_str(), nullptr, nullptr, "main", "ps_2_0", 0,
                                        code.Out(), errors.Out(), table.Out()),
              E_FAIL);
    EXPECT_EQ(d3dx9test::TextOf(errors.Get()),
              path + "(1): error: high-level shaders cannot be compiled on this platform (entry "
                     "point 'main', profile 'ps_2_0')\n");
    const std::string missing = folder.PathOf("missing.hlsl");
    EXPECT_EQ(D3DXCompileShaderFromFileA(missing.c_str(), nullptr, nullptr, "main", "vs_2_0", 0,
                                         code.Out(), errors.Out(), table.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(d3dx9test::TextOf(errors.Get()), missing + "(1): error: cannot open the file\n");
}

TEST_F(ShaderCompiling, InstallingRefusesBrokenResults) {
    const std::vector<BYTE> table = d3dx9test::VertexTable();
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", {}));
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0",
                                              {0xFFFE0200, 0x02000001, 0xC00F0000}));
    std::vector<DWORD> trailing = kCode;
    trailing.push_back(0);
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", trailing))
        << "tokens after the end token";
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", kCode,
                                              std::vector<BYTE>(table.begin(), table.end() - 12)));
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0",
                                              d3dx9test::WithConstantTable(kCode, table), table))
        << "the code has a table already";
    std::vector<BYTE> broken = table;
    broken[0] = 4; // a header size below the header's
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0",
                                              d3dx9test::WithConstantTable(kCode, broken)));
    EXPECT_FALSE(d3dx9::InstallCompiledShader(kSource, "main", "vs_2_0", kCode,
                                              std::vector<BYTE>(0x20000, 0)))
        << "too large for a comment";
    EXPECT_EQ(Compile(kSource, "main", "vs_2_0").Result, E_FAIL) << "nothing was installed";
}
