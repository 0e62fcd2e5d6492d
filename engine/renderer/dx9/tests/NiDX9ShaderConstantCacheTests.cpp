/*
 * Checks the cache that holds shader constants until Commit sends them to the device. Some tests
 * create the cache from hand-written capabilities and look at its capacities and range checks
 * without a device. The others use a device, reach the cache through a render-state cache, and
 * compare the recorded calls and the values read back. Setters only mark registers as changed, so
 * nothing is uploaded before Commit, which then leaves the ranges empty.
 */
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/tests/NiDX9RenderStateTestSupport.h"

namespace {

using Kind = NiDX9ShaderConstantCache::Kind;

// Builds a vertex shader version with minor number 0 in Direct3D's layout; Vs(3) is 0xFFFE0300.
constexpr DWORD Vs(DWORD uiMajor) {
    return 0xFFFE0000u | (uiMajor << 8);
}
// The same for pixel shaders, which have 0xFFFF in the upper half; Ps(2) is 0xFFFF0200.
constexpr DWORD Ps(DWORD uiMajor) {
    return 0xFFFF0000u | (uiMajor << 8);
}

// Adds the two caches to the device fixture. They are references the test holds itself, so they
// have to be let go in TearDown.
class NiDX9ShaderConstantCacheTest : public DeviceStateTest {
protected:
    // The caches are released first, before the base class tears down what they were created on.
    void TearDown() override {
        m_spConstants = nullptr;
        m_spStates = nullptr;
        DeviceStateTest::TearDown();
    }

    // MakeCaches
    //   A device of that vertex processing, and through a render-state cache its constant
    //   cache; false when any fails.
    bool MakeCaches(DWORD uiBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
        if (!MakeDevice(uiBehavior)) {
            return false;
        }
        m_spStates = NiDX9RenderStateCache::Create(&m_kHost, &m_kCaps, true);
        if (m_spStates == nullptr) {
            return false;
        }
        // The constant cache is taken from the render-state cache and not created here, so both
        // share one object and its software/hardware switch reaches the constants.
        m_spConstants = m_spStates->GetShaderConstantCache();
        return m_spConstants != nullptr;
    }

