/*
 * Tests the Direct3D shader factory against a real renderer object, using fake shaders and
 * libraries whose answers and failures the tests control. A test registers a fake library, asks
 * the factory for a shader or attaches one to a geometry, then checks the cache, the geometry and
 * the error texts. Those texts arrive through a callback into one static list, which the fixture
 * clears around each test. The factory is a process-wide instance: the fixture fetches it before
 * making the renderer, and a test that destroys it must create another and refresh the fixture's
 * pointer, because the teardown still calls through it.
 */
#include "engine/renderer/shader/NiD3DShaderFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "engine/renderer/shader/NiD3DShaderLibrary.h"
#include "platform/d3d9/DeviceControl.h"

namespace {

// Asks for the best implementation instead of a numbered one. Error texts print it as a signed
// number, so it shows up there as -1.
constexpr std::uint32_t kBest = 0xFFFFFFFF;

// Reports
//   The texts the factory reported in the running test.
std::vector<std::string>& Reports() {
    static std::vector<std::string> kReports;
    return kReports;
}

// Stores a null text as an empty string, since a std::string cannot be built from null. The 7 is
// an arbitrary mark that lets a test see the callback's result come back out of ReportError.
std::uint32_t CollectReport(const char* pcText, std::uint32_t, bool) {
    Reports().push_back(pcText ? pcText : "");
    return 7;
}

// Compares whole texts, so an expected report must include its trailing newline.
bool HasReport(const std::string& kText) {
    for (const std::string& kReport : Reports()) {
        if (kReport == kText) {
            return true;
        }
    }
    return false;
}

// A Direct3D shader whose preparation can be made to fail; it leaves the factory's cache and
// the renderer's list when it goes, as the renderer's shaders do.
class TestShader : public NiD3DShaderInterface {
public:
    TestShader(const char* pcName, std::uint32_t uiImplementation) {
        SetName(pcName);
        SetImplementation(uiImplementation);
    }

    // The cache is keyed by name and number, and a shader flagged as best is cached under kBest
    // instead of its own number, so both keys are cleared. Factory and renderer are checked
    // separately because a shader can outlive either: some tests drop the renderer or destroy the
    // factory.
    ~TestShader() override {
        NiD3DShaderFactory* pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        if (pkFactory && GetName()) {
            pkFactory->RemoveShader(GetName(), GetImplementation());
            if (GetIsBestImplementation()) {
                pkFactory->RemoveShader(GetName(), kBest);
            }
        }
        if (pkFactory && pkFactory->GetD3DRenderer()) {
            pkFactory->GetD3DRenderer()->ReleaseD3DShader(this);
        }
    }

    // With the flag set the base class is never reached, so the shader stays uninitialized, as
    // after a real failure.
    bool Initialize(NiDX9Renderer* pkRenderer) override {
        return !m_bFailInitialize && NiD3DShaderInterface::Initialize(pkRenderer);
    }

    bool SetupGeometry(NiGeometry*) override { return !m_bFailSetup; }

    bool m_bFailInitialize = false;
    bool m_bFailSetup = false;
};

// A library holding a few shaders; for the best implementation it answers the highest one of
// the name. It counts the questions.
class TestLibrary : public NiD3DShaderLibrary {
public:
    explicit TestLibrary(const char* pcName) : NiD3DShaderLibrary(pcName) {}

    TestShader* Add(const char* pcName, std::uint32_t uiImplementation) {
        m_kShaders.push_back(new TestShader(pcName, uiImplementation));
        return m_kShaders.back();
    }

    // An exact number wins at once, even when that number is kBest itself. Otherwise only a kBest
    // request gathers a candidate: with Stone 1 and Stone 2 held, kBest gives Stone 2, while a
    // request for Stone 5 gives null.
    NiShader* GetShader(NiRenderer*, const char* pcName, std::uint32_t uiImplementation) override {
        m_uiAsked++;
        TestShader* pkFound = nullptr;
        for (const NiRefPtr<TestShader>& spShader : m_kShaders) {
            if (std::strcmp(spShader->GetName(), pcName) != 0) {
                continue;
            }
            // This check comes before the search for the highest number, so a shader stored under
            // kBest is returned directly.
            if (spShader->GetImplementation() == uiImplementation) {
                return spShader;
            }
            if (uiImplementation == kBest &&
                (!pkFound || spShader->GetImplementation() > pkFound->GetImplementation())) {
                pkFound = spShader;
            }
        }
        return pkFound;
    }

