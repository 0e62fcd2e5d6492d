/*
 * Builds one adapter info per ordinal at construction and frees them all at destruction.
 */
#include "engine/renderer/dx9/NiDX9AdapterSet.h"

#include <new>

// m_uiNumAdapters must stay declared before m_kAdapters, whose initialiser reads it: members
// initialise in declaration order.
NiDX9AdapterSet::NiDX9AdapterSet(IDirect3D9* pkD3D9,
                                 const NiPointerList<D3DFORMAT>& kDisplayFormats)
    : m_uiNumAdapters(pkD3D9->GetAdapterCount()), m_kAdapters(m_uiNumAdapters) {
    for (std::uint32_t uiAdapter = 0; uiAdapter < m_uiNumAdapters; uiAdapter++) {
        m_kAdapters.SetAt(uiAdapter, new NiDX9AdapterInfo(pkD3D9, uiAdapter, kDisplayFormats));
    }
}

NiDX9AdapterSet::~NiDX9AdapterSet() {
    for (std::uint32_t ui = 0; ui < m_kAdapters.GetSize(); ui++) {
        delete m_kAdapters.GetAt(ui);
    }
    m_kAdapters.RemoveAll();
}
