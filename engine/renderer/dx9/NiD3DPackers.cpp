/*
 * Converts one per-vertex array of a geometry into a Direct3D declaration type, one function per
 * group of source kinds and destination types. A packer first turns the source kind into a family,
 * component count and width, and answers 0 for a pair it does not take. It then hands PackVertices
 * a lambda that converts a single element, while PackVertices does the shared checks, the strides,
 * the vertex map and the fill for a missing source. No state is kept between calls, so everything
 * a packer needs comes in the request. Components are moved with memcpy or byte by byte, so
 * neither source nor destination has to be aligned.
 */
#include "engine/renderer/dx9/NiD3DPackers.h"

#include <algorithm>
#include <cstring>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

using Types = NiAdditionalGeometryData::Types;

// The families of source kinds, in the order of their kind numbers (four kinds each).
enum class SourceFamily : std::uint32_t {
    // ShapeOf casts a computed number to this enum, so the order must follow the kind numbers.
    // Kinds 1 to 32 give 0 to 7, Float to Blend; None is 8 and is not reached by that division.
    Float,
    Long,
    ULong,
    Short,
    UShort,
    Byte,
    UByte,
    Blend,
    None,
};

// The family, component count and component width of a source kind.
struct SourceShape {
    SourceFamily m_eFamily = SourceFamily::None;
    std::uint32_t m_uiComponents = 0;
    // Bytes of one component, not of the whole element; the element's size is m_uiComponents *
    // m_uiWidth.
    std::uint32_t m_uiWidth = 0;
};

// ShapeOf
//   The shape of a kind; family None (no components) for the invalid kind and past the last.
SourceShape ShapeOf(std::uint32_t uiKind) {
    // Kind 0 has to leave here, because uiKind - 1 below would wrap to a huge unsigned value. The
    // empty shape has family None, which the packers that call ShapeOf turn down.
    if (uiKind < Types::AGD_NITYPE_FLOAT1 || uiKind >= Types::AGD_NITYPE_COUNT) {
        return {};
    }
    SourceShape kShape;
    // Kinds count from 1, four to a family. Kind 14 gives 13 / 4 = 3, Short, and 13 % 4 + 1 = 2
    // components, so it is SHORT2 with a width of 2 and an element of 4 bytes.
    kShape.m_eFamily = static_cast<SourceFamily>((uiKind - 1) / 4);
    kShape.m_uiComponents = (uiKind - 1) % 4 + 1;
    switch (kShape.m_eFamily) {
    case SourceFamily::Short:
    case SourceFamily::UShort:
        kShape.m_uiWidth = 2;
        break;
    case SourceFamily::Byte:
    case SourceFamily::UByte:
        kShape.m_uiWidth = 1;
        break;
    // Float, Long, ULong and Blend components all take 4 bytes.
    default:
        kShape.m_uiWidth = 4;
        break;
    }
    return kShape;
}

// IsFloatFamily
//   True for the kinds read as floats (FLOAT and BLEND).
bool IsFloatFamily(SourceFamily eFamily) {
    return eFamily == SourceFamily::Float || eFamily == SourceFamily::Blend;
}

// IsIntegerFamily
//   True for the 32-, 16- and 8-bit integer kinds.
bool IsIntegerFamily(SourceFamily eFamily) {
    // None is excluded by name, so an invalid kind is not mistaken for an integer one.
    return eFamily != SourceFamily::Float && eFamily != SourceFamily::Blend &&
           eFamily != SourceFamily::None;
}

// ReadFloat
//   The float at pucSource.
float ReadFloat(const std::uint8_t* pucSource) {
    float fValue = 0.0f;
    std::memcpy(&fValue, pucSource, sizeof(fValue));
    return fValue;
}

// ReadUnsigned
//   The uiWidth-byte component at pucSource as an unsigned value.
std::uint32_t ReadUnsigned(const std::uint8_t* pucSource, std::uint32_t uiWidth) {
    // Narrow components are zero-extended: the byte 0xFF reads as 255, not -1. A caller that wants
    // a sign casts the result itself, as the Long and Short cases of NiD3DPackIntegerToFloat do.
    if (uiWidth == 1) {
        return *pucSource;
    }
    if (uiWidth == 2) {
        std::uint16_t usValue = 0;
        std::memcpy(&usValue, pucSource, sizeof(usValue));
        return usValue;
    }
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, pucSource, sizeof(uiValue));
    return uiValue;
}

