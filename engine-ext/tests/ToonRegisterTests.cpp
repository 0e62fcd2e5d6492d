// The toon settings and the toon registration: start values, loaders, the settings' name, the
// clone, and Initialize on renderers that cannot run the toon shaders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"

namespace {

// Checks the toon settings object and the registration that names it, holds it and attaches it to
// geometry, with null passed wherever a renderer is taken. The first tests cover the settings
// alone: start values, clone, and a save and load through an object stream. The later ones build
// small scene trees and count the extra data entries that the registration leaves on each object.
// The engine is started once for the whole suite, so the loader registry is shared between tests,
// while each test makes its own objects.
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
    // Exact comparison works for a value like 0.11 because both sides come from the same float
    // literal, with no arithmetic in between.
    EXPECT_EQ(spData->m_fLineSize, 0.11f);
    EXPECT_EQ(spData->m_fLineEnableLength, 10000.0f);
    EXPECT_EQ(spData->m_pCamera, nullptr);
}

TEST_F(ToonRegisterTest, CloneCopiesEverySettingTheCameraIncluded) {
    RdKtToonExtraDataPtr spData = new RdKtToonExtraData;
    spData->m_bOn = false;
    spData->m_fLineSize = 0.00175f;
    spData->m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
    // Only the pointer value matters here: the test compares it and calls nothing through it. The
    // inner cast takes the plain pointer out of the smart pointer, which reinterpret_cast could
    // not convert itself.
    spData->m_pCamera = reinterpret_cast<NiCamera*>(static_cast<RdKtToonExtraData*>(spData));
    // The clone comes back as the base type and is held by reference, so it outlives the checks
    // made through the plain pointer below.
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

TEST_F(ToonRegisterTest, SettingsComeBackFromAStreamWithoutTheirCamera) {
    // Construction puts the settings' creator into the loader registry, so the load below does not
    // depend on another test having built a registration first.
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2; // the loaders
    RdKtToonExtraDataPtr spData = new RdKtToonExtraData;
    spData->SetName("KTSEV2");
    // The values set from here on differ from the start values tested above, so a field that
    // saving or loading left out would show up as its default.
    spData->m_bOn = false;
    spData->m_fRevisionNear = 40.0f;
    spData->m_fRevisionFar = 800.0f;
    spData->m_bLineColorRevision = true;
    spData->m_bLineSizeRevision = true;
    spData->m_bSelfTexture = true;
    spData->m_kLineColor = NiColorRGBA(0.25f, 0.5f, 0.75f, 0.8f);
    spData->m_fLineSize = 0.00175f;
    spData->m_fLineEnableLength = 900.0f;
    // The camera is non-null when saved. Otherwise the 0 in the record and the null after loading
    // would prove nothing.
    spData->m_pCamera = reinterpret_cast<NiCamera*>(static_cast<RdKtToonExtraData*>(spData));

    NiObjectStream kOut;
    kOut.InsertObject(spData);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(spBuffer, uiSize));
    // The settings' record as the files hold it: on, self texture, colour, size, the camera
    // as 0, enable length, colour and size revisions, near, far.
    std::uint8_t aucRecord[40] = {0, 1};
    const float afColor[4] = {0.25f, 0.5f, 0.75f, 0.8f};
    for (int i = 0; i < 4; i++) {
        // The colour follows the two flag bytes without padding: r, g, b and a start at bytes 2,
        // 6, 10 and 14, so the line size comes at 18.
        LittleEndian::StoreFloat(aucRecord + 2 + 4 * i, afColor[i]);
    }
    LittleEndian::StoreFloat(aucRecord + 18, 0.00175f);
    LittleEndian::StoreU32(aucRecord + 22, 0);
    LittleEndian::StoreFloat(aucRecord + 26, 900.0f);
    aucRecord[30] = 1;
    aucRecord[31] = 1;
    LittleEndian::StoreFloat(aucRecord + 32, 40.0f);
    LittleEndian::StoreFloat(aucRecord + 36, 800.0f);
    const char* pcRecord = reinterpret_cast<const char*>(aucRecord);
    // std::search returns the end of the buffer when nothing matches. The record may start
    // anywhere, but its 40 bytes must be contiguous, so padding or another field order fails the
    // check.
    EXPECT_NE(std::search(spBuffer.get(), spBuffer.get() + uiSize, pcRecord, pcRecord + 40),
              spBuffer.get() + uiSize);
    NiObjectStream kIn;
    ASSERT_TRUE(kIn.Load(spBuffer.get(), uiSize));
    ASSERT_EQ(kIn.GetObjectCount(), 1u);
    RdKtToonExtraData* pkLoaded = NiDynamicCast<RdKtToonExtraData>(kIn.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // The name is not part of the 40 bytes compared above, so it is checked separately.
    EXPECT_STREQ(pkLoaded->GetName(), "KTSEV2");
    EXPECT_FALSE(pkLoaded->m_bOn);
    EXPECT_EQ(pkLoaded->m_fRevisionNear, 40.0f);
    EXPECT_EQ(pkLoaded->m_fRevisionFar, 800.0f);
    EXPECT_TRUE(pkLoaded->m_bLineColorRevision);
    EXPECT_TRUE(pkLoaded->m_bLineSizeRevision);
    EXPECT_TRUE(pkLoaded->m_bSelfTexture);
    EXPECT_EQ(pkLoaded->m_kLineColor.r, 0.25f);
    EXPECT_EQ(pkLoaded->m_kLineColor.g, 0.5f);
    EXPECT_EQ(pkLoaded->m_kLineColor.b, 0.75f);
    EXPECT_EQ(pkLoaded->m_kLineColor.a, 0.8f);
    EXPECT_EQ(pkLoaded->m_fLineSize, 0.00175f);
    EXPECT_EQ(pkLoaded->m_fLineEnableLength, 900.0f);
    // The camera does not survive the stream, so whoever loads settings has to set it again.
    EXPECT_EQ(pkLoaded->m_pCamera, nullptr);
}

TEST_F(ToonRegisterTest, ConstructionRegistersTheLoadersAndNamesTheMarker) {
    // An earlier test may already have registered this loader. Removing it first makes the check
    // below depend on this construction alone.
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
    // One reference is spData and the other is the registration's. Passing null below gives the
    // second one up, and the count falls from 2 to 1.
    EXPECT_EQ(spData->GetRefCount(), 2u);
    EXPECT_STREQ(spData->GetName(), "KTSEV2");
    spRegister->SetToonData(nullptr);
    EXPECT_EQ(spData->GetRefCount(), 1u);
}

TEST_F(ToonRegisterTest, InitializeWithoutTheDirect3DRendererLeavesToonShadingOff) {
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2;
    // The flag starts out false, so it is set first to show that a failed Initialize clears it.
    spRegister->m_bSupported = true;
    EXPECT_FALSE(spRegister->Initialize(nullptr, 20));
    EXPECT_FALSE(spRegister->IsSupported());
}

} // namespace

