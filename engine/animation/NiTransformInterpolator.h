#pragma once

#include <cstdint>

#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiTransformData.h"

// The interpolator behind every animated node transform: it delivers a translation from
// position keys, a rotation from rotation keys and a uniform scale from float keys, the three
// arrays of one NiTransformData. A channel without keys answers its pose component instead,
// which may be absent; after each evaluation the pose holds the last evaluated transform.
// Key channels: 0 translation (position keys), 1 rotation, 2 scale (float keys).
class NiTransformInterpolator : public NiKeyBasedInterpolator {
    NiDeclareTypeRecord(NiTransformInterpolator, NiKeyBasedInterpolator);

public:
    // The key channels.
    static constexpr std::uint16_t TRANSLATE_CHANNEL = 0;
    static constexpr std::uint16_t ROTATE_CHANNEL = 1;
    static constexpr std::uint16_t SCALE_CHANNEL = 2;
    static constexpr std::uint16_t CHANNEL_COUNT = 3;

    // NiTransformInterpolator
    //   Plays pkData (null for none); the pose is fully invalid and the key caches 0.
    explicit NiTransformInterpolator(NiTransformData* pkData = nullptr);

    // NiTransformInterpolator
    //   Answers the constant kPoseValue; no key data.
    explicit NiTransformInterpolator(const NiQuatTransform& kPoseValue);

    ~NiTransformInterpolator() override;

    // CreateObject
    //   A new interpolator without data and with a fully invalid pose, for the loader registry.
    static NiObject* CreateObject();

    // SetPoseValue
    //   Each valid component of kPoseValue (rotation, scale, translation in that order) becomes
    //   the pose component, and that channel's keys are dropped when there is data (the data
    //   stays referenced even with all three arrays empty). An invalid component leaves its
    //   pose component and its keys alone.
    void SetPoseValue(const NiQuatTransform& kPoseValue);

    // GetPoseValue
    //   The pose: the constant components and the last evaluated ones.
    const NiQuatTransform& GetPoseValue() const { return m_kPoseTransform; }

    // GetTransformData
    //   The key data; null without.
    NiTransformData* GetTransformData() const { return m_spTransformData; }

    // GetTranslateKeys / GetScaleKeys
    //   The position or scale array of the data with its count, key type and key size; null
    //   and zeros without data.
    NiPosKey* GetTranslateKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                               std::uint8_t& ucKeySize) const;
    NiFloatKey* GetScaleKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                             std::uint8_t& ucKeySize) const;

    // UpdateTransform
    //   Evaluates every channel with keys at fTime into the pose (pkInterpTarget is ignored)
    //   and copies the pose into kValue; at exactly the last successful time only the copy.
    //   False when all three components are invalid (kValue still receives the pose), which
    //   leaves the last time unchanged.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported
    //   True: a transform is the only kind delivered.
    bool IsTransformValueSupported() const override;

    // CollapseToPose
    //   Per channel: no keys keeps a valid pose component; one key, or linear or step keys all
    //   equal to the first, become the pose component and leave the array empty; other keys
    //   stay (Euler rotation keys always stay) and keep a valid pose component. Data left
    //   without any key is dropped. Nothing without data.
    void CollapseToPose() override;

    // GetKeyTimeRange
    //   The earliest first-key and latest last-key time over the three arrays, Euler rotation
    //   keys over their axes with keys; 0 and 0 without any key.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    // AddRangeEndKeys
    //   Inserts interpolated keys at fBegin and fEnd into each array that has keys; nothing
    //   without data.
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // CopyForTimeRange
    //   A clone (no reference held) whose data is a new copy of the keys in [fBegin, fEnd]
    //   shifted to start at 0, with its key caches at 0; without data a plain clone.
    NiInterpolator* CopyForTimeRange(float fBegin, float fEnd) override;

    // GetKeyChannelCount
    //   3.
    std::uint16_t GetKeyChannelCount() const override;

    // GetKeyCount / GetKeyType / GetKeyArray / GetKeyStride
    //   The count, key type, array and key size of the channel's array; 0 (or null) without
    //   data or for a channel above 2.
    std::uint32_t GetKeyCount(std::uint16_t usChannel) const override;
    NiKeyLibrary::KeyType GetKeyType(std::uint16_t usChannel) const override;
    NiAnimKey* GetKeyArray(std::uint16_t usChannel) const override;
    std::uint8_t GetKeyStride(std::uint16_t usChannel) const override;

    // GetKeyContent
    //   Position keys for channel 0, rotation keys for 1, float keys for 2; NO_CHANNEL_CONTENT
    //   above.
    NiKeyLibrary::KeyContent GetKeyContent(std::uint16_t usChannel) const override;

    // GetChannelPosed
    //   True when the channel has no keys (no data or an empty array) and its pose component is
    //   valid; false for a channel above 2.
    bool GetChannelPosed(std::uint16_t usChannel) const override;

    // MakeClone
    //   A new interpolator with the pose and key caches copied and the data shared.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   NiObject's part, the pose transform (with validity bytes in files older than
    //   10.1.0.110), then the link id of the data (a link to another class fails the load).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   This object, then its data; false when this object was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal poses, and either both without data or with equal data.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The key-based interpolator's lines, the header, the pose's lines and, with data, the
    //   data's lines.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   NiObject's part, the pose, the data (shared) and the three key caches.
    void CopyMembers(NiTransformInterpolator* pkClone, NiCloneContext& kCloning);

    // GetChannelKeys
    //   The array of channel usChannel with its count, key type and key size; null and zeros
    //   without data or for a channel above 2.
    NiAnimKey* GetChannelKeys(std::uint16_t usChannel, std::uint32_t& uiNumKeys,
                              NiKeyLibrary::KeyType& eType, std::uint8_t& ucKeySize) const;

    NiQuatTransform m_kPoseTransform;
    NiTransformDataPtr m_spTransformData;
    std::uint32_t m_uiLastTransIdx = 0;
    std::uint32_t m_uiLastRotIdx = 0;
    std::uint32_t m_uiLastScaleIdx = 0;
    // Per channel the address of the last evaluated segment's first key, only ever prefetched
    // (never read through): asked for as soon as the interpolator is, the keys load beside the
    // data instead of after it. A stale address after the keys change costs a wasted prefetch.
    const void* m_apvSegmentHint[CHANNEL_COUNT] = {nullptr, nullptr, nullptr};
};

using NiTransformInterpolatorPtr = NiRefPtr<NiTransformInterpolator>;
