#include "engine-ext/TextTreeNode.h"

namespace {

// One counter for every walk: raised on entering each call, lowered by the caller after each
// child's walk.
int s_iWalkDepth = -1;

} // namespace

bool WalkTextTree(TextTreeNode* pkNode, TextTreeCallback pfnCallback, void* pvArgument) {
    s_iWalkDepth++;
    if (!pkNode || !pfnCallback) {
        return true;
    }
    if (!pfnCallback(pkNode, pvArgument, s_iWalkDepth)) {
        return false;
    }
    for (const NiRefPtr<TextTreeNode>& spChild : pkNode->m_kChildren) {
        WalkTextTree(spChild, pfnCallback, pvArgument);
        s_iWalkDepth--;
    }
    return true;
}