    std::vector<NiRefPtr<TestShader>> m_kShaders;
    // Rises on each question, answered or not. A count that stands still across a retrieval shows
    // that the cache answered.
    std::uint32_t m_uiAsked = 0;
};

class NiD3DShaderFactoryTest : public ni_dx9_test::RendererTargetTest {
protected:
    // The factory exists before there is a renderer; making the renderer attaches it to the
    // factory. The reports are cleared first, so whatever is reported while the renderer is made
    // stays visible to the test.
    void SetUp() override {
        ni_dx9_test::RendererTargetTest::SetUp();
        m_pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
        ASSERT_NE(m_pkFactory, nullptr);
        ASSERT_TRUE(NiShaderFactory::SetErrorCallback(&CollectReport));
        Reports().clear();
        MakeRenderer();
    }

    // Goes through the stored factory pointer, so a test that replaced the factory must have
    // updated m_pkFactory by now.
    void TearDown() override {
        // The libraries' shaders go while the renderer still lists them.
        m_pkFactory->RemoveAllLibraries();
        Reports().clear();
        ni_dx9_test::RendererTargetTest::TearDown();
    }

    // Register
    //   A new library of that name, registered with the factory.
    TestLibrary* Register(const char* pcName) {
        // The smart pointer owns the library only until this method returns. After that the
        // factory's reference keeps it alive, so the raw pointer handed back is good only while
        // the library stays registered.
        NiRefPtr<TestLibrary> spLibrary = new TestLibrary(pcName);
        m_pkFactory->InsertLibrary(spLibrary);
        return spLibrary;
    }

    NiD3DShaderFactory* m_pkFactory = nullptr;
};

} // namespace

TEST_F(NiD3DShaderFactoryTest, TheRendererLibraryMakesTheFactoryAndTheRendererAttachesIt) {
    EXPECT_EQ(NiShaderFactory::GetInstance(), m_pkFactory);
    EXPECT_EQ(m_pkFactory->GetD3DRenderer(), m_spRenderer);
    EXPECT_STREQ(m_pkFactory->GetRendererString(), "DX9");

    // The shader goes straight into the cache without a library, so the lookup after the detach
    // can only concern the cache entry.
    m_pkFactory->InsertShader(new TestShader("Held", 0), 0);
    NiRefPtr<TestShader> spHeld = static_cast<TestShader*>(m_pkFactory->FindShader("Held", 0));
    ASSERT_TRUE(spHeld);
    // Detaching empties the cache and forgets the renderer.
    m_spRenderer = nullptr;
    EXPECT_EQ(m_pkFactory->FindShader("Held", 0), nullptr);
    EXPECT_EQ(m_pkFactory->GetD3DRenderer(), nullptr);
    spHeld = nullptr;

    // Without a renderer nothing is retrieved, not even what the libraries have.
    Register("Lib")->Add("Water", 0);
    EXPECT_EQ(m_pkFactory->RetrieveShader("Water", 0, true), nullptr);

    // Another instance survives the factory's destruction; the factory comes back on request.
    NiD3DShaderFactory::DestroyShaderFactory();
    // Both accessors must answer null after the destruction, not a pointer to the destroyed
    // factory.
    EXPECT_EQ(NiShaderFactory::GetInstance(), nullptr);
    EXPECT_EQ(NiD3DShaderFactory::GetD3DShaderFactory(), nullptr);
    ASSERT_TRUE(NiD3DShaderFactory::CreateShaderFactory());
    // The old pointer dangles after the destruction, and the teardown uses this member.
    m_pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
    EXPECT_EQ(NiShaderFactory::GetInstance(), m_pkFactory);
    // Libraries belong to one factory instance; the new one starts without the library registered
    // above.
    EXPECT_EQ(m_pkFactory->FindLibrary("Lib"), nullptr);
}

