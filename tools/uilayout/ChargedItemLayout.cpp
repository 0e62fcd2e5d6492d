/*
 * Finds nodes in the charged items window's fixed table and writes that table out, both through
 * the shared layout functions.
 */
#include "tools/uilayout/ChargedItemLayout.h"

const UiLayoutNode* FindChargedItemNode(const char* name) {
    return FindUiLayoutNode(kChargedItemNodes, kChargedItemNodeCount, name);
}

bool WriteChargedItemLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kChargedItemLayoutFile, "ComItemWin", kChargedItemNodes,
                         kChargedItemNodeCount, error);
}
