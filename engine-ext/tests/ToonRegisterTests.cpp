// The toon settings and the toon registration: start values, loaders, the settings' name, the
// clone, and Initialize on renderers that cannot run the toon shaders.

#include <gtest/gtest.h>

#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObject.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

class ToonRegisterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }
};

TEST_F(ToonRegisterTest, SettingsStartWithTheObjectDefaults) {
    RdKtToonExtraDataPtr spData = new RdKtToonExtraData;
    EXPECT_TRUE(spData->m_bOn);
    EXPECT_EQ(spData->m_fRevisionNear, 1.0f);
    EXPECT_EQ(spData->m_fRevisionFar, 10000.0f);
    EXPECT_FALSE(spData->m_bLineColorRevision);
    EXPECT_FALSE(spData->m_bLineSizeRevision);
    EXPECT_FALSE(spData->m_bSelfTexture);
    EXPECT_EQ(spData->m_kLineColor.a, 1.0f);
    EXPECT_EQ(spData->m_kLineColor.r, 0.0f);
    EXPECT_EQ(spData->m_fLineSize, 0.11f);
    EXPECT_EQ(spData->m_fLineEnableLength, 10000.0f);
    EXPECT_EQ(spData->m_pCamera, nullptr);
}

TEST_F(ToonRegisterTest, CloneCopiesEverySettingTheCameraIncluded) {
    RdKtToonExtraDataPtr spData = new RdKtToonExtraData;
    spData->m_bOn = false;
    spData->m_fLineSize = 0.00175f;
    spData->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
    spData->m_pCamera = reinterpret_cast<NiCamera*>(static_cast<RdKtToonExtraData*>(spData));
    NiRefPtr<NiObject> spClone = spData->Clone();
    RdKtToonExtraData* pkClone = NiDynamicCast<RdKtToonExtraData>(static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_FALSE(pkClone->m_bOn);
    EXPECT_EQ(pkClone->m_fLineSize, 0.00175f);
    EXPECT_EQ(pkClone->m_kLineColor.a, 0.8f);
    EXPECT_EQ(pkClone->m_pCamera, spData->m_pCamera);
    EXPECT_TRUE(spData->IsEqual(pkClone));
    EXPECT_FALSE(spData->IsEqual(nullptr));
}

TEST_F(ToonRegisterTest, ConstructionRegistersTheLoadersAndNamesTheMarker) {
    NiLoaderRegistry::UnregisterLoader("RdKtToonExtraData");
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2;
    EXPECT_EQ(NiLoaderRegistry::GetLoader("RdKtToonExtraData"), &RdKtToonExtraData::CreateObject);
    EXPECT_EQ(NiLoaderRegistry::GetLoader("QKTR_ISShader_v2"), &QKTR_ISShader_v2::CreateObject);
    ASSERT_NE(spRegister->GetMarker(), nullptr);
    EXPECT_STREQ(spRegister->GetMarker()->GetName(), "QKTR_IS");
    EXPECT_EQ(spRegister->GetToonData(), nullptr);
    EXPECT_FALSE(spRegister->m_bSupported);
    EXPECT_TRUE(spRegister->m_bAttachAnimated);
}

TEST_F(ToonRegisterTest, SetToonDataHoldsTheSettingsUnderKTSEV2) {
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2;
    RdKtToonExtraDataPtr spData = new RdKtToonExtraData;
    spRegister->SetToonData(spData);
    EXPECT_EQ(spRegister->GetToonData(), static_cast<RdKtToonExtraData*>(spData));
    EXPECT_EQ(spData->GetRefCount(), 2u);
    EXPECT_STREQ(spData->GetName(), "KTSEV2");
    spRegister->SetToonData(nullptr);
    EXPECT_EQ(spData->GetRefCount(), 1u);
}

TEST_F(ToonRegisterTest, InitializeWithoutTheDirect3DRendererLeavesToonShadingOff) {
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2;
    spRegister->m_bSupported = true;
    EXPECT_FALSE(spRegister->Initialize(nullptr, 20));
    EXPECT_FALSE(spRegister->IsSupported());
}

} // namespace
