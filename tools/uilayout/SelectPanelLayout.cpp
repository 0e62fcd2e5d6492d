/*
 * Looks up and writes the select panel's nodes; the writer also takes a texture folder, because
 * this file lies outside the sheets' folder.
 */
#include "tools/uilayout/SelectPanelLayout.h"

const UiLayoutNode* FindSelectPanelNode(const char* name) {
    return FindUiLayoutNode(kSelectPanelNodes, kSelectPanelNodeCount, name);
}

bool WriteSelectPanelLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayoutIn(clientRoot, kSelectPanelLayoutFile, "SelectPanel", kSelectPanelNodes,
                           kSelectPanelNodeCount, kSelectPanelTextureFolder, error);
}
