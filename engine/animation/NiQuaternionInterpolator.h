#pragma once

#include <cstdint>

#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiRotData.h"

// Plays the rotation keys of a NiRotData, or answers a constant when it holds no key data. The
// key data is shared: clones and other interpolators may reference the same object.
class NiQuaternionInterpolator : public NiKeyBasedInterpolator {
    NiDeclareTypeRecord(NiQuaternionInterpolator, NiKeyBasedInterpolator);

public:
    // NiQuaternionInterpolator
    //   No key data and an invalid pose: every update answers false. Keys and
    //   a pose come from a scene file only.
    NiQuaternionInterpolator();

    ~NiQuaternionInterpolator() override;

    // CreateObject
    //   A new default interpolator for the loader registry.
    static NiObject* CreateObject();

    // UpdateQuaternion
    //   The keys' value at fTime, or the pose without keys; false (kValue untouched) when the
    //   value is invalid. The same time as the last success answers the remembered value.
    bool UpdateQuaternion(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue) override;

    // IsQuaternionValueSupported
    //   True: this interpolator delivers quaternions only.
    bool IsQuaternionValueSupported() const override;

    // The channel interface: one channel of rotation keys, whatever the channel argument; counts,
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
    //   all hold the first key's value, become that value as the pose. Euler keys never
    //   collapse, not even one; anything else stays as well.
    void CollapseToPose() override;

    // GetKeyTimeRange
    //   The first and last key times; for Euler keys the earliest first and the latest last
    //   key time over the axes that have keys. 0 and 0 without keys.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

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
    //   NiObject's part, the pose (w, x, y, z) and the link id of the NiRotData (resolved at once;
    //   a link to another class fails the load).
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
    void CopyMembers(NiQuaternionInterpolator* pkClone, NiCloneContext& kCloning);

    NiQuaternion m_kQuaternionValue;
    NiRotDataPtr m_spQuaternionData;
    std::uint32_t m_uiLastIdx;
};

using NiQuaternionInterpolatorPtr = NiRefPtr<NiQuaternionInterpolator>;
