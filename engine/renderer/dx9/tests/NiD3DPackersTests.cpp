/*
 * Runs the vertex element packers on small inputs and compares the bytes they write with expected
 * values. The helpers turn literals into raw bytes and fill in a pack request, which a test may
 * then alter one field at a time. Conversions are mostly looked up in the registry, which the
 * fixture starts before each test and stops after it, while the stride, map and refusal tests call
 * packers directly. A large table covers the converted values; the other tests cover strides and
 * vertex maps, tightly packed blend weights, null sources and requests that must leave the
 * destination alone.
 */
#include "engine/renderer/dx9/NiD3DPackers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/renderer/dx9/NiD3DPackerRegistry.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using T = NiAdditionalGeometryData::Types;

// Of
//   The bytes of each value, in memory order.
template <class VALUE>
Bytes Of(std::initializer_list<VALUE> kValues) {
    Bytes kBytes;
    for (const VALUE kValue : kValues) {
        // Copying the object representation keeps the machine's byte order. The colour cases rely
        // on it being little-endian: 0xFFFF8000 becomes the bytes 00 80 FF FF.
        std::uint8_t aucValue[sizeof(VALUE)];
        std::memcpy(aucValue, &kValue, sizeof(VALUE));
        kBytes.insert(kBytes.end(), aucValue, aucValue + sizeof(VALUE));
    }
    return kBytes;
}

// Each of these short helpers fixes the element type, so a braced list of plain literals gets the
// right width: F({1}) and L({1}) both give four bytes, S({1}) gives two.
Bytes F(std::initializer_list<float> kValues) {
    return Of<float>(kValues);
}
Bytes L(std::initializer_list<std::int32_t> kValues) {
    return Of<std::int32_t>(kValues);
}
Bytes UL(std::initializer_list<std::uint32_t> kValues) {
    return Of<std::uint32_t>(kValues);
}
Bytes S(std::initializer_list<std::int16_t> kValues) {
    return Of<std::int16_t>(kValues);
}
Bytes US(std::initializer_list<std::uint16_t> kValues) {
    return Of<std::uint16_t>(kValues);
}
Bytes B(std::initializer_list<std::uint8_t> kValues) {
    return Of<std::uint8_t>(kValues);
}

// Floats
//   The bytes read back as floats.
std::vector<float> Floats(const Bytes& kBytes) {
    // Bytes past the last whole float are dropped. A 60-byte destination gives 15 floats, so with
    // a 20-byte stride element i starts at float 5 * i.
    std::vector<float> kFloats(kBytes.size() / 4);
    std::memcpy(kFloats.data(), kBytes.data(), kFloats.size() * 4);
    return kFloats;
}

// Request
//   A request over the given source and destination, sizes from the type and kind.
NiD3DPackRequest Request(std::uint32_t uiType, std::uint32_t uiKind, std::uint16_t usCount,
                         const void* pvSource, std::uint32_t uiSourceBytes,
                         std::uint32_t uiSourceStride, void* pvDest, std::uint32_t uiDestStride) {
    // The vertex map is not a parameter; a test that wants one assigns it to the returned request.
    NiD3DPackRequest kRequest;
    kRequest.m_uiDestType = uiType;
    kRequest.m_usSourceKind = static_cast<std::uint16_t>(uiKind);
    kRequest.m_usVertexCount = usCount;
    kRequest.m_pvSource = pvSource;
    kRequest.m_uiSourceBytesPerVertex = uiSourceBytes;
    kRequest.m_uiSourceStride = uiSourceStride;
    // The size follows the type, so a test of a wrong destination size has to overwrite this field
    // afterwards.
    kRequest.m_uiDestSize = NiD3DDeclTypeSize(uiType);
    kRequest.m_uiDestStride = uiDestStride;
    kRequest.m_pvDest = pvDest;
    return kRequest;
}

// ExactCopy
//   A heap block of exactly the bytes, so that the sanitizer catches a read past them.
std::unique_ptr<std::uint8_t[]> ExactCopy(const Bytes& kBytes) {
    // The request keeps only a raw pointer, so the caller must hold on to this block until the
    // packer has returned.
    auto spCopy = std::make_unique<std::uint8_t[]>(kBytes.size());
    std::memcpy(spCopy.get(), kBytes.data(), kBytes.size());
    return spCopy;
}

