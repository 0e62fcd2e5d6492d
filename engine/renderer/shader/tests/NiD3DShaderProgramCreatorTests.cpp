/*
 * Checks how shader programs are made from assembly, compiled and high-level files and from memory
 * buffers, and what is reported when that fails. A test writes a source file below "shader", asks
 * the factory for a program and lets the file's extension choose the creator. It then compares the
 * code the program keeps, and the function the device holds, with tokens from a separate run of
 * the assembler or compiler. Reports() gathers messages across a whole test, so it is cleared
 * before a new exact expectation. Creation flags and the file-open function are static state that
 * the fixture resets after each test.
 */
#include "engine/renderer/shader/NiD3DShaderProgramCreator.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object/NiFile.h"
#include "engine/renderer/shader/NiD3DHLSLPixelShader.h"
#include "engine/renderer/shader/NiD3DHLSLVertexShader.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorAsm.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorObj.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Profiles.h"

using ni_shader_test::Assemble;
using ni_shader_test::CodeOf;
using ni_shader_test::FunctionOf;
using ni_shader_test::HasReport;
using ni_shader_test::ProgramTest;
using ni_shader_test::Reports;

namespace {

// The transform reads c0 to c3. No test sets them, because only the token stream is compared and
// nothing is drawn with this program.
constexpr const char* kVertexSource = "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\n";
// It defines its own constant and takes no input, so it assembles without declarations.
constexpr const char* kPixelSource = "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n";
// Assembles only without the checks against the shader model (r20 is beyond vs_1_1).
constexpr const char* kUncheckedSource = "vs_1_1\nmov r20, c0\nmov oPos, r0\n";

// One row of the parameterised assembly test. Its text is both written to a file and assembled
// directly, so the two results can be compared.
struct ShaderModel {
    // The first letter, 'v' or 'p', selects the vertex or pixel half of the test. The whole string
    // is also the test's suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* m_pcName;
    // Rows may share a file name, since each run writes its own source there before it creates the
    // program. The extension has to be one registered for assembly.
    const char* m_pcFile;
    const char* m_pcSource;
};

// The rows follow the syntax of their model. In vs_1_1 the matrix takes c0 to c3, so the colour
// comes from c4. In vs_3_0 there is no oPos, so o0 is declared as the position. ps_1_1 samples
// with tex into t0, while ps_1_4 and later use texld into a temporary register.
const ShaderModel kModels[] = {
    {"vs_1_1", "model.vsh", "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nmov oD0, c4\n"},
    {"vs_2_0", "model.vsh",
     "vs_2_0\ndcl_position v0\nrep i0\nadd r0, r0, c1\nendrep\n"
     "m4x4 oPos, v0, c0\n"},
    {"vs_3_0", "model.vsh", "vs_3_0\ndcl_position v0\ndcl_position o0\nm4x4 o0, v0, c0\n"},
    {"ps_1_1", "model.psh", "ps_1_1\ntex t0\nmul r0, t0, v0\n"},
    {"ps_1_4", "model.psh", "ps_1_4\ntexld r0, t0\nmul r0, r0, c0\n"},
    {"ps_2_0", "model.psh", "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n"},
    {"ps_3_0", "model.psh",
     "ps_3_0\ndcl_texcoord0 v0.xy\ndcl_2d s0\ntexld r0, v0, s0\nmov oC0, r0\n"},
};

// Models print as their names, so that test names stay the same from run to run.
void PrintTo(const ShaderModel& kModel, std::ostream* pkOut) {
    *pkOut << kModel.m_pcName;
}

// Adds the search directory that the tests write to, and undoes the static settings that a test
// may have changed.
class NiD3DShaderProgramCreatorTest : public ProgramTest {
protected:
    // The base set-up has to come first: a directory added while there is no factory is not kept.
    void SetUp() override {
        ProgramTest::SetUp();
        NiD3DShaderProgramFactory::AddProgramDirectory("shader");
    }

