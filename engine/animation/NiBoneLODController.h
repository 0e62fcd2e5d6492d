#pragma once

#include <cstdint>

#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiSimpleArray.h"
#include "engine/core/object/NiTimeController.h"

class NiGeometry;
class NiNode;

// Switches a skinned character between levels of detail. Each level names a set of bones and a
// set of skinned shapes with the skin instance each uses at that level; the sets run from the
// finest level (0) to the coarsest, and a bone belongs to a level when its own set or any later
// one lists it. Selecting a level turns the selective update on for the bones of that level
// and off for the finer-only ones (the multi-target transform controller and the scene update
// then skip them), hides every shape the controller manages and shows the level's shapes with
// their skin instances. Bones and shapes belong to the scene and are not counted; the skin
// instances are. The number of levels and the numbers of bone and skin sets are independent: a
// level without a set counts as empty.
class NiBoneLODController : public NiTimeController {
    NiDeclareTypeRecord(NiBoneLODController, NiTimeController);

public:
    // A shape of one level and the skin instance it takes there.
    struct SkinRecord {
        NiGeometry* m_pkShape = nullptr;
        NiSkinInstancePtr m_spSkinInstance;
    };

    // The bones and the skin records of one level; each grows by doubling (1 when empty).
    using BoneSet = NiSimpleArray<NiNode*>;
    using SkinSet = NiSimpleArray<SkinRecord>;

    // NiBoneLODController
    //   No level applied (-1), no levels, no sets and no shapes.
    NiBoneLODController();

    // ~NiBoneLODController
    //   Frees every set and record (releasing the skin instances), then the time controller's
    //   members.
    ~NiBoneLODController() override;

    // CreateObject
    //   A new empty controller for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A controller with the time controller's members, the level and the number of levels;
    //   FinishClone gives it the sets.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The time controller's part; an i32 level and a u32 number of levels; a u32 number of
    //   bone sets, each a u32 count of bone links; a u32 number of skin sets, each a u32 count
    //   of (shape, skin instance) link pairs; a u32 count of shape links. Every count is checked
    //   against the bytes left (a count they cannot hold fails the load). A link to an object
    //   of the wrong class fails the load; null bones, shapes and record shapes are dropped.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // AfterLink
    //   Applies the stored level (from no level: -1 stays -1, a level the controller cannot
    //   select leaves none). The load fails when a bone or shape is not kept by it or a record's
    //   skin instance does not fit its shape's vertices.
    void AfterLink(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then every record's skin instance; false when this
    //   controller was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The layout above; an absent set writes count 0, an object the save does not hold the
    //   null link.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison; the same level, number of levels, numbers of sets and
    //   set sizes (an absent set as size 0); bones, shapes and records (shape and skin
    //   instance) pairwise equal. A comparison that leads back here answers true.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The header, "m_iLOD" and "m_uiNumLODs" only.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   The time controller's step, then the clone's sets are rebuilt from these: each bone,
    //   shape, record shape and skin instance becomes its clone when the run cloned it and
    //   stays the same object otherwise; absent sets stay absent.
    void FinishClone(NiCloneContext& kCloning) override;

    // Update
    //   Applies the process-wide requested level: nothing for -1 or the current level; a
    //   request at or past the number of levels selects the last level. The time is not used.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   Whether pkTarget is a node (NiNode or derived); false for null.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // SetBoneLOD
    //   Selects level iLOD (-1: none): bones of the sets from iLOD on get the selective-update
    //   flag and those of the sets before lose it (all lose it for -1); every managed shape is
    //   hidden and loses the flag; the shapes of level iLOD's skin set are shown, get the flag
    //   and take the record's skin instance. False, changing nothing, without levels, for the
    //   current level and for a level neither -1 nor below the number of levels.
    bool SetBoneLOD(std::int32_t iLOD);

    // GetBoneLOD / GetNumberOfBoneLODs
    //   The level applied (-1: none) and the number of levels.
    std::int32_t GetBoneLOD() const { return m_iLOD; }
    std::uint32_t GetNumberOfBoneLODs() const { return m_uiNumLODs; }

    // SetNumberOfBoneLODs
    //   The number of levels SetBoneLOD accepts; the sets are left as they are.
    void SetNumberOfBoneLODs(std::uint32_t uiNumLODs) { m_uiNumLODs = uiNumLODs; }

    // AddBone / AddSkin / AddShape
    //   Append to level uiLOD's bone set or skin set (made first when absent, the array grown
    //   to reach it), or to the managed shapes. Null bones and shapes, and level 0xFFFFFFFF,
    //   are ignored.
    void AddBone(std::uint32_t uiLOD, NiNode* pkBone);
    void AddSkin(std::uint32_t uiLOD, NiGeometry* pkShape, NiSkinInstance* pkSkinInstance);
    void AddShape(NiGeometry* pkShape);

    // ReplaceSkin / ReplaceShape
    //   Level uiLOD's record of pkOld takes pkNew with pkSkinInstance; the managed shape pkOld
    //   becomes pkNew. False, changing nothing, when there is no such record or shape, or pkNew
    //   is null.
    bool ReplaceSkin(std::uint32_t uiLOD, NiGeometry* pkOld, NiGeometry* pkNew,
                     NiSkinInstance* pkSkinInstance);
    bool ReplaceShape(NiGeometry* pkOld, NiGeometry* pkNew);

    // GetBoneSetCount / GetBoneSet, GetSkinSetCount / GetSkinSet, GetShapes
    //   The number of bone and skin sets and the set of a level (null when absent or past the
    //   sets); the managed shapes.
    std::uint32_t GetBoneSetCount() const { return m_kBoneLevels.GetSize(); }
    const BoneSet* GetBoneSet(std::uint32_t uiLOD) const { return m_kBoneLevels.GetAt(uiLOD); }
    std::uint32_t GetSkinSetCount() const { return m_kSkinLevels.GetSize(); }
    const SkinSet* GetSkinSet(std::uint32_t uiLOD) const { return m_kSkinLevels.GetAt(uiLOD); }
    const NiSimpleArray<NiGeometry*>& GetShapes() const { return m_kShapeLevels; }

    // GetRequestedBoneLOD / SetRequestedBoneLOD
    //   The level every controller's Update applies, for the whole process (-1: no request,
    //   the start value). Nothing in the engine changes it.
    static std::int32_t GetRequestedBoneLOD() { return ms_iRequestedLOD; }
    static void SetRequestedBoneLOD(std::int32_t iLOD) { ms_iRequestedLOD = iLOD; }

private:
    // RemoveAllSets
    //   Frees every bone and skin set and forgets the shapes.
    void RemoveAllSets();

    std::int32_t m_iLOD;
    std::uint32_t m_uiNumLODs;
    NiPtrArray<BoneSet*> m_kBoneLevels;
    NiPtrArray<SkinSet*> m_kSkinLevels;
    NiSimpleArray<NiGeometry*> m_kShapeLevels;
    // Set while IsEqual compares bones, shapes and skins, so that one leading back here ends.
    bool m_bComparing;

    static std::int32_t ms_iRequestedLOD;
};

using NiBoneLODControllerPtr = NiRefPtr<NiBoneLODController>;