class NiD3DPackersTest : public testing::Test {
protected:
    // The lookups need the rows, and a registry that is not started returns null for every packer.
    void SetUp() override { NiD3DPackerRegistry::Startup(); }
    void TearDown() override { NiD3DPackerRegistry::Shutdown(); }

    // Pack
    //   Packs the one-vertex source through the registry's packer into a destination of the
    //   type's size followed by guard bytes, which must stay untouched.
    static Bytes Pack(std::uint32_t uiType, std::uint32_t uiKind, const Bytes& kSource) {
        const NiD3DPackerFunction pfnPacker = NiD3DPackerRegistry::GetPacker(uiType, uiKind);
        EXPECT_NE(pfnPacker, nullptr);
        // The fatal gtest assertions need a void function, so the failure is recorded above and an
        // empty result returned; it then fails the caller's comparison too.
        if (!pfnPacker) {
            return {};
        }
        const std::uint32_t uiSize = NiD3DDeclTypeSize(uiType);
        Bytes kDest(uiSize + 4, 0xCD);
        const auto spSource = ExactCopy(kSource);
        // The whole source is one vertex, so its length serves as both element size and stride. It
        // must therefore match the kind, such as 12 bytes for FLOAT3.
        const auto uiSourceBytes = static_cast<std::uint32_t>(kSource.size());
        const NiD3DPackRequest kRequest = Request(uiType, uiKind, 1, spSource.get(), uiSourceBytes,
                                                  uiSourceBytes, kDest.data(), uiSize);
        EXPECT_EQ(pfnPacker(kRequest), uiSize);
        EXPECT_EQ(Bytes(kDest.begin() + uiSize, kDest.end()), Bytes(4, 0xCD));
        // The guard bytes are cut off so that callers can compare the result directly with the
        // expected element.
        kDest.resize(uiSize);
        return kDest;
    }
};

struct PackCase {
    const char* m_pcName;
    std::uint32_t m_uiType;
    std::uint32_t m_uiKind;
    // One element of the source kind. BYTE kinds are written as unsigned bytes too, because the
    // packers read them that way: 255 to float gives 255 / 127 - 1, not a negative byte.
    Bytes m_kSource;
    // The full destination element, including the components the source lacks. These are 0, except
    // that a colour made from fewer than four floats gets an alpha of 255.
    Bytes m_kExpected;
};

} // namespace

