// Shader start-up: the factory's callbacks, the program folder, the message boxes of libraries
// that do not load, the toon register and settings with their start values, and the release.

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/DataFolder.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine-ext/StudioShaderRegistries.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// Reads the callbacks a factory holds.
struct FactoryCallbacks : NiShaderFactory {
    // The callbacks are named through the derived struct because a member pointer formed that way
    // passes the access check for protected members, yet has the base class's type and so applies
    // to any factory. No FactoryCallbacks object is ever made.
    static RunParserFunction RunParserOf(NiShaderFactory& kFactory) {
        return kFactory.*(&FactoryCallbacks::m_pfnRunParser);
    }
    static ClassCreateFunction ClassCreateOf(NiShaderFactory& kFactory) {
        return kFactory.*(&FactoryCallbacks::m_pfnClassCreate);
    }
};

class ShaderStartupTest : public testing::Test {
protected:
    // The engine is started once for the whole suite, while the factories are made and destroyed
    // around each test, so that no callback or library carries over.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(NiD3DShaderFactory::CreateShaderFactory());
        ASSERT_TRUE(NiD3DShaderProgramFactory::CreateProgramFactory());
    }

    void TearDown() override {
        // The shaders are released while both factories still exist. This runs after every test,
        // so it also has to cope with shaders already released and with a shader factory that a
        // test destroyed itself.
        ReleaseShaders();
        NiD3DShaderProgramFactory::DestroyProgramFactory();
        NiD3DShaderFactory::DestroyShaderFactory();
    }

    DataFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
};

TEST_F(ShaderStartupTest, AnEmptyShaderFolderShowsBothBoxesAndStillSucceeds) {
    NiCameraPtr spWorldCamera = new NiCamera;
    // Success is expected although both libraries fail to load: a missing library is reported to
    // the user and start-up goes on.
    ASSERT_TRUE(InitShaders(spWorldCamera));

    ASSERT_EQ(m_kBoxes.Calls().size(), 2u);
    for (const MessageBoxCall& kCall : m_kBoxes.Calls()) {
        EXPECT_EQ(kCall.Text, "Shader Loading Error");
        EXPECT_EQ(kCall.Caption, "Error");
        EXPECT_EQ(kCall.Type, MB_OK);
        EXPECT_EQ(kCall.Owner, nullptr);
    }

    // The effect-file library was the last one asked for; the parser is the compiler's.
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    EXPECT_EQ(FactoryCallbacks::RunParserOf(*pkFactory), &CompileShaderDirectory);
    EXPECT_EQ(FactoryCallbacks::ClassCreateOf(*pkFactory), &LoadEffectShaderLibrary);
    EXPECT_EQ(pkFactory->GetFirstLibrary(), nullptr);

    // The directory ends in a backslash, and the toon register below must hold exactly the same
    // text.
    const std::string kFolder = std::string(GetRootDir()) + "shader\\";
    EXPECT_EQ(GetShaderDirectory(), kFolder);
    std::uint32_t uiPosition = 0;
    const char* pcProgramFolder = NiD3DShaderProgramFactory::GetFirstProgramDirectory(uiPosition);
    ASSERT_NE(pcProgramFolder, nullptr);
    // Only part of the path is compared, which leaves open how the program factory stores the
    // rest.
    EXPECT_NE(std::string(pcProgramFolder).find("shader"), std::string::npos);

    RdKtToonRegister_v2* pkRegister = GetToonRegister();
    RdKtToonExtraData* pkData = GetToonExtraData();
    ASSERT_NE(pkRegister, nullptr);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkRegister->m_kShaderDir, kFolder);
    EXPECT_EQ(pkRegister->GetToonData(), pkData);
    EXPECT_STREQ(pkData->GetName(), "KTSEV2");
    // No Direct3D 9 renderer: the toon shaders are not made.
    EXPECT_FALSE(pkRegister->IsSupported());

    EXPECT_EQ(pkData->m_pCamera, spWorldCamera);
    EXPECT_TRUE(pkData->m_bOn);
    // Exact comparison works for these floats because each expected value is the same float
    // literal, rounded the same way. Writing 0.8 without the f would make a double that differs
    // from the stored 0.8f.
    EXPECT_EQ(pkData->m_fRevisionNear, 40.0f);
    EXPECT_EQ(pkData->m_fRevisionFar, 800.0f);
    EXPECT_FALSE(pkData->m_bLineColorRevision);
    EXPECT_TRUE(pkData->m_bLineSizeRevision);
    EXPECT_TRUE(pkData->m_bSelfTexture);
    EXPECT_EQ(pkData->m_kLineColor.r, 0.0f);
    EXPECT_EQ(pkData->m_kLineColor.g, 0.0f);
    EXPECT_EQ(pkData->m_kLineColor.b, 0.0f);
    EXPECT_EQ(pkData->m_kLineColor.a, 0.8f);
    EXPECT_EQ(pkData->m_fLineSize, 0.00175f);
    EXPECT_EQ(pkData->m_fLineEnableLength, 800.0f);
}

TEST_F(ShaderStartupTest, WithoutAShaderFactoryTheBoxesStillShow) {
    // InitShaders has to manage without a factory to register its callbacks with, and with a null
    // camera, which ends up unchanged in the toon data.
    NiD3DShaderFactory::DestroyShaderFactory();
    EXPECT_TRUE(InitShaders(nullptr));
    EXPECT_EQ(m_kBoxes.Calls().size(), 2u);
    ASSERT_NE(GetToonExtraData(), nullptr);
    EXPECT_EQ(GetToonExtraData()->m_pCamera, nullptr);
}

TEST_F(ShaderStartupTest, ReleaseDropsTheToonObjectsAndEmptiesTheRegistries) {
    // Counted before InitShaders, so the comparison at the end covers the toon objects as well as
    // the shader added below.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    ASSERT_TRUE(InitShaders(nullptr));
    // The test keeps no pointer to this shader, so it can only go away when the registry lets go
    // of it. An emptied registry that leaked its entries would leave the live count too high.
    GetStudioShaderRegistry(2)->SetAt("Outline", new NiShader);
    EXPECT_GT(NiRefObject::GetLiveObjectCount(), uiLive);
    ReleaseShaders();
    EXPECT_EQ(GetToonRegister(), nullptr);
    EXPECT_EQ(GetToonExtraData(), nullptr);
    EXPECT_TRUE(GetStudioShaderRegistry(2)->IsEmpty());
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST_F(ShaderStartupTest, CallbacksClearTheOutSlotAndForward) {
    char acFolder[] = "shader\\";
    char* apcFolders[] = {acFolder};
    for (NiShaderFactory::ClassCreateFunction pfnLoad :
         {&LoadNsbShaderLibrary, &LoadEffectShaderLibrary}) {
        // The slot starts with an address that is not a library and is never followed. It only has
        // to be non-null, so that finding null afterwards proves the callback wrote to it.
        NiShaderLibrary* pkLibrary = reinterpret_cast<NiShaderLibrary*>(acFolder);
        EXPECT_FALSE(pfnLoad(nullptr, nullptr, 1, apcFolders, true, &pkLibrary));
        EXPECT_EQ(pkLibrary, nullptr);
    }
    EXPECT_EQ(CompileShaderDirectory(nullptr, nullptr, acFolder, true), 0u);
}

} // namespace