    // These settings belong to no single test object, so a value left behind would change the
    // result of later tests.
    void TearDown() override {
        NiD3DShaderProgramCreator::SetUniversalShaderCreationFlags(0);
        // The lookup uses only the extension, so no file called x.vsh has to exist. It gives null
        // when no creator is registered for it.
        if (NiD3DShaderProgramCreator* pkAsm =
                NiD3DShaderProgramFactory::GetProgramCreator("x.vsh")) {
            pkAsm->SetShaderCreationFlags(0);
        }
        // Drops a replacement such as OpenNothing, with which later tests could open no file.
        NiFile::SetFileOpenFunction(nullptr);
        ProgramTest::TearDown();
    }

    // CreateVertex / CreatePixel
    //   The factory's program of the file (program name "Program").
    static NiD3DVertexShaderPtr CreateVertex(const char* pcFile, const char* pcEntry = nullptr,
                                             const char* pcTarget = nullptr) {
        // Programs are shared by name, so while one vertex program called "Program" is held, a
        // second call returns that one whatever the file. Tests that need another program
        // meanwhile call the factory with a different name.
        return NiD3DShaderProgramFactory::CreateVertexShader(pcFile, "Program", pcEntry, pcTarget,
                                                             nullptr, 0, false);
    }
    static NiD3DPixelShaderPtr CreatePixel(const char* pcFile, const char* pcEntry = nullptr,
                                           const char* pcTarget = nullptr) {
        // Null for the entry point or target leaves the choice to the creator. The same sharing by
        // name applies, but in a cache apart from the vertex programs.
        return NiD3DShaderProgramFactory::CreatePixelShader(pcFile, "Program", pcEntry, pcTarget);
    }
};

// Joins the fixture with a ShaderModel parameter, so the one test body below runs once per row of
// kModels.
class AssemblyPrograms : public NiD3DShaderProgramCreatorTest,
                         public testing::WithParamInterface<ShaderModel> {};

// A file that claims eight bytes more than it holds.
class LongClaimFile : public NiFile {
public:
    using NiFile::NiFile;
    // A reader that trusts this size asks for eight bytes too many and gets fewer than it asked
    // for. That produces a short read from a file that is itself complete.
    std::uint32_t GetFileSize() override { return NiFile::GetFileSize() + 8; }
};

// Passes its arguments on unchanged, so the file opens as usual and differs only in the size it
// claims.
std::unique_ptr<NiFile> OpenLongClaim(const char* pcName, NiFile::OpenMode eMode,
                                      std::uint32_t uiBufferSize) {
    return std::make_unique<LongClaimFile>(pcName, eMode, uiBufferSize);
}

// Plays an open that fails even though the path was resolved, which a missing file could not show
// because it fails earlier, in the search.
std::unique_ptr<NiFile> OpenNothing(const char*, NiFile::OpenMode, std::uint32_t) {
    return nullptr;
}

} // namespace

