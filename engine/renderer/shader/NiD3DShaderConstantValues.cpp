/*
 * Converts a constant-map entry's value into register-ready words by two routes. One chooses the
 * form by the entry's attribute type and demands extra data of the matching class; the other
 * chooses by the number of elements in the entry's raw data. Results are written to the buffers
 * below and returned as pointers to them, so each holds only until the next conversion into the
 * same buffer. The exception is a 4x4 matrix from extra data, whose pointer leads into the extra
 * data itself.
 */
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"

#include <cstdint>
#include <cstring>

#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

// The scratch results: a bool, four integers, four floats and a 4x4 matrix.
std::uint32_t g_uiBoolResult = 0;
// Integers have their own buffer because they are kept as integers: 3 is stored as 0x00000003, not
// as the bits of 3.0f.
std::uint32_t g_auiIntResult[4] = {};
float g_afVectorResult[4] = {};
float g_afMatrixResult[16] = {};

// FloatArray
//   The floats of pkExtraData when it is an NiFloatsExtraData of at least uiCount of them;
//   null otherwise.
const float* FloatArray(const NiExtraData* pkExtraData, std::uint32_t uiCount) {
    const NiFloatsExtraData* pkFloats = NiDynamicCast<const NiFloatsExtraData>(pkExtraData);
    // A longer array passes, and callers use just its leading uiCount floats. The pointer returned
    // still belongs to the extra data.
    if (!pkFloats || pkFloats->GetSize() < uiCount) {
        return nullptr;
    }
    return pkFloats->GetArray();
}

// WidenRows
//   Writes uiRows rows of three floats from pfSource into the matrix result, each followed
//   by 0, and zeros over the rest of the sixteen.
const float* WidenRows(const float* pfSource, std::uint32_t uiRows) {
    // Clearing first supplies both the zero in each fourth column and the unused rows. uiRows may
    // be at most 4. With three rows, source float 5 (row 1, column 2) lands at index 6 and index 7
    // stays 0.
    std::memset(g_afMatrixResult, 0, sizeof(g_afMatrixResult));
    for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
        for (std::uint32_t uiCol = 0; uiCol < 3; uiCol++) {
            g_afMatrixResult[uiRow * 4 + uiCol] = pfSource[uiRow * 3 + uiCol];
        }
    }
    return g_afMatrixResult;
}

// Fill4
//   Fills a four-value result with the given 32-bit values and returns it.
template <class T>
const T* Fill4(T* pResult, T a, T b, T c, T d) {
    // T is deduced from the buffer and from all four values, so they must agree in type; this is
    // why callers pad with 1u for integers and 1.0f for floats.
    pResult[0] = a;
    pResult[1] = b;
    pResult[2] = c;
    pResult[3] = d;
    return pResult;
}

} // namespace

const void* ConstantFromExtraData(const NiD3DShaderConstantMapEntry* pkEntry,
                                  const NiExtraData* pkExtraData) {
    if (!pkEntry || !pkExtraData) {
        return nullptr;
    }

    switch (pkEntry->GetAttributeType()) {
    case Entry::ATTRIB_TYPE_BOOL: {
        const NiBooleanExtraData* pkBool = NiDynamicCast<const NiBooleanExtraData>(pkExtraData);
        if (!pkBool) {
            return nullptr;
        }
        g_uiBoolResult = pkBool->GetValue() ? 1u : 0u;
        return &g_uiBoolResult;
    }
    case Entry::ATTRIB_TYPE_UNSIGNEDINT: {
        const NiIntegerExtraData* pkInt = NiDynamicCast<const NiIntegerExtraData>(pkExtraData);
        if (!pkInt) {
            return nullptr;
        }
        // A negative value keeps its bit pattern: -1 becomes 0xFFFFFFFF in all four words.
        const std::uint32_t uiValue = static_cast<std::uint32_t>(pkInt->GetValue());
        return Fill4(g_auiIntResult, uiValue, uiValue, uiValue, uiValue);
    }
    case Entry::ATTRIB_TYPE_FLOAT: {
        const NiFloatExtraData* pkFloat = NiDynamicCast<const NiFloatExtraData>(pkExtraData);
        if (!pkFloat) {
            return nullptr;
        }
        const float fValue = pkFloat->GetValue();
        return Fill4(g_afVectorResult, fValue, fValue, fValue, fValue);
    }
    case Entry::ATTRIB_TYPE_POINT2: {
        const float* pf = FloatArray(pkExtraData, 2);
        return pf ? Fill4(g_afVectorResult, pf[0], pf[1], pf[0], pf[1]) : nullptr;
    }
    case Entry::ATTRIB_TYPE_POINT3: {
        const float* pf = FloatArray(pkExtraData, 3);
        return pf ? Fill4(g_afVectorResult, pf[0], pf[1], pf[2], 1.0f) : nullptr;
    }
    case Entry::ATTRIB_TYPE_POINT4: {
        const float* pf = FloatArray(pkExtraData, 4);
        return pf ? Fill4(g_afVectorResult, pf[0], pf[1], pf[2], pf[3]) : nullptr;
    }
    case Entry::ATTRIB_TYPE_MATRIX3: {
        const float* pf = FloatArray(pkExtraData, 9);
        return pf ? WidenRows(pf, 3) : nullptr;
    }
    case Entry::ATTRIB_TYPE_MATRIX4:
        // The extra data's own floats are already four registers.
        return FloatArray(pkExtraData, 16);
    case Entry::ATTRIB_TYPE_COLOR: {
        const NiColorExtraData* pkColor = NiDynamicCast<const NiColorExtraData>(pkExtraData);
        if (!pkColor) {
            return nullptr;
        }
        float afColor[4];
        pkColor->GetValue(afColor[0], afColor[1], afColor[2], afColor[3]);
        return Fill4(g_afVectorResult, afColor[0], afColor[1], afColor[2], afColor[3]);
    }
    default:
        return nullptr;
    }
}

