#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiExtraDataController.h"

class NiFloatsExtraData;

// Animates one element of a named float-array extra data of its target from an interpolator
// of float values. The element's index is part of the controller ID ("name[index]"), built on
// first use and kept from then on. An index of -1 (the default) or one at or past the array's
// count reads 0 and writes nothing. Files older than 10.1.0.104 link float key data instead,
// which becomes a float interpolator collapsed to a pose where the keys do not change.
class NiFloatsExtraDataController : public NiExtraDataController {
    NiDeclareTypeRecord(NiFloatsExtraDataController, NiExtraDataController);

public:
    // NiFloatsExtraDataController
    //   Animates element iFloatsExtraDataIndex of the extra data named pcExtraDataName
    //   (copied; null or empty for none) with pkInterpolator (referenced; null for none).
    explicit NiFloatsExtraDataController(const char* pcExtraDataName = nullptr,
                                         std::int32_t iFloatsExtraDataIndex = -1,
                                         NiInterpolator* pkInterpolator = nullptr);

    // ~NiFloatsExtraDataController
    //   Frees the kept controller ID.
    ~NiFloatsExtraDataController() override;

    // CreateObject
    //   A new controller without name, index or interpolator for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new floats controller with the extra-data controller's members and the index
    //   copied; the clone builds its own controller ID.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary / ResolveLinks
    //   The extra-data controller's part and the index as s32; files older than 10.1.0.104
    //   then link the float key data, which linking turns into a collapsed float interpolator
    //   (a link to anything else fails the load). Saving writes the newest form.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // IsEqual
    //   The extra-data controller's comparison and the same index.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The extra-data controller's lines, the header and "m_iFloatsExtraDataIndex".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due and there is an interpolator: its float at the scaled time
    //   becomes the indexed element. A failed update, no float-array extra data found, or an
    //   index outside the array changes nothing.
    void Update(float fTime) override;

    // GetControllerID
    //   "name[index]" (the name Blend with index 2 gives Blend[2]), built on the first call
    //   and kept; null without a name.
    const char* GetControllerID() override;

    // MakePoseInterpolator
    //   A new NiFloatInterpolator holding the indexed element (0 for an index outside the
    //   array), holding no reference; null without float-array extra data. The slot index is
    //   not used.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   Sets the indexed element as the pose of pkInterpolator when it is an
    //   NiFloatInterpolator; anything else, or no float-array extra data, changes nothing.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendFloatInterpolator with (manager controlled, threshold, size), holding no
    //   reference; the slot index and the accumulate flag are not used.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers float values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // GetFloatsExtraDataIndex / SetFloatsExtraDataIndex
    //   The index of the animated element; a controller ID already built keeps the old one.
    std::int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(std::int32_t iIndex) { m_iFloatsExtraDataIndex = iIndex; }

private:
    // FloatsData
    //   The found extra data as float-array extra data, or null.
    NiFloatsExtraData* FloatsData() const;

    std::int32_t m_iFloatsExtraDataIndex;
    std::unique_ptr<char[]> m_pcControllerID;
};

using NiFloatsExtraDataControllerPtr = NiRefPtr<NiFloatsExtraDataController>;

// NiMakeFloatsControllerID
//   A new text "name[index]" in a buffer of the name's length plus 15 (room for any s32 and
//   the brackets); null for a null name.
std::unique_ptr<char[]> NiMakeFloatsControllerID(const char* pcName, std::int32_t iIndex);

// NiReadFloatsElement
//   Element iIndex + uiOffset of kData; 0 for a negative index or an element at or past the
//   count.
float NiReadFloatsElement(const NiFloatsExtraData& kData, std::int32_t iIndex,
                          std::uint32_t uiOffset = 0);

// NiWriteFloatsElement
//   Stores fValue at element iIndex + uiOffset of kData; nothing for a negative index or an
//   element at or past the count.
void NiWriteFloatsElement(NiFloatsExtraData& kData, std::int32_t iIndex, std::uint32_t uiOffset,
                          float fValue);
