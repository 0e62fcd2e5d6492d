/*
 * Keeps a vertex layout as a flat list of entries and turns it into a Direct3D 9 declaration or a
 * stream record. Entries arrive through AddPackingEntry, which looks for an earlier entry with the
 * same stream and register, or through LoadBinary, which appends what it reads. Both refuse stream
 * numbers from MAX_STREAMS up, and GetStreamInfo counts on that bound. GetShaderDeclaration sizes
 * the declaration from GetStreamInfo and then fills it in list order, so the order of the entries
 * matters as well as their content.
 */
#include "engine/shaders/nsb/NSBPackingDef.h"

#include <cstring>
#include <iterator>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace {

// The position in the table is the storage type's number, so 3 gives "Float4" and 19 gives
// "Float2H". Inserting or reordering names would mislabel types without any error. Types 20 to 26
// lie past the end and get kUnknown.
constexpr const char* kTypeNames[] = {
    "Float1",      "Float2", "Float3", "Float4",     "UByteColor", "UByte4",     "Short1",
    "Short2",      "Short3", "Short4", "NormShort1", "NormShort2", "NormShort3", "NormShort4",
    "NormPacked3", "PByte1", "PByte2", "PByte3",     "PByte4",     "Float2H",
};

// Indexed by input number: 5 to 12 are the eight texture coordinate sets, 13 the tangent and 14
// the binormal.
constexpr const char* kInputNames[] = {
    "NiPosition",  "NiBlendWeight", "NiBlendIndices", "NiNormal",    "NiColor",
    "NiTexCoord0", "NiTexCoord1",   "NiTexCoord2",    "NiTexCoord3", "NiTexCoord4",
    "NiTexCoord5", "NiTexCoord6",   "NiTexCoord7",    "NiTangent",   "NiBinormal",
};

constexpr const char* kUnknown = "UNKNOWN";

} // namespace

NSBPackingDef::NSBPackingDef(const char* pcName) {
    SetName(pcName);
}

void NSBPackingDef::SetName(const char* pcName) {
    // No name is held as a null pointer, not as an empty string, so users of m_spName have to
    // expect null.
    if (!pcName || pcName[0] == '\0') {
        m_spName.reset();
        return;
    }
    const std::size_t uiSize = std::strlen(pcName) + 1;
    m_spName = std::make_unique<char[]>(uiSize);
    std::memcpy(m_spName.get(), pcName, uiSize);
}

bool NSBPackingDef::AddPackingEntry(std::uint32_t uiStream, std::uint32_t uiRegister,
                                    std::uint32_t uiInput, std::uint32_t uiType,
                                    std::uint32_t uiTesselator, std::uint32_t uiUsage,
                                    std::uint32_t uiUsageIndex) {
    // Refused before the search, so a bad stream number neither warns nor replaces anything.
    if (uiStream >= MAX_STREAMS) {
        return false;
    }
    const NSBPDEntry kEntry = {uiStream,     uiRegister, uiInput,     uiType,
                               uiTesselator, uiUsage,    uiUsageIndex};
    // Stream and register together are the key. The same register in another stream is a separate
    // entry.
    for (NSBPDEntry& kHeld : m_kEntries) {
        if (kHeld.m_uiStream == uiStream && kHeld.m_uiRegister == uiRegister) {
            // The name may be null, and both messages print it with %s, so an empty string stands
            // in for it.
            const char* pcName = m_spName ? m_spName.get() : "";
            NiD3DUtility::Log("WARNING> PackingDef %s - Entry stream %d register %d being "
                              "written over!\n",
                              pcName, uiStream, uiRegister);
            NiShaderFactory::ReportError(1, true,
                                         "* WARNING: NSBPackingDef::AddPackingEntry\n"
                                         "    %s - overwriting stream %d, register %d\n",
                                         pcName, uiStream, uiRegister);
            // Replacing in place keeps the entry's position, and with it the entry index that
            // GetShaderDeclaration works out from the order.
            kHeld = kEntry;
            return true;
        }
    }
    m_kEntries.push_back(kEntry);
    return true;
}

const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetFirstEntry() {
    // The cursor belongs to the definition, so there can be one walk at a time: a second
    // GetFirstEntry restarts a walk already in progress.
    m_uiCursor = 0;
    return GetNextEntry();
}

