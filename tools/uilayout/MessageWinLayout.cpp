/*
 * Looks up and writes the message box's nodes from one constant table, so a lookup and the written
 * file agree on every node.
 */
#include "tools/uilayout/MessageWinLayout.h"

#include "tools/uilayout/UiLayoutWriter.h"

const MessageWinNode* FindMessageWinNode(const char* name) {
    return FindUiLayoutNode(kMessageWinNodes, kMessageWinNodeCount, name);
}

bool WriteMessageWinLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kMessageWinLayoutFile, "MessageWin", kMessageWinNodes,
                         kMessageWinNodeCount, error);
}
