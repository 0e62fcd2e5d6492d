#pragma once

#include <cstdint>

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiKeyBasedInterpolator.h"

// Plays the bool keys of a NiBoolData, or answers a constant when it holds no key data. The
// key data is shared: clones and other interpolators may reference the same object.
class NiBoolInterpolator : public NiKeyBasedInterpolator {
    NiDeclareTypeRecord(NiBoolInterpolator, NiKeyBasedInterpolator);

public:
    // NiBoolInterpolator
    //   No key data and an invalid pose: every update answers false until keys or a pose come.
    NiBoolInterpolator();

    // NiBoolInterpolator
    //   Plays pkBoolData (referenced; null gives no key data); the pose is invalid.
    explicit NiBoolInterpolator(NiBoolData* pkBoolData);

    // NiBoolInterpolator
    //   Answers the constant ucPoseValue: 0 false, 1 true, 2 no value.
    explicit NiBoolInterpolator(std::uint8_t ucPoseValue);

    ~NiBoolInterpolator() override;

    // CreateObject
    //   A new default interpolator for the loader registry.
    static NiObject* CreateObject();

    // UpdateBool
    //   The keys' value at fTime, or the pose without keys; false (bValue untouched) when the
    //   value is invalid. The same time as the last success answers the remembered value.
    bool UpdateBool(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) override;

    // IsBoolValueSupported
    //   True: this interpolator delivers bools only.
    bool IsBoolValueSupported() const override;

    // SetPoseValue
    //   Drops the key data and answers ucPoseValue (0 false, 1 true, 2 no value) from then on.
    void SetPoseValue(std::uint8_t ucPoseValue);

    // GetKeys
    //   The bool data's key array with its count, key type and key size; null and zeros
    //   without key data.
    NiBoolKey* GetKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                       std::uint8_t& ucKeySize) const;

    // The channel interface: one channel of bool keys, whatever the channel argument; counts,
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
    //   NiObject's part, the u8 pose (0, 1 or 2) and the link id of the NiBoolData (resolved at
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
    void CopyMembers(NiBoolInterpolator* pkClone, NiCloneContext& kCloning);

    std::uint8_t m_bBoolValue;
    NiBoolDataPtr m_spBoolData;
    std::uint32_t m_uiLastIdx;
};

using NiBoolInterpolatorPtr = NiRefPtr<NiBoolInterpolator>;
