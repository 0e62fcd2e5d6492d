/*
 * Checks the static shader program factory: its list of search directories, the resolving of file
 * names, the registry of creators by extension, the sharing of programs by name and their
 * recreation after a device reset. The factory comes and goes with the renderer held by the
 * fixture, and without it directories and programs are neither kept nor made. The creator registry
 * ends with the shutdown of the renderer library instead. Since this is static state, tests that
 * shut something down or replace a creator have to mind the order of their steps.
 */
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

#include <string>
#include <vector>

#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreatorAsm.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"

using ni_shader_test::HasReport;
using ni_shader_test::ProgramTest;
using ni_shader_test::Reports;

namespace {

// Differs from kOtherPixelSource in its code, so comparing tokens tells which of two files a
// program was made from.
constexpr const char* kPixelSource =
    "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n";
constexpr const char* kOtherPixelSource = "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n";

// Wraps the factory's cursor and buffer interfaces in strings and vectors, so that a test can
// compare whole results at once.
class NiD3DShaderProgramFactoryTest : public ProgramTest {
protected:
    // Directories
    //   The listed program directories, first to last.
    static std::vector<std::string> Directories() {
        // uiPosition carries the place in the list from the first call to the following ones, and
        // a null directory ends the walk. An empty list gives an empty vector.
        std::vector<std::string> kDirectories;
        std::uint32_t uiPosition = 0;
        for (const char* pcDirectory =
                 NiD3DShaderProgramFactory::GetFirstProgramDirectory(uiPosition);
             pcDirectory;
             pcDirectory = NiD3DShaderProgramFactory::GetNextProgramDirectory(uiPosition)) {
            kDirectories.push_back(pcDirectory);
        }
        return kDirectories;
    }

    // Resolve
    //   The resolved path of the name; empty when it is not found.
    static std::string Resolve(const char* pcName, std::uint32_t uiSize = 260) {
        // Filled with 'x' and not with zeros, so the terminator must come from the factory. The
        // size counts it: with 4, "c.psh" is cut to "c.p".
        std::vector<char> kPath(uiSize, 'x');
        if (!NiD3DShaderProgramFactory::ResolveProgramFileName(pcName, kPath.data(), uiSize)) {
            return std::string();
        }
        return std::string(kPath.data());
    }
};

// A creator that makes nothing, to register under chosen extensions.
class IdleCreator : public NiD3DShaderProgramCreatorAsm {};

} // namespace

// Compares the factory's state before and after the fixture's renderer is released; the test
// itself never creates or destroys the factory.
TEST_F(NiD3DShaderProgramFactoryTest, TheRendererAttachmentMakesAndEndsTheFactory) {
    EXPECT_NE(NiD3DShaderProgramFactory::GetProgramFactory(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), m_spRenderer);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetD3DDevice(), m_pkDevice);
    // Releasing the fixture's reference ends the renderer, and the factory, renderer and device
    // pointers must all be null afterwards.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramFactory(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetD3DDevice(), nullptr);
    // Without a factory nothing is listed, made or found.
    NiD3DShaderProgramFactory::AddProgramDirectory("shader");
    EXPECT_TRUE(Directories().empty());
    Write("a.psh", kPixelSource);
    // The file exists and is valid source, so null here is due to the missing factory and not to a
    // failed search.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShader("a.psh", "A", nullptr, nullptr),
              nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("A"), nullptr);
}

