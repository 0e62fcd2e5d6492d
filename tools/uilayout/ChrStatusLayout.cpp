/*
 * Finds nodes in the character status window's fixed table and writes that table out, through the
 * shared layout functions.
 */
#include "tools/uilayout/ChrStatusLayout.h"

const UiLayoutNode* FindChrStatusNode(const char* name) {
    return FindUiLayoutNode(kChrStatusNodes, kChrStatusNodeCount, name);
}

bool WriteChrStatusLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kChrStatusLayoutFile, "ChrStatus", kChrStatusNodes,
                         kChrStatusNodeCount, error);
}
