/*
 * Checks how the renderer's description of an adapter answers questions about formats: which
 * depth-stencil format suits a display mode and render target, which multisample types a pair of
 * formats shares, and how frame buffer codes map to D3D format numbers. The fixture tests first
 * put a system description in force, then take an adapter's HAL device from it, and from that
 * device the info of one display format. The order matters, because a description set later is not
 * what an earlier device pointer was read from. The conversion tests need no device and call the
 * static functions directly.
 */
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"

#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"

using ni_dx9_test::EnumerationTest;
using ni_dx9_test::TwoAdapters;

namespace {

// Starts from the default system description; a test that wants adapter 1 sets TwoAdapters first
// and calls HALDevice afterwards. The returned device belongs to the description, so the tests
// only borrow it.
class NiDX9DisplayFormatInfoTest : public EnumerationTest {
protected:
    // HALDevice
    //   The HAL device of an adapter of the description in force.
    static const NiDX9DeviceInfo* HALDevice(std::uint32_t uiAdapter) {
        const NiDX9AdapterSet* pkSet = NiDX9Renderer::GetSystemDesc();
        // Null for a missing description or adapter lets the caller's ASSERT_NE end the test
        // before anything is dereferenced.
        if (!pkSet || !pkSet->GetAdapter(uiAdapter)) {
            return nullptr;
        }
        return pkSet->GetAdapter(uiAdapter)->m_pkHALDeviceInfo;
    }
};

} // namespace

// The search weighs depth and stencil bits against what the device lists for the target, so the
// answer may have fewer bits than asked for. D3DFMT_UNKNOWN comes back only when the display
// format or the target has no table to search.
TEST_F(NiDX9DisplayFormatInfoTest, DepthStencilChoiceFollowsTheWantedBits) {
    // The default card takes D16_LOCKABLE, D24S8, D24X8, D32F_LOCKABLE and D16.
    const NiDX9DeviceInfo* pkDevice = HALDevice(0);
    ASSERT_NE(pkDevice, nullptr);
    struct Case {
        D3DFORMAT m_eDisplay;
        D3DFORMAT m_eTarget;
        std::uint32_t m_uiDepth;
        std::uint32_t m_uiStencil;
        D3DFORMAT m_eExpected;
    };
    // A request for 32/0 gets D24X8 and not D32F_LOCKABLE, because the format tables report the
    // lockable float format as 0 depth and 0 stencil bits; for the same reason a request for 0/0
    // finds it. A request for 16/1 or 17/1 ends at a format without stencil (D16, D24X8), so a
    // caller that depends on stencil has to ask for at least two bits, as the 32/2 case does.
    const Case akCases[] = {
        // The later of the two 16-bit formats wins.
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 0, D3DFMT_D16},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 32, 0, D3DFMT_D24X8},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 24, 0, D3DFMT_D24X8},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0, 0, D3DFMT_D32F_LOCKABLE},
        // One stencil bit: (15, 1) up to 16 depth bits, (24, 1) above.
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 1, D3DFMT_D16},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 17, 1, D3DFMT_D24X8},
        // Two or more: (24, 8).
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 16, 8, D3DFMT_D24S8},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 32, 2, D3DFMT_D24S8},
        {D3DFMT_X8R8G8B8, D3DFMT_A16B16G16R16F, 24, 8, D3DFMT_D24S8},
        // A display format the device does not run in, a render target without a table.
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 16, 0, D3DFMT_UNKNOWN},
        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 16, 0, D3DFMT_UNKNOWN},
        {D3DFMT_X8R8G8B8, D3DFMT_A4R4G4B4, 16, 0, D3DFMT_UNKNOWN},
    };
    // The expected format is the same in both modes, so one column serves full screen and
    // windowed.
    for (const Case& kCase : akCases) {
        for (bool bWindowed : {false, true}) {
            EXPECT_EQ(pkDevice->FindDepthStencilFormat(bWindowed, kCase.m_eDisplay, kCase.m_eTarget,
                                                       kCase.m_uiDepth, kCase.m_uiStencil),
                      kCase.m_eExpected)
                << kCase.m_eDisplay << " " << kCase.m_eTarget << " " << kCase.m_uiDepth << "/"
                << kCase.m_uiStencil << " windowed " << bWindowed;
        }
    }

    // Asks the display format's info directly, without the device's lookup. The ForSelf variant
    // takes no target, since the display format is its own render target.
    const NiDX9DisplayFormatInfo* pkInfo = pkDevice->GetDisplayFormatInfo(D3DFMT_R5G6B5);
    ASSERT_NE(pkInfo, nullptr);
    EXPECT_EQ(pkInfo->FindClosestDepthStencilForSelf(false, 16, 0), D3DFMT_D16);
    EXPECT_EQ(pkInfo->FindClosestDepthStencilForSelf(false, 32, 0), D3DFMT_D24X8);
}