namespace {

// A registration that counts as supported, with a stand-in static shader, and settings.
RdKtToonRegister_v2Ptr MakeSupportedRegister() {
    RdKtToonRegister_v2Ptr spRegister = new RdKtToonRegister_v2;
    spRegister->m_bSupported = true;
    // ApplyToGeometry fails without a static shader. Only this one is set, so the trees below hold
    // unskinned shapes.
    spRegister->m_spNoAniShader = new NiD3DDefaultShader;
    // The registration holds the only lasting reference to these settings; tests reach them
    // through GetToonData.
    spRegister->SetToonData(new RdKtToonExtraData);
    return spRegister;
}

// Walks the entries by index because a lookup by name returns a single entry and would hide a
// duplicate.
std::uint32_t CountNamed(const NiObjectNET* pkObject, const char* pcName) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t ui = 0; ui < pkObject->GetExtraDataSize(); ui++) {
        const char* pcEntry = pkObject->GetExtraDataAt(ui)->GetName();
        // An entry without a name counts as 0; the null test must come first, since a std::string
        // cannot be built from null.
        uiCount += pcEntry && std::string(pcEntry) == pcName ? 1u : 0u;
    }
    return uiCount;
}

} // namespace

TEST_F(ToonRegisterTest, ApplyToTreeMarksEveryGeometryOnceAndSkipsParticles) {
    RdKtToonRegister_v2Ptr spRegister = MakeSupportedRegister();
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The children are plain pointers because their parents own them once attached; releasing the
    // root frees the tree.
    NiNode* pkInner = new NiNode;
    NiTriShape* pkShallow = new NiTriShape;
    NiTriShape* pkDeep = new NiTriShape;
    NiParticles* pkParticles = new NiParticles;
    spRoot->AttachChild(pkShallow);
    spRoot->AttachChild(pkParticles);
    spRoot->AttachChild(pkInner);
    pkInner->AttachChild(pkDeep);

    // The second pass repeats the walk on a tree already treated: the counts must stay at 1
    // instead of growing to 2.
    for (int iPass = 0; iPass < 2; iPass++) {
        SCOPED_TRACE(iPass);
        EXPECT_TRUE(spRegister->ApplyToTree(spRoot, nullptr, 20, 4));
        for (NiObjectNET* pkObject :
             {static_cast<NiObjectNET*>(pkShallow), static_cast<NiObjectNET*>(pkDeep)}) {
            EXPECT_EQ(CountNamed(pkObject, "QKTR_IS"), 1u);
            EXPECT_EQ(CountNamed(pkObject, "KTSEV2"), 1u);
            // Pointer equality shows that the shapes share the registration's one settings object,
            // so a change to it reaches them all.
            EXPECT_EQ(pkObject->GetExtraData("KTSEV2"), spRegister->GetToonData());
        }
        EXPECT_EQ(pkParticles->GetExtraDataSize(), 0u);
        // Nodes are walked, not treated.
        EXPECT_EQ(spRoot->GetExtraDataSize(), 0u);
        EXPECT_EQ(pkInner->GetExtraDataSize(), 0u);
    }
}

