/*
 * Turns a compiled effect into parameters and technique sets, and keeps those while the effect
 * itself comes and goes with the device. SetEffect drives this: the first effect is parsed, and an
 * effect made for a device is then linked, which fetches its handles. ReleaseEffect undoes the
 * loading but not the parsing, and m_bLoaded and m_bParsed keep the two apart. ReloadEffect goes
 * through NiD3DXEffectFactory, which calls SetEffect again when a compile is needed. The
 * first/next walks store their position in the object, so two walks over the sets cannot be
 * interleaved.
 */
#include "engine/shaders/effect/NiD3DXEffectFile.h"

#include <cstring>

#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"

namespace {

// DeviceEffectOf
//   The effect as a device effect (one reference for the caller); empty for an effect
//   compiler.
d3d9::ComRef<ID3DXEffect> DeviceEffectOf(ID3DXBaseEffect* pkEffect) {
    // QueryInterface adds a reference, which the returned ComRef lets go. An effect compiler does
    // not offer IID_ID3DXEffect, so for it the call fails and spEffect stays empty.
    d3d9::ComRef<ID3DXEffect> spEffect;
    if (pkEffect) {
        pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(spEffect.Out()));
    }
    return spEffect;
}

// ForEachTechnique
//   Calls fnVisit (technique) for every technique of every set of the map.
template <class TMAP, class TVISIT>
void ForEachTechnique(const TMAP& kSets, TVISIT&& fnVisit) {
    typename TMAP::Position kPos = kSets.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiD3DXEffectTechniqueSetPtr spSet;
        kSets.GetNext(kPos, pcName, spSet);
        if (!spSet) {
            continue;
        }
        for (std::uint32_t ui = 0; ui < spSet->GetTechniqueArraySize(); ui++) {
            // The array size counts places, and a place may hold null, so each is tested.
            if (NiD3DXEffectTechnique* pkTechnique = spSet->GetTechnique(ui)) {
                fnVisit(*pkTechnique);
            }
        }
    }
}

} // namespace

NiD3DXEffectFile::NiD3DXEffectFile()
    : m_spAttributeTable(std::make_unique<NiD3DXEffectAttributeTable>()) {}

NiD3DXEffectFile::~NiD3DXEffectFile() {
    NiD3DUtility::Log("Killing NiD3DXEffectFile %s\n", m_pcName ? m_pcName.get() : "");
    NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
    // Another file may have been registered under the same name, so the entry goes only when it is
    // this object. This has to happen while m_pcName stands, as the map uses that text as its key.
    if (pkFactory && m_pcName && pkFactory->FindEffectFile(m_pcName.get()) == this) {
        pkFactory->RemoveEffectFile(m_pcName.get());
    }
    // ReleaseEffect walks the sets and parameters, and the techniques were given pointers to those
    // parameters, so both steps come before the deletes below. Techniques are reference-counted
    // and may outlive this file, hence the detaching.
    ReleaseEffect();
    ForEachTechnique(m_kTechniqueSets,
                     [](NiD3DXEffectTechnique& kTechnique) { kTechnique.DetachFromFile(); });
    m_pcName.reset();

    m_kSetPos = nullptr;
    m_pkCurrentSet = nullptr;
    m_kParameterPos = nullptr;
    while (!m_kParameters.IsEmpty()) {
        delete m_kParameters.RemoveHead();
    }
    m_spAttributeTable.reset();
    m_kTechniqueSets.RemoveAll();
}

void NiD3DXEffectFile::SetName(const char* pcName) {
    if (!pcName) {
        m_pcName.reset();
        return;
    }
    const std::size_t uiLength = std::strlen(pcName);
    // The copy is complete before the old text is freed, so passing in GetName() works.
    std::unique_ptr<char[]> pcCopy(new char[uiLength + 1]);
    std::memcpy(pcCopy.get(), pcName, uiLength + 1);
    m_pcName = std::move(pcCopy);
}

bool NiD3DXEffectFile::SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice) {
    // False here means no change and not a failure; null while no effect is held ends here too.
    if (pkEffect == m_spEffect.Get()) {
        return false;
    }
    m_spEffect.Reset();
    // Cleared before the parse, so a failed read leaves the file unloaded, which LoadEffectFile
    // tests for.
    m_bLoaded = false;

    m_spEffect = pkEffect;
    if (!ParseEffect()) {
        return false;
    }
    if (!pkDevice) {
        return true;
    }
    // Set before the call, because LinkHandles turns away a file that is not loaded.
    m_bLoaded = true;
    return LinkHandles();
}

