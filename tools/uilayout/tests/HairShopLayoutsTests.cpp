// The hair shop's interface data: every node of its two layouts with its rectangle and a
// texture of its slot's size, and the parts lying in their windows apart.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
#include "tools/uilayout/HairShopLayouts.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

// Both writers run while the base fixture starts its libraries, before the client's folders point
// at the temporary folder and before the full image converter is installed.
class HairShopLayoutsTest : public LayoutDataTest {
protected:
    bool WriteData(const std::string& root, std::string& error) override {
        // The layouts are written only once the slot textures succeeded, so the message the base
        // fixture prints comes from the first writer that failed.
        return WriteUiSlotTextures(root, error) && WriteHairShopLayouts(root, error);
    }
};

// Compares the file name by its characters, since == on two const char pointers would compare
// addresses. Any name other than the shop panel's is looked up in the window's table, and file
// must not be null. The result is null when the table has no node of that name.
const UiLayoutNode* FindNode(const char* file, const char* name) {
    return std::string(file) == kShopPanelLayoutFile
               ? FindUiLayoutNode(kShopPanelNodes, kShopPanelNodeCount, name)
               : FindUiLayoutNode(kHairShopWinNodes, kHairShopWinNodeCount, name);
}

} // namespace

TEST_F(HairShopLayoutsTest, EveryNodeLoadsWithItsRectangleOnATextureOfItsSlotsSize) {
    const struct {
        const char* file;
        const UiLayoutNode* nodes;
        std::size_t count;
    } layouts[] = {{kShopPanelLayoutFile, kShopPanelNodes, kShopPanelNodeCount},
                   {kHairShopWinLayoutFile, kHairShopWinNodes, kHairShopWinNodeCount}};
    for (const auto& layout : layouts) {
        NiNodePtr root;
        // The menu folder and the file name are joined as they stand, with no separator added. A
        // layout that fails to load ends the whole test, so the layouts after it are not looked
        // at.
        ASSERT_TRUE(
            KtLayout::LoadNif((std::string(GetMenuDir()) + layout.file).c_str(), root, nullptr))
            << layout.file;
        for (std::size_t i = 0; i < layout.count; i++) {
            const UiLayoutNode& node = layout.nodes[i];
            // The checks below print only numbers, so the trace adds the file and the node to each
            // failure of this pass.
            SCOPED_TRACE(std::string(layout.file) + " " + node.name);
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(KtLayout::GetSceneNodeRect(root, node.name, x, y, w, h));
            EXPECT_EQ(x, node.rect.x);
            EXPECT_EQ(y, node.rect.y);
            EXPECT_EQ(w, node.rect.width);
            EXPECT_EQ(h, node.rect.height);
            NiGeometry* geometry = NiDynamicCast<NiGeometry>(root->FindObjectByName(node.name));
            ASSERT_NE(geometry, nullptr);
            // The cast is unchecked and rests on the TEXTURING key, which selects the property of
            // that type.
            auto* texturing =
                static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            ASSERT_NE(texturing, nullptr);
            auto* texture = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
            ASSERT_NE(texture, nullptr);
            // The pixels are loaded explicitly, so a texture file that can't be read ends the test
            // below with its name.
            texture->LoadPixelDataFromFile();
            ASSERT_NE(texture->GetSourcePixelData(), nullptr) << texture->GetPlatformFilename();
            // A node on the skin slot is measured against the skin texture and a node on any other
            // slot against the main interface texture. A layout that takes up a third slot needs
            // its own case here.
            const UiSlotTexture& slot =
                node.textureSlot == kHairShopSkinSlot ? kSkinTexture : kMainInterfaceTexture;
            EXPECT_EQ(texture->GetSourcePixelData()->GetWidth(), slot.width);
            EXPECT_EQ(texture->GetSourcePixelData()->GetHeight(), slot.height);
        }
    }
}