const NSBPackingDef::NSBPDEntry* NSBPackingDef::GetNextEntry() {
    if (m_uiCursor >= m_kEntries.size()) {
        return nullptr;
    }
    // The pointer goes into the vector's storage; adding or loading entries may move that storage
    // and leave the pointer dangling.
    return &m_kEntries[m_uiCursor++];
}

void NSBPackingDef::GetStreamInfo(std::uint32_t& uiStreamCount,
                                  std::uint32_t& uiMaxEntryCount) const {
    // One counter per possible stream. Entries in streams 0, 0, 0 and 2 give the counts 3, 0, 1,
    // so the result is two streams and at most three entries. Without entries both results are 0.
    std::uint32_t auiPerStream[MAX_STREAMS] = {};
    for (const NSBPDEntry& kEntry : m_kEntries) {
        // Adds and loads refuse other streams.
        if (kEntry.m_uiStream < MAX_STREAMS) {
            auiPerStream[kEntry.m_uiStream]++;
        }
    }
    uiStreamCount = 0;
    uiMaxEntryCount = 0;
    for (std::uint32_t uiCount : auiPerStream) {
        if (uiCount > 0) {
            uiStreamCount++;
        }
        if (uiCount > uiMaxEntryCount) {
            uiMaxEntryCount = uiCount;
        }
    }
}

const char* NSBPackingDef::GetParameterTypeName(std::uint32_t uiType) {
    return uiType < std::size(kTypeNames) ? kTypeNames[uiType] : kUnknown;
}

const char* NSBPackingDef::GetParameterName(std::uint32_t uiInput) {
    // Tested before the table because the high bit makes the number far larger than any index.
    // INPUT_INVALID has that bit set too and so also gives "ExtraData".
    if (uiInput & INPUT_EXTRADATA) {
        return "ExtraData";
    }
    return uiInput < std::size(kInputNames) ? kInputNames[uiInput] : kUnknown;
}

std::uint32_t NSBPackingDef::GetD3DDataType(std::uint32_t uiType) {
    // The two numberings agree for 0 to 5 and then part, so a cast would not do: PDT_SHORT2 is 7
    // here, while D3DDECLTYPE_SHORT2 is 6.
    switch (uiType) {
    case PDT_FLOAT1:
        return D3DDECLTYPE_FLOAT1;
    case PDT_FLOAT2:
        return D3DDECLTYPE_FLOAT2;
    case PDT_FLOAT3:
        return D3DDECLTYPE_FLOAT3;
    case PDT_FLOAT4:
        return D3DDECLTYPE_FLOAT4;
    case PDT_UBYTECOLOR:
        return D3DDECLTYPE_D3DCOLOR;
    case PDT_UBYTE4:
        return D3DDECLTYPE_UBYTE4;
    case PDT_SHORT2:
        return D3DDECLTYPE_SHORT2;
    case PDT_SHORT4:
        return D3DDECLTYPE_SHORT4;
    case PDT_NORMSHORT2:
        return D3DDECLTYPE_SHORT2N;
    case PDT_NORMSHORT4:
        return D3DDECLTYPE_SHORT4N;
    case PDT_NORMUBYTE4:
        return D3DDECLTYPE_UBYTE4N;
    case PDT_NORMUSHORT2:
        return D3DDECLTYPE_USHORT2N;
    case PDT_NORMUSHORT4:
        return D3DDECLTYPE_USHORT4N;
    case PDT_UDEC3:
        return D3DDECLTYPE_UDEC3;
    case PDT_NORMDEC3:
        return D3DDECLTYPE_DEC3N;
    case PDT_FLOAT16_2:
        return D3DDECLTYPE_FLOAT16_2;
    case PDT_FLOAT16_4:
        return D3DDECLTYPE_FLOAT16_4;
    default:
        return 0xFFFFFFFF;
    }
}