bool NiD3DXEffectFile::ParseEffect() {
    // Only the first effect is read. After a recompile the parameters and sets are still those of
    // that first read, so a technique added to the .fx in between does not appear.
    if (!m_spEffect || m_bParsed) {
        return true;
    }
    std::uint32_t uiParameters = 0;
    std::uint32_t uiTechniques = 0;
    if (!NiD3DXEffectParser::GetEffectDesc(m_spEffect, uiParameters, uiTechniques)) {
        return false;
    }
    NiD3DXEffectParser::ResetIndices();

    for (std::uint32_t ui = 0; ui < uiParameters; ui++) {
        NiD3DXEffectParameterDesc* pkDesc = NiD3DXEffectParser::GetParameterDesc(m_spEffect, ui);
        if (!pkDesc) {
            continue;
        }
        auto* pkParameter = new NiD3DXEffectParameter;
        if (pkParameter->Initialize(pkDesc, m_spAttributeTable.get())) {
            m_kParameters.AddTail(pkParameter);
        } else {
            delete pkParameter;
        }
    }

    // Techniques come after the parameters because AddTechnique matches each one against
    // m_kParameters.
    for (std::uint32_t ui = 0; ui < uiTechniques; ui++) {
        NiD3DXEffectTechniqueDesc* pkDesc = NiD3DXEffectParser::GetTechniqueDesc(m_spEffect, ui);
        if (!pkDesc) {
            continue;
        }
        // The smart pointer keeps the technique alive until a set holds it. SetFile stores the way
        // back to this file, which the destructor undoes with DetachFromFile.
        NiD3DXEffectTechniquePtr spTechnique = new NiD3DXEffectTechnique;
        spTechnique->Initialize(pkDesc);
        spTechnique->SetFile(this);
        AddTechnique(spTechnique);
    }

    // Which parameters are unread is known only once all techniques are in: of 5 parameters with 3
    // read by some technique, 2 are deleted. GetNext moves kPos on before kThis is removed, so the
    // walk does not step from a removed node.
    ParameterList::Position kPos = m_kParameters.GetHeadPos();
    while (kPos) {
        ParameterList::Position kThis = kPos;
        NiD3DXEffectParameter* pkParameter = m_kParameters.GetNext(kPos);
        if (!pkParameter->GetUsed()) {
            m_kParameters.RemovePos(kThis);
            delete pkParameter;
        }
    }

    // Set last, so that after a failed GetEffectDesc the next effect is parsed again.
    m_bParsed = true;
    return true;
}

void NiD3DXEffectFile::AddTechnique(NiD3DXEffectTechnique* pkTechnique) {
    if (!pkTechnique) {
        return;
    }
    for (ParameterList::Position kPos = m_kParameters.GetHeadPos(); kPos;) {
        NiD3DXEffectParameter* pkParameter = m_kParameters.GetNext(kPos);
        // This asks the effect itself, so it must still be held. A parameter read by several
        // techniques is one object they share; the file keeps ownership and deletes it.
        if (NiD3DXEffectParser::IsParameterUsed(m_spEffect, pkParameter->GetName(),
                                                pkTechnique->GetName())) {
            pkParameter->SetUsed(true);
            pkTechnique->AddParameter(pkParameter);
        }
    }

    // Techniques "T0" and "T1" with the shader name "Water" both go into the set "Water"; a
    // technique "Glow" without a shader name goes into the set "Glow".
    const char* pcName =
        pkTechnique->GetShaderName() ? pkTechnique->GetShaderName() : pkTechnique->GetName();
    NiD3DXEffectTechniqueSetPtr spSet;
    if (!m_kTechniqueSets.GetAt(pcName, spSet) || !spSet) {
        spSet = new NiD3DXEffectTechniqueSet;
        spSet->SetName(pcName);
        m_kTechniqueSets.SetAt(pcName, spSet);
    }
    spSet->AddTechnique(pkTechnique);
}

bool NiD3DXEffectFile::LinkHandles() {
    if (!m_spEffect || !m_bLoaded) {
        return false;
    }
    // D3DX handles belong to the effect they came from, so after each recompile they have to be
    // fetched again. An effect compiler yields no device effect and ends here.
    d3d9::ComRef<ID3DXEffect> spEffect = DeviceEffectOf(m_spEffect);
    if (!spEffect) {
        return false;
    }
    for (ParameterList::Position kPos = m_kParameters.GetHeadPos(); kPos;) {
        m_kParameters.GetNext(kPos)->LinkHandle(spEffect);
    }
    ForEachTechnique(m_kTechniqueSets, [&spEffect](NiD3DXEffectTechnique& kTechnique) {
        kTechnique.LinkHandle(spEffect);
    });
    return true;
}

void NiD3DXEffectFile::ReleaseEffect() {
    if (!m_spEffect) {
        return;
    }
    // The state manager is detached while the effect can still be reached, since others may hold
    // references that keep the effect alive after this. The temporary reference ends with the
    // inner block, before the Reset below.
    if (m_bLoaded) {
        if (d3d9::ComRef<ID3DXEffect> spEffect = DeviceEffectOf(m_spEffect)) {
            spEffect->SetStateManager(nullptr);
        }
    }
    m_spEffect.Reset();
    m_bLoaded = false;

    SetMap::Position kPos = m_kTechniqueSets.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiD3DXEffectTechniqueSetPtr spSet;
        m_kTechniqueSets.GetNext(kPos, pcName, spSet);
        if (spSet) {
            spSet->ReleaseEffect();
        }
    }
    for (ParameterList::Position kParameter = m_kParameters.GetHeadPos(); kParameter;) {
        m_kParameters.GetNext(kParameter)->ReleaseTexture();
    }
}

