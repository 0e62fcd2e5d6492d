// The layouts of character creation's windows and shared texture 5: every node the windows
// read loads with its rectangle and a texture that resolves to the right sheet and part, the
// parts of each layout lie inside its panel apart from each other, and texture 5 is what
// GetSlotTexture finds.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/CharCreateLayouts.h"
#include "tools/uilayout/UiData.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

// Supplies the data for the shared layout fixture; the tests below read it back through the
// client's own loading functions.
class CharCreateLayoutsTest : public LayoutDataTest {
protected:
    // All interface data is written, not just the creation layouts, because their nodes also name
    // the main interface sheet, which comes from the slot texture writer.
    bool WriteData(const std::string& root, std::string& error) override {
        return WriteUiData(root, error);
    }
};

// One layout file with the table it was written from. The table is borrowed, and its count has to
// travel along because a pointer does not know the array's length.
struct Layout {
    const char* file;
    const UiLayoutNode* nodes;
    std::size_t count;
};
// A layout added here is covered by the node test below without further code, as long as its nodes
// lie on texture 5 or on the main interface sheet, the two sheets that test knows.
constexpr Layout kLayouts[] = {
    {kCreatPanelLayoutFile, kCreatPanelNodes, kCreatPanelNodeCount},
    {kCreatTurnButtonLayoutFile, kCreatTurnButtonNodes, kCreatTurnButtonNodeCount},
    {kCreatCharInfoLayoutFile, kCreatCharInfoNodes, kCreatCharInfoNodeCount},
};

} // namespace

// Reads each layout file back and compares every node with its table entry, first the rectangle,
// then the texture it leads to. A failed ASSERT ends the whole test, so later nodes and layouts
// are then not looked at.
TEST_F(CharCreateLayoutsTest, EveryNodeLoadsWithItsRectangleAndItsSheetsPart) {
    for (const Layout& layout : kLayouts) {
        NiNodePtr root;
        ASSERT_TRUE(
            KtLayout::LoadNif((std::string(GetMenuDir()) + layout.file).c_str(), root, nullptr))
            << layout.file;
        for (std::size_t i = 0; i < layout.count; i++) {
            const UiLayoutNode& node = layout.nodes[i];
            // Adds the layout's file and the node's name to every failure in this pass, since the
            // checks below print bare numbers.
            SCOPED_TRACE(std::string(layout.file) + " " + node.name);
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            // The file holds corners, not sizes, so this checks the way back as well. A node at
            // {10, 20, 30, 40} is written with corners (10, 20) and (40, 60) and has to be read as
            // x 10, y 20, w 30, h 40.
            ASSERT_TRUE(KtLayout::GetSceneNodeRect(root, node.name, x, y, w, h));
            EXPECT_EQ(x, node.rect.x);
            EXPECT_EQ(y, node.rect.y);
            EXPECT_EQ(w, node.rect.width);
            EXPECT_EQ(h, node.rect.height);

            auto* geometry = NiDynamicCast<NiGeometry>(root->FindObjectByName(node.name));
            ASSERT_NE(geometry, nullptr);
            // The plain cast relies on the property having been asked for by its type; a shape
            // without one gives null, which the next check catches.
            auto* texturing =
                static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            ASSERT_NE(texturing, nullptr);
            auto* texture = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
            ASSERT_NE(texture, nullptr);
            // The layout holds only the texture's file name, so the pixels are fetched explicitly.
            // This is what proves that the relative name leads from the layout's folder to a real
            // file; the message below shows the name that was tried.
            texture->LoadPixelDataFromFile();
            NiPixelData* pixels = texture->GetSourcePixelData();
            ASSERT_NE(pixels, nullptr) << texture->GetPlatformFilename();
            // Any slot other than texture 5's is taken to be the main interface sheet, so a node
            // on a third sheet would fail the checks below.
            const bool slot5 = node.textureSlot == kCharCreateTexture.slot;
            const UiSlotTexture& sheet = slot5 ? kCharCreateTexture : kMainInterfaceTexture;
            // The size is settled before a pixel is read, so that the sample point, which lies
            // within the expected sheet, also lies within the loaded picture.
            ASSERT_EQ(pixels->GetWidth(), sheet.width);
            ASSERT_EQ(pixels->GetHeight(), sheet.height);
            // The middle of the part is sampled because it is clear of the thin edges drawn around
            // panels and buttons. A part {0, 0, 16, 4} is sampled at (8, 2).
            const std::int32_t cx = node.textureRect.x + node.textureRect.width / 2;
            const std::int32_t cy = node.textureRect.y + node.textureRect.height / 2;
            // The expected colour is asked of the pixel functions, so a change of palette needs no
            // change here.
            const UiTextureColour expected =
                slot5 ? CharCreateTexturePixel(cx, cy) : UiSlotTexturePixel(sheet, cx, cy);
            EXPECT_TRUE(SameColour(PixelOf(*pixels, cx, cy), expected));
        }
    }
}

