/*
 * Walks a loaded scene tree to find the meshes of a set and stores them as plain pointers per
 * level of detail. Bind tries the LOD nodes first and falls back to the whole model, both through
 * FindBodyMesh. The pointers stay valid because m_spModel holds the tree they point into.
 */
#include "client/characters/CharBodyParts.h"

#include <cstdio>

NiGeometry* FindFirstBodyGeometry(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        return pkGeometry;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        // A null child needs no test here, as the recursive call answers null for it.
        if (NiGeometry* pkFound = FindFirstBodyGeometry(pkNode->GetAt(ui))) {
            return pkFound;
        }
    }
    return nullptr;
}

NiGeometry* FindBodyMesh(NiNode* pkRoot, const char* pcName) {
    return pkRoot != nullptr ? FindFirstBodyGeometry(pkRoot->FindObjectByName(pcName)) : nullptr;
}

bool CharBodyParts::Bind(NiNode* pkModel) {
    m_spModel = pkModel;
    m_uiLevels = 0;
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        m_apBody[ui] = m_apLeg[ui] = m_apShoes[ui] = nullptr;
    }
    if (pkModel == nullptr) {
        return false;
    }
    bool bAll = true;
    for (std::uint32_t ui = 0; ui < kBodyLodLevels; ui++) {
        char acName[8];
        std::snprintf(acName, sizeof(acName), "LOD%u", ui);
        NiNode* pkLevel = NiDynamicCast<NiNode>(pkModel->FindObjectByName(acName));
        m_apBody[ui] = FindBodyMesh(pkLevel, "Body");
        m_apLeg[ui] = FindBodyMesh(pkLevel, "Leg");
        m_apShoes[ui] = FindBodyMesh(pkLevel, "Shoes");
        // One missing mesh in any level gives up the three-level layout.
        bAll = bAll && m_apBody[ui] && m_apLeg[ui] && m_apShoes[ui];
    }
    if (bAll) {
        m_uiLevels = kBodyLodLevels;
        return true;
    }
    // Drops meshes a partly complete LOD set left in levels 1 and 2; level 0 is overwritten below.
    for (std::uint32_t ui = 1; ui < kBodyLodLevels; ui++) {
        m_apBody[ui] = m_apLeg[ui] = m_apShoes[ui] = nullptr;
    }
    m_apBody[0] = FindBodyMesh(pkModel, "Body");
    m_apLeg[0] = FindBodyMesh(pkModel, "Leg");
    m_apShoes[0] = FindBodyMesh(pkModel, "Shoes");
    m_uiLevels = 1;
    return m_apBody[0] && m_apLeg[0] && m_apShoes[0];
}
