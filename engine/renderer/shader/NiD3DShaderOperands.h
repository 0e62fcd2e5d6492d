#pragma once

// The operand slots of an operator entry's evaluation and the two fetches that fill them from
// an entry's own data or from the geometry's extra data. The slots are process-wide scratch
// storage: an upload is not re-entrant (rendering thread only).

#include <cstdint>

class NiD3DShaderConstantMapEntry;
class NiGeometry;

// One operand: a 4x4 matrix slot (row by row) and a four-float vector slot.
struct NiD3DShaderOperandSlot {
    float m_afMatrix[16];
    float m_afVector[4];
};

// The number of operand slots (A and B).
constexpr std::uint32_t NI_D3D_SHADER_OPERAND_SLOTS = 2;

// GetOperandSlot
//   Operand slot uiSlot (0 for A, 1 for B); null for any other index.
NiD3DShaderOperandSlot* GetOperandSlot(std::uint32_t uiSlot);

// FetchOperandData
//   Copies the entry's stored value into operand slot uiSlot by the entry's type: unsigned
//   int and float their first word unconverted, two, three and four floats and colour 2, 3,
//   4 and 4 words into the vector slot, a 3x4 matrix's nine floats into the matrix slot as a
//   4x4 matrix (fourth column 0, fourth row (0, 0, 0, 1)), a 4x4 matrix its 16 words. Returns
//   the type code (3 to 10); 0 for any other type, a bad slot or data too short for the type.
std::uint32_t FetchOperandData(std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkEntry);

// FetchOperandAttribute
//   The same from the geometry's extra data named by the entry's key, converted for the
//   entry's type (an unsigned int becomes a float). 1 without a geometry, 0x80000010 when
//   the extra data is missing, 0 when it has no value of the entry's type or for a bad slot;
//   otherwise the type code.
std::uint32_t FetchOperandAttribute(std::uint32_t uiSlot,
                                    const NiD3DShaderConstantMapEntry* pkEntry,
                                    const NiGeometry* pkGeometry);
