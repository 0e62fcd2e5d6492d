#pragma once

#include <cstdint>

#include "engine/core/object/NiPtrArray.h"

// The texts that GetDebugStrings describes an object with, one line per member. Each formatter
// returns a new text (made with new[]) that the caller appends to a debug-string array; the
// array's owner frees them with NiFreeDebugStrings, or holds them in an NiDebugStringArray,
// which does so when it goes. Each text is formatted into a buffer of exactly the label's
// length plus a fixed room, so that an oversized value is cut rather than overrun.

// NiMakeHeaderString
//   "--- name ---" for a class name; a null name prints as empty.
char* NiMakeHeaderString(const char* pcClassName);

// NiMakeBoolString
//   "label = true" or "label = false".
char* NiMakeBoolString(const char* pcLabel, bool bValue);

// NiMakeUCharString
//   "label = 255" for a u8.
char* NiMakeUCharString(const char* pcLabel, std::uint8_t ucValue);

// NiMakeShortString
//   "label = -5" for an i16.
char* NiMakeShortString(const char* pcLabel, std::int16_t sValue);

// NiMakeUShortString
//   "label = 5" for a u16.
char* NiMakeUShortString(const char* pcLabel, std::uint16_t usValue);

// NiMakeIntString
//   "label = -5" for an i32.
char* NiMakeIntString(const char* pcLabel, std::int32_t iValue);

// NiMakeUIntString
//   "label = 5" for a u32.
char* NiMakeUIntString(const char* pcLabel, std::uint32_t uiValue);

// NiMakeFloatString
//   "label = 1.5" (%g) for an f32.
char* NiMakeFloatString(const char* pcLabel, float fValue);

// NiMakePointerString
//   "label = address" (%p); a null address prints as the C library prints it.
char* NiMakePointerString(const char* pcLabel, const void* pvAddress);

// NiMakeTextString
//   "label = text", or "label = NULL" for a null text.
char* NiMakeTextString(const char* pcLabel, const char* pcText);

// NiMakePoint3String
//   "label = (x,y,z)" with each value as %5.3f.
char* NiMakePoint3String(const char* pcLabel, float fX, float fY, float fZ);

// NiMakePoint4String
//   "label = (x,y,z,w)" with each value as %5.3f.
char* NiMakePoint4String(const char* pcLabel, float fX, float fY, float fZ, float fW);

// NiMakeLineString
//   A copy of a whole line that has no label ("NULL LOD Data"); a null text prints as empty.
char* NiMakeLineString(const char* pcText);

// NiFreeDebugStrings
//   Frees every text of the array (delete[]) and empties it.
void NiFreeDebugStrings(NiPtrArray<char*>& kStrings);

// A debug-string array that owns its texts and frees them when it goes.
class NiDebugStringArray : public NiPtrArray<char*> {
public:
    // NiDebugStringArray
    //   Makes an empty array that grows by uiGrowBy slots.
    explicit NiDebugStringArray(std::uint32_t uiGrowBy = 16) : NiPtrArray<char*>(0, uiGrowBy) {}

    // ~NiDebugStringArray
    //   Frees every text still held.
    ~NiDebugStringArray() override { NiFreeDebugStrings(*this); }

    NiDebugStringArray(const NiDebugStringArray&) = delete;
    NiDebugStringArray& operator=(const NiDebugStringArray&) = delete;
};
