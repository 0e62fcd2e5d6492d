#pragma once

// The layouts of the hosted mode's sign-up windows on slot texture 26 ("Account\SignUp.tga",
// UiSlotTextures.h): "Account\QuillnestButton.nif", the Register button's frame with its three
// looks, and "Account\QuillnestNotice.nif", the notice window's frame with its title line, its
// page area and the three looks of its close button. Every frame lies at the layout's origin.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout files under the menu folder.
inline constexpr const char kSignUpButtonLayoutFile[] = "Account\\QuillnestButton.nif";
inline constexpr const char kSignUpNoticeLayoutFile[] = "Account\\QuillnestNotice.nif";

// The Register button's window (120 x 48) and its button.
inline constexpr UiLayoutRect kSignUpButtonFrameRect = {0, 0, 120, 48};
inline constexpr UiLayoutRect kSignUpRegisterRect = {10, 8, 100, 32};

// The notice window (480 x 400): the title line, the page area and the close button.
inline constexpr UiLayoutRect kSignUpNoticeFrameRect = {0, 0, 480, 400};
inline constexpr UiLayoutRect kSignUpNoticeTitleRect = {0, 8, 480, 24};
inline constexpr UiLayoutRect kSignUpNoticePageRect = {16, 40, 448, 340};
inline constexpr UiLayoutRect kSignUpNoticeCloseRect = {452, 8, 20, 20};

// The parts of slot texture 26 the nodes show.
inline constexpr UiLayoutRect kSignUpButtonFramePart = {0, 0, 120, 48};
inline constexpr UiLayoutRect kSignUpRegisterNormalPart = {0, 48, 100, 32};
inline constexpr UiLayoutRect kSignUpRegisterClickPart = {100, 48, 100, 32};
inline constexpr UiLayoutRect kSignUpRegisterOverPart = {200, 48, 100, 32};
inline constexpr UiLayoutRect kSignUpCloseNormalPart = {300, 48, 20, 20};
inline constexpr UiLayoutRect kSignUpCloseClickPart = {320, 48, 20, 20};
inline constexpr UiLayoutRect kSignUpCloseOverPart = {340, 48, 20, 20};
inline constexpr UiLayoutRect kSignUpNoticeFramePart = {0, 96, 480, 400};
inline constexpr UiLayoutRect kSignUpNoticeTitlePart = {0, 104, 480, 24};
inline constexpr UiLayoutRect kSignUpNoticePagePart = {16, 136, 448, 340};

// The colours of the texture's parts; the rest is black.
inline constexpr UiTextureColour kSignUpFrameColour = {40, 48, 72};
inline constexpr UiTextureColour kSignUpTitleColour = {64, 72, 104};
inline constexpr UiTextureColour kSignUpPageColour = {240, 240, 232};
inline constexpr UiTextureColour kSignUpNormalColour = {64, 112, 176};
inline constexpr UiTextureColour kSignUpClickColour = {176, 48, 48};
inline constexpr UiTextureColour kSignUpOverColour = {64, 176, 80};

// SignUpTexturePixel
//   The colour of slot texture 26's pixel (x, y); black outside its parts.
UiTextureColour SignUpTexturePixel(std::int32_t x, std::int32_t y);

// GetSignUpLayoutNodes
//   The nodes of the layout file (one of the two above) in file order, and their count; null
//   and 0 for any other file.
const UiLayoutNode* GetSignUpLayoutNodes(const char* file, std::size_t& count);

// WriteSignUpLayouts
//   Writes both layouts into clientRoot + "ResMenu\" (folders made when missing); false with
//   error naming the file that failed. The texture is written with the slot textures.
bool WriteSignUpLayouts(const std::string& clientRoot, std::string& error);
