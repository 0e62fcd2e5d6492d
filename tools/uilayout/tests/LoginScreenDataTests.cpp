// The login screen's interface data: every node of its three layouts with its rectangle and a
// texture of its slot's size, and the world-name atlas laid out in cells of 100 x 150.

#include <gtest/gtest.h>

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
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

class LoginScreenDataTest : public LayoutDataTest {
protected:
    bool WriteData(const std::string& root, std::string& error) override {
        // This one writer fills the folder for both tests below, so it has to bring the layouts,
        // their textures and the world-name atlas.
        return WriteLoginScreenData(root, error);
    }
};

} // namespace

TEST_F(LoginScreenDataTest, EveryNodeLoadsWithItsRectangleOnATextureOfItsSlotsSize) {
    for (const char* file :
         {kLoginInputPanelLayoutFile, kLoginServerListLayoutFile, kLoginExitLayoutFile}) {
        std::size_t count = 0;
        // The lookup returns the file's node table and sets count to its length, which bounds the
        // loop below.
        const UiLayoutNode* nodes = GetLoginScreenNodes(file, count);
        ASSERT_NE(nodes, nullptr) << file;
        NiNodePtr root;
        ASSERT_TRUE(KtLayout::LoadNif((std::string(GetMenuDir()) + file).c_str(), root, nullptr))
            << file;
        for (std::size_t i = 0; i < count; i++) {
            const UiLayoutNode& node = nodes[i];
            SCOPED_TRACE(std::string(file) + " " + node.name);
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(KtLayout::GetSceneNodeRect(root, node.name, x, y, w, h));
            EXPECT_EQ(x, node.rect.x);
            EXPECT_EQ(y, node.rect.y);
            EXPECT_EQ(w, node.rect.width);
            EXPECT_EQ(h, node.rect.height);
            NiGeometry* geometry = NiDynamicCast<NiGeometry>(root->FindObjectByName(node.name));
            ASSERT_NE(geometry, nullptr);
            auto* texturing =
                static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            ASSERT_NE(texturing, nullptr);
            auto* texture = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
            ASSERT_NE(texture, nullptr);
            texture->LoadPixelDataFromFile();
            ASSERT_NE(texture->GetSourcePixelData(), nullptr) << texture->GetPlatformFilename();
            // The expected size is looked up by each node's own slot, so nodes of one layout may
            // sit on textures of different sizes. A slot unknown to the lookup ends the test
            // before the sizes are read.
            const UiSlotTexture* slot = FindLoginScreenTexture(node.textureSlot);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(texture->GetSourcePixelData()->GetWidth(), slot->width);
            EXPECT_EQ(texture->GetSourcePixelData()->GetHeight(), slot->height);
        }
    }
    // The count starts at a value other than 0, so the 0 expected below can only have been set by
    // the call for the unknown file.
    std::size_t count = 7;
    EXPECT_EQ(GetLoginScreenNodes("Account\\Other.nif", count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(LoginScreenDataTest, TheAtlasHoldsEachWorldsThreePicturesInItsCell) {
    NiSourceTexture* atlas = GetSlotTexture(kWorldNameAtlas.slot);
    ASSERT_NE(atlas, nullptr);
    NiPixelData* pixels = atlas->GetSourcePixelData();
    ASSERT_NE(pixels, nullptr);
    // The exact size guards the pixel reads below, which do no bounds check of their own. 400 x
    // 600 makes four columns of 100 and four rows of 150, room for 16 worlds.
    ASSERT_EQ(pixels->GetWidth(), 400u);
    ASSERT_EQ(pixels->GetHeight(), 600u);
    // The first cell, one inside and the last. World 5 lies in column 1 and row 1, so its cell
    // starts at (100, 150); world 15 starts at (300, 450).
    for (std::uint32_t world : {0u, 5u, 15u}) {
        const std::int32_t left = static_cast<std::int32_t>(100 * (world % 4));
        const std::int32_t top = static_cast<std::int32_t>(150 * (world / 4));
        // The three samples share a column and lie 50 rows apart. For world 5 they are (149, 179),
        // (149, 229) and (149, 279).
        const UiTextureColour normal = PixelOf(*pixels, left + 49, top + 11 + 18);
        const UiTextureColour over = PixelOf(*pixels, left + 49, top + 61 + 18);
        const UiTextureColour click = PixelOf(*pixels, left + 49, top + 111 + 18);
        EXPECT_TRUE(SameColour(normal, WorldNameColour(world))) << world;
        // Only the normal picture has a known colour to match. The other two need only differ from
        // it and are not compared with each other.
        EXPECT_FALSE(SameColour(over, normal)) << world;
        EXPECT_FALSE(SameColour(click, normal)) << world;
        // Between the pictures and right of them: nothing.
        EXPECT_TRUE(SameColour(PixelOf(*pixels, left + 49, top + 5), {0, 0, 0})) << world;
        // Column 98 is still inside the 100 wide cell, so this looks at the cell's own right
        // margin and not at the next world's.
        EXPECT_TRUE(SameColour(PixelOf(*pixels, left + 98, top + 20), {0, 0, 0})) << world;
    }
    // The loop compares the atlas with WorldNameColour itself, so it would also pass if that
    // function gave every world one colour. This check rules that out for two neighbours.
    EXPECT_FALSE(SameColour(WorldNameColour(5), WorldNameColour(6)));
}