// Integers become floats by division by the largest value of their kind, and the LONG, SHORT and
// BYTE kinds then subtract 1. So LONG 0 gives -1, SHORT 32767 gives 0 and INT32_MIN gives -2,
// while UBYTE 51 gives 51 / 255 = 0.2 and USHORT 65535 gives 1. Nothing is clamped to the range -1
// to 1.
TEST_F(NiD3DPackersTest, EveryRegisteredConversionGivesItsValues) {
    // Two to the power 30, used to build floats far outside 16 bits. Floats going to UBYTE4 or
    // SHORT elements lose their fraction toward zero and then keep only the low bits: 300.7
    // becomes 300 = 0x12C and is stored as 0x2C, 70000 = 0x11170 is stored as 0x1170, and -2.5
    // becomes -2 = 0xFFFE. Four times this constant is 2^32, whose low 16 bits are 0.
    constexpr float k2p30 = 1073741824.0f;
    // Colour rows follow three schemes. Floats are clamped to 0 to 1 and scaled to 255, in the
    // order red, green, blue, alpha: 1, 0.5, 0, 1 gives 0xFFFF8000. SHORT4 and USHORT4 use the
    // high byte of each component in that same order, so 0x1234, 0x5678, 0x9ABC, 0x7FFF gives
    // 0x7F12569A. Byte kinds and 32-bit integers are copied as they lie in memory, without
    // reordering, and absent bytes stay 0, alpha included.
    const PackCase akCases[] = {
        // Float sources into float elements: copied, padded with zeros or cut.
        {"FLOAT1>FLOAT1", D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_FLOAT1, F({-7.25f}), F({-7.25f})},
        {"FLOAT2>FLOAT4", D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_FLOAT2, F({0.25f, 0.75f}),
         F({0.25f, 0.75f, 0, 0})},
        {"FLOAT3>FLOAT2", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_FLOAT3, F({1, 2, 3}), F({1, 2})},
        {"FLOAT4>FLOAT1", D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_FLOAT4, F({9, 8, 7, 6}), F({9})},
        {"FLOAT4>FLOAT4", D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_FLOAT4, F({1, -2, 3e30f, -0.0f}),
         F({1, -2, 3e30f, -0.0f})},
        // Integer sources into float elements.
        {"LONG1>FLOAT1", D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_LONG1, L({0}), F({-1.0f})},
        {"LONG2>FLOAT3", D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_LONG2, L({0x40000000, INT32_MIN}),
         F({-0.5f, -2.0f, 0})},
        {"LONG4>FLOAT2", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_LONG4, L({INT32_MAX, 0, 5, 6}),
         F({0.0f, -1.0f})},
        {"ULONG1>FLOAT1 unsigned", D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_ULONG1, UL({0x80000000u}),
         F({0.5f})},
        {"ULONG3>FLOAT4", D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_ULONG3,
         UL({0, 0x40000000u, 0xFFFFFFFFu}), F({0, 0.25f, 1.0f, 0})},
        {"SHORT3>FLOAT3", D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_SHORT3, S({0, 32767, -32768}),
         F({-1.0f, 0.0f, -32768.0f / 32767.0f - 1.0f})},
        {"SHORT1>FLOAT2", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_SHORT1, S({16384}),
         F({16384.0f / 32767.0f - 1.0f, 0})},
        {"USHORT2>FLOAT2 unsigned", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_USHORT2, US({65535, 32768}),
         F({1.0f, 32768.0f / 65535.0f})},
        {"USHORT4>FLOAT1", D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_USHORT4, US({0, 1, 2, 3}), F({0})},
        {"BYTE3>FLOAT4 unsigned", D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_BYTE3, B({0, 127, 255}),
         F({-1.0f, 0.0f, 255.0f / 127.0f - 1.0f, 0})},
        {"UBYTE2>FLOAT2", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_UBYTE2, B({255, 51}), F({1.0f, 0.2f})},
        {"UBYTE4>FLOAT3", D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_UBYTE4, B({0, 255, 0, 9}),
         F({0, 1.0f, 0})},
        // Blend weights into float elements.
        {"BLEND1>FLOAT4", D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_BLEND1, F({0.5f}), F({0.5f, 0, 0, 0})},
        {"BLEND3>FLOAT3", D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_BLEND3, F({0.5f, 0.25f, 0.25f}),
         F({0.5f, 0.25f, 0.25f})},
        {"BLEND4>FLOAT2", D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_BLEND4, F({0.1f, 0.2f, 0.3f, 0.4f}),
         F({0.1f, 0.2f})},
        // Colours.
        {"FLOAT4>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT4, F({1, 0.5f, 0, 1}),
         UL({0xFFFF8000u})},
        {"FLOAT4>D3DCOLOR alpha", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT4,
         F({0.2f, 0.4f, 0.6f, 0.5f}), UL({0x80336699u})},
        {"FLOAT3>D3DCOLOR white", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT3, F({1, 1, 1}),
         UL({0xFFFFFFFFu})},
        {"FLOAT3>D3DCOLOR clamped", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT3,
         F({2.0f, -1.0f, 0.2f}), UL({0xFFFF0033u})},
        {"BLEND1>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND1, F({1}), UL({0xFFFF0000u})},
        {"BLEND2>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND2, F({0, 1}),
         UL({0xFF00FF00u})},
        {"BLEND3>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND3, F({0, 0, 1}),
         UL({0xFF0000FFu})},
        {"BLEND4>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND4, F({0, 0, 1, 0}),
         UL({0x000000FFu})},
        {"LONG1>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_LONG1, L({0x12345678}),
         UL({0x12345678u})},
        {"ULONG1>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_ULONG1, UL({0xDEADBEEFu}),
         UL({0xDEADBEEFu})},
        {"SHORT4>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_SHORT4,
         S({0x1234, 0x5678, -25924 /* 0x9ABC */, 0x7FFF}), UL({0x7F12569Au})},
        {"USHORT4>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_USHORT4,
         US({0xFFFF, 0x00FF, 0x8000, 0x0100}), UL({0x01FF0080u})},
        {"BYTE2>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BYTE2, B({1, 2}), B({1, 2, 0, 0})},
        {"BYTE4>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BYTE4, B({1, 2, 3, 4}),
         B({1, 2, 3, 4})},
        {"UBYTE1>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_UBYTE1, B({0xAB}),
         B({0xAB, 0, 0, 0})},
        {"UBYTE3>D3DCOLOR", D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_UBYTE3, B({9, 8, 7}),
         B({9, 8, 7, 0})},
        // UBYTE4.
        {"FLOAT2>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_FLOAT2, F({3.9f, -1.0f}),
         B({3, 0xFF, 0, 0})},
        {"FLOAT4>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_FLOAT4, F({300.7f, 255, -0.9f, 1e12f}),
         B({0x2C, 0xFF, 0, 0})},
        {"LONG2>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_LONG2, L({0x1234, -1}),
         B({0x34, 0xFF, 0, 0})},
        {"ULONG4>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_ULONG4,
         UL({0x101u, 0x202u, 0xFFFFFF03u, 4u}), B({1, 2, 3, 4})},
        {"SHORT3>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_SHORT3, S({0x0102, -2, 7}),
         B({2, 0xFE, 7, 0})},
        {"USHORT1>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_USHORT1, US({0xABCD}),
         B({0xCD, 0, 0, 0})},
        {"UBYTE2>UBYTE4 two bones", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_UBYTE2, B({7, 12}),
         B({7, 12, 0, 0})},
        {"BYTE4>UBYTE4", D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_BYTE4, B({0x80, 1, 2, 0xFF}),
         B({0x80, 1, 2, 0xFF})},
        // SHORT2 and SHORT4.
        {"FLOAT3>SHORT2", D3DDECLTYPE_SHORT2, T::AGD_NITYPE_FLOAT3, F({1.9f, -2.5f, 9}),
         US({1, 0xFFFE})},
        {"FLOAT1>SHORT4", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_FLOAT1, F({70000.0f}),
         US({0x1170, 0, 0, 0})},
        {"FLOAT4>SHORT4 out of range", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_FLOAT4,
         F({k2p30 * 4.0f, -k2p30 * 2.0f, 65535.5f, -32768.0f}), US({0, 0, 0xFFFF, 0x8000})},
        {"LONG4>SHORT2", D3DDECLTYPE_SHORT2, T::AGD_NITYPE_LONG4, L({0x12345678, -1, 3, 4}),
         US({0x5678, 0xFFFF})},
        {"ULONG1>SHORT4", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_ULONG1, UL({0xFFFF8001u}),
         US({0x8001, 0, 0, 0})},
        {"SHORT4>SHORT4", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_SHORT4, S({-1, 2, -3, 4}),
         S({-1, 2, -3, 4})},
        {"USHORT2>SHORT4", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_USHORT2, US({0xFFFF, 1}),
         US({0xFFFF, 1, 0, 0})},
        {"SHORT3>SHORT2", D3DDECLTYPE_SHORT2, T::AGD_NITYPE_SHORT3, S({5, 6, 7}), S({5, 6})},
        {"BYTE1>SHORT2", D3DDECLTYPE_SHORT2, T::AGD_NITYPE_BYTE1, B({0xFF}), US({0x00FF, 0})},
        {"UBYTE3>SHORT4", D3DDECLTYPE_SHORT4, T::AGD_NITYPE_UBYTE3, B({0xFF, 0x80, 1}),
         US({0x00FF, 0x0080, 0x0001, 0})},
    };
    for (const PackCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const Bytes kPacked = Pack(kCase.m_uiType, kCase.m_uiKind, kCase.m_kSource);
        // FLOAT1 to FLOAT4 are the lowest declaration types, so this one comparison picks out the
        // float elements.
        if (kCase.m_uiType <= D3DDECLTYPE_FLOAT4) {
            const std::vector<float> kGot = Floats(kPacked);
            const std::vector<float> kWant = Floats(kCase.m_kExpected);
            // This must stop the test before the loop indexes kGot, which is empty when no packer
            // was found.
            ASSERT_EQ(kGot.size(), kWant.size());
            for (std::size_t ui = 0; ui < kWant.size(); ui++) {
                // The tolerance of a few units in the last place allows for rounding in the
                // divisions; it also treats 0 and -0 as equal.
                EXPECT_FLOAT_EQ(kGot[ui], kWant[ui]) << "component " << ui;
            }
        } else {
            // The other types must match bit for bit. Integers are not scaled here: LONG 0x1234 to
            // UBYTE4 keeps 0x34, and BYTE 0xFF to SHORT2 widens without a sign to 0x00FF.
            EXPECT_EQ(kPacked, kCase.m_kExpected);
        }
    }
}

TEST_F(NiD3DPackersTest, VerticesFollowTheStridesAndOnlyWideningFloatCopiesFollowTheMap) {
    // Three FLOAT2 elements spread 12 bytes apart; a map picks elements of a packed array.
    const Bytes kSpread = F({1, 2, -9, 3, 4, -9, 5, 6, -9});
    const Bytes kPacked = F({10, 20, 30, 40, 50, 60});
    const std::uint16_t ausMap[] = {2, 0, 1};

    // A stride of 20 leaves one float of gap after each 16-byte FLOAT4.
    Bytes kDest(3 * 20, 0xCD);
    NiD3DPackRequest kRequest = Request(D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_FLOAT2, 3, kSpread.data(),
                                        8, 12, kDest.data(), 20);
    // Three elements of 16 bytes; the 12 bytes of gaps are not counted.
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 48u);
    std::vector<float> kFloats = Floats(kDest);
    EXPECT_EQ(std::vector<float>(kFloats.begin(), kFloats.begin() + 4),
              (std::vector<float>{1, 2, 0, 0}));
    // Element 2 starts at byte 40, which is float 10, and was read from byte 24 of the source.
    EXPECT_EQ(std::vector<float>(kFloats.begin() + 10, kFloats.begin() + 14),
              (std::vector<float>{5, 6, 0, 0}));
    EXPECT_EQ(kDest[16], 0xCD); // the bytes between elements stay

    // With a map the source is read element map[i] of a packed array, whatever the stride.
    kRequest.m_pvSource = kPacked.data();
    // Element 0 now takes packed element 2 (50, 60), element 1 takes element 0 (10, 20) and
    // element 2 takes element 1 (30, 40). The source stride in the request is still 12, though the
    // packed elements are 8 bytes apart.
    kRequest.m_pusVertexMap = ausMap;
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 48u);
    kFloats = Floats(kDest);
    EXPECT_EQ(kFloats[0], 50.0f);
    EXPECT_EQ(kFloats[5], 10.0f);
    EXPECT_EQ(kFloats[10], 30.0f);
    EXPECT_EQ(kFloats[11], 40.0f);

    // A narrowing copy and the integer conversions walk the source in order instead.
    kRequest =
        Request(D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_FLOAT2, 3, kPacked.data(), 8, 8, kDest.data(), 4);
    // The map is set here too, so obeying it would give 50, 10, 30 instead of the 10, 30, 50
    // expected below.
    kRequest.m_pusVertexMap = ausMap;
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 12u);
    kFloats = Floats(kDest);
    // Only the first 12 bytes were rewritten; the floats after them are left from the mapped copy.
    EXPECT_EQ(std::vector<float>(kFloats.begin(), kFloats.begin() + 3),
              (std::vector<float>{10, 30, 50}));
    const Bytes kBytes = B({0, 255, 51});
    kRequest =
        Request(D3DDECLTYPE_FLOAT1, T::AGD_NITYPE_UBYTE1, 3, kBytes.data(), 1, 1, kDest.data(), 4);
    // Following the map would put 51 / 255 = 0.2 first; the source order gives 0, 1, 0.2.
    kRequest.m_pusVertexMap = ausMap;
    EXPECT_EQ(NiD3DPackIntegerToFloat(kRequest), 12u);
    EXPECT_FLOAT_EQ(Floats(kDest)[0], 0.0f);
    EXPECT_FLOAT_EQ(Floats(kDest)[1], 1.0f);
    EXPECT_FLOAT_EQ(Floats(kDest)[2], 0.2f);
}