// Follows one source through the factory and compares three things: the program's attributes, the
// code it keeps and the function read back from the device.
TEST_P(AssemblyPrograms, BecomeDeviceShadersHoldingTheAssemblersTokens) {
    const ShaderModel& kModel = GetParam();
    Write(std::string("shader/") + kModel.m_pcFile, kModel.m_pcSource);
    // The expected tokens come from the assembler directly. They must not be empty, or two empty
    // streams would compare equal and prove nothing.
    const std::vector<DWORD> kTokens = Assemble(kModel.m_pcSource);
    ASSERT_FALSE(kTokens.empty());
    // The creator found for .vsh is expected for the .psh rows too, because one assembly creator
    // serves both extensions.
    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::GetProgramCreator("x.vsh");

    if (kModel.m_pcName[0] == 'v') {
        IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
        // A single three-float position at offset 0 of stream 0, closed by the end marker that the
        // device needs to find the end of the array.
        const D3DVERTEXELEMENT9 akElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            D3DDECL_END()};
        ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDeclaration), D3D_OK);
        // Assembly has no use for an entry point or target, so the "ignored" strings must do no
        // harm. The usage 7 and the flag true differ from the 0 and false of CreateVertex, so an
        // argument lost on the way would show.
        NiD3DVertexShaderPtr spProgram = NiD3DShaderProgramFactory::CreateVertexShader(
            kModel.m_pcFile, "Model", "ignored", "ignored", pkDeclaration, 7, true);
        ASSERT_TRUE(spProgram) << (Reports().empty() ? "" : Reports().front());
        EXPECT_STREQ(spProgram->GetName(), "Model");
        EXPECT_STREQ(spProgram->GetFileName(), kModel.m_pcFile);
        EXPECT_EQ(spProgram->GetCreator(), pkAsm);
        // The size is in bytes and a token is a four-byte DWORD, so a stream of 10 tokens gives
        // 40.
        EXPECT_EQ(spProgram->GetCodeSize(), kTokens.size() * 4);
        EXPECT_EQ(CodeOf(spProgram.operator NiD3DVertexShader*()), kTokens);
        EXPECT_EQ(FunctionOf(spProgram->GetVertexShader()), kTokens);
        EXPECT_EQ(spProgram->GetDeclaration(), pkDeclaration);
        EXPECT_EQ(spProgram->GetUsage(), 7u);
        EXPECT_TRUE(spProgram->GetSoftwareVertexProcessing());
        // The program goes before the test gives up its own reference, so the declaration outlives
        // its user.
        spProgram = nullptr;
        pkDeclaration->Release();
    } else {
        // A pixel program has no declaration, usage or software flag, so name, creator and code
        // are what is left to compare.
        NiD3DPixelShaderPtr spProgram = CreatePixel(kModel.m_pcFile);
        ASSERT_TRUE(spProgram) << (Reports().empty() ? "" : Reports().front());
        EXPECT_STREQ(spProgram->GetName(), "Program");
        EXPECT_EQ(spProgram->GetCreator(), pkAsm);
        EXPECT_EQ(CodeOf(spProgram.operator NiD3DPixelShader*()), kTokens);
        EXPECT_EQ(FunctionOf(spProgram->GetPixelShader()), kTokens);
    }
    // Success has to be silent as well as correct.
    EXPECT_TRUE(Reports().empty());
}

// Names the tests after the models, for example a suffix of vs_2_0 in place of an index, so a
// failure tells which row it came from.
INSTANTIATE_TEST_SUITE_P(EachShaderModel, AssemblyPrograms, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<ShaderModel>& kInfo) {
                             return std::string(kInfo.param.m_pcName);
                         });

// Uses a source that the assembler accepts only without validation, which makes the effect of a
// flag visible as a different failure.
TEST_F(NiD3DShaderProgramCreatorTest, AssemblyFlagsReachTheAssemblerMaskedToTwoBits) {
    Write("shader/unchecked.vsh", kUncheckedSource);
    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::GetProgramCreator("x.vsh");
    ASSERT_NE(pkAsm, nullptr);
    EXPECT_EQ(pkAsm->GetShaderCreationFlags(), 0u);

    // Every bit but the two lowest: the checks stay on and the file does not assemble.
    pkAsm->SetShaderCreationFlags(~3u);
    // ~3u is 0xFFFFFFFC, and its two lowest bits are 0, so after masking no flag is left and
    // validation still runs.
    EXPECT_FALSE(CreateVertex("unchecked.vsh"));
    ASSERT_FALSE(Reports().empty());
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with" and npos means it does not.
    EXPECT_EQ(Reports().front().rfind("Failed to assemble shader unchecked.vsh\nError: ", 0), 0u)
        << Reports().front();
    // The message must name the register, which ties the failure to the range check and not to
    // some slip in the syntax.
    EXPECT_NE(Reports().front().find("r20"), std::string::npos);

    // The universal flags are added to the creator's own: the assembler now lets the file
    // through, and the device, which checks every stream it is given, refuses the register.
    Reports().clear();
    // The creator's own flags still mask to 0, so the skip-validation bit that reaches the
    // assembler can come only from the universal flags.
    NiD3DShaderProgramCreator::SetUniversalShaderCreationFlags(D3DXSHADER_SKIPVALIDATION);
    EXPECT_FALSE(CreateVertex("unchecked.vsh"));
    ASSERT_FALSE(Reports().empty());
    // Creation fails in both cases, so the wording of the report is what tells a refusal by the
    // device from one by the assembler.
    EXPECT_EQ(Reports().front().rfind("Failed to assemble", 0), std::string::npos)
        << Reports().front();
    // A direct run with the same flag yields tokens, which confirms that the assembler was not the
    // stage that refused.
    EXPECT_FALSE(Assemble(kUncheckedSource, D3DXSHADER_SKIPVALIDATION).empty());
}

