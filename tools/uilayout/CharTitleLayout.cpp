/*
 * Finds nodes in the character titles window's fixed table and writes that table out, through the
 * shared layout functions.
 */
#include "tools/uilayout/CharTitleLayout.h"

const UiLayoutNode* FindCharTitleNode(const char* name) {
    return FindUiLayoutNode(kCharTitleNodes, kCharTitleNodeCount, name);
}

bool WriteCharTitleLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kCharTitleLayoutFile, "CharTitle", kCharTitleNodes,
                         kCharTitleNodeCount, error);
}
