#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiPathMath.h"
#include "engine/animation/NiPosData.h"
#include "engine/core/object/NiTimeController.h"

// The older path controller: moves its scene object along the path keys, the percent keys
// mapping the controller's time to a fraction of the path, and with the follow option turns it
// to face along the curve, banking it in turns. It evaluates its own keys, with the same path
// arithmetic as NiPathInterpolator. With fewer than two path keys there is no update and no
// arc-length table.
class NiPathController : public NiTimeController {
    NiDeclareTypeRecord(NiPathController, NiTimeController);

public:
    // The path flag bits.
    static constexpr std::uint16_t ARC_LENGTHS_STALE = NiPathMath::ARC_LENGTHS_STALE;
    static constexpr std::uint16_t OPEN_PATH = NiPathMath::OPEN_PATH;
    static constexpr std::uint16_t CURVE_FRAME = NiPathMath::CURVE_FRAME;
    static constexpr std::uint16_t BANK = NiPathMath::BANK;
    static constexpr std::uint16_t CONSTANT_VELOCITY = NiPathMath::CONSTANT_VELOCITY;
    static constexpr std::uint16_t FOLLOW = NiPathMath::FOLLOW;
    static constexpr std::uint16_t FLIP = NiPathMath::FLIP;

    // The path flags of a new controller: the table stale, the path open.
    static constexpr std::uint16_t DEFAULT_PATH_FLAGS = ARC_LENGTHS_STALE | OPEN_PATH;

    // NiPathController
    //   Path flags 3, caches 0, no data, no table, total length -1, bank angle 0, smoothing 0,
    //   follow axis x, maximum curvature 0, bank direction 1.
    NiPathController();
    ~NiPathController() override;

    // CreateObject
    //   A new default controller for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing without a scene-object target, without percent keys, with fewer than two path
    //   keys, or when the time controller skips this time. Otherwise the percent keys at the
    //   scaled time give the fraction of the path; with follow the follow matrix becomes the
    //   target's rotation, and the point on the path its translation.
    void Update(float fTime) override;

    // TargetIsRequiredType
    //   True for a scene object (NiAVObject).
    bool TargetIsRequiredType(NiObjectNET* pkTarget) const override;

    // SetPathData / SetPercentData
    //   Hold the given data (null for none) from key 0. New path keys drop the arc-length
    //   table, mark it stale and take their maximum curvature.
    void SetPathData(NiPosData* pkData);
    void SetPercentData(NiFloatData* pkData);

    // UpdateArcLengths
    //   With the stale bit set: computes the arc-length table (when none was computed yet and
    //   there are two path keys) and clears the bit.
    void UpdateArcLengths();

    // The data and settings.
    NiPosData* GetPathData() const { return m_spPathData; }
    NiFloatData* GetPercentData() const { return m_spPctData; }
    std::uint16_t GetPathFlags() const { return m_usPathFlags; }
    void SetPathFlags(std::uint16_t usFlags) { m_usPathFlags = usFlags; }
    std::int32_t GetBankDirection() const { return m_iBankDir; }
    void SetBankDirection(std::int32_t iBankDir) { m_iBankDir = iBankDir; }
    float GetMaxBankAngle() const { return m_fMaxBankAngle; }
    void SetMaxBankAngle(float fAngle) { m_fMaxBankAngle = fAngle; }
    float GetSmoothing() const { return m_fSmoothing; }
    void SetSmoothing(float fSmoothing) { m_fSmoothing = fSmoothing; }
    std::int16_t GetFollowAxis() const { return m_sFollowAxis; }
    void SetFollowAxis(std::int16_t sAxis) { m_sFollowAxis = sAxis; }
    float GetMaxCurvature() const { return m_fMaxCurvature; }
    std::uint32_t GetLastPathIndex() const { return m_uiLastPathIdx; }
    std::uint32_t GetLastPercentIndex() const { return m_uiLastPctIdx; }

    // GetPathLength
    //   The arc length of the whole path; -1 until computed.
    float GetPathLength() const { return m_fTotalLength; }

    // GetSegmentLengths
    //   The arc-length table (null until computed) and its entry count.
    const float* GetSegmentLengths(std::uint32_t& uiCount) const;

    // MakeClone
    //   A new controller with the time controller's members, the path flags and settings, each
    //   data object's clone, and a copy of the table with its total (without a table the total
    //   alone; a stale copy with constant velocity computes its own table).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // FinishClone
    //   The time controller's step, then each data object's.
    void FinishClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The time controller's part, the path flags (before 10.0.1.2 the time controller's flags
    //   word shifted right by 5), bank direction, maximum bank angle, smoothing, follow axis,
    //   and the link ids of the path and percent data (queued).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The time controller's links, both data objects (a link to another class fails the
    //   load), the stale bit set, the table computed at once with constant velocity, and the
    //   maximum curvature of the path keys.
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The time controller's registration, then both data objects'; false when this
    //   controller was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The fields LoadBinary reads, the path flags always as their own word.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The time controller's comparison, equal path and percent data (each both absent or
    //   equal), tables both absent or equal over the path keys, equal total length, flag bits 0
    //   to 6, bank direction, bank angle, smoothing and follow axis (not the curvature).
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The time controller's lines, then the header "--- NiPathController ---".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiPathController* pkClone, NiCloneContext& kCloning);

    // PathKeys
    //   The path key array for the path arithmetic; empty without path data.
    NiPathMath::Keys PathKeys() const;

    // ComputeArcLengths
    //   The arc-length table, only while the total length is negative.
    void ComputeArcLengths();

    std::uint16_t m_usPathFlags;
    std::uint32_t m_uiLastPathIdx;
    std::uint32_t m_uiLastPctIdx;
    NiPosDataPtr m_spPathData;
    NiFloatDataPtr m_spPctData;
    std::unique_ptr<float[]> m_pfPathLengths;
    std::uint32_t m_uiNumPathLengths; // entries of the table: the path-key count it was made for
    float m_fTotalLength;
    float m_fMaxBankAngle;
    float m_fSmoothing;
    std::int16_t m_sFollowAxis;
    float m_fMaxCurvature;
    std::int32_t m_iBankDir;
};

using NiPathControllerPtr = NiRefPtr<NiPathController>;
