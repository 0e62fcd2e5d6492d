#pragma once

#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefPtr.h"

// An array of smart pointers with the size, count and grow-by rules of NiPtrArray: storing an
// element adds a reference, clearing a slot releases one, and destroying the array releases
// every element still in it. RemoveAt hands the removed reference to the caller.
template <class T>
class NiRefPtrArray : public NiSlotArray<NiRefPtr<T>, T*> {
public:
    using NiSlotArray<NiRefPtr<T>, T*>::NiSlotArray;
};
