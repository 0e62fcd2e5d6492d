// The effect-file shader library: the walk of the folders (extension in any case, recursion,
// either slash, backslashes in every path), files that fail skipped, the factory's lookups and
// their reports, shader names answered by the file inserted last, the library description,
// the renderer's lock held while loading, a device change recompiling at the next request,
// the module's shutdown, and a library that goes leaving its shaders drawing nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/object/NiFile.h"
#include "engine/renderer/shader/NiShaderLibraryInfo.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "engine/shaders/effect/tests/NiD3DXEffectTestSupport.h"

namespace {

// An effect of one technique under shader name pcShader (no name: the technique's own,
// "Own"), a vertex shader of version vs_1_1 and one attribute.
std::string Effect(const char* pcShader = nullptr, const char* pcTechnique = "Own") {
    // With a null pcShader the annotation block is left out altogether. With "Water" the technique
    // line gets < string shadername = "Water"; > after its name.
    std::string kAnnotations =
        pcShader ? std::string(" < string shadername = \"") + pcShader + "\"; >" : std::string();
    // The line breaks inside the asm block separate its instructions and have to stay. The
    // versions vs_1_1 and ps_2_0 and the name Tint are read back by the library description test,
    // so a change here has to be made there too.
    return std::string("float4 Tint = {1, 0, 0, 1};\n"
                       "float4 Paint() : COLOR { return Tint; }\n"
                       "technique ") +
           pcTechnique + kAnnotations +
           " {\n pass {\n  VertexShader = asm {\nvs_1_1\ndcl_position v0\nmov oPos, v0\n};\n"
           "  PixelShader = compile ps_2_0 Paint();\n }\n}\n";
}

// The lock counts a file lookup saw.
std::vector<std::uint32_t>& LockCounts() {
    // One list for the whole process, filled by the access hook. It is not emptied by itself, so a
    // test clears it before it installs the hook.
    static std::vector<std::uint32_t> s_kCounts;
    return s_kCounts;
}

// Notes the renderer's lock count at the moment a file is asked for, then passes the call on to
// the default access, so loading goes on as usual. With no renderer it notes 0, which the lock
// test would count as a failure.
bool CountingAccess(const char* pcName, NiFile::OpenMode eMode) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    LockCounts().push_back(pkRenderer ? pkRenderer->GetRenderLock().GetLockCount() : 0);
    return NiFile::DefaultFileAccess(pcName, eMode);
}

class NiD3DXEffectShaderLibTest : public ni_effect_test::EffectFileTest {
protected:
    // The library goes first, because it holds effect files known to the factory; then the loader
    // is destroyed, and the base fixture is torn down last.
    void TearDown() override {
        m_spLibrary = nullptr;
        NiD3DXEffectLoader::Destroy();
        ni_effect_test::EffectFileTest::TearDown();
    }

    // Load
    //   The library of those directories for the fixture's renderer, held; null for none.
    NiD3DXEffectShaderLib* Load(std::vector<std::string> kDirectories, bool bRecurse) {
        // The loader takes char pointers, so these point into the strings' own buffers.
        // kDirectories is a copy owned by this call and is walked by reference, which keeps the
        // pointers valid until the load returns.
        std::vector<char*> kPointers;
        for (std::string& kDirectory : kDirectories) {
            kPointers.push_back(kDirectory.data());
        }
        // The new library is loaded before the assignment lets go of the old one, so a second call
        // has both alive during the load.
        m_spLibrary = NiD3DXEffectShaderLib::LoadD3DXEffectFiles(
            m_spRenderer, static_cast<int>(kPointers.size()), kPointers.data(), bRecurse);
        return m_spLibrary;
    }

    // Paths
    //   The names of the library's files, sorted.
    std::vector<std::string> Paths(const std::vector<std::string>& kCandidates) const {
        // The result is the part of kCandidates the library knows, in the order of the candidates.
        // An expected list has to follow that order, and a file not among the candidates goes
        // unseen, so the walk test compares GetFileCount as well.
        std::vector<std::string> kFound;
        for (const std::string& kPath : kCandidates) {
            if (m_spLibrary && m_spLibrary->FindEffectFile(kPath.c_str())) {
                kFound.push_back(kPath);
            }
        }
        return kFound;
    }

