/*
 * Checks which render-target groups the renderer accepts and which depth buffers it takes with a
 * colour buffer. A test makes a renderer first, since the buffers come from its device, then
 * builds buffers on textures or bare surfaces and asks ValidateRenderTargetGroup or
 * IsDepthBufferCompatible. Buffers that have lost their surface are made by shutting down their
 * renderer data after creation. The back buffer is 16 bits deep throughout, which lets one 32-bit
 * target serve as the buffer of another depth.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "platform/d3d9/SystemDescription.h"

namespace {

using ni_dx9_test::RendererFlags;

// A machine whose device needs one bit depth for all buffers of a group.
d3d9::SystemDescription SameBitDepthsOnly() {
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    // Clearing this one capability bit is enough to make GetIndependentBufferBitDepths return
    // false; the rest of the machine stays as in the default description.
    kSystem.Adapters[0].Hal.Caps.PrimitiveMiscCaps &= ~DWORD{D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS};
    return kSystem;
}

// Adds group building and a 16-bit back buffer to the shared target fixture. MakeRenderer has to
// run before Group, Back or the buffer makers, which use the renderer or its device.
class NiDX9RendererValidateTest : public ni_dx9_test::RendererTargetTest {
protected:
    // Group
    //   A group of the buffers in slot order (nulls leave a slot empty), with that depth
    //   buffer.
    NiRenderTargetGroupPtr Group(std::initializer_list<Ni2DBuffer*> kBuffers,
                                 NiDepthStencilBuffer* pkDepth = nullptr) {
        // The group gets as many slots as the list has entries, counting the nulls. When creation
        // fails the null group is handed back for the caller to check.
        NiRenderTargetGroupPtr spGroup =
            NiRenderTargetGroup::Create(static_cast<std::uint32_t>(kBuffers.size()), m_spRenderer);
        if (spGroup) {
            std::uint32_t uiSlot = 0;
            // The slot number advances for a null too, so {Back(), nullptr} gives two slots with
            // the second one empty.
            for (Ni2DBuffer* pkBuffer : kBuffers) {
                spGroup->SetBuffer(pkBuffer, uiSlot++);
            }
            spGroup->SetDepthStencilBuffer(pkDepth);
        }
        return spGroup;
    }

    // MakeRenderer
    //   The renderer on that machine with a 16-bit back buffer, so that 32-bit buffers differ
    //   from it in depth.
    void MakeRenderer(d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription()) {
        // This method hides the base one, so the qualified name is needed; a plain call would not
        // reach the base version with its three arguments.
        RendererTargetTest::MakeRenderer(std::move(kSystem), 0, NiDX9Renderer::USE_16BITBUFFERS);
    }

    // Back
    //   The renderer's back buffer: 800 x 600 R5G6B5.
    Ni2DBuffer* Back() const { return m_spRenderer->GetDefaultBackBuffer(); }
};

TEST_F(NiDX9RendererValidateTest, GroupsOfOneSizeAndDepthValidate) {
    MakeRenderer();
    EXPECT_TRUE(
        m_spRenderer->ValidateRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup()));

    // spSame has the back buffer's format and size, while spWide has the same size but 32 bits per
    // pixel.
    Ni2DBufferPtr spSame = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spWide = MakeTarget(800, 600, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(spSame && spWide);
    // One buffer may fill several slots: spSame stands in three of the four and the group is still
    // valid.
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(
        Group({Back(), spSame, spSame, spSame}, m_spRenderer->GetDefaultDepthStencilBuffer())));
    // The default device lets the buffers' bit depths differ.
    ASSERT_TRUE(m_spRenderer->GetIndependentBufferBitDepths());
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(Group({Back(), spWide})));
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(Group({spWide, spSame})));
    // A null group is refused, not dereferenced.
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(nullptr));
}

TEST_F(NiDX9RendererValidateTest, BitDepthsMustAgreeWhenTheDeviceSaysSo) {
    // The same pairs as in the test before, now on a device that wants equal bit depths, so the
    // mixed ones turn from valid to invalid.
    MakeRenderer(SameBitDepthsOnly());
    ASSERT_FALSE(m_spRenderer->GetIndependentBufferBitDepths());
    Ni2DBufferPtr spSame = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spWide = MakeTarget(800, 600, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr spWideToo = MakeTarget(800, 600, D3DFMT_A8R8G8B8);
    ASSERT_TRUE(spSame && spWide && spWideToo);
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(Group({Back(), spSame})));
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(Group({Back(), spWide})));
    // The back buffer plays no special part: two texture targets of 32 and 16 bits are refused as
    // well.
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(Group({spWide, spSame})));
    // The first two buffers agree here, so the check has to go on to the third to find the
    // difference.
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(Group({Back(), spSame, spWide})));
    // Only the bits count: two 32-bit formats go together.
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(Group({spWide, spWideToo})));
}

TEST_F(NiDX9RendererValidateTest, RefusesTooManyBuffersSizesMultisamplingAndMissingSurfaces) {
    MakeRenderer();
    Ni2DBufferPtr spSame = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spSmall = MakeTarget(256, 256, D3DFMT_R5G6B5);
    // Same width as the back buffer and another height, so a check that compared widths alone
    // would let it through.
    Ni2DBufferPtr spTall = MakeTarget(800, 512, D3DFMT_R5G6B5);
    // A plain buffer that never gets renderer data, unlike spGone, which has data but no surface.
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(800, 600);
    Ni2DBufferPtr spGone = MakeTarget(800, 600, D3DFMT_R5G6B5);
    // Direct3D 9 render-target textures cannot be multisampled, so this buffer is built on a
    // render-target surface.
    Ni2DBufferPtr spMulti = MakeSurfaceTarget(800, 600, D3DFMT_R5G6B5, D3DMULTISAMPLE_2_SAMPLES, 0);
    ASSERT_TRUE(spSame && spSmall && spTall && spBare && spGone && spMulti);
    // Shutdown takes the surface away while the buffer keeps its data object, which is the state
    // the "no surface" cases need.
    static_cast<NiDX92DBufferData*>(spGone->GetRendererData())->Shutdown();

    // The groups are built when the table is initialised, so the renderer and the buffers,
    // including the shut-down one, have to be ready before this point.
    const struct {
        const char* pcName;
        NiRenderTargetGroupPtr spGroup;
        bool bValid;
    } akCases[] = {
        {"smaller second", Group({Back(), spSmall}), false},
        {"smaller first", Group({spSmall, Back()}), false},
        {"height differs", Group({Back(), spTall}), false},
        {"third differs", Group({Back(), spSame, spSmall}), false},
        {"no data", Group({Back(), spBare}), false},
        {"empty slot", Group({Back(), nullptr}), false},
        {"no surface", Group({Back(), spGone}), false},
        {"no surface first", Group({spGone}), false},
        // Only the last buffer may be multisampled: the others are compared against.
        {"multisampled first", Group({spMulti, spSame}), false},
        {"multisampled middle", Group({Back(), spMulti, spSame}), false},
        {"multisampled last", Group({Back(), spSame, spMulti}), true},
        {"multisampled alone", Group({spMulti}), true},
    };
    for (const auto& kCase : akCases) {
        // A null group would also validate as false, so a failed creation has to be caught here or
        // it would pass for an expected refusal.
        ASSERT_TRUE(kCase.spGroup) << kCase.pcName;
        EXPECT_EQ(m_spRenderer->ValidateRenderTargetGroup(kCase.spGroup), kCase.bValid)
            << kCase.pcName;
    }

    // A group made while the renderer drew into more buffers at once.
    NiRenderTargetGroupPtr spThree = Group({Back(), spSame, spSame});
    ASSERT_TRUE(spThree);
    // The limit is changed after the group exists, because the group is made with the renderer as
    // its argument. Three buffers pass at a limit of 3 and fail at 2, so validation compares with
    // the current limit.
    RendererFlags::SetMaxRenderTargets(*m_spRenderer, 3);
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(spThree));
    RendererFlags::SetMaxRenderTargets(*m_spRenderer, 2);
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(spThree));
    RendererFlags::SetMaxRenderTargets(*m_spRenderer, 4);
}

TEST_F(NiDX9RendererValidateTest, DepthStencilDataMustHaveASurface) {
    MakeRenderer();
    NiDepthStencilBufferPtr spDepth = MakeDepth(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0);
    ASSERT_TRUE(spDepth);
    NiRenderTargetGroupPtr spGroup = Group({Back()}, spDepth);
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(spGroup));
    // The group was valid a moment ago and still holds the same depth buffer. The refusal that
    // follows shows that the surface is looked up at each validation and not remembered from the
    // first.
    static_cast<NiDX92DBufferData*>(spDepth->GetRendererData())->Shutdown();
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(spGroup));

    // Depth-buffer data of another kind is not looked at.
    Ni2DBufferPtr spColour = MakeTarget(800, 600, D3DFMT_R5G6B5);
    ASSERT_TRUE(spColour);
    // The depth buffer is given a colour buffer's data, which is not of the depth/stencil kind.
    NiDepthStencilBufferPtr spOddDepth =
        NiDepthStencilBuffer::Create(800, 600, spColour->GetRendererData());
    ASSERT_TRUE(spOddDepth);
    // With the surface gone, the group could not pass if this data were checked like real depth
    // data.
    static_cast<NiDX92DBufferData*>(spColour->GetRendererData())->Shutdown();
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(Group({Back()}, spOddDepth)));
}

// Gives the depth-buffer tests a suite name of their own; the fixture, with its 16-bit back
// buffer, is inherited unchanged.
class NiDX9RendererDepthCompatibleTest : public NiDX9RendererValidateTest {};

TEST_F(NiDX9RendererDepthCompatibleTest, DepthBufferMustCoverTheBuffer) {
    MakeRenderer();
    NiDepthStencilBuffer* pkDepth = m_spRenderer->GetDefaultDepthStencilBuffer();
    ASSERT_NE(pkDepth, nullptr);
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(Back(), pkDepth));

    // The depth buffer is 800 x 600, and width and height are each held against it. 512 x 1024
    // fails by its height alone, and 801 x 600 by a single column; a smaller buffer such as 256 x
    // 256 is fine.
    const struct {
        UINT uiWidth;
        UINT uiHeight;
        bool bCompatible;
    } akCases[] = {
        {256, 256, true},   {800, 600, true},  {1024, 512, false},
        {512, 1024, false}, {801, 600, false}, {800, 601, false},
    };
    for (const auto& kCase : akCases) {
        Ni2DBufferPtr spBuffer = MakeTarget(kCase.uiWidth, kCase.uiHeight, D3DFMT_R5G6B5);
        ASSERT_TRUE(spBuffer);
        EXPECT_EQ(m_spRenderer->IsDepthBufferCompatible(spBuffer, pkDepth), kCase.bCompatible)
            << kCase.uiWidth << " x " << kCase.uiHeight;
    }
}

TEST_F(NiDX9RendererDepthCompatibleTest, MultisamplingMustMatch) {
    MakeRenderer();
    NiDepthStencilBuffer* pkPlainDepth = m_spRenderer->GetDefaultDepthStencilBuffer();
    Ni2DBufferPtr spPlain = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spTwo = MakeSurfaceTarget(800, 600, D3DFMT_R5G6B5, D3DMULTISAMPLE_2_SAMPLES, 0);
    Ni2DBufferPtr spMasked =
        MakeSurfaceTarget(800, 600, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONMASKABLE, 1);
    // The depth buffers copy the two multisample types of the colour buffers, but the non-maskable
    // one gets quality 2 where the colour buffer has 1.
    NiDepthStencilBufferPtr spTwoDepth =
        MakeDepth(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_2_SAMPLES, 0);
    NiDepthStencilBufferPtr spMaskedDepth =
        MakeDepth(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_NONMASKABLE, 2);
    ASSERT_TRUE(pkPlainDepth && spPlain && spTwo && spMasked && spTwoDepth && spMaskedDepth);

    // A mismatch counts in both directions: a multisampled colour buffer with plain depth, and the
    // reverse on the next line.
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spTwo, pkPlainDepth));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spPlain, spTwoDepth));
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(spTwo, spTwoDepth));
    // The same type with another quality level.
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spMasked, spMaskedDepth));
    // Here the types themselves differ, two samples against non-maskable.
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spTwo, spMaskedDepth));
}

TEST_F(NiDX9RendererDepthCompatibleTest, DirectXMustMatchTheFormats) {
    // The device refuses D24S8 (and D16) depth with X8R8G8B8 targets.
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    // Each pair names a target format and the depth format refused with it. D24X8 is not listed,
    // so it stays usable with X8R8G8B8, and R5G6B5 appears in no pair.
    kSystem.Adapters[0].Hal.DepthStencilMismatches = {{D3DFMT_X8R8G8B8, D3DFMT_D24S8},
                                                      {D3DFMT_X8R8G8B8, D3DFMT_D16}};
    MakeRenderer(kSystem);
    Ni2DBufferPtr spPlain = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spWide = MakeTarget(800, 600, D3DFMT_X8R8G8B8);
    NiDepthStencilBufferPtr spD24S8 = MakeDepth(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0);
    NiDepthStencilBufferPtr spD16 = MakeDepth(800, 600, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0);
    NiDepthStencilBufferPtr spD24X8 = MakeDepth(800, 600, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, 0);
    ASSERT_TRUE(spPlain && spWide && spD24S8 && spD16 && spD24X8);
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(spPlain, spD24S8));
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(spPlain, spD16));
    // Size and multisampling are equal in these cases, so only the device's format check can
    // refuse them.
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spWide, spD24S8));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spWide, spD16));
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(spWide, spD24X8));
}

TEST_F(NiDX9RendererDepthCompatibleTest, MissingBuffersDataOrSurfacesAreIncompatible) {
    MakeRenderer();
    NiDepthStencilBuffer* pkDepth = m_spRenderer->GetDefaultDepthStencilBuffer();
    Ni2DBufferPtr spPlain = MakeTarget(800, 600, D3DFMT_R5G6B5);
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(800, 600);
    Ni2DBufferPtr spGone = MakeTarget(800, 600, D3DFMT_R5G6B5);
    NiDepthStencilBufferPtr spGoneDepth = MakeDepth(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0);
    ASSERT_TRUE(pkDepth && spPlain && spBare && spGone && spGoneDepth);
    // Both buffers keep their data objects but lose their surfaces, one on the colour side and one
    // on the depth side.
    static_cast<NiDX92DBufferData*>(spGone->GetRendererData())->Shutdown();
    static_cast<NiDX92DBufferData*>(spGoneDepth->GetRendererData())->Shutdown();

    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(nullptr, pkDepth));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spPlain, nullptr));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spBare, pkDepth));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spGone, pkDepth));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spPlain, spGoneDepth));
    // The intact pair passes, which ties the refusals above to the missing part and not to the
    // size or format.
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(spPlain, pkDepth));
}

} // namespace
