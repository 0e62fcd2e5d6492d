#include "tools/uilayout/BuffBarLayout.h"

const UiLayoutNode* FindBuffBarNode(const char* name) {
    return FindUiLayoutNode(kBuffBarNodes, kBuffBarNodeCount, name);
}

bool WriteBuffBarLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kBuffBarLayoutFile, "BuffDeBuffWin", kBuffBarNodes,
                         kBuffBarNodeCount, error);
}