// A refused combination of target and depth format removes that depth format for the one target,
// not for the device.
TEST_F(NiDX9DisplayFormatInfoTest, WithoutTheWantedFormatTheNearestIsTaken) {
    // Adapter 1 refuses D24S8 with an A8R8G8B8 target.
    d3d9::SetSystemDescription(TwoAdapters());
    const NiDX9DeviceInfo* pkDevice = HALDevice(1);
    ASSERT_NE(pkDevice, nullptr);
    // The control case: with an X8R8G8B8 target the same device still gives D24S8 for 24/8.
    EXPECT_EQ(pkDevice->FindDepthStencilFormat(false, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 24, 8),
              D3DFMT_D24S8);
    // D24X8 keeps the 24 depth bits and loses the 8 stencil bits, so the caller must look at the
    // format it gets and not assume the stencil it asked for.
    EXPECT_EQ(pkDevice->FindDepthStencilFormat(false, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 24, 8),
              D3DFMT_D24X8);
}

// The mode is part of the search: a display format that runs windowed only has depth formats in
// one mode and none in the other.
TEST_F(NiDX9DisplayFormatInfoTest, AWindowedOnlyFormatFindsADepthFormatWindowed) {
    d3d9::SetSystemDescription(TwoAdapters());
    const NiDX9DeviceInfo* pkDevice = HALDevice(1);
    ASSERT_NE(pkDevice, nullptr);
    const NiDX9DisplayFormatInfo* pkInfo = pkDevice->GetDisplayFormatInfo(D3DFMT_X1R5G5B5);
    ASSERT_NE(pkInfo, nullptr);
    // The premise of the test. If the format ran full screen too, the D3DFMT_UNKNOWN expected
    // below would be wrong.
    ASSERT_FALSE(pkInfo->m_bFullscreen);

    EXPECT_EQ(pkDevice->FindDepthStencilFormat(true, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 16, 0),
              D3DFMT_D16);
    EXPECT_EQ(pkDevice->FindDepthStencilFormat(true, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 24, 8),
              D3DFMT_D24S8);
    // Full screen nothing is usable.
    EXPECT_EQ(pkDevice->FindDepthStencilFormat(false, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 16, 0),
              D3DFMT_UNKNOWN);
    // The info itself applies the mode, so going past the device gives the same split between
    // windowed and full screen.
    EXPECT_EQ(pkInfo->FindClosestDepthStencilForSelf(true, 32, 0), D3DFMT_D24X8);
    EXPECT_EQ(pkInfo->FindClosestDepthStencilForSelf(false, 32, 0), D3DFMT_UNKNOWN);
}

