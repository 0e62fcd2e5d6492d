/*
 * Holds one implementation of a binary shader, moves it to and from its file record, and
 * configures a NiBinaryShader from it. Optional parts are made on first request, and their
 * presence decides what is written and what the shader receives. Loading runs in the order of
 * saving, with version gates for words that older files lack. Set-up then hands over requirements,
 * constant maps, render states and passes, and needs the shader's renderer to be in place for the
 * constant maps.
 */
#include "engine/shaders/nsb/NSBImplementation.h"

#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBinaryStream.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NiBinaryShader.h"

namespace {

// CopyText
//   An owned copy of the text; none for null or empty.
void CopyText(std::unique_ptr<char[]>& spText, const char* pcText) {
    // Empty text is stored as null, so a test such as the one for m_spPackingDef in SetupPasses
    // treats an empty name like a missing one.
    if (!pcText || pcText[0] == '\0') {
        spText.reset();
        return;
    }
    const std::size_t uiSize = std::strlen(pcText) + 1;
    spText = std::make_unique<char[]>(uiSize);
    std::memcpy(spText.get(), pcText, uiSize);
}

// The words of a flag.
std::uint32_t FlagWord(bool bFlag) {
    return bFlag ? 1 : 0;
}

} // namespace

NSBImplementation::NSBImplementation() {
    m_kPasses.reserve(PASS_CAPACITY);
}

NSBImplementation::~NSBImplementation() = default;

// Gives the least space a record can take in the version being read, counting each string as its
// length word alone. The nine ungated words make 9 * 4 = 36 bytes, and a version that passes all
// three gates gives 48. A gate added to LoadHead or LoadBinary needs its counterpart here; a
// result that is too large would make a count check refuse valid files.
std::uint32_t NSBImplementation::MinRecordBytes() {
    // Name, description, index, has requirements, packing definition name, the three presence
    // words and the pass count; then each gated word.
    const std::uint32_t uiVersion = NSBGetReadVersion();
    std::uint32_t uiBytes = 36;
    if (uiVersion >= VERSION_CLASS_NAME) {
        uiBytes += 4;
    }
    if (uiVersion >= VERSION_USER_DATA) {
        uiBytes += 4;
    }
    if (uiVersion >= VERSION_SOFTWARE_VP) {
        uiBytes += 4;
    }
    return uiBytes;
}

void NSBImplementation::SetName(const char* pcName) {
    CopyText(m_spName, pcName);
}

void NSBImplementation::SetDesc(const char* pcDesc) {
    CopyText(m_spDesc, pcDesc);
}

void NSBImplementation::SetClassName(const char* pcClassName) {
    CopyText(m_spClassName, pcClassName);
}

void NSBImplementation::SetPackingDef(const char* pcPackingDef) {
    CopyText(m_spPackingDef, pcPackingDef);
}

// Asking is enough to create the block, after which SaveHead writes it as present. Code that only
// wants to know whether requirements exist must test the member instead.
NSBRequirements* NSBImplementation::GetRequirements() {
    if (!m_spRequirements) {
        m_spRequirements = std::make_unique<NSBRequirements>();
    }
    return m_spRequirements.get();
}

NSBStateGroup* NSBImplementation::GetRenderStateGroup() {
    if (!m_spRenderStateGroup) {
        m_spRenderStateGroup = std::make_unique<NSBStateGroup>();
    }
    return m_spRenderStateGroup.get();
}

NSBConstantMap* NSBImplementation::GetPixelConstantMap() {
    return NSBLazyConstantMap(m_spPixelConstantMap, NSBConstantMap::NSBCM_PROGRAM_PIXEL);
}

NSBConstantMap* NSBImplementation::GetVertexConstantMap() {
    return NSBLazyConstantMap(m_spVertexConstantMap, NSBConstantMap::NSBCM_PROGRAM_VERTEX);
}

std::uint32_t NSBImplementation::GetNonEmptyPassCount() const {
    std::uint32_t uiCount = 0;
    for (const std::unique_ptr<NSBPass>& spPass : m_kPasses) {
        if (spPass) {
            uiCount++;
        }
    }
    return uiCount;
}

// A created pass may leave gaps: with three passes held, asking for index 5 makes the size 6 and
// leaves slots 3 and 4 null. Code that walks m_kPasses therefore has to skip null slots. Returned
// pointers survive later growth, since the array moves only the owning pointers and not the
// passes.
NSBPass* NSBImplementation::GetPass(std::uint32_t uiIndex, bool bCreate) {
    if (uiIndex < m_kPasses.size() && m_kPasses[uiIndex]) {
        return m_kPasses[uiIndex].get();
    }
    if (!bCreate) {
        return nullptr;
    }
    if (uiIndex >= m_kPasses.size()) {
        // The used size becomes index + 1 (the array's growth of 1 past the index).
        m_kPasses.resize(static_cast<std::size_t>(uiIndex) + PASS_GROW_BY);
    }
    m_kPasses[uiIndex] = std::make_unique<NSBPass>();
    return m_kPasses[uiIndex].get();
}

