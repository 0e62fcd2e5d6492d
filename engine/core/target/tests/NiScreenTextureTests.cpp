/*
 * Checks a screen texture, which holds rectangles in pixels and draws them with the base texture
 * of a texturing property. The tests follow a rectangle from its integer fields through placement,
 * where it becomes four vertices with pixel positions and texture coordinates, and then through
 * the change flags, drawing, cloning, comparison and saving. Placement is tested both as a static
 * function on bare sizes and through a render target group, which supplies the size of buffer 0.
 * The drawing and destruction tests read the calls that a test renderer has recorded. The loading
 * tests build files byte by byte, so they can also hold counts and links that a normal save would
 * not produce.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/target/tests/TargetTestSupport.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"
#include "engine/core/texture/tests/TexturingTestSupport.h"

namespace {

using ScreenRect = NiScreenTexture::ScreenRect;
using ScreenVertex = NiScreenTexture::ScreenVertex;
using NiScreenTextureTest = TargetTest;

// The vertical value comes before the horizontal one in both position pairs, but width comes
// before height. A swapped pair still compiles, since the types match. The colour defaults to
// opaque white.
ScreenRect MakeRect(std::int16_t sTop, std::int16_t sLeft, std::uint16_t usWidth,
                    std::uint16_t usHeight, std::uint16_t usTexTop, std::uint16_t usTexLeft,
                    const NiColorRGBA& kColor = NiColorRGBA(1, 1, 1, 1)) {
    ScreenRect kRect;
    kRect.m_sPixTop = sTop;
    kRect.m_sPixLeft = sLeft;
    kRect.m_usPixWidth = usWidth;
    kRect.m_usPixHeight = usHeight;
    kRect.m_usTexTop = usTexTop;
    kRect.m_usTexLeft = usTexLeft;
    kRect.m_kColor = kColor;
    return kRect;
}

// One rectangle on a target with a texture, and where its top-left and bottom-right corners
// land (x, y, u, v).
struct PlacementCase {
    const char* pcLabel;
    ScreenRect kRect;
    // The target size is what positions wrap into. The texture size further down turns texels into
    // the 0 to 1 range.
    std::uint32_t uiTargetWidth;
    std::uint32_t uiTargetHeight;
    std::uint32_t uiTexWidth;
    std::uint32_t uiTexHeight;
    float afTopLeft[4];
    float afBottomRight[4];
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Without it, a failing case would be shown as raw bytes.
void PrintTo(const PlacementCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// The top-left corner is the position modulo the target size, brought into the range from 0, minus
// half a pixel. For top 700 and left -10 on 640 x 480, y is 700 - 480 - 0.5 = 219.5 and x is 640 -
// 10 - 0.5 = 629.5. The other corner adds the size without wrapping again, so x reaches 661.5,
// past the target's edge. Texture coordinates are texels over texture size: left 32 and width 16
// on a 64-wide texture give u from 0.5 to 0.75. For -32768 on a 3 x 7 target the remainders are 1
// and 6, hence 0.5 and 5.5.
const PlacementCase akPlacementCases[] = {
    {"Inside",
     MakeRect(10, 20, 32, 16, 0, 0),
     640,
     480,
     64,
     32,
     {19.5f, 9.5f, 0, 0},
     {51.5f, 25.5f, 0.5f, 0.5f}},
    {"LeftAndTopWrapIntoTheTarget",
     MakeRect(700, -10, 32, 8, 0, 0),
     640,
     480,
     64,
     64,
     {629.5f, 219.5f, 0, 0},
     {661.5f, 227.5f, 0.5f, 0.125f}},
    {"TexelOffset",
     MakeRect(0, 0, 16, 16, 8, 32),
     100,
     100,
     64,
     32,
     {-0.5f, -0.5f, 0.5f, 0.25f},
     {15.5f, 15.5f, 0.75f, 0.75f}},
    {"FarNegativeWrapsManyTimes",
     MakeRect(-32768, -32768, 1, 1, 0, 0),
     3,
     7,
     1,
     1,
     {0.5f, 5.5f, 0, 0},
     {1.5f, 6.5f, 1, 1}},
    {"ExactlyTheWidthWrapsToZero",
     MakeRect(480, 640, 4, 4, 0, 0),
     640,
     480,
     4,
     4,
     {-0.5f, -0.5f, 0, 0},
     {3.5f, 3.5f, 1, 1}},
    {"OnePixelTarget",
     MakeRect(12, -5, 2, 2, 0, 0),
     1,
     1,
     2,
     2,
     {-0.5f, -0.5f, 0, 0},
     {1.5f, 1.5f, 1, 1}},
};

// Derives from the plain GoogleTest base rather than TargetTest, because placement is a static
// function that needs just the rectangle and four sizes.
class NiScreenTexturePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(NiScreenTexturePlacement, CornersLandWhereTheRectangleSays) {
    const PlacementCase& kCase = GetParam();
    ScreenRect kRect = kCase.kRect;
    // Four different channel values replace the table's white, so a swapped or dropped channel
    // shows up in the vertex colours.
    kRect.m_kColor = NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f);
    ScreenVertex akVertices[4];
    // A fatal check, since after a refused placement the vertices would hold nothing worth
    // comparing.
    ASSERT_TRUE(NiScreenTexture::PlaceScreenRect(kRect, kCase.uiTargetWidth, kCase.uiTargetHeight,
                                                 kCase.uiTexWidth, kCase.uiTexHeight, akVertices));
    // Order: top-left, bottom-left, top-right, bottom-right.
    const float afX[4] = {kCase.afTopLeft[0], kCase.afTopLeft[0], kCase.afBottomRight[0],
                          kCase.afBottomRight[0]};
    // Y and v change between neighbouring vertices, while x and u change between the first pair
    // and the second. This is the vertex order of a triangle strip.
    const float afY[4] = {kCase.afTopLeft[1], kCase.afBottomRight[1], kCase.afTopLeft[1],
                          kCase.afBottomRight[1]};
    const float afU[4] = {kCase.afTopLeft[2], kCase.afTopLeft[2], kCase.afBottomRight[2],
                          kCase.afBottomRight[2]};
    const float afV[4] = {kCase.afTopLeft[3], kCase.afBottomRight[3], kCase.afTopLeft[3],
                          kCase.afBottomRight[3]};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        SCOPED_TRACE(ui);
        EXPECT_FLOAT_EQ(akVertices[ui].m_fX, afX[ui]);
        EXPECT_FLOAT_EQ(akVertices[ui].m_fY, afY[ui]);
        EXPECT_FLOAT_EQ(akVertices[ui].m_fU, afU[ui]);
        EXPECT_FLOAT_EQ(akVertices[ui].m_fV, afV[ui]);
        // The rectangle has a single colour, which must reach the four corners unchanged.
        EXPECT_EQ(akVertices[ui].m_kColor, kRect.m_kColor);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NiScreenTexturePlacement, ::testing::ValuesIn(akPlacementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& kInfo) {
                             // The label becomes part of the test's name, so GoogleTest needs it
                             // to be unique and made of letters and digits, without spaces.
                             return std::string(kInfo.param.pcLabel);
                         });

TEST(NiScreenTexturePlacementEdges, TargetOrTextureOfSizeZeroPlacesNothing) {
    // A side of 0 leaves nothing to wrap into: the placement ends at once.
    const ScreenRect kRect = MakeRect(-10, 700, 8, 8, 0, 0);
    // Each row is target width, target height, texture width, texture height. A zero target side
    // would make the wrap a division by zero, and a zero texture side would do the same to the
    // texture coordinates.
    const std::uint32_t auiSizes[][4] = {
        {0, 480, 64, 64}, {640, 0, 64, 64}, {0, 0, 64, 64}, {640, 480, 0, 64}, {640, 480, 64, 0}};
    for (const auto& auiSize : auiSizes) {
        ScreenVertex akVertices[4];
        // A marker value: if it is still there after the call, the refusal came before the first
        // vertex's x was written.
        akVertices[0].m_fX = 123.0f;
        EXPECT_FALSE(NiScreenTexture::PlaceScreenRect(kRect, auiSize[0], auiSize[1], auiSize[2],
                                                      auiSize[3], akVertices));
        EXPECT_EQ(akVertices[0].m_fX, 123.0f);
    }
}

// Supplies what GetScreenRectVertices needs one piece at a time and expects failure until the last
// is in place: a base texture, a group, and a buffer 0 with a size.
TEST_F(NiScreenTextureTest, VerticesComeFromBufferZeroAndTheBaseTexture) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiScreenTexturePtr spScreen = new NiScreenTexture;
    EXPECT_EQ(spScreen->AddNewScreenRect(700, -10, 32, 8, 0, 0), 0u);
    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(1, spRenderer);
    ScreenVertex akVertices[4];
    // No texture yet.
    EXPECT_FALSE(spScreen->GetScreenRectVertices(0, spGroup, akVertices));

    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // With this 64 x 32 texture the 32 x 8 rectangle spans u up to 32 / 64 = 0.5 and v up to 8 /
    // 32 = 0.25, as vertex 3 must show below.
    NiTexturePtr spTexture = new TestTexture(64, 32);
    spProperty->SetBaseTexture(spTexture);
    spScreen->SetTexturingProperty(spProperty);
    EXPECT_EQ(spScreen->GetTexture(), spTexture);
    // Buffer 0 is still empty: a target of size 0, nothing to place on.
    EXPECT_FALSE(spScreen->GetScreenRectVertices(0, spGroup, akVertices));
    EXPECT_FALSE(spScreen->GetScreenRectVertices(0, nullptr, akVertices));

    // The same group is used again, so its size has to be read at the time of the call and not
    // kept from an earlier one.
    spGroup->SetBuffer(Ni2DBuffer::Create(640, 480), 0);
    ASSERT_TRUE(spScreen->GetScreenRectVertices(0, spGroup, akVertices));
    EXPECT_FLOAT_EQ(akVertices[0].m_fX, 629.5f);
    EXPECT_FLOAT_EQ(akVertices[0].m_fY, 219.5f);
    EXPECT_FLOAT_EQ(akVertices[0].m_fU, 0.0f);
    EXPECT_FLOAT_EQ(akVertices[3].m_fU, 0.5f);
    EXPECT_FLOAT_EQ(akVertices[3].m_fV, 0.25f);
    // There is one rectangle, so index 1 is the first one past the end. It is refused even though
    // the texture and target are ready.
    EXPECT_FALSE(spScreen->GetScreenRectVertices(1, spGroup, akVertices));
}

// Follows the change flags through the edits. They gather until ClearChangeFlags, so the test
// clears them before each step whose own effect it wants to see.
TEST_F(NiScreenTextureTest, RectanglesAndPropertyMarkTheScreenTextureChanged) {
    NiScreenTexturePtr spScreen = new NiScreenTexture;
    EXPECT_EQ(spScreen->GetNumScreenRects(), 0u);
    EXPECT_EQ(spScreen->GetTexturingProperty(), nullptr);
    EXPECT_EQ(spScreen->GetChangeFlags(), 0u);
    EXPECT_EQ(spScreen->GetRendererData(), nullptr);
    EXPECT_EQ(spScreen->GetTexture(), nullptr);

    const NiColorRGBA kRed(1, 0, 0, 1);
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        // The return value is the new rectangle's index, which equals the count before the call.
        EXPECT_EQ(spScreen->AddNewScreenRect(static_cast<std::int16_t>(ui), 2, 3, 4, 5, 6, kRed),
                  ui);
    }
    EXPECT_EQ(spScreen->GetNumScreenRects(), 5u);
    EXPECT_EQ(spScreen->GetChangeFlags(), NiScreenTexture::EVERYTHING_MASK);
    EXPECT_TRUE(spScreen->GetScreenRect(3) == MakeRect(3, 2, 3, 4, 5, 6, kRed));
    // Reading past the end yields a default rectangle instead of failing, so a caller cannot tell
    // a bad index from a default entry by the result alone.
    EXPECT_TRUE(spScreen->GetScreenRect(5) == ScreenRect());

    spScreen->ClearChangeFlags();
    // Index 5 is one past the last. SetScreenRect does not grow the list, and a refused call
    // leaves the flags at 0.
    EXPECT_FALSE(spScreen->SetScreenRect(5, MakeRect(0, 0, 1, 1, 0, 0)));
    EXPECT_EQ(spScreen->GetChangeFlags(), 0u);
    EXPECT_TRUE(spScreen->SetScreenRect(1, MakeRect(9, 9, 1, 1, 0, 0)));
    EXPECT_EQ(spScreen->GetScreenRect(1).m_sPixTop, 9);
    EXPECT_EQ(spScreen->GetChangeFlags(), NiScreenTexture::EVERYTHING_MASK);

    spScreen->ClearChangeFlags();
    // A new property marks just the texture part, while a changed rectangle marks everything.
    spScreen->SetTexturingProperty(NiTexturingProperty::GetDefault());
    EXPECT_EQ(spScreen->GetChangeFlags(), NiScreenTexture::TEXTURE_MASK);
    // MarkAsChanged adds to the flags already set instead of replacing them.
    spScreen->MarkAsChanged(NiScreenTexture::COLOR_MASK);
    EXPECT_EQ(spScreen->GetChangeFlags(),
              NiScreenTexture::TEXTURE_MASK | NiScreenTexture::COLOR_MASK);
    spScreen->RemoveAllScreenRects();
    EXPECT_EQ(spScreen->GetNumScreenRects(), 0u);
}

// Draw reaches the renderer when a target group is in use within an open or off-screen frame. In
// the other states tried here it returns without a recorded call.
TEST_F(NiScreenTextureTest, DrawsOnlyInAFrameWithATargetGroupInUse) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(1, spRenderer);
    // The default group has to be set first, as BeginUsingDefaultRenderTargetGroup is called on
    // this renderer below.
    spRenderer->m_pkDefaultGroup = spGroup;
    NiScreenTexturePtr spScreen = new NiScreenTexture;

    spScreen->Draw(nullptr);
    spScreen->Draw(spRenderer);
    ASSERT_TRUE(spRenderer->BeginFrame());
    spScreen->Draw(spRenderer);
    EXPECT_TRUE(spRenderer->CallsOf("RenderScreenTexture").empty());

    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spScreen->Draw(spRenderer);
    // The record holds the object's address, so this checks both that there was one call and that
    // it was for this screen texture.
    EXPECT_EQ(spRenderer->CallsOf("RenderScreenTexture"), std::vector<const void*>{spScreen});
    ASSERT_TRUE(spRenderer->EndUsingRenderTargetGroup());
    // The frame is still open here but its group has been ended, so the count must stay at 1.
    spScreen->Draw(spRenderer);
    ASSERT_TRUE(spRenderer->EndFrame());
    ASSERT_TRUE(spRenderer->DisplayFrame());
    EXPECT_EQ(spRenderer->CallsOf("RenderScreenTexture").size(), 1u);

    // An off-screen frame draws as an open frame does.
    spRenderer->SetOffscreenFrame(true);
    // There is no BeginFrame before this: the off-screen setting alone stands in for the open
    // frame.
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spScreen->Draw(spRenderer);
    EXPECT_EQ(spRenderer->CallsOf("RenderScreenTexture").size(), 2u);
    ASSERT_TRUE(spRenderer->EndUsingRenderTargetGroup());
    spRenderer->SetOffscreenFrame(false);
}

TEST_F(NiScreenTextureTest, DestructionHasTheRendererDropItsGeometry) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    // The plain pointer keeps the address for the comparison after the object is gone. It must not
    // be dereferenced then.
    NiScreenTexture* pkScreen = new NiScreenTexture;
    NiScreenTexturePtr spScreen = pkScreen;
    // Drops the last reference, which runs the destructor. No renderer is passed in, so the object
    // has to find the current one itself.
    spScreen = nullptr;
    EXPECT_EQ(spRenderer->CallsOf("PurgeScreenTextureRendererData"),
              std::vector<const void*>{pkScreen});
    spRenderer = nullptr;
    // Without a renderer there is nothing to tell.
    spScreen = new NiScreenTexture;
    spScreen = nullptr;
}

// A screen texture with three rectangles and a property.
NiScreenTexturePtr MakeScreen(NiTexturingProperty* pkProperty) {
    NiScreenTexturePtr spScreen = new NiScreenTexture;
    spScreen->AddNewScreenRect(-5, 10, 64, 32, 1, 2, NiColorRGBA(0.5f, 0.25f, 1, 0.75f));
    spScreen->AddNewScreenRect(100, -200, 1, 2, 3, 4);
    // Puts most of the 16-bit fields at the ends of their ranges, so a save or load that narrows a
    // field or changes its sign alters the value.
    spScreen->AddNewScreenRect(32767, -32768, 65535, 0, 65535, 7, NiColorRGBA(0, 0, 0, 0));
    spScreen->SetTexturingProperty(pkProperty);
    return spScreen;
}

TEST_F(NiScreenTextureTest, CloneCopiesRectanglesAndSharesTheProperty) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    NiScreenTexturePtr spScreen = MakeScreen(spProperty);
    spScreen->ClearChangeFlags();
    // Leaves a single flag set, so the clone's flags can be told apart from both a cleared state
    // and the full mask that adding rectangles would leave.
    spScreen->MarkAsChanged(NiScreenTexture::COLOR_MASK);
    NiScreenTexturePtr spClone = NiDynamicCast<NiScreenTexture>(spScreen->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spScreen));
    // Compares pointers: the clone refers to the same property object, not to an equal copy.
    EXPECT_EQ(spClone->GetTexturingProperty(), spProperty);
    EXPECT_EQ(spClone->GetChangeFlags(), NiScreenTexture::COLOR_MASK);
    EXPECT_EQ(spClone->GetRendererData(), nullptr);
    // The clone's rectangles are its own.
    spClone->SetScreenRect(0, MakeRect(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(spClone->IsEqual(spScreen));
    EXPECT_EQ(spScreen->GetScreenRect(0).m_sPixTop, -5);
}

TEST_F(NiScreenTextureTest, ComparisonSeesRectanglesAndTheProperty) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // Each entry makes one change to a screen texture that starts out equal to its partner. A new
    // field that takes part in IsEqual needs an entry here.
    const std::function<void(NiScreenTexture&)> akChanges[] = {
        [](NiScreenTexture& k) { k.AddNewScreenRect(0, 0, 0, 0, 0, 0); },
        [](NiScreenTexture& k) { k.RemoveAllScreenRects(); },
        [](NiScreenTexture& k) {
            ScreenRect kRect = k.GetScreenRect(1);
            // The change is made on a copy, which takes effect once SetScreenRect stores it. Here
            // the texture's left edge goes from 4 to 5.
            kRect.m_usTexLeft++;
            k.SetScreenRect(1, kRect);
        },
        [](NiScreenTexture& k) {
            ScreenRect kRect = k.GetScreenRect(2);
            kRect.m_kColor.a = 1.0f;
            k.SetScreenRect(2, kRect);
        },
        [](NiScreenTexture& k) { k.SetTexturingProperty(nullptr); },
        [](NiScreenTexture& k) {
            NiTexturingPropertyPtr spOther = new NiTexturingProperty;
            // The apply mode is the one thing set on this property, so the comparison has to look
            // inside the property to see a difference.
            spOther->SetApplyMode(NiTexturingProperty::APPLY_DECAL);
            k.SetTexturingProperty(spOther);
        },
    };
    for (std::size_t ui = 0; ui < std::size(akChanges); ui++) {
        SCOPED_TRACE(ui);
        NiScreenTexturePtr spA = MakeScreen(spProperty);
        NiScreenTexturePtr spB = MakeScreen(spProperty);
        // Makes sure the pair is equal before the change. Otherwise the two checks after it could
        // pass for another reason.
        ASSERT_TRUE(spA->IsEqual(spB));
        akChanges[ui](*spB);
        EXPECT_FALSE(spA->IsEqual(spB));
        EXPECT_FALSE(spB->IsEqual(spA));
    }
    // Equal properties need not be the same object; the change flags are not compared.
    NiScreenTexturePtr spA = MakeScreen(spProperty);
    NiScreenTexturePtr spB = MakeScreen(NiTexturingProperty::GetDefault());
    spB->ClearChangeFlags();
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_TRUE(MakeScreen(nullptr)->IsEqual(MakeScreen(nullptr)));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    EXPECT_FALSE(spA->IsEqual(spProperty));
}

TEST_F(NiScreenTextureTest, RoundTripKeepsRectanglesAndLinksTheProperty) {
    // Preloading is a global setting, so its value is kept here and put back after the block, once
    // the stream and textures made inside have been released.
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    {
        NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
        spProperty->SetBaseTexture(
            NiSourceTexture::Create("screen.dds", NiSourceTexture::GetDefaultFormatPrefs()));
        NiScreenTexturePtr spScreen = MakeScreen(spProperty);
        // The loaded objects are used through plain pointers below, so the stream stays in scope
        // for as long as they are read.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spScreen))) << kStream.GetErrorText();
        NiScreenTexture* pkLoaded = NiDynamicCast<NiScreenTexture>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        // Equality is checked from both sides, since IsEqual is a method of one object and could
        // miss something the other one holds.
        EXPECT_TRUE(pkLoaded->IsEqual(spScreen));
        EXPECT_TRUE(spScreen->IsEqual(pkLoaded));
        ASSERT_NE(pkLoaded->GetTexturingProperty(), nullptr);
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(pkLoaded->GetTexture());
        ASSERT_NE(pkTexture, nullptr);
        EXPECT_STREQ(pkTexture->GetFileName(), "screen.dds");
        EXPECT_EQ(pkLoaded->GetScreenRect(2).m_sPixLeft, -32768);
        EXPECT_EQ(pkLoaded->GetScreenRect(2).m_usPixWidth, 65535);
        // A loaded screen texture has no changes of its own; the renderer builds it anyway,
        // having no geometry for it yet.
        EXPECT_EQ(pkLoaded->GetChangeFlags(), 0u);
    }
    NiSourceTexture::SetUsePreloading(bPreload);
}

// A file of the given version with a texturing property (object 0) and a screen texture
// (object 1) that links it, with its rectangle count and rectangles as given.
ByteBuilder BuildScreenFile(std::uint32_t uiVersion, std::uint32_t uiCount,
                            std::uint32_t uiWrittenRects, std::uint32_t uiPropertyLink) {
    // The count in the file and the number of rectangles written are separate arguments, so a test
    // can make them disagree. The property link is written as given, valid or not.
    PropertyFile kFile(uiVersion, {"NiTexturingProperty", "NiScreenTexture"});
    ByteBuilder& kBytes = kFile.BeginProperty(0, "Tex", 0);
    kBytes.U32(0).U32(0);
    // The two objects follow each other without a gap, so a field missing or added here would
    // shift the bytes read for the screen texture.
    if (uiVersion >= NiTexturingProperty::SHADER_MAP_VERSION) {
        kBytes.U32(0);
    }
    if (uiVersion < NiStreamVersion(5, 0, 0, 1)) {
        kBytes.SizedText("NiScreenTexture");
    }
    if (uiVersion >= NiStreamVersion(5, 0, 0, 6) && uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
    kBytes.U32(uiCount);
    for (std::uint32_t ui = 0; ui < uiWrittenRects; ui++) {
        // Signed fields are written as their 16-bit patterns: rectangle 1 has top -3 - 1 = -4,
        // stored as 0xFFFC, and left 0xFFF0 reads back as -16. Six 16-bit fields and four floats
        // make 28 bytes per rectangle.
        kBytes.U16(static_cast<std::uint16_t>(-3 - static_cast<int>(ui)))
            .U16(0xFFF0)
            .U16(16)
            .U16(8)
            .U16(static_cast<std::uint16_t>(ui))
            .U16(2);
        // The alpha is the rectangle's index, which together with top and texture top tells one
        // rectangle from the next.
        kBytes.Float(1.0f).Float(0.5f).Float(0.25f).Float(static_cast<float>(ui));
    }
    kBytes.U32(uiPropertyLink);
    return kFile.Finish({0, 1});
}

TEST_F(NiScreenTextureTest, FilesOfEveryVersionLoadTheRectangles) {
    // One version for each way the builder lays out the start of the second object: with the class
    // name, with the extra word, and with neither.
    const std::uint32_t auiVersions[] = {NiStreamVersion(4, 2, 1, 0), NiStreamVersion(10, 0, 1, 0),
                                         NiStreamVersion(20, 0, 0, 4)};
    for (std::uint32_t uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        const ByteBuilder kBytes = BuildScreenFile(uiVersion, 2, 2, 0);
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                 static_cast<std::uint32_t>(kBytes.Size())))
            << kStream.GetErrorText();
        NiScreenTexture* pkScreen = NiDynamicCast<NiScreenTexture>(kStream.GetObjectAt(1));
        ASSERT_NE(pkScreen, nullptr);
        EXPECT_EQ(pkScreen->GetTexturingProperty(), kStream.GetObjectAt(0));
        ASSERT_EQ(pkScreen->GetNumScreenRects(), 2u);
        // The second rectangle is the one examined, because its values are right only if the first
        // was read at its exact size.
        const ScreenRect kRect = pkScreen->GetScreenRect(1);
        EXPECT_EQ(kRect.m_sPixTop, -4);
        EXPECT_EQ(kRect.m_sPixLeft, -16);
        EXPECT_EQ(kRect.m_usPixWidth, 16);
        EXPECT_EQ(kRect.m_usPixHeight, 8);
        EXPECT_EQ(kRect.m_usTexTop, 1);
        EXPECT_EQ(kRect.m_usTexLeft, 2);
        EXPECT_EQ(kRect.m_kColor, NiColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));

        // Cuts the file at each length from 0 to one byte short. Every prefix has to fail, so a
        // missing tail may not be taken as empty or default data.
        for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
            NiObjectStream kShort;
            EXPECT_FALSE(kShort.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                     static_cast<std::uint32_t>(uiSize)))
                << uiSize;
        }
    }
}

TEST_F(NiScreenTextureTest, BadCountsAndLinksFailTheLoad) {
    struct Case {
        const char* pcLabel;
        std::uint32_t uiCount;
        std::uint32_t uiWritten;
        std::uint32_t uiLink;
    };
    // With a count of 3 and two rectangles written, the reader runs into the link and then out of
    // bytes. A count of 0xFFFFFFFF at 28 bytes each exceeds both the file and 32-bit arithmetic.
    // Link 1 exists but is the screen texture itself, not a texturing property, and link 2 is past
    // the two objects, 0 and 1.
    const Case akCases[] = {
        {"CountPastTheInput", 3, 2, 0},
        {"CountAllBitsSet", 0xFFFFFFFF, 1, 0},
        {"LinkToItself", 1, 1, 1},
        {"LinkPastTheObjects", 1, 1, 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        const ByteBuilder kBytes = BuildScreenFile(NiStreamVersion(20, 0, 0, 4), kCase.uiCount,
                                                   kCase.uiWritten, kCase.uiLink);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                  static_cast<std::uint32_t>(kBytes.Size())));
    }
    // No property at all is fine.
    const ByteBuilder kBytes = BuildScreenFile(NiStreamVersion(20, 0, 0, 4), 0, 0, NULL_LINK);
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                             static_cast<std::uint32_t>(kBytes.Size())));
    NiScreenTexture* pkScreen = NiDynamicCast<NiScreenTexture>(kStream.GetObjectAt(1));
    ASSERT_NE(pkScreen, nullptr);
    // A null link loads as a null property, and a count of 0 gives an empty list. Neither counts
    // as an error.
    EXPECT_EQ(pkScreen->GetTexturingProperty(), nullptr);
    EXPECT_EQ(pkScreen->GetNumScreenRects(), 0u);
}

} // namespace
