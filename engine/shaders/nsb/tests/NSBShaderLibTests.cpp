// The binary shader library: loading the .NSB files of directories (either letter case of the
// extension, files skipped by title, duplicate names refused, failing and empty directories,
// recursion), the library description's ranges, the class-create entry, the release, the
// module's registry pair, and binary shaders made by name for a renderer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "engine/shaders/nsb/NSBShaderLib.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "platform/system/ClientPath.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace {

// NamedShader
//   A stored shader of that name and description.
NSBShaderPtr NamedShader(const char* pcName, const char* pcDescription = nullptr) {
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName(pcName);
    spShader->SetDescription(pcDescription);
    return spShader;
}

// The fixture makes the temporary folder the client folder, so the relative directory names handed
// to the loader resolve inside it. Tests create their files with Store or the folder's own methods
// and then load them with Load.
class NSBShaderLibTest : public nsb_test::ReportTest {
protected:
    void SetUp() override {
        nsb_test::ReportTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test loads from a
        // client folder that was not set. TearDown still runs in that case.
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    }
    void TearDown() override {
        // The client folder is unset while m_kFolder is still alive: members are destroyed only
        // after TearDown, so the setting never names a folder that is already gone.
        SetClientFolder(nullptr);
        nsb_test::ReportTest::TearDown();
    }

    // Store
    //   The file kFile ('/' names inside the client folder) holding a shader of that name and
    //   description.
    void Store(const std::string& kFile, const char* pcName, const char* pcDescription = nullptr) {
        // kFile must contain a '/'. "shader/sub/Deep.NSB" gives the folder "shader/sub"; without a
        // slash the position is npos, and substr would make a folder out of the whole file name.
        const std::size_t uiSlash = kFile.find_last_of('/');
        ASSERT_TRUE(m_kFolder.MakeFolder(kFile.substr(0, uiSlash)));
        // A failed assertion here returns from Store only. The calling test is marked as failed
        // but carries on with its next line.
        ASSERT_TRUE(
            NamedShader(pcName, pcDescription)->SaveToFile(m_kFolder.PathOf(kFile).c_str(), false));
    }

    // Load
    //   The library of those directories, held.
    static NSBShaderLibPtr Load(std::vector<std::string> kDirectories, bool bRecurse,
                                int iCount = -2) {
        // The loader wants writable char pointers, which is why the directories are taken by
        // value. The pointers refer to the strings of that local copy, so the vector must not
        // change before the call below returns.
        std::vector<char*> kPointers;
        for (std::string& kDirectory : kDirectories) {
            kPointers.push_back(kDirectory.data());
        }
        // -2 stands for "as many as were given". 0 and -1 cannot serve for that, since they are
        // counts the tests pass on to the loader as they are.
        const int iGiven = iCount == -2 ? static_cast<int>(kPointers.size()) : iCount;
        return NSBShaderLib::LoadNSBShaders(iGiven, kPointers.data(), bRecurse);
    }

    // Counts the entries of the library's description, not its lookup by name. A library without a
    // description, as before its first insert, counts as 0.
    static std::uint32_t ShaderCount(NSBShaderLib* pkLibrary) {
        NiShaderLibraryInfo* pkDesc = pkLibrary->GetShaderLibraryDesc();
        return pkDesc ? pkDesc->GetShaderInfoCount() : 0;
    }

    TempFolder m_kFolder;
    DebugOutputCapture m_kDebugOutput;
};

