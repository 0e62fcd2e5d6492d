/*
 * Keeps one process-wide table that gives, for a vertex declaration type and a source data kind,
 * the function that packs the one into the other. Startup builds the sizes and rows, has the
 * packers registered into them and only then publishes the table; Shutdown drops it. The lookups
 * read that same table and answer null or 0 while it is absent, so Startup has to run before they
 * are of use.
 */
#include "engine/renderer/dx9/NiD3DPackerRegistry.h"

#include <memory>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

using Types = NiAdditionalGeometryData::Types;

// The registry itself: the type sizes and the rows, each row made on its own.
struct Registry {
    std::uint32_t m_auiTypeSizes[NiD3DPackerRegistry::TYPE_COUNT] = {};
    std::unique_ptr<NiD3DPackerRegistry::Row> m_aspRows[NiD3DPackerRegistry::TYPE_COUNT];
};

std::unique_ptr<Registry> g_spRegistry;

// Register
//   Puts the packer into the slots of the kinds uiFirst to uiLast of one row.
void Register(Registry& kRegistry, std::uint32_t uiType, std::uint32_t uiFirst,
              std::uint32_t uiLast, NiD3DPackerFunction pfnPacker) {
    // The row must already exist and uiLast must lie within its slots, as neither is checked here.
    // Both ends of the range are included, and a later call for the same slot replaces the earlier
    // packer.
    NiD3DPackerRegistry::Row& kRow = *kRegistry.m_aspRows[uiType];
    for (std::uint32_t uiKind = uiFirst; uiKind <= uiLast; uiKind++) {
        kRow.m_apfnPackers[uiKind] = pfnPacker;
    }
}

// RegisterIntegerKinds
//   The LONG, ULONG, SHORT, USHORT, BYTE and UBYTE kinds (5-28) of one row.
void RegisterIntegerKinds(Registry& kRegistry, std::uint32_t uiType,
                          NiD3DPackerFunction pfnPacker) {
    // One range covers six groups of four, 28 - 5 + 1 = 24 slots, which holds only while these
    // enumerators stay consecutive.
    Register(kRegistry, uiType, Types::AGD_NITYPE_LONG1, Types::AGD_NITYPE_UBYTE4, pfnPacker);
}

// RegisterPackers
//   Every (type, kind) pair a packer converts; kind 0 of every row packs nothing.
void RegisterPackers(Registry& kRegistry) {
    for (std::uint32_t uiType = 0; uiType < NiD3DPackerRegistry::TYPE_COUNT; uiType++) {
        Register(kRegistry, uiType, Types::AGD_NITYPE_INVALID, Types::AGD_NITYPE_INVALID,
                 NiD3DPackNothing);
    }

    // FLOAT1 to FLOAT4 are the consecutive values 0 to 3, so the loop visits exactly those four
    // rows.
    for (std::uint32_t uiType = D3DDECLTYPE_FLOAT1; uiType <= D3DDECLTYPE_FLOAT4; uiType++) {
        Register(kRegistry, uiType, Types::AGD_NITYPE_FLOAT1, Types::AGD_NITYPE_FLOAT4,
                 NiD3DPackFloatToFloat);
        RegisterIntegerKinds(kRegistry, uiType, NiD3DPackIntegerToFloat);
        Register(kRegistry, uiType, Types::AGD_NITYPE_BLEND1, Types::AGD_NITYPE_BLEND4,
                 NiD3DPackFloatToFloat);
    }

    // Colours take only some widths: FLOAT3 and FLOAT4 are registered but FLOAT1 and FLOAT2 are
    // not, and the short kinds only with four components.
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_FLOAT3, Types::AGD_NITYPE_FLOAT4,
             NiD3DPackFloatToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_BLEND1, Types::AGD_NITYPE_BLEND4,
             NiD3DPackFloatToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_LONG1, Types::AGD_NITYPE_LONG1,
             NiD3DPackLongToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_ULONG1, Types::AGD_NITYPE_ULONG1,
             NiD3DPackLongToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_SHORT4, Types::AGD_NITYPE_SHORT4,
             NiD3DPackShortToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_USHORT4, Types::AGD_NITYPE_USHORT4,
             NiD3DPackShortToColor);
    Register(kRegistry, D3DDECLTYPE_D3DCOLOR, Types::AGD_NITYPE_BYTE1, Types::AGD_NITYPE_UBYTE4,
             NiD3DPackByteToColor);

    // These rows get no BLEND kinds, unlike the float and colour rows.
    for (const std::uint32_t uiType :
         {D3DDECLTYPE_UBYTE4, D3DDECLTYPE_SHORT2, D3DDECLTYPE_SHORT4}) {
        const NiD3DPackerFunction pfnPacker =
            uiType == D3DDECLTYPE_UBYTE4 ? NiD3DPackToUByte4 : NiD3DPackToShort;
        Register(kRegistry, uiType, Types::AGD_NITYPE_FLOAT1, Types::AGD_NITYPE_FLOAT4, pfnPacker);
        RegisterIntegerKinds(kRegistry, uiType, pfnPacker);
    }
}

} // namespace

void NiD3DPackerRegistry::Startup() {
    // A repeated call keeps the existing table, so row pointers already handed out stay valid.
    if (g_spRegistry) {
        return;
    }
    auto spRegistry = std::make_unique<Registry>();
    for (std::uint32_t uiType = 0; uiType < TYPE_COUNT; uiType++) {
        spRegistry->m_auiTypeSizes[uiType] = NiD3DDeclTypeSize(uiType);
        spRegistry->m_aspRows[uiType] = std::make_unique<Row>();
        spRegistry->m_aspRows[uiType]->m_uiType = uiType;
    }
    // Registration writes through the row pointers, so it has to follow the loop that makes them.
    RegisterPackers(*spRegistry);
    // Published last: if an allocation above throws, the registry still counts as not started.
    g_spRegistry = std::move(spRegistry);
}

void NiD3DPackerRegistry::Shutdown() {
    // Frees the rows too, so pointers obtained from GetRow must not be used afterwards. Startup
    // can then build a new table.
    g_spRegistry.reset();
}

bool NiD3DPackerRegistry::IsStarted() {
    return g_spRegistry != nullptr;
}

const NiD3DPackerRegistry::Row* NiD3DPackerRegistry::GetRow(std::uint32_t uiType) {
    if (!g_spRegistry || uiType >= TYPE_COUNT) {
        return nullptr;
    }
    return g_spRegistry->m_aspRows[uiType].get();
}

NiD3DPackerFunction NiD3DPackerRegistry::GetPacker(std::uint32_t uiType, std::uint32_t uiKind) {
    const Row* pkRow = GetRow(uiType);
    // A null row already covers both a registry not started and a type out of range, leaving only
    // the kind to check.
    if (!pkRow || uiKind >= SLOT_COUNT) {
        return nullptr;
    }
    return pkRow->m_apfnPackers[uiKind];
}

std::uint32_t NiD3DPackerRegistry::GetTypeSize(std::uint32_t uiType) {
    if (!g_spRegistry || uiType >= TYPE_COUNT) {
        // 0 stands for no answer here, as null does in GetRow.
        return 0;
    }
    return g_spRegistry->m_auiTypeSizes[uiType];
}
