/*
 * Checks the static registry that maps a destination declaration type and a source kind to the
 * function converting one into the other. The registry is shared by the whole process, so the
 * fixture shuts it down before and after each test, and a test starts it when it needs rows.
 * ExpectedPacker states which pairs must have a packer, and the lookups are compared with it pair
 * by pair. ElementBytes sizes the source buffers with which every registered packer is then run.
 * The last test reaches the registry through the renderer library's own start and stop.
 */
#include "engine/renderer/dx9/NiD3DPackerRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

using T = NiAdditionalGeometryData::Types;

// InKinds
//   True when uiKind lies in [uiFirst, uiLast].
bool InKinds(std::uint32_t uiKind, std::uint32_t uiFirst, std::uint32_t uiLast) {
    // Both ends count, so the callers depend on the kinds between the two enumerators being
    // consecutive.
    return uiKind >= uiFirst && uiKind <= uiLast;
}

// ExpectedPacker
//   The pairs the renderer converts, written out from the conversion table.
bool ExpectedPacker(std::uint32_t uiType, std::uint32_t uiKind) {
    // The invalid kind has an entry under every type, even those the switch rejects, so it must be
    // answered first.
    if (uiKind == T::AGD_NITYPE_INVALID) {
        return true;
    }
    switch (uiType) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        return InKinds(uiKind, T::AGD_NITYPE_FLOAT1, T::AGD_NITYPE_BLEND4);
    case D3DDECLTYPE_D3DCOLOR:
        // Colours take a broken set of kinds, which one range cannot express: FLOAT1 and FLOAT2,
        // the longer LONG and ULONG kinds and the shorter SHORT and USHORT kinds have no packer.
        return uiKind == T::AGD_NITYPE_FLOAT3 || uiKind == T::AGD_NITYPE_FLOAT4 ||
               InKinds(uiKind, T::AGD_NITYPE_BLEND1, T::AGD_NITYPE_BLEND4) ||
               uiKind == T::AGD_NITYPE_LONG1 || uiKind == T::AGD_NITYPE_ULONG1 ||
               uiKind == T::AGD_NITYPE_SHORT4 || uiKind == T::AGD_NITYPE_USHORT4 ||
               InKinds(uiKind, T::AGD_NITYPE_BYTE1, T::AGD_NITYPE_UBYTE4);
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT4:
        return InKinds(uiKind, T::AGD_NITYPE_FLOAT1, T::AGD_NITYPE_UBYTE4);
    default:
        return false;
    }
}

// ElementBytes
//   The bytes of one element of a source kind.
std::uint32_t ElementBytes(std::uint32_t uiKind) {
    // From 1 on, kinds run in groups of four with one to four components: kind 1 gives 1, kind 4
    // gives 4, kind 5 gives 1 again. Kind 0 would wrap round to 4, so callers start at 1.
    const std::uint32_t uiComponents = (uiKind - 1) % 4 + 1;
    if (InKinds(uiKind, T::AGD_NITYPE_SHORT1, T::AGD_NITYPE_USHORT4)) {
        return uiComponents * 2;
    }
    if (InKinds(uiKind, T::AGD_NITYPE_BYTE1, T::AGD_NITYPE_UBYTE4)) {
        return uiComponents;
    }
    // What remains are the float, blend weight and 32-bit integer kinds, with four bytes a
    // component.
    return uiComponents * 4;
}

class NiD3DPackerRegistryTest : public testing::Test {
protected:
    // Rows left by an earlier test would break the first test, which expects a stopped registry.
    void SetUp() override { NiD3DPackerRegistry::Shutdown(); }
    void TearDown() override { NiD3DPackerRegistry::Shutdown(); }
};

} // namespace

TEST_F(NiD3DPackerRegistryTest, StartupFillsRowsAndSizesOnceAndShutdownFreesThem) {
    EXPECT_FALSE(NiD3DPackerRegistry::IsStarted());
    EXPECT_EQ(NiD3DPackerRegistry::GetRow(D3DDECLTYPE_FLOAT3), nullptr);
    EXPECT_EQ(NiD3DPackerRegistry::GetPacker(D3DDECLTYPE_FLOAT3, T::AGD_NITYPE_FLOAT3), nullptr);
    EXPECT_EQ(NiD3DPackerRegistry::GetTypeSize(D3DDECLTYPE_FLOAT3), 0u);

    NiD3DPackerRegistry::Startup();
    ASSERT_TRUE(NiD3DPackerRegistry::IsStarted());
    // Indexed by declaration type: entry 2, FLOAT3, is 12 bytes. The last type has a row like the
    // others but a size of 0.
    const std::uint32_t auiSizes[NiD3DPackerRegistry::TYPE_COUNT] = {4, 8, 12, 16, 4, 4, 4, 8, 4,
                                                                     4, 8, 4,  8,  4, 4, 4, 8, 0};
    for (std::uint32_t uiType = 0; uiType < NiD3DPackerRegistry::TYPE_COUNT; uiType++) {
        const NiD3DPackerRegistry::Row* pkRow = NiD3DPackerRegistry::GetRow(uiType);
        ASSERT_NE(pkRow, nullptr);
        EXPECT_EQ(pkRow->m_uiType, uiType);
        EXPECT_EQ(NiD3DPackerRegistry::GetTypeSize(uiType), auiSizes[uiType]) << uiType;
    }
    // TYPE_COUNT is one past the last row, so a lookup must be bounded rather than index the
    // table.
    EXPECT_EQ(NiD3DPackerRegistry::GetRow(NiD3DPackerRegistry::TYPE_COUNT), nullptr);
    EXPECT_EQ(NiD3DPackerRegistry::GetTypeSize(NiD3DPackerRegistry::TYPE_COUNT), 0u);

    // A second start-up keeps the rows it has.
    const NiD3DPackerRegistry::Row* pkFirst = NiD3DPackerRegistry::GetRow(D3DDECLTYPE_FLOAT3);
    NiD3DPackerRegistry::Startup();
    // Comparing addresses shows that the rows were not rebuilt, so a row pointer stays usable
    // across a repeated start.
    EXPECT_EQ(NiD3DPackerRegistry::GetRow(D3DDECLTYPE_FLOAT3), pkFirst);

    NiD3DPackerRegistry::Shutdown();
    EXPECT_FALSE(NiD3DPackerRegistry::IsStarted());
    EXPECT_EQ(NiD3DPackerRegistry::GetRow(D3DDECLTYPE_FLOAT3), nullptr);
    NiD3DPackerRegistry::Shutdown();
}