TEST_F(HairShopLayoutsTest, TheWindowsNodesAreThereAndLieInTheirFrames) {
    // The names are spelled out instead of taken from the node table, so a node dropped or renamed
    // there fails the lookup below.
    std::vector<std::string> kShopNames = {
        "Panel01",           "Panel03",          "Theme",           "WinTitle01",
        "WinTitle02",        "Shape_Tab01_On",   "Shape_Tab02_On",  "Shape_Tab03_On",
        "Shape_Tab04_Click", "Shape_Tab04_Over", "Shape_Tab04_Off", "Shape_Tab01_Off",
        "Shape_Tab02_Off",   "Shape_Tab03_Off",  "Shape_Tab04_Nor", "Color_Tab01_Off",
        "Color_Tab01_On",    "Color_Tab02_Off",  "Color_Tab02_On",  "Color_Tab03_Off",
        "Color_Tab03_On",    "ColumnBarNor",     "ColumnBarClick",  "ColumnBarOver",
        "Column01",          "TextBox"};
    for (std::uint32_t i = 1; i <= kHairShopWinSlotCount; i++) {
        char name[16];
        // Slots count from 1 with at least two digits: 1 gives IconSlot01 and 12 gives IconSlot12.
        // The buffer holds the eight letters, up to seven digits and the closing zero.
        std::snprintf(name, sizeof(name), "IconSlot%02u", i);
        kShopNames.push_back(name);
    }
    for (const std::string& name : kShopNames) {
        const UiLayoutNode* node = FindNode(kHairShopWinLayoutFile, name.c_str());
        ASSERT_NE(node, nullptr) << name;
        // Within lets edges coincide, so a node may end exactly on the panel's border but not one
        // pixel past it.
        EXPECT_TRUE(Within(node->rect, kHairShopWinPanelRect)) << name;
    }
    for (const char* name : {"Frame", "TextPanel", "Plane01", "PrePageNor", "PrePageClick",
                             "PrePageOver", "CreatCharNor", "CreatCharClick", "CreatCharOver",
                             "StartNor", "StartClick", "StartOver"}) {
        const UiLayoutNode* node = FindNode(kShopPanelLayoutFile, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_TRUE(Within(node->rect, kShopPanelFrameRect)) << name;
    }
}

TEST_F(HairShopLayoutsTest, ButtonsTabsAndSlotsLieApart) {
    const std::vector<UiLayoutRect> panelParts = {kShopPanelTextRect, kShopPanelBuyRect,
                                                  kShopPanelRestoreRect, kShopPanelLeaveRect};
    std::vector<UiLayoutRect> shopParts(std::begin(kHairShopWinTabRects),
                                        std::end(kHairShopWinTabRects));
    shopParts.insert(shopParts.end(), std::begin(kHairShopWinColorTabRects),
                     std::end(kHairShopWinColorTabRects));
    shopParts.push_back(kHairShopWinTextBoxRect);
    shopParts.push_back(kHairShopWinTitle1Rect);
    shopParts.push_back(kHairShopWinTitle2Rect);
    for (std::uint32_t i = 1; i <= kHairShopWinSlotCount; i++) {
        char name[16];
        std::snprintf(name, sizeof(name), "IconSlot%02u", i);
        // The slots' rectangles come from the node table, while the other parts in this list come
        // from their own constants.
        shopParts.push_back(FindNode(kHairShopWinLayoutFile, name)->rect);
    }
    // The two lists are checked separately, so a part of the shop panel may cover the same
    // coordinates as a part of the window.
    const std::vector<UiLayoutRect>* const lists[] = {&panelParts, &shopParts};
    for (const std::vector<UiLayoutRect>* parts : lists) {
        for (std::size_t i = 0; i < parts->size(); i++) {
            // Starting at i + 1 takes each pair once and never sets a part against itself, which
            // would count as an overlap. Parts that only touch are apart: one at x 0 with width 34
            // and one at x 34 share no pixel, as 34 < 34 is false.
            for (std::size_t j = i + 1; j < parts->size(); j++) {
                EXPECT_FALSE(Overlap((*parts)[i], (*parts)[j])) << i << " " << j;
            }
        }
    }
    // The list's row lies in the text box, and a slot holds the 32 x 32 button one pixel in.
    EXPECT_TRUE(Within(kHairShopWinRowRect, kHairShopWinTextBoxRect));
    const UiLayoutRect& slot = FindNode(kHairShopWinLayoutFile, "IconSlot01")->rect;
    // 34 is the button's 32 pixels plus one on either side. Only the first slot is measured.
    EXPECT_GE(slot.width, 34);
    EXPECT_GE(slot.height, 34);
}