NiD3DShaderDeclarationPtr NSBPackingDef::GetShaderDeclaration(NiDX9Renderer* pkRenderer) const {
    std::uint32_t uiStreamCount = 0;
    std::uint32_t uiMaxEntryCount = 0;
    GetStreamInfo(uiStreamCount, uiMaxEntryCount);
    NiD3DShaderDeclarationPtr spDecl =
        NiD3DShaderDeclaration::Create(pkRenderer, uiMaxEntryCount, uiStreamCount);
    if (!spDecl) {
        return nullptr;
    }
    std::uint32_t uiEntry = 0;
    for (std::size_t ui = 0; ui < m_kEntries.size(); ui++) {
        const NSBPDEntry& kEntry = m_kEntries[ui];
        // The index counts within a run of entries of one stream. Streams 0, 0, 1, 1 get the
        // indices 0, 1, 0, 1. The test for ui > 0 keeps the first entry from looking at a
        // predecessor.
        if (ui > 0 && kEntry.m_uiStream != m_kEntries[ui - 1].m_uiStream) {
            uiEntry = 0;
        }
        // An extra-data input keeps its high bit: the declaration reads it as the number of
        // an additional data stream.
        const std::int32_t iParameter = static_cast<std::int32_t>(kEntry.m_uiInput);
        const std::uint32_t uiType = GetD3DDataType(kEntry.m_uiType);
        // Usages 0 to 13 (PDU_POSITION ... PDU_SAMPLE) are the Direct3D 9 declaration usages
        // as they are; an entry without one takes its input's own.
        if (kEntry.m_uiUsage == USAGE_NONE) {
            spDecl->SetEntryForParameter(uiEntry, kEntry.m_uiRegister, iParameter, uiType,
                                         kEntry.m_uiStream);
        } else {
            // The argument order differs from the call above: here the stream comes first, there
            // it comes last.
            spDecl->SetEntry(kEntry.m_uiStream, uiEntry, kEntry.m_uiRegister, iParameter, uiType,
                             kEntry.m_uiUsage, kEntry.m_uiUsageIndex, kEntry.m_uiTesselator);
        }
        uiEntry++;
    }
    return spDecl;
}

bool NSBPackingDef::SaveBinary(NiBinaryStream& kStream) const {
    if (!NSBWriteString(kStream, m_spName.get())) {
        return false;
    }
    NSBWriteU32(kStream, m_bFixedFunction ? 1 : 0);
    const std::uint32_t uiCount = GetEntryCount();
    NSBWriteU32(kStream, uiCount);
    std::uint32_t uiWritten = 0;
    for (const NSBPDEntry& kEntry : m_kEntries) {
        // LoadBinary takes the fields by position, so this order has to match its indices 0 to 6.
        // Seven words of 4 bytes make the 28 of ENTRY_RECORD_BYTES.
        const std::uint32_t auiFields[] = {
            kEntry.m_uiStream,     kEntry.m_uiRegister, kEntry.m_uiInput,     kEntry.m_uiType,
            kEntry.m_uiTesselator, kEntry.m_uiUsage,    kEntry.m_uiUsageIndex};
        if (!NiStreamSaveBinary(kStream, auiFields, 7)) {
            break;
        }
        uiWritten++;
    }
    // A failed entry leaves the loop early, so uiWritten stays below the count and the save
    // reports failure.
    return uiWritten == uiCount;
}

bool NSBPackingDef::LoadBinary(NiBinaryStream& kStream) {
    std::uint32_t uiFixedFunction = 0;
    std::uint32_t uiCount = 0;
    if (!NSBReadString(kStream, m_spName) || !NSBReadU32(kStream, uiFixedFunction) ||
        !NSBReadCount(kStream, uiCount, ENTRY_RECORD_BYTES)) {
        return false;
    }
    m_bFixedFunction = uiFixedFunction != 0;
    // The reserve relies on the count having passed NSBReadCount, which was given the size of one
    // entry; a corrupt count therefore does not reach this allocation.
    m_kEntries.reserve(m_kEntries.size() + uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        std::uint32_t auiFields[7] = {};
        // The same stream limit as in AddPackingEntry. On failure the name, the flag and the
        // entries read so far stay in the definition.
        if (!NiStreamLoadBinary(kStream, auiFields, 7) || auiFields[0] >= MAX_STREAMS) {
            return false;
        }
        m_kEntries.push_back({auiFields[0], auiFields[1], auiFields[2], auiFields[3], auiFields[4],
                              auiFields[5], auiFields[6]});
    }
    return true;
}