// The shader sits in the second library only, so the first retrieval has to pass through a library
// that answers null before it finds the shader.
TEST_F(NiD3DShaderFactoryTest, RetrievalAsksTheLibrariesOnceAndThenHitsTheCache) {
    TestLibrary* pkFirst = Register("First");
    TestLibrary* pkSecond = Register("Second");
    TestShader* pkWater = pkSecond->Add("Water", 1);

    EXPECT_EQ(m_pkFactory->RetrieveShader("Water", 1, true), pkWater);
    EXPECT_EQ(pkFirst->m_uiAsked, 1u);
    EXPECT_EQ(pkSecond->m_uiAsked, 1u);
    // Retrieval also hands the renderer to the shader, which the shader needs to reach the device.
    EXPECT_EQ(pkWater->GetD3DRenderer(), m_spRenderer);
    EXPECT_EQ(m_pkFactory->FindShader("Water", 1), pkWater);

    EXPECT_EQ(m_pkFactory->RetrieveShader("Water", 1, true), pkWater);
    // The counts are still 1 after a second retrieval, so neither library was asked again.
    EXPECT_EQ(pkFirst->m_uiAsked, 1u);
    EXPECT_EQ(pkSecond->m_uiAsked, 1u);
    EXPECT_TRUE(Reports().empty());

    // Unknown shaders are reported when asked to, and are not cached.
    EXPECT_EQ(m_pkFactory->RetrieveShader("Water", 2, false), nullptr);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(m_pkFactory->RetrieveShader("Nope", kBest, true), nullptr);
    EXPECT_TRUE(HasReport("Failed to find shader Nope, Implementation -1\n"));

    // No name: reported, and no library is asked.
    const std::uint32_t uiAsked = pkFirst->m_uiAsked;
    // A null name and an empty one must be treated alike. The reports are cleared in each round so
    // that the second cannot pass on the text of the first.
    for (const char* pcName : {static_cast<const char*>(nullptr), ""}) {
        Reports().clear();
        EXPECT_EQ(m_pkFactory->RetrieveShader(pcName, 0, true), nullptr);
        EXPECT_TRUE(HasReport("Attempting to RetrieveShader w/out a valid name!\n"));
    }
    EXPECT_EQ(pkFirst->m_uiAsked, uiAsked);
}

// The names and numbers are picked to run together: Water1 with 0 and Water with 10 would both
// read Water10 if the key were just the two written side by side. Each pair must still find its
// own shader.
TEST_F(NiD3DShaderFactoryTest, TheCacheKeyIsTheNameAndTheImplementation) {
    TestLibrary* pkLibrary = Register("Lib");
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiImplementation;
    };
    const Case akCases[] = {{"Water1", 0}, {"Water", 10}, {"Water", 1}, {"Water10", kBest}};
    std::vector<TestShader*> kShaders;
    for (const Case& kCase : akCases) {
        // The vector keeps plain pointers; the library's references keep the shaders alive for the
        // whole test.
        kShaders.push_back(pkLibrary->Add(kCase.m_pcName, kCase.m_uiImplementation));
    }
    for (std::size_t i = 0; i < kShaders.size(); i++) {
        EXPECT_EQ(
            m_pkFactory->RetrieveShader(akCases[i].m_pcName, akCases[i].m_uiImplementation, true),
            kShaders[i])
            << akCases[i].m_pcName << " " << akCases[i].m_uiImplementation;
    }
    // Looks everything up again once all four are cached, which shows that no later entry replaced
    // an earlier one.
    for (std::size_t i = 0; i < kShaders.size(); i++) {
        EXPECT_EQ(m_pkFactory->FindShader(akCases[i].m_pcName, akCases[i].m_uiImplementation),
                  kShaders[i]);
    }
    EXPECT_EQ(m_pkFactory->FindShader("Water", 0), nullptr);
    // One below kBest is an ordinary number and gets no best-implementation treatment.
    EXPECT_EQ(m_pkFactory->FindShader("Water1", 0xFFFFFFFE), nullptr);

    // Removes one of the two pairs that read alike; the other, Water1 with 0, must stay.
    m_pkFactory->RemoveShader("Water", 10);
    EXPECT_EQ(m_pkFactory->FindShader("Water", 10), nullptr);
    EXPECT_EQ(m_pkFactory->FindShader("Water1", 0), kShaders[0]);
    m_pkFactory->RemoveAllShaders();
    EXPECT_EQ(m_pkFactory->FindShader("Water1", 0), nullptr);
}

