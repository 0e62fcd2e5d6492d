#pragma once

// One node of a parsed text tree file: a key ("#" name), a value (":" text) or a block ("{"
// entries "}"), with its children in file order. The root has an empty type.

#include <list>
#include <string>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class TextTreeNode : public NiRefObject {
public:
    // AddChild
    //   Appends pkChild (not null) after the children already there.
    void AddChild(TextTreeNode* pkChild) { m_kChildren.push_back(pkChild); }

    std::string m_kType; // "#", ":" or "{"; empty for the root
    std::string m_kText; // the key, the value, or "}" for a closed block
    std::list<NiRefPtr<TextTreeNode>> m_kChildren;
};

// The callback of WalkTextTree: false refuses the node, whose children are then not visited.
using TextTreeCallback = bool (*)(TextTreeNode* pkNode, void* pvArgument, int iDepth);

// WalkTextTree
//   Calls pfnCallback for pkNode and then, depth first, for every node below it, with the
//   walker-wide depth counter. The counter is never reset, so each complete walk leaves it one
//   higher: the first walk of a run sees its starting node at depth 0, the next at depth 1.
//   True except when the callback refused pkNode itself; a null node (or callback) is true.
bool WalkTextTree(TextTreeNode* pkNode, TextTreeCallback pfnCallback, void* pvArgument);
