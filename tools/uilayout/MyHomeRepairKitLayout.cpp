/*
 * Ties the repair window's one constant node table to the shared name lookup and the shared
 * writer, so both work on the same nodes.
 */
#include "tools/uilayout/MyHomeRepairKitLayout.h"

const UiLayoutNode* FindMyHomeRepairKitNode(const char* name) {
    return FindUiLayoutNode(kMyHomeRepairKitNodes, kMyHomeRepairKitNodeCount, name);
}

bool WriteMyHomeRepairKitLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kMyHomeRepairKitLayoutFile, "MyHomeRepairKit",
                         kMyHomeRepairKitNodes, kMyHomeRepairKitNodeCount, error);
}