    // HasReportStarting
    //   Whether a report starts with that text.
    static bool HasReportStarting(const std::string& kStart) {
        // Comparing the first kStart.size() characters makes this a prefix test; a report shorter
        // than kStart compares unequal and is passed over.
        for (const std::string& kReport : ni_shader_test::Reports()) {
            if (kReport.compare(0, kStart.size(), kStart) == 0) {
                return true;
            }
        }
        return false;
    }

    // The fixture's reference. Tests set it to null to make the library go while they still hold
    // its shaders or watch the factory.
    NiD3DXEffectShaderLibPtr m_spLibrary;
};

TEST_F(NiD3DXEffectShaderLibTest, AFolderWithoutEffectFilesMakesNoLibrary) {
    Write("shader/readme.txt", "no effects here");
    // The content would compile, so it is the extension .fxo that keeps this file out.
    Write("shader/old.fxo", Effect());
    EXPECT_EQ(Load({"shader\\"}, true), nullptr);
    char acFolder[] = "shader\\";
    char* apcFolders[] = {acFolder};
    // The out-pointer starts with an address that is not null, so the check after the call shows
    // that a failed ClassCreate writes null to it. The pointer is compared but not followed.
    NiShaderLibrary* pkLibrary = reinterpret_cast<NiShaderLibrary*>(acFolder);
    EXPECT_FALSE(NiD3DXEffectShaderLib::ClassCreate(m_spRenderer, 1, apcFolders, true, &pkLibrary));
    EXPECT_EQ(pkLibrary, nullptr);
    // No renderer: no library, whatever the folder holds.
    Write("shader/water.fx", Effect());
    // The folder now holds a file that would load, so the failure comes from the missing renderer
    // alone.
    EXPECT_FALSE(NiD3DXEffectShaderLib::ClassCreate(nullptr, 1, apcFolders, true, &pkLibrary));
    EXPECT_EQ(pkLibrary, nullptr);
    // A directory count of 0 gives no library even though the array holds a usable folder.
    EXPECT_EQ(NiD3DXEffectShaderLib::LoadD3DXEffectFiles(m_spRenderer, 0, apcFolders, true),
              nullptr);
}

TEST_F(NiD3DXEffectShaderLibTest, TheWalkFindsTheExtensionInAnyCaseAndRecursesWhenAsked) {
    // Each file gets a shader name of its own, so a lookup by shader tells which files were
    // loaded. The .fxo and .fx.bak files hold valid effects and can be left out for their
    // extension only.
    Write("shader/WATER.FX", Effect("Water"));
    Write("shader/rock.fx", Effect("Rock"));
    Write("shader/Sand.Fx", Effect("Sand"));
    Write("shader/old.fxo", Effect("Old"));
    Write("shader/water.fx.bak", Effect("Backup"));
    Write("shader/sub/deep.fx", Effect("Deep"));
    const std::vector<std::string> kAll = {"shader\\WATER.FX", "shader\\rock.fx", "shader\\Sand.Fx",
                                           "shader\\sub\\deep.fx"};
    struct Case {
        const char* m_pcName;
        std::string m_kDirectory;
        bool m_bRecurse;
        std::vector<std::string> m_kExpected;
    };
    // The file in sub, kAll[3], belongs to the recursing rows alone. The paths asked for have
    // backslashes in every row, even where the folder was given as "shader/" or without a closing
    // separator.
    const Case akCases[] = {
        {"flat", "shader\\", false, {kAll[0], kAll[1], kAll[2]}},
        {"without the closing separator", "shader", false, {kAll[0], kAll[1], kAll[2]}},
        {"recursing", "shader\\", true, kAll},
        {"forward slashes, recursing", "shader/", true, kAll},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        ASSERT_TRUE(Load({kCase.m_kDirectory}, kCase.m_bRecurse));
        // Catches a file loaded under a path outside kAll, which the filtered list on the next
        // line could not show.
        EXPECT_EQ(m_spLibrary->GetFileCount(), kCase.m_kExpected.size());
        EXPECT_EQ(Paths(kAll), kCase.m_kExpected);
        for (const char* pcShader : {"Water", "Rock", "Sand"}) {
            EXPECT_NE(m_spLibrary->GetFileForShader(pcShader), nullptr) << pcShader;
        }
        // These names exist in old.fxo and water.fx.bak, so a null answer means the walk did not
        // take those files.
        EXPECT_EQ(m_spLibrary->GetFileForShader("Old"), nullptr);
        EXPECT_EQ(m_spLibrary->GetFileForShader("Backup"), nullptr);
        // Names compare exactly.
        EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "water", 0), nullptr);
        EXPECT_NE(m_spLibrary->GetShader(m_spRenderer, "Water", 0), nullptr);
        // Dropped at the end of the turn, so the next folder form loads with no library left over
        // from this one.
        m_spLibrary = nullptr;
    }
}

