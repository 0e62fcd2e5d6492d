#pragma once

// The two scene walks of the skinning shader selection: one gathers the geometry below an
// object, the other the nodes whose subtrees keep the plain (non-outline) skinning shaders.

#include <cstdint>

#include "engine-ext/NodeVisitor.h"
#include "engine/core/object/NiPtrArray.h"

class NiAVObject;
class NiGeometry;

// The name of a node whose subtree keeps the plain shaders.
inline constexpr const char kNoOutlineNodeName[] = "NOOUTLINE";
// The extra data that hands the plain shaders to the objects below a node whose names contain
// the node's own name.
inline constexpr const char kPlainByNameExtraData[] = "#EF";

// SkinningGeometryCollector
//   Appends every geometry of the walk to the NiPtrArray<NiGeometry*> it is given.
class SkinningGeometryCollector : public NodeVisitor {
public:
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;

    // Collect
    //   Appends pkObject itself when it is a geometry, else every geometry below it.
    static void Collect(NiAVObject* pkObject, NiPtrArray<NiGeometry*>& kGeometries);
};

// SkinningTagCollector
//   Appends to the NiPtrArray<NiAVObject*> it is given every node named "NOOUTLINE" and, for
//   every node carrying the extra data "#EF", the objects below it whose names contain its
//   name (the name query, which does not search below a match).
class SkinningTagCollector : public NodeVisitor {
public:
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
};