    NiDX9RenderStateCachePtr m_spStates;
    NiDX9ShaderConstantCachePtr m_spConstants;
};

TEST(NiDX9ShaderConstantCacheCaps, CapacitiesFromShaderVersions) {
    struct Case {
        DWORD m_uiVs;
        DWORD m_uiPs;
        DWORD m_uiVsConst;
        INT m_iVsFlow;
        INT m_iPsFlow;
        bool m_bSoftware;
        std::uint32_t m_auiCapacity[6]; // VF, PF, VI, PI, VB, PB
        bool m_bSoftwareConstants;
    };
    // Float capacity for vertices comes from the caps, for pixels from the version: 8, 32 or 224.
    // Boolean registers need version 3, or version 2 with a flow control depth above 0. Major
    // version 4 gets none of the version-based registers. With software processing and 0 vertex
    // constants in the caps the capacity becomes 8192; with 512 in the caps it stays 512.
    const Case akCases[] = {
        {Vs(1), Ps(1), 96, 0, 0, false, {96, 8, 0, 0, 0, 0}, false},
        {Vs(2), Ps(2), 256, 0, 0, false, {256, 32, 16, 16, 0, 0}, false},
        {Vs(2), Ps(2), 256, 24, 24, false, {256, 32, 16, 16, 16, 16}, false},
        {Vs(3), Ps(3), 256, 0, 0, false, {256, 224, 16, 16, 16, 16}, false},
        {Vs(3), Ps(0), 256, 0, 0, false, {256, 0, 16, 0, 16, 0}, false},
        {Vs(4), Ps(4), 256, 24, 24, false, {256, 0, 0, 0, 0, 0}, false},
        {0, Ps(2), 0, 0, 0, true, {8192, 32, 0, 16, 0, 0}, true},
        {0, Ps(2), 0, 0, 0, false, {0, 32, 0, 16, 0, 0}, false},
        {Vs(3), Ps(2), 512, 0, 0, true, {512, 32, 16, 16, 16, 0}, false},
    };
    for (const Case& kCase : akCases) {
        TestStateHost kHost;
        kHost.m_bSoftware = kCase.m_bSoftware;
        D3DCAPS9 kCaps{};
        kCaps.VertexShaderVersion = kCase.m_uiVs;
        kCaps.PixelShaderVersion = kCase.m_uiPs;
        kCaps.MaxVertexShaderConst = kCase.m_uiVsConst;
        kCaps.VS20Caps.DynamicFlowControlDepth = kCase.m_iVsFlow;
        kCaps.PS20Caps.DynamicFlowControlDepth = kCase.m_iPsFlow;
        NiDX9ShaderConstantCachePtr spCache = NiDX9ShaderConstantCache::Create(&kHost, &kCaps);
        ASSERT_NE(spCache, nullptr);
        // The index is cast straight to Kind, so the order of the expected capacities has to
        // follow the enumerators.
        for (std::uint32_t uiKind = 0; uiKind < 6; ++uiKind) {
            EXPECT_EQ(spCache->GetCapacity(static_cast<Kind>(uiKind)), kCase.m_auiCapacity[uiKind])
                << "vs " << std::hex << kCase.m_uiVs << " ps " << kCase.m_uiPs << " kind "
                << uiKind;
        }
        EXPECT_EQ(spCache->GetSoftwareConstants(), kCase.m_bSoftwareConstants);
    }
    TestStateHost kHost;
    // Without caps there is nothing to size the registers by, and creation returns null.
    EXPECT_EQ(NiDX9ShaderConstantCache::Create(&kHost, nullptr), nullptr);
}

TEST(NiDX9ShaderConstantCacheCaps, SettersRefusePastTheCapacityWithoutWrapping) {
    TestStateHost kHost;
    D3DCAPS9 kCaps{};
    kCaps.VertexShaderVersion = Vs(3);
    kCaps.PixelShaderVersion = Ps(1);
    // Sets the vertex float capacity to 16, the same as the integer and boolean capacities of
    // version 3.
    kCaps.MaxVertexShaderConst = 16;
    NiDX9ShaderConstantCachePtr spCache = NiDX9ShaderConstantCache::Create(&kHost, &kCaps);
    ASSERT_NE(spCache, nullptr);
    // Data for 20 registers, four values each, so the 17-register call is refused for its range
    // and not for want of data. Booleans take one value per register.
    std::vector<float> kFloats(4 * 20, 1.0f);
    std::vector<int> kInts(4 * 20, 1);
    std::vector<BOOL> kBools(20, TRUE);

    EXPECT_TRUE(spCache->SetVertexShaderConstantF(0, kFloats.data(), 16, false));
    EXPECT_TRUE(spCache->SetVertexShaderConstantF(15, kFloats.data(), 1, false));
    // 15 + 2 = 17 is one past the capacity, while the single register 15 before it is the last
    // that fits.
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(15, kFloats.data(), 2, false));
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(0, kFloats.data(), 17, false));
    // An empty range may start right at the end, 16 + 0 = 16, but not beyond it, so 17 is refused
    // even though nothing would be written.
    EXPECT_TRUE(spCache->SetVertexShaderConstantF(16, kFloats.data(), 0, false));
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(17, kFloats.data(), 0, false));
    // start + count would wrap to a small number.
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(0xFFFFFFFFu, kFloats.data(), 2, false));
    // 2 + 0xFFFFFFFF wraps to 1 in 32 bits, which would look like a valid end if the sum were
    // compared.
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(2, kFloats.data(), 0xFFFFFFFFu, false));
    EXPECT_FALSE(spCache->SetVertexShaderConstantF(0, nullptr, 1, false));

    EXPECT_TRUE(spCache->SetVertexShaderConstantI(12, kInts.data(), 4, true));
    EXPECT_FALSE(spCache->SetVertexShaderConstantI(13, kInts.data(), 4, true));
    EXPECT_TRUE(spCache->SetVertexShaderConstantB(0, kBools.data(), 16, false));
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, exactly the capacity of 16, so a check on the plain sum
    // would accept it.
    EXPECT_FALSE(spCache->SetVertexShaderConstantB(0xFFFFFFF0u, kBools.data(), 0x20, false));
    EXPECT_TRUE(spCache->SetPixelShaderConstantF(7, kFloats.data(), 1, false));
    EXPECT_FALSE(spCache->SetPixelShaderConstantF(8, kFloats.data(), 1, false));
    // Pixel shader 1.x has no integer or boolean registers.
    EXPECT_FALSE(spCache->SetPixelShaderConstantI(0, kInts.data(), 1, false));
    EXPECT_FALSE(spCache->SetPixelShaderConstantB(0, kBools.data(), 1, false));
    // Zero registers from 0 still fit a capacity of 0, so the call succeeds although this shader
    // version has no boolean registers.
    EXPECT_TRUE(spCache->SetPixelShaderConstantB(0, kBools.data(), 0, false));
}

