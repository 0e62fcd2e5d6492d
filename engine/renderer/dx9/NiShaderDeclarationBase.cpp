/*
 * Allocates a two-level table of vertex-declaration entries, one array per stream, and gives
 * bounds-checked access to it. The constructor reports no failure: it leaves null pointers, which
 * IsAllocated looks for afterwards. The lookups test only the counts, so IsAllocated must hold
 * before an in-range lookup.
 */
#include "engine/renderer/dx9/NiShaderDeclarationBase.h"

#include <new>

#include "engine/renderer/dx9/NiDX9Renderer.h"

// A null renderer leaves the manager and device null too.
NiShaderDeclarationBase::NiShaderDeclarationBase(NiDX9Renderer* pkRenderer,
                                                 std::uint32_t uiEntriesPerStream,
                                                 std::uint32_t uiStreamCount)
    : m_pkRenderer(pkRenderer), m_pkVBManager(pkRenderer ? pkRenderer->GetVBManager() : nullptr),
      m_spD3DDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr),
      m_uiEntriesPerStream(uiEntriesPerStream), m_uiStreamCount(uiStreamCount) {
    if (m_uiStreamCount == 0) {
        return;
    }
    // The counts come from shader files: a failed allocation leaves the arrays missing and
    // creation gives up.
    m_pkStreamEntries.reset(new (std::nothrow) ShaderRegisterStream[m_uiStreamCount]);
    if (!m_pkStreamEntries || m_uiEntriesPerStream == 0) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ui++) {
        m_pkStreamEntries[ui].m_pkEntries.reset(new (std::nothrow)
                                                    ShaderRegisterEntry[m_uiEntriesPerStream]);
    }
}

NiShaderDeclarationBase::~NiShaderDeclarationBase() {
    m_pkStreamEntries.reset();
}

bool NiShaderDeclarationBase::IsAllocated() const {
    if (m_uiStreamCount == 0) {
        return true;
    }
    if (!m_pkStreamEntries) {
        return false;
    }
    if (m_uiEntriesPerStream == 0) {
        return true;
    }
    // The constructor's loop carries on past a stream whose entries could not be allocated, so a
    // null can sit at any index.
    for (std::uint32_t ui = 0; ui < m_uiStreamCount; ui++) {
        if (!m_pkStreamEntries[ui].m_pkEntries) {
            return false;
        }
    }
    return true;
}

const NiShaderDeclarationBase::ShaderRegisterEntry*
NiShaderDeclarationBase::GetEntry(std::uint32_t uiStream, std::uint32_t uiEntry) const {
    // With 2 streams of 4 entries, stream 1 entry 3 is the last one found and entry 4 gives null.
    // A zero count rejects every index, so arrays that were not made are never touched.
    if (uiStream >= m_uiStreamCount || uiEntry >= m_uiEntriesPerStream) {
        return nullptr;
    }
    return &m_pkStreamEntries[uiStream].m_pkEntries[uiEntry];
}

NiShaderDeclarationBase::ShaderRegisterEntry*
NiShaderDeclarationBase::FindEntry(std::uint32_t uiStream, std::uint32_t uiEntry) {
    if (uiStream >= m_uiStreamCount || uiEntry >= m_uiEntriesPerStream) {
        return nullptr;
    }
    return &m_pkStreamEntries[uiStream].m_pkEntries[uiEntry];
}
