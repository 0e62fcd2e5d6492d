/*
 * Builds and uploads the list of values that one vertex or pixel program needs in its registers.
 * The add operations turn a key, flags and data into an entry, fill in whatever the key or data
 * size implies, and store it in the first free slot. Before a draw, the upload loop walks the
 * slots and hands each entry to the virtual routine for its kind, which a derived class supplies.
 * Global entries are also registered in a store outside the map, so removing one or destroying the
 * map must release it there. The add operations share one last-error field, which AddEntry clears
 * before it starts.
 */
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"

#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiSystem.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;

// The two Taylor tables of the defined constants, kept as the exact words the game's shader
// files were tuned against (the second sine term is not the true -1/6).
constexpr std::uint32_t kTaylorSinWords[4] = {0x3F800000, 0xBE257EB5, 0x3C088865, 0xB9500C47};
constexpr std::uint32_t kTaylorCosWords[4] = {0xBF000000, 0xBD2AAAAA, 0xBAB60B61, 0x37D00D01};

// TaylorTable
//   The four floats of a Taylor table, built from its words once.
float* TaylorTable(const std::uint32_t (&auiWords)[4], float (&afTable)[4]) {
    // The words are copied as raw bits, so each float is exactly the listed pattern with no
    // decimal rounding. Both parameters are references to arrays, so sizeof gives the full 16
    // bytes and not the size of a pointer.
    std::memcpy(afTable, auiWords, sizeof(afTable));
    return afTable;
}

float* TaylorSinTable() {
    static float s_afTable[4];
    // A local static is initialised on the first call only, so the copy runs once. The array has
    // static storage too, which lets entries keep pointing at it after this function returns.
    static float* s_pfTable = TaylorTable(kTaylorSinWords, s_afTable);
    return s_pfTable;
}

float* TaylorCosTable() {
    static float s_afTable[4];
    static float* s_pfTable = TaylorTable(kTaylorCosWords, s_afTable);
    return s_pfTable;
}

// ConstantTypeForSize
//   The data type a constant entry's data size tells, or the given type byte when the size
//   tells none.
std::uint32_t ConstantTypeForSize(std::uint32_t uiSize, std::uint32_t uiType) {
    // The size wins over the caller's type: 16 bytes gives POINT4 whatever uiType says. A size
    // outside the list, such as 4 bytes for a single float, keeps uiType.
    switch (uiSize) {
    case 8:
        return Entry::ATTRIB_TYPE_POINT2;
    case 12:
        return Entry::ATTRIB_TYPE_POINT3;
    case 16:
        return Entry::ATTRIB_TYPE_POINT4;
    case 32:
    case 48:
    case 64:
        return Entry::ATTRIB_TYPE_MATRIX4;
    case 36:
        return Entry::ATTRIB_TYPE_MATRIX3;
    default:
        return uiType;
    }
}

} // namespace

NiD3DShaderConstantMap::NiD3DShaderConstantMap(NiDX9Renderer* pkRenderer) : m_aspEntries(0, 1) {
    SetRenderer(pkRenderer);
}

// The global constants are released first, while the entries and their key strings still exist;
// RemoveAll then drops the map's references to them.
NiD3DShaderConstantMap::~NiD3DShaderConstantMap() {
    // Clearing the map releases the global constants its entries registered.
    for (std::uint32_t ui = 0; ui < m_aspEntries.GetSize(); ui++) {
        // A slot can be empty after RemoveEntry, so each one is tested before use.
        const NiD3DShaderConstantMapEntry* pkEntry = m_aspEntries.GetAt(ui);
        if (pkEntry && pkEntry->GetMapping() == Entry::MAPPING_GLOBAL) {
            NiD3DGlobalConstantStore::ReleaseGlobalConstant(pkEntry->GetKey());
        }
    }
    m_aspEntries.RemoveAll();
    SetRenderer(nullptr);
}

