/*
 * Builds, saves and loads one shader with its tables, packing definitions and implementations.
 * Saving and loading are chains of block functions in the same order, each stopping at the first
 * failure, so a block added to one chain needs its twin at the same place in the other. The head
 * comes first because it sets the stream's byte swapping and, on loading, the shared read version
 * that later blocks consult. Loaded implementations widen the requirement ranges, which
 * GetShaderDesc later copies into a description that is built once and cached.
 */
#include "engine/shaders/nsb/NSBShader.h"

#include <cstring>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiSystem.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/renderer/shader/NiShaderRequirementInfo.h"
#include "engine/shaders/nsb/NSBFile.h"

namespace {

// The head of every file: the magic and the version written, least significant byte first.
constexpr std::uint8_t kMagic[4] = {'n', 's', 'b', 0};
// Must stay equal to VERSION_BYTE_ORDER: SaveHead writes the byte-order byte every time, but
// LoadHead looks for it under that version alone.
constexpr std::uint8_t kVersionBytes[4] = {0x10, 0x00, 0x01, 0x00};
// The byte-order byte of a file stored unswapped.
constexpr std::uint8_t kUnswapped = 1;

// Empty text is held as null, so the getters return null for a cleared string and never a pointer
// to an empty one.
void CopyText(std::unique_ptr<char[]>& spText, const char* pcText) {
    if (!pcText || pcText[0] == '\0') {
        spText.reset();
        return;
    }
    const std::size_t uiSize = std::strlen(pcText) + 1;
    spText = std::make_unique<char[]>(uiSize);
    std::memcpy(spText.get(), pcText, uiSize);
}

// The requirements an implementation without any stands for: every value 0 or false.
const NSBRequirements& RequirementsOf(const NSBImplementation& kImplementation) {
    static const NSBRequirements kNone;
    const NSBRequirements* pkRequirements = kImplementation.PeekRequirements();
    return pkRequirements ? *pkRequirements : kNone;
}

} // namespace

NSBShader::NSBShader() = default;

// The body runs before the members are destroyed, so the name can still be read here. A null name
// is replaced because %s needs a valid string.
NSBShader::~NSBShader() {
    NiD3DUtility::Log("Killing NSBShader %s\n", m_spName ? m_spName.get() : "");
}

void NSBShader::SetName(const char* pcName) {
    CopyText(m_spName, pcName);
}

void NSBShader::SetDescription(const char* pcDescription) {
    CopyText(m_spDescription, pcDescription);
}

// Both bounds are tested independently because the first version has to set both: adding
// 0xFFFF0200 to an empty range gives minimum and maximum 0xFFFF0200. Adding 0, the token for none,
// then lowers the minimum to 0 and leaves the maximum alone.
void NSBShader::AddPixelShaderVersion(std::uint32_t uiVersion) {
    m_uiMinPSVersion = uiVersion < m_uiMinPSVersion ? uiVersion : m_uiMinPSVersion;
    m_uiMaxPSVersion = uiVersion > m_uiMaxPSVersion ? uiVersion : m_uiMaxPSVersion;
}

void NSBShader::AddVertexShaderVersion(std::uint32_t uiVersion) {
    m_uiMinVSVersion = uiVersion < m_uiMinVSVersion ? uiVersion : m_uiMinVSVersion;
    m_uiMaxVSVersion = uiVersion > m_uiMaxVSVersion ? uiVersion : m_uiMaxVSVersion;
}

void NSBShader::AddUserVersion(std::uint32_t uiVersion) {
    m_uiMinUserVersion = uiVersion < m_uiMinUserVersion ? uiVersion : m_uiMinUserVersion;
    m_uiMaxUserVersion = uiVersion > m_uiMaxUserVersion ? uiVersion : m_uiMaxUserVersion;
}

// The entry is appended to a vector, so a successful call can move the entries and invalidate
// pointers that FindObject returned earlier.
bool NSBShader::AddObject(const char* pcName, std::uint32_t uiType, std::uint32_t uiIndex) {
    if (!pcName || FindObject(pcName)) {
        return false;
    }
    m_kObjects.push_back({pcName, uiType, uiIndex});
    return true;
}

const NSBShader::ObjectEntry* NSBShader::FindObject(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (const ObjectEntry& kEntry : m_kObjects) {
        if (NiStricmp(kEntry.m_kName.c_str(), pcName) == 0) {
            return &kEntry;
        }
    }
    return nullptr;
}

// The name must not be null. For "ab" the hash is 97 * 33 + 98 = 3299, which gives bucket 6.
// Characters are sign-extended, so the result does not depend on whether plain char is signed: the
// single byte 0xE9 adds -23, wraps to 0xFFFFFFE9 and lands in bucket 21, where an unsigned reading
// would give 11.
std::uint32_t NSBShader::PackingDefBucketOf(const char* pcName) {
    std::uint32_t uiHash = 0;
    for (const char* pc = pcName; *pc; pc++) {
        uiHash = uiHash * 33 + static_cast<std::uint32_t>(
                                   static_cast<std::int32_t>(static_cast<signed char>(*pc)));
    }
    return uiHash % PACKING_DEF_BUCKETS;
}

