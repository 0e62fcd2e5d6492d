#pragma once

// The blob shadow decal laid onto receiver geometry under a character or an object. So far it
// keeps its receiver: a counted reference to the scene node the shadow falls on, kept in step
// with the collidees of the decal's collision set when it has one. Its projection, size and
// model join it with the world's decals. The login screen, the hair shop and the world keep
// their decals in a ShadowDecalList, whose destruction releases every decal.

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiCollisionSet;
class NiNode;

class ShadowDecal : public NiRefObject {
public:
    // ShadowDecal
    //   No receiver and no collision set.
    ShadowDecal();

    // ~ShadowDecal
    //   Releases the receiver; the collision set is not the decal's to change then.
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

private:
    NiRefPtr<NiNode> m_spReceiver;
    NiCollisionSet* m_pkCollisionSet;
};

// A list of decals, each held by a reference; emptied (and the references released) when the
// list is destroyed.
using ShadowDecalList = NiPointerList<NiRefPtr<ShadowDecal>>;