// Only the device is held by a counted reference. The renderer and its render-state cache are
// plain pointers, so they must outlive the map or be cleared by a call with null, which resets all
// three together.
void NiD3DShaderConstantMap::SetRenderer(NiDX9Renderer* pkRenderer) {
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    m_spD3DDevice = pkDevice;
    m_pkD3DRenderer = pkRenderer;
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

std::uint32_t NiD3DShaderConstantMap::AddEntry(
    const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
    std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
    std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData) {
    // InsertEntry answers with m_eLastError, so an error left from an earlier call would come back
    // as the result of a successful insert if it were not cleared here.
    m_eLastError = RESULT_OK;
    // The look-up ignores case, so "Color" and "color" count as the same key. A null key is never
    // found and so passes this test.
    if (GetEntry(pcKey)) {
        m_eLastError = RESULT_DUPLICATE_KEY;
        return m_eLastError;
    }
    std::uint32_t uiResult = RESULT_INVALID_MAPPING;
    // The kind is moved down from the top four bits to match the enum values: flags of 0x30000000
    // select kind 3. A kind without a case keeps the RESULT_INVALID_MAPPING set above.
    switch ((uiFlags & Entry::MAPPING_MASK) >> Entry::MAPPING_SHIFT) {
    case Entry::MAPPING_CONSTANT:
        uiResult =
            AddConstantEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount,
                             pcVariableName, uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case Entry::MAPPING_DEFINED:
        // Flags, register count and data are not passed on, because a defined entry derives its
        // type and count from the key and uiExtra.
        uiResult = AddPredefinedEntry(pcKey, uiExtra, uiShaderRegister, pcVariableName);
        break;
    case Entry::MAPPING_ATTRIBUTE:
        uiResult =
            AddAttributeEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount,
                              pcVariableName, uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case Entry::MAPPING_GLOBAL:
        uiResult =
            AddGlobalEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount,
                           pcVariableName, uiDataSize, uiDataStride, pvDataSource, bCopyData);
        break;
    case Entry::MAPPING_OPERATOR:
        uiResult = AddOperatorEntry(pcKey, uiFlags, uiExtra, uiShaderRegister, uiRegisterCount,
                                    pcVariableName);
        break;
    case Entry::MAPPING_OBJECT:
        // For this kind uiExtra carries the index of the effect, and the effect's type comes from
        // its own bit field in the flags. The register count and data arguments are ignored.
        uiResult = AddObjectEntry(pcKey, uiShaderRegister, pcVariableName, uiExtra,
                                  (uiFlags & Entry::OBJECT_TYPE_MASK) >> Entry::OBJECT_TYPE_SHIFT);
        break;
    default:
        break;
    }
    m_eLastError = uiResult;
    return m_eLastError;
}

// Returns a counted pointer, so an entry whose later set-up fails is freed when the caller returns
// early. Data is left for the caller to set.
NiD3DShaderConstantMapEntryPtr
NiD3DShaderConstantMap::NewEntry(const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra,
                                 std::uint32_t uiShaderRegister, std::uint32_t uiRegisterCount,
                                 const char* pcVariableName) {
    NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
    spEntry->SetKey(pcKey);
    spEntry->SetFlags(uiFlags);
    spEntry->SetExtra(uiExtra);
    spEntry->SetShaderRegister(uiShaderRegister);
    spEntry->SetRegisterCount(uiRegisterCount);
    spEntry->SetVariableName(pcVariableName);
    return spEntry;
}

