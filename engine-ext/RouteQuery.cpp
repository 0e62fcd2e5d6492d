/*
 * Finds scene objects by a piece of their name. Find passes the text and the result list through
 * Traverse to Visit, which fills the list and steers the walk by its return value.
 */
#include "engine-ext/RouteQuery.h"

#include "engine-ext/SceneNameSearch.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// The argument the walk hands every visit.
struct QueryArgument {
    const char* m_pcTargetName;
    std::vector<NiAVObject*>* m_pkResults;
};

} // namespace

RouteQuery::RouteQuery() : NodeVisitor(nullptr), m_uiResultCount(0) {}

RouteQuery::~RouteQuery() = default;

bool RouteQuery::Find(NiNode* pkRoot, const char* pcText) {
    m_kResults.clear();
    m_uiResultCount = 0;
    if (pcText == nullptr) {
        m_kTargetName.clear();
        return false;
    }
    m_kTargetName = pcText;
    // Points into this object's own members, so it is valid only during the walk below.
    QueryArgument kArgument{m_kTargetName.c_str(), &m_kResults};
    Traverse(pkRoot, NiAVObject::GetStaticTypeRecord(), &kArgument);
    m_uiResultCount = static_cast<std::uint32_t>(m_kResults.size());
    return m_uiResultCount != 0;
}

NiAVObject* RouteQuery::GetPoint(std::uint32_t uiIndex) const {
    // Results are plain pointers, so use them only while the scene still holds the objects.
    return uiIndex < m_uiResultCount ? m_kResults[uiIndex] : nullptr;
}

std::int32_t RouteQuery::Visit(NiAVObject* pkObject, void* pvArgument) {
    QueryArgument* pkArgument = static_cast<QueryArgument*>(pvArgument);
    if (FindAfterInName(pkObject, pkArgument->m_pcTargetName) == nullptr) {
        return CONTINUE;
    }
    pkArgument->m_pkResults->push_back(pkObject);
    // Leaves out the match's whole subtree, so a matching child of a match is not listed.
    return SKIP;
}