TEST_F(NiD3DPackersTest, BlendSourcesReadOnlyTheirOwnFloats) {
    // Two vertices of BLEND1 and BLEND3, packed tightly in blocks that end with the last
    // weight: reading a fourth float would take the next vertex's weight or run off the end.
    struct BlendCase {
        std::uint32_t m_uiType;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiFloats;
        // The colour expected for the second vertex. The FLOAT4 rows leave it 0, as their branch
        // does not read it.
        std::uint32_t m_uiSecondColor;
    };
    const BlendCase akCases[] = {
        {D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_BLEND1, 1, 0},
        {D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_BLEND3, 3, 0},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND1, 1, 0xFFFF0000u},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND2, 2, 0xFFFFFF00u},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_BLEND3, 3, 0xFFFFFFFFu},
    };
    for (const BlendCase& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "type " << kCase.m_uiType << " kind " << kCase.m_uiKind);
        Bytes kWeights;
        for (std::uint32_t ui = 0; ui < 2 * kCase.m_uiFloats; ui++) {
            // The first vertex gets all zeros and the second all ones, so BLEND3 gives 0, 0, 0, 1,
            // 1, 1. A weight read from the wrong vertex shows up as a 1.
            const Bytes kOne = F({ui < kCase.m_uiFloats ? 0.0f : 1.0f});
            kWeights.insert(kWeights.end(), kOne.begin(), kOne.end());
        }
        const auto spSource = ExactCopy(kWeights);
        const std::uint32_t uiSize = NiD3DDeclTypeSize(kCase.m_uiType);
        Bytes kDest(2 * uiSize, 0xCD);
        const NiD3DPackRequest kRequest =
            Request(kCase.m_uiType, kCase.m_uiKind, 2, spSource.get(), kCase.m_uiFloats * 4,
                    kCase.m_uiFloats * 4, kDest.data(), uiSize);
        const NiD3DPackerFunction pfnPacker =
            NiD3DPackerRegistry::GetPacker(kCase.m_uiType, kCase.m_uiKind);
        ASSERT_NE(pfnPacker, nullptr);
        EXPECT_EQ(pfnPacker(kRequest), 2 * uiSize);
        if (kCase.m_uiType == D3DDECLTYPE_FLOAT4) {
            // The first vertex's weights are all 0: nothing of the second's leaked in.
            EXPECT_EQ(Floats(kDest)[kCase.m_uiFloats], 0.0f);
            EXPECT_EQ(Floats(kDest)[3], 0.0f);
        } else {
            // The first vertex is black and opaque; the second has 255 in its own channels.
            EXPECT_EQ(Bytes(kDest.begin(), kDest.begin() + 4), UL({0xFF000000u}));
            EXPECT_EQ(Bytes(kDest.begin() + 4, kDest.end()), UL({kCase.m_uiSecondColor}));
        }
    }
}