std::uint32_t NiD3DShaderConstantMap::AddPredefinedEntry(const char* pcKey, std::uint32_t uiExtra,
                                                         std::uint32_t uiShaderRegister,
                                                         const char* pcVariableName) {
    // The register count of 0 is a placeholder that SetupPredefinedEntry replaces for ids below
    // DEFINED_LIGHT_POS_WS; from that id on it stays 0.
    NiD3DShaderConstantMapEntryPtr spEntry =
        NewEntry(pcKey, Entry::MAPPING_DEFINED << Entry::MAPPING_SHIFT, uiExtra, uiShaderRegister,
                 0, pcVariableName);
    const std::uint32_t uiResult = SetupPredefinedEntry(spEntry);
    // The set-up runs before the insert, so an unknown name leaves the map's entries unchanged.
    if (uiResult != RESULT_OK) {
        return uiResult;
    }
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddAttributeEntry(
    const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
    std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
    std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData) {
    // The kind bits are replaced and the rest kept, so a direct caller need not set the mapping,
    // and the type bits survive.
    const std::uint32_t uiKindFlags =
        (uiFlags & ~Entry::MAPPING_MASK) | (Entry::MAPPING_ATTRIBUTE << Entry::MAPPING_SHIFT);
    NiD3DShaderConstantMapEntryPtr spEntry =
        NewEntry(pcKey, uiKindFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    // The default is optional for an attribute; without a source the entry is stored with no data
    // set.
    if (pvDataSource) {
        spEntry->SetData(uiDataSize, uiDataStride, const_cast<void*>(pvDataSource), bCopyData);
    }
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddConstantEntry(
    const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
    std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
    std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData) {
    NiD3DShaderConstantMapEntryPtr spEntry =
        NewEntry(pcKey, Entry::MAPPING_CONSTANT << Entry::MAPPING_SHIFT, uiExtra, uiShaderRegister,
                 uiRegisterCount, pcVariableName);
    // Only the type bits of uiFlags are used, and only as the fallback for a size that tells no
    // type. Other flag bits are dropped, since the entry's flags were built from the mapping
    // alone.
    spEntry->SetAttributeType(ConstantTypeForSize(uiDataSize, uiFlags & Entry::ATTRIB_TYPE_MASK));
    spEntry->SetData(uiDataSize, uiDataStride, const_cast<void*>(pvDataSource), bCopyData);
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::AddGlobalEntry(
    const char* pcKey, std::uint32_t uiFlags, std::uint32_t uiExtra, std::uint32_t uiShaderRegister,
    std::uint32_t uiRegisterCount, const char* pcVariableName, std::uint32_t uiDataSize,
    std::uint32_t uiDataStride, const void* pvDataSource, bool bCopyData) {
    const std::uint32_t uiKindFlags =
        (uiFlags & ~Entry::MAPPING_MASK) | (Entry::MAPPING_GLOBAL << Entry::MAPPING_SHIFT);
    NiD3DShaderConstantMapEntryPtr spEntry =
        NewEntry(pcKey, uiKindFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, const_cast<void*>(pvDataSource), bCopyData);
    const std::uint32_t uiResult = InsertEntry(spEntry);
    // Registration waits until the entry is stored, because RemoveEntry and the destructor release
    // global constants only for entries they find in the map. Type, size and source are read back
    // from the entry, so the store receives what the entry holds.
    if (uiResult == RESULT_OK) {
        NiD3DGlobalConstantStore::RegisterGlobalConstant(
            pcKey, spEntry->GetAttributeType(), spEntry->GetDataSize(), spEntry->GetDataSource());
    }
    return uiResult;
}

std::uint32_t NiD3DShaderConstantMap::AddOperatorEntry(const char* pcKey, std::uint32_t uiFlags,
                                                       std::uint32_t uiExtra,
                                                       std::uint32_t uiShaderRegister,
                                                       std::uint32_t uiRegisterCount,
                                                       const char* pcVariableName) {
    const std::uint32_t uiKindFlags =
        (uiFlags & ~Entry::MAPPING_MASK) | (Entry::MAPPING_OPERATOR << Entry::MAPPING_SHIFT);
    // No data is attached, as the value comes from the operator word in uiExtra. For example
    // 0x12005003 splits into entry A = 3, entry B = 5, the transpose bit and operator 1, multiply.
    // The operands are not checked here.
    return InsertEntry(
        NewEntry(pcKey, uiKindFlags, uiExtra, uiShaderRegister, uiRegisterCount, pcVariableName));
}

std::uint32_t NiD3DShaderConstantMap::AddObjectEntry(const char* pcKey,
                                                     std::uint32_t uiShaderRegister,
                                                     const char* pcVariableName,
                                                     std::uint32_t uiObjectIndex,
                                                     std::uint32_t uiObjectType) {
    // The flags are built from nothing. Masking after the shift keeps an oversized type from
    // spilling into the mapping bits.
    const std::uint32_t uiFlags =
        (Entry::MAPPING_OBJECT << Entry::MAPPING_SHIFT) |
        ((uiObjectType << Entry::OBJECT_TYPE_SHIFT) & Entry::OBJECT_TYPE_MASK);
    NiD3DShaderConstantMapEntryPtr spEntry =
        NewEntry(pcKey, uiFlags, uiObjectIndex, uiShaderRegister, 0, pcVariableName);
    // The derived class checks the key and completes the entry; on failure the entry is dropped
    // before it reaches the map.
    const std::uint32_t uiResult = SetupObjectEntry(spEntry);
    if (uiResult != RESULT_OK) {
        return uiResult;
    }
    return InsertEntry(spEntry);
}

std::uint32_t NiD3DShaderConstantMap::RemoveEntry(const char* pcKey) {
    const std::uint32_t uiIndex = GetEntryIndex(pcKey);
    if (uiIndex == NO_INDEX) {
        m_eLastError = RESULT_ENTRY_NOT_FOUND;
        return m_eLastError;
    }
    // No null test is needed, because GetEntryIndex returns only slots that hold an entry.
    NiD3DShaderConstantMapEntry* pkEntry = m_aspEntries.GetAt(uiIndex);
    if (pkEntry->GetMapping() == Entry::MAPPING_GLOBAL) {
        // This must come before RemoveAt, which may free the entry along with the key passed here.
        NiD3DGlobalConstantStore::ReleaseGlobalConstant(pkEntry->GetKey());
    }
    // The slot is emptied and the others keep their indices; a later InsertEntry can fill it
    // again.
    m_aspEntries.RemoveAt(uiIndex);
    return m_eLastError;
}

NiD3DShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntry(const char* pcKey) {
    const std::uint32_t uiIndex = GetEntryIndex(pcKey);
    return uiIndex == NO_INDEX ? nullptr : m_aspEntries.GetAt(uiIndex);
}

NiD3DShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntryAtIndex(std::uint32_t uiIndex) {
    return m_aspEntries.GetAt(uiIndex);
}

// A linear search that returns the first match. Empty slots and entries without a key are passed
// over, so an entry stored with a null key cannot be found by key.
std::uint32_t NiD3DShaderConstantMap::GetEntryIndex(const char* pcKey) {
    if (!pcKey) {
        return NO_INDEX;
    }
    for (std::uint32_t ui = 0; ui < m_aspEntries.GetSize(); ui++) {
        const NiD3DShaderConstantMapEntry* pkEntry = m_aspEntries.GetAt(ui);
        if (pkEntry && pkEntry->GetKey() && NiStricmp(pkEntry->GetKey(), pcKey) == 0) {
            return ui;
        }
    }
    return NO_INDEX;
}

// On success this returns the current last error and not a fixed RESULT_OK, so the result is
// meaningful only if that field was clear beforehand.
std::uint32_t NiD3DShaderConstantMap::InsertEntry(NiD3DShaderConstantMapEntry* pkEntry) {
    if (!pkEntry) {
        m_eLastError = RESULT_INSERT_FAILED;
        return m_eLastError;
    }
    m_aspEntries.AddFirstEmpty(pkEntry);
    return m_eLastError;
}

std::uint32_t NiD3DShaderConstantMap::SetupPredefinedEntry(NiD3DShaderConstantMapEntry* pkEntry) {
    std::uint32_t uiId = 0;
    std::uint32_t uiRegisters = 0;
    if (!pkEntry || !LookUpPredefinedMapping(pkEntry->GetKey(), uiId, uiRegisters)) {
        return RESULT_INVALID_MAPPING;
    }
    pkEntry->SetAttributeType(PredefinedType(uiId, uiRegisters));
    // The upper 16 bits of the extra word hold the bone count. With 0x00140000 that is 20 bones,
    // giving 60 registers for the three-row kinds and 80 for the four-row kinds.
    const std::uint32_t uiBones = pkEntry->GetExtra() >> 16;
    if (uiId == DEFINED_BONE_MATRIX3 || uiId == DEFINED_SKINBONE_MATRIX3) {
        pkEntry->SetRegisterCount(uiBones * 3);
    } else if (uiId == DEFINED_BONE_MATRIX4 || uiId == DEFINED_SKINBONE_MATRIX4) {
        pkEntry->SetRegisterCount(uiBones * 4);
    } else if (uiId >= DEFINED_SKINWORLDVIEW && uiId <= DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE) {
        // Skin transforms are always typed as 4x4, so they take four registers even if the key
        // ends in another digit.
        pkEntry->SetRegisterCount(4);
    } else if (uiId < DEFINED_LIGHT_POS_WS) {
        // Reached by ids 1 to 24 and 37 to 68, whose count comes from the key: a "_3" suffix gives
        // 3 registers, no suffix gives 4.
        pkEntry->SetRegisterCount(uiRegisters);
    }
    // The id is kept in the entry so that the upload need not look up the name again.
    pkEntry->SetInternal(uiId);
    if (uiId == DEFINED_TAYLOR_SIN) {
        // The data is four floats, 16 bytes, passed without asking for a copy; the table is static
        // and lasts as long as the program.
        pkEntry->SetData(16, 16, TaylorSinTable(), false);
    } else if (uiId == DEFINED_TAYLOR_COS) {
        pkEntry->SetData(16, 16, TaylorCosTable(), false);
    }
    return RESULT_OK;
}

bool NiD3DShaderConstantMap::SetShaderConstants(
    NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
    NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData* pkBuffData,
    const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
    const NiTransform& kWorld, const NiBound& kWorldBound, std::uint32_t uiPass, bool bShared) {
    m_pkLastProgram = pkProgram;
    // The string must equal NiD3DShader::SCM_DATA_NAME, under which SetupGeometry attaches the
    // cache. It is fetched once for the whole loop and is null when there is no geometry.
    NiExtraData* pkAttributeCache =
        pkGeometry ? pkGeometry->GetExtraData("__RUD_SCMData") : nullptr;

    bool bFailed = false;
    for (std::uint32_t ui = 0; ui < m_aspEntries.GetSize(); ui++) {
        NiD3DShaderConstantMapEntry* pkEntry = m_aspEntries.GetAt(ui);
        // An entry with neither a register nor a variable name has no destination in the program,
        // so it is skipped and does not count as a failure.
        if (!pkEntry ||
            (pkEntry->GetShaderRegister() == Entry::NO_REGISTER && !pkEntry->GetVariableName())) {
            continue;
        }
        // Preset so that an entry of an unknown kind, which reaches the default case, is reported
        // as an invalid mapping.
        std::uint32_t uiResult = RESULT_INVALID_MAPPING;
        switch (pkEntry->GetMapping()) {
        case Entry::MAPPING_DEFINED:
            uiResult =
                SetDefinedConstant(pkProgram, pkEntry, pkGeometry, pkSkin, pkPartition, pkBuffData,
                                   pkState, pkEffects, kWorld, kWorldBound, uiPass);
            break;
        case Entry::MAPPING_CONSTANT:
            uiResult = SetConstantConstant(pkProgram, pkEntry, uiPass);
            break;
        case Entry::MAPPING_ATTRIBUTE:
            // Attribute entries alone receive the cache and bShared, which tells the shader's own
            // maps from those of a pass.
            uiResult = SetAttributeConstant(pkProgram, pkEntry, pkGeometry, pkSkin, pkPartition,
                                            pkBuffData, pkState, pkEffects, kWorld, kWorldBound,
                                            uiPass, bShared, pkAttributeCache);
            break;
        case Entry::MAPPING_GLOBAL:
            uiResult = SetGlobalConstant(pkProgram, pkEntry, uiPass);
            break;
        case Entry::MAPPING_OPERATOR:
            uiResult = SetOperatorConstant(pkProgram, pkEntry, pkGeometry, pkSkin, pkState,
                                           pkEffects, kWorld, kWorldBound, uiPass);
            break;
        case Entry::MAPPING_OBJECT:
            uiResult =
                SetObjectConstant(pkProgram, pkEntry, pkGeometry, pkSkin, pkPartition, pkBuffData,
                                  pkState, pkEffects, kWorld, kWorldBound, uiPass);
            break;
        default:
            break;
        }
        if (uiResult == RESULT_OK) {
            continue;
        }
        // One failure does not stop the loop, so the remaining entries are still uploaded. A
        // missing effect also sets this flag, although it prints nothing.
        bFailed = true;
        // Passing null for %s is undefined, so an entry without a key is reported with an empty
        // name.
        const char* pcKey = pkEntry->GetKey() ? pkEntry->GetKey() : "";
        switch (uiResult) {
        case RESULT_ENTRY_NOT_FOUND:
            NiDX9DebugText(
                "NiD3DShaderConstantMap::SetShaderConstants - Constant %s has unknown entry "
                "0x%8x\n",
                pcKey, pkEntry->GetInternal());
            break;
        case RESULT_INVALID_MAPPING:
            // The kind is printed in place, unshifted, so kind 3 shows as 0x30000000. The same
            // code also stands for an unknown name or missing value, so the kind shown may be a
            // valid one.
            NiDX9DebugText(
                "NiD3DShaderConstantMap::SetShaderConstants - Constant %s has invalid mapping "
                "0x%8x\n",
                pcKey, pkEntry->GetFlags() & Entry::MAPPING_MASK);
            break;
        case RESULT_SET_FAILED:
            NiDX9DebugText(
                "NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set\n",
                pcKey);
            break;
        case RESULT_EFFECT_NOT_FOUND:
            // The defaults went up; nothing to describe.
            break;
        default:
            NiDX9DebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be "
                           "set with unknown error\n",
                           pcKey);
            break;
        }
    }
    // True means that at least one entry failed, the reverse of the usual success flag.
    return bFailed;
}