// Sends bad input to the assembly, compiled and high-level creators, which must refuse it in the
// same words.
TEST_F(NiD3DShaderProgramCreatorTest, MissingFilesAndBadBuffersAreReported) {
    // The report repeats the name as the caller gave it, directory included.
    EXPECT_FALSE(CreateVertex("Lost\\nowhere.vsh"));
    EXPECT_TRUE(HasReport("Failed to find shader program file Lost\\nowhere.vsh\n"));
    Reports().clear();
    EXPECT_FALSE(CreatePixel("nowhere.pso"));
    EXPECT_TRUE(HasReport("Failed to find shader program file nowhere.pso\n"));
    Reports().clear();
    EXPECT_FALSE(CreatePixel("nowhere.hlsl"));
    EXPECT_TRUE(HasReport("Failed to find shader program file nowhere.hlsl\n"));

    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::GetProgramCreator("x.vsh");
    NiD3DShaderProgramCreator* pkObj = NiD3DShaderProgramFactory::GetProgramCreator("x.vso");
    NiD3DShaderProgramCreator* pkHLSL = NiD3DShaderProgramFactory::GetProgramCreator("x.hlsl");
    // The creators are called directly here, so the checks are their own and not those of the
    // factory.
    for (NiD3DShaderProgramCreator* pkCreator : {pkAsm, pkObj, pkHLSL}) {
        Reports().clear();
        EXPECT_EQ(pkCreator->CreatePixelShaderFromFile(nullptr, "P", nullptr, nullptr), nullptr);
        EXPECT_TRUE(HasReport("Invalid shader file name\n"));
        Reports().clear();
        // A null buffer with a size and a real buffer with size 0 are both refused. The comparison
        // of the whole list below also proves one report per call, with nothing added.
        EXPECT_EQ(pkCreator->CreatePixelShaderFromBuffer(nullptr, 4, "P", nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(pkCreator->CreateVertexShaderFromBuffer("x", 0, "V", nullptr, nullptr, nullptr, 0,
                                                          false),
                  nullptr);
        EXPECT_EQ(Reports(),
                  (std::vector<std::string>{"Invalid shader buffer\n", "Invalid shader buffer\n"}));
    }

    // Assembly from memory; its failure in its own words.
    Reports().clear();
    // The size is the text length without its terminator, so the assembler is given the characters
    // alone.
    NiD3DPixelShaderPtr spProgram = pkAsm->CreatePixelShaderFromBuffer(
        kPixelSource, static_cast<std::uint32_t>(std::strlen(kPixelSource)), "Mem", nullptr,
        nullptr);
    ASSERT_TRUE(spProgram);
    // A program from memory has no file to name, and null tells it apart from one that was loaded.
    EXPECT_EQ(spProgram->GetFileName(), nullptr);
    EXPECT_EQ(FunctionOf(spProgram->GetPixelShader()), Assemble(kPixelSource));
    EXPECT_EQ(pkAsm->CreatePixelShaderFromBuffer("ps_2_0\nbogus r0\n", 17, "Bad", nullptr, nullptr),
              nullptr);
    // Reports were last cleared before the successful creation, so a count of one also shows that
    // the success reported nothing.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].rfind("Failed to assemble shader from memory\nError: ", 0), 0u);
}

// Writes assembler output to .vso and .pso files and expects the same tokens back, then covers
// junk, a short read and a failed open.
TEST_F(NiD3DShaderProgramCreatorTest, CompiledFilesAreTakenAsTheyAre) {
    const std::vector<DWORD> kVertex = Assemble(kVertexSource);
    const std::vector<DWORD> kPixel = Assemble(kPixelSource);
    WriteTokens("shader/v.vso", kVertex);
    WriteTokens("shader/p.pso", kPixel);
    NiD3DVertexShaderPtr spVertex = CreateVertex("v.vso");
    ASSERT_TRUE(spVertex);
    // Asking for .pso while holding a .vso program shows that one creator serves both compiled
    // extensions.
    EXPECT_EQ(spVertex->GetCreator(), NiD3DShaderProgramFactory::GetProgramCreator("x.pso"));
    EXPECT_EQ(spVertex->GetCodeSize(), kVertex.size() * 4);
    EXPECT_EQ(CodeOf(spVertex.operator NiD3DVertexShader*()), kVertex);
    EXPECT_EQ(FunctionOf(spVertex->GetVertexShader()), kVertex);
    NiD3DPixelShaderPtr spPixel = CreatePixel("p.pso");
    ASSERT_TRUE(spPixel);
    EXPECT_EQ(FunctionOf(spPixel->GetPixelShader()), kPixel);

    // The device refuses bytes that are no token stream.
    Write("shader/junk.vso", "not a shader at all");
    // Needs a name of its own: spVertex still holds "Program", and a request for that name would
    // return it without reading the file.
    EXPECT_FALSE(NiD3DShaderProgramFactory::CreateVertexShader("junk.vso", "Junk", nullptr, nullptr,
                                                               nullptr, 0, false));
    // Two reports are due. The first gives the device's error code, the second names the program
    // that could not be made.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0].rfind("Failed to create vertex shader\nError 0x", 0), 0u);
    EXPECT_EQ(Reports()[1], "Failed CreateVertexShader call on Junk\n");
    // A failed creation must leave no entry in the cache, or a later request for the name would
    // meet it.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Junk"), nullptr);

    // A file read short gives no program.
    Reports().clear();
    // The file on disk is whole. Only the size claimed by LongClaimFile is wrong, by eight bytes.
    WriteTokens("shader/short.pso", kPixel);
    NiFile::SetFileOpenFunction(&OpenLongClaim);
    EXPECT_FALSE(
        NiD3DShaderProgramFactory::CreatePixelShader("short.pso", "Short", nullptr, nullptr));
    // Unlike the other failures here, a short read is reported by nothing but the null result.
    EXPECT_TRUE(Reports().empty());

    // A file that does not open is named by its resolved path.
    NiFile::SetFileOpenFunction(&OpenNothing);
    EXPECT_FALSE(
        NiD3DShaderProgramFactory::CreatePixelShader("short.pso", "Short", nullptr, nullptr));
    // The search had already found the file, so the report gives the joined path with its
    // backslash and not the bare name.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Invalid shader file shader\\short.pso\n"}));
}

namespace {

// The HLSL files of the tests: a vertex program that moves the position by its matrix and
// hands on a colour, and a pixel program that tints it.
constexpr const char* kHlslVertex =
    "float4x4 World;\n"
    "float4 Color;\n"
    "struct Out { float4 Position : POSITION; float4 Color : COLOR0; };\n"
    "Out main(float4 p : POSITION)\n"
    "{\n"
    "    Out o;\n"
    "    o.Position = mul(p, World);\n"
    "    o.Color = Color;\n"
    "    return o;\n"
    "}\n";
// The entry point is deliberately not called main, so the program compiles only if the caller's
// entry name reaches the compiler.
constexpr const char* kHlslPixel = "float4 Tint;\n"
                                   "float4 Shade(float4 c : COLOR0) : COLOR { return c * Tint; }\n";

// ReadPixel
//   The A8R8G8B8 value of a pixel of a render target.
D3DCOLOR ReadPixel(IDirect3DDevice9* pkDevice, IDirect3DSurface9* pkTarget, UINT uiX, UINT uiY) {
    D3DSURFACE_DESC kDesc{};
    IDirect3DSurface9* pkCopy = nullptr;
    D3DCOLOR uiColor = 0;
    // The target is created as not lockable, so its pixels are copied to a system-memory surface
    // of the same size and format, as GetRenderTargetData requires. If a step fails the result
    // stays 0, which differs from the opaque black of the cleared target and so cannot pass for
    // it.
    if (SUCCEEDED(pkTarget->GetDesc(&kDesc)) &&
        SUCCEEDED(pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format,
                                                        D3DPOOL_SYSTEMMEM, &pkCopy, nullptr)) &&
        SUCCEEDED(pkDevice->GetRenderTargetData(pkTarget, pkCopy))) {
        D3DLOCKED_RECT kLocked{};
        if (SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY))) {
            // Rows are Pitch bytes apart, which may be more than width times 4. With a pitch of
            // 128, pixel (12, 16) lies at 16 * 128 + 12 * 4 = 2096.
            std::memcpy(&uiColor,
                        static_cast<const BYTE*>(kLocked.pBits) +
                            static_cast<std::size_t>(uiY) *
                                static_cast<std::size_t>(kLocked.Pitch) +
                            uiX * 4,
                        sizeof(uiColor));
            pkCopy->UnlockRect();
        }
    }
    // Null if the copy was never created; otherwise it is released here even when the transfer or
    // the lock failed.
    if (pkCopy) {
        pkCopy->Release();
    }
    return uiColor;
}

} // namespace

