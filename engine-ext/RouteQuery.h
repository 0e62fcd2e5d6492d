#pragma once

// Collects the scene objects below a node whose names contain a text, in walk order, without
// searching below a match. It lives on the caller's stack for one lookup; each Find starts from
// an empty result list. The results hold no references: the scene keeps the objects alive.

#include <cstdint>
#include <string>
#include <vector>

#include "engine-ext/NodeVisitor.h"

class RouteQuery : public NodeVisitor {
public:
    // RouteQuery
    //   No callback, depth -1, an empty target name and no results.
    RouteQuery();
    ~RouteQuery() override;

    // Find
    //   Keeps pcText as the target name, empties the results and walks every scene object
    //   below pkRoot (the root itself is not visited): an object whose name contains the text
    //   (case sensitive) is added and not searched below; the others are descended into. An
    //   empty text thus matches every named child of the root (and the named children below
    //   unnamed ones). True when something matched; false with no results for a null root or
    //   a null text.
    bool Find(NiNode* pkRoot, const char* pcText);

    // GetPoint
    //   Result uiIndex of the last Find, or null when the index is not below the count.
    NiAVObject* GetPoint(std::uint32_t uiIndex) const;

    // Visit
    //   pvArgument is the walk's (target name, results) pair: a match is appended and answers
    //   SKIP, anything else CONTINUE. An unnamed object or one with an empty name never matches.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;

    // The text a match's name contains.
    std::string m_kTargetName;
    // The matches of the last Find, in walk order (not counted).
    std::vector<NiAVObject*> m_kResults;
    // The number of results after the last Find.
    std::uint32_t m_uiResultCount;
};
