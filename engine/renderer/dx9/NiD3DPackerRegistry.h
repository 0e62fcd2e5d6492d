#pragma once

// The process-wide registry of vertex component packers: one row per Direct3D declaration type
// (D3DDECLTYPE 0-17), each with a packer slot per engine source kind, and the byte size of each
// type. The renderer library's start-up makes it and its shut-down frees it; the shader
// declaration asks it for the packer of each element it fills.

#include <cstdint>

#include "engine/renderer/dx9/NiD3DPackers.h"

class NiD3DPackerRegistry {
public:
    // The rows (one per D3DDECLTYPE, UNUSED included) and the slots of a row (kinds 0-32 used).
    static constexpr std::uint32_t TYPE_COUNT = 18;
    static constexpr std::uint32_t SLOT_COUNT = 38;

    // One declaration type's packers, indexed by source kind; null where none converts.
    struct Row {
        std::uint32_t m_uiType = 0;
        NiD3DPackerFunction m_apfnPackers[SLOT_COUNT] = {};
    };

    // Startup
    //   Makes the registry: fills the size table, makes the 18 rows and registers every packer.
    //   Nothing when the rows exist already.
    static void Startup();

    // Shutdown
    //   Frees the rows and the registry; nothing when there is none.
    static void Shutdown();

    // IsStarted
    //   True between Startup and Shutdown.
    static bool IsStarted();

    // GetRow
    //   The row of a declaration type; null before Startup or for a value past UNUSED.
    static const Row* GetRow(std::uint32_t uiType);

    // GetPacker
    //   The packer of (type, source kind); null when the row is missing, the kind lies past the
    //   slots, or no packer converts the pair.
    static NiD3DPackerFunction GetPacker(std::uint32_t uiType, std::uint32_t uiKind);

    // GetTypeSize
    //   The byte size of a declaration type from the registry's table; 0 before Startup, for
    //   UNUSED and past it.
    static std::uint32_t GetTypeSize(std::uint32_t uiType);
};
