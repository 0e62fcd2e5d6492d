/*
 * Holds the description of one rendering pass, saves and loads it, and applies it to a renderer
 * pass. LoadBinary follows the version given by NSBGetReadVersion, because the program names, the
 * user data and the smallest record sizes differ between versions, while SaveBinary writes the
 * newest form. Since the fields carry no tags, saving and loading have to go through them in the
 * same order. SetupShaderPass then hands render states, constant maps, program names and texture
 * stages to an NiD3DPass, which may already hold objects from an earlier setup.
 */
#include "engine/shaders/nsb/NSBPass.h"

#include <cstring>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/shaders/nsb/NSBFile.h"

namespace {

// CopyText
//   An owned copy of pcText into spText; null or empty leaves none.
void CopyText(std::unique_ptr<char[]>& spText, const char* pcText) {
    if (!pcText || pcText[0] == '\0') {
        spText.reset();
        return;
    }
    const std::size_t uiSize = std::strlen(pcText) + 1;
    spText = std::make_unique<char[]>(uiSize);
    std::memcpy(spText.get(), pcText, uiSize);
}

// The strings that name one program, as the pass record holds them.
struct ProgramNames {
    // References to the pass's own members, so a load writes straight into the pass, and names
    // read before a failure stay there.
    std::unique_ptr<char[]>& m_spFileDX9;
    std::unique_ptr<char[]>& m_spFileXenon;
    std::unique_ptr<char[]>& m_spEntryPoint;
    std::unique_ptr<char[]>& m_spTarget;
};

// SaveProgramNames
//   The current form: DX9 file, XENON file, entry point, shader target.
bool SaveProgramNames(NiBinaryStream& kStream, const char* pcFileDX9, const char* pcFileXenon,
                      const char* pcEntryPoint, const char* pcTarget) {
    return NSBWriteString(kStream, pcFileDX9) && NSBWriteString(kStream, pcFileXenon) &&
           NSBWriteString(kStream, pcEntryPoint) && NSBWriteString(kStream, pcTarget);
}

// LoadProgramNames
//   The form of the current version. The oldest files name one file for both platforms (a
//   pixel program has no entry point or target there); the middle versions carry two obsolete
//   platforms' files before the DX9 one and no XENON file.
bool LoadProgramNames(NiBinaryStream& kStream, const ProgramNames& kNames, bool bVertex) {
    // The version is not a parameter but state of the current read, so it has to be set before a
    // pass is loaded.
    const std::uint32_t uiVersion = NSBGetReadVersion();
    if (uiVersion >= NSBPass::VERSION_CURRENT_PROGRAM_NAMES) {
        return NSBReadString(kStream, kNames.m_spFileDX9) &&
               NSBReadString(kStream, kNames.m_spFileXenon) &&
               NSBReadString(kStream, kNames.m_spEntryPoint) &&
               NSBReadString(kStream, kNames.m_spTarget);
    }
    // The newest form was handled above, so what falls through both tests is the range of versions
    // in between.
    if (uiVersion <= NSBPass::VERSION_ONE_PROGRAM_NAME) {
        if (!NSBReadString(kStream, kNames.m_spFileDX9)) {
            return false;
        }
        // The one stored name serves both platforms, so it is copied and the pass looks as if both
        // had been given.
        CopyText(kNames.m_spFileXenon, kNames.m_spFileDX9.get());
        // Reading on for a pixel program would take the fields that follow it, starting with its
        // constant map, for strings.
        if (!bVertex) {
            return true;
        }
        return NSBReadString(kStream, kNames.m_spEntryPoint) &&
               NSBReadString(kStream, kNames.m_spTarget);
    }
    // The two obsolete names are read just to move the stream past them; the second read replaces
    // the first, and the buffer goes when the function returns.
    std::unique_ptr<char[]> spObsolete;
    return NSBReadString(kStream, spObsolete) && NSBReadString(kStream, spObsolete) &&
           NSBReadString(kStream, kNames.m_spFileDX9) &&
           NSBReadString(kStream, kNames.m_spEntryPoint) &&
           NSBReadString(kStream, kNames.m_spTarget);
}

} // namespace

