#pragma once

// The two conversions that turn a constant-map entry's value into whole constant registers
// (groups of four 32-bit values) ready for upload: scalars are repeated, short vectors padded
// and 3x3 matrices widened to rows of four. The results live in process-wide scratch buffers
// that the next conversion overwrites, so callers upload them at once (rendering thread only).

class NiD3DShaderConstantMapEntry;
class NiExtraData;

// ConstantFromExtraData
//   The value of pkExtraData converted for the entry's data type: bool (an
//   NiBooleanExtraData) one u32 holding the byte; unsigned int (NiIntegerExtraData) the value
//   four times as u32; float (NiFloatExtraData) the value four times; point2, point3 and point4
//   (NiFloatsExtraData of at least 2, 3, 4 floats) (x, y, x, y), (x, y, z, 1), (x, y, z, w);
//   3x3 matrix (at least 9 floats) three rows each followed by 0; 4x4 matrix (at least 16
//   floats) the extra data's own array; colour (NiColorExtraData) (r, g, b, a). Null for a
//   null entry or extra data, a string, texture or other type, an extra data of another class
//   or a float array too short for the type.
const void* ConstantFromExtraData(const NiD3DShaderConstantMapEntry* pkEntry,
                                  const NiExtraData* pkExtraData);

// ConstantFromEntryData
//   The entry's own data in upload form, by the element count n = data size / element size:
//   1 a bool's byte as one u32, else the value four times; 2 (a, b, a, b); 3 (a, b, c, 1),
//   the 1 an integer for unsigned ints and 1.0 otherwise; 4 (a, b, c, d); 8 the floats then
//   eight zeros; 9 three rows of three floats each followed by 0, then a zero row; 12 the
//   floats then a zero row; 16 the floats. Null for a null entry or data, an element size of
//   0, any other count, or data smaller than the 32-bit values the count reads.
const void* ConstantFromEntryData(const NiD3DShaderConstantMapEntry* pkEntry);
