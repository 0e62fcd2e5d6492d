#pragma once

#include "engine/core/object/NiObject.h"

class NiAVObject;

// Finds the scene objects of one tree by name, for data that names its targets.
class NiAVObjectPalette : public NiObject {
    NiDeclareTypeRecord(NiAVObjectPalette, NiObject);

public:
    NiAVObjectPalette() = default;

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetAVObject
    //   The object known by pcName, or null.
    virtual NiAVObject* GetAVObject(const char* pcName) = 0;

    // SetAVObject
    //   Makes pcName name pkObject; a null object forgets the name.
    virtual void SetAVObject(const char* pcName, NiAVObject* pkObject) = 0;
};

using NiAVObjectPalettePtr = NiRefPtr<NiAVObjectPalette>;
