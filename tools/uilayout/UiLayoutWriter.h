#pragma once

// Writing a window layout scene file: a root node holding one textured quad per named node, in
// pixel space (x right, y down), each quad's texture coordinates the node's part of its slot
// texture divided by the texture's size, with a texturing property naming the texture's file
// relative to the layout's folder ("ResMenu\Game\").

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/uilayout/UiLayoutRect.h"

// One node of a layout: its name, its rectangle, the texture slot whose file it names and the
// part of that texture it shows.
struct UiLayoutNode {
    const char* name;
    UiLayoutRect rect;
    std::uint32_t textureSlot;
    UiLayoutRect textureRect;
};

// FindUiLayoutNode
//   The node named name (exact case) among count nodes; null for null and for a name the
//   nodes do not hold.
const UiLayoutNode* FindUiLayoutNode(const UiLayoutNode* nodes, std::size_t count,
                                     const char* name);

// WriteUiLayout
//   Writes the root node named rootName holding the nodes' shapes in table order, with the
//   engine's scene-file writer, to clientRoot + "ResMenu\" + file (folders made when missing)
//   and returns true; false with error naming the file that failed.
bool WriteUiLayout(const std::string& clientRoot, const char* file, const char* rootName,
                   const UiLayoutNode* nodes, std::size_t count, std::string& error);

// WriteUiLayoutIn
//   WriteUiLayout for a layout outside "ResMenu\Game\": the interface sheets' file names
//   (every texture but the skin's) are prefixed with textureFolder, the way from the layout's
//   folder to "ResMenu\Game\" ("..\Game\" for a folder beside it).
bool WriteUiLayoutIn(const std::string& clientRoot, const char* file, const char* rootName,
                     const UiLayoutNode* nodes, std::size_t count, const char* textureFolder,
                     std::string& error);
