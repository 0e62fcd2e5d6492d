/*
 * Writes the hair shop's scene into a temporary client folder and reads it back through the
 * client's own loaders. The base fixture calls the writer first and then points the client's
 * folders there, so the menu paths and the icon name used by the tests resolve inside that folder.
 * The tests cover the background scene's camera and named nodes, the property file, and the icon
 * atlas, whose pixels are compared with the colour function the tool exposes.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/HairShopScene.h"
#include "tools/uilayout/tests/LayoutDataTest.h"

namespace {

// The hair shop's scene written into the fixture's client folder.
class HairShopSceneTest : public LayoutDataTest {
protected:
    bool WriteData(const std::string& root, std::string& error) override {
        return WriteHairShopScene(root, error);
    }

    // MenuPath
    //   The menu folder joined with a file name as the client writes it.
    static std::string MenuPath(const char* pcName) { return JoinPath(GetMenuDir(), pcName); }
};

// FirstCamera
//   The first camera depth first at or under pkObject, as the client finds it; null when there
//   is none.
NiCamera* FirstCamera(NiAVObject* pkObject) {
    // The search hands its result back through this reference, so the null set here is what
    // remains when no camera is found.
    NiCamera* pkCamera = nullptr;
    KtLayout::FindFirstCamera(pkObject, pkCamera);
    return pkCamera;
}

TEST_F(HairShopSceneTest, TheBackgroundHoldsACameraThePreviewStandsAndTheGround) {
    // The smart pointer keeps the scene alive while the checks below use plain pointers into it.
    NiNodePtr spScene = KtLayout::LoadNifAll(MenuPath("\\shop\\HairShopBack.nif").c_str(), nullptr);
    ASSERT_TRUE(spScene);
    EXPECT_NE(FirstCamera(spScene), nullptr);
    for (const char* pcName : {"Avatar01", "Avatar_Face", "Object33"}) {
        // The name alone is not enough: an object of another type, such as a geometry, fails the
        // cast to NiNode.
        EXPECT_NE(NiDynamicCast<NiNode>(spScene->FindObjectByName(pcName)), nullptr) << pcName;
    }
}

TEST_F(HairShopSceneTest, ThePropertyFileReads) {
    // Only the loader's success is checked, not the values it read.
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(MenuPath("\\shop\\shop.conf").c_str()));
}

TEST_F(HairShopSceneTest, TheColourIconAtlasHoldsACellOfEachColour) {
    NiSourceTexture* pkTexture = LoadIconTexture("HairColor");
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetWidth(), kHairColorIconColumns * kHairColorIconCellSize);
    EXPECT_EQ(pkTexture->GetHeight(), kHairColorIconRows * kHairColorIconCellSize);
    NiPixelData* pkPixels = pkTexture->GetSourcePixelData();
    ASSERT_NE(pkPixels, nullptr);
    // 24 bits give 3 bytes and 32 bits give 4. With fewer than 3, p[2] below would belong to the
    // next pixel, so the test stops first.
    const std::uint32_t uiBytes = pkPixels->GetPixelFormat().GetBitsPerPixel() / 8;
    ASSERT_GE(uiBytes, 3u);
    for (std::uint32_t uiCell : {0u, 3u, 9u, 12u}) {
        // The middle of the cell, in red, green, blue order.
        const std::uint32_t x = uiCell % kHairColorIconColumns * kHairColorIconCellSize + 16;
        // Cells run row by row: the remainder by the column count gives the column, the quotient
        // the row. Cell 0 is sampled at (16, 16).
        const std::uint32_t y = uiCell / kHairColorIconColumns * kHairColorIconCellSize + 16;
        // The offset assumes that rows follow one another without padding: y full rows, then x
        // pixels, times the bytes of a pixel.
        const std::uint8_t* p = pkPixels->GetPixels() + (y * pkPixels->GetWidth() + x) * uiBytes;
        const std::uint32_t uiColour = HairColorIconColour(uiCell);
        // The expected colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0
        // to 7, so 0x112233 means 0x11, 0x22, 0x33.
        EXPECT_EQ(p[0], (uiColour >> 16) & 0xFF) << uiCell;
        EXPECT_EQ(p[1], (uiColour >> 8) & 0xFF) << uiCell;
        EXPECT_EQ(p[2], uiColour & 0xFF) << uiCell;
    }
}

} // namespace