// WriteFloat, WriteU16, WriteU32
//   Store one value at pucDest.
void WriteFloat(std::uint8_t* pucDest, float fValue) {
    std::memcpy(pucDest, &fValue, sizeof(fValue));
}
void WriteU16(std::uint8_t* pucDest, std::uint32_t uiValue) {
    // Keeps the low 16 bits without saturating: 70000 is stored as 4464.
    const auto usValue = static_cast<std::uint16_t>(uiValue & 0xFFFFu);
    std::memcpy(pucDest, &usValue, sizeof(usValue));
}
void WriteU32(std::uint8_t* pucDest, std::uint32_t uiValue) {
    std::memcpy(pucDest, &uiValue, sizeof(uiValue));
}

// TruncatedBits
//   The float truncated toward zero as a 32-bit integer's bits; 0 for NaN and values outside
//   the 32-bit signed range.
std::uint32_t TruncatedBits(float fValue) {
    // The test is negated so that NaN, which fails both comparisons, also gives 0. The upper bound
    // is exclusive because 2^31 does not fit an int32_t, and converting an out-of-range float is
    // undefined in C++. A value of -1.5 passes and becomes -1, bits 0xFFFFFFFF.
    if (!(fValue >= -2147483648.0f && fValue < 2147483648.0f)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(fValue));
}

// ColorChannel
//   A 0..1 component as a channel 0..255, rounded to nearest; outside values are clamped and
//   NaN gives 0.
std::uint32_t ColorChannel(float fValue) {
    // Written as a negated comparison so NaN leaves here together with zero and the negatives,
    // before the conversion to an integer.
    if (!(fValue > 0.0f)) {
        return 0;
    }
    if (fValue >= 1.0f) {
        return 255;
    }
    // Adding 0.5 before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Since fValue is
    // below 1 here, the result cannot pass 255.
    return static_cast<std::uint32_t>(fValue * 255.0f + 0.5f);
}

// FloatComponents
//   The float components of a FLOATn destination type (1-4), or 0 for any other type.
std::uint32_t FloatComponents(std::uint32_t uiType) {
    // FLOAT1 to FLOAT4 are the declaration types 0 to 3, so the component count is the type plus
    // one: FLOAT3 is 2 and gives 3.
    return uiType <= D3DDECLTYPE_FLOAT4 ? uiType + 1 : 0;
}

// PackVertices
//   The walk every packer shares: checks the request, fills sourceless vertices with uiEmpty
//   (zeros, or four bytes of it for D3DCOLOR), and otherwise calls kConvert (source element,
//   destination element) for each vertex. With bUseMap and a vertex map, vertex i reads element
//   map[i] of a source packed uiSourceBytes apart. Answers the bytes written, or 0.
template <class CONVERT>
std::uint32_t PackVertices(const NiD3DPackRequest& kRequest, std::uint32_t uiSourceBytes,
                           bool bUseMap, std::uint32_t uiEmpty, CONVERT kConvert) {
    const std::uint32_t uiSize = NiD3DDeclTypeSize(kRequest.m_uiDestType);
    // Size 0 means UNUSED or an unknown type. The caller's own destination size must agree with
    // the type, since the converters write that many bytes per vertex whatever the request says.
    if (!kRequest.m_pvDest || uiSize == 0 || kRequest.m_uiDestSize != uiSize) {
        return 0;
    }
    auto* pucDest = static_cast<std::uint8_t*>(kRequest.m_pvDest);
    const std::uint32_t uiCount = kRequest.m_usVertexCount;
    if (!kRequest.m_pvSource) {
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // Of the packers here, those to D3DCOLOR pass a non-zero uiEmpty, 0xFFFFFFFF, which is
            // opaque white; the others pass 0 and get zeros.
            if (uiEmpty != 0 && uiSize == 4) {
                WriteU32(pucDest, uiEmpty);
            } else {
                std::memset(pucDest, 0, uiSize);
            }
            pucDest += kRequest.m_uiDestStride;
        }
        // Gaps left by the stride are not counted. At most 65535 vertices of 16 bytes are written,
        // 1048560 bytes, so the product fits 32 bits. A vertex count of 0 also answers 0, the same
        // as a refused request.
        return uiCount * uiSize;
    }
    // Checked after the sourceless fill, so a request without a source may leave its source size
    // at 0. A larger source element is accepted and its extra bytes are not read.
    if (kRequest.m_uiSourceBytesPerVertex < uiSourceBytes) {
        return 0;
    }
    const auto* pucBase = static_cast<const std::uint8_t*>(kRequest.m_pvSource);
    const std::uint8_t* pucSource = pucBase;
    // A null map is not an error: the source is then walked in order by its stride.
    const bool bMapped = bUseMap && kRequest.m_pusVertexMap;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Mapped reads ignore the source stride and count from the base: with FLOAT3 elements of
        // 12 bytes, map[i] = 5 reads at byte 60. The request carries no count of source elements,
        // so the map's entries must stay within the source.
        const std::uint8_t* pucElement =
            bMapped
                ? pucBase + static_cast<std::size_t>(kRequest.m_pusVertexMap[ui]) * uiSourceBytes
                : pucSource;
        kConvert(pucElement, pucDest);
        pucSource += kRequest.m_uiSourceStride;
        pucDest += kRequest.m_uiDestStride;
    }
    return uiCount * uiSize;
}

} // namespace