TEST_F(NiD3DPackersTest, AMissingSourceGivesZerosOrOpaqueWhite) {
    struct MissingCase {
        std::uint32_t m_uiType;
        std::uint32_t m_uiKind;
        Bytes m_kExpected;
    };
    // The destination type alone decides the default: a colour becomes white for float and integer
    // kinds alike, and the other types become zeros.
    const MissingCase akCases[] = {
        {D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_FLOAT3, F({0, 0, 0})},
        {D3DDECLTYPE_FLOAT2, T::AGD_NITYPE_USHORT2, F({0, 0})},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT4, UL({0xFFFFFFFFu})},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_UBYTE4, UL({0xFFFFFFFFu})},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_LONG1, UL({0xFFFFFFFFu})},
        {D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_SHORT4, UL({0xFFFFFFFFu})},
        {D3DDECLTYPE_UBYTE4, T::AGD_NITYPE_UBYTE2, B({0, 0, 0, 0})},
        {D3DDECLTYPE_SHORT4, T::AGD_NITYPE_FLOAT2, US({0, 0, 0, 0})},
    };
    for (const MissingCase& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "type " << kCase.m_uiType << " kind " << kCase.m_uiKind);
        const std::uint32_t uiSize = NiD3DDeclTypeSize(kCase.m_uiType);
        Bytes kDest(2 * (uiSize + 2), 0xCD);
        // The source size and stride are 0 as well. A present source with too few bytes is
        // refused, as the next test shows, but a null one still fills every vertex and returns the
        // full byte count.
        const NiD3DPackRequest kRequest =
            Request(kCase.m_uiType, kCase.m_uiKind, 2, nullptr, 0, 0, kDest.data(), uiSize + 2);
        EXPECT_EQ(NiD3DPackerRegistry::GetPacker(kCase.m_uiType, kCase.m_uiKind)(kRequest),
                  2 * uiSize);
        for (std::uint32_t uiVertex = 0; uiVertex < 2; uiVertex++) {
            // The stride leaves two spare bytes after each element, and the first of them is
            // checked below.
            const auto itFirst = kDest.begin() + uiVertex * (uiSize + 2);
            EXPECT_EQ(Bytes(itFirst, itFirst + uiSize), kCase.m_kExpected);
            EXPECT_EQ(*(itFirst + uiSize), 0xCD);
        }
    }
}