// Compiles a vertex and a pixel program, takes the vertex program through a device reset, and
// proves by drawing that constants set through both tables reach the shaders.
TEST_F(NiD3DShaderProgramCreatorTest, HighLevelFilesCompileAndDraw) {
    // No entry point and no target: "main" for the device's best vertex profile.
    Write("shader/prog.hlsl", kHlslVertex);
    NiD3DVertexShaderPtr spProgram = CreateVertex("prog.hlsl");
    ASSERT_TRUE(spProgram) << (Reports().empty() ? "" : Reports().front());
    const char* pcProfile = D3DXGetVertexShaderProfile(m_pkDevice);
    ASSERT_NE(pcProfile, nullptr);
    // The cast is not checked at run time. It relies on the .hlsl creator making programs of this
    // class.
    NiD3DHLSLVertexShader* pkHLSL =
        static_cast<NiD3DHLSLVertexShader*>(spProgram.operator NiD3DVertexShader*());
    EXPECT_STREQ(pkHLSL->GetEntryPoint(), "main");
    EXPECT_STREQ(pkHLSL->GetShaderTarget(), pcProfile);
    EXPECT_STREQ(pkHLSL->GetFileName(), "prog.hlsl");
    EXPECT_EQ(pkHLSL->GetUsage(), 0u);
    EXPECT_EQ(pkHLSL->GetCreator(), NiD3DShaderProgramFactory::GetProgramCreator("x.hlsl"));
    const std::vector<DWORD> kStream = FunctionOf(pkHLSL->GetVertexShader());
    EXPECT_EQ(CodeOf(pkHLSL), kStream);
    ASSERT_FALSE(kStream.empty());
    // The digits are read from the profile's text: "vs_3_0" has '3' at index 3 and '0' at index 5,
    // which gives version 3.0.
    EXPECT_EQ(D3DXGetShaderVersion(kStream.data()),
              D3DVS_VERSION(static_cast<DWORD>(pcProfile[3] - '0'),
                            static_cast<DWORD>(pcProfile[5] - '0')));
    ASSERT_NE(pkHLSL->GetConstantTable(), nullptr);
    EXPECT_NE(pkHLSL->GetConstantTable()->GetConstantByName(nullptr, "World"), nullptr);

    // Destroyed before a device reset, made again after it with its table.
    pkHLSL->DestroyRendererData();
    EXPECT_EQ(pkHLSL->GetConstantTable(), nullptr);
    EXPECT_EQ(pkHLSL->GetVertexShader(), nullptr);
    ASSERT_EQ(m_spRenderer->Recreate(800, 600, 0, ni_dx9_test::TargetWindow()), 2u);
    EXPECT_TRUE(pkHLSL->RecreateRendererData());
    EXPECT_EQ(FunctionOf(pkHLSL->GetVertexShader()), kStream);
    // The table has to be fetched again, because the earlier one ended with DestroyRendererData.
    ID3DXConstantTable* pkVertexTable = pkHLSL->GetConstantTable();
    ASSERT_NE(pkVertexTable, nullptr);

    // A pixel program with its own entry point and target.
    Write("shader/pix.hlsl", kHlslPixel);
    // (A vs_3_0 program draws with a ps_3_0 one only.)
    const char* pcPixelProfile = D3DXGetPixelShaderProfile(m_pkDevice);
    ASSERT_NE(pcPixelProfile, nullptr);
    NiD3DPixelShaderPtr spPixel = CreatePixel("pix.hlsl", "Shade", pcPixelProfile);
    ASSERT_TRUE(spPixel) << (Reports().empty() ? "" : Reports().front());
    NiD3DHLSLPixelShader* pkPixel =
        static_cast<NiD3DHLSLPixelShader*>(spPixel.operator NiD3DPixelShader*());
    EXPECT_STREQ(pkPixel->GetEntryPoint(), "Shade");
    EXPECT_STREQ(pkPixel->GetShaderTarget(), pcPixelProfile);
    ID3DXConstantTable* pkPixelTable = pkPixel->GetConstantTable();
    ASSERT_NE(pkPixelTable, nullptr);

    // The pair draws: a quad moved left by the matrix, in the colour tinted.
    IDirect3DSurface9* pkTarget = nullptr;
    // A small target of known size and format makes the pixel positions and channel shifts below
    // predictable.
    ASSERT_EQ(m_pkDevice->CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                             &pkTarget, nullptr),
              D3D_OK);
    IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
    const D3DVERTEXELEMENT9 akElements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    ASSERT_EQ(m_pkDevice->CreateVertexDeclaration(akElements, &pkDeclaration), D3D_OK);
    D3DXMATRIX kWorld;
    D3DXMatrixIdentity(&kWorld);
    // The shader multiplies the position as a row vector, so the translation sits in the fourth
    // row. With w = 1 this takes 0.5 from x.
    kWorld.m[3][0] = -0.5f;
    // Colour times tint is (0.5, 1, 0.5, 1): red is halved by the tint, blue already by the
    // colour.
    const D3DXVECTOR4 kColor(1.0f, 1.0f, 0.5f, 1.0f);
    const D3DXVECTOR4 kTint(0.5f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(pkVertexTable->SetMatrix(m_pkDevice, "World", &kWorld), D3D_OK);
    EXPECT_EQ(pkVertexTable->SetVector(m_pkDevice, "Color", &kColor), D3D_OK);
    EXPECT_EQ(pkPixelTable->SetVector(m_pkDevice, "Tint", &kTint), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetRenderTarget(0, pkTarget), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetDepthStencilSurface(nullptr), D3D_OK);
    // Depth test, culling, blending and the other tests could each drop or change pixels, so they
    // are set here and not taken from whatever state the device has.
    EXPECT_EQ(m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    for (D3DRENDERSTATETYPE eState : {D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE,
                                      D3DRS_STENCILENABLE, D3DRS_SCISSORTESTENABLE}) {
        EXPECT_EQ(m_pkDevice->SetRenderState(eState, FALSE), D3D_OK);
    }
    EXPECT_EQ(m_pkDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF), D3D_OK);
    const D3DVIEWPORT9 kViewport = {0, 0, 32, 32, 0.0f, 1.0f};
    // Set after the render target, because SetRenderTarget resets the viewport. Clip x then maps
    // to pixel (x + 1) * 16.
    EXPECT_EQ(m_pkDevice->SetViewport(&kViewport), D3D_OK);
    EXPECT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetVertexShader(pkHLSL->GetVertexShader()), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetPixelShader(pkPixel->GetPixelShader()), D3D_OK);
    EXPECT_EQ(m_pkDevice->SetVertexDeclaration(pkDeclaration), D3D_OK);
    // A strip of two triangles over x from 0 to 1, which is pixels 16 to 32. The matrix moves it
    // to -0.5 to 0.5, pixels 8 to 24.
    const float afQuad[4][4] = {
        {0, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {0, -1, 0.5f, 1}, {1, -1, 0.5f, 1}};
    EXPECT_EQ(m_pkDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, sizeof(afQuad[0])),
              D3D_OK);
    EXPECT_EQ(m_pkDevice->EndScene(), D3D_OK);
    // Pixel 12 lies inside the moved quad but outside the unmoved one, so colour here needs the
    // matrix.
    const D3DCOLOR uiDrawn = ReadPixel(m_pkDevice, pkTarget, 12, 16);
    EXPECT_EQ(uiDrawn & 0xFF00FF00u, 0xFF00FF00u) << std::hex << uiDrawn;
    // Half of 255 is 127.5, so the tolerance of 2 allows for either rounding.
    EXPECT_NEAR(static_cast<int>(uiDrawn >> 16 & 0xFF), 128, 2) << std::hex << uiDrawn;
    EXPECT_NEAR(static_cast<int>(uiDrawn & 0xFF), 128, 2) << std::hex << uiDrawn;
    // Pixel 28 would be covered by the unmoved quad, so it must still show the clear colour.
    EXPECT_EQ(ReadPixel(m_pkDevice, pkTarget, 28, 16), 0xFF000000u) << "moved away from there";
    // Unbinds both shaders so that the device does not keep them in use after the programs go.
    m_pkDevice->SetVertexShader(nullptr);
    m_pkDevice->SetPixelShader(nullptr);
    pkDeclaration->Release();
    pkTarget->Release();
}

