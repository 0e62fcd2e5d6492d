#pragma once

#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/scene/NiAVObjectPalette.h"

// The object palette that fills itself from its scene tree: a name missing from its table is
// looked up in the tree (depth first) and remembered. It holds no references, neither to the
// objects nor to the tree's root.
class NiDefaultAVObjectPalette : public NiAVObjectPalette {
    NiDeclareTypeRecord(NiDefaultAVObjectPalette, NiAVObjectPalette);

public:
    // NiDefaultAVObjectPalette
    //   An empty table of 37 buckets (keys copied) for the tree under pkScene.
    explicit NiDefaultAVObjectPalette(NiAVObject* pkScene = nullptr);
    ~NiDefaultAVObjectPalette() override;

    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetAVObject
    //   Null for a null name; the table's object for a known name; otherwise the tree's object of
    //   that name, which the table then remembers; null when there is none.
    NiAVObject* GetAVObject(const char* pcName) override;

    // SetAVObject
    //   A null object removes the name (nothing when it is absent); otherwise the name maps to
    //   the object, replacing an earlier one.
    void SetAVObject(const char* pcName, NiAVObject* pkObject) override;

    // SetScene / GetScene
    //   The root of the tree searched for unknown names (not counted).
    virtual void SetScene(NiAVObject* pkScene);
    virtual NiAVObject* GetScene() const;

    // GetCount
    //   The number of names in the table.
    std::uint32_t GetCount() const { return m_kHash.GetCount(); }

private:
    NiTextHashMap<NiAVObject*> m_kHash;
    NiAVObject* m_pkScene;
};

using NiDefaultAVObjectPalettePtr = NiRefPtr<NiDefaultAVObjectPalette>;
