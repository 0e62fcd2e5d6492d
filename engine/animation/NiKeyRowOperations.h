#pragma once

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"

// The derived-value and insertion operations of the key rows. The registration rows of the key
// library install them; nothing else calls them directly.
namespace NiKeyRowOperations {

// Derived values (keys, count, key size). Rows without derived values use ComputeNothing.
void ComputeNothing(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputeFloatTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputePositionBezier(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputePositionTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void AlignRotations(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputeRotationBezier(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputeRotationTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);
void ComputeEuler(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize);

// Insertion (time, in/out keys, in/out count): true when a key was inserted.
bool InsertFloatLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertFloatBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertFloatTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertFloatStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertPositionLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertPositionBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertPositionTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertPositionStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertRotationLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertRotationBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertRotationTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertRotationEuler(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertRotationStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertColorLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertColorStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);
bool InsertBoolStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys);

} // namespace NiKeyRowOperations
