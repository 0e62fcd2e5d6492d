#pragma once

#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"

class NiObjectStream;

// The key records of every keyframed value. Arrays of one record type are contiguous, ordered
// by time, with a count header in front of the first key; the holder keeps count, key type and
// key size (the stride) next to the array.
struct NiAnimKey {
    float m_fTime = 0.0f;
};

struct NiFloatKey : NiAnimKey {
    float m_fValue = 0.0f;
};

struct NiBezFloatKey : NiFloatKey {
    float m_fInTan = 0.0f;
    float m_fOutTan = 0.0f;
};

struct NiTCBFloatKey : NiFloatKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    float m_fDS = 0.0f; // incoming tangent
    float m_fDD = 0.0f; // outgoing tangent
};

struct NiPosKey : NiAnimKey {
    NiPoint3 m_kPos;
};

struct NiBezPosKey : NiPosKey {
    NiPoint3 m_kInTan;
    NiPoint3 m_kOutTan;
    NiPoint3 m_kA;
    NiPoint3 m_kB;
};

struct NiTCBPosKey : NiPosKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiPoint3 m_kDS; // incoming tangent
    NiPoint3 m_kDD; // outgoing tangent
    NiPoint3 m_kA;
    NiPoint3 m_kB;
};

struct NiRotKey : NiAnimKey {
    NiQuaternion m_kQuat;
};

struct NiBezRotKey : NiRotKey {
    NiQuaternion m_kIntQuat;
};

struct NiTCBRotKey : NiRotKey {
    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    NiQuaternion m_kA; // outgoing control quaternion
    NiQuaternion m_kB; // incoming control quaternion
};

struct NiEulerRotKey : NiRotKey {
    std::uint32_t m_auiNumKeys[3] = {0, 0, 0};
    std::uint32_t m_auiKeyType[3] = {0, 0, 0};
    std::uint8_t m_aucKeySize[3] = {0, 0, 0};
    NiFloatKey* m_apkKeys[3] = {nullptr, nullptr, nullptr};
    std::uint32_t m_auiLastIdx[3] = {0, 0, 0};
};

struct NiColorKey : NiAnimKey {
    NiColorRGBA m_kColor;
};

struct NiBoolKey : NiAnimKey {
    bool m_bBool = false;
};

// The key library: one row of twelve operations and a key size per (content, type), and the
// evaluation entry points. Everything is plain data and free functions over key arrays.
class NiKeyLibrary {
public:
    enum KeyContent : std::uint32_t {
        FLOATKEY = 0,
        POSKEY = 1,
        ROTKEY = 2,
        COLORKEY = 3,
        TEXTKEY = 4,
        BOOLKEY = 5,
        NUMKEYCONTENTS = 6
    };

    enum KeyType : std::uint32_t {
        NULLKEY = 0,
        LINKEY = 1,
        BEZKEY = 2,
        TCBKEY = 3,
        EULERKEY = 4,
        STEPKEY = 5,
        NUMKEYTYPES = 6
    };