// Names are compared with regard to case, unlike those in FindObject. The shader keeps ownership
// of the returned definition, and its address stays the same when others are added, because the
// bucket holds it through a pointer.
NSBPackingDef* NSBShader::GetPackingDef(const char* pcName, bool bCreate) {
    if (!pcName) {
        return nullptr;
    }
    PackingDefBucket& kBucket = m_akPackingDefs[PackingDefBucketOf(pcName)];
    for (const auto& kPair : kBucket) {
        if (kPair.first == pcName) {
            return kPair.second.get();
        }
    }
    if (!bCreate) {
        return nullptr;
    }
    kBucket.emplace_front(pcName, std::make_unique<NSBPackingDef>(pcName));
    m_uiPackingDefCount++;
    return kBucket.front().second.get();
}

// The definition must not be null. Replacing one leaves the count alone, so m_uiPackingDefCount
// remains the number of map entries, which SavePackingDefs checks.
void NSBShader::SetPackingDef(std::unique_ptr<NSBPackingDef> spDef) {
    const char* pcName = spDef->GetName() ? spDef->GetName() : "";
    PackingDefBucket& kBucket = m_akPackingDefs[PackingDefBucketOf(pcName)];
    for (auto& kPair : kBucket) {
        if (kPair.first == pcName) {
            kPair.second = std::move(spDef);
            return;
        }
    }
    // pcName points into the definition itself and remains valid here, since the move hands over
    // ownership without touching the object.
    kBucket.emplace_front(pcName, std::move(spDef));
    m_uiPackingDefCount++;
}

// A null name skips the search, so with bCreate it makes an unnamed implementation. The index
// matters only when creating; a match by name is returned from whatever slot it occupies.
NSBImplementation* NSBShader::GetImplementation(const char* pcName, bool bCreate,
                                                std::uint32_t uiIndex) {
    if (pcName) {
        for (const std::unique_ptr<NSBImplementation>& spImplementation : m_kImplementations) {
            if (spImplementation && spImplementation->GetName() &&
                std::strcmp(spImplementation->GetName(), pcName) == 0) {
                return spImplementation.get();
            }
        }
    }
    if (!bCreate) {
        return nullptr;
    }
    auto spImplementation = std::make_unique<NSBImplementation>();
    spImplementation->SetName(pcName);
    spImplementation->SetIndex(uiIndex);
    // Index 3 in an empty array grows it to four slots and leaves 0 to 2 null, which is why walks
    // over the array test each slot.
    if (uiIndex >= m_kImplementations.size()) {
        m_kImplementations.resize(static_cast<std::size_t>(uiIndex) + 1);
    }
    // An implementation of another name already in this slot is destroyed, and pointers to it
    // become invalid.
    m_kImplementations[uiIndex] = std::move(spImplementation);
    return m_kImplementations[uiIndex].get();
}

NSBImplementation* NSBShader::GetImplementationByIndex(std::uint32_t uiIndex) const {
    return uiIndex < m_kImplementations.size() ? m_kImplementations[uiIndex].get() : nullptr;
}

std::uint32_t NSBShader::GetNonEmptyImplementationCount() const {
    std::uint32_t uiCount = 0;
    for (const std::unique_ptr<NSBImplementation>& spImplementation : m_kImplementations) {
        if (spImplementation) {
            uiCount++;
        }
    }
    return uiCount;
}

// Changes made to the shader after the first call do not appear in the description, as the cached
// one is returned. The shader holds a reference to it. Only the ordinary attribute table is
// described, not the global one.
NiShaderInfo* NSBShader::GetShaderDesc() {
    if (m_spShaderDesc) {
        return m_spShaderDesc;
    }
    NiShaderInfoPtr spDesc = new NiShaderInfo;
    spDesc->SetName(m_spName.get());
    spDesc->SetDescription(m_spDescription.get());
    spDesc->AddPixelShaderVersion(m_uiMinPSVersion);
    spDesc->AddPixelShaderVersion(m_uiMaxPSVersion);
    spDesc->AddVertexShaderVersion(m_uiMinVSVersion);
    spDesc->AddVertexShaderVersion(m_uiMaxVSVersion);
    spDesc->AddUserVersion(m_uiMinUserVersion);
    spDesc->AddUserVersion(m_uiMaxUserVersion);
    spDesc->AddPlatformFlags(m_uiPlatformFlags);
    // The table itself keeps the position of this walk, so the loop body must not start another
    // walk over the same table.
    for (NSBAttributeDesc* pkAttribute = m_kAttribTable.GetFirstAttribute(); pkAttribute;
         pkAttribute = m_kAttribTable.GetNextAttribute()) {
        NiShaderAttributeInfoPtr spAttribute = pkAttribute->GetShaderAttributeDesc();
        if (spAttribute) {
            spDesc->AddAttribute(spAttribute);
        }
    }
    AddImplementationDescs(*spDesc);
    // Cached only once complete, after the attributes and implementations have been added.
    m_spShaderDesc = spDesc;
    return m_spShaderDesc;
}