// A multisample type counts as supported when the target and the depth format both allow it in the
// mode asked for. The lists behind the expected values are those of SecondAdapter.
TEST_F(NiDX9DisplayFormatInfoTest, MultiSampleSupportAndNonmaskableQuality) {
    d3d9::SetSystemDescription(TwoAdapters());
    const NiDX9DeviceInfo* pkDevice = HALDevice(1);
    ASSERT_NE(pkDevice, nullptr);
    const NiDX9DisplayFormatInfo* pkInfo = pkDevice->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkInfo, nullptr);

    // X8R8G8B8 itself allows non-maskable in both modes and 2 samples windowed only, so a depth
    // format is asked only about those: D16's 4 samples never show.
    struct Case {
        bool m_bWindowed;
        std::uint32_t m_uiType;
        D3DFORMAT m_eTarget;
        D3DFORMAT m_eDepth;
        bool m_bSupported;
    };
    // Type 2 windowed works with D24S8, which lists 2 samples, but not with D16, which lists
    // non-maskable and 4 samples. Type 4 fails with D16 because the target lacks it. D24X8 has no
    // multisample entry, so just type 0 is left to it. Types 16 and 17 probe the highest D3D
    // sample count and the first number past it.
    const Case akCases[] = {
        {true, 1, D3DFMT_X8R8G8B8, D3DFMT_D24S8, true},
        {true, 2, D3DFMT_X8R8G8B8, D3DFMT_D24S8, true},
        {false, 1, D3DFMT_X8R8G8B8, D3DFMT_D24S8, true},
        {false, 2, D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
        {true, 4, D3DFMT_X8R8G8B8, D3DFMT_D16, false},
        {true, 1, D3DFMT_X8R8G8B8, D3DFMT_D16, true},
        {true, 2, D3DFMT_X8R8G8B8, D3DFMT_D16, false},
        {true, 1, D3DFMT_X8R8G8B8, D3DFMT_D24X8, false},
        {true, 16, D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
        {true, 17, D3DFMT_X8R8G8B8, D3DFMT_D24S8, false},
        // Type 0 is always there for a known target and depth format.
        {true, 0, D3DFMT_X8R8G8B8, D3DFMT_D24X8, true},
        {false, 0, D3DFMT_A8R8G8B8, D3DFMT_D32, true},
        {false, 0, D3DFMT_A4R4G4B4, D3DFMT_D16, false},
        {true, 0, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, false},
        {true, 1, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, false},
    };
    // The info stays that of the X8R8G8B8 display format throughout; the target is a separate
    // argument and may differ from it.
    for (const Case& kCase : akCases) {
        EXPECT_EQ(pkInfo->IsMultiSampleSupported(kCase.m_bWindowed, kCase.m_uiType, kCase.m_eTarget,
                                                 kCase.m_eDepth),
                  kCase.m_bSupported)
            << kCase.m_bWindowed << " " << kCase.m_uiType << " " << kCase.m_eTarget << " "
            << kCase.m_eDepth;
    }

    // The depth format's own count, low byte only.
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(true, D3DFMT_X8R8G8B8, D3DFMT_D24S8), 2u);
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(false, D3DFMT_X8R8G8B8, D3DFMT_D24S8), 2u);
    // D16 reports 0x105 levels, which is 261; the low byte is 5. The target's own 3 levels do not
    // cap the result, so 5 comes back although the target has fewer.
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(true, D3DFMT_X8R8G8B8, D3DFMT_D16), 5u);
    // These three give 0 and no error: a depth format without non-maskable support, a colour
    // format in the depth place, and a target without a table.
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(true, D3DFMT_X8R8G8B8, D3DFMT_D24X8), 0u);
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(true, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(pkInfo->GetNonmaskableQuality(true, D3DFMT_A4R4G4B4, D3DFMT_D24S8), 0u);
}

// The position in the array is the expected index, so the order of the entries is part of the
// test.
TEST(NiDX9DisplayFormatInfo, FrameBufferIndicesAndFormats) {
    const D3DFORMAT aeFormats[] = {
        D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,
        D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
        D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,
        D3DFMT_A8,       D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
        D3DFMT_R16F,     D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F,
        D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
    };
    for (std::uint32_t ui = 0; ui < std::size(aeFormats); ui++) {
        EXPECT_EQ(NiDX9DisplayFormatInfo::FrameBufferFormatOfIndex(ui), aeFormats[ui]) << ui;
        EXPECT_EQ(NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(aeFormats[ui]), ui) << ui;
    }
    // The array fills indices 0 to 17, so 18 is the first one out of range.
    EXPECT_EQ(NiDX9DisplayFormatInfo::FrameBufferFormatOfIndex(18), D3DFMT_UNKNOWN);
    // A format outside the list gets index 0, the same as D3DFMT_UNKNOWN, so 0 can't tell the two
    // apart.
    EXPECT_EQ(NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_A2R10G10B10), 0u);
    EXPECT_EQ(NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_D16), 0u);
}