// Adds the same directory in several spellings and expects one entry, then checks that removal
// matches just as loosely.
TEST_F(NiD3DShaderProgramFactoryTest, DirectoriesAreNormalisedAndListedOnceLatestFirst) {
    NiD3DShaderProgramFactory::AddProgramDirectory(nullptr);
    NiD3DShaderProgramFactory::AddProgramDirectory("");
    NiD3DShaderProgramFactory::AddProgramDirectory("Data/Shader/");
    NiD3DShaderProgramFactory::AddProgramDirectory("data\\SHADER\\");
    NiD3DShaderProgramFactory::AddProgramDirectory("DATA/shader/");
    NiD3DShaderProgramFactory::AddProgramDirectory("Other");
    // Six calls leave two entries. Null and the empty string are ignored, and the three spellings
    // of the data directory count as one regardless of case and slash direction, with the first
    // spelling kept. No separator is added to "Other".
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other", "Data\\Shader\\"}));
    // An absolute folder of this system keeps its root, which the path mapping needs.
    NiD3DShaderProgramFactory::AddProgramDirectory("/opt/zorvik/shader/");
    // Only the leading slash survives; the later ones become backslashes.
    EXPECT_EQ(Directories()[0], "/opt\\zorvik\\shader\\");
    // The name is normalised before it is compared, so mixed separators still find the entry.
    NiD3DShaderProgramFactory::RemoveProgramDirectory("/opt/zorvik/shader\\");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other", "Data\\Shader\\"}));

    // A long directory keeps 259 characters.
    const std::string kLong(300, 'd');
    NiD3DShaderProgramFactory::AddProgramDirectory(kLong.c_str());
    ASSERT_EQ(Directories().size(), 3u);
    // 259 characters and a terminator fill 260 bytes, so 41 of the 300 are cut off without the
    // directory being refused.
    EXPECT_EQ(Directories()[0], kLong.substr(0, 259));

    // Removes "Data\Shader\" despite the different case and slash. Removing a directory that is
    // not listed changes nothing.
    NiD3DShaderProgramFactory::RemoveProgramDirectory("DATA/SHADER\\");
    NiD3DShaderProgramFactory::RemoveProgramDirectory("nowhere");
    EXPECT_EQ(Directories(), (std::vector<std::string>{kLong.substr(0, 259), "Other"}));
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    EXPECT_TRUE(Directories().empty());
}

// Places a.psh in both directories, b.psh only in the first and c.psh in the second and at the
// root, so each result shows which place was searched first.
TEST_F(NiD3DShaderProgramFactoryTest, FilesResolveAsGivenElseInTheLatestDirectoryHoldingThem) {
    Write("one/a.psh", kPixelSource);
    Write("two/a.psh", kPixelSource);
    Write("one/b.psh", kPixelSource);
    Write("c.psh", kPixelSource);
    Write("two/c.psh", kPixelSource);
    NiD3DShaderProgramFactory::AddProgramDirectory("one");
    NiD3DShaderProgramFactory::AddProgramDirectory("two/");

    // The second directory is searched first; a directory in the name is ignored; a directory
    // without a trailing separator gets a '\'.
    EXPECT_EQ(Resolve("a.psh"), "two\\a.psh");
    // Nothing exists at the path as given, so the search goes on with a.psh alone. Both kinds of
    // separator end the directory part.
    EXPECT_EQ(Resolve("elsewhere\\deeper/a.psh"), "two\\a.psh");
    EXPECT_TRUE(Reports().empty());
    // The call succeeds, yet the miss in the later directory is still reported, so a report does
    // not by itself mean failure.
    EXPECT_EQ(Resolve("b.psh"), "one\\b.psh");
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "Shader program file not found b.psh in directory two\\\n"}));

    // A file found as given wins, without any search.
    Reports().clear();
    // A c.psh also lies in directory two, but the name as given is tried before the list.
    EXPECT_EQ(Resolve("c.psh"), "c.psh");
    EXPECT_TRUE(Reports().empty());

    // The path is cut to the size given.
    EXPECT_EQ(Resolve("c.psh", 4), "c.p");

    // A file in no directory: one report per directory, then false.
    Reports().clear();
    // The reports follow the search order, latest directory first. They show directories as
    // stored: "two/" was normalised to end in a backslash, while "one" was added without a
    // separator.
    EXPECT_EQ(Resolve("missing.psh"), "");
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "Shader program file not found missing.psh in directory two\\\n",
                             "Shader program file not found missing.psh in directory one\n"}));

    // Without a factory only the name as given is tried.
    NiD3DShaderProgramFactory::DestroyProgramFactory();
    Reports().clear();
    EXPECT_EQ(Resolve("c.psh"), "c.psh");
    EXPECT_EQ(Resolve("a.psh"), "");
    // Two lookups give one report: c.psh is found as given before a factory is needed, while a.psh
    // needs the list.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"No valid shader program factory\n"}));
}

