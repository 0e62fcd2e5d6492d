/*
 * Serves the title window's node table to lookups by name and to the writer, which keeps its
 * order.
 */
#include "tools/uilayout/StatTitleLayout.h"

const UiLayoutNode* FindStatTitleNode(const char* name) {
    return FindUiLayoutNode(kStatTitleNodes, kStatTitleNodeCount, name);
}

bool WriteStatTitleLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kStatTitleLayoutFile, "StatTitle", kStatTitleNodes,
                         kStatTitleNodeCount, error);
}