// Attaching puts the shader into the cache, so it needs a name to form a key. A shader without one
// gets a numbered name from the factory.
TEST_F(NiD3DShaderFactoryTest, AttachingNamesUnnamedShadersAndRefusesASecondShaderOfAKey) {
    NiRefPtr<NiTriShape> spFirst = new NiTriShape;
    NiRefPtr<NiTriShape> spSecond = new NiTriShape;
    NiRefPtr<TestShader> spA = new TestShader(nullptr, 0);
    NiRefPtr<TestShader> spB = new TestShader(nullptr, 0);

    ASSERT_TRUE(NiShaderFactory::AttachShaderToGeometry(spFirst, spA));
    ASSERT_TRUE(NiShaderFactory::AttachShaderToGeometry(spSecond, spB));
    ASSERT_NE(spA->GetName(), nullptr);
    ASSERT_NE(spB->GetName(), nullptr);
    unsigned int uiA = 0;
    unsigned int uiB = 0;
    ASSERT_EQ(std::sscanf(spA->GetName(), "NiD3DShader%u", &uiA), 1);
    ASSERT_EQ(std::sscanf(spB->GetName(), "NiD3DShader%u", &uiB), 1);
    // Only the difference is checked, not the numbers themselves, so the test does not depend on
    // where the numbering starts.
    EXPECT_EQ(uiB, uiA + 1);
    EXPECT_EQ(spFirst->GetShader(), spA);
    EXPECT_EQ(spSecond->GetShader(), spB);
    EXPECT_TRUE(spA->IsInitialized());
    EXPECT_EQ(m_pkFactory->FindShader(spA->GetName(), 0), spA);

    // The same shader again is fine; another one under the same name and implementation is not.
    EXPECT_TRUE(NiShaderFactory::AttachShaderToGeometry(spSecond, spA));
    EXPECT_EQ(spSecond->GetShader(), spA);
    NiRefPtr<NiTriShape> spThird = new NiTriShape;
    // Same key as spA but a different object. The attachment is refused, the geometry stays
    // without a shader and the cache still answers spA.
    NiRefPtr<TestShader> spOther = new TestShader(spA->GetName(), 0);
    EXPECT_FALSE(NiShaderFactory::AttachShaderToGeometry(spThird, spOther));
    EXPECT_EQ(spThird->GetShader(), nullptr);
    EXPECT_EQ(m_pkFactory->FindShader(spA->GetName(), 0), spA);

    EXPECT_TRUE(NiShaderFactory::ReleaseShaderFromGeometry(spFirst));
    EXPECT_EQ(spFirst->GetShader(), nullptr);
    EXPECT_FALSE(NiShaderFactory::ReleaseShaderFromGeometry(nullptr));
    EXPECT_FALSE(NiShaderFactory::AttachShaderToGeometry(spFirst, nullptr));
}

// Initialize runs before SetupGeometry, so each case lets exactly one of them fail and expects the
// text of that step.
TEST_F(NiD3DShaderFactoryTest, AFailedPreparationIsReportedAndLeavesTheGeometryAlone) {
    struct Case {
        bool m_bFailInitialize;
        bool m_bFailSetup;
        const char* m_pcReport;
    };
    const Case akCases[] = {{true, false, "Initialize on Bad failed\n"},
                            {false, true, "SetupGeometry on Bad failed\n"}};
    for (const Case& kCase : akCases) {
        Reports().clear();
        NiRefPtr<NiTriShape> spGeometry = new NiTriShape;
        // Both rounds use the same key. The first shader is destroyed at the end of its round and
        // takes any cache entry with it, so the second is not refused as a duplicate.
        NiRefPtr<TestShader> spShader = new TestShader("Bad", 0);
        spShader->m_bFailInitialize = kCase.m_bFailInitialize;
        spShader->m_bFailSetup = kCase.m_bFailSetup;
        EXPECT_FALSE(m_pkFactory->AttachShader(spGeometry, spShader));
        EXPECT_EQ(spGeometry->GetShader(), nullptr);
        EXPECT_TRUE(HasReport(kCase.m_pcReport)) << kCase.m_pcReport;
    }
}

// The library holds Stone 1 and Stone 2; asking for kBest yields 2, and the factory flags that
// shader as best. The shader's destructor relies on this flag to clear the kBest entry.
TEST_F(NiD3DShaderFactoryTest, AttachingByNameFindsTheBestImplementation) {
    TestLibrary* pkLibrary = Register("Lib");
    pkLibrary->Add("Stone", 1);
    TestShader* pkBest = pkLibrary->Add("Stone", 2);
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape;

    ASSERT_TRUE(NiShaderFactory::AttachShaderByNameToGeometry(spGeometry, "Stone", kBest));
    EXPECT_EQ(spGeometry->GetShader(), pkBest);
    EXPECT_TRUE(pkBest->GetIsBestImplementation());
    EXPECT_TRUE(pkBest->IsInitialized());
    // Cached under the best-implementation number only.
    EXPECT_EQ(m_pkFactory->FindShader("Stone", kBest), pkBest);
    EXPECT_EQ(m_pkFactory->FindShader("Stone", 2), nullptr);

    // A shader flagged best enters the cache under that number when attached directly.
    NiRefPtr<TestShader> spMarble = new TestShader("Marble", 4);
    // The flag must be set before attaching, because it decides the key under which the shader is
    // cached.
    spMarble->SetIsBestImplementation(true);
    ASSERT_TRUE(m_pkFactory->AttachShader(spGeometry, spMarble));
    EXPECT_EQ(m_pkFactory->FindShader("Marble", kBest), spMarble);
    EXPECT_EQ(m_pkFactory->FindShader("Marble", 4), nullptr);

    // A failed lookup by name must not detach what the geometry already has: Marble stays.
    EXPECT_FALSE(NiShaderFactory::AttachShaderByNameToGeometry(spGeometry, "Sand", 5));
    EXPECT_TRUE(HasReport("Cannot find shader Sand, Implementation 5\n"));
    EXPECT_EQ(spGeometry->GetShader(), spMarble);
}

