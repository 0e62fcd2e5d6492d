#pragma once

// The body parts of one armour set or base body: the set's scene file as loaded, kept once in
// the model part cache and shared by every character that wears the set. Binding finds the
// "Body", "Leg" and "Shoes" meshes of each level of detail, which the mesh exchange onto a
// character's body clones.

#include <cstdint>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

// The most levels of detail a body or set has ("LOD0".."LOD2").
inline constexpr std::uint32_t kBodyLodLevels = 3;

// FindBodyMesh
//   The first geometry under (or being) the object of the name below pkRoot; null without.
NiGeometry* FindBodyMesh(NiNode* pkRoot, const char* pcName);

// FindFirstBodyGeometry
//   The first geometry depth first at or below pkObject; null without.
NiGeometry* FindFirstBodyGeometry(NiAVObject* pkObject);

class CharBodyParts : public NiRefObject {
public:
    CharBodyParts() = default;

    // Bind
    //   Keeps the model and clears the arrays. Levels 0-2 from "LOD0".."LOD2" when all three
    //   hold a Body, Leg and Shoes mesh (three levels, true); otherwise the meshes under the
    //   root are level 0 (one level; true when all three are found). False for a null model.
    bool Bind(NiNode* pkModel);

    // GetRoot
    //   The bound model; null before a bind.
    NiNode* GetRoot() const { return m_spModel; }

    std::uint32_t m_uiLevels = 0;
    NiNodePtr m_spModel;
    NiGeometry* m_apBody[kBodyLodLevels] = {};
    NiGeometry* m_apLeg[kBodyLodLevels] = {};
    NiGeometry* m_apShoes[kBodyLodLevels] = {};
};

using CharBodyPartsPtr = NiRefPtr<CharBodyParts>;
