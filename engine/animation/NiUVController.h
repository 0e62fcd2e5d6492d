#pragma once

#include <cstdint>

#include "engine/animation/NiUVData.h"
#include "engine/core/object/NiTimeController.h"

// Scrolls and scales one texture-coordinate set of a geometry from the four float key arrays
// of its NiUVData (U offset, V offset, U tiling, V tiling). The update only makes the change
// pending; OnPreDisplay, which the geometry calls when it is drawn, applies it relative to the
// values applied last. Those live in the data object, so controllers sharing one data object
// build on each other's changes.
class NiUVController : public NiTimeController {
    NiDeclareTypeRecord(NiUVController, NiTimeController);

public:
    // NiUVController
    //   Texture set 0, no data, caches 0, nothing pending.
    NiUVController();
    ~NiUVController() override;

    // CreateObject
    //   A new default controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Makes the change for fTime pending unless the time controller skips this time.
    void Update(float fTime) override;

    // OnPreDisplay
    //   With a change pending, data, and a texture set below the target geometry's set count:
    //   evaluates the four arrays at the pending scaled time (an empty array gives 0, 0, 1 or
    //   1), moves every coordinate of the set from the applied values to the new ones, stores
    //   the new ones as applied, marks the coordinates changed and clears the pending state.
    //   Otherwise nothing changes and the change stays pending.
    void OnPreDisplay() override;

    // SetTarget
    //   Resets the data's applied values to 0, 0, 1, 1, then the time controller's SetTarget.
    void SetTarget(NiObjectNET* pkTarget) override;

    // TargetIsRequiredType
    //   True for a geometry: only geometry has texture coordinates.
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // SetUVData
    //   Holds pkData (null for none), resets the four caches to 0 and sets the key range to the
    //   earliest first-key and latest last-key time over the non-empty arrays (FLT_MAX and
    //   -FLT_MAX, no range, when all are empty or there is no data).
    void SetUVData(NiUVData* pkData);

    // GetUVData
    //   The data, or null.
    NiUVData* GetUVData() const { return m_spUVData; }

    // GetTextureSet / SetTextureSet
    //   The index of the texture-coordinate set the controller changes.
    std::uint16_t GetTextureSet() const { return m_usTextureSet; }
    void SetTextureSet(std::uint16_t usSet) { m_usTextureSet = usSet; }

    // IsUpdatePending
    //   Whether an update waits for OnPreDisplay.
    bool IsUpdatePending() const { return m_bUpdatePending; }

    // GetLastIndex
    //   The key cache of array uiArray (0 to 3); 0 for any other index.
    std::uint32_t GetLastIndex(std::uint32_t uiArray) const;

    // MakeClone
    //   A new controller with the time controller's members, the caches and texture set, and
    //   the same data object (shared through SetUVData).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The time controller's part, the texture set and the link id of the data (queued).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The time controller's links, then the data (a link to another class fails the load).
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then the data's; false when this controller was
    //   registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The fields LoadBinary reads.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, equal texture sets, and both without data or both
    //   with equal data.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The time controller's lines, then the header "--- NiUVController ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiUVController* pkClone, NiCloneContext& kCloning);

    std::uint32_t m_auiLastIdx[NiUVData::NUM_ARRAYS];
    std::uint16_t m_usTextureSet;
    NiUVDataPtr m_spUVData;
    bool m_bUpdatePending;
    float m_fPendingTime; // the scaled time of the pending update
};

using NiUVControllerPtr = NiRefPtr<NiUVController>;