TEST_F(NiD3DXEffectShaderLibTest, AFileThatFailsIsSkippedAndTheRestLoad) {
    Write("shader/good.fx", Effect("Good"));
    // The state has no value, a syntax error that makes the compile fail while good.fx beside it
    // stays valid.
    Write("shader/bad.fx", "technique Broken { pass { ZEnable = ; } }\n");
    ASSERT_TRUE(Load({"shader\\"}, false));
    EXPECT_EQ(m_spLibrary->GetFileCount(), 1u);
    EXPECT_NE(m_spLibrary->FindEffectFile("shader\\good.fx"), nullptr);
    EXPECT_EQ(m_spLibrary->FindEffectFile("shader\\bad.fx"), nullptr);
    EXPECT_TRUE(HasReportStarting("Failed to compile D3D Effect using Temp Device:\n "));
    // Goes one step further than the line above: the compiler's message after the prefix has to
    // begin with the path of the failing file.
    EXPECT_TRUE(HasReportStarting("Failed to compile D3D Effect using Temp Device:\n shader"));
    // The file that failed is not known to the factory either.
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false)->FindEffectFile("shader\\bad.fx"), nullptr);
    // The false asks for the factory that exists without making one; after a shutdown the same
    // call gives null. Counting 1 shows that the good file alone is registered.
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false)->GetFileCount(), 1u);
}

TEST_F(NiD3DXEffectShaderLibTest, TheFactoryReportsNamesItCannotCompile) {
    Write("effects/found.fx", Effect());
    struct Case {
        const char* m_pcName;
        const char* m_pcDirectory;
        const char* m_pcReport; // null: none
        bool m_bNotFound;       // "Failed to find D3D Effect file" follows
        bool m_bLoaded;
    };
    // An empty name fails silently, and a wrong extension is refused before any search. A missing
    // file gives two reports, the first depending on whether a directory is set. For
    // "elsewhere\found.fx" the folder part is dropped and the file is found as effects\found.fx,
    // with or without the closing backslash on the directory.
    const Case akCases[] = {
        {"", nullptr, nullptr, false, false},
        {"shader.txt", nullptr, "Invalid D3D Effect file shader.txt\n", false, false},
        {"missing.fx", nullptr, "Invalid or no D3D Effect directory\n", true, false},
        {"missing.fx", "effects", "D3D Effect file not found missing.fx\n", true, false},
        {"elsewhere\\found.fx", "effects", nullptr, false, true},
        {"elsewhere\\found.fx", "effects\\", nullptr, false, true},
        {"effects\\found.FX", nullptr, nullptr, false, true},
    };
    // No library is loaded in this test, so the factory is given its renderer directly; the rows
    // that succeed need a device to compile with.
    NiD3DXEffectFactory::SetRenderer(m_spRenderer);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcName) + " in " +
                     (kCase.m_pcDirectory ? kCase.m_pcDirectory : "no folder"));
        ni_shader_test::Reports().clear();
        // Set in every turn, null included, because the directory is shared state and would carry
        // over from the row before.
        NiD3DXEffectFactory::SetEffectDirectory(kCase.m_pcDirectory);
        // The caller owns the loaded file, so it is deleted at the end of the turn and not left
        // for the next row.
        std::unique_ptr<NiD3DXEffectFile> spFile(
            NiD3DXEffectFactory::LoadEffectFile(kCase.m_pcName));
        EXPECT_EQ(spFile != nullptr, kCase.m_bLoaded);
        if (kCase.m_pcReport) {
            EXPECT_TRUE(ni_shader_test::HasReport(kCase.m_pcReport));
        }
        EXPECT_EQ(ni_shader_test::HasReport(std::string("Failed to find D3D Effect file ") +
                                            kCase.m_pcName + "\n"),
                  kCase.m_bNotFound);
        // The total shuts out further reports: 0 for the empty name, 1 for shader.txt, 2 for a
        // missing file.
        EXPECT_EQ(ni_shader_test::Reports().size(),
                  (kCase.m_pcReport ? 1u : 0u) + (kCase.m_bNotFound ? 1u : 0u));
        if (spFile) {
            // The file keeps the name it was asked for, "elsewhere\found.fx", not the path where
            // it was found.
            EXPECT_STREQ(spFile->GetName(), kCase.m_pcName);
            EXPECT_TRUE(spFile->IsLoaded());
        }
    }
    EXPECT_EQ(NiD3DXEffectFactory::LoadEffectFile(nullptr), nullptr);
    NiD3DXEffectFile* pkFile = nullptr;
    ni_shader_test::Reports().clear();
    // Compiling reports an empty name, while LoadEffectFile in the first row of the table stays
    // silent about it.
    EXPECT_FALSE(NiD3DXEffectFactory::CompileEffectFile("", pkFile));
    EXPECT_TRUE(ni_shader_test::HasReport("Missing D3D Effect file name\n"));

    // Without a factory a file missing as given has nowhere else to be.
    NiD3DXEffectFactory::Shutdown();
    ni_shader_test::Reports().clear();
    char acPath[NiD3DXEffectFactory::PATH_SIZE];
    EXPECT_FALSE(NiD3DXEffectFactory::FindEffectFilePath("missing.fx", acPath, sizeof(acPath)));
    EXPECT_TRUE(ni_shader_test::HasReport("No valid D3D Effect factory\n"));
    // With room for 8 characters the path "effects\found.fx" is cut to the seven letters of
    // "effects" and the terminator. The call still succeeds, so a true result does not promise an
    // uncut path; PATH_SIZE gives the room callers need.
    EXPECT_TRUE(NiD3DXEffectFactory::FindEffectFilePath("effects\\found.fx", acPath, 8));
    EXPECT_STREQ(acPath, "effects");
}