TEST_F(ToonRegisterTest, AttachExtraDataCases) {
    RdKtToonRegister_v2Ptr spRegister = MakeSupportedRegister();
    EXPECT_FALSE(spRegister->AttachExtraData(nullptr));

    // A root object gets the settings only.
    NiRefPtr<NiTriShape> spRoot = new NiTriShape;
    EXPECT_TRUE(spRegister->AttachExtraData(spRoot));
    EXPECT_EQ(CountNamed(spRoot, "QKTR_IS"), 0u);
    EXPECT_EQ(CountNamed(spRoot, "KTSEV2"), 1u);

    // A root particle system is not below a parent, so it is treated like any root.
    NiRefPtr<NiParticles> spRootParticles = new NiParticles;
    EXPECT_TRUE(spRegister->AttachExtraData(spRootParticles));
    EXPECT_EQ(CountNamed(spRootParticles, "KTSEV2"), 1u);

    // Without settings a child gets only the marker.
    RdKtToonRegister_v2Ptr spBare = new RdKtToonRegister_v2;
    NiRefPtr<NiNode> spParent = new NiNode;
    NiTriShape* pkChild = new NiTriShape;
    spParent->AttachChild(pkChild);
    // This registration was never marked as supported, yet attaching succeeds: AttachExtraData
    // does not depend on that flag. The marker is added because the shape has a parent.
    EXPECT_TRUE(spBare->AttachExtraData(pkChild));
    EXPECT_EQ(CountNamed(pkChild, "QKTR_IS"), 1u);
    EXPECT_EQ(pkChild->GetExtraDataSize(), 1u);
}

TEST_F(ToonRegisterTest, UnsupportedOrShaderlessApplicationsFail) {
    RdKtToonRegister_v2Ptr spRegister = MakeSupportedRegister();
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkShape = new NiTriShape;
    spRoot->AttachChild(pkShape);
    EXPECT_FALSE(spRegister->ApplyToGeometry(nullptr, nullptr, nullptr, 20, 4));

    // Support is still on at this point, so the failure below comes from the absent shader.
    spRegister->m_spNoAniShader = nullptr;
    EXPECT_FALSE(spRegister->ApplyToGeometry(pkShape, nullptr, nullptr, 20, 4));

    spRegister->m_bSupported = false;
    // The walk reports failure when support is off, even though the tree itself is valid.
    EXPECT_FALSE(spRegister->ApplyToTree(spRoot, nullptr, 20, 4));
    EXPECT_FALSE(spRegister->ApplyToGeometry(pkShape, nullptr, nullptr, 20, 4));
}