// Covers lookup, registration, replacement and removal of creators, and ends with the registry
// itself.
TEST_F(NiD3DShaderProgramFactoryTest, CreatorsAreRegisteredByLowerCaseExtension) {
    // The renderer library registers one creator for assembly, one for compiled code and one
    // for high-level source.
    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::GetProgramCreator("x.vsh");
    // Only the extension matters in these lookups, so the names need not belong to files.
    NiD3DShaderProgramCreator* pkObj = NiD3DShaderProgramFactory::GetProgramCreator("x.vso");
    NiD3DShaderProgramCreator* pkHLSL = NiD3DShaderProgramFactory::GetProgramCreator("x.hlsl");
    ASSERT_NE(pkAsm, nullptr);
    ASSERT_NE(pkObj, nullptr);
    ASSERT_NE(pkHLSL, nullptr);
    EXPECT_NE(pkAsm, pkObj);
    EXPECT_NE(pkObj, pkHLSL);
    // The extension is taken after the last dot, so the dot in "dir.d" does not mislead the
    // lookup, and its case does not matter.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("dir.d/X.PSH"), pkAsm);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.Pso"), pkObj);
    // A name without an extension is looked up whole.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("HLSL"), pkHLSL);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.fx"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator(""), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator(nullptr), nullptr);

    // Lives on the stack while the registry keeps its address, so it has to be unregistered before
    // the test ends.
    IdleCreator kCreator;
    // An extension is registered without its dot. Both the dotted form and null are refused, and
    // the lookup that follows confirms that nothing was stored.
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator(".abc", &kCreator));
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator(nullptr, &kCreator));
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.abc"), nullptr);
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("AbC", &kCreator));
    // Replaces the library's creator for this one extension; psh keeps the assembly creator.
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("VSH", &kCreator));
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.abc"), &kCreator);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.vsh"), &kCreator);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.psh"), pkAsm);

    // Unregistering takes back every registration of the creator.
    NiD3DShaderProgramFactory::UnregisterProgramCreator(&kCreator);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.abc"), nullptr);
    // The creator that was replaced does not come back by itself, which is why pkAsm is registered
    // again below.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.vsh"), nullptr);
    NiD3DShaderProgramFactory::RegisterProgramCreator("vsh", pkAsm);

    // The library's shutdown ends the registry.
    m_spRenderer = nullptr;
    // The renderer has been released first, so the library does not shut down beneath a live one.
    NiDX9RendererShutdown();
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramCreator("x.psh"), nullptr);
    // Brings the library back and registers its creators anew. The lookup below checks only for
    // null, since pointers from before the shutdown no longer count.
    NiDX9RendererInit();
    EXPECT_NE(NiD3DShaderProgramFactory::GetProgramCreator("x.psh"), nullptr);
}

// Shows that the program's name alone is the cache key: one name gives one program, even if a
// different file is asked for.
TEST_F(NiD3DShaderProgramFactoryTest, ProgramsAreSharedByNameWhateverTheFile) {
    Write("shader/a.psh", kPixelSource);
    Write("shader/b.psh", kOtherPixelSource);
    NiD3DShaderProgramFactory::AddProgramDirectory("shader");
    NiD3DPixelShaderPtr spFirst =
        NiD3DShaderProgramFactory::CreatePixelShader("a.psh", "Shared", nullptr, nullptr);
    ASSERT_TRUE(spFirst);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Shared"), spFirst);
    NiD3DPixelShaderPtr spSecond =
        NiD3DShaderProgramFactory::CreatePixelShader("b.psh", "Shared", nullptr, nullptr);
    // The name is already taken, so b.psh plays no part; the code compared below is still that of
    // a.psh.
    EXPECT_EQ(spSecond, spFirst);
    EXPECT_EQ(ni_shader_test::CodeOf(spFirst.operator NiD3DPixelShader*()),
              ni_shader_test::Assemble(kPixelSource));
    // The same file under a new name does give a program of its own.
    NiD3DPixelShaderPtr spOther =
        NiD3DShaderProgramFactory::CreatePixelShader("b.psh", "Other", nullptr, nullptr);
    ASSERT_TRUE(spOther);
    EXPECT_NE(spOther, spFirst);
    // Vertex and pixel programs are cached apart.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Shared"), nullptr);

    // A program that goes leaves the cache.
    spFirst = nullptr;
    // Both pointers refer to one program, so both must be cleared before it goes. The cache holds
    // no reference that would keep it alive.
    spSecond = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Shared"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Other"), spOther);

    // No file name, or one without a creator: nothing.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShader("", "X", nullptr, nullptr), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShader(nullptr, "X", nullptr, nullptr),
              nullptr);
    // The file exists and its content would assemble, so only the unregistered extension can
    // explain the null.
    Write("shader/a.fx", kPixelSource);
    EXPECT_EQ(NiD3DShaderProgramFactory::CreatePixelShader("a.fx", "X", nullptr, nullptr), nullptr);
}