// A lower bound for one pass record, fit for checking a pass count against the bytes left. The
// figures match one 4-byte word per field: the oldest form has ten (name, state flag, pixel file,
// pixel map flag, three vertex strings, vertex map flag, software flag, stage count), so 40. Four
// more strings per program give the sixteen words of 64, and the user data word makes 68.
std::uint32_t NSBPass::GetMinRecordBytes() {
    const std::uint32_t uiVersion = NSBGetReadVersion();
    if (uiVersion <= VERSION_ONE_PROGRAM_NAME) {
        return 40;
    }
    if (uiVersion < VERSION_USER_DATA) {
        return 64;
    }
    if (uiVersion < VERSION_CURRENT_PROGRAM_NAMES) {
        return 68;
    }
    return MIN_RECORD_BYTES;
}

NSBPass::NSBPass() = default;

NSBPass::~NSBPass() = default;

void NSBPass::SetName(const char* pcName) {
    CopyText(m_spName, pcName);
}

// Asking creates the group, but an empty one has no effect on setup: SetupRenderStates tests the
// state count as well as the pointer.
NSBStateGroup* NSBPass::GetRenderStateGroup() {
    if (!m_spRenderStateGroup) {
        m_spRenderStateGroup = std::make_unique<NSBStateGroup>();
    }
    return m_spRenderStateGroup.get();
}

NSBConstantMap* NSBPass::GetPixelConstantMap() {
    // The program kind is fixed when the map is made, and it has to fit the later use:
    // SetupShaderPass asks this map for its pixel form and the other for its vertex form.
    return NSBLazyConstantMap(m_spPixelConstantMap, NSBConstantMap::NSBCM_PROGRAM_PIXEL);
}

NSBConstantMap* NSBPass::GetVertexConstantMap() {
    return NSBLazyConstantMap(m_spVertexConstantMap, NSBConstantMap::NSBCM_PROGRAM_VERTEX);
}

void NSBPass::SetPixelShaderProgramFileXenon(const char* pcName) {
    CopyText(m_spPixelFileXenon, pcName);
}
void NSBPass::SetPixelShaderProgramFileDX9(const char* pcName) {
    CopyText(m_spPixelFileDX9, pcName);
}
void NSBPass::SetPixelShaderProgramEntryPoint(const char* pcEntryPoint) {
    CopyText(m_spPixelEntryPoint, pcEntryPoint);
}
void NSBPass::SetPixelShaderProgramShaderTarget(const char* pcTarget) {
    CopyText(m_spPixelTarget, pcTarget);
}
void NSBPass::SetVertexShaderProgramFileXenon(const char* pcName) {
    CopyText(m_spVertexFileXenon, pcName);
}
void NSBPass::SetVertexShaderProgramFileDX9(const char* pcName) {
    CopyText(m_spVertexFileDX9, pcName);
}
void NSBPass::SetVertexShaderProgramEntryPoint(const char* pcEntryPoint) {
    CopyText(m_spVertexEntryPoint, pcEntryPoint);
}
void NSBPass::SetVertexShaderProgramShaderTarget(const char* pcTarget) {
    CopyText(m_spVertexTarget, pcTarget);
}

NSBTextureStage* NSBPass::GetStage(std::uint32_t uiIndex, bool bCreate) {
    // A slot inside the array is returned as it is, whatever bCreate says.
    if (uiIndex < m_kStages.size()) {
        return m_kStages[uiIndex].get();
    }
    if (!bCreate) {
        return nullptr;
    }
    const std::size_t uiOldSize = m_kStages.size();
    // The index is widened before 1 is added, so that with a 64-bit size_t the largest index does
    // not wrap to a size of 0.
    m_kStages.resize(static_cast<std::size_t>(uiIndex) + 1);
    // The slots in between are filled too. With two stages held, asking for index 4 makes stages
    // 2, 3 and 4, each numbered like its slot.
    for (std::size_t ui = uiOldSize; ui < m_kStages.size(); ui++) {
        m_kStages[ui] = std::make_unique<NSBTextureStage>();
        m_kStages[ui]->SetStage(static_cast<std::uint32_t>(ui));
    }
    return m_kStages[uiIndex].get();
}