// Covers a compile error in a file, a missing entry point in a buffer, and a buffer that compiles.
TEST_F(NiD3DShaderProgramCreatorTest, HighLevelFailuresReportTheCompilersWords) {
    // A file that does not compile reports the compiler's error at its line.
    Write("shader/bad.hlsl", "float4 main(float4 p : POSITION) : POSITION\n{\n    return q;\n}\n");
    EXPECT_FALSE(CreateVertex("bad.hlsl"));
    ASSERT_EQ(Reports().size(), 1u);
    // No entry point was given, so the report must show the default, main.
    EXPECT_EQ(Reports()[0].rfind("Failed to compile shader main in file bad.hlsl\nError: ", 0), 0u)
        << Reports()[0];
    // The undeclared q stands on the third line of the source, after the signature and the brace.
    EXPECT_NE(Reports()[0].find("(3): error: 'q'"), std::string::npos) << Reports()[0];

    // From memory the compiler's failure is told in the buffer's words.
    Reports().clear();
    NiD3DShaderProgramCreator* pkCreator = NiD3DShaderProgramFactory::GetProgramCreator("x.hlsl");
    // The text is valid but declares only a variable, so the failure comes from looking for the
    // default entry point. Its 9 characters are passed as the size.
    EXPECT_EQ(pkCreator->CreatePixelShaderFromBuffer("float4 x;", 9, "M", nullptr, nullptr),
              nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].rfind("Failed to assemble shader main from memory\nError: memory(1): "
                                 "error: the entry point 'main' is not defined\n",
                                 0),
              0u)
        << Reports()[0];

    // A program from memory that compiles.
    Reports().clear();
    const std::string kPixel = kHlslPixel;
    NiD3DPixelShaderPtr spPixel = pkCreator->CreatePixelShaderFromBuffer(
        kPixel.data(), static_cast<unsigned int>(kPixel.size()), "M", "Shade", "ps_3_0");
    ASSERT_TRUE(spPixel) << (Reports().empty() ? "" : Reports().front());
    // The version is read from the first token of the kept code, so it shows that the requested
    // target was used.
    EXPECT_EQ(D3DXGetShaderVersion(CodeOf(spPixel.operator NiD3DPixelShader*()).data()),
              D3DPS_VERSION(3, 0));
}

// Makes the device fail once during recreation, then tries again with the same program.
TEST_F(NiD3DShaderProgramCreatorTest, AFailedRecreationKeepsTheProgramEmpty) {
    Write("shader/a.vsh", kVertexSource);
    NiD3DVertexShaderPtr spProgram = CreateVertex("a.vsh");
    ASSERT_TRUE(spProgram);
    spProgram->DestroyRendererData();
    // Affects just the next call of this device method, so the second attempt below goes through.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateVertexShader", E_OUTOFMEMORY);
    EXPECT_FALSE(spProgram->RecreateRendererData());
    // The handle must be null after the failure, not a leftover of the destroyed shader.
    EXPECT_EQ(spProgram->GetVertexShader(), nullptr);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"Failed to create vertex shader\nError 0x8007000e\n"}));
    // A failed attempt must not spoil the program: it can be recreated later and yields the same
    // tokens.
    EXPECT_TRUE(spProgram->RecreateRendererData());
    EXPECT_EQ(FunctionOf(spProgram->GetVertexShader()), Assemble(kVertexSource));
}