void NSBShader::AddImplementationDescs(NiShaderInfo& kDesc) const {
    kDesc.SetImplementationCount(GetNonEmptyImplementationCount());
    for (std::uint32_t ui = 0; ui < m_kImplementations.size(); ui++) {
        const NSBImplementation* pkImplementation = m_kImplementations[ui].get();
        if (!pkImplementation) {
            continue;
        }
        const NSBRequirements& kRequirements = RequirementsOf(*pkImplementation);
        // The shader-wide bone count and binormal-tangent method come from slot 0 alone; with that
        // slot empty, neither is set here.
        if (ui == 0) {
            kDesc.SetBonesPerPartition(kRequirements.GetBonesPerPartition());
            kDesc.SetBinormalTangentMethod(kRequirements.GetBinormalTangentMethod());
        }
        NiShaderRequirementInfoPtr spInfo = new NiShaderRequirementInfo;
        spInfo->SetName(pkImplementation->GetName());
        spInfo->SetDescription(pkImplementation->GetDesc());
        spInfo->AddPixelShaderVersion(kRequirements.GetPSVersion());
        spInfo->AddVertexShaderVersion(kRequirements.GetVSVersion());
        spInfo->AddUserVersion(kRequirements.GetUserVersion());
        spInfo->AddPlatformFlags(kRequirements.GetPlatformFlags());
        spInfo->SetBonesPerPartition(kRequirements.GetBonesPerPartition());
        spInfo->SetBinormalTangentMethod(kRequirements.GetBinormalTangentMethod());
        spInfo->SetSoftwareVPFallback(kRequirements.GetSoftwareVPFallback());
        spInfo->SetSoftwareVPRequired(kRequirements.GetSoftwareVPRequired());
        kDesc.SetImplementationInfo(ui, spInfo);
    }
}

bool NSBShader::SaveBinary(NiBinaryStream& kStream, bool bSwap) {
    return SaveHead(kStream, bSwap) && NSBWriteString(kStream, m_spName.get()) &&
           NSBWriteString(kStream, m_spDescription.get()) && SaveUserData(kStream) &&
           m_kGlobalAttribTable.SaveBinary(kStream) && m_kAttribTable.SaveBinary(kStream) &&
           SavePackingDefs(kStream) && SaveImplementations(kStream);
}

bool NSBShader::SaveHead(NiBinaryStream& kStream, bool bSwap) {
    // The head is written unswapped so that a reader can interpret it before it knows the byte
    // order. The requested swapping is switched on afterwards and stays on for the remaining
    // blocks.
    kStream.SetEndianSwap(false);
    const std::uint8_t ucByteOrder = bSwap ? 0 : kUnswapped;
    const bool bWritten = kStream.Write(kMagic, 4) == 4 && kStream.Write(kVersionBytes, 4) == 4 &&
                          kStream.Write(&ucByteOrder, 1) == 1;
    kStream.SetEndianSwap(bSwap);
    return bWritten;
}

bool NSBShader::SaveUserData(NiBinaryStream& kStream) const {
    if (!m_spUserDefinedDataSet) {
        return NSBWriteU32(kStream, 0);
    }
    return NSBWriteU32(kStream, 1) && m_spUserDefinedDataSet->SaveBinary(kStream);
}

