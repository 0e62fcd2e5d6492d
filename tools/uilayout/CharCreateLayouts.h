#pragma once

// The layouts of character creation's windows under the menu folder (UiLayoutWriter.h), and
// shared texture 5 ("Common\LogInterface.tga") that the turn buttons and the information
// window are drawn with:
// - "CharCreate\CreatPanel.nif", the bottom panel (780 x 120, on the interface sheet of slot
//   4): the guidance text panel on the left, OK and Cancel side by side, Reset under OK;
// - "CharCreate\CreatCharTurnButton.nif", the two 32 x 32 turn buttons side by side;
// - "CharCreate\CreatCharInfo.nif", the information window (300 x 420): the five rows under
//   each other, the arrows left and right of the face, hair and hair-colour rows, the face
//   mask under the rows and the name field at the bottom.
// A button's click and over nodes have the rectangle of its normal node and show other parts
// of their sheet.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"
#include "tools/uilayout/UiSlotTextures.h"

// The layout files under the menu folder, and the ways from their folder to the sheets'.
inline constexpr const char kCreatPanelLayoutFile[] = "CharCreate\\CreatPanel.nif";
inline constexpr const char kCreatTurnButtonLayoutFile[] = "CharCreate\\CreatCharTurnButton.nif";
inline constexpr const char kCreatCharInfoLayoutFile[] = "CharCreate\\CreatCharInfo.nif";
inline constexpr const char kCreatPanelTextureFolder[] = "..\\Game\\";
inline constexpr const char kCharCreateTextureFolder[] = "..\\Common\\";

// Slot 5, "Common\LogInterface.tga": 256 x 256 holding the information panel, the arrow and
// turn-button looks, the face mask and the name field at the parts below; the rest is black.
inline constexpr UiSlotTexture kCharCreateTexture = {5, 256, 256};
inline constexpr const char kCharCreateTextureFile[] = "LogInterface.tga";
inline constexpr UiLayoutRect kCharCreateInfoPanelPart = {0, 0, 128, 128};
inline constexpr UiLayoutRect kCharCreateArrowNormalPart = {128, 0, 16, 16};
inline constexpr UiLayoutRect kCharCreateArrowClickPart = {144, 0, 16, 16};
inline constexpr UiLayoutRect kCharCreateArrowOverPart = {160, 0, 16, 16};
inline constexpr UiLayoutRect kCharCreateTurnNormalPart = {128, 32, 32, 32};
inline constexpr UiLayoutRect kCharCreateTurnClickPart = {160, 32, 32, 32};
inline constexpr UiLayoutRect kCharCreateFaceMaskPart = {192, 0, 64, 64};
inline constexpr UiLayoutRect kCharCreateFieldPart = {128, 64, 96, 16};
inline constexpr UiTextureColour kCharCreatePanelColour = {40, 48, 72};
inline constexpr UiTextureColour kCharCreatePanelEdgeColour = {176, 160, 112};
inline constexpr UiTextureColour kCharCreateArrowNormalColour = {96, 144, 208};
inline constexpr UiTextureColour kCharCreateArrowClickColour = {208, 80, 64};
inline constexpr UiTextureColour kCharCreateArrowOverColour = {96, 208, 112};
inline constexpr UiTextureColour kCharCreateTurnNormalColour = {144, 128, 200};
inline constexpr UiTextureColour kCharCreateTurnClickColour = {232, 200, 80};
inline constexpr UiTextureColour kCharCreateFaceMaskColour = {255, 255, 255};
inline constexpr UiTextureColour kCharCreateFieldColour = {16, 20, 32};

// The bottom panel and its parts.
inline constexpr UiLayoutRect kCreatPanelRect = {0, 0, 780, 120};
inline constexpr UiLayoutRect kCreatPanelTextRect = {20, 16, 440, 88};
inline constexpr UiLayoutRect kCreatPanelOkRect = {500, 20, 96, 32};
inline constexpr UiLayoutRect kCreatPanelCancelRect = {620, 20, 96, 32};
inline constexpr UiLayoutRect kCreatPanelResetRect = {500, 68, 96, 32};
// The part of the interface sheet the guidance text panel shows.
inline constexpr UiLayoutRect kCreatPanelTextPart = {20, 160, 170, 20};

inline constexpr UiLayoutNode kCreatPanelNodes[] = {
    {"Plane01", kCreatPanelRect, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"TextPanel", kCreatPanelTextRect, kMessageWinButtonSlot, kCreatPanelTextPart},
    {"OkNor", kCreatPanelOkRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"OkClick", kCreatPanelOkRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"OkOver", kCreatPanelOkRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"CancelNor", kCreatPanelCancelRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"CancelClick", kCreatPanelCancelRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"CancelOver", kCreatPanelCancelRect, kMessageWinButtonSlot, kMessageWinOverPart},
    {"ResetNor", kCreatPanelResetRect, kMessageWinButtonSlot, kMessageWinNormalPart},
    {"ResetClick", kCreatPanelResetRect, kMessageWinButtonSlot, kMessageWinClickPart},
    {"ResetOver", kCreatPanelResetRect, kMessageWinButtonSlot, kMessageWinOverPart},
};
inline constexpr std::size_t kCreatPanelNodeCount =
    sizeof(kCreatPanelNodes) / sizeof(kCreatPanelNodes[0]);

// The turn buttons.
inline constexpr UiLayoutRect kCreatTurnLeftRect = {0, 0, 32, 32};
inline constexpr UiLayoutRect kCreatTurnRightRect = {48, 0, 32, 32};

