#pragma once

// The slot textures the message box and the message window draw with, written as run-length
// coded 32-bit TGA files (rows from the top, every pixel opaque) under the menu folder with the
// names the texture slots read: slot 1 "Common\FrameBox.tga" (the message window's nine-slice
// skin), slot 4 "Game\MainInterface.tga" (the box's panel and button looks), slot 7
// "Game\MainInterface_2.tga" (the skill slots' empowerment bars), slot 18
// "Game\Maininterface_3.tga" (the action window's tabs), slot 19 "..\Skin\skin.tga"
// (the backdrop, in the client root's "Skin") and slot 26 "Account\SignUp.tga" (the sign-up
// windows, SignUpLayouts.h).

#include <cstddef>
#include <cstdint>
#include <string>

#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiLayoutRect.h"

// One colour of the textures, red, green and blue (alpha is always 255).
struct UiTextureColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// OpaqueTga
//   A width x height 32-bit TGA of image type ucImageType (2 plain, 10 run-length coded), rows
//   from the top, every alpha 255, of the colours pixel(x, y) gives.
template <class Pixel>
std::string OpaqueTga(std::uint8_t ucImageType, std::uint16_t width, std::uint16_t height,
                      Pixel pixel) {
    TgaWriteOptions options;
    options.imageType = ucImageType;
    options.width = width;
    options.height = height;
    options.depth = 32;
    options.descriptor = 0x28; // top-left origin, 8 alpha bits
    options.pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (std::int32_t y = 0; y < height; y++) {
        for (std::int32_t x = 0; x < width; x++) {
            const UiTextureColour colour = pixel(x, y);
            options.pixels.insert(options.pixels.end(),
                                  {colour.blue, colour.green, colour.red, 0xFF});
        }
    }
    return WriteTga(options);
}

// One slot texture: its slot and its size.
struct UiSlotTexture {
    std::uint32_t slot;
    std::uint16_t width;
    std::uint16_t height;
};

// Slot 1, the frame box: 32 x 32 with 7-pixel borders around a lighter centre.
inline constexpr UiSlotTexture kFrameBoxTexture = {1, 32, 32};
inline constexpr std::int32_t kFrameBoxBorder = 7;
inline constexpr UiTextureColour kFrameBoxBorderColour = {40, 56, 96};
inline constexpr UiTextureColour kFrameBoxCentreColour = {224, 228, 236};

// Slot 4, the interface sheet: 512 x 512 holding the message window's panel and the three
// button looks at the parts MessageWinLayout.h names, and the name-input dialog's panel and
// input field at the parts AddFriendListLayout.h names, and the speech bubble's fill, rim and
// arrow at the parts SpeechBubbleWinLayout.h names; the rest is black.
inline constexpr UiSlotTexture kMainInterfaceTexture = {4, 512, 512};
inline constexpr UiTextureColour kPanelColour = {56, 64, 88};
inline constexpr UiTextureColour kPanelEdgeColour = {200, 176, 96};
inline constexpr UiTextureColour kButtonNormalColour = {64, 112, 176};
inline constexpr UiTextureColour kButtonClickColour = {176, 48, 48};
inline constexpr UiTextureColour kButtonOverColour = {64, 176, 80};
inline constexpr UiTextureColour kButtonEdgeColour = {240, 240, 240};
inline constexpr UiTextureColour kSpeechBubbleFillColour = {248, 244, 224};
inline constexpr UiTextureColour kSpeechBubbleRimColour = {120, 96, 64};
inline constexpr UiTextureColour kSpeechBubbleArrowColour = {208, 64, 160};

// Slot 7, the second interface sheet: 32 x 32 holding the four empowerment bars of the skill
// slots at the parts they cut (top and bottom bars 16 x 4, the side bars 4 x 16); the rest is
// black.
inline constexpr UiSlotTexture kMainInterface2Texture = {7, 32, 32};
inline constexpr UiLayoutRect kSkillBarParts[] = {
    {0, 0, 16, 4}, {16, 0, 4, 16}, {20, 0, 4, 16}, {0, 4, 16, 4}};
inline constexpr UiTextureColour kSkillBarColour = {240, 176, 48};

// Slot 18, the tab sheet: 64 x 16 holding the action window's tab looks at the parts
// ActionWinLayout.h names, each framed by a one-pixel edge; the rest is black.
inline constexpr UiSlotTexture kMainInterface3Texture = {18, 64, 16};
inline constexpr UiTextureColour kTabOffColour = {72, 80, 112};
inline constexpr UiTextureColour kTabOnColour = {208, 168, 64};

// Slot 19, the skin: 512 x 512, the backdrop colour with a one-pixel lighter edge around the
// parts the layouts' "Theme" nodes show.
inline constexpr UiSlotTexture kSkinTexture = {19, 512, 512};
inline constexpr UiTextureColour kSkinColour = {24, 32, 48};
inline constexpr UiTextureColour kSkinEdgeColour = {96, 112, 144};

// Slot 26, the sign-up windows' sheet: 512 x 512 holding the parts SignUpLayouts.h names; the
// rest is black.
inline constexpr UiSlotTexture kSignUpTexture = {26, 512, 512};

// The textures written, in slot order.
inline constexpr UiSlotTexture kUiSlotTextures[] = {kFrameBoxTexture,       kMainInterfaceTexture,
                                                    kMainInterface2Texture, kMainInterface3Texture,
                                                    kSkinTexture,           kSignUpTexture};

// UiSlotTexturePixel
//   The colour of texture's pixel (x, y), x and y from the upper left; black outside it.
UiTextureColour UiSlotTexturePixel(const UiSlotTexture& texture, std::int32_t x, std::int32_t y);

// WriteUiSlotTextures
//   Writes the slot textures into clientRoot + "ResMenu\" + each slot's name + ".tga"
//   (folders made when missing) and returns true; false with error naming the file that
//   failed.
bool WriteUiSlotTextures(const std::string& clientRoot, std::string& error);
