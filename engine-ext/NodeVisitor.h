#pragma once

// The studio's scene walk: Traverse goes through the children of a node depth first, in slot
// order, and hands every child of a requested class to the one virtual Visit, whose answer
// decides whether the walk descends into it, goes on or stops. The base Visit calls a plain
// callback; derived visitors (the name query, the fade node's geometry collector) override it.

#include <cstdint>

class NiAVObject;
class NiNode;
class NiTypeRecord;

class NodeVisitor {
public:
    // The answers of Visit.
    static constexpr std::int32_t SKIP = -1;    // do not descend into this object
    static constexpr std::int32_t STOP = 0;     // end the whole walk
    static constexpr std::int32_t CONTINUE = 1; // go on, into the object when it is a node

    // The function the base Visit calls with the object and the walk's argument.
    using CallBack = std::int32_t (*)(NiAVObject* pkObject, void* pvArgument);

    // NodeVisitor
    //   Visits through pfnCallBack (null: every visit stops the walk), depth -1.
    explicit NodeVisitor(CallBack pfnCallBack = nullptr);
    virtual ~NodeVisitor();

    NodeVisitor(const NodeVisitor&) = delete;
    NodeVisitor& operator=(const NodeVisitor&) = delete;

    // Visit
    //   The callback's answer for pkObject. Without a callback it writes "Is not CallBack
    //   Function" to the debugger output and answers STOP.
    virtual std::int32_t Visit(NiAVObject* pkObject, void* pvArgument);

    // Traverse
    //   Walks the children of pkNode: each child of pkType's class (or derived) is visited,
    //   and every child that is a node is walked in turn unless its visit answered SKIP;
    //   children of other classes are not visited but are still descended into. The depth is
    //   raised on entry and lowered on return, but left raised when a visit stops the walk.
    //   False when a visit answered STOP, and at once for a null node; true otherwise.
    bool Traverse(NiNode* pkNode, const NiTypeRecord* pkType, void* pvArgument);

    // The function the base Visit calls, or null.
    CallBack m_pfnCallBack;
    // The nesting of the walk in progress: set it to -1 before a walk, so that the start
    // node's children are visited at depth 0.
    std::int32_t m_iDepth;
};