inline constexpr UiLayoutNode kCreatTurnButtonNodes[] = {
    {"TurnL", kCreatTurnLeftRect, kCharCreateTexture.slot, kCharCreateTurnNormalPart},
    {"TurnLClick", kCreatTurnLeftRect, kCharCreateTexture.slot, kCharCreateTurnClickPart},
    {"TurnR", kCreatTurnRightRect, kCharCreateTexture.slot, kCharCreateTurnNormalPart},
    {"TurnRClick", kCreatTurnRightRect, kCharCreateTexture.slot, kCharCreateTurnClickPart},
};
inline constexpr std::size_t kCreatTurnButtonNodeCount =
    sizeof(kCreatTurnButtonNodes) / sizeof(kCreatTurnButtonNodes[0]);

// The information window: the rows at x 90 (their labels 60 to the left), 30 apart; the
// arrows 16 x 16 left (x 70) and right (x 234) of their row; the face mask and the name field.
inline constexpr UiLayoutRect kCreatInfoPanelRect = {0, 0, 300, 420};
inline constexpr UiLayoutRect kCreatInfoSexRect = {90, 40, 140, 20};
inline constexpr UiLayoutRect kCreatInfoJobRect = {90, 70, 140, 20};
inline constexpr UiLayoutRect kCreatInfoHairRect = {90, 100, 140, 20};
inline constexpr UiLayoutRect kCreatInfoColorRect = {90, 130, 140, 20};
inline constexpr UiLayoutRect kCreatInfoFaceRect = {90, 160, 140, 20};
inline constexpr UiLayoutRect kCreatInfoHairArrowLRect = {70, 102, 16, 16};
inline constexpr UiLayoutRect kCreatInfoHairArrowRRect = {234, 102, 16, 16};
inline constexpr UiLayoutRect kCreatInfoColorArrowLRect = {70, 132, 16, 16};
inline constexpr UiLayoutRect kCreatInfoColorArrowRRect = {234, 132, 16, 16};
inline constexpr UiLayoutRect kCreatInfoFaceArrowLRect = {70, 162, 16, 16};
inline constexpr UiLayoutRect kCreatInfoFaceArrowRRect = {234, 162, 16, 16};
inline constexpr UiLayoutRect kCreatInfoFaceMaskRect = {86, 196, 128, 128};
inline constexpr UiLayoutRect kCreatInfoNameRect = {90, 350, 140, 20};

inline constexpr std::uint32_t kCharCreateSlot = kCharCreateTexture.slot;
inline constexpr UiLayoutNode kCreatCharInfoNodes[] = {
    {"Panel", kCreatInfoPanelRect, kCharCreateSlot, kCharCreateInfoPanelPart},
    {"Sex", kCreatInfoSexRect, kCharCreateSlot, kCharCreateFieldPart},
    {"Job", kCreatInfoJobRect, kCharCreateSlot, kCharCreateFieldPart},
    {"Hair", kCreatInfoHairRect, kCharCreateSlot, kCharCreateFieldPart},
    {"Color", kCreatInfoColorRect, kCharCreateSlot, kCharCreateFieldPart},
    {"Face", kCreatInfoFaceRect, kCharCreateSlot, kCharCreateFieldPart},
    {"HairArrowLNor", kCreatInfoHairArrowLRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"HairArrowLClick", kCreatInfoHairArrowLRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"HairArrowLOver", kCreatInfoHairArrowLRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"HairArrowRNor", kCreatInfoHairArrowRRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"HairArrowRClick", kCreatInfoHairArrowRRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"HairArrowROver", kCreatInfoHairArrowRRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"ColorArrowLNor", kCreatInfoColorArrowLRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"ColorArrowLClick", kCreatInfoColorArrowLRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"ColorArrowLOver", kCreatInfoColorArrowLRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"ColorArrowRNor", kCreatInfoColorArrowRRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"ColorArrowRClick", kCreatInfoColorArrowRRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"ColorArrowROver", kCreatInfoColorArrowRRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"FaceArrowLNor", kCreatInfoFaceArrowLRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"FaceArrowLClick", kCreatInfoFaceArrowLRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"FaceArrowLOver", kCreatInfoFaceArrowLRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"FaceArrowRNor", kCreatInfoFaceArrowRRect, kCharCreateSlot, kCharCreateArrowNormalPart},
    {"FaceArrowRClick", kCreatInfoFaceArrowRRect, kCharCreateSlot, kCharCreateArrowClickPart},
    {"FaceArrowROver", kCreatInfoFaceArrowRRect, kCharCreateSlot, kCharCreateArrowOverPart},
    {"Face_Mask", kCreatInfoFaceMaskRect, kCharCreateSlot, kCharCreateFaceMaskPart},
    {"Name", kCreatInfoNameRect, kCharCreateSlot, kCharCreateFieldPart},
};
inline constexpr std::size_t kCreatCharInfoNodeCount =
    sizeof(kCreatCharInfoNodes) / sizeof(kCreatCharInfoNodes[0]);

// CharCreateTexturePixel
//   The colour of pixel (x, y) of shared texture 5, x and y from the upper left: the panel
//   with a two-pixel edge, the looks' colours with a one-pixel light edge, the white mask, the
//   dark field; black elsewhere and outside it.
UiTextureColour CharCreateTexturePixel(std::int32_t x, std::int32_t y);

// WriteCharCreateLayouts
//   Writes shared texture 5 to clientRoot + "ResMenu\Common\LogInterface.tga" and the three
//   layouts to clientRoot + "ResMenu\" + their files (folders made when missing), and returns
//   true; false with error naming the file that failed.
bool WriteCharCreateLayouts(const std::string& clientRoot, std::string& error);