// Removing a library by name takes effect only if the factory holds the last reference. Here
// spKept is a second reference to Kept, while Dropped has none besides the factory's.
TEST_F(NiD3DShaderFactoryTest, ALibraryStillHeldElsewhereStaysRegistered) {
    NiRefPtr<TestLibrary> spKept = Register("Kept");
    Register("Dropped");
    Register("Other");

    std::vector<std::string> kNames;
    // The factory itself remembers the position of the walk, since GetNextLibrary takes no
    // argument. Finish one walk before starting another.
    for (NiShaderLibrary* pkLibrary = m_pkFactory->GetFirstLibrary(); pkLibrary;
         pkLibrary = m_pkFactory->GetNextLibrary()) {
        kNames.push_back(pkLibrary->GetName());
    }
    // Only the number is checked; the order of the walk is not part of what the test promises.
    EXPECT_EQ(kNames.size(), 3u);

    m_pkFactory->RemoveLibrary("Kept");
    m_pkFactory->RemoveLibrary("Dropped");
    // An unknown name is ignored and leaves the other libraries as they are.
    m_pkFactory->RemoveLibrary("Unknown");
    EXPECT_EQ(m_pkFactory->FindLibrary("Kept"), spKept);
    EXPECT_EQ(m_pkFactory->FindLibrary("Dropped"), nullptr);
    EXPECT_NE(m_pkFactory->FindLibrary("Other"), nullptr);

    // A changed renderer reaches every library.
    m_pkFactory->SetRenderer(nullptr);
    EXPECT_EQ(spKept->GetD3DRenderer(), nullptr);
    m_pkFactory->SetRenderer(m_spRenderer);
    EXPECT_EQ(spKept->GetD3DRenderer(), m_spRenderer);

    // Now the factory's reference is the last one, so the same removal that had no effect above
    // succeeds.
    spKept = nullptr;
    m_pkFactory->RemoveLibrary("Kept");
    EXPECT_EQ(m_pkFactory->FindLibrary("Kept"), nullptr);
    m_pkFactory->RemoveAllLibraries();
    EXPECT_EQ(m_pkFactory->GetFirstLibrary(), nullptr);
}

// Registering the same constant again adds a user, and each user must release it once before it
// goes away.
TEST_F(NiD3DShaderFactoryTest, GlobalConstantsCountTheirUsers) {
    const float afFog[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Fog", 1, sizeof(afFog), afFog));
    // A second user may register without data; the values stored by the first remain, as the read
    // below shows.
    EXPECT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Fog", 1, 0, nullptr));
    // A different second argument is refused and adds no user: two releases, not three, empty the
    // constant at the end.
    EXPECT_FALSE(NiD3DShaderFactory::RegisterGlobalConstant("g_Fog", 2, 0, nullptr));

    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    ASSERT_EQ(uiSize, sizeof(afFog));
    EXPECT_EQ(std::memcmp(pvData, afFog, sizeof(afFog)), 0);

    // The buffer grows for more data and keeps its size for less.
    const float afWide[6] = {1, 2, 3, 4, 5, 6};
    // Grows the buffer from 16 to 24 bytes. The size and pointer are fetched again after each
    // change instead of reusing the earlier pointer.
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("g_Fog", sizeof(afWide), afWide));
    ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    ASSERT_EQ(uiSize, sizeof(afWide));
    EXPECT_EQ(std::memcmp(pvData, afWide, sizeof(afWide)), 0);
    const float fOne = 9.0f;
    // Writes 4 bytes into the 24-byte buffer: the first float becomes 9 and the rest keep their
    // old values, so the second is still 2.
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("g_Fog", sizeof(fOne), &fOne));
    ASSERT_TRUE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    EXPECT_EQ(uiSize, sizeof(afWide));
    EXPECT_EQ(static_cast<const float*>(pvData)[0], 9.0f);
    EXPECT_EQ(static_cast<const float*>(pvData)[1], 2.0f);
    EXPECT_FALSE(NiD3DShaderFactory::SetGlobalConstant("g_None", sizeof(fOne), &fOne));

    // Without a factory nothing is answered.
    NiShaderFactory::SetInstance(nullptr);
    EXPECT_FALSE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    EXPECT_FALSE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Fog"));
    NiShaderFactory::SetInstance(m_pkFactory);

    EXPECT_TRUE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Fog"));
    // One of the two users is left, so the constant can still be read; after the next release it
    // cannot.
    EXPECT_TRUE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    EXPECT_TRUE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Fog"));
    EXPECT_FALSE(NiD3DShaderFactory::GetGlobalConstant("g_Fog", uiSize, pvData));
    EXPECT_FALSE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Fog"));
}