TEST_F(NiD3DXEffectShaderLibTest, TwoFilesWithOneShaderNameAnswerWithTheLaterOne) {
    // The shader name is shared and the technique names differ, so the technique tells later which
    // file answered.
    Write("shader/first.fx", Effect("Same", "One"));
    Write("shader/second.fx", Effect("Same", "Two"));
    NiD3DXEffectFactory::SetRenderer(m_spRenderer);
    NiD3DXEffectFile* pkFirst = NiD3DXEffectFactory::LoadEffectFile("shader\\first.fx");
    NiD3DXEffectFile* pkSecond = NiD3DXEffectFactory::LoadEffectFile("shader\\second.fx");
    ASSERT_TRUE(pkFirst && pkSecond);
    m_spLibrary = new NiD3DXEffectShaderLib;
    m_spLibrary->SetRenderer(m_spRenderer);
    // The order of these two calls decides the lookup: the shader name is answered by the file
    // inserted last. Inserting a file again, or null, is refused and leaves the count at 2.
    EXPECT_TRUE(m_spLibrary->InsertEffectFile(pkFirst));
    EXPECT_TRUE(m_spLibrary->InsertEffectFile(pkSecond));
    EXPECT_FALSE(m_spLibrary->InsertEffectFile(pkSecond));
    EXPECT_FALSE(m_spLibrary->InsertEffectFile(nullptr));
    EXPECT_EQ(m_spLibrary->GetFileCount(), 2u);
    EXPECT_EQ(m_spLibrary->GetFileForShader("Same"), pkSecond);
    // The first file loses the shader name but stays in the library under its path. The lookup
    // takes the full name, so the bare "first" finds nothing.
    EXPECT_EQ(m_spLibrary->FindEffectFile("shader\\first.fx"), pkFirst);
    EXPECT_EQ(m_spLibrary->FindEffectFile("first"), nullptr);

    auto* pkShader =
        NiDynamicCast<NiD3DXEffectShader>(m_spLibrary->GetShader(m_spRenderer, "Same", 0xFFFFFFFF));
    ASSERT_TRUE(pkShader);
    EXPECT_STREQ(pkShader->GetTechnique()->GetName(), "Two");
    // The effect annotates no implementation number; the shader is found with the 0xFFFFFFFF asked
    // for and reports that same number.
    EXPECT_EQ(pkShader->GetImplementation(), 0xFFFFFFFFu);

    // The description: both files' sets, the ranges over them.
    NiShaderLibraryInfo* pkDesc = m_spLibrary->GetShaderLibraryDesc();
    ASSERT_TRUE(pkDesc);
    // Both sets are described although they share a name, so the count follows the files and not
    // the distinct shader names.
    EXPECT_EQ(pkDesc->GetShaderInfoCount(), 2u);
    EXPECT_EQ(pkDesc->GetMinVertexShaderVersion(), D3DVS_VERSION(1, 1));
    EXPECT_EQ(pkDesc->GetMaxPixelShaderVersion(), D3DPS_VERSION(2, 0));
    EXPECT_EQ(pkDesc->GetPlatformFlags(), 0xAu);
    ASSERT_TRUE(pkDesc->GetShaderInfo(0));
    EXPECT_NE(pkDesc->GetShaderInfo(0)->FindAttribute("Tint"), nullptr);
}

