#pragma once

// The layouts of the action window, "Game\ActionWin.nif", and of its premium page,
// "Game\ActionWin_Premium.nif", under the menu folder (UiLayoutWriter.h). Both frames are
// 260 x 356 so that a tab switch keeps the window's outline: the icon slot, the title and the
// help and close buttons along the top, the two tabs and the page number below them. The action
// window holds the command page (its title and 18 slots, three rows of six) over the emote page
// (likewise, slots 19 to 36); the premium page holds its title strip over 42 slots (seven rows
// of six). Slots are 34 x 34 on a 38-pixel grid. The tabs show the tab sheet (slot 18), the
// theme the skin; every other node lies on the interface sheet and shows the message window's
// parts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiLayoutRect.h"
#include "tools/uilayout/UiLayoutWriter.h"

// The layout files under the menu folder.
inline constexpr const char kActionWinLayoutFile[] = "Game\\ActionWin.nif";
inline constexpr const char kPremiumActionWinLayoutFile[] = "Game\\ActionWin_Premium.nif";

// The tab sheet and the parts of it the tabs show.
inline constexpr std::uint32_t kActionWinTabSlot = 18;
inline constexpr UiLayoutRect kActionWinTabOffPart = {0, 0, 32, 16};
inline constexpr UiLayoutRect kActionWinTabOnPart = {32, 0, 32, 16};

// The frame and the slot grid.
inline constexpr UiLayoutRect kActionWinFrameRect = {0, 0, 260, 356};
inline constexpr std::int32_t kActionWinSlotSize = 34;
inline constexpr std::int32_t kActionWinSlotStep = 38;
inline constexpr std::int32_t kActionWinSlotColumns = 6;
inline constexpr std::int32_t kActionWinSlotLeft = 16;
inline constexpr std::size_t kActionWinPageSlots = 18;
inline constexpr std::size_t kActionWinSlotNodes = 2 * kActionWinPageSlots;
inline constexpr std::size_t kPremiumActionWinSlotNodes = 42;

// The first slot row of the command page, the emote page and the premium page.
inline constexpr std::int32_t kActionWinCommandTop = 78;
inline constexpr std::int32_t kActionWinEmoteTop = 228;
inline constexpr std::int32_t kPremiumActionWinSlotTop = 84;

// The names "IconSlot001" to "IconSlot042", which both layouts' slot nodes use.
struct ActionWinSlotNames {
    char names[kPremiumActionWinSlotNodes][12];
};

constexpr ActionWinSlotNames MakeActionWinSlotNames() {
    ActionWinSlotNames result{};
    constexpr char kPrefix[] = "IconSlot";
    for (std::size_t i = 0; i < kPremiumActionWinSlotNodes; i++) {
        for (std::size_t k = 0; k < 8; k++) {
            result.names[i][k] = kPrefix[k];
        }
        const std::size_t number = i + 1;
        result.names[i][8] = static_cast<char>('0' + number / 100);
        result.names[i][9] = static_cast<char>('0' + number / 10 % 10);
        result.names[i][10] = static_cast<char>('0' + number % 10);
        result.names[i][11] = '\0';
    }
    return result;
}

inline constexpr ActionWinSlotNames kActionWinSlotNames = MakeActionWinSlotNames();

// ActionWinSlotRect
//   Slot node i (from 0) of the action window: the command page's row (i % 18) / 6, column
//   i % 6 for i below 18, the emote page's below that for the others.
constexpr UiLayoutRect ActionWinSlotRect(std::size_t i) {
    const std::size_t onPage = i % kActionWinPageSlots;
    const std::int32_t top = i < kActionWinPageSlots ? kActionWinCommandTop : kActionWinEmoteTop;
    return {kActionWinSlotLeft +
                static_cast<std::int32_t>(onPage % kActionWinSlotColumns) * kActionWinSlotStep,
            top + static_cast<std::int32_t>(onPage / kActionWinSlotColumns) * kActionWinSlotStep,
            kActionWinSlotSize, kActionWinSlotSize};
}

// PremiumActionWinSlotRect
//   Slot node i (from 0) of the premium page: row i / 6, column i % 6.
constexpr UiLayoutRect PremiumActionWinSlotRect(std::size_t i) {
    return {kActionWinSlotLeft +
                static_cast<std::int32_t>(i % kActionWinSlotColumns) * kActionWinSlotStep,
            kPremiumActionWinSlotTop +
                static_cast<std::int32_t>(i / kActionWinSlotColumns) * kActionWinSlotStep,
            kActionWinSlotSize, kActionWinSlotSize};
}

