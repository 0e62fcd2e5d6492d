#include "tools/uilayout/AddFriendListLayout.h"

const UiLayoutNode* FindAddFriendListNode(const char* name) {
    return FindUiLayoutNode(kAddFriendListNodes, kAddFriendListNodeCount, name);
}

bool WriteAddFriendListLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kAddFriendListLayoutFile, "AddFriendList", kAddFriendListNodes,
                         kAddFriendListNodeCount, error);
}