TEST_F(NiD3DXEffectShaderLibTest, TheRendererIsLockedWhileTheFilesLoad) {
    Write("shader/a.fx", Effect("A"));
    Write("shader/b.fx", Effect("B"));
    LockCounts().clear();
    // The function returned here is the one to put back. It goes in again straight after the load,
    // so later file accesses are not noted.
    const NiFile::FileAccessFunction pfnPrevious = NiFile::SetFileAccessFunction(&CountingAccess);
    ASSERT_TRUE(Load({"shader\\"}, false));
    NiFile::SetFileAccessFunction(pfnPrevious);
    EXPECT_EQ(m_spLibrary->GetFileCount(), 2u);
    // At least one access for each of the two files. Without this check the loop over an empty
    // list would pass and prove nothing.
    ASSERT_GE(LockCounts().size(), 2u);
    for (std::uint32_t uiCount : LockCounts()) {
        EXPECT_GE(uiCount, 1u);
    }
    // Back at 0 after the load, so each lock taken was given back; a count left over would keep
    // the renderer locked.
    EXPECT_EQ(m_spRenderer->GetRenderLock().GetLockCount(), 0u);
}

TEST_F(NiD3DXEffectShaderLibTest, ADeviceChangeRecompilesAtTheNextRequest) {
    Write("shader/water.fx", Effect("Water"));
    ASSERT_TRUE(Load({"shader\\"}, false));
    // A borrowed pointer that stays good through the device changes, because these drop the
    // compiled effect and keep the file object.
    NiD3DXEffectFile* pkFile = m_spLibrary->GetFileForShader("Water");
    ASSERT_TRUE(pkFile);
    EXPECT_TRUE(pkFile->IsLoaded());
    EXPECT_EQ(NiD3DXEffectFactory::GetD3DDevice(), m_pkDevice);
    // Held across the changes, so the comparisons further down show that the same shader object is
    // answered again and not a new one.
    NiShaderPtr spShader = m_spLibrary->GetShader(m_spRenderer, "Water", 0);
    ASSERT_TRUE(spShader);

    // The renderer goes: the device is let go and every effect dropped.
    m_spLibrary->SetRenderer(nullptr);
    EXPECT_EQ(NiD3DXEffectFactory::GetD3DDevice(), nullptr);
    EXPECT_FALSE(pkFile->IsLoaded());
    EXPECT_EQ(pkFile->GetEffect(), nullptr);

    // The next request takes the renderer again and compiles the file for its device.
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Water", 0), spShader);
    EXPECT_TRUE(pkFile->IsLoaded());
    EXPECT_EQ(NiD3DXEffectFactory::GetD3DDevice(), m_pkDevice);
    EXPECT_EQ(m_spLibrary->GetD3DRenderer(), static_cast<NiDX9Renderer*>(m_spRenderer));

    // A new device drops the effects as well.
    NiD3DXEffectFactory::SetD3DDevice(nullptr);
    EXPECT_FALSE(pkFile->IsLoaded());
    NiD3DXEffectFactory::SetD3DDevice(m_pkDevice);
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Water", 0), spShader);
    EXPECT_TRUE(pkFile->IsLoaded());
    spShader = nullptr;
}