TEST_F(NSBShaderLibTest, FilesOfEitherCaseLoadAndNamesMatchExactly) {
    Store("shader/a.nsb", "a");
    Store("shader/B.NSB", "B");
    ASSERT_TRUE(m_kFolder.WriteFile("shader/c.txt", "not a shader"));

    // The folder was made as "shader", so this request also covers a directory name in another
    // letter case and with a trailing backslash.
    NSBShaderLibPtr spLibrary = Load({"SHADER\\"}, false);
    ASSERT_TRUE(spLibrary);
    EXPECT_STREQ(spLibrary->GetName(), "NSBShaderLib");
    EXPECT_EQ(ShaderCount(spLibrary), 2u);
    ASSERT_TRUE(spLibrary->GetNSBShader("a"));
    EXPECT_STREQ(spLibrary->GetNSBShader("a")->GetName(), "a");
    ASSERT_TRUE(spLibrary->GetNSBShader("B"));
    // "A" and "b" differ from the stored names in case alone and "a " by one space, so a lookup
    // that folds case or trims would fail here. "c" is the title of the .txt file, which must not
    // be loaded.
    for (const char* pcName : {"A", "b", "a ", "", "c"}) {
        EXPECT_EQ(spLibrary->GetNSBShader(pcName), nullptr) << pcName;
    }
    EXPECT_EQ(spLibrary->GetNSBShader(nullptr), nullptr);
}

TEST_F(NSBShaderLibTest, AFileIsSkippedWhenAShaderOfItsTitleIsLoaded) {
    // Alpha.NSB comes first and holds the shader Water; Water.NSB is then taken as loaded,
    // whatever it holds.
    Store("shader/Alpha.NSB", "Water");
    Store("shader/Water.NSB", "Other");

    NSBShaderLibPtr spLibrary = Load({"shader"}, false);
    ASSERT_TRUE(spLibrary);
    EXPECT_TRUE(spLibrary->GetNSBShader("Water"));
    EXPECT_EQ(spLibrary->GetNSBShader("Other"), nullptr);
    EXPECT_EQ(ShaderCount(spLibrary), 1u);
}

TEST_F(NSBShaderLibTest, ASecondShaderOfOneNameIsRefused) {
    // The titles One and Two differ from the name Same, so the skip by title does not apply and
    // both files are read. The refusal then comes from the name inside the second file.
    Store("shader/One.NSB", "Same", "first");
    Store("shader/Two.NSB", "Same", "second");

    NSBShaderLibPtr spLibrary = Load({"shader"}, false);
    ASSERT_TRUE(spLibrary);
    ASSERT_TRUE(spLibrary->GetNSBShader("Same"));
    EXPECT_STREQ(spLibrary->GetNSBShader("Same")->GetDescription(), "first");
    EXPECT_EQ(ShaderCount(spLibrary), 1u);

    NSBShaderPtr spAgain = NamedShader("Same");
    EXPECT_FALSE(spLibrary->InsertNSBShader(spAgain));
    // One reference, the local pointer's, shows that the refused insert kept none.
    EXPECT_EQ(spAgain->GetRefCount(), 1u);
    EXPECT_FALSE(spLibrary->InsertNSBShader(nullptr));
    EXPECT_EQ(ShaderCount(spLibrary), 1u);
    EXPECT_STREQ(spLibrary->GetNSBShader("Same")->GetDescription(), "first");
}

TEST_F(NSBShaderLibTest, ALibraryIsMadeOnlyWhenSomeDirectoryGaveAShader) {
    ASSERT_TRUE(m_kFolder.MakeFolder("empty"));
    Store("full/Fire.NSB", "Fire");
    ASSERT_TRUE(m_kFolder.WriteFile("bad/Broken.NSB", "nsb"));
    Store("mixed/Good.NSB", "Good");
    ASSERT_TRUE(m_kFolder.WriteFile("mixed/Broken.NSB", "not a binary shader"));
    // One call of the loader. A count of -2 passes all the directories, and an empty m_kLoaded
    // means that no library at all is expected, rather than an empty one.
    struct Case {
        std::vector<std::string> m_kDirectories;
        int m_iCount;
        std::vector<const char*> m_kLoaded;
    };
    // A missing, empty or failing directory does not stop the ones after it, and a broken file
    // does not stop its neighbours. In the last case the count of 1 ends the walk at "empty", so
    // "full" is never reached and no library results.
    const Case akCases[] = {
        {{"empty"}, -2, {}},
        {{"empty", "full"}, -2, {"Fire"}},
        {{"missing", "full"}, -2, {"Fire"}},
        {{"bad"}, -2, {}},
        {{"mixed"}, -2, {"Good"}},
        {{"bad", "mixed", "full"}, -2, {"Good", "Fire"}},
        {{"full"}, 0, {}},
        {{"full"}, -1, {}},
        {{"empty", "full"}, 1, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_kDirectories.front() + " count " + std::to_string(kCase.m_iCount));
        NSBShaderLibPtr spLibrary = Load(kCase.m_kDirectories, true, kCase.m_iCount);
        ASSERT_EQ(spLibrary != nullptr, !kCase.m_kLoaded.empty());
        if (spLibrary) {
            EXPECT_EQ(ShaderCount(spLibrary), kCase.m_kLoaded.size());
            for (const char* pcName : kCase.m_kLoaded) {
                EXPECT_TRUE(spLibrary->GetNSBShader(pcName)) << pcName;
            }
        }
    }
}