// Looks texture 5 up by its slot number, as the windows do, and then checks that its parts can be
// told apart. The node test above depends on that: with two parts of one colour, a node showing
// the wrong part could still pass.
TEST_F(CharCreateLayoutsTest, TextureFiveIsTheSlotTextureTheWindowsFind) {
    NiTexture* texture = GetSlotTexture(kCharCreateTexture.slot);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), kCharCreateTexture.width);
    EXPECT_EQ(texture->GetHeight(), kCharCreateTexture.height);
    // Its parts differ from each other and from the black rest.
    const UiLayoutRect parts[] = {kCharCreateInfoPanelPart,  kCharCreateArrowNormalPart,
                                  kCharCreateArrowClickPart, kCharCreateArrowOverPart,
                                  kCharCreateTurnNormalPart, kCharCreateTurnClickPart,
                                  kCharCreateFaceMaskPart,   kCharCreateFieldPart};
    // Starting j at i + 1 compares each pair once, 28 pairs for the eight parts.
    for (std::size_t i = 0; i < std::size(parts); i++) {
        const UiTextureColour a = CharCreateTexturePixel(parts[i].x + parts[i].width / 2,
                                                         parts[i].y + parts[i].height / 2);
        // A black part could not be told from the unpainted rest of the sheet.
        EXPECT_FALSE(SameColour(a, {0, 0, 0})) << i;
        for (std::size_t j = i + 1; j < std::size(parts); j++) {
            EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " " << j;
            const UiTextureColour b = CharCreateTexturePixel(parts[j].x + parts[j].width / 2,
                                                             parts[j].y + parts[j].height / 2);
            EXPECT_FALSE(SameColour(a, b)) << i << " " << j;
        }
    }
    // Pixel (255, 255) has to stay free of parts; (-1, 0) lies outside the texture and has to give
    // black too.
    EXPECT_TRUE(SameColour(CharCreateTexturePixel(255, 255), {0, 0, 0}));
    EXPECT_TRUE(SameColour(CharCreateTexturePixel(-1, 0), {0, 0, 0}));
}

TEST_F(CharCreateLayoutsTest, ThePartsLieInsideTheirPanelApart) {
    // The bottom panel fits a screen of 800 at x 10; its parts do not overlap.
    EXPECT_LE(kCreatPanelRect.width + 10, 800);
    // The text and the three buttons, all checked against the bottom panel in the loop below.
    const UiLayoutRect panelParts[] = {kCreatPanelTextRect, kCreatPanelOkRect,
                                       kCreatPanelCancelRect, kCreatPanelResetRect};
    // The information window's rows, arrows, mask and name field, each inside the panel, the
    // label 60 to the left of each row inside it too.
    const UiLayoutRect infoParts[] = {
        kCreatInfoSexRect,        kCreatInfoJobRect,         kCreatInfoHairRect,
        kCreatInfoColorRect,      kCreatInfoFaceRect,        kCreatInfoHairArrowLRect,
        kCreatInfoHairArrowRRect, kCreatInfoColorArrowLRect, kCreatInfoColorArrowRRect,
        kCreatInfoFaceArrowLRect, kCreatInfoFaceArrowRRect,  kCreatInfoFaceMaskRect,
        kCreatInfoNameRect};
    // Pointer and count let one loop serve arrays of different lengths, four parts in the bottom
    // panel and thirteen in the information window. A part is compared only with parts of its own
    // group.
    const struct {
        const UiLayoutRect* parts;
        std::size_t count;
        UiLayoutRect panel;
    } groups[] = {{panelParts, std::size(panelParts), kCreatPanelRect},
                  {infoParts, std::size(infoParts), kCreatInfoPanelRect}};
    // Each part has to lie within its panel, and each pair is tested once for overlap: 6 pairs in
    // the first group and 78 in the second. The printed indexes count within the group's own
    // array.
    for (const auto& group : groups) {
        for (std::size_t i = 0; i < group.count; i++) {
            EXPECT_TRUE(Within(group.parts[i], group.panel)) << i;
            for (std::size_t j = i + 1; j < group.count; j++) {
                EXPECT_FALSE(Overlap(group.parts[i], group.parts[j])) << i << " " << j;
            }
        }
    }
    // A row at x 60 puts its label at 0, the leftmost place that passes.
    for (const UiLayoutRect& row : {kCreatInfoSexRect, kCreatInfoNameRect}) {
        EXPECT_GE(row.x - 60, 0);
    }
    // The turn buttons have a layout of their own and belong to neither panel, so they are only
    // checked against each other.
    EXPECT_FALSE(Overlap(kCreatTurnLeftRect, kCreatTurnRightRect));
    // FindUiLayoutNode compares with strcmp, so this rules out just this exact lower-case
    // spelling; a node whose name differs in case would not be found by it.
    EXPECT_EQ(FindUiLayoutNode(kCreatCharInfoNodes, kCreatCharInfoNodeCount, "face_mask"), nullptr);
}
