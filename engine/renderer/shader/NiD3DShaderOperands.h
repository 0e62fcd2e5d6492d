#pragma once

// The operator entries' evaluation, shared by the vertex and pixel constant maps: the operand
// slots, the fetches that fill them from an entry's own data or from the geometry's extra
// data, the look-up of the two operand entries, the operator applied to the slots and the
// upload of its result. Slots and results are process-wide scratch storage: an upload is not
// re-entrant (rendering thread only) and allocates nothing.

#include <cstdint>

class NiD3DShaderConstantMap;
class NiD3DShaderConstantMapEntry;
class NiD3DShaderProgram;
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
//   Copies the entry's value into operand slot uiSlot by the entry's type: unsigned int
//   (converted to float) and float their first word, two, three and four floats and colour
//   2, 3, 4 and 4 floats into the vector slot, a 3x4 matrix's nine floats into the matrix
//   slot as a 4x4 matrix (fourth column 0, fourth row (0, 0, 0, 1)), a 4x4 matrix its 16
//   floats. The value of a global entry is its global constant's current data (see
//   GetCurrentEntryData). Returns the type code (3 to 10); 0, leaving the slot as it was, for
//   any other type, a bad slot, no data or data too short for the type.
std::uint32_t FetchOperandData(std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkEntry);

// FetchOperandAttribute
//   The same from the geometry's extra data named by the entry's key, converted for the
//   entry's type. Without a geometry or without such extra data the slot is left as it was
//   and the entry's type code is returned all the same (3 to 10); 0 for another type, a bad
//   slot, or extra data that has no value of the entry's type.
std::uint32_t FetchOperandAttribute(std::uint32_t uiSlot,
                                    const NiD3DShaderConstantMapEntry* pkEntry,
                                    const NiGeometry* pkGeometry);

// FetchOperatorEntries
//   Operands A and B of an operator entry: the entries of kMap at the indices of its
//   operator word. False, after reporting "Invalid entries in OperatorConstant\n", when
//   either is missing.
bool FetchOperatorEntries(NiD3DShaderConstantMap& kMap, const NiD3DShaderConstantMapEntry& kEntry,
                          NiD3DShaderConstantMapEntry* (&apkOperands)[2]);

// EvaluateOperator
//   The operator of operator word uiWord applied to slots A and B holding values of types
//   uiTypeA and uiTypeB (scalars: unsigned int and float, the vector slot's first value;
//   vectors: four floats and colour; matrices: 4x4). A matrix result is inverted (left as it
//   is when singular) when bit 24 is set and then transposed when bit 25 is set. Returns the
//   result (a 4x4 matrix or four floats in scratch storage), or null for an operator and
//   types that do not combine.
const void* EvaluateOperator(std::uint32_t uiWord, std::uint32_t uiTypeA, std::uint32_t uiTypeB);

// UploadOperatorResult
//   The evaluation of an operator entry whose operands were fetched into the slots with
//   types auiTypes, uploaded to all of the entry's registers. RESULT_NOTHING after reporting
//   "Invalid operands in OperatorConstant\n" when either type is 0, RESULT_NOTHING when the
//   operator and types do not combine, RESULT_SET_FAILED when the program refuses, else
//   RESULT_OK.
std::uint32_t UploadOperatorResult(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry,
                                   const std::uint32_t (&auiTypes)[2]);