TEST_F(NSBShaderLibTest, SubdirectoriesAreLoadedOnlyWhenRecursing) {
    Store("shader/Top.NSB", "Top");
    Store("shader/sub/Deep.NSB", "Deep");

    NSBShaderLibPtr spFlat = Load({"shader/"}, false);
    ASSERT_TRUE(spFlat);
    EXPECT_EQ(ShaderCount(spFlat), 1u);
    EXPECT_EQ(spFlat->GetNSBShader("Deep"), nullptr);

    NSBShaderLibPtr spDeep = Load({"shader/"}, true);
    ASSERT_TRUE(spDeep);
    EXPECT_EQ(ShaderCount(spDeep), 2u);
    EXPECT_TRUE(spDeep->GetNSBShader("Deep"));
}

TEST_F(NSBShaderLibTest, TheDescriptionHoldsEveryShaderAndTheUnionOfTheirRanges) {
    NSBShaderLibPtr spLibrary = new NSBShaderLib;
    EXPECT_EQ(spLibrary->GetShaderLibraryDesc(), nullptr);

    NSBShaderPtr spFirst = NamedShader("First");
    // The low word of a version holds major and minor, so 0xFFFF0101 is pixel shader 1.1 and
    // 0xFFFE0200 vertex shader 2.0. Within one kind the words therefore order as plain numbers.
    spFirst->AddPixelShaderVersion(0xFFFF0101);
    spFirst->AddPixelShaderVersion(0xFFFF0200);
    spFirst->AddVertexShaderVersion(0xFFFE0200);
    spFirst->AddUserVersion(3);
    spFirst->AddUserVersion(5);
    spFirst->AddPlatformFlags(0x2);
    NSBShaderPtr spSecond = NamedShader("Second");
    spSecond->AddPixelShaderVersion(0xFFFF0300);
    spSecond->AddVertexShaderVersion(0xFFFE0101);
    spSecond->AddVertexShaderVersion(0xFFFE0300);
    spSecond->AddUserVersion(4);
    spSecond->AddPlatformFlags(0x8);

    ASSERT_TRUE(spLibrary->InsertNSBShader(spFirst));
    NiShaderLibraryInfo* pkDesc = spLibrary->GetShaderLibraryDesc();
    ASSERT_TRUE(pkDesc);
    // With one shader the ranges are its own. Its single vertex version is both minimum and
    // maximum, so a minimum left at a zero start value would show here.
    EXPECT_EQ(pkDesc->GetMinPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(pkDesc->GetMaxPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(pkDesc->GetMinVertexShaderVersion(), 0xFFFE0200u);
    EXPECT_EQ(pkDesc->GetMaxVertexShaderVersion(), 0xFFFE0200u);

    ASSERT_TRUE(spLibrary->InsertNSBShader(spSecond));
    // The second insert extends the same description object, so a pointer fetched earlier stays
    // current. The entries are the shaders' own descriptions, in the order of insertion.
    EXPECT_EQ(spLibrary->GetShaderLibraryDesc(), pkDesc);
    EXPECT_EQ(pkDesc->GetShaderInfoCount(), 2u);
    EXPECT_EQ(pkDesc->GetShaderInfo(0), spFirst->GetShaderDesc());
    EXPECT_EQ(pkDesc->GetShaderInfo(1), spSecond->GetShaderDesc());
    // The second shader widens the pixel range only upwards, from 2.0 to 3.0, and the vertex range
    // both ways, from 2.0 alone to 1.1 through 3.0. Its user version 4 lies inside 3 to 5 and
    // changes nothing, and the platform flags combine as 0x2 | 0x8 = 0xA.
    EXPECT_EQ(pkDesc->GetMinPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(pkDesc->GetMaxPixelShaderVersion(), 0xFFFF0300u);
    EXPECT_EQ(pkDesc->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(pkDesc->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(pkDesc->GetMinUserVersion(), 3u);
    EXPECT_EQ(pkDesc->GetMaxUserVersion(), 5u);
    EXPECT_EQ(pkDesc->GetPlatformFlags(), 0xAu);
    // The two references are the local pointer and the library; the description adds none to the
    // shader.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
}

TEST_F(NSBShaderLibTest, ReleasingTheLibraryLetsItsShadersGo) {
    Store("shader/Kept.NSB", "Kept");
    Store("shader/Dropped.NSB", "Dropped");
    // Taken before the load, so the comparison at the end covers the library, its description and
    // both shaders.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    NSBShaderLibPtr spLibrary = Load({"shader"}, false);
    ASSERT_TRUE(spLibrary);
    NSBShaderPtr spKept = spLibrary->GetNSBShader("Kept");
    ASSERT_TRUE(spKept);
    EXPECT_EQ(spKept->GetRefCount(), 2u);

    // Drops whatever loading wrote, so that the exact comparison below sees the output of the
    // release alone.
    m_kDebugOutput.Clear();
    spLibrary = nullptr;
    EXPECT_EQ(m_kDebugOutput.Text(), "Releasing Binary Shaders!\n");
    EXPECT_EQ(spKept->GetRefCount(), 1u);
    // Kept outlived its library through this pointer alone, while Dropped went with the library.
    // Letting it go must bring the live count back to its start.
    spKept = nullptr;
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(NSBShaderLibTest, ClassCreateHandsOverTheLibraryOrNone) {
    Store("full/Fire.NSB", "Fire");
    ASSERT_TRUE(m_kFolder.MakeFolder("empty"));
    char acFull[] = "full\\";
    char acEmpty[] = "empty\\";
    char* apcFull[] = {acFull};
    char* apcEmpty[] = {acEmpty};

    NiShaderLibrary* pkLibrary = nullptr;
    ASSERT_TRUE(NSBShaderLibClassCreate(nullptr, 1, apcFull, true, &pkLibrary));
    // The slot receives a raw pointer. The count of 1 after wrapping it shows that the caller's
    // smart pointer is the sole owner.
    NiShaderLibraryPtr spHeld = pkLibrary;
    ASSERT_TRUE(spHeld);
    EXPECT_EQ(spHeld->GetRefCount(), 1u);
    EXPECT_STREQ(spHeld->GetName(), "NSBShaderLib");

    // The slot starts out non-null, so the null found afterwards proves that a failing call clears
    // it instead of leaving the old pointer. spHeld keeps the first library alive meanwhile.
    pkLibrary = spHeld;
    EXPECT_FALSE(NSBShaderLibClassCreate(nullptr, 1, apcEmpty, true, &pkLibrary));
    EXPECT_EQ(pkLibrary, nullptr);
    // Without a slot the library made is not kept.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_FALSE(NSBShaderLibClassCreate(nullptr, 1, apcFull, true, nullptr));
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST(NSBShaderLibModuleTest, TheModuleRegistersItsPairWhichSetsTheFlag) {
    bool bRegistered = false;
    // Both functions must stand at the same index: a startup and a shutdown registered in
    // different entries do not count as the pair.
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        bRegistered =
            bRegistered || (NiLibraryRegistry::GetStartupAt(ui) == &NSBShaderLibModule::Init &&
                            NiLibraryRegistry::GetShutdownAt(ui) == &NSBShaderLibModule::Shutdown);
    }
    EXPECT_TRUE(bRegistered);
    // The flag is shared by the whole process, so its state is restored at the end. Only the set
    // state needs work, since Shutdown has already left the flag cleared.
    const bool bWas = NSBShaderLibModule::IsInitialized();
    NSBShaderLibModule::Init();
    EXPECT_TRUE(NSBShaderLibModule::IsInitialized());
    NSBShaderLibModule::Shutdown();
    EXPECT_FALSE(NSBShaderLibModule::IsInitialized());
    if (bWas) {
        NSBShaderLibModule::Init();
    }
}

// The library against a renderer: binary shaders made by name.
class NSBShaderLibRenderTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        ni_shader_test::ProgramTest::SetUp();
        m_spLibrary = new NSBShaderLib;
        NSBShaderPtr spStored = NamedShader("Choice");
        ASSERT_TRUE(spStored->GetImplementation("impl0", true, 0));
        ASSERT_TRUE(m_spLibrary->InsertNSBShader(spStored));
    }
    void TearDown() override {
        // The library goes first, so that it does not outlast what the base fixture takes down.
        m_spLibrary = nullptr;
        ni_shader_test::ProgramTest::TearDown();
    }

    NSBShaderLibPtr m_spLibrary;
};

TEST_F(NSBShaderLibRenderTest, GetShaderMakesANewBinaryShaderOfTheNamedShader) {
    NiShaderPtr spFirst = m_spLibrary->GetShader(m_spRenderer, "Choice", 0xFFFFFFFF);
    ASSERT_TRUE(spFirst);
    // The caller holds the sole reference, so the library keeps none to the shaders it hands out.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    NiBinaryShader* pkBinary = NiDynamicCast<NiBinaryShader>(spFirst);
    ASSERT_TRUE(pkBinary);
    EXPECT_STREQ(pkBinary->GetName(), "Choice");
    // The same pointer, not an equal shader: binary shaders refer to the library's stored shader
    // instead of a copy.
    EXPECT_EQ(pkBinary->GetNSBShader(), m_spLibrary->GetNSBShader("Choice"));

    // No cache: every request makes another one.
    NiShaderPtr spSecond = m_spLibrary->GetShader(m_spRenderer, "Choice", 0);
    ASSERT_TRUE(spSecond);
    EXPECT_NE(spSecond, spFirst);

    // spFirst and spSecond are still held here, so an unchanged count means that the two failing
    // requests left no object behind. The first one fails on letter case alone.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "choice", 0xFFFFFFFF), nullptr);
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, nullptr, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(NSBShaderLibRenderTest, ClassCreateGivesTheLibraryTheRenderer) {
    ASSERT_TRUE(m_kFolder.MakeFolder("shader"));
    ASSERT_TRUE(m_spLibrary->GetNSBShader("Choice")->SaveToFile(
        m_kFolder.PathOf("shader/Choice.NSB").c_str(), false));
    char acFolder[] = "shader\\";
    char* apcFolders[] = {acFolder};
    NiShaderLibrary* pkLibrary = nullptr;
    ASSERT_TRUE(NSBShaderLibClassCreate(m_spRenderer, 1, apcFolders, true, &pkLibrary));
    // The slot is typed as the base class, and the cast down holds because this entry makes an
    // NSBShaderLib. The smart pointer then takes over ownership.
    NSBShaderLibPtr spLoaded = static_cast<NSBShaderLib*>(pkLibrary);
    EXPECT_EQ(spLoaded->GetD3DRenderer(), m_spRenderer);
    NiShaderPtr spShader = spLoaded->GetShader(m_spRenderer, "Choice", 0xFFFFFFFF);
    EXPECT_TRUE(spShader);
}

} // namespace