bool NSBPass::SaveBinary(NiBinaryStream& kStream) const {
    if (!NSBWriteString(kStream, m_spName.get())) {
        return false;
    }
    // The word announces whether a set follows, and LoadUserDefinedData reads one just for the
    // value 1. It is written even without a set, since the reader expects it from
    // VERSION_USER_DATA on.
    if (!NSBWriteU32(kStream, m_spUserDefinedDataSet ? 1 : 0) ||
        (m_spUserDefinedDataSet && !m_spUserDefinedDataSet->SaveBinary(kStream))) {
        return false;
    }
    // The order is the record's layout: states, pixel names and map, vertex names and map,
    // software flag. The || chain stops at the first failure, so nothing is written after a field
    // that failed.
    if (!NSBSaveOptionalStateGroup(kStream, m_spRenderStateGroup.get()) ||
        !SaveProgramNames(kStream, m_spPixelFileDX9.get(), m_spPixelFileXenon.get(),
                          m_spPixelEntryPoint.get(), m_spPixelTarget.get()) ||
        !NSBSaveOptionalConstantMap(kStream, m_spPixelConstantMap) ||
        !SaveProgramNames(kStream, m_spVertexFileDX9.get(), m_spVertexFileXenon.get(),
                          m_spVertexEntryPoint.get(), m_spVertexTarget.get()) ||
        !NSBSaveOptionalConstantMap(kStream, m_spVertexConstantMap) ||
        !NSBWriteU32(kStream, m_bSoftwareVP ? 1 : 0)) {
        return false;
    }
    return SaveStages(kStream);
}