// The factory gives back one use per constant name, not one per registration: g_Shared falls from
// 2 users to 1, and g_Single from 1 to 0.
TEST_F(NiD3DShaderFactoryTest, TheFactoryReleasesEveryGlobalConstantOnceWhenItGoes) {
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Shared", 1, 0, nullptr));
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Shared", 1, 0, nullptr));
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Single", 1, 0, nullptr));
    NiD3DShaderFactory::DestroyShaderFactory();
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Shared"), 1u);
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Single"), 0u);
    // The store outlives the factory, so the remaining user is released by hand; otherwise
    // g_Shared would still be there for later tests.
    EXPECT_TRUE(NiD3DGlobalConstantStore::ReleaseGlobalConstant("g_Shared"));
    ASSERT_TRUE(NiD3DShaderFactory::CreateShaderFactory());
    m_pkFactory = NiD3DShaderFactory::GetD3DShaderFactory();
}

// A text of 3000 characters arrives as its first 2047, in one report. The 7 is what CollectReport
// returned, passed through.
TEST_F(NiD3DShaderFactoryTest, ReportsAreCutAt2047Characters) {
    const std::string kLong(3000, 'x');
    EXPECT_EQ(NiShaderFactory::ReportError(1, false, "%s", kLong.c_str()), 7u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], kLong.substr(0, 2047));

    // With no callback to ask, ReportError answers 0.
    ASSERT_TRUE(NiShaderFactory::SetErrorCallback(nullptr));
    EXPECT_EQ(NiShaderFactory::ReportError(1, false, "%s", "none"), 0u);
}

namespace {

NiRenderer* g_pkCallbackRenderer = nullptr;

// Stands in for the entry point of a shader library: it notes the renderer it was given and passes
// the new library out through the last parameter for the factory to register.
bool MakeLibrary(const char* pcLibFile, NiRenderer* pkRenderer, int, char*[], bool,
                 NiShaderLibrary** ppkLibrary) {
    g_pkCallbackRenderer = pkRenderer;
    *ppkLibrary = new TestLibrary(pcLibFile);
    return true;
}

bool FailLibrary(const char*, NiRenderer*, int, char*[], bool, NiShaderLibrary** ppkLibrary) {
    *ppkLibrary = nullptr;
    return false;
}

// Folds both inputs into the result, so one number proves they arrived: "data/shader" has 11
// characters, and the recursion flag adds 100, giving 111.
std::uint32_t CountFiles(const char*, NiRenderer*, const char* pcDirectory, bool bRecurse) {
    return static_cast<std::uint32_t>(std::strlen(pcDirectory)) + (bRecurse ? 100u : 0u);
}

} // namespace

TEST_F(NiD3DShaderFactoryTest, TheCallbacksLoadLibrariesAndRunTheParser) {
    // A writable array, because the load takes its directories as char pointers and a string
    // literal does not convert to one.
    char acDirectory[] = "data/shader";
    char* apcDirectories[] = {acDirectory};

    // No callback is set yet, so both the load and the parser must fail with a report instead of
    // calling through a null pointer.
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary("Loaded", 1, apcDirectories, true));
    EXPECT_TRUE(HasReport("LoadAndRegisterShaderLibrary: No valid ClassCreate call\n"));
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, "data/shader", true), 0u);
    EXPECT_TRUE(HasReport("LoadAndRegisterShaderLibrary: No valid RunParser call\n"));

    ASSERT_TRUE(NiShaderFactory::SetClassCreateCallback(&MakeLibrary));
    ASSERT_TRUE(NiShaderFactory::SetRunParserCallback(&CountFiles));
    EXPECT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary("Loaded", 1, apcDirectories, true));
    EXPECT_EQ(g_pkCallbackRenderer, m_spRenderer);
    EXPECT_NE(m_pkFactory->FindLibrary("Loaded"), nullptr);
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, "data/shader", true), 111u);

    // When the callback reports failure, nothing may be registered under the requested name.
    ASSERT_TRUE(NiShaderFactory::SetClassCreateCallback(&FailLibrary));
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary("Failed", 1, apcDirectories, true));
    EXPECT_EQ(m_pkFactory->FindLibrary("Failed"), nullptr);
}