TEST(NiDX9DisplayFormatInfo, FrameBufferCodesHoldTheirD3DNumbers) {
    // The numbers scene settings and the device dialog carry: codes 1 to 11 are 20 to 30,
    // 12 to 17 are 111 to 116; anything else is 0 both ways.
    for (std::uint32_t uiCode = 1; uiCode <= 17; uiCode++) {
        // Code 11 gives 30 and code 12 gives 111: the offset changes from 19 to 99 between the two
        // runs. The codes equal the indices of the test above; 4 is R5G6B5, number 23, in both.
        const std::uint32_t uiD3D = uiCode <= 11 ? uiCode + 19 : uiCode + 99;
        EXPECT_EQ(static_cast<std::uint32_t>(NiDX9FrameBufferFormatToD3D(uiCode)), uiD3D) << uiCode;
        EXPECT_EQ(NiDX9FrameBufferFormatFromD3D(static_cast<D3DFORMAT>(uiD3D)), uiCode) << uiCode;
    }
    for (std::uint32_t uiCode : {0u, 18u, 100u, 0xFFFFFFFFu}) {
        EXPECT_EQ(NiDX9FrameBufferFormatToD3D(uiCode), D3DFMT_UNKNOWN) << uiCode;
    }
    // The values sit just outside the two runs (19, 31, 110, 117) or in the gap between them; 80
    // is D16, a real format that is no frame buffer format.
    for (std::uint32_t uiD3D : {0u, 19u, 31u, 32u, 80u, 110u, 117u}) {
        EXPECT_EQ(NiDX9FrameBufferFormatFromD3D(static_cast<D3DFORMAT>(uiD3D)), 0u) << uiD3D;
    }
}

// The dialog's queries return frame buffer codes where the others return D3D formats, and must
// agree with the functions tested above.
TEST_F(NiDX9DisplayFormatInfoTest, DialogQueriesAnswerAsTheDescriptionSays) {
    d3d9::SetSystemDescription(TwoAdapters());
    const NiDX9DeviceInfo* pkDevice = HALDevice(1);
    ASSERT_NE(pkDevice, nullptr);

    // The windowed render format is the first display format that runs windowed.
    const std::uint32_t uiWindowed = pkDevice->FindRenderFormat(true, 32);
    EXPECT_EQ(uiWindowed, pkDevice->GetFrameBufferFormat(true, 32));
    // Without this check two failed lookups, both 0, would pass as equal.
    EXPECT_NE(uiWindowed, 0u);
    // X1R5G5B5 has 16 bits too but does not run full screen on this adapter, which leaves R5G6B5:
    // D3D number 23, code 4.
    EXPECT_EQ(pkDevice->FindRenderFormat(false, 16), NiDX9FrameBufferFormatFromD3D(D3DFMT_R5G6B5));

    const NiDX9DisplayFormatInfo* pkInfo = pkDevice->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkInfo, nullptr);
    const D3DFORMAT eDepth = pkInfo->FindDepthStencilFormat(true, 32, 0);
    EXPECT_EQ(eDepth, pkInfo->FindClosestDepthStencilForSelf(true, 32, 0));
    // The same values as in the multisample test, asked through the second set of names: 2 levels,
    // and 2 samples windowed but not full screen.
    EXPECT_EQ(pkInfo->GetNonmaskableQualityLevels(true, D3DFMT_X8R8G8B8, D3DFMT_D24S8), 2u);
    EXPECT_TRUE(pkInfo->IsMultisampleSupported(true, 2, D3DFMT_X8R8G8B8, D3DFMT_D24S8));
    EXPECT_FALSE(pkInfo->IsMultisampleSupported(false, 2, D3DFMT_X8R8G8B8, D3DFMT_D24S8));
}
