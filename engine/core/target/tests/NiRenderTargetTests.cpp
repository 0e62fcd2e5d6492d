/*
 * Covers 2D buffers, depth-stencil buffers and the render target groups that bind them, using a
 * test renderer that records its calls and can be told to refuse. A buffer describes a surface by
 * its size and takes its pixel format from its renderer data, so many cases turn on whether that
 * data is present. Creation functions answer bad input with null, and the recorded calls show
 * whether the renderer was asked before the refusal. The renderer's public fields are shared
 * switches, so each test sets them just before the call they are meant to affect. Reference counts
 * and a count of live group data check that nothing is kept after a refusal or a release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/render/NiPixelRect.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/tests/TargetTestSupport.h"
#include "engine/startup/tests/DebugLines.h"

namespace {

using NiRenderTargetTest = TargetTest;

// The colour buffer of a test: a surface in a 32-bit format.
Ni2DBufferPtr MakeColorBuffer(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    // The data carries the format, so a buffer made here answers GetPixelFormat and can take part
    // in copies, unlike one made from a size alone. The buffer takes over the new data object; the
    // caller keeps no pointer to it.
    return Ni2DBuffer::Create(uiWidth, uiHeight,
                              new TestBufferData(uiWidth, uiHeight, &NiPixelFormat::RGBA32));
}

TEST_F(NiRenderTargetTest, BufferCreationRefusesDataWithoutAFormat) {
    // A size alone is enough for a valid buffer; it just has no data and no format, and its size
    // can be changed afterwards.
    Ni2DBufferPtr spPlain = Ni2DBuffer::Create(640, 480);
    ASSERT_NE(spPlain, nullptr);
    EXPECT_EQ(spPlain->GetWidth(), 640u);
    EXPECT_EQ(spPlain->GetHeight(), 480u);
    EXPECT_EQ(spPlain->GetRendererData(), nullptr);
    EXPECT_EQ(spPlain->GetPixelFormat(), nullptr);
    spPlain->SetSize(32, 16);
    EXPECT_EQ(spPlain->GetWidth(), 32u);
    EXPECT_EQ(spPlain->GetHeight(), 16u);

    // Passing null data is not the same as leaving the argument out: this form insists on data and
    // refuses.
    EXPECT_EQ(Ni2DBuffer::Create(8, 8, nullptr), nullptr);
    NiRefPtr<Ni2DBuffer::RendererData> spNoFormat = new TestBufferData(8, 8, nullptr);
    EXPECT_EQ(Ni2DBuffer::Create(8, 8, spNoFormat), nullptr);
    // Back to the test's own reference, so the refused creation kept no hold on the data.
    EXPECT_EQ(spNoFormat->GetRefCount(), 1u);

    NiRefPtr<Ni2DBuffer::RendererData> spData = new TestBufferData(8, 8, &NiPixelFormat::BGRA32);
    Ni2DBufferPtr spBuffer = Ni2DBuffer::Create(8, 8, spData);
    ASSERT_NE(spBuffer, nullptr);
    EXPECT_EQ(spBuffer->GetRendererData(), spData);
    // One reference is spData's and one is the buffer's: the data is shared and not copied.
    EXPECT_EQ(spData->GetRefCount(), 2u);
    EXPECT_TRUE(*spBuffer->GetPixelFormat() == NiPixelFormat::BGRA32);
    // A depth-stencil buffer ends with the same line, so this check does not tell the two types
    // apart.
    EXPECT_EQ(DebugLines(spBuffer).back(), "--- Ni2DBuffer ---");
}

TEST_F(NiRenderTargetTest, CopiesNeedBothSurfacesAndARenderer) {
    Ni2DBufferPtr spSource = MakeColorBuffer(8, 8);
    Ni2DBufferPtr spDest = MakeColorBuffer(8, 8);
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(8, 8);
    const NiPixelRect kRect(0, 4, 0, 4);

    // Without a renderer nothing is copied.
    EXPECT_FALSE(spSource->FastCopy(spDest, &kRect, 1, 2));
    EXPECT_FALSE(spSource->Copy(spDest, &kRect, &kRect, NiRenderer::COPY_FILTER_LINEAR));

    // Creating the renderer is all it takes for the buffers to find it, as the copy functions have
    // no renderer parameter. The two refusals above must therefore run before this line.
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    struct Case {
        Ni2DBuffer* pkSource;
        Ni2DBuffer* pkDest;
        bool bCopies;
    };
    // Only the first pair has data on both sides. The plain pointers in the rows are kept valid by
    // the smart pointers above, which outlive the table.
    const Case akCases[] = {{spSource, spDest, true},
                            {spBare, spDest, false},
                            {spSource, spBare, false},
                            {spSource, nullptr, false}};
    for (const Case& kCase : akCases) {
        // The record is emptied for each row, so an earlier copy cannot be counted as one of this
        // row.
        spRenderer->m_kCalls.clear();
        EXPECT_EQ(kCase.pkSource->FastCopy(kCase.pkDest, &kRect, 1, 2), kCase.bCopies);
        EXPECT_EQ(kCase.pkSource->Copy(kCase.pkDest), kCase.bCopies);
        // The renderer records the source surface of a copy. A refused copy must leave the list
        // empty, which shows that the check is made before the renderer is called.
        const std::vector<const void*> kExpected =
            kCase.bCopies ? std::vector<const void*>{kCase.pkSource} : std::vector<const void*>{};
        EXPECT_EQ(spRenderer->CallsOf("FastCopy"), kExpected);
        EXPECT_EQ(spRenderer->CallsOf("Copy"), kExpected);
    }
}

TEST_F(NiRenderTargetTest, BufferDataIsMadeOnRequestOnlyForDepthBuffers) {
    Ni2DBufferPtr spColor = Ni2DBuffer::Create(8, 8);
    // Without a renderer there is nothing to make; that is no failure.
    EXPECT_TRUE(spColor->CreateRendererData(&DEPTH_FORMAT));

    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    // With a renderer present, a plain buffer without data has no way to get any, so the request
    // now fails.
    EXPECT_FALSE(spColor->CreateRendererData(&DEPTH_FORMAT));
    // A colour buffer that already has data reports success, and the empty call list below shows
    // the renderer was not involved.
    EXPECT_TRUE(MakeColorBuffer(8, 8)->CreateRendererData(&DEPTH_FORMAT));
    EXPECT_TRUE(spRenderer->CallsOf("CreateDepthStencilRendererData").empty());

    NiDepthStencilBufferPtr spDepth = NiDepthStencilBuffer::Create(8, 8, spRenderer, &DEPTH_FORMAT);
    ASSERT_NE(spDepth, nullptr);
    // The call is recorded with the address of the finished buffer, so the buffer exists first and
    // its data is then made for it.
    EXPECT_EQ(spRenderer->CallsOf("CreateDepthStencilRendererData"),
              std::vector<const void*>{spDepth});
    // A buffer with data asks no more.
    EXPECT_TRUE(spDepth->CreateRendererData(&DEPTH_FORMAT));
    EXPECT_EQ(spRenderer->CallsOf("CreateDepthStencilRendererData").size(), 1u);
}

TEST_F(NiRenderTargetTest, DepthBufferTakesOnlyDepthFormats) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    const NiPixelFormat kColorWithAlpha = NiPixelFormat::RGBA32;
    EXPECT_EQ(kColorWithAlpha.GetFormat(), 1u);
    // Each of the three calls has one thing wrong: a colour format, no format, no renderer. The
    // empty call list afterwards shows that all three are refused before the renderer is asked for
    // a surface.
    EXPECT_EQ(NiDepthStencilBuffer::Create(8, 8, spRenderer, &kColorWithAlpha), nullptr);
    EXPECT_EQ(NiDepthStencilBuffer::Create(8, 8, spRenderer, nullptr), nullptr);
    EXPECT_EQ(NiDepthStencilBuffer::Create(8, 8, nullptr, &DEPTH_FORMAT), nullptr);
    EXPECT_TRUE(spRenderer->CallsOf("CreateDepthStencilRendererData").empty());

    NiDepthStencilBufferPtr spDepth =
        NiDepthStencilBuffer::Create(320, 200, spRenderer, &DEPTH_FORMAT);
    ASSERT_NE(spDepth, nullptr);
    EXPECT_EQ(spDepth->GetWidth(), 320u);
    EXPECT_EQ(spDepth->GetHeight(), 200u);
    ASSERT_NE(spDepth->GetPixelFormat(), nullptr);
    EXPECT_EQ(spDepth->GetPixelFormat()->GetFormat(), NiPixelFormat::FORMAT_DEPTH_STENCIL);
    EXPECT_EQ(DebugLines(spDepth).back(), "--- Ni2DBuffer ---");

    // A surface the renderer cannot make leaves no buffer behind.
    spRenderer->m_bCreateTextureData = false;
    EXPECT_EQ(NiDepthStencilBuffer::Create(8, 8, spRenderer, &DEPTH_FORMAT), nullptr);

    // The form without a renderer wraps data that already exists. It too refuses null, and it
    // keeps the very object it was given.
    EXPECT_EQ(NiDepthStencilBuffer::Create(4, 4, nullptr), nullptr);
    NiRefPtr<Ni2DBuffer::RendererData> spData = new TestBufferData(4, 4, &DEPTH_FORMAT);
    NiDepthStencilBufferPtr spWrapped = NiDepthStencilBuffer::Create(4, 4, spData);
    ASSERT_NE(spWrapped, nullptr);
    EXPECT_EQ(spWrapped->GetRendererData(), spData);
}

TEST_F(NiRenderTargetTest, CompatibleDepthBufferTakesTheRenderersDefaultFormat) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    Ni2DBufferPtr spColor = MakeColorBuffer(256, 128);
    // Without a colour buffer or a renderer the function returns before it asks for a default
    // format, which the empty list below proves.
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(nullptr, spRenderer), nullptr);
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(spColor, nullptr), nullptr);
    EXPECT_TRUE(spRenderer->m_kAskedFormats.empty());

    NiDepthStencilBufferPtr spDepth = NiDepthStencilBuffer::CreateCompatible(spColor, spRenderer);
    ASSERT_NE(spDepth, nullptr);
    EXPECT_EQ(spDepth->GetWidth(), 256u);
    EXPECT_EQ(spDepth->GetHeight(), 128u);
    ASSERT_EQ(spRenderer->m_kAskedFormats.size(), 1u);
    // Compares addresses: the renderer is asked with the colour buffer's own format pointer, and
    // not with a copy of it.
    EXPECT_EQ(spRenderer->m_kAskedFormats[0], spColor->GetPixelFormat());
    // The request for 32 depth bits and 8 stencil bits is fixed by CreateCompatible, as the caller
    // has no parameter for it.
    EXPECT_EQ(spRenderer->m_uiAskedDepth, 32u);
    EXPECT_EQ(spRenderer->m_uiAskedStencil, 8u);

    // A colour buffer without data asks with no format.
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(16, 16);
    EXPECT_NE(NiDepthStencilBuffer::CreateCompatible(spBare, spRenderer), nullptr);
    EXPECT_EQ(spRenderer->m_kAskedFormats.back(), nullptr);

    // No default format, or one that is not a depth format: no buffer.
    spRenderer->m_bHasDepthFormat = false;
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(spColor, spRenderer), nullptr);
    spRenderer->m_bHasDepthFormat = true;
    // The switch is turned back on first, so that this refusal comes from the colour format and
    // not from a missing default. The default passes through the same rule as a format chosen by
    // the caller.
    spRenderer->m_kDepthFormat = NiPixelFormat::RGBA32;
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(spColor, spRenderer), nullptr);
}

TEST_F(NiRenderTargetTest, GroupOfEmptySlotsIsLimitedByTheRenderer) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    EXPECT_EQ(NiRenderTargetGroup::Create(2, nullptr), nullptr);
    // Five slots are refused even before the test lowers the renderer's limit.
    EXPECT_EQ(NiRenderTargetGroup::Create(5, spRenderer), nullptr);
    // The limit is inclusive: with 2, a request for 3 slots fails and one for 2 succeeds.
    spRenderer->m_uiMaxBuffers = 2;
    EXPECT_EQ(NiRenderTargetGroup::Create(3, spRenderer), nullptr);

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(2, spRenderer);
    ASSERT_NE(spGroup, nullptr);
    EXPECT_EQ(spGroup->GetBufferCount(), 2u);
    // An empty slot answers with zero or null, so callers can query a group before its buffers are
    // set.
    EXPECT_EQ(spGroup->GetWidth(1), 0u);
    EXPECT_EQ(spGroup->GetHeight(1), 0u);
    EXPECT_EQ(spGroup->GetPixelFormat(1), nullptr);
    EXPECT_EQ(spGroup->GetBufferRendererData(1), nullptr);
    EXPECT_EQ(spGroup->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 0u);
    EXPECT_EQ(spGroup->GetDepthStencilHeight(), 0u);
    EXPECT_EQ(spGroup->GetDepthStencilPixelFormat(), nullptr);
    EXPECT_EQ(spGroup->GetDepthStencilRendererData(), nullptr);

    Ni2DBufferPtr spBuffer = MakeColorBuffer(64, 32);
    // With 2 slots the valid indices are 0 and 1, so 2 is the first refused one. The count of 1 on
    // the next line shows that the refused buffer was not kept.
    EXPECT_FALSE(spGroup->SetBuffer(spBuffer, 2));
    EXPECT_EQ(spBuffer->GetRefCount(), 1u);
    // From here the slot answers size, format and data from the buffer it holds.
    EXPECT_TRUE(spGroup->SetBuffer(spBuffer, 1));
    EXPECT_EQ(spGroup->GetBuffer(1), spBuffer);
    EXPECT_EQ(spGroup->GetWidth(1), 64u);
    EXPECT_EQ(spGroup->GetHeight(1), 32u);
    EXPECT_TRUE(*spGroup->GetPixelFormat(1) == NiPixelFormat::RGBA32);
    EXPECT_EQ(spGroup->GetBufferRendererData(1), spBuffer->GetRendererData());
    // Indices past the slots answer as empty slots.
    EXPECT_EQ(spGroup->GetBuffer(4), nullptr);
    EXPECT_EQ(spGroup->GetWidth(100), 0u);
    EXPECT_EQ(spGroup->GetPixelFormat(0xFFFFFFFF), nullptr);
    EXPECT_EQ(DebugLines(spGroup).back(), "--- NiRenderTargetGroup ---");
}

TEST_F(NiRenderTargetTest, GroupOfOneBufferTakesItsDepthBuffer) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    Ni2DBufferPtr spColor = MakeColorBuffer(640, 480);
    NiDepthStencilBufferPtr spDepth =
        NiDepthStencilBuffer::Create(640, 480, spRenderer, &DEPTH_FORMAT);
    EXPECT_EQ(NiRenderTargetGroup::Create(nullptr, spRenderer, spDepth), nullptr);
    EXPECT_EQ(NiRenderTargetGroup::Create(spColor, nullptr, spDepth), nullptr);
    // A limit of 0 refuses even a group of one buffer, so this form obeys the renderer's limit
    // just like the form that takes a slot count.
    spRenderer->m_uiMaxBuffers = 0;
    EXPECT_EQ(NiRenderTargetGroup::Create(spColor, spRenderer, spDepth), nullptr);
    spRenderer->m_uiMaxBuffers = 1;

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(spColor, spRenderer, spDepth);
    ASSERT_NE(spGroup, nullptr);
    EXPECT_EQ(spGroup->GetBufferCount(), 1u);
    EXPECT_EQ(spGroup->GetBuffer(0), spColor);
    EXPECT_EQ(spGroup->GetDepthStencilBuffer(), spDepth);
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 640u);
    EXPECT_EQ(spGroup->GetDepthStencilPixelFormat()->GetFormat(),
              NiPixelFormat::FORMAT_DEPTH_STENCIL);
    EXPECT_EQ(spGroup->GetDepthStencilRendererData(), spDepth->GetRendererData());

    // A null depth buffer is allowed here, while a null colour buffer or renderer is not.
    NiRenderTargetGroupPtr spNoDepth = NiRenderTargetGroup::Create(spColor, spRenderer, nullptr);
    ASSERT_NE(spNoDepth, nullptr);
    EXPECT_EQ(spNoDepth->GetDepthStencilBuffer(), nullptr);

    // Both groups hold the colour buffer and only the first holds the depth buffer. Once they are
    // gone, the test's own references must be the last ones.
    spGroup = nullptr;
    spNoDepth = nullptr;
    EXPECT_EQ(spColor->GetRefCount(), 1u);
    EXPECT_EQ(spDepth->GetRefCount(), 1u);
}

TEST_F(NiRenderTargetTest, GroupChoosesTheDefaultDepthBufferOrMakesOne) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    // Made before the table so that it has the colour buffer's size. Whether it counts as
    // compatible is still answered by the renderer's switch, which lets a row reject it without
    // changing any size.
    spRenderer->m_spDefaultDepth =
        NiDepthStencilBuffer::Create(640, 480, spRenderer, &DEPTH_FORMAT);
    Ni2DBufferPtr spColor = MakeColorBuffer(640, 480);
    enum Expect { DEFAULT, NEW, NONE };
    struct Case {
        const char* pcLabel;
        // The four flags: the caller wants the default, the caller allows a new buffer, the
        // renderer calls the default compatible, and the renderer has a default at all.
        bool bUseDefault;
        bool bCreate;
        bool bCompatible;
        bool bHasDefault;
        Expect eExpect;
    };
    // The default wins if it is wanted, present and compatible. Otherwise a new buffer is made if
    // that is allowed, and if not the group has none. IncompatibleDefaultMakesOne, for example,
    // wants the default, fails on compatibility, and ends with a new buffer because bCreate is
    // true.
    const Case akCases[] = {
        {"CompatibleDefault", true, true, true, true, DEFAULT},
        {"IncompatibleDefaultMakesOne", true, true, false, true, NEW},
        {"IncompatibleDefaultWithoutCreate", true, false, false, true, NONE},
        {"NoDefaultMakesOne", true, true, true, false, NEW},
        {"DefaultNotWanted", false, true, true, true, NEW},
        {"NeitherWanted", false, false, true, true, NONE},
    };
    // Keeps the default alive while a row takes it away from the renderer, so later rows can put
    // it back. It also keeps its address in use, so a new buffer cannot be mistaken for it.
    NiDepthStencilBufferPtr spDefault = spRenderer->m_spDefaultDepth;
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        spRenderer->m_bCompatible = kCase.bCompatible;
        spRenderer->m_spDefaultDepth = kCase.bHasDefault ? spDefault : nullptr;
        NiRenderTargetGroupPtr spGroup =
            NiRenderTargetGroup::Create(spColor, spRenderer, kCase.bUseDefault, kCase.bCreate);
        // Ending without a depth buffer is no failure: the group is made in all rows.
        ASSERT_NE(spGroup, nullptr);
        EXPECT_EQ(spGroup->GetBuffer(0), spColor);
        NiDepthStencilBuffer* pkDepth = spGroup->GetDepthStencilBuffer();
        switch (kCase.eExpect) {
        case DEFAULT:
            EXPECT_EQ(pkDepth, spDefault);
            break;
        case NEW:
            ASSERT_NE(pkDepth, nullptr);
            EXPECT_NE(pkDepth, spDefault);
            // The new buffer takes its size from the colour buffer, as no size is passed in.
            EXPECT_EQ(pkDepth->GetWidth(), 640u);
            break;
        case NONE:
            EXPECT_EQ(pkDepth, nullptr);
            break;
        }
    }
    EXPECT_EQ(NiRenderTargetGroup::Create(spColor, nullptr, true, true), nullptr);
    EXPECT_EQ(NiRenderTargetGroup::Create(nullptr, spRenderer, true, true), nullptr);
}

TEST_F(NiRenderTargetTest, ChangingABufferDropsTheGroupsRendererData) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(2, spRenderer);
    ASSERT_NE(spGroup, nullptr);
    Ni2DBufferPtr spColor = MakeColorBuffer(8, 8);

    // A plain pointer, because the group takes over the object and deletes it. The test must not
    // use pkData after the group drops it.
    TestGroupData* pkData = new TestGroupData;
    spGroup->SetRendererData(pkData);
    EXPECT_EQ(spGroup->GetRendererData(), pkData);
    // Setting the same object again must leave it alive. If the group deleted its old data without
    // comparing the two pointers, it would be left holding a deleted object, and the live count
    // would be 0.
    spGroup->SetRendererData(pkData);
    EXPECT_EQ(TestGroupData::ms_iLive, 1);
    // Changing a slot deletes the data, so renderer data has to be set again after the buffers of
    // a group change.
    spGroup->SetBuffer(spColor, 0);
    EXPECT_EQ(spGroup->GetRendererData(), nullptr);
    EXPECT_EQ(TestGroupData::ms_iLive, 0);

    // Even a refused slot drops the data first.
    spGroup->SetRendererData(new TestGroupData);
    // The group has 2 slots, so index 3 is refused, yet the data is gone. A false result does not
    // mean that the group is unchanged.
    EXPECT_FALSE(spGroup->SetBuffer(spColor, 3));
    EXPECT_EQ(TestGroupData::ms_iLive, 0);

    spGroup->SetRendererData(new TestGroupData);
    // Setting null where there was no depth buffer still succeeds and still drops the data.
    EXPECT_TRUE(spGroup->SetDepthStencilBuffer(nullptr));
    EXPECT_EQ(TestGroupData::ms_iLive, 0);

    spGroup->SetRendererData(new TestGroupData);
    // Replacing the data deletes the object before it, leaving one alive and not two.
    spGroup->SetRendererData(new TestGroupData);
    EXPECT_EQ(TestGroupData::ms_iLive, 1);
    // The destruction of the group deletes the last data object and releases the colour buffer.
    spGroup = nullptr;
    EXPECT_EQ(TestGroupData::ms_iLive, 0);
    EXPECT_EQ(spColor->GetRefCount(), 1u);
}

} // namespace