// Attaching puts the shader into the cache, and restoring works from there. The purge takes both
// the initialized state and the renderer from the shader.
TEST_F(NiD3DShaderFactoryTest, PurgedShadersAreRestoredFromTheCache) {
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape;
    NiRefPtr<TestShader> spShader = new TestShader("Lava", 3);
    ASSERT_TRUE(m_pkFactory->AttachShader(spGeometry, spShader));
    ASSERT_TRUE(spShader->IsInitialized());

    m_pkFactory->PurgeAllShaderRendererData();
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_EQ(spShader->GetD3DRenderer(), nullptr);

    m_pkFactory->RestoreAllShaderRendererData();
    EXPECT_EQ(spShader->GetD3DRenderer(), m_spRenderer);
    // Back on the renderer's list: the next purge reaches it again.
    m_pkFactory->PurgeAllShaderRendererData();
    EXPECT_EQ(spShader->GetD3DRenderer(), nullptr);
}

// The low word holds the major version in its upper byte and the minor in its lower one; the high
// word is FFFF for pixel and FFFE for vertex shaders. So vertex version 3.1 becomes FFFE0301, and
// 0104 reads back as 1 and 4. No renderer is needed, hence no fixture.
TEST(NiD3DShaderFactoryVersionTest, VersionsPackMajorAndMinor) {
    NiRefPtr<NiD3DShaderFactory> spFactory = new NiD3DShaderFactory;
    EXPECT_EQ(spFactory->CreatePixelShaderVersion(2, 0), 0xFFFF0200u);
    EXPECT_EQ(spFactory->CreateVertexShaderVersion(3, 1), 0xFFFE0301u);
    EXPECT_EQ(spFactory->GetMajorPixelShaderVersion(0xFFFF0104u), 1u);
    EXPECT_EQ(spFactory->GetMinorPixelShaderVersion(0xFFFF0104u), 4u);
    EXPECT_EQ(spFactory->GetMajorVertexShaderVersion(0xFFFE0301u), 3u);
    EXPECT_EQ(spFactory->GetMinorVertexShaderVersion(0xFFFE0301u), 1u);
}

namespace {

// A shader that holds a texture of the default pool, as an effect does: a device reset only
// succeeds when the shader lets go of it before and makes it again after.
class DefaultPoolShader : public TestShader {
public:
    DefaultPoolShader(const char* pcName, bool bReleases)
        : TestShader(pcName, 0), m_bReleases(bReleases) {}
    // The texture reference is this class's own, so it has to be given back here; the base
    // destructor knows nothing of it.
    ~DefaultPoolShader() override { ReleaseTexture(); }

    // The base class goes first, and if it fails no texture is made.
    bool Initialize(NiDX9Renderer* pkRenderer) override {
        if (!TestShader::Initialize(pkRenderer)) {
            return false;
        }
        return MakeTexture();
    }
    // Counts the notice even when the texture is kept, so a test can tell a shader that was not
    // told from one that did not let go.
    void OnDeviceLost() override {
        m_iLost++;
        if (m_bReleases) {
            ReleaseTexture();
        }
    }
    void OnDeviceReset() override {
        m_iReset++;
        MakeTexture();
    }

    // Does nothing if a texture is already held, so repeated calls leak no reference. Success is
    // judged by the pointer, which stays null without a device or when the creation fails.
    bool MakeTexture() {
        if (!m_pkTexture && GetD3DDevice()) {
            GetD3DDevice()->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &m_pkTexture, nullptr);
        }
        return m_pkTexture != nullptr;
    }
    // Clearing the pointer prevents a second release and lets MakeTexture create a new texture
    // later.
    void ReleaseTexture() {
        if (m_pkTexture) {
            m_pkTexture->Release();
            m_pkTexture = nullptr;
        }
    }

    IDirect3DTexture9* m_pkTexture = nullptr;
    bool m_bReleases;
    int m_iLost = 0;
    int m_iReset = 0;
};

} // namespace