TEST_F(NiDX9ShaderConstantCacheTest, CommitUploadsOneRangePerKind) {
    ASSERT_TRUE(MakeCaches());
    Record();
    // Nothing has been set yet, so a commit must not reach the device at all.
    m_spConstants->Commit();
    EXPECT_TRUE(d3d9::Calls().Records().empty());

    // Registers 4-5 and 10-11: one upload of 4-11, the ones between with their held values.
    const float afA[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const float afB[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    const float afMid[4] = {-1, -2, -3, -4};
    // Register 7 is committed beforehand so that the gap between 4-5 and 10-11 holds a known value
    // that differs from zero.
    ASSERT_TRUE(m_spConstants->SetVertexShaderConstantF(7, afMid, 1, false));
    m_spConstants->Commit();
    // Recording starts afresh, which keeps the upload of register 7 out of the calls counted
    // below.
    Record();
    ASSERT_TRUE(m_spConstants->SetVertexShaderConstantF(4, afA, 2, false));
    ASSERT_TRUE(m_spConstants->SetVertexShaderConstantF(10, afB, 2, false));
    const int aiI[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const BOOL abB[3] = {TRUE, FALSE, TRUE};
    // The setters run in another order than the uploads expected below, so that order can only
    // come from Commit.
    ASSERT_TRUE(m_spConstants->SetPixelShaderConstantI(3, aiI, 2, false));
    ASSERT_TRUE(m_spConstants->SetPixelShaderConstantF(0, afA, 1, false));
    ASSERT_TRUE(m_spConstants->SetVertexShaderConstantB(5, abB, 3, false));
    ASSERT_TRUE(m_spConstants->SetVertexShaderConstantI(0, aiI, 1, false));
    ASSERT_TRUE(m_spConstants->SetPixelShaderConstantB(1, abB, 1, false));
    m_spConstants->Commit();

    std::vector<std::string> kNames;
    for (const d3d9::CallRecord& kRecord : d3d9::Calls().Records()) {
        kNames.push_back(kRecord.Name);
    }
    // Six calls, one for each kind touched, vertex before pixel, and the booleans ahead of the
    // integers. Two separate vertex float ranges still give a single call.
    EXPECT_EQ(kNames, (std::vector<std::string>{"IDirect3DDevice9::SetVertexShaderConstantF",
                                                "IDirect3DDevice9::SetPixelShaderConstantF",
                                                "IDirect3DDevice9::SetVertexShaderConstantB",
                                                "IDirect3DDevice9::SetPixelShaderConstantB",
                                                "IDirect3DDevice9::SetVertexShaderConstantI",
                                                "IDirect3DDevice9::SetPixelShaderConstantI"}));
    const auto kVF = ArgsOf("SetVertexShaderConstantF");
    ASSERT_EQ(kVF.size(), 1u);
    // Argument 0 is the first register and argument 2 the count: 4 to 11 makes 8.
    EXPECT_EQ(kVF[0][0], 4u);
    EXPECT_EQ(kVF[0][2], 8u);
    EXPECT_EQ(ArgsOf("SetVertexShaderConstantB")[0][0], 5u);
    EXPECT_EQ(ArgsOf("SetVertexShaderConstantB")[0][2], 3u);
    EXPECT_EQ(ArgsOf("SetPixelShaderConstantI")[0][0], 3u);
    EXPECT_EQ(ArgsOf("SetPixelShaderConstantI")[0][2], 2u);

    float afDevice[8 * 4] = {};
    // Reading starts at register 4, so register r begins at (r - 4) * 4. Index 6 * 4 + 3 is the
    // last component of register 10, which is 12.
    ASSERT_EQ(m_kHost.m_pkDevice->GetVertexShaderConstantF(4, afDevice, 8), D3D_OK);
    EXPECT_EQ(afDevice[0], 1.0f);
    EXPECT_EQ(afDevice[7], 8.0f);
    EXPECT_EQ(afDevice[3 * 4], -1.0f); // register 7, held since the earlier commit
    EXPECT_EQ(afDevice[6 * 4 + 3], 12.0f);
    EXPECT_EQ(afDevice[7 * 4 + 3], 16.0f);

    // The ranges are empty again.
    Record();
    m_spConstants->Commit();
    EXPECT_TRUE(d3d9::Calls().Records().empty());
}

TEST_F(NiDX9ShaderConstantCacheTest, SoftwareConstantsDroppedWhileHardwareProcesses) {
    // Mixed vertex processing is needed because the test switches between software and hardware on
    // one device.
    ASSERT_TRUE(MakeDevice(D3DCREATE_MIXED_VERTEXPROCESSING));
    // The caps are changed in a copy, and MakeCaches is not used because it would pass the
    // fixture's own caps. A vertex constant count of 0 is what brings in the 8192 software
    // constants.
    D3DCAPS9 kCaps = m_kCaps;
    kCaps.MaxVertexShaderConst = 0;
    m_spStates = NiDX9RenderStateCache::Create(&m_kHost, &kCaps, true);
    ASSERT_NE(m_spStates, nullptr);
    m_spConstants = m_spStates->GetShaderConstantCache();
    EXPECT_EQ(m_spConstants->GetCapacity(NiDX9ShaderConstantCache::VERTEX_FLOAT), 8192u);
    EXPECT_TRUE(m_spConstants->GetSoftwareConstants());

    const float afData[4] = {1, 2, 3, 4};
    m_spStates->SetSoftwareVertexProcessing(true);
    Record();
    // 8191 is the last register of the software range, and it is uploaded while software
    // processing is on.
    EXPECT_TRUE(m_spConstants->SetVertexShaderConstantF(8191, afData, 1, false));
    m_spConstants->Commit();
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 1u);

    // Hardware processing: accepted, not uploaded, and gone by the next commit.
    m_spStates->SetSoftwareVertexProcessing(false);
    Record();
    EXPECT_TRUE(m_spConstants->SetVertexShaderConstantF(2, afData, 1, false));
    // Only vertex constants depend on the processing mode; the pixel constant set alongside still
    // goes out.
    EXPECT_TRUE(m_spConstants->SetPixelShaderConstantF(0, afData, 1, false));
    m_spConstants->Commit();
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0u);
    EXPECT_EQ(Count("SetPixelShaderConstantF"), 1u);
    // Back in software mode an upload would be possible again. The count stays 0 in the same
    // recording, so the range was discarded by the earlier commit and not merely postponed.
    m_spStates->SetSoftwareVertexProcessing(true);
    m_spConstants->Commit();
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0u);
}

TEST_F(NiDX9ShaderConstantCacheTest, LivesAsLongAsItsHolders) {
    ASSERT_TRUE(MakeCaches());
    // The render-state cache holds the only reference besides the test's.
    EXPECT_EQ(m_spConstants->GetRefCount(), 2u);
    // Dropping the render-state cache gives up its reference, leaving the test as the sole holder;
    // the constant cache must not depend on its former owner to stay alive.
    m_spStates = nullptr;
    EXPECT_EQ(m_spConstants->GetRefCount(), 1u);
    // Without the render-state cache a commit still uploads.
    const float afData[4] = {1, 2, 3, 4};
    Record();
    EXPECT_TRUE(m_spConstants->SetVertexShaderConstantF(0, afData, 1, false));
    m_spConstants->Commit();
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 1u);
}

} // namespace
