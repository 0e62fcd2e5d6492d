#pragma once

// The layout of the inventory window, "Game\ChrInv.nif" under the menu folder
// (UiLayoutWriter.h), which the inventory's charged-item and compensation pages read too. The
// frame is 300 x 490: the title with the help and close buttons along the top; the equipment
// panel with its 26 slots (four rows of seven, the MiniMon switch and the icon slot closing the
// last row); the six page tabs, each with its selected ("On") and locked ("Dis") look and its
// page number; the compensation tab and the charged items button; the bag panel with its 24
// slots (four rows of six) and the side pages' page buttons and page number under them; the
// money panel with the four units. The theme shows the skin; every other node lies on the
// interface sheet and shows the message window's parts.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout file under the menu folder.
inline constexpr const char kChrInvLayoutFile[] = "Game\\ChrInv.nif";

// The frame and the slots' size.
inline constexpr UiLayoutRect kChrInvFrameRect = {0, 0, 300, 490};
inline constexpr std::int32_t kChrInvSlotSize = 34;

// The equipment slots: node i (from 0) at row i / 7, column i % 7.
inline constexpr std::size_t kChrInvEquipNodes = 26;
inline constexpr std::int32_t kChrInvEquipLeft = 14;
inline constexpr std::int32_t kChrInvEquipTop = 34;
inline constexpr std::int32_t kChrInvEquipStep = 38;

// The bag slots: node i (from 0) at row i / 6, column i % 6.
inline constexpr std::size_t kChrInvBagNodes = 24;
inline constexpr std::int32_t kChrInvBagLeft = 20;
inline constexpr std::int32_t kChrInvBagTop = 244;
inline constexpr std::int32_t kChrInvBagColumnStep = 44;
inline constexpr std::int32_t kChrInvBagRowStep = 38;

// The page tabs: tab p at x = left + p x step.
inline constexpr std::int32_t kChrInvTabLeft = 10;
inline constexpr std::int32_t kChrInvTabTop = 192;
inline constexpr std::int32_t kChrInvTabStep = 46;
inline constexpr std::int32_t kChrInvTabWidth = 40;
inline constexpr std::int32_t kChrInvTabHeight = 20;

// ChrInvNodes
//   Every node of the layout, in the order the file holds them.
const std::vector<UiLayoutNode>& ChrInvNodes();

// FindChrInvNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindChrInvNode(const char* name);

// WriteChrInvLayout
//   Writes the layout to clientRoot + "ResMenu\" + kChrInvLayoutFile (folders made when
//   missing) and returns true; false with error naming the file that failed.
bool WriteChrInvLayout(const std::string& clientRoot, std::string& error);
