/*
 * Compares names as plain C strings and follows parent links, with null as the answer for every
 * miss. FindNearByName joins the two directions: it searches downward first, then hands the parent
 * to FindAncestorByName. Nothing is copied or changed.
 */
#include "engine-ext/SceneNameSearch.h"

#include <cstring>

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

// HasName
//   Whether pkObject carries a name equal to pcName (neither null).
bool HasName(const NiObjectNET* pkObject, const char* pcName) {
    const char* pcOwn = pkObject->GetName();
    return pcOwn != nullptr && pcName != nullptr && std::strcmp(pcOwn, pcName) == 0;
}

} // namespace

const char* FindSubstring(const char* pcText, const char* pcPattern) {
    if (pcText == nullptr || pcText[0] == '\0' || pcPattern == nullptr) {
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcPattern);
    for (const char* pc = pcText; *pc != '\0'; pc++) {
        // strncmp stops at a terminating zero, so a pattern longer than the rest of the text
        // compares unequal without reading past it.
        if (std::strncmp(pc, pcPattern, uiLength) == 0) {
            return pc;
        }
    }
    return nullptr;
}

const char* FindAfterInName(const NiObjectNET* pkObject, const char* pcPattern) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    const char* pcFound = FindSubstring(pkObject->GetName(), pcPattern);
    // For the name "Tag_42" and the pattern "Tag_" this points at "42"; a name that ends with the
    // pattern gives an empty string, not null.
    return pcFound != nullptr ? pcFound + std::strlen(pcPattern) : nullptr;
}

NiAVObject* FindAncestorByName(NiAVObject* pkObject, const char* pcName, const char* pcStopName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    for (NiAVObject* pkWalk = pkObject; pkWalk != nullptr; pkWalk = pkWalk->GetParent()) {
        if (pkWalk->GetName() == nullptr) {
            continue;
        }
        // Tested before pcName, so when both names are equal the walk ends with null.
        if (pcStopName != nullptr && HasName(pkWalk, pcStopName)) {
            return nullptr;
        }
        if (HasName(pkWalk, pcName)) {
            return pkWalk;
        }
    }
    return nullptr;
}

NiAVObject* FindNearByName(NiAVObject* pkObject, const char* pcName, const char* pcStopName) {
    if (pkObject == nullptr || pcName == nullptr) {
        return nullptr;
    }
    if (pcStopName != nullptr && HasName(pkObject, pcStopName)) {
        return nullptr;
    }
    // The search below pkObject takes no account of pcStopName; that name bars only pkObject
    // itself and its ancestors.
    if (NiAVObject* pkFound = pkObject->FindObjectByName(pcName)) {
        return pkFound;
    }
    return FindAncestorByName(pkObject->GetParent(), pcName, pcStopName);
}
