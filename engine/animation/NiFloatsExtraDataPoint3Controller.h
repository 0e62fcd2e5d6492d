#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiExtraDataController.h"
#include "engine/core/math/NiPoint3.h"

class NiFloatsExtraData;

// Animates three consecutive elements (index, index + 1, index + 2) of a named float-array
// extra data of its target as a point, from an interpolator of points. Its controller ID is
// "name[index]", built on first use and kept from then on. Elements at or past the array's
// count read 0 and are not written; a negative index (-1 is the default) reads and writes none.
// Files of every version stream only the extra-data controller's part and the index: older
// files carry no key data for it.
class NiFloatsExtraDataPoint3Controller : public NiExtraDataController {
    NiDeclareTypeRecord(NiFloatsExtraDataPoint3Controller, NiExtraDataController);

public:
    // NiFloatsExtraDataPoint3Controller
    //   Animates elements iFloatsExtraDataIndex to iFloatsExtraDataIndex + 2 of the extra data
    //   named pcExtraDataName (copied; null or empty for none) with pkInterpolator (referenced;
    //   null for none).
    explicit NiFloatsExtraDataPoint3Controller(const char* pcExtraDataName = nullptr,
                                               std::int32_t iFloatsExtraDataIndex = -1,
                                               NiInterpolator* pkInterpolator = nullptr);

    // ~NiFloatsExtraDataPoint3Controller
    //   Frees the kept controller ID.
    ~NiFloatsExtraDataPoint3Controller() override;

    // CreateObject
    //   A new controller without name, index or interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new floats-point controller with the extra-data controller's members and the index
    //   copied; the clone builds its own controller ID.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   The extra-data controller's part and the index as s32.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The extra-data controller's comparison and the same index.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The extra-data controller's lines, the header and "m_iFloatsExtraDataIndex".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its point at the scaled time is
    //   written into the elements index, index + 1 and index + 2 as x, y and z, in that order,
    //   each only when it lies inside the array. A failed update or no float-array extra data
    //   found changes nothing.
    void Update(float fTime) override;

    // GetControllerID
    //   "name[index]", built on the first call and kept; null without a name.
    const char* GetControllerID() override;

    // MakePoseInterpolator
    //   A new NiPoint3Interpolator holding the three elements (0 for each outside the array),
    //   holding no reference; null without float-array extra data. The slot index is not used.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the three elements as the pose of pkInterpolator when it is an
    //   NiPoint3Interpolator; anything else, or no float-array extra data, changes nothing.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendPoint3Interpolator with (manager controlled, threshold, size), holding no
    //   reference; the slot index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers points; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetFloatsExtraDataIndex / SetFloatsExtraDataIndex
    //   The index of the first animated element; a controller ID already built keeps the old
    //   one.
    std::int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(std::int32_t iIndex) { m_iFloatsExtraDataIndex = iIndex; }

private:
    // FloatsData
    //   The found extra data as float-array extra data, or null.
    NiFloatsExtraData* FloatsData() const;

    // ReadPoint
    //   The three elements of kData from the index as a point.
    NiPoint3 ReadPoint(const NiFloatsExtraData& kData) const;

    std::int32_t m_iFloatsExtraDataIndex;
    std::unique_ptr<char[]> m_pcControllerID;
};

using NiFloatsExtraDataPoint3ControllerPtr = NiRefPtr<NiFloatsExtraDataPoint3Controller>;