// The nodes both layouts share: frame, theme, icon slot, title, help and close buttons, tabs
// and the page number.
#define ZORVIK_ACTION_WIN_TOP_NODES                                                                \
    {"Frame", kActionWinFrameRect, kMessageWinButtonSlot, kMessageWinPanelPart},                   \
        {"Theme", {4, 4, 252, 348}, kMessageWinThemeSlot, kMessageWinThemePart},                   \
        {"IconSlot", {8, 4, 20, 20}, kMessageWinButtonSlot, kMessageWinLotInputPart},              \
        {"WinTitle", {30, 4, 160, 20}, kMessageWinButtonSlot, kMessageWinLotInputPart},            \
        {"HelpLinkNor", {212, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinNormalPart},           \
        {"HelpLinkClick", {212, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinClickPart},          \
        {"HelpLinkOver", {212, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinOverPart},            \
        {"ClsNor", {236, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinNormalPart},                \
        {"ClsClick", {236, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinClickPart},               \
        {"ClsOver", {236, 6, 16, 16}, kMessageWinButtonSlot, kMessageWinOverPart},                 \
        {"Tab00Off", {10, 28, 60, 20}, kActionWinTabSlot, kActionWinTabOffPart},                   \
        {"Tab00On", {10, 28, 60, 20}, kActionWinTabSlot, kActionWinTabOnPart},                     \
        {"Tab01Off", {74, 28, 60, 20}, kActionWinTabSlot, kActionWinTabOffPart},                   \
        {"Tab01On", {74, 28, 60, 20}, kActionWinTabSlot, kActionWinTabOnPart}, {                   \
        "Num01", {228, 30, 16, 16}, kMessageWinButtonSlot, kMessageWinLotInputPart                 \
    }

// The action window's nodes before its slots, in the order the file holds them.
inline constexpr UiLayoutNode kActionWinTopNodes[] = {
    ZORVIK_ACTION_WIN_TOP_NODES,
    {"Panel01", {8, 52, 244, 146}, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel02", {8, 202, 244, 146}, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title01", {14, 56, 232, 18}, kMessageWinButtonSlot, kMessageWinLotInputPart},
    {"Title02", {14, 206, 232, 18}, kMessageWinButtonSlot, kMessageWinLotInputPart},
};

// The premium page's nodes before its slots.
inline constexpr UiLayoutNode kPremiumActionWinTopNodes[] = {
    ZORVIK_ACTION_WIN_TOP_NODES,
    {"Panel01", {8, 52, 244, 24}, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Panel02", {8, 78, 244, 270}, kMessageWinButtonSlot, kMessageWinPanelPart},
    {"Title01", {14, 55, 232, 18}, kMessageWinButtonSlot, kMessageWinLotInputPart},
};

#undef ZORVIK_ACTION_WIN_TOP_NODES

// WithSlotNodes
//   The top nodes followed by count slot nodes named "IconSlot001" on, at the rectangles
//   slotRect gives.
template <std::size_t Top, std::size_t Count>
constexpr std::array<UiLayoutNode, Top + Count>
WithSlotNodes(const UiLayoutNode (&top)[Top], UiLayoutRect (*slotRect)(std::size_t)) {
    std::array<UiLayoutNode, Top + Count> nodes{};
    for (std::size_t i = 0; i < Top; i++) {
        nodes[i] = top[i];
    }
    for (std::size_t i = 0; i < Count; i++) {
        nodes[Top + i] = {kActionWinSlotNames.names[i], slotRect(i), kMessageWinButtonSlot,
                          kMessageWinLotInputPart};
    }
    return nodes;
}

// Every node of each layout, in the order the file holds them.
inline constexpr auto kActionWinNodes =
    WithSlotNodes<std::size(kActionWinTopNodes), kActionWinSlotNodes>(kActionWinTopNodes,
                                                                      ActionWinSlotRect);
inline constexpr auto kPremiumActionWinNodes =
    WithSlotNodes<std::size(kPremiumActionWinTopNodes), kPremiumActionWinSlotNodes>(
        kPremiumActionWinTopNodes, PremiumActionWinSlotRect);

// FindActionWinNode / FindPremiumActionWinNode
//   The node named name (exact case); null for null and for a name the layout does not hold.
const UiLayoutNode* FindActionWinNode(const char* name);
const UiLayoutNode* FindPremiumActionWinNode(const char* name);

// WriteActionWinLayouts
//   Writes both layouts to clientRoot + "ResMenu\" + their files (folders made when missing)
//   and returns true; false with error naming the file that failed.
bool WriteActionWinLayouts(const std::string& clientRoot, std::string& error);
