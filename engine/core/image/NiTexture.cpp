/*
 * Keeps live textures in one process-wide doubly linked list, joined in the constructor and left
 * in the destructor. The links are rewired under one shared lock.
 */
#include "engine/core/image/NiTexture.h"

#include <new>

#include "engine/core/object/NiDebugStrings.h"

NiTexture* NiTexture::ms_pkHead = nullptr;
NiTexture* NiTexture::ms_pkTail = nullptr;

NiTexture::NiTexture() : m_pkPrev(nullptr), m_pkNext(nullptr) {
    AddToList();
}

NiTexture::~NiTexture() {
    // Runs before the list lock is taken, so the renderer's destructor code does not execute under
    // it.
    m_spRendererData.reset();
    RemoveFromList();
}

void NiTexture::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObjectNET::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTexture"));
}

void NiTexture::SetRendererData(RendererData* pkData) {
    // Resetting to the pointer already held would delete the data and leave it dangling.
    if (pkData != m_spRendererData.get()) {
        m_spRendererData.reset(pkData);
    }
}

void NiTexture::LockTextureList() {
    GetTextureListLock().Lock();
}

void NiTexture::UnlockTextureList() {
    GetTextureListLock().Unlock();
}

NiCriticalSection& NiTexture::GetTextureListLock() {
    // Made on first use in storage that is never destroyed, so that textures that die during
    // exit can still unlink themselves.
    alignas(NiCriticalSection) static unsigned char s_aucStorage[sizeof(NiCriticalSection)];
    static NiCriticalSection* const s_pkLock = ::new (s_aucStorage) NiCriticalSection();
    return *s_pkLock;
}

void NiTexture::AddToList() {
    LockTextureList();
    m_pkPrev = ms_pkTail;
    m_pkNext = nullptr;
    // In an empty list the tail is null, and the texture becomes head as well as tail.
    if (ms_pkTail) {
        ms_pkTail->m_pkNext = this;
    } else {
        ms_pkHead = this;
    }
    ms_pkTail = this;
    UnlockTextureList();
}

void NiTexture::RemoveFromList() {
    LockTextureList();
    // A null neighbour marks an end of the list, so the head or tail moves instead. Removing a
    // sole texture leaves both null.
    if (m_pkPrev) {
        m_pkPrev->m_pkNext = m_pkNext;
    } else {
        ms_pkHead = m_pkNext;
    }
    if (m_pkNext) {
        m_pkNext->m_pkPrev = m_pkPrev;
    } else {
        ms_pkTail = m_pkPrev;
    }
    m_pkPrev = nullptr;
    m_pkNext = nullptr;
    UnlockTextureList();
}