// Destroys the device side of a pixel and a vertex program, resets the device and makes both
// again, then takes away what recreation depends on, one thing at a time.
TEST_F(NiD3DShaderProgramFactoryTest, ProgramsAreRecreatedAfterADeviceReset) {
    Write("shader/a.psh", kPixelSource);
    Write("shader/a.vsh", "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\n");
    NiD3DShaderProgramFactory::AddProgramDirectory("shader");
    NiD3DPixelShaderPtr spPixel =
        NiD3DShaderProgramFactory::CreatePixelShader("a.psh", "P", nullptr, nullptr);
    NiD3DVertexShaderPtr spVertex = NiD3DShaderProgramFactory::CreateVertexShader(
        "a.vsh", "V", nullptr, nullptr, nullptr, 0, false);
    ASSERT_TRUE(spPixel);
    ASSERT_TRUE(spVertex);
    // Kept only to compare addresses: the same pointer afterwards shows that the shader was left
    // alone and not replaced.
    IDirect3DPixelShader9* pkOld = spPixel->GetPixelShader();
    // A program that holds its shader is not made again.
    EXPECT_TRUE(NiD3DShaderProgramFactory::RecreatePixelShader(spPixel));
    EXPECT_EQ(spPixel->GetPixelShader(), pkOld);

    // RecreatePixelShader leaves a program that still holds its shader untouched, so the handles
    // have to go first for a new one to be made.
    spPixel->DestroyRendererData();
    spVertex->DestroyRendererData();
    EXPECT_EQ(spPixel->GetShaderHandle(), nullptr);
    EXPECT_EQ(spVertex->GetShaderHandle(), nullptr);
    ASSERT_EQ(m_spRenderer->Recreate(800, 600, 0, ni_dx9_test::TargetWindow()), 2u);
    EXPECT_TRUE(spPixel->RecreateRendererData());
    EXPECT_TRUE(spVertex->RecreateRendererData());
    // The new shader must carry the same tokens as the source, not merely exist.
    EXPECT_EQ(ni_shader_test::FunctionOf(spPixel->GetPixelShader()),
              ni_shader_test::Assemble(kPixelSource));
    EXPECT_NE(spVertex->GetVertexShader(), nullptr);

    // Without a creator, or a factory, nothing is made.
    spPixel->DestroyRendererData();
    // Saved so that it can be put back: the last check needs a program that lacks the factory but
    // not its creator.
    NiD3DShaderProgramCreator* pkCreator = spPixel->GetCreator();
    spPixel->SetCreator(nullptr);
    EXPECT_FALSE(spPixel->RecreateRendererData());
    spPixel->SetCreator(pkCreator);
    EXPECT_FALSE(NiD3DShaderProgramFactory::RecreatePixelShader(nullptr));
    NiD3DShaderProgramFactory::DestroyProgramFactory();
    // The creator is in place again, so this failure comes from the missing factory alone.
    EXPECT_FALSE(spPixel->RecreateRendererData());
    EXPECT_EQ(spPixel->GetPixelShader(), nullptr);
}
