#include "engine/core/scene/NiDynamicEffect.h"

#include <atomic>

#include "engine/core/scene/NiNode.h"

namespace {

// The engine-wide creation counter; the first effect gets 2.
std::atomic<std::int32_t> g_iNextEffectIndex{1};

} // namespace

NiDynamicEffect::NiDynamicEffect()
    : m_bOn(true), m_iIndex(g_iNextEffectIndex.fetch_add(1) + 1), m_uiRevision(1) {}

NiDynamicEffect::~NiDynamicEffect() {
    DetachAllAffectedNodes();
    DetachAllUnaffectedNodes();
}

void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode) {
    if (!pkNode || m_kAffectedNodes.FindPos(pkNode)) {
        return;
    }
    m_kAffectedNodes.AddHead(pkNode);
    pkNode->AttachEffect(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode) {
    if (!pkNode) {
        return;
    }
    NodeList::Position kPos = m_kAffectedNodes.FindPos(pkNode);
    if (!kPos) {
        return;
    }
    m_kAffectedNodes.RemovePos(kPos);
    pkNode->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes() {
    while (!m_kAffectedNodes.IsEmpty()) {
        NiNode* pkNode = m_kAffectedNodes.RemoveHead();
        pkNode->DetachEffect(this);
    }
}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* pkNode) {
    if (!pkNode || m_kUnaffectedNodes.FindPos(pkNode)) {
        return;
    }
    m_kUnaffectedNodes.AddHead(pkNode);
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* pkNode) {
    if (!pkNode) {
        return;
    }
    NodeList::Position kPos = m_kUnaffectedNodes.FindPos(pkNode);
    m_kUnaffectedNodes.RemovePos(kPos);
}

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* pkNode) const {
    for (NodeList::Position kPos = m_kUnaffectedNodes.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element == pkNode) {
            return true;
        }
    }
    return false;
}

void NiDynamicEffect::DetachAllUnaffectedNodes() {
    m_kUnaffectedNodes.RemoveAll();
}
