#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyBasedInterpolator.h"
#include "engine/animation/NiPathMath.h"
#include "engine/animation/NiPosData.h"

// Moves an object along a curve: the percent keys map animation time to a fraction of the
// path, the path keys (whose key times serve as curve parameters) give the point there. With
// the follow option it also turns the object to face along the curve, banking it in turns. It
// delivers a translation and, when following, a rotation. Channel 0 holds the path keys,
// channel 1 the percent keys. With fewer than two path keys there is no update and no
// arc-length table.
class NiPathInterpolator : public NiKeyBasedInterpolator {
    NiDeclareTypeRecord(NiPathInterpolator, NiKeyBasedInterpolator);

public:
    // The option bits of m_usFlags.
    static constexpr std::uint16_t ARC_LENGTHS_STALE = NiPathMath::ARC_LENGTHS_STALE;
    static constexpr std::uint16_t OPEN_PATH = NiPathMath::OPEN_PATH;
    static constexpr std::uint16_t CURVE_FRAME = NiPathMath::CURVE_FRAME;
    static constexpr std::uint16_t BANK = NiPathMath::BANK;
    static constexpr std::uint16_t CONSTANT_VELOCITY = NiPathMath::CONSTANT_VELOCITY;
    static constexpr std::uint16_t FOLLOW = NiPathMath::FOLLOW;
    static constexpr std::uint16_t FLIP = NiPathMath::FLIP;

    // The flags of a new interpolator: the table stale, the path open.
    static constexpr std::uint16_t DEFAULT_FLAGS = ARC_LENGTHS_STALE | OPEN_PATH;

    // The key channels.
    static constexpr std::uint16_t PATH_CHANNEL = 0;
    static constexpr std::uint16_t PERCENT_CHANNEL = 1;

    // NiPathInterpolator
    //   No data, the defaults: flags 3, no table, total length -1, no bank or smoothing, follow
    //   axis x, bank direction 1, rotation and position invalid.
    NiPathInterpolator();

    // NiPathInterpolator
    //   The same over pkPathData and pkPercentData (both referenced; null gives none).
    NiPathInterpolator(NiPosData* pkPathData, NiFloatData* pkPercentData);

    ~NiPathInterpolator() override;

    // CreateObject
    //   A new default interpolator for the loader registry.
    static NiObject* CreateObject();

    // UpdateTransform
    //   Writes the point on the path for the percent keys' value at fTime into kValue's
    //   translation and, when following, the follow rotation into its rotation; the scale
    //   (and the rotation without follow) stay as the caller set them. False, kValue untouched,
    //   without percent keys or without two path keys. The time of the last success answers
    //   the remembered values (and, before any success, invalidates kValue and answers false).
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported
    //   True: this interpolator delivers transforms only.
    bool IsTransformValueSupported() const override;

