#pragma once

// The conventions every record of a binary shader file (.NSB) follows.
//
// - A string is a u32 length without terminator followed by the characters (0: no string); a
//   blob is a u32 byte count followed by the bytes (0: no data). Both are read only through the
//   bounded readers of NiD3DUtility, which refuse a length beyond what the stream has left.
// - After the file's head (magic, version, byte-order byte, never swapped) every u32 and float
//   is a 4-byte unit that a swapping stream turns around; characters are single bytes.
// - The version of the file being read is one process-wide value that every block reader
//   consults for its version gates; block writers always write the newest form. Files are
//   therefore read one at a time, on the main thread.
// - An optional sub-block is a u32 presence word followed, when it is not 0, by the record.
// - Every count read from a file is checked against the bytes left before anything is made
//   for it.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefPtr.h"

class NiBinaryStream;
class NiRenderer;
class NSBConstantMap;
class NSBStateGroup;

// The version writers write and the current version starts at.
inline constexpr std::uint32_t NSB_VERSION = 0x00010010;

// The version gates of the block records.
// Constant-map entries carry a variable name from this version on.
inline constexpr std::uint32_t NSB_VERSION_VARIABLE_NAME = 0x00010002;
// Constant maps carry three platform lists (the middle one DX9) from this version on ...
inline constexpr std::uint32_t NSB_VERSION_THREE_PLATFORM_LISTS = 0x00010004;
// ... and the DX9 and XENON lists from this one on.
inline constexpr std::uint32_t NSB_VERSION_TWO_PLATFORM_LISTS = 0x00010008;

// NSBGetReadVersion / NSBSetReadVersion
//   The version of the file being read, which every block reader consults; NSB_VERSION until a
//   load sets it.
std::uint32_t NSBGetReadVersion();
void NSBSetReadVersion(std::uint32_t uiVersion);

// NSBRecordRenderer
//   Keeps the renderer the binary shader library was created for. Nothing reads it.
void NSBRecordRenderer(NiRenderer* pkRenderer);

// NSBWriteU32 / NSBReadU32
//   One u32 as a 4-byte unit; false when it was not moved whole (the read value is then 0).
bool NSBWriteU32(NiBinaryStream& kStream, std::uint32_t uiValue);
bool NSBReadU32(NiBinaryStream& kStream, std::uint32_t& uiValue);

// NSBWriteFloats / NSBReadFloats
//   uiCount floats, each a 4-byte unit; false when they were not all moved.
bool NSBWriteFloats(NiBinaryStream& kStream, const float* pfValues, std::uint32_t uiCount);
bool NSBReadFloats(NiBinaryStream& kStream, float* pfValues, std::uint32_t uiCount);

// NSBWriteString
//   A string (null or empty: length 0); false when it cannot be written.
bool NSBWriteString(NiBinaryStream& kStream, const char* pcText);

// NSBReadString
//   Reads a string into spText (a length of 0 gives none) and, when asked, sets the buffer size
//   held (length + 1; left alone for none). False, with both unchanged, for a short stream or a
//   length beyond the bytes left.
bool NSBReadString(NiBinaryStream& kStream, std::unique_ptr<char[]>& spText,
                   std::uint32_t* puiBufferSize = nullptr);

// NSBFits
//   Whether uiBytes more bytes can follow in the stream (a stream that cannot tell lets the
//   reads decide).
bool NSBFits(NiBinaryStream& kStream, std::uint64_t uiBytes);

// NSBReadCount
//   Reads a u32 count of records that take at least uiMinRecordBytes each; false when it cannot
//   be read or that many records cannot fit in the bytes left.
bool NSBReadCount(NiBinaryStream& kStream, std::uint32_t& uiCount, std::uint32_t uiMinRecordBytes);

// NSBSaveOptionalStateGroup
//   The presence word 1 and the group's record, or 0 alone for none; false only when the
//   record fails.
bool NSBSaveOptionalStateGroup(NiBinaryStream& kStream, const NSBStateGroup* pkGroup);

// NSBLoadOptionalStateGroup
//   Reads the presence word: 0 leaves spGroup as it was; any other value puts a new group into
//   spGroup and reads its record, and a failed read destroys it, clears spGroup and answers
//   false. False also when the word cannot be read.
bool NSBLoadOptionalStateGroup(NiBinaryStream& kStream, std::unique_ptr<NSBStateGroup>& spGroup);

// NSBSaveOptionalConstantMap / NSBLoadOptionalConstantMap
//   The same for a constant map.
bool NSBSaveOptionalConstantMap(NiBinaryStream& kStream, NSBConstantMap* pkMap);
bool NSBLoadOptionalConstantMap(NiBinaryStream& kStream, NiRefPtr<NSBConstantMap>& spMap);

// NSBLazyConstantMap
//   The map held in spMap, made empty for the program type (NSBCM_PROGRAM_*) on first use:
//   implementations and passes only get the maps their text names.
NSBConstantMap* NSBLazyConstantMap(NiRefPtr<NSBConstantMap>& spMap, std::uint32_t uiProgramType);