// The order of these calls is the record layout and must match LoadBinary. Class name, user data
// word and software flag are written without a gate, because saving uses the newest form.
bool NSBImplementation::SaveBinary(NiBinaryStream& kStream) const {
    return SaveHead(kStream) && NSBWriteString(kStream, m_spPackingDef.get()) &&
           NSBSaveOptionalStateGroup(kStream, m_spRenderStateGroup.get()) &&
           NSBSaveOptionalConstantMap(kStream, m_spPixelConstantMap) &&
           NSBSaveOptionalConstantMap(kStream, m_spVertexConstantMap) && SavePasses(kStream) &&
           NSBWriteU32(kStream, FlagWord(m_bSoftwareVP));
}

bool NSBImplementation::SaveHead(NiBinaryStream& kStream) const {
    if (!NSBWriteString(kStream, m_spName.get()) || !NSBWriteString(kStream, m_spDesc.get()) ||
        !NSBWriteString(kStream, m_spClassName.get()) || !NSBWriteU32(kStream, m_uiIndex)) {
        return false;
    }
    if (!NSBWriteU32(kStream, FlagWord(m_spRequirements != nullptr)) ||
        (m_spRequirements && !m_spRequirements->SaveBinary(kStream))) {
        return false;
    }
    if (!NSBWriteU32(kStream, FlagWord(m_spUserDefinedDataSet != nullptr))) {
        return false;
    }
    return !m_spUserDefinedDataSet || m_spUserDefinedDataSet->SaveBinary(kStream);
}

// Empty slots are not recorded, so passes held at indices 0 and 2 come back from a load at 0 and
// 1.
bool NSBImplementation::SavePasses(NiBinaryStream& kStream) const {
    const std::uint32_t uiCount = GetNonEmptyPassCount();
    if (!NSBWriteU32(kStream, uiCount)) {
        return false;
    }
    std::uint32_t uiWritten = 0;
    for (const std::unique_ptr<NSBPass>& spPass : m_kPasses) {
        if (!spPass) {
            continue;
        }
        if (!spPass->SaveBinary(kStream)) {
            return false;
        }
        uiWritten++;
    }
    return uiWritten == uiCount;
}

// Meant for a newly made object: a presence word of 0 leaves the matching member as it was, and a
// failure keeps whatever had been read up to that point.
bool NSBImplementation::LoadBinary(NiBinaryStream& kStream) {
    if (!LoadHead(kStream) || !NSBReadString(kStream, m_spPackingDef) ||
        !NSBLoadOptionalStateGroup(kStream, m_spRenderStateGroup) ||
        !NSBLoadOptionalConstantMap(kStream, m_spPixelConstantMap) ||
        !NSBLoadOptionalConstantMap(kStream, m_spVertexConstantMap) || !LoadPasses(kStream)) {
        return false;
    }
    // Files from before the gate carry no such word, so the flag is cleared first and does not
    // keep an earlier value.
    m_bSoftwareVP = false;
    if (NSBGetReadVersion() >= VERSION_SOFTWARE_VP) {
        std::uint32_t uiSoftwareVP = 0;
        if (!NSBReadU32(kStream, uiSoftwareVP)) {
            return false;
        }
        m_bSoftwareVP = uiSoftwareVP != 0;
    }
    return true;
}

bool NSBImplementation::LoadHead(NiBinaryStream& kStream) {
    const std::uint32_t uiVersion = NSBGetReadVersion();
    if (!NSBReadString(kStream, m_spName) || !NSBReadString(kStream, m_spDesc)) {
        return false;
    }
    if (uiVersion >= VERSION_CLASS_NAME && !NSBReadString(kStream, m_spClassName)) {
        return false;
    }
    std::uint32_t uiHasRequirements = 0;
    if (!NSBReadU32(kStream, m_uiIndex) || !NSBReadU32(kStream, uiHasRequirements)) {
        return false;
    }
    if (uiHasRequirements != 0 && !GetRequirements()->LoadBinary(kStream)) {
        return false;
    }
    // The user data word is the last item of the head, so an older file has nothing more to read
    // here.
    if (uiVersion < VERSION_USER_DATA) {
        return true;
    }
    std::uint32_t uiHasUserData = 0;
    if (!NSBReadU32(kStream, uiHasUserData)) {
        return false;
    }
    if (uiHasUserData != 0) {
        m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
        if (!m_spUserDefinedDataSet->LoadBinary(kStream)) {
            return false;
        }
    }
    return true;
}

bool NSBImplementation::LoadPasses(NiBinaryStream& kStream) {
    std::uint32_t uiCount = 0;
    // The count is checked against the bytes left before it sizes the array, so a damaged count
    // cannot cause a huge allocation.
    if (!NSBReadCount(kStream, uiCount, NSBPass::GetMinRecordBytes())) {
        return false;
    }
    m_kPasses.clear();
    // All slots start null and are filled one by one; after a failed pass the rest stay null,
    // which the other methods skip.
    m_kPasses.resize(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        auto spPass = std::make_unique<NSBPass>();
        if (!spPass->LoadBinary(kStream)) {
            return false;
        }
        // A pass that wants software vertex processing raises the requirement for the whole
        // implementation, but only where a requirements block was read. This relies on LoadHead
        // having run before the passes.
        if (spPass->GetSoftwareVertexProcessing() && m_spRequirements) {
            m_spRequirements->SetSoftwareVPRequired(true);
        }
        m_kPasses[ui] = std::move(spPass);
    }
    return true;
}