const void* ConstantFromEntryData(const NiD3DShaderConstantMapEntry* pkEntry) {
    // The stride is tested here because the element count below divides by it.
    if (!pkEntry || !pkEntry->GetDataSource() || pkEntry->GetDataStride() == 0) {
        return nullptr;
    }
    const std::uint32_t uiSize = pkEntry->GetDataSize();
    const std::uint32_t uiCount = uiSize / pkEntry->GetDataStride();
    // Sixteen is the size of the word buffers below. A 36-byte source with a stride of 4 gives 9
    // elements and passes.
    if (uiCount == 0 || uiCount > 16) {
        return nullptr;
    }
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pkEntry->GetDataSource());

    // This has to come before the size test below: a one-byte bool has 1 / 4 = 0 whole words and
    // would be turned away there. The byte is taken as it is, so 2 stays 2, whereas the extra-data
    // route yields 0 or 1.
    if (uiCount == 1 && pkEntry->IsBool()) {
        g_uiBoolResult = pucData[0];
        return &g_uiBoolResult;
    }

    // Every other form reads the elements as 32-bit values, one after the other.
    if (uiSize / 4 < uiCount) {
        return nullptr;
    }
    std::uint32_t auiWord[16] = {};
    std::memcpy(auiWord, pucData, uiCount * sizeof(std::uint32_t));
    float afValue[16];
    // The same bits seen as floats, with no numeric conversion; words past the data are zero.
    std::memcpy(afValue, auiWord, sizeof(afValue));

    // Matters for counts 1 to 4 only, where values are repeated or padded; the larger forms copy
    // bits whatever the type.
    const bool bInts = pkEntry->IsUnsignedInt();
    const std::uint32_t* aui = auiWord;
    const float* af = afValue;
    switch (uiCount) {
    case 1:
        return bInts
                   ? static_cast<const void*>(Fill4(g_auiIntResult, aui[0], aui[0], aui[0], aui[0]))
                   : Fill4(g_afVectorResult, af[0], af[0], af[0], af[0]);
    case 2:
        return bInts
                   ? static_cast<const void*>(Fill4(g_auiIntResult, aui[0], aui[1], aui[0], aui[1]))
                   : Fill4(g_afVectorResult, af[0], af[1], af[0], af[1]);
    case 3:
        return bInts ? static_cast<const void*>(Fill4(g_auiIntResult, aui[0], aui[1], aui[2], 1u))
                     : Fill4(g_afVectorResult, af[0], af[1], af[2], 1.0f);
    case 4:
        return bInts
                   ? static_cast<const void*>(Fill4(g_auiIntResult, aui[0], aui[1], aui[2], aui[3]))
                   : Fill4(g_afVectorResult, af[0], af[1], af[2], af[3]);
    case 8:
    case 12:
    case 16:
        // Whole rows of four; the rows past the data are zero.
        std::memset(g_afMatrixResult, 0, sizeof(g_afMatrixResult));
        // A count of 8 fills indices 0 to 7 and leaves 8 to 15 at zero.
        std::memcpy(g_afMatrixResult, af, uiCount * sizeof(float));
        return g_afMatrixResult;
    case 9:
        // Nine values are taken as a packed 3x3 matrix, so unlike the counts above they cannot be
        // copied straight through.
        return WidenRows(af, 3);
    // Counts such as 5, 6 or 10 have no register form.
    default:
        return nullptr;
    }
}