std::uint32_t NiD3DDeclTypeSize(std::uint32_t uiType) {
    // Indexed by the D3DDECLTYPE value, so the order of the entries matters. UNUSED is both the
    // array's length and the first value refused.
    static constexpr std::uint32_t kauiSizes[D3DDECLTYPE_UNUSED] = {4, 8, 12, 16, 4, 4, 4, 8, 4,
                                                                    4, 8, 4,  8,  4, 4, 4, 8};
    return uiType < D3DDECLTYPE_UNUSED ? kauiSizes[uiType] : 0;
}

// Has the common packer signature so it can be stored as an NiD3DPackerFunction. The request is
// not looked at, so even a sourceless one gets no zero fill.
std::uint32_t NiD3DPackNothing(const NiD3DPackRequest& /*kRequest*/) {
    return 0;
}

std::uint32_t NiD3DPackFloatToFloat(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    const std::uint32_t uiDestComponents = FloatComponents(kRequest.m_uiDestType);
    if (!IsFloatFamily(kShape.m_eFamily) || uiDestComponents == 0) {
        return 0;
    }
    // Copies the shared components and clears the rest. FLOAT2 into FLOAT4 copies 8 bytes and
    // zeroes 8; FLOAT4 into FLOAT2 copies 8 and zeroes none.
    const std::uint32_t uiCopy = std::min(kShape.m_uiComponents, uiDestComponents) * 4;
    const std::uint32_t uiSize = uiDestComponents * 4;
    // The source size is that of the full source element even when fewer components are copied,
    // because mapped reads use it as the spacing between elements. When the destination is
    // narrower than the source, the map is ignored and the stride is followed.
    return PackVertices(kRequest, kShape.m_uiComponents * 4,
                        uiDestComponents >= kShape.m_uiComponents, 0,
                        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            std::memcpy(pucDest, pucSource, uiCopy);
                            std::memset(pucDest + uiCopy, 0, uiSize - uiCopy);
                        });
}

