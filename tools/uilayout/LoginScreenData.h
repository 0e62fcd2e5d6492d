#pragma once

// The interface data of the login screen's windows and of the loading picture in a client
// folder: the layouts "Account\LoginInputPanel.nif" (slot texture 3), "Account\LoginServerList.nif"
// and "Account\Exit.nif" (slot texture 16, the world names on the atlas of slot 17), the slot
// textures 2, 3, 16 and 17, and the maps' loading pictures under "Loading\".
//
// The world-name atlas is 400 x 600: world number N has its cell in column N mod 4 and row
// N div 4 (up to world 15), each cell 100 x 150 holding the normal, over and click pictures
// (98 x 37) at 11, 61 and 111 pixels below its top, in the world's own colour (brighter for
// over, darker for click).

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageBoxCaptions.h"
#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout files under the menu folder.
inline constexpr const char kLoginInputPanelLayoutFile[] = "Account\\LoginInputPanel.nif";
inline constexpr const char kLoginServerListLayoutFile[] = "Account\\LoginServerList.nif";
inline constexpr const char kLoginExitLayoutFile[] = "Account\\Exit.nif";

// The slot textures: 2 the fallback loading picture, 3 the login panel's sheet, 16 the world
// list's sheet, 17 the world-name atlas.
inline constexpr UiSlotTexture kLoadingSlotTexture = {2, 256, 192};
inline constexpr UiSlotTexture kLoginPanelTexture = {3, 512, 256};
inline constexpr UiSlotTexture kServerListTexture = {16, 512, 512};
inline constexpr UiSlotTexture kWorldNameAtlas = {17, 400, 600};

// The login panel (300 x 160) and its parts on slot 3.
inline constexpr UiLayoutRect kLoginPanelRect = {0, 0, 300, 160};
inline constexpr UiLayoutRect kLoginNameRect = {100, 34, 170, 20};
inline constexpr UiLayoutRect kLoginPasswordRect = {100, 68, 170, 20};
inline constexpr UiLayoutRect kLoginButtonRect = {40, 112, 100, 30};
inline constexpr UiLayoutRect kQuitButtonRect = {160, 112, 100, 30};
inline constexpr UiLayoutRect kLoginNormalPart = {0, 170, 100, 30};
inline constexpr UiLayoutRect kLoginClickPart = {110, 170, 100, 30};
inline constexpr UiLayoutRect kLoginOverPart = {220, 170, 100, 30};
inline constexpr UiLayoutRect kQuitNormalPart = {0, 210, 100, 30};
inline constexpr UiLayoutRect kQuitClickPart = {110, 210, 100, 30};
inline constexpr UiLayoutRect kQuitOverPart = {220, 210, 100, 30};

// The world list (320 x 440), its rows 44 pixels apart from y = 20 and its parts on slot 16.
inline constexpr UiLayoutRect kServerListFrameRect = {0, 0, 320, 440};
inline constexpr UiLayoutRect kServerListPanelRect = {10, 10, 300, 360};
inline constexpr UiLayoutRect kServerListSelectRect = {110, 390, 100, 30};
inline constexpr std::int32_t kServerRowLeft = 30;
inline constexpr std::int32_t kServerRowTop = 20;
inline constexpr std::int32_t kServerRowStep = 44;
inline constexpr std::int32_t kServerIconLeft = 140;
inline constexpr std::int32_t kServerIconSize = 16;
inline constexpr UiLayoutRect kSelectNormalPart = {330, 0, 100, 30};
inline constexpr UiLayoutRect kSelectClickPart = {330, 40, 100, 30};
inline constexpr UiLayoutRect kSelectOverPart = {330, 80, 100, 30};
inline constexpr std::int32_t kServerIconPartLeft = 330;
inline constexpr std::int32_t kServerIconPartTop = 130;
inline constexpr std::int32_t kServerIconPartStep = 20;

// The exit window (120 x 50) and its parts on slot 16.
inline constexpr UiLayoutRect kExitFrameRect = {0, 0, 120, 50};
inline constexpr UiLayoutRect kExitButtonRect = {10, 10, 100, 30};
inline constexpr UiLayoutRect kExitFramePart = {330, 160, 120, 50};
inline constexpr UiLayoutRect kExitNormalPart = {330, 220, 100, 30};
inline constexpr UiLayoutRect kExitClickPart = {330, 260, 100, 30};
inline constexpr UiLayoutRect kExitOverPart = {330, 300, 100, 30};

// The status icons' colours, in the order Good, Busy, Normal, Check, Closed.
inline constexpr UiTextureColour kServerIconColours[5] = {
    {64, 200, 96}, {232, 160, 32}, {64, 144, 232}, {200, 200, 64}, {160, 48, 48}};

// The loading pictures of the maps, under "Loading\" of the menu folder: the field picture as
// PNG, the town picture as TGA, both 1024 x 768. The sample "MapViewInfo.brn" names the field
// picture for maps of odd id and the town picture for the others.
inline constexpr const char kFieldLoadingPicture[] = "LoadingField";
inline constexpr const char kTownLoadingPicture[] = "LoadingTown";
inline constexpr std::uint16_t kMapLoadingPictureWidth = 1024;
inline constexpr std::uint16_t kMapLoadingPictureHeight = 768;
inline constexpr UiTextureColour kFieldLoadingColour = {40, 96, 48};
inline constexpr UiTextureColour kTownLoadingColour = {96, 72, 40};
inline constexpr UiTextureColour kSlotLoadingColour = {24, 24, 40};

// The display texts the login panel shows, with the sample text table's wording.
inline constexpr MessageBoxCaption kLoginWindowTexts[] = {
    {2666651909, "Please enter your account name."},
    {4046602072, "Please enter your password."},
};

// LoginScreenTextureFile
//   The file a layout node of the slot names, relative to the layout's folder
//   ("ResMenu\Account\"); null for a slot no layout of the login screen shows (2 included).
const char* LoginScreenTextureFile(std::uint32_t slot);

// FindLoginScreenTexture
//   The texture of the slot (2, 3, 16, 17); null for any other.
const UiSlotTexture* FindLoginScreenTexture(std::uint32_t slot);

// WorldNameColour
//   The colour of world number N's pictures in the atlas (normal; over and click differ).
UiTextureColour WorldNameColour(std::uint32_t number);

// LoginScreenTexturePixel
//   The colour of the login texture's pixel (x, y); black outside its parts.
UiTextureColour LoginScreenTexturePixel(const UiSlotTexture& texture, std::int32_t x,
                                        std::int32_t y);

// FindLoginScreenNode
//   The node named name in the layout file (one of the three above); null otherwise.
const UiLayoutNode* FindLoginScreenNode(const char* file, const char* name);

// GetLoginScreenNodes
//   The nodes of the layout file in the order the file holds them, and their count; null and 0
//   for a file that is not one of the three.
const UiLayoutNode* GetLoginScreenNodes(const char* file, std::size_t& count);

// WriteLoginScreenData
//   Writes the three layouts, the four slot textures and the two map pictures into
//   clientRoot + "ResMenu\" (folders made when missing); false with error naming the file
//   that failed.
bool WriteLoginScreenData(const std::string& clientRoot, std::string& error);
