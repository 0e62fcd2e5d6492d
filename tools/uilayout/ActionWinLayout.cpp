#include "tools/uilayout/ActionWinLayout.h"

const UiLayoutNode* FindActionWinNode(const char* name) {
    return FindUiLayoutNode(kActionWinNodes.data(), kActionWinNodes.size(), name);
}

const UiLayoutNode* FindPremiumActionWinNode(const char* name) {
    return FindUiLayoutNode(kPremiumActionWinNodes.data(), kPremiumActionWinNodes.size(), name);
}

bool WriteActionWinLayouts(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kActionWinLayoutFile, "ActionWin", kActionWinNodes.data(),
                         kActionWinNodes.size(), error) &&
           WriteUiLayout(clientRoot, kPremiumActionWinLayoutFile, "ActionWin_Premium",
                         kPremiumActionWinNodes.data(), kPremiumActionWinNodes.size(), error);
}