TEST_F(NiD3DShaderFactoryTest, ShadersFromLibrariesHearOfEveryReset) {
    TestLibrary* pkLibrary = Register("Effects");
    NiRefPtr<DefaultPoolShader> spShader = new DefaultPoolShader("Glass", true);
    // The vector holds TestShader references, so the plain pointer is taken out of the smart
    // pointer and converted to the base class.
    pkLibrary->m_kShaders.push_back(spShader.operator->());
    ASSERT_EQ(m_pkFactory->RetrieveShader("Glass", 0, true), spShader);
    // The factory gave it the renderer: its device makes the texture.
    ASSERT_TRUE(spShader->MakeTexture());

    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkControl, nullptr);
    // Two rounds, because one would not show that the shader is still on the renderer's list after
    // a reset. The counts must equal the round number: exactly one lost and one reset notice each
    // time.
    for (int i = 1; i <= 2; i++) {
        pkControl->LoseDevice();
        pkControl->AllowReset();
        EXPECT_TRUE(m_spRenderer->LostDeviceRestore()) << i;
        EXPECT_EQ(spShader->m_iLost, i);
        EXPECT_EQ(spShader->m_iReset, i);
        EXPECT_NE(spShader->m_pkTexture, nullptr) << i;
    }
}

// Direct3D 9 refuses to reset a device while resources of the default pool are alive. This shader
// hears of the loss but keeps its texture, so the restore must fail.
TEST_F(NiD3DShaderFactoryTest, AShaderKeepingDefaultPoolTexturesBlocksTheReset) {
    TestLibrary* pkLibrary = Register("Effects");
    NiRefPtr<DefaultPoolShader> spShader = new DefaultPoolShader("Stubborn", false);
    pkLibrary->m_kShaders.push_back(spShader.operator->());
    ASSERT_EQ(m_pkFactory->RetrieveShader("Stubborn", 0, true), spShader);
    ASSERT_TRUE(spShader->MakeTexture());

    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkControl, nullptr);
    pkControl->LoseDevice();
    pkControl->AllowReset();
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(spShader->m_iLost, 1);

    // Once it lets go, the next try succeeds.
    spShader->ReleaseTexture();
    EXPECT_TRUE(m_spRenderer->LostDeviceRestore());
    // The texture was released by hand just before, so a new one shows that the shader received
    // the reset notice.
    EXPECT_NE(spShader->m_pkTexture, nullptr);
}

namespace {

// The load of a library that, as the effect library does, holds the render lock meanwhile;
// another thread that wants to render must wait until the load is over.
std::atomic<bool> g_bOtherThreadRendered{false};
// Starts as true, the failing value, so the test cannot pass if the callback never runs.
bool g_bRenderedDuringLoad = true;

// Takes the lock first and only then starts the second thread, which therefore blocks in its own
// LockRenderer call. The flag is read while the lock is still held and shows whether that thread
// got in during the load.
bool MakeLibraryUnderRenderLock(const char* pcLibFile, NiRenderer* pkRenderer, int, char*[], bool,
                                NiShaderLibrary** ppkLibrary) {
    pkRenderer->LockRenderer();
    std::thread kOther([pkRenderer] {
        pkRenderer->LockRenderer();
        g_bOtherThreadRendered = true;
        pkRenderer->UnlockRenderer();
    });
    // Gives the other thread time to start and reach the lock before the flag is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_bRenderedDuringLoad = g_bOtherThreadRendered;
    *ppkLibrary = new TestLibrary(pcLibFile);
    // The unlock has to come before the join: the other thread needs the lock to finish, so
    // joining first would wait forever.
    pkRenderer->UnlockRenderer();
    // After the join the other thread has surely set its flag, which the test checks once the load
    // returns.
    kOther.join();
    return true;
}

} // namespace

TEST_F(NiD3DShaderFactoryTest, ALibraryLoadingUnderTheRenderLockKeepsOtherThreadsOut) {
    g_bOtherThreadRendered = false; // a run before this one left them set
    g_bRenderedDuringLoad = true;
    char acDirectory[] = "data/shader";
    char* apcDirectories[] = {acDirectory};
    ASSERT_TRUE(NiShaderFactory::SetClassCreateCallback(&MakeLibraryUnderRenderLock));
    EXPECT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary("Locked", 1, apcDirectories, true));
    EXPECT_FALSE(g_bRenderedDuringLoad);
    EXPECT_TRUE(g_bOtherThreadRendered);
    EXPECT_NE(m_pkFactory->FindLibrary("Locked"), nullptr);
    // Takes the callback out again so that later loads do not start its thread.
    NiShaderFactory::SetClassCreateCallback(nullptr);
}