// The count precedes the records, so the number written must match it or a reader would take the
// following bytes for the wrong block.
bool NSBShader::SavePackingDefs(NiBinaryStream& kStream) const {
    if (!NSBWriteU32(kStream, m_uiPackingDefCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    bool bFailed = false;
    ForEachPackingDef([&](const char*, const NSBPackingDef* pkDef) {
        // The walk cannot be stopped early, so after a failure the flag turns the remaining visits
        // into no-ops and nothing more is written.
        if (bFailed || !pkDef->SaveBinary(kStream)) {
            bFailed = true;
            return;
        }
        uiWritten++;
    });
    return !bFailed && uiWritten == m_uiPackingDefCount;
}

// Empty slots are skipped and their positions are not kept: with slots 0 and 2 filled, the count
// is 2 and loading puts the two in slots 0 and 1.
bool NSBShader::SaveImplementations(NiBinaryStream& kStream) const {
    const std::uint32_t uiCount = GetNonEmptyImplementationCount();
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const std::unique_ptr<NSBImplementation>& spImplementation : m_kImplementations) {
        if (!spImplementation) {
            continue;
        }
        if (!spImplementation->SaveBinary(kStream)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

// A false result leaves the parts already read in the shader; nothing is rolled back.
bool NSBShader::LoadBinary(NiBinaryStream& kStream) {
    return LoadHead(kStream) && NSBReadString(kStream, m_spName) &&
           NSBReadString(kStream, m_spDescription) && LoadUserData(kStream) &&
           m_kGlobalAttribTable.LoadBinary(kStream) && m_kAttribTable.LoadBinary(kStream) &&
           LoadPackingDefs(kStream) && LoadImplementations(kStream);
}

bool NSBShader::LoadHead(NiBinaryStream& kStream) {
    kStream.SetEndianSwap(false);
    std::uint8_t aucMagic[4] = {};
    std::uint8_t aucVersion[4] = {};
    if (kStream.Read(aucMagic, 4) != 4 || std::memcmp(aucMagic, kMagic, 4) != 0 ||
        kStream.Read(aucVersion, 4) != 4) {
        return false;
    }
    // Assembled by shifts, so the host's byte order has no influence: the bytes 10 00 01 00 in
    // hexadecimal give 0x00010010.
    const std::uint32_t uiVersion = static_cast<std::uint32_t>(aucVersion[0]) |
                                    (static_cast<std::uint32_t>(aucVersion[1]) << 8) |
                                    (static_cast<std::uint32_t>(aucVersion[2]) << 16) |
                                    (static_cast<std::uint32_t>(aucVersion[3]) << 24);
    // This is shared state outside the shader, which block readers such as
    // NSBRequirements::LoadBinary query to learn the record layout. It is set even when the
    // version is then refused.
    NSBSetReadVersion(uiVersion);
    if (uiVersion > NSB_VERSION) {
        return false;
    }
    // Files of earlier versions have no such byte and are read as unswapped.
    std::uint8_t ucByteOrder = kUnswapped;
    if (uiVersion == VERSION_BYTE_ORDER && kStream.Read(&ucByteOrder, 1) != 1) {
        return false;
    }
    kStream.SetEndianSwap(ucByteOrder != kUnswapped);
    return true;
}

// Before VERSION_USER_DATA the stream has no has-user-data word, so nothing may be consumed here,
// or every later block would be read four bytes off.
bool NSBShader::LoadUserData(NiBinaryStream& kStream) {
    if (NSBGetReadVersion() < VERSION_USER_DATA) {
        return true;
    }
    std::uint32_t uiHasUserData = 0;
    if (!NSBReadU32(kStream, uiHasUserData)) {
        return false;
    }
    if (uiHasUserData == 0) {
        m_spUserDefinedDataSet = nullptr;
        return true;
    }
    m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
    return m_spUserDefinedDataSet->LoadBinary(kStream);
}

bool NSBShader::LoadPackingDefs(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, PACKING_DEF_MIN_BYTES)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spDef = std::make_unique<NSBPackingDef>();
        if (!spDef->LoadBinary(kStream)) {
            return false;
        }
        // A name that occurs twice in the file ends with the later definition and counts once.
        SetPackingDef(std::move(spDef));
    }
    return true;
}

bool NSBShader::LoadImplementations(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, NSBImplementation::MinRecordBytes())) {
        return false;
    }
    // The array only grows, so slots beyond the file's count keep what they held before.
    if (uiCount > m_kImplementations.size()) {
        m_kImplementations.resize(uiCount);
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spImplementation = std::make_unique<NSBImplementation>();
        if (!spImplementation->LoadBinary(kStream)) {
            return false;
        }
        // An implementation without requirements takes part with zeros, which pulls all three
        // minimums down to 0.
        const NSBRequirements& kRequirements = RequirementsOf(*spImplementation);
        AddPixelShaderVersion(kRequirements.GetPSVersion());
        AddVertexShaderVersion(kRequirements.GetVSVersion());
        AddUserVersion(kRequirements.GetUserVersion());
        AddPlatformFlags(kRequirements.GetPlatformFlags());
        m_kImplementations[ui] = std::move(spImplementation);
    }
    return true;
}

// The same SaveBinary serves files and other streams, since the opened file is passed as a
// NiBinaryStream; the file object lives only for this call.
bool NSBShader::SaveToFile(const char* pcFileName, bool bSwap) {
    std::unique_ptr<NiFile> spFile = NiFile::Open(pcFileName, NiFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    return SaveBinary(*spFile, bSwap);
}

bool NSBShader::LoadFromFile(const char* pcFileName) {
    std::unique_ptr<NiFile> spFile = NiFile::Open(pcFileName, NiFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!spFile || !spFile->IsGood()) {
        return false;
    }
    return LoadBinary(*spFile);
}
