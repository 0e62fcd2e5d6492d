// The sign-up windows' layouts: every node of both files with its rectangle on a texture of
// slot 26's size, and the texture's looks at the parts the nodes show.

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
#include "tools/uilayout/SignUpLayouts.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

class SignUpLayoutsTest : public LayoutDataTest {
protected:
    bool WriteData(const std::string& root, std::string& error) override {
        // The slot textures are written only if the layouts succeeded; a failure of either makes
        // the base fixture stop with that writer's message.
        return WriteSignUpLayouts(root, error) && WriteUiSlotTextures(root, error);
    }
};

// Asks the tool's pixel function for the colour at the middle of a part; it does not read the
// texture file. The halves are whole-number divisions, so a part at x 4 with width 5 is sampled at
// x 6.
UiTextureColour CentreOf(const UiLayoutRect& part) {
    return SignUpTexturePixel(part.x + part.width / 2, part.y + part.height / 2);
}

} // namespace

TEST_F(SignUpLayoutsTest, EveryNodeLoadsWithItsRectangleOnTheSignUpTexture) {
    // The node counts are written out by hand, so adding or removing a node in either layout means
    // changing its number here too.
    const struct {
        const char* file;
        std::size_t count;
    } files[] = {{kSignUpButtonLayoutFile, 4}, {kSignUpNoticeLayoutFile, 6}};
    for (const auto& file : files) {
        std::size_t count = 0;
        const UiLayoutNode* nodes = GetSignUpLayoutNodes(file.file, count);
        ASSERT_NE(nodes, nullptr) << file.file;
        EXPECT_EQ(count, file.count) << file.file;
        NiNodePtr root;
        ASSERT_TRUE(
            KtLayout::LoadNif((std::string(GetMenuDir()) + file.file).c_str(), root, nullptr))
            << file.file;
        for (std::size_t i = 0; i < count; i++) {
            const UiLayoutNode& node = nodes[i];
            SCOPED_TRACE(std::string(file.file) + " " + node.name);
            // Both layouts draw from a single texture, which is why the size checks below use one
            // constant for every node.
            EXPECT_EQ(node.textureSlot, kSignUpTexture.slot);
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
            EXPECT_EQ(texture->GetSourcePixelData()->GetWidth(), kSignUpTexture.width);
            EXPECT_EQ(texture->GetSourcePixelData()->GetHeight(), kSignUpTexture.height);
        }
    }
    // Starts away from 0, so the 0 expected after the call shows that an unknown file resets the
    // count and does not just return null.
    std::size_t count = 3;
    EXPECT_EQ(GetSignUpLayoutNodes("Account\\Other.nif", count), nullptr);
    EXPECT_EQ(count, 0u);
    // A null file name is a valid question and gets the same null answer as an unknown one.
    EXPECT_EQ(GetSignUpLayoutNodes(nullptr, count), nullptr);
}

TEST_F(SignUpLayoutsTest, TheSlotTextureLoadsAndItsButtonLooksDiffer) {
    // Here the texture is fetched by its slot number, without going through a layout's node as the
    // test above does.
    NiSourceTexture* texture = GetSlotTexture(kSignUpTexture.slot);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetSourcePixelData(), nullptr);
    EXPECT_EQ(texture->GetSourcePixelData()->GetWidth(), 512u);

    // All three fields have the same type, so the compiler would not notice two parts swapped in a
    // row below; keep the order normal, click, over.
    const struct {
        UiLayoutRect normal;
        UiLayoutRect click;
        UiLayoutRect over;
    } buttons[] = {
        {kSignUpRegisterNormalPart, kSignUpRegisterClickPart, kSignUpRegisterOverPart},
        {kSignUpCloseNormalPart, kSignUpCloseClickPart, kSignUpCloseOverPart},
    };
    for (const auto& button : buttons) {
        // Each look is sampled at its centre and must match its colour exactly, so anything drawn
        // over the middle of a button part would fail here.
        EXPECT_TRUE(SameColour(CentreOf(button.normal), kSignUpNormalColour));
        EXPECT_TRUE(SameColour(CentreOf(button.click), kSignUpClickColour));
        EXPECT_TRUE(SameColour(CentreOf(button.over), kSignUpOverColour));
    }
    EXPECT_TRUE(SameColour(CentreOf(kSignUpNoticePagePart), kSignUpPageColour));
    EXPECT_TRUE(SameColour(CentreOf(kSignUpNoticeTitlePart), kSignUpTitleColour));
    // Two spots outside the named parts are checked by coordinate: one near the top left corner
    // that shows the frame's colour, and the last pixel of the top row, 511 in a texture 512 wide,
    // which must be black.
    EXPECT_TRUE(SameColour(SignUpTexturePixel(2, 2), kSignUpFrameColour));
    EXPECT_TRUE(SameColour(SignUpTexturePixel(511, 0), {0, 0, 0}));
}
