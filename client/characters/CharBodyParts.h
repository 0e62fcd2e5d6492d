#pragma once

// The body parts of one armour set or base body: the set's scene file as loaded, kept once in
// the model part cache and shared by every character that wears the set. Binding collects what
// the mesh exchange onto a character's body needs; the exchange itself works from the kept root.

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class CharBodyParts : public NiRefObject {
public:
    CharBodyParts() = default;

    // Bind
    //   Keeps pkRoot as the set's model. False (nothing kept) for a null root.
    bool Bind(NiNode* pkRoot);

    // GetRoot
    //   The bound model; null before a bind.
    NiNode* GetRoot() const { return m_spRoot; }

private:
    NiNodePtr m_spRoot;
};

using CharBodyPartsPtr = NiRefPtr<CharBodyParts>;