TEST_F(NiD3DPackerRegistryTest, RegistersExactlyTheConvertedPairs) {
    NiD3DPackerRegistry::Startup();
    for (std::uint32_t uiType = 0; uiType < NiD3DPackerRegistry::TYPE_COUNT; uiType++) {
        for (std::uint32_t uiKind = 0; uiKind < NiD3DPackerRegistry::SLOT_COUNT; uiKind++) {
            // Only the presence of a packer is compared here, not which function it is; the entry
            // for kind 0 is the one checked by address.
            EXPECT_EQ(NiD3DPackerRegistry::GetPacker(uiType, uiKind) != nullptr,
                      ExpectedPacker(uiType, uiKind))
                << "type " << uiType << " kind " << uiKind;
        }
        EXPECT_EQ(NiD3DPackerRegistry::GetPacker(uiType, 0), &NiD3DPackNothing);
        EXPECT_EQ(NiD3DPackerRegistry::GetPacker(uiType, NiD3DPackerRegistry::SLOT_COUNT), nullptr);
    }
}

TEST_F(NiD3DPackerRegistryTest, EveryPackerWritesItsTypeSizePerVertexAndReadsOnlyItsElements) {
    // Three vertices from a tightly packed heap block of exactly their bytes (the sanitizer
    // stops a read past it) into elements followed by guard bytes.
    NiD3DPackerRegistry::Startup();
    for (std::uint32_t uiType = 0; uiType < NiD3DPackerRegistry::TYPE_COUNT; uiType++) {
        // Kind 0 is left out because its packer writes nothing and would not return three element
        // sizes.
        for (std::uint32_t uiKind = 1; uiKind < T::AGD_NITYPE_COUNT; uiKind++) {
            const NiD3DPackerFunction pfnPacker = NiD3DPackerRegistry::GetPacker(uiType, uiKind);
            if (!pfnPacker) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "type " << uiType << " kind " << uiKind);
            const std::uint32_t uiElement = ElementBytes(uiKind);
            const std::uint32_t uiSize = NiD3DPackerRegistry::GetTypeSize(uiType);
            auto spSource = std::make_unique<std::uint8_t[]>(3 * uiElement);
            // Four of these bytes read as a float give about 0.0115, so the float kinds get finite
            // input.
            std::memset(spSource.get(), 0x3C, 3 * uiElement);
            // Three guard bytes follow each element. With a 4-byte type the elements start at 0, 7
            // and 14, so packers must also cope with unaligned destinations.
            std::vector<std::uint8_t> kDest(3 * (uiSize + 3), 0xCD);
            NiD3DPackRequest kRequest;
            kRequest.m_uiDestType = uiType;
            kRequest.m_usSourceKind = static_cast<std::uint16_t>(uiKind);
            kRequest.m_usVertexCount = 3;
            kRequest.m_pvSource = spSource.get();
            kRequest.m_uiSourceBytesPerVertex = uiElement;
            kRequest.m_uiSourceStride = uiElement;
            kRequest.m_uiDestSize = uiSize;
            kRequest.m_uiDestStride = uiSize + 3;
            kRequest.m_pvDest = kDest.data();
            // The result counts the bytes written and not the gaps: FLOAT3 gives 36, although the
            // buffer holds 45.
            EXPECT_EQ(pfnPacker(kRequest), 3 * uiSize);
            for (std::uint32_t uiVertex = 0; uiVertex < 3; uiVertex++) {
                // For a 4-byte type and vertex 1 this is 7 + 4 = 11, and the checks look at bytes
                // 11 and 13, the first and last of the gap.
                const std::size_t uiGuard = uiVertex * (uiSize + 3) + uiSize;
                EXPECT_EQ(kDest[uiGuard], 0xCD);
                EXPECT_EQ(kDest[uiGuard + 2], 0xCD);
            }
        }
    }
}

TEST_F(NiD3DPackerRegistryTest, TheRendererLibraryStartsAndStopsTheRegistry) {
    // The fixture resets only the registry, so the library itself is stopped here before it is
    // started.
    NiDX9RendererShutdown();
    EXPECT_FALSE(NiD3DPackerRegistry::IsStarted());
    NiDX9RendererInit();
    EXPECT_TRUE(NiD3DPackerRegistry::IsStarted());
    EXPECT_NE(NiD3DPackerRegistry::GetPacker(D3DDECLTYPE_D3DCOLOR, T::AGD_NITYPE_FLOAT4), nullptr);
    NiDX9RendererShutdown();
    EXPECT_FALSE(NiD3DPackerRegistry::IsStarted());
}