std::uint32_t NiD3DPackIntegerToFloat(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    const std::uint32_t uiDestComponents = FloatComponents(kRequest.m_uiDestType);
    if (!IsIntegerFamily(kShape.m_eFamily) || uiDestComponents == 0) {
        return 0;
    }
    // Bounds the reads to components the source has; destination components from uiRead on keep
    // the 0.0 set in the loop.
    const std::uint32_t uiRead = std::min(kShape.m_uiComponents, uiDestComponents);
    return PackVertices(
        kRequest, kShape.m_uiComponents * kShape.m_uiWidth, false, 0,
        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
            for (std::uint32_t uiC = 0; uiC < uiDestComponents; uiC++) {
                float fValue = 0.0f;
                if (uiC < uiRead) {
                    const std::uint32_t uiRaw =
                        ReadUnsigned(pucSource + uiC * kShape.m_uiWidth, kShape.m_uiWidth);
                    switch (kShape.m_eFamily) {
                    case SourceFamily::Long:
                        fValue = static_cast<float>(static_cast<std::int32_t>(uiRaw)) *
                                     (1.0f / 2147483648.0f) -
                                 1.0f;
                        break;
                    case SourceFamily::ULong:
                        // Maps the unsigned range onto 0 to 1: 0x80000000 gives 0.5. The largest
                        // value rounds to 2^32 when made a float, so it gives exactly 1.0.
                        fValue = static_cast<float>(uiRaw) * (1.0f / 4294967296.0f);
                        break;
                    case SourceFamily::Short:
                        fValue =
                            static_cast<float>(static_cast<std::int16_t>(uiRaw)) / 32767.0f - 1.0f;
                        break;
                    case SourceFamily::UShort:
                        // Both ends are exact: 0 gives 0.0 and 65535 gives 1.0.
                        fValue = static_cast<float>(uiRaw) / 65535.0f;
                        break;
                    case SourceFamily::Byte:
                        fValue = static_cast<float>(uiRaw) / 127.0f - 1.0f;
                        break;
                    default:
                        fValue = static_cast<float>(uiRaw) / 255.0f;
                        break;
                    }
                }
                WriteFloat(pucDest + uiC * 4, fValue);
            }
        });
}

std::uint32_t NiD3DPackFloatToColor(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    if (!IsFloatFamily(kShape.m_eFamily) || kRequest.m_uiDestType != D3DDECLTYPE_D3DCOLOR) {
        return 0;
    }
    return PackVertices(kRequest, kShape.m_uiComponents * 4, false, 0xFFFFFFFFu,
                        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            // Defaults for components the source lacks: three components leave
                            // alpha at 255. A shape has at most 4 components, so the loop stays
                            // inside the array.
                            std::uint32_t auiChannel[4] = {0, 0, 0, 255};
                            for (std::uint32_t uiC = 0; uiC < kShape.m_uiComponents; uiC++) {
                                auiChannel[uiC] = ColorChannel(ReadFloat(pucSource + uiC * 4));
                            }
                            // D3DCOLOR is 0xAARRGGBB, so the r, g, b, a order of the source is
                            // rearranged here. The channels 255, 128, 0, 255 give 0xFFFF8000.
                            WriteU32(pucDest, auiChannel[3] << 24 | auiChannel[0] << 16 |
                                                  auiChannel[1] << 8 | auiChannel[2]);
                        });
}

std::uint32_t NiD3DPackLongToColor(const NiD3DPackRequest& kRequest) {
    if ((kRequest.m_usSourceKind != Types::AGD_NITYPE_LONG1 &&
         kRequest.m_usSourceKind != Types::AGD_NITYPE_ULONG1) ||
        kRequest.m_uiDestType != D3DDECLTYPE_D3DCOLOR) {
        return 0;
    }
    return PackVertices(kRequest, 4, false, 0xFFFFFFFFu,
                        [](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            // No channel is moved, so the source value must already be laid out as
                            // a D3DCOLOR.
                            std::memcpy(pucDest, pucSource, 4);
                        });
}

std::uint32_t NiD3DPackShortToColor(const NiD3DPackRequest& kRequest) {
    if ((kRequest.m_usSourceKind != Types::AGD_NITYPE_SHORT4 &&
         kRequest.m_usSourceKind != Types::AGD_NITYPE_USHORT4) ||
        kRequest.m_uiDestType != D3DDECLTYPE_D3DCOLOR) {
        return 0;
    }
    return PackVertices(kRequest, 8, false, 0xFFFFFFFFu,
                        [](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            std::uint32_t auiChannel[4];
                            for (std::uint32_t uiC = 0; uiC < 4; uiC++) {
                                // Takes the high byte of the raw bits, without rounding and
                                // without regard to sign: 0x80FF gives 0x80, and a SHORT4
                                // component of -1, 0xFFFF, gives 0xFF.
                                auiChannel[uiC] = ReadUnsigned(pucSource + uiC * 2, 2) >> 8;
                            }
                            WriteU32(pucDest, auiChannel[3] << 24 | auiChannel[0] << 16 |
                                                  auiChannel[1] << 8 | auiChannel[2]);
                        });
}

