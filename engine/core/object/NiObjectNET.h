#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiTimeController.h"

class NiExtraData;

// An engine object with a name, named extra data kept sorted by name, and a chain of time
// controllers. Scene objects, properties, textures and many others derive from it.
class NiObjectNET : public NiObject {
    NiDeclareTypeRecord(NiObjectNET, NiObject);

public:
    // NiObjectNET / ~NiObjectNET
    //   An unnamed object without extra data or controllers; going, it releases them all.
    NiObjectNET();
    ~NiObjectNET() override;

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void AfterLink(NiObjectStream& kStream) override;

    // GetAnimatedSubObjects
    //   Appends the objects whose animations start together with this object's (scene objects
    //   their animated properties, nodes their children, in that order); nothing here.
    virtual void GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects);

    // SetModelDataVolatile
    //   Marks the model data that a vertex controller rewrites every frame as VOLATILE; nothing
    //   for objects without model data.
    virtual void SetModelDataVolatile();

    // GetName
    //   The object's name, or null.
    const char* GetName() const { return m_pcName.get(); }

    // SetName
    //   Stores a copy of pcName; null clears the name.
    void SetName(const char* pcName);

    // GetExtraData
    //   The extra data of that name; null for a null name or when absent.
    NiExtraData* GetExtraData(const char* pcName) const;

    // GetExtraDataSize / GetExtraDataAt
    //   The number of extra data, and the one at an index in name order (null past the count).
    std::uint32_t GetExtraDataSize() const { return m_uiExtraDataSize; }
    NiExtraData* GetExtraDataAt(std::uint32_t uiIndex) const;

    // AddExtraData
    //   Inserts pkExtraData under pcName, naming it when it is unnamed; false for a null
    //   argument, for an extra data already named otherwise, and for a name already present
    //   (the refused extra data loses the reference the insertion gave it).
    bool AddExtraData(const char* pcName, NiExtraData* pkExtraData);

    // AddExtraData
    //   Inserts pkExtraData, giving an unnamed one a generated name such as NiStringED003;
    //   false for null and for a name already present (released as above).
    bool AddExtraData(NiExtraData* pkExtraData);

    // AddUnnamedExtraData
    //   Adds pkExtraData to the list; a named one keeps its name, an unnamed one gets a
    //   generated name as with AddExtraData. False as AddExtraData.
    bool AddUnnamedExtraData(NiExtraData* pkExtraData) { return AddExtraData(pkExtraData); }

    // RemoveExtraData
    //   Releases and removes the extra data of that name; false when there is none.
    bool RemoveExtraData(const char* pcName);

    // RemoveExtraDataAt
    //   Releases and removes the extra data at an index; false when the index is not below
    //   the count.
    bool RemoveExtraDataAt(std::uint32_t uiIndex);

    // RemoveAllExtraData
    //   Releases every extra data, last first, and frees the array.
    void RemoveAllExtraData();

    // SetExtraDataSize
    //   Reserves room for uiSize entries, never fewer than are present; false for 0.
    bool SetExtraDataSize(std::uint32_t uiSize);

    // GetControllers
    //   The first controller of the chain, or null.
    NiTimeController* GetControllers() const { return m_spControllers; }

    // GetControllerEpoch
    //   A count that moves on whenever some object's chain may have gone from empty to holding
    //   a controller (never 0). A scene object that found none on its properties at one count
    //   need not look at them again until it moves.
    static std::uint32_t GetControllerEpoch() {
        return ms_uiControllerEpoch.load(std::memory_order_relaxed);
    }

    // SetControllers
    //   Makes pkController (and the chain behind it) the chain; null empties it.
    void SetControllers(NiTimeController* pkController);

    // PrependController
    //   Puts pkController in front of the chain; null changes nothing.
    void PrependController(NiTimeController* pkController);

    // RemoveController
    //   Unlinks pkController from the chain and clears its next link; nothing when it is not
    //   in the chain. The chain's reference goes, which deletes a controller nobody else holds.
    void RemoveController(NiTimeController* pkController);

    // RemoveAllControllers
    //   Releases the chain.
    void RemoveAllControllers();

    // GetControllerOfType
    //   The first controller of the chain of pkRecord's class or one derived from it, or null.
    NiTimeController* GetControllerOfType(const NiTypeRecord* pkRecord) const;

    // The naming of clones (0 none, 1 the same name, 2 the name and the suffix) and the suffix
    // character, taken by every cloning run when it begins.
    static std::uint32_t ms_uiCloneNaming;
    static char ms_cCloneSuffix;

protected:
    // CopyMembers
    //   Copies the name by the run's naming mode, clones of the cloneable extra data, and a
    //   clone of the controller chain.
    void CopyMembers(NiObjectNET* pkClone, NiCloneContext& kCloning);

private:
    // InsertExtraData
    //   Adds a reference and sorts pkExtraData into the array; false (the reference released)
    //   when its name is already present.
    bool InsertExtraData(NiExtraData* pkExtraData);

    // FindExtraData
    //   The index of the extra data of that name, or -1.
    std::int32_t FindExtraData(const char* pcName) const;

    // AdvanceControllerEpoch
    //   Moves the count on past 0; called wherever a chain gains its first controller.
    static void AdvanceControllerEpoch();

    // Loaders on other threads attach controllers too, hence atomic; the order of other memory
    // does not matter to it.
    static inline std::atomic<std::uint32_t> ms_uiControllerEpoch{1};

    std::unique_ptr<char[]> m_pcName;
    NiRefPtr<NiTimeController> m_spControllers;
    // Each entry holds one reference; sorted by name, names unique.
    std::unique_ptr<NiExtraData*[]> m_ppkExtra;
    std::uint32_t m_uiExtraDataSize;
    std::uint32_t m_uiMaxExtraDataSize;
    // While an old file loads: the first extra data of the chain that AfterLink unrolls.
    NiExtraData* m_pkExtraChain;
};

using NiObjectNETPtr = NiRefPtr<NiObjectNET>;