// The first two steps report no failure, and what they set stays on the shader even when render
// states or passes then fail.
bool NSBImplementation::SetupNiBinaryShader(NiBinaryShader& kShader, NiShaderInfo* pkShaderDesc) {
    SetupRequirements(kShader);
    SetupConstantMaps(kShader, pkShaderDesc);
    return SetupRenderStates(kShader) && SetupPasses(kShader, pkShaderDesc);
}

void NSBImplementation::SetupRequirements(NiBinaryShader& kShader) const {
    // Without a requirements block the defaults are still written, so a shader that was set up
    // before does not keep its old values.
    const NSBRequirements kNone;
    const NSBRequirements& kRequirements = m_spRequirements ? *m_spRequirements : kNone;
    kShader.SetUsesNiRenderState(kRequirements.UsesNiRenderState());
    kShader.SetUsesNiLightState(kRequirements.UsesNiLightState());
    kShader.SetBonesPerPartition(kRequirements.GetBonesPerPartition());
    kShader.SetBinormalTangentMethod(kRequirements.GetBinormalTangentMethod());
    kShader.SetBoneMatrixRegisters(kRequirements.GetBoneMatrixRegisters());
    kShader.SetBoneCalcMethod(kRequirements.GetBoneCalcMethod());
}

void NSBImplementation::SetupConstantMaps(NiBinaryShader& kShader,
                                          NiShaderInfo* pkShaderDesc) const {
    NiDX9Renderer* pkRenderer = kShader.GetD3DRenderer();
    // Null is passed on when there is no stored map, which replaces a map left by an earlier
    // set-up.
    kShader.SetPixelConstantMap(
        m_spPixelConstantMap ? m_spPixelConstantMap->GetD3DSCM_Pixel(pkRenderer, pkShaderDesc)
                             : nullptr);
    kShader.SetVertexConstantMap(
        m_spVertexConstantMap ? m_spVertexConstantMap->GetD3DSCM_Vertex(pkRenderer, pkShaderDesc)
                              : nullptr);
}

bool NSBImplementation::SetupRenderStates(NiBinaryShader& kShader) const {
    NiD3DRenderStateGroup* pkGroup = nullptr;
    // A group that was created on request but never given a state counts as none, and the shader
    // then gets a null group.
    if (m_spRenderStateGroup && m_spRenderStateGroup->GetStateCount() > 0) {
        pkGroup = new NiD3DRenderStateGroup;
        if (!m_spRenderStateGroup->SetupRenderStateGroup(*pkGroup)) {
            // The new group is still owned here, so it is deleted by hand; the shader has not been
            // touched yet and keeps the group it had.
            delete pkGroup;
            return false;
        }
    }
    // The shader owns its group; one held from an earlier set-up goes.
    NiD3DRenderStateGroup* pkHeld = kShader.GetRenderStateGroup();
    if (pkHeld && pkHeld != pkGroup) {
        NiD3DRenderStateGroup::ReleaseGroup(pkHeld);
    }
    kShader.SetRenderStateGroup(pkGroup);
    return true;
}

bool NSBImplementation::SetupPasses(NiBinaryShader& kShader, NiShaderInfo* pkShaderDesc) {
    // Counts only the passes that exist, so the shader's passes are numbered without gaps: stored
    // slots 0 and 2 become passes 0 and 1.
    std::uint32_t uiPass = 0;
    for (const std::unique_ptr<NSBPass>& spPass : m_kPasses) {
        if (!spPass) {
            continue;
        }
        // A vertex program cannot be used without a packing definition, so set-up stops here with
        // a report; passes inserted before this one remain in the shader.
        if (spPass->HasVertexProgram() && !m_spPackingDef) {
            NiShaderFactory::ReportError(
                1, false,
                "* ERROR: NSBImplementation::SetupNiBinaryShader\n"
                "    Failed to find packing definition for implementation that uses vertex "
                "shaders.\n"
                "    Shader %s, implementation %s\n",
                kShader.GetName() ? kShader.GetName() : "", m_spName ? m_spName.get() : "");
            return false;
        }
        // The implementation's flag can only switch the pass flag on; a pass that set it for
        // itself keeps it. It is applied before SetupShaderPass so that it is in place when the
        // renderer pass is filled, and it stays set on the stored pass afterwards.
        if (m_bSoftwareVP) {
            spPass->SetSoftwareVertexProcessing(true);
        }
        NiD3DPassPtr spD3DPass = new NiD3DPass;
        if (!spPass->SetupShaderPass(*spD3DPass, pkShaderDesc)) {
            return false;
        }
        kShader.InsertPass(uiPass, spD3DPass);
        uiPass++;
    }
    return true;
}
