#include "tools/uilayout/CalculatorLayout.h"

const UiLayoutNode* FindCalculatorNode(const char* name) {
    return FindUiLayoutNode(kCalculatorNodes, kCalculatorNodeCount, name);
}

bool WriteCalculatorLayout(const std::string& clientRoot, std::string& error) {
    return WriteUiLayout(clientRoot, kCalculatorLayoutFile, "Calculator", kCalculatorNodes,
                         kCalculatorNodeCount, error);
}
