#pragma once

// The blob shadow decal laid onto receiver geometry under a character or an object. It keeps
// its receiver (a counted reference to the scene node the shadow falls on, kept in step with
// the collidees of the decal's collision set when it has one) and its model: a node the owner
// attaches to its scene, holding a flat square of the decal's size and a box collision volume
// of that size. A projection casts a ray straight down from the given point moved by the
// decal's offset vector into the receiver's triangles and places the model at the nearest hit
// (the offset lifts the ray's start above the ground, and shifts the shadow sideways). The login
// screen, the hair shop and the world keep their decals in a ShadowDecalList, whose destruction
// releases every decal.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiCollisionSet;
class NiNode;
class NiTriShape;

class ShadowDecal : public NiRefObject {
public:
    // The width and height of a new decal.
    static constexpr float kDefaultSize = 50.0f;

    // ShadowDecal
    //   A decal of 50 x 50 with no receiver and no collision set, projected from the point
    //   moved by kVector, of the kind given; its model is made here, hidden until shown.
    ShadowDecal(const NiPoint3& kVector, std::int32_t iKind);

    // ~ShadowDecal
    //   Releases the receiver and the model; the collision set is not the decal's to change
    //   then.
    ~ShadowDecal() override;

    ShadowDecal(const ShadowDecal&) = delete;
    ShadowDecal& operator=(const ShadowDecal&) = delete;

    // SetReceiver
    //   Makes pkNode the receiver (null for none): with a collision set, the previous receiver
    //   leaves its collidees and the new one joins them (tree depth -1, split threshold 1);
    //   then the old reference is released and one is taken on the new node.
    void SetReceiver(NiNode* pkNode);

    // GetReceiver
    //   The node the shadow falls on, or null.
    NiNode* GetReceiver() const { return m_spReceiver; }

    // SetCollisionSet / GetCollisionSet
    //   The collision set the decal finds its receiver's surfaces through (not owned); null
    //   for none.
    void SetCollisionSet(NiCollisionSet* pkSet) { m_pkCollisionSet = pkSet; }
    NiCollisionSet* GetCollisionSet() const { return m_pkCollisionSet; }

    // GetModel
    //   The decal's model node; the owner attaches it to its scene.
    NiNode* GetModel() const { return m_spModel; }

    // SetSize
    //   Stores the size; the model's square and its box volume take it (half-extents half the
    //   width and height) and the volume's wire child "WireABVTemp" is rebuilt.
    void SetSize(float fWidth, float fHeight);
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

    // Project
    //   Projects the shadow at kPoint onto the receiver: a ray from kPoint + offset along
    //   (0, 0, -1); the model moves to the nearest hit of the receiver's triangles and true is
    //   returned; with no receiver or no hit the model stays where it was and false is
    //   returned. Counted.
    bool Project(const NiPoint3& kPoint);
    std::uint32_t GetProjectCount() const { return m_uiProjects; }

    // GetOffset / GetKind
    //   The offset vector and the kind given at construction.
    const NiPoint3& GetOffset() const { return m_kOffset; }
    std::int32_t GetKind() const { return m_iKind; }

    // SetShown / IsShown
    //   Shows or hides the model (the engine's culled flag).
    void SetShown(bool bShown);
    bool IsShown() const;

private:
    // BuildModel
    //   The model node with its square and its box volume at the current size.
    void BuildModel();

    NiRefPtr<NiNode> m_spReceiver;
    NiCollisionSet* m_pkCollisionSet;
    NiRefPtr<NiNode> m_spModel;
    NiRefPtr<NiTriShape> m_spSquare;
    NiPoint3 m_kOffset;
    std::int32_t m_iKind;
    float m_fWidth;
    float m_fHeight;
    std::uint32_t m_uiProjects;
};

// A list of decals, each held by a reference; emptied (and the references released) when the
// list is destroyed.
using ShadowDecalList = NiPointerList<NiRefPtr<ShadowDecal>>;