void NiD3DXEffectFile::OnLostDevice() {
    if (!m_spEffect || !m_bLoaded) {
        return;
    }
    // D3DX needs this notice before the device is reset, so that the effect lets go of resources
    // that would make the reset fail; OnResetDevice follows once the device is back.
    if (d3d9::ComRef<ID3DXEffect> spEffect = DeviceEffectOf(m_spEffect)) {
        spEffect->OnLostDevice();
    }
}

void NiD3DXEffectFile::OnResetDevice() {
    if (!m_spEffect || !m_bLoaded) {
        return;
    }
    if (d3d9::ComRef<ID3DXEffect> spEffect = DeviceEffectOf(m_spEffect)) {
        spEffect->OnResetDevice();
    }
}

// With the renderer unchanged and the effect loaded, this costs a map lookup and a relink. A
// renderer with another device makes SetRenderer drop the effects of all known files; this one is
// compiled again now, the others at their next load. With a null renderer nothing is compiled.
void NiD3DXEffectFile::ReloadEffect(NiDX9Renderer* pkRenderer) {
    NiD3DXEffectFactory::GetFactory(true);
    NiD3DXEffectFactory::SetRenderer(pkRenderer);
    NiD3DXEffectFactory::LoadEffectFile(m_pcName.get());
    LinkHandles();
}

NiD3DXEffectShader* NiD3DXEffectFile::GetShader(NiDX9Renderer* pkRenderer, const char* pcName,
                                                std::uint32_t uiImplementation) {
    ReloadEffect(pkRenderer);
    NiD3DXEffectTechniqueSet* pkSet = GetTechniqueSet(pcName);
    return pkSet ? pkSet->GetShader(pkRenderer, uiImplementation) : nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetTechniqueSet(const char* pcName) const {
    NiD3DXEffectTechniqueSetPtr spSet;
    if (!pcName || !m_kTechniqueSets.GetAt(pcName, spSet)) {
        return nullptr;
    }
    // The plain pointer outlives the local spSet because the map holds its own reference; it is
    // good for as long as the set stays in the map.
    return spSet;
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetTechnique(const char* pcSetName,
                                                      std::uint32_t uiImplementation) {
    NiD3DXEffectTechniqueSet* pkSet = GetTechniqueSet(pcSetName);
    if (!pkSet || uiImplementation >= pkSet->GetTechniqueArraySize()) {
        return nullptr;
    }
    return pkSet->GetTechnique(uiImplementation);
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::NextSet() {
    // GetNext leaves m_kSetPos on the set after the one returned, which is why the technique walk
    // keeps its current set in m_pkCurrentSet.
    while (m_kSetPos) {
        const char* pcName = nullptr;
        NiD3DXEffectTechniqueSetPtr spSet;
        m_kTechniqueSets.GetNext(m_kSetPos, pcName, spSet);
        if (spSet) {
            return spSet;
        }
    }
    return nullptr;
}

NiShaderInfo* NiD3DXEffectFile::GetFirstShaderDesc() {
    // Restarting here also moves the position a technique walk relies on, so that walk would go on
    // from the wrong set.
    m_kSetPos = m_kTechniqueSets.GetFirstPos();
    return GetNextShaderDesc();
}

NiShaderInfo* NiD3DXEffectFile::GetNextShaderDesc() {
    NiD3DXEffectTechniqueSet* pkSet = NextSet();
    return pkSet ? pkSet->GetShaderDesc(m_spAttributeTable.get()) : nullptr;
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetFirstTechnique() {
    m_kSetPos = m_kTechniqueSets.GetFirstPos();
    m_pkCurrentSet = NextSet();
    m_uiTechniqueIndex = 0;
    return GetNextTechnique();
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetNextTechnique() {
    // With set A of 2 techniques and set B of 1, the calls give A0, A1, then the index 2 reaches
    // A's size, B is fetched with index 0 and gives B0, and the next call finds no set and returns
    // null. Empty places and empty sets are passed over.
    while (m_pkCurrentSet) {
        while (m_uiTechniqueIndex < m_pkCurrentSet->GetTechniqueArraySize()) {
            NiD3DXEffectTechnique* pkTechnique = m_pkCurrentSet->GetTechnique(m_uiTechniqueIndex++);
            if (pkTechnique) {
                return pkTechnique;
            }
        }
        m_pkCurrentSet = NextSet();
        m_uiTechniqueIndex = 0;
    }
    return nullptr;
}

NiD3DXEffectParameter* NiD3DXEffectFile::GetFirstParameter() {
    m_kParameterPos = m_kParameters.GetHeadPos();
    return GetNextParameter();
}

NiD3DXEffectParameter* NiD3DXEffectFile::GetNextParameter() {
    // The position moves on before the parameter is returned. Past the last one it is null, so
    // further calls keep answering null.
    return m_kParameterPos ? m_kParameters.GetNext(m_kParameterPos) : nullptr;
}