TEST_F(NiD3DPackersTest, RequestsThatCannotBePackedWriteNothing) {
    const Bytes kSource = F({1, 2, 3, 4});
    Bytes kDest(16, 0xCD);
    // One snapshot serves the whole test, since none of the calls may change the destination.
    const Bytes kUntouched = kDest;

    // The invalid kind packs nothing, even with a source.
    NiD3DPackRequest kRequest = Request(D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_INVALID, 1,
                                        kSource.data(), 16, 16, kDest.data(), 16);
    // Slot 0 is the invalid kind, whose entry is a callable function, so no null check is needed
    // before the call.
    EXPECT_EQ(NiD3DPackerRegistry::GetPacker(D3DDECLTYPE_FLOAT4, 0)(kRequest), 0u);

    // No destination, a destination size other than the type's, a source element larger than
    // the bytes a vertex has, and pairs a packer does not convert.
    kRequest =
        Request(D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_FLOAT4, 1, kSource.data(), 16, 16, nullptr, 16);
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    // Each field is put back before the next is spoiled, so every refusal has a single cause.
    kRequest.m_pvDest = kDest.data();
    kRequest.m_uiDestSize = 12;
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    kRequest.m_uiDestSize = 16;
    // FLOAT4 needs 16 bytes, and 12 would make the packer read into the next vertex.
    kRequest.m_uiSourceBytesPerVertex = 12;
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    kRequest.m_uiSourceBytesPerVertex = 16;
    // SHORT2N is 4 bytes long, so the size set below is right and the type itself is what gets
    // refused.
    kRequest.m_uiDestType = D3DDECLTYPE_SHORT2N;
    kRequest.m_uiDestSize = 4;
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    EXPECT_EQ(NiD3DPackToShort(kRequest), 0u);
    // LONG4 to FLOAT4 is a converted pair, but it belongs to the integer packer, so the two float
    // packers must turn it down.
    kRequest = Request(D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_LONG4, 1, kSource.data(), 16, 16,
                       kDest.data(), 16);
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    EXPECT_EQ(NiD3DPackFloatToColor(kRequest), 0u);
    // The count is one past the last kind, so it must be rejected before any lookup by kind.
    kRequest.m_usSourceKind = T::AGD_NITYPE_COUNT;
    EXPECT_EQ(NiD3DPackIntegerToFloat(kRequest), 0u);
    kRequest.m_uiDestType = D3DDECLTYPE_UBYTE4;
    kRequest.m_uiDestSize = 4;
    // Blend weights convert to floats and colours only, so UBYTE4 refuses them even with the right
    // size.
    kRequest.m_usSourceKind = T::AGD_NITYPE_BLEND4;
    EXPECT_EQ(NiD3DPackToUByte4(kRequest), 0u);
    // One comparison covers all the refused calls above, since a write by any of them would still
    // show here.
    EXPECT_EQ(kDest, kUntouched);

    // No vertices: nothing written, 0 bytes.
    kRequest = Request(D3DDECLTYPE_FLOAT4, T::AGD_NITYPE_FLOAT4, 0, kSource.data(), 16, 16,
                       kDest.data(), 16);
    EXPECT_EQ(NiD3DPackFloatToFloat(kRequest), 0u);
    EXPECT_EQ(kDest, kUntouched);
}