std::uint32_t NiD3DPackByteToColor(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    if ((kShape.m_eFamily != SourceFamily::Byte && kShape.m_eFamily != SourceFamily::UByte) ||
        kRequest.m_uiDestType != D3DDECLTYPE_D3DCOLOR) {
        return 0;
    }
    return PackVertices(kRequest, kShape.m_uiComponents, false, 0xFFFFFFFFu,
                        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            // Cleared first because the copy covers just the components present:
                            // with three of them the fourth byte, alpha on a little-endian
                            // machine, stays 0. The bytes are not reordered as in the float and
                            // short packers, so the first source byte lands in the blue channel.
                            std::memset(pucDest, 0, 4);
                            std::memcpy(pucDest, pucSource, kShape.m_uiComponents);
                        });
}

std::uint32_t NiD3DPackToUByte4(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    // Blend is turned down although it is stored as floats; of the float kinds, FLOAT1 to FLOAT4
    // are taken.
    if (kShape.m_eFamily == SourceFamily::None || kShape.m_eFamily == SourceFamily::Blend ||
        kRequest.m_uiDestType != D3DDECLTYPE_UBYTE4) {
        return 0;
    }
    return PackVertices(kRequest, kShape.m_uiComponents * kShape.m_uiWidth, false, 0,
                        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            for (std::uint32_t uiC = 0; uiC < 4; uiC++) {
                                std::uint32_t uiValue = 0;
                                if (uiC < kShape.m_uiComponents) {
                                    const std::uint8_t* pucComponent =
                                        pucSource + uiC * kShape.m_uiWidth;
                                    // A float must be converted by value, since its raw bits are
                                    // not the number; integer kinds can give their bits directly.
                                    uiValue = kShape.m_eFamily == SourceFamily::Float
                                                  ? TruncatedBits(ReadFloat(pucComponent))
                                                  : ReadUnsigned(pucComponent, kShape.m_uiWidth);
                                }
                                // Wraps instead of saturating: 300.7 truncates to 300, 0x12C, and
                                // stores 0x2C, 44; -1.0 stores 255.
                                pucDest[uiC] = static_cast<std::uint8_t>(uiValue & 0xFFu);
                            }
                        });
}

std::uint32_t NiD3DPackToShort(const NiD3DPackRequest& kRequest) {
    const SourceShape kShape = ShapeOf(kRequest.m_usSourceKind);
    // Stays 0 for a type other than SHORT2 and SHORT4, which the check below turns into a refusal.
    std::uint32_t uiDestComponents = 0;
    if (kRequest.m_uiDestType == D3DDECLTYPE_SHORT2) {
        uiDestComponents = 2;
    } else if (kRequest.m_uiDestType == D3DDECLTYPE_SHORT4) {
        uiDestComponents = 4;
    }
    if (kShape.m_eFamily == SourceFamily::None || kShape.m_eFamily == SourceFamily::Blend ||
        uiDestComponents == 0) {
        return 0;
    }
    return PackVertices(kRequest, kShape.m_uiComponents * kShape.m_uiWidth, false, 0,
                        [&](const std::uint8_t* pucSource, std::uint8_t* pucDest) {
                            for (std::uint32_t uiC = 0; uiC < uiDestComponents; uiC++) {
                                std::uint32_t uiValue = 0;
                                if (uiC < kShape.m_uiComponents) {
                                    const std::uint8_t* pucComponent =
                                        pucSource + uiC * kShape.m_uiWidth;
                                    // The low 16 bits kept below preserve the sign of 16- and
                                    // 32-bit sources in the short range: a LONG of -2 ends as
                                    // 0xFFFE, which is -2 as a short. A BYTE of 0xFF ends as 255,
                                    // because ReadUnsigned does not extend the sign.
                                    uiValue = kShape.m_eFamily == SourceFamily::Float
                                                  ? TruncatedBits(ReadFloat(pucComponent))
                                                  : ReadUnsigned(pucComponent, kShape.m_uiWidth);
                                }
                                WriteU16(pucDest + uiC * 2, uiValue);
                            }
                        });
}
