/*
 * Walks a scene tree by recursion, calling the virtual Visit on children of the requested type. A
 * STOP makes Traverse return false at each level in turn, which ends the whole walk. The levels
 * share m_iDepth, which each raises on entry.
 */
#include "engine-ext/NodeVisitor.h"

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/DebugOutput.h"

NodeVisitor::NodeVisitor(CallBack pfnCallBack) : m_pfnCallBack(pfnCallBack), m_iDepth(-1) {}

NodeVisitor::~NodeVisitor() = default;

std::int32_t NodeVisitor::Visit(NiAVObject* pkObject, void* pvArgument) {
    if (m_pfnCallBack == nullptr) {
        OutputDebugStringA("Is not CallBack Function");
        return STOP;
    }
    return m_pfnCallBack(pkObject, pvArgument);
}

bool NodeVisitor::Traverse(NiNode* pkNode, const NiTypeRecord* pkType, void* pvArgument) {
    if (pkNode == nullptr) {
        return false;
    }
    m_iDepth++;
    // The size is read again for every slot: a visit may detach children.
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        // Held while it is walked, in case a visit takes it out of the scene.
        NiRefPtr<NiAVObject> spChild = pkNode->GetAt(ui);
        // A node's child slots can be empty; these are passed over without a visit.
        if (!spChild) {
            continue;
        }
        if (NiIsKindOf(pkType, static_cast<NiAVObject*>(spChild)) != nullptr) {
            const std::int32_t iAnswer = Visit(spChild, pvArgument);
            if (iAnswer == SKIP) {
                continue;
            }
            if (iAnswer == STOP) {
                return false;
            }
        }
        // Children of other types get here unvisited, and visited ones after an answer other than
        // SKIP or STOP, so an unlisted value acts as CONTINUE.
        if (NiNode* pkChildNode = NiDynamicCast<NiNode>(static_cast<NiAVObject*>(spChild))) {
            if (!Traverse(pkChildNode, pkType, pvArgument)) {
                return false;
            }
        }
    }
    m_iDepth--;
    return true;
}