    // GetPathKeys
    //   The path key array with its count, key type and stride; null and zeros without path
    //   data.
    NiPosKey* GetPathKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                          std::uint8_t& ucKeySize) const;

    // GetPercentKeys
    //   The percent key array with its count, key type and stride; null and zeros without
    //   percent data.
    NiFloatKey* GetPercentKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                               std::uint8_t& ucKeySize) const;

    // UpdateArcLengths
    //   With the stale bit set: computes the arc-length table (when none was computed yet and
    //   there are two path keys) and clears the bit.
    void UpdateArcLengths();

    // The data and settings.
    NiPosData* GetPathData() const { return m_spPathPoints; }
    NiFloatData* GetPercentData() const { return m_spPercentKeys; }
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }
    std::int32_t GetBankDirection() const { return m_iBankSign; }
    void SetBankDirection(std::int32_t iBankSign) { m_iBankSign = iBankSign; }
    float GetMaxBankAngle() const { return m_fBankLimit; }
    void SetMaxBankAngle(float fBankLimit) { m_fBankLimit = fBankLimit; }
    float GetSmoothing() const { return m_fSmoothAmount; }
    void SetSmoothing(float fSmoothAmount) { m_fSmoothAmount = fSmoothAmount; }
    std::int16_t GetFollowAxis() const { return m_sAimAxis; }
    void SetFollowAxis(std::int16_t sAimAxis) { m_sAimAxis = sAimAxis; }
    float GetMaxCurvature() const { return m_fPeakCurvature; }
    void SetMaxCurvature(float fPeakCurvature) { m_fPeakCurvature = fPeakCurvature; }

    // GetPathLength
    //   The arc length of the whole path; -1 until computed.
    float GetPathLength() const { return m_fPathLength; }

    // GetSegmentLengths
    //   The arc-length table (null until computed) and its entry count.
    const float* GetSegmentLengths(std::uint32_t& uiCount) const;

    // The channel interface: channel 0 the path keys (position content), channel 1 the
    // percent keys (float content); a channel above 1 has no keys and NO_CHANNEL_CONTENT.
    // No channel is ever posed.
    std::uint16_t GetKeyChannelCount() const override;
    std::uint32_t GetKeyCount(std::uint16_t usChannel) const override;
    NiKeyLibrary::KeyType GetKeyType(std::uint16_t usChannel) const override;
    NiKeyLibrary::KeyContent GetKeyContent(std::uint16_t usChannel) const override;
    NiAnimKey* GetKeyArray(std::uint16_t usChannel) const override;
    std::uint8_t GetKeyStride(std::uint16_t usChannel) const override;
    bool GetChannelPosed(std::uint16_t usChannel) const override;

    // CollapseToPose
    //   Nothing: a path has no constant pose.
    void CollapseToPose() override;

    // GetKeyTimeRange
    //   The first and last percent-key times; 0 and 0 without percent keys.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    // AddRangeEndKeys
    //   The percent data's AddRangeEndKeys; the path is left alone.
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // CopyForTimeRange
    //   A clone whose percent data is a new object holding only the percent keys of
    //   [fBegin, fEnd] (no percent data when that copy cannot be made), its percent cache at
    //   0; the path stays whole. Null when no clone can be made.
    NiInterpolator* CopyForTimeRange(float fBegin, float fEnd) override;

    // MakeClone
    //   A new interpolator with the same flags and settings, each data object's clone (the
    //   data objects answer themselves, so the keys are shared) and a copy of the arc-length
    //   table.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   NiObject's part, then each data object's.
    void FinishClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   NiObject's part, the flags, bank direction, maximum bank angle, smoothing, follow axis,
    //   and the link ids of the path and percent data (queued).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   Takes both data objects (a link to another class fails the load), marks the table
    //   stale, computes it at once with constant velocity, and takes the maximum curvature of
    //   the path keys.
    void ResolveLinks(NiObjectStream& kStream) override;

    // SaveBinary
    //   The fields LoadBinary reads.
    void SaveBinary(NiObjectStream& kStream) override;

    // RegisterForSave
    //   This object, then both data objects; false when this object already was registered.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal path and percent data (each both absent or equal), tables both absent
    //   or equal, equal total length, option bits 0 to 6, bank direction, bank angle, smoothing
    //   and follow axis. The maximum curvature is not compared.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiKeyBasedInterpolator's lines, then the header "--- NiPathInterpolator ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   NiInterpolator's part, the flags, the data objects' clones, the settings and the table
    //   (or, without one, the total; a stale copy with constant velocity computes its own).
    void CopyMembers(NiPathInterpolator* pkClone, NiCloneContext& kCloning);

    // GetChannelKeys
    //   The array of channel usChannel (0 path, 1 percent) with its count, key type and
    //   stride; null and zeros without its data or for another channel.
    NiAnimKey* GetChannelKeys(std::uint16_t usChannel, std::uint32_t& uiNumKeys,
                              NiKeyLibrary::KeyType& eType, std::uint8_t& ucKeySize) const;

    // PathKeys
    //   The path key array for the path arithmetic; empty without path data.
    NiPathMath::Keys PathKeys() const;

    // ComputeArcLengths
    //   The arc-length table, only while the total length is negative.
    void ComputeArcLengths();

    std::uint16_t m_usFlags;
    std::uint32_t m_uiPathCache;
    std::uint32_t m_uiPercentCache;
    NiPosDataPtr m_spPathPoints;
    NiFloatDataPtr m_spPercentKeys;
    std::unique_ptr<float[]> m_pfSegmentLengths;
    std::uint32_t m_uiNumSegmentLengths; // entries of the table: the path-key count it was made for
    float m_fPathLength;
    float m_fBankLimit;
    float m_fSmoothAmount;
    std::int16_t m_sAimAxis;
    float m_fPeakCurvature;
    std::int32_t m_iBankSign;
    NiQuaternion m_kRotation;
    NiPoint3 m_kPosition;
};

using NiPathInterpolatorPtr = NiRefPtr<NiPathInterpolator>;