    using FillDerivedValsFunction = void (*)(NiAnimKey* pkKeys, std::uint32_t uiNumKeys,
                                             std::uint8_t ucKeySize);
    using InsertFunction = bool (*)(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
    using ArrayFunction = void (*)(NiAnimKey* pkKeys);
    using CreateFunction = NiAnimKey* (*)(std::uint32_t uiNumKeys);
    using CopyFunction = void (*)(NiAnimKey* pkNewKey, const NiAnimKey* pkOrigKey);
    using SaveFunction = void (*)(NiObjectStream& kStream, NiAnimKey* pkKeys,
                                  std::uint32_t uiNumKeys);
    using EqualFunction = bool (*)(const NiAnimKey& kKey0, const NiAnimKey& kKey1);
    using CurvatureFunction = float (*)(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys);
    using InterpFunction = void (*)(float fU, NiAnimKey* pkKey0, NiAnimKey* pkKey1, void* pvResult);
    using LoadFunction = NiAnimKey* (*)(NiObjectStream& kStream, std::uint32_t uiNumKeys);

    // One row of the operation table; an absent operation is null.
    struct Operations {
        FillDerivedValsFunction ComputeDerivedValues = nullptr;
        InsertFunction InsertKey = nullptr;
        ArrayFunction DeleteArray = nullptr;
        CreateFunction NewArray = nullptr;
        CopyFunction CopyKey = nullptr;
        SaveFunction SaveKeys = nullptr;
        EqualFunction IsKeyEqual = nullptr;
        InterpFunction SecondDerivative = nullptr;
        InterpFunction FirstDerivative = nullptr;
        InterpFunction Interpolate = nullptr;
        CurvatureFunction MaxCurvature = nullptr;
        LoadFunction LoadKeys = nullptr;
    };

    // GetOperations
    //   The row of (content, type); an all-null row for a type above 5 or an unregistered pair.
    static const Operations& GetOperations(KeyContent eContent, KeyType eType);

    // GetKeySize
    //   The record size of (content, type); 0 for a type above 5 or an unregistered pair.
    static std::uint8_t GetKeySize(KeyContent eContent, KeyType eType);

    // FindInsertIndex
    //   Scans from index 0 for the first key whose time is not below fTime and stores its index
    //   (uiNumKeys when every key lies below fTime; a null array counts as empty). False when
    //   that key's time equals fTime: a key already sits there.
    static bool FindInsertIndex(float fTime, const NiAnimKey* pkKeys, std::uint32_t uiNumKeys,
                                std::uint32_t& uiIndex, std::uint8_t ucKeySize);

    // SplitBezierTangents
    //   Splits the Bezier segment (value0 at time0, value1 at time1) at fTime: the new key's
    //   tangents follow the curve's slope there, scaled to the two new segments, and the
    //   neighbours' outgoing and incoming tangents shrink to their part. fValue is not used.
    //   A segment without a positive length gives zero tangents and leaves the neighbours alone.
    static void SplitBezierTangents(float fValue0, float fTime0, float& fOutTan0, float fValue1,
                                    float fTime1, float& fInTan1, float fTime, float fValue,
                                    float& fInTan, float& fOutTan);

    // CopyKeysInRange
    //   A new array (the row's NewArray) holding copies of the keys with begin <= time <= end,
    //   stopping at the first key above end, each copy's time reduced by fBegin. Euler keys: one
    //   new Euler key holding the range copies of the first key's axes, count 1. No keys (or no
    //   source keys) gives null and 0.
    static void CopyKeysInRange(KeyContent eContent, KeyType eType, NiAnimKey* pkKeys,
                                std::uint32_t uiNumKeys, float fBegin, float fEnd,
                                NiAnimKey*& pkNewKeys, std::uint32_t& uiNewNumKeys);

    // AddRangeEndKeys
    //   Makes sure the array has keys at fBegin and fEnd by inserting interpolated keys there
    //   (the row's InsertKey; a time that already has a key is left alone). An array of exactly
    //   one key at fBegin is left unchanged. Euler keys: every axis of the first key that has
    //   keys, with its float row. A row without InsertKey changes nothing.
    static void AddRangeEndKeys(KeyContent eContent, KeyType eType, NiAnimKey*& pkKeys,
                                std::uint32_t& uiNumKeys, float fBegin, float fEnd);

    // Row registration, one per registered (content, type), each true only the first time.
    static bool RegisterFloatNull();
    static bool RegisterFloatLinear();
    static bool RegisterFloatBezier();
    static bool RegisterFloatTCB();
    static bool RegisterFloatStep();
    static bool RegisterPositionNull();
    static bool RegisterPositionLinear();
    static bool RegisterPositionBezier();
    static bool RegisterPositionTCB();
    static bool RegisterPositionStep();
    static bool RegisterRotationNull();
    static bool RegisterRotationLinear();
    static bool RegisterRotationBezier();
    static bool RegisterRotationTCB();
    static bool RegisterRotationEuler();
    static bool RegisterRotationStep();
    static bool RegisterColorNull();
    static bool RegisterColorLinear();
    static bool RegisterColorStep();
    static bool RegisterBoolNull();
    static bool RegisterBoolStep();

    // GetKeyAt
    //   The key at uiIndex of an array with stride ucKeySize.
    static NiAnimKey* GetKeyAt(NiAnimKey* pkKeys, std::uint32_t uiIndex, std::uint8_t ucKeySize) {
        return reinterpret_cast<NiAnimKey*>(reinterpret_cast<unsigned char*>(pkKeys) +
                                            static_cast<std::uintptr_t>(uiIndex) * ucKeySize);
    }
    static const NiAnimKey* GetKeyAt(const NiAnimKey* pkKeys, std::uint32_t uiIndex,
                                     std::uint8_t ucKeySize) {
        return reinterpret_cast<const NiAnimKey*>(reinterpret_cast<const unsigned char*>(pkKeys) +
                                                  static_cast<std::uintptr_t>(uiIndex) * ucKeySize);
    }

    // GetCachedSegment
    //   The first key of the segment holding fTime when that is the cached segment (its first
    //   key no later than fTime, its second no earlier) or the one after it, with uiLastIdx
    //   moved there; else null and uiLastIdx untouched. With keys in time order the full search
    //   would settle on the same segment and the last key cannot be earlier than fTime, so only
    //   the two or three keys around the cached index are read, from the live array. uiNumKeys
    //   must be at least 1.
    static NiAnimKey* GetCachedSegment(float fTime, NiAnimKey* pkKeys, std::uint32_t uiNumKeys,
                                       std::uint32_t& uiLastIdx, std::uint8_t ucKeySize) {
        if (uiLastIdx >= uiNumKeys - 1) {
            return nullptr;
        }
        NiAnimKey* pkKey0 = GetKeyAt(pkKeys, uiLastIdx, ucKeySize);
        if (!(pkKey0->m_fTime <= fTime)) {
            return nullptr;
        }
        NiAnimKey* pkKey1 = GetKeyAt(pkKey0, 1, ucKeySize);
        if (fTime <= pkKey1->m_fTime) {
            return pkKey0;
        }
        // Time moved on past the segment: the next one, when it is a segment and holds fTime.
        if (uiLastIdx + 1 < uiNumKeys - 1 && fTime <= GetKeyAt(pkKey1, 1, ucKeySize)->m_fTime) {
            ++uiLastIdx;
            return pkKey1;
        }
        return nullptr;
    }

    // SegmentFraction
    //   u of fTime inside the segment from kKey0 to kKey1; 1 for a segment of no length.
    static float SegmentFraction(float fTime, const NiAnimKey& kKey0, const NiAnimKey& kKey1) {
        const float fGap = kKey1.m_fTime - kKey0.m_fTime;
        return fGap > 0.0f ? (fTime - kKey0.m_fTime) / fGap : 1.0f;
    }

    // LerpPosition
    //   The linear position row's interpolation: p0 (1 - u) + p1 u.
    static NiPoint3 LerpPosition(float fU, const NiPosKey& kKey0, const NiPosKey& kKey1) {
        return kKey0.m_kPos * (1.0f - fU) + kKey1.m_kPos * fU;
    }

    // CubicPoint
    //   p + t u + a u^2 + b u^3, the cubic of the Bezier and TCB position rows, in Horner form.
    static NiPoint3 CubicPoint(float fU, const NiPoint3& kP, const NiPoint3& kT, const NiPoint3& kA,
                               const NiPoint3& kB) {
        return kP + (kT + (kA + kB * fU) * fU) * fU;
    }

    // IsInlineEvaluationReady
    //   Whether the linear and TCB rows of the float, position and rotation contents are
    //   registered, so that their evaluation may be made inline by a caller (the rows are
    //   registered while the library starts and never change after).
    static bool IsInlineEvaluationReady();

    // GetArrayCount
    //   The count stored in front of an array made by a row's NewArray; 0 for null.
    static std::uint32_t GetArrayCount(const NiAnimKey* pkKeys);

    // Cached evaluation: uiNumKeys must be at least 1; a time past the last key gives the last
    // key's value. uiLastIdx is the caller's segment cache.
    static float EvaluateFloat(float fTime, NiAnimKey* pkKeys, KeyType eType,
                               std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                               std::uint8_t ucKeySize);
    static NiPoint3 EvaluatePosition(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                     std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                     std::uint8_t ucKeySize);
    static NiQuaternion EvaluateRotation(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                         std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                         std::uint8_t ucKeySize);
    static NiColorRGBA EvaluateColor(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                     std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                     std::uint8_t ucKeySize);
    static bool EvaluateBool(float fTime, NiAnimKey* pkKeys, KeyType eType, std::uint32_t uiNumKeys,
                             std::uint32_t& uiLastIdx, std::uint8_t ucKeySize);

    // Clamped evaluation: the content's default for no keys, the end keys' values outside.
    static float GetFloatValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                               std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
    static NiPoint3 GetPositionValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                     std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
    static NiQuaternion GetRotationValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                         std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
    static NiColorRGBA GetColorValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                     std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
    static bool GetBoolValue(float fTime, NiAnimKey* pkKeys, KeyType eType, std::uint32_t uiNumKeys,
                             std::uint8_t ucKeySize);

    // Hermite
    //   y0 + d0 u + (3D - 2 d0 - d1) u^2 + (d0 + d1 - 2D) u^3 with D = y1 - y0.
    static float Hermite(float fU, float fValue0, float fOutTan0, float fValue1, float fInTan1);

    // Lerp
    //   u * b + (1 - u) * a.
    static float Lerp(float fU, float fA, float fB) { return fU * fB + (1.0f - fU) * fA; }

    // CoordinateFrame
    //   Tangent, normal, binormal and curvature of a position segment at u.
    static void CoordinateFrame(float fU, NiAnimKey* pkKey0, NiAnimKey* pkKey1, KeyType eType,
                                NiPoint3& kTangent, NiPoint3& kNormal, NiPoint3& kBinormal,
                                float& fCurvature);

    // KeyTimesEqual
    //   Whether the two keys have the same time.
    static bool KeyTimesEqual(const NiAnimKey& kKey0, const NiAnimKey& kKey1) {
        return kKey0.m_fTime == kKey1.m_fTime;
    }

    // SetEulerAxes
    //   Frees the key's axis arrays and takes the nine values; caches reset to 0.
    static void SetEulerAxes(NiEulerRotKey& kKey, NiFloatKey* pkX, std::uint32_t uiNumX,
                             KeyType eTypeX, NiFloatKey* pkY, std::uint32_t uiNumY, KeyType eTypeY,
                             NiFloatKey* pkZ, std::uint32_t uiNumZ, KeyType eTypeZ);

    // ClearEulerAxes
    //   Frees the three axis arrays and zeroes counts and types.
    static void ClearEulerAxes(NiEulerRotKey& kKey);

    // KeyTypeName
    //   "LINKEY", "BEZKEY", "TCBKEY" for types 1 to 3, "Unknown" for any other.
    static const char* KeyTypeName(std::uint32_t uiType);
};