bool NSBPass::SaveStages(NiBinaryStream& kStream) const {
    // The count goes before the stages, so the filled slots have to be counted in a pass of their
    // own. Empty slots leave no trace in the record: stages at slots 0 and 2 are written as two
    // records and loaded at slots 0 and 1.
    std::uint32_t uiCount = 0;
    for (const std::unique_ptr<NSBTextureStage>& spStage : m_kStages) {
        if (spStage) {
            uiCount++;
        }
    }
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const std::unique_ptr<NSBTextureStage>& spStage : m_kStages) {
        if (!spStage) {
            continue;
        }
        if (!spStage->SaveBinary(kStream)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

bool NSBPass::LoadBinary(NiBinaryStream& kStream) {
    if (!NSBReadString(kStream, m_spName)) {
        return false;
    }
    // Older records have no such word; reading it there would shift every later field by one.
    if (NSBGetReadVersion() >= VERSION_USER_DATA && !LoadUserDefinedData(kStream)) {
        return false;
    }
    // The pairs differ just in the members they refer to. The last argument of LoadProgramNames
    // tells the two programs apart, which matters for the oldest form.
    const ProgramNames kPixel = {m_spPixelFileDX9, m_spPixelFileXenon, m_spPixelEntryPoint,
                                 m_spPixelTarget};
    const ProgramNames kVertex = {m_spVertexFileDX9, m_spVertexFileXenon, m_spVertexEntryPoint,
                                  m_spVertexTarget};
    std::uint32_t uiSoftwareVP = 0;
    if (!NSBLoadOptionalStateGroup(kStream, m_spRenderStateGroup) ||
        !LoadProgramNames(kStream, kPixel, false) ||
        !NSBLoadOptionalConstantMap(kStream, m_spPixelConstantMap) ||
        !LoadProgramNames(kStream, kVertex, true) ||
        !NSBLoadOptionalConstantMap(kStream, m_spVertexConstantMap) ||
        !NSBReadU32(kStream, uiSoftwareVP)) {
        return false;
    }
    m_bSoftwareVP = uiSoftwareVP != 0;
    return LoadStages(kStream);
}

bool NSBPass::LoadUserDefinedData(NiBinaryStream& kStream) {
    std::uint32_t uiHasData = 0;
    if (!NSBReadU32(kStream, uiHasData)) {
        return false;
    }
    // Any value but 1 counts as no data; nothing more is read and the set the pass holds stays as
    // it was.
    if (uiHasData != 1) {
        return true;
    }
    // The set is loaded into a local smart pointer first, so a failed load frees it and the pass
    // never gets a half-read set.
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    if (!spSet->LoadBinary(kStream)) {
        return false;
    }
    m_spUserDefinedDataSet = spSet;
    return true;
}

// LoadStages
//   The count is held against the smallest stage record of the version before anything is
//   made for it.
bool NSBPass::LoadStages(NiBinaryStream& kStream) {
    // Stage records are shorter before VERSION_OBJECT_TEXTURE_FLAGS. Using the newer size for an
    // old file could reject a valid count near the end of the stream.
    const std::uint32_t uiMinBytes =
        NSBGetReadVersion() >= NSBTextureStage::VERSION_OBJECT_TEXTURE_FLAGS
            ? NSBTextureStage::MIN_RECORD_BYTES
            : NSBTextureStage::MIN_RECORD_BYTES_OLD;
    std::uint32_t uiCount = 0;
    if (!NSBReadCount(kStream, uiCount, uiMinBytes)) {
        return false;
    }
    // Loading replaces the stages held before, and the new ones take slots 0, 1, 2 and so on in
    // the order read. If a record fails, the stages before it stay.
    m_kStages.clear();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spStage = std::make_unique<NSBTextureStage>();
        if (!spStage->LoadBinary(kStream)) {
            return false;
        }
        m_kStages.push_back(std::move(spStage));
    }
    return true;
}

bool NSBPass::SetupShaderPass(NiD3DPass& kPass, NiShaderInfo* pkShaderDesc) const {
    // Comes first because it can fail: when it does, the renderer pass has not been changed yet.
    if (!SetupRenderStates(kPass)) {
        return false;
    }
    NiDX9Renderer* pkRenderer = NiD3DPass::GetRenderer();
    // Null is passed on purpose when there is no map, so a renderer pass used before does not keep
    // its old one.
    kPass.SetPixelConstantMap(m_spPixelConstantMap
                                  ? m_spPixelConstantMap->GetD3DSCM_Pixel(pkRenderer, pkShaderDesc)
                                  : nullptr);
    kPass.SetVertexConstantMap(
        m_spVertexConstantMap ? m_spVertexConstantMap->GetD3DSCM_Vertex(pkRenderer, pkShaderDesc)
                              : nullptr);
    // Only the DX9 programs are used here.
    kPass.SetPixelShaderProgramFileName(m_spPixelFileDX9.get());
    kPass.SetPixelShaderProgramEntryPoint(m_spPixelEntryPoint.get());
    kPass.SetPixelShaderProgramShaderTarget(m_spPixelTarget.get());
    kPass.SetVertexShaderProgramFileName(m_spVertexFileDX9.get());
    kPass.SetVertexShaderProgramEntryPoint(m_spVertexEntryPoint.get());
    kPass.SetVertexShaderProgramShaderTarget(m_spVertexTarget.get());
    kPass.SetSoftwareVertexProcessing(m_bSoftwareVP);
    return SetupStages(kPass);
}

// SetupRenderStates
//   A group of the pool filled from the pass's states, or none for a pass without any; the
//   group the renderer pass held before goes back.
bool NSBPass::SetupRenderStates(NiD3DPass& kPass) const {
    NiD3DRenderStateGroup* pkGroup = nullptr;
    // A group without states takes none from the pool; the renderer pass then gets null.
    if (m_spRenderStateGroup && m_spRenderStateGroup->GetStateCount() > 0) {
        pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
        if (!pkGroup) {
            return false;
        }
        if (!m_spRenderStateGroup->SetupRenderStateGroup(*pkGroup)) {
            // Nobody else knows the group yet, so without this release a failed fill would lose it
            // to the pool.
            NiD3DRenderStateGroup::ReleaseGroup(pkGroup);
            return false;
        }
    }
    NiD3DRenderStateGroup* pkHeld = kPass.GetRenderStateGroup();
    // The old group is given back only after the new one is complete, so a failure above leaves
    // the renderer pass with the group it had. The comparison keeps a group that is about to be
    // set from being returned to the pool.
    if (pkHeld && pkHeld != pkGroup) {
        NiD3DRenderStateGroup::ReleaseGroup(pkHeld);
    }
    kPass.SetRenderStateGroup(pkGroup);
    return true;
}

// SetupStages
//   One renderer stage per non-empty slot, the renderer pass's own stage at that slot filled
//   again when it has one.
bool NSBPass::SetupStages(NiD3DPass& kPass) const {
    // Checked before any stage is touched. The count is the array's size with empty slots
    // included, because the slot number is the renderer's stage number: with a limit of 8, a stage
    // at slot 8 fails even if lower slots are empty.
    if (GetStageCount() > NiD3DTextureStage::GetMaxTextureBlendStages()) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < GetStageCount(); ui++) {
        const NSBTextureStage* pkStage = m_kStages[ui].get();
        if (!pkStage) {
            continue;
        }
        // A stage already there is filled again instead of being replaced, so anyone else holding
        // it sees the new settings.
        NiD3DTextureStagePtr spD3DStage = kPass.GetStage(ui);
        if (!spD3DStage) {
            spD3DStage = NiD3DTextureStage::CreateNewStage();
            if (!spD3DStage) {
                return false;
            }
        }
        if (!pkStage->SetupD3DTextureStage(*spD3DStage)) {
            return false;
        }
        // Set after the fill, so a newly made stage reaches the renderer pass just when its setup
        // worked. Stages set in earlier rounds stay when a later one fails.
        kPass.SetStage(ui, spD3DStage);
    }
    return true;
}