TEST_F(NiD3DXEffectShaderLibTest, ALibraryThatGoesLeavesItsShadersDrawingNothing) {
    Write("shader/water.fx", Effect("Water"));
    ASSERT_TRUE(Load({"shader\\"}, false));
    // This reference outlives the library, so the shader object stays while the file behind it is
    // deleted.
    NiRefPtr<NiD3DXEffectShader> spShader =
        NiDynamicCast<NiD3DXEffectShader>(m_spLibrary->GetShader(m_spRenderer, "Water", 0));
    ASSERT_TRUE(spShader);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
    ASSERT_TRUE(pkFactory);
    EXPECT_EQ(pkFactory->GetFileCount(), 1u);

    // The last reference to the library goes, taking its file along; the file leaves the factory's
    // list, and the count falls from 1 to 0.
    m_spLibrary = nullptr;
    EXPECT_EQ(pkFactory->GetFileCount(), 0u);
    // The technique survives because the shader holds it, but its link to the file is cut. Whoever
    // goes through GetFile or GetEffect from here has to expect null.
    ASSERT_TRUE(spShader->GetTechnique());
    EXPECT_EQ(spShader->GetTechnique()->GetFile(), nullptr);
    EXPECT_EQ(spShader->GetEffect(), nullptr);
    EXPECT_FALSE(spShader->Initialize(m_spRenderer));
    // With 0 passes a draw loop does not start, so the orphaned shader never touches the missing
    // effect.
    EXPECT_EQ(spShader->FirstPass(), 0u);
    spShader = nullptr;
}

TEST_F(NiD3DXEffectShaderLibTest, ASecondLibraryOfTheFolderHoldsFilesOfItsOwn) {
    Write("shader/water.fx", Effect("Water"));
    ASSERT_TRUE(Load({"shader\\"}, false));
    // Load replaces m_spLibrary, so this second reference is what keeps the first library alive
    // beside the new one.
    NiD3DXEffectShaderLibPtr spFirst = m_spLibrary;
    NiD3DXEffectFile* pkFirstFile = spFirst->GetFileForShader("Water");
    ASSERT_TRUE(pkFirstFile);

    // A second load, as a second start-up makes before the first library is replaced.
    ASSERT_TRUE(Load({"shader\\"}, false));
    ASSERT_NE(m_spLibrary, spFirst);
    NiD3DXEffectFile* pkSecondFile = m_spLibrary->GetFileForShader("Water");
    ASSERT_TRUE(pkSecondFile);
    // Both libraries loaded the same path, yet each has a file object of its own. The factory,
    // which looks up by path, answers with the later one.
    EXPECT_NE(pkSecondFile, pkFirstFile);
    NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
    EXPECT_EQ(pkFactory->FindEffectFile("shader\\water.fx"), pkSecondFile);

    // The first one goes; the second keeps its file, known to the factory.
    spFirst = nullptr;
    EXPECT_EQ(pkFactory->FindEffectFile("shader\\water.fx"), pkSecondFile);
    EXPECT_TRUE(pkSecondFile->IsLoaded());
    EXPECT_NE(m_spLibrary->GetShader(m_spRenderer, "Water", 0), nullptr);
}

TEST_F(NiD3DXEffectShaderLibTest, TheModuleShutdownFreesTheSharedState) {
    Write("shader/water.fx", Effect("Water"));
    ASSERT_TRUE(Load({"shader\\"}, false));
    ASSERT_TRUE(NiD3DXEffectFactory::GetFactory(false));
    // Init comes after the library is already loaded, and its state is asked right away, so the
    // following Shutdown has something to undo.
    NiD3DXEffectShaderLibModule::Init();
    EXPECT_TRUE(NiD3DXEffectShaderLibModule::IsInitialized());
    NiD3DXEffectShaderLibModule::Shutdown();
    EXPECT_FALSE(NiD3DXEffectShaderLibModule::IsInitialized());
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false), nullptr);
    EXPECT_EQ(NiD3DXEffectFactory::GetD3DDevice(), nullptr);
    // The scratch buffer for bone matrices is shared by the effect parameters and belongs to no
    // library, so it is the module's shutdown that has to free it.
    EXPECT_EQ(NiD3DXEffectParameter::GetBoneMatrixScratchSize(), 0u);
    // The library outlives the module's state; its files go without a factory.
    m_spLibrary = nullptr;
    // Releasing the files must not bring the factory back to life; asking with false would show
    // one made on the way.
    EXPECT_EQ(NiD3DXEffectFactory::GetFactory(false), nullptr);
    NiD3DXEffectShaderLibModule::Shutdown(); // once only
}

} // namespace
