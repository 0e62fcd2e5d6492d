#pragma once

#include <cstdint>

#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiPosData.h"

// Plays the position keys of a NiPosData, or answers a constant when it holds no key data. The
// key data is shared: clones and other interpolators may reference the same object.
class NiPoint3Interpolator : public NiKeyBasedInterpolator {
    NiDeclareTypeRecord(NiPoint3Interpolator, NiKeyBasedInterpolator);

public:
    // NiPoint3Interpolator
    //   No key data and an invalid pose: every update answers false until keys or a pose come.
    NiPoint3Interpolator();

    // NiPoint3Interpolator
    //   Plays pkPosData (referenced; null gives no key data); the pose is invalid.
    explicit NiPoint3Interpolator(NiPosData* pkPosData);

    // NiPoint3Interpolator
    //   Answers the constant kPoseValue.
    explicit NiPoint3Interpolator(const NiPoint3& kPoseValue);

    ~NiPoint3Interpolator() override;

    // CreateObject
    //   A new default interpolator for the loader registry.
    static NiObject* CreateObject();

    // UpdatePoint3
    //   The keys' value at fTime, or the pose without keys; false (kValue untouched) when the
    //   value is invalid. The same time as the last success answers the remembered value.
    bool UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;

    // IsPoint3ValueSupported
    //   True: this interpolator delivers points only.
    bool IsPoint3ValueSupported() const override;

    // SetPoseValue
    //   Drops the key data and answers kPoseValue from then on.
    void SetPoseValue(const NiPoint3& kPoseValue);

    // SetKeys
    //   With uiNumKeys above 0: makes an empty NiPosData when there is none, hands it the
    //   array with its SetKeys (the current array is not freed) and restarts the key search at
    //   key 0. With 0 keys: empties the key data (when there is any) without freeing its array.
    void SetKeys(NiPosKey* pkKeys, std::uint32_t uiNumKeys, NiKeyLibrary::KeyType eType);

    // The channel interface: one channel of position keys, whatever the channel argument; counts,
    // types, arrays and strides are 0 and null without key data. The channel is posed when
    // there is no key data and the pose is valid.
    std::uint16_t GetKeyChannelCount() const override;
    std::uint32_t GetKeyCount(std::uint16_t usChannel) const override;
    NiKeyLibrary::KeyType GetKeyType(std::uint16_t usChannel) const override;
    NiKeyLibrary::KeyContent GetKeyContent(std::uint16_t usChannel) const override;
    NiAnimKey* GetKeyArray(std::uint16_t usChannel) const override;
    std::uint8_t GetKeyStride(std::uint16_t usChannel) const override;
    bool GetChannelPosed(std::uint16_t usChannel) const override;

    // CollapseToPose
    //   Key data without keys becomes an invalid pose; one key, or linear or step keys that
    //   all hold the first key's value, become that value as the pose. Anything else stays.
    void CollapseToPose() override;

    // AddRangeEndKeys
    //   The key data's AddRangeEndKeys; nothing without key data.
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // CopyForTimeRange
    //   A clone whose key data is a new object holding only the keys of [fBegin, fEnd] (times
    //   shifted to start at 0; no key data when that copy cannot be made), its key search at
    //   key 0; null when no clone can be made.
    NiInterpolator* CopyForTimeRange(float fBegin, float fEnd) override;

    // MakeClone
    //   A new interpolator with the same pose and key index, sharing the key data.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   NiObject's part, the pose point (x, y, z) and the link id of the NiPosData (resolved at
    //   once; a link to another class fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   This object, then its key data; false when this object already was registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, the same pose (exact) and both without key data or both with equal key data.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiKeyBasedInterpolator's lines, the header, the pose and the key data's address.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   NiInterpolator's part, the pose, the shared key data and the key index.
    void CopyMembers(NiPoint3Interpolator* pkClone, NiCloneContext& kCloning);

    NiPoint3 m_kPoint3Value;
    NiPosDataPtr m_spPoint3Data;
    std::uint32_t m_uiLastIdx;
};

using NiPoint3InterpolatorPtr = NiRefPtr<NiPoint3Interpolator>;
