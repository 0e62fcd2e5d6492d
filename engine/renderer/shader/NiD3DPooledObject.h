#pragma once

// The reference count of the shader objects that come from a process-wide pool (passes and
// texture stages), with the pool itself. An object taken from the pool goes back to it when
// its count falls to 0, emptied by its own ReleaseContents; an object made directly is
// deleted then. T derives from NiD3DPooledObject<T>, names POOL_BLOCK (the first block's
// item count) and lets this class call its private ReleaseContents.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DPool.h"

template <class T>
class NiD3DPooledObject {
public:
    NiD3DPooledObject(const NiD3DPooledObject&) = delete;
    NiD3DPooledObject& operator=(const NiD3DPooledObject&) = delete;

    // CreatePools / DestroyPools
    //   The pool of T (the renderer library's start-up and shut-down); a second CreatePools
    //   keeps the pool there is. Destroying it frees every item, whatever is still taken.
    static void CreatePools() {
        if (!ms_pkPool) {
            ms_pkPool = new NiD3DPool<T>(T::POOL_BLOCK);
        }
    }
    static void DestroyPools() {
        NiD3DPool<T>* pkPool = ms_pkPool;
        ms_pkPool = nullptr;
        delete pkPool;
    }

    // GetPool
    //   The pool, or null before CreatePools and after DestroyPools.
    static NiD3DPool<T>* GetPool() { return ms_pkPool; }

    // IncRefCount / DecRefCount / GetRefCount
    //   The object's own count; falling to 0 returns it (ReturnToPool). A count already at 0
    //   stays there.
    void IncRefCount() { m_uiRefCount++; }
    std::uint32_t DecRefCount() {
        if (m_uiRefCount == 0) {
            return 0;
        }
        m_uiRefCount--;
        if (m_uiRefCount == 0) {
            // An object not from the pool is gone after this.
            ReturnToPool();
            return 0;
        }
        return m_uiRefCount;
    }
    std::uint32_t GetRefCount() const { return m_uiRefCount; }

    // ReturnToPool
    //   A pooled object lets go of what it holds (ReleaseContents) and goes back to the pool,
    //   or is only emptied when the pool is gone; any other object is deleted.
    void ReturnToPool() {
        T* pkThis = static_cast<T*>(this);
        if (!m_bPooled) {
            delete pkThis;
            return;
        }
        pkThis->ReleaseContents();
        if (ms_pkPool) {
            ms_pkPool->Return(pkThis);
        }
    }

    // IsPooled
    //   Whether the object came from the pool.
    bool IsPooled() const { return m_bPooled != 0; }

protected:
    NiD3DPooledObject() = default;
    ~NiD3DPooledObject() = default;

    // TakeFromPool
    //   A free object from the pool, marked as pooled; null without a pool or memory.
    static NiRefPtr<T> TakeFromPool() {
        T* pkObject = ms_pkPool ? ms_pkPool->Take() : nullptr;
        if (pkObject) {
            pkObject->m_bPooled = 1;
        }
        return pkObject;
    }

private:
    std::uint32_t m_uiRefCount = 0;
    std::uint8_t m_bPooled = 0;

    inline static NiD3DPool<T>* ms_pkPool = nullptr;
};
