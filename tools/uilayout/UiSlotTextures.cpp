/*
 * Paints the slot textures from rules instead of stored pictures and writes them as TGA files.
 * WriteUiSlotTextures walks the texture table, and for each entry the encoder asks
 * UiSlotTexturePixel for every pixel, which hands the question to the painter of that slot. The
 * painters keep no state and look the pixel up in the rectangles the layouts cut from, so a moved
 * part is painted at its new place. Tests can ask the same function what colour a written file
 * should hold.
 */
#include "tools/uilayout/UiSlotTextures.h"

#include <vector>

#include "client/services/IconTextures.h"
#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/ActionWinLayout.h"
#include "tools/uilayout/AddFriendListLayout.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/SignUpLayouts.h"
#include "tools/uilayout/SpeechBubbleWinLayout.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

// The colour of sheet pixels that no part covers, and of pixels outside a texture.
constexpr UiTextureColour kBlack = {0, 0, 0};

// The right and bottom limits are excluded, so parts that touch share no pixel: {0, 0, 16, 4}
// covers x 0 to 15, and a part starting at x 16 is its clean neighbour.
bool Inside(const UiLayoutRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// OnEdge
//   Whether (x, y), inside r, lies within edge pixels of r's border.
bool OnEdge(const UiLayoutRect& r, std::int32_t x, std::int32_t y, std::int32_t edge) {
    // For the 32-pixel frame box with edge 7, x 0 to 6 and 25 to 31 are border, which leaves a
    // centre of 18 pixels, x 7 to 24.
    return x < r.x + edge || x >= r.x + r.width - edge || y < r.y + edge ||
           y >= r.y + r.height - edge;
}

UiTextureColour FrameBoxPixel(std::int32_t x, std::int32_t y) {
    const UiLayoutRect whole = {0, 0, kFrameBoxTexture.width, kFrameBoxTexture.height};
    return OnEdge(whole, x, y, kFrameBoxBorder) ? kFrameBoxBorderColour : kFrameBoxCentreColour;
}

UiTextureColour MainInterfacePixel(std::int32_t x, std::int32_t y) {
    // Panels are tested first and answer for all their pixels, so a button or bubble part placed
    // over a panel would not show.
    for (const UiLayoutRect& panel : {kMessageWinPanelPart, kAddFriendListPanelPart}) {
        if (Inside(panel, x, y)) {
            return OnEdge(panel, x, y, 2) ? kPanelEdgeColour : kPanelColour;
        }
    }
    const struct {
        const UiLayoutRect& part;
        UiTextureColour colour;
    } buttons[] = {
        {kMessageWinNormalPart, kButtonNormalColour},
        {kMessageWinClickPart, kButtonClickColour},
        {kMessageWinOverPart, kButtonOverColour},
    };
    // The speech bubble's parts are plain colours: its pieces stretch them.
    const struct {
        const UiLayoutRect& part;
        UiTextureColour colour;
    } bubbleParts[] = {
        {kSpeechBubbleFillPart, kSpeechBubbleFillColour},
        {kSpeechBubbleRimPart, kSpeechBubbleRimColour},
        {kSpeechBubbleArrowPart, kSpeechBubbleArrowColour},
    };
    // Bubble parts come before the buttons and get no edge: a frame line would be stretched along
    // with the colour.
    for (const auto& bubblePart : bubbleParts) {
        if (Inside(bubblePart.part, x, y)) {
            return bubblePart.colour;
        }
    }
    for (const auto& button : buttons) {
        if (Inside(button.part, x, y)) {
            return OnEdge(button.part, x, y, 1) ? kButtonEdgeColour : button.colour;
        }
    }
    return kBlack;
}

UiTextureColour MainInterface2Pixel(std::int32_t x, std::int32_t y) {
    // Pixel (17, 2) misses the first bar, which ends at x 15, and falls in the second, {16, 0, 4,
    // 16}.
    for (const UiLayoutRect& bar : kSkillBarParts) {
        if (Inside(bar, x, y)) {
            return kSkillBarColour;
        }
    }
    return kBlack;
}

UiTextureColour MainInterface3Pixel(std::int32_t x, std::int32_t y) {
    if (Inside(kActionWinTabOffPart, x, y)) {
        return OnEdge(kActionWinTabOffPart, x, y, 1) ? kButtonEdgeColour : kTabOffColour;
    }
    if (Inside(kActionWinTabOnPart, x, y)) {
        return OnEdge(kActionWinTabOnPart, x, y, 1) ? kPanelEdgeColour : kTabOnColour;
    }
    return kBlack;
}

UiTextureColour SkinPixel(std::int32_t x, std::int32_t y) {
    for (const UiLayoutRect& theme : {kMessageWinThemePart, kAddFriendListThemePart}) {
        // Only the edge returns here. The inside of a theme part falls through to the backdrop
        // colour, so one theme's edge still shows where it crosses another theme.
        if (Inside(theme, x, y) && OnEdge(theme, x, y, 1)) {
            return kSkinEdgeColour;
        }
    }
    return kSkinColour;
}

// TextureFile
//   The texture as a run-length coded 32-bit TGA, rows from the top, every alpha 255.
std::string TextureFile(const UiSlotTexture& texture) {
    // The lambda may hold texture by reference because OpaqueTga asks for all pixels before it
    // returns.
    return OpaqueTga(10, texture.width, texture.height, [&texture](std::int32_t x, std::int32_t y) {
        return UiSlotTexturePixel(texture, x, y);
    });
}

} // namespace

UiTextureColour UiSlotTexturePixel(const UiSlotTexture& texture, std::int32_t x, std::int32_t y) {
    // The painters rely on this test: FrameBoxPixel would take x -1 for border, since it is less
    // than 7, and SkinPixel would give the backdrop colour.
    if (x < 0 || y < 0 || x >= texture.width || y >= texture.height) {
        return kBlack;
    }
    // The slot alone picks the painter, while the bounds above come from the texture passed in. A
    // new sheet needs a case here as well as an entry in kUiSlotTextures, or its file comes out
    // all black.
    switch (texture.slot) {
    case kFrameBoxTexture.slot:
        return FrameBoxPixel(x, y);
    case kMainInterfaceTexture.slot:
        return MainInterfacePixel(x, y);
    case kMainInterface2Texture.slot:
        return MainInterface2Pixel(x, y);
    case kMainInterface3Texture.slot:
        return MainInterface3Pixel(x, y);
    case kSkinTexture.slot:
        return SkinPixel(x, y);
    case kSignUpTexture.slot:
        return SignUpTexturePixel(x, y);
    default:
        return kBlack;
    }
}

bool WriteUiSlotTextures(const std::string& clientRoot, std::string& error) {
    for (const UiSlotTexture& texture : kUiSlotTextures) {
        // The name comes from the client's own slot table, so the file lands where that slot is
        // read from. It may climb out of the menu folder, as the skin's does; WriteMenuFile
        // resolves that.
        const std::string name = std::string(GetSlotTextureName(texture.slot)) + ".tga";
        if (!WriteMenuFile(clientRoot, name, TextureFile(texture), error)) {
            return false;
        }
    }
    return true;
}
