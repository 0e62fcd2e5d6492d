#pragma once

// The creation info of a scrolling list: what its owner tells the list about the row
// background and the columns, by the node names of the owner's layout scene. The first item
// is the row background (kind 1: its first name gives the row picture, every further name one
// more frame, normally "ColumnBarNor" then "ColumnBarOver"); every further item is one column
// (kind 2), in column order, whose first name gives the cell's rectangle. Build turns the
// names into image sets once; the list then makes its rows and cells from them.
//
//     SLWCreateInfo kInfo;
//     SLWCreateInfo::Item* pkRow = kInfo.AddItem();
//     pkRow->m_uiKind = SLWCreateInfo::Item::KIND_ROW;
//     pkRow->m_spLayoutRoot = pkLayout;
//     pkRow->m_kNodeNames = {"ColumnBarNor", "ColumnBarOver"};
//     ... one item per column ...
//     kInfo.m_iRowXOffset = 3;
//     if (!kInfo.Build(nullptr)) { ... }

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "client/ui/KtImageSet.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class NiTexture;

class SLWCreateInfo {
public:
    // One creation item: the row background or one column.
    struct Item {
        // The item kinds.
        enum Kind : std::uint32_t {
            KIND_ROW = 1,
            KIND_COLUMN = 2,
        };

        std::uint32_t m_uiKind = 0;
        // The scene node the names are looked up in.
        NiRefPtr<NiNode> m_spLayoutRoot;
        // Made by Build.
        KtImageSetPtr m_spImageSet;
        // The row background's rectangle position; a column's position relative to it.
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        std::vector<std::string> m_kNodeNames;
        // Handed unchanged to the cell windows.
        std::uint8_t m_ucFitToWidth = 0;
        std::uint32_t m_uiByteLimit = 0;
    };

    using ItemPtr = boost::shared_ptr<Item>;

    // SLWCreateInfo
    //   No items, not built, row offsets 0.
    SLWCreateInfo() = default;

    // AddItem
    //   Appends a new, empty item and returns it (owned by this info) for the caller to fill.
    Item* AddItem();

    // Build
    //   Makes every item's image set from its first name (the row background takes pkTexture
    //   when given, every other item its node's base texture) and the row background's further
    //   frames from its other names, and fills the positions. False, and not built, on a second
    //   call, for an item without a layout root or names, when the kinds are not one kind 1
    //   followed by kind 2 items (no items at all included), or when a named node gives no
    //   picture.
    bool Build(NiTexture* pkTexture);

    // GetRowHeight
    //   The height of frame 0 of the first item's image set; -1 without an item, a set or a
    //   frame.
    std::int32_t GetRowHeight() const;

    // IsBuilt
    //   Whether Build succeeded.
    bool IsBuilt() const { return m_ucBuilt != 0; }

    // The creation items, row background first.
    std::vector<ItemPtr> m_kItems;
    std::uint8_t m_ucBuilt = 0;
    // Where the row buttons stand inside the list window (the owner sets them).
    std::int32_t m_iRowXOffset = 0;
    std::int32_t m_iRowYOffset = 0;

private:
    // BuildItem
    //   Step of Build for item uiIndex: its texture, image set, further frames and position.
    bool BuildItem(std::uint32_t uiIndex, NiTexture* pkTexture);
};
