#pragma once

// A pool of objects handed out and taken back without a heap call each time: it is refilled
// 32 objects at a time and frees its blocks only when every object has come back. The
// geometry groups take their chips and chunks from such pools.

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

template <class T>
class NiDX9ObjectPool {
public:
    static constexpr std::uint32_t REFILL_COUNT = 32;

    NiDX9ObjectPool() = default;
    NiDX9ObjectPool(const NiDX9ObjectPool&) = delete;
    NiDX9ObjectPool& operator=(const NiDX9ObjectPool&) = delete;

    // Take
    //   A fresh (value-initialised) object, refilling the pool when it is empty; null when
    //   memory runs out.
    T* Take() {
        if (m_kFree.empty()) {
            std::unique_ptr<T[]> spBlock(new (std::nothrow) T[REFILL_COUNT]());
            if (!spBlock) {
                return nullptr;
            }
            m_kFree.reserve(m_kFree.size() + REFILL_COUNT);
            for (std::uint32_t ui = REFILL_COUNT; ui > 0; ui--) {
                m_kFree.push_back(&spBlock[ui - 1]);
            }
            m_kBlocks.push_back(std::move(spBlock));
        }
        T* pkObject = m_kFree.back();
        m_kFree.pop_back();
        *pkObject = T();
        m_uiInUse++;
        return pkObject;
    }

    // Return
    //   Takes an object of this pool back, set to a fresh object so that it lets go of what it
    //   held (a chip's buffer reference); nothing for null.
    void Return(T* pkObject) {
        if (!pkObject) {
            return;
        }
        *pkObject = T();
        m_kFree.push_back(pkObject);
        m_uiInUse--;
    }

    // FreeAll
    //   Frees every block and returns true; while any object is still out nothing is freed
    //   and the result is false.
    bool FreeAll() {
        if (m_uiInUse != 0) {
            return false;
        }
        m_kFree.clear();
        m_kBlocks.clear();
        return true;
    }

    // GetInUseCount / GetBlockCount
    //   The objects handed out and not returned, and the blocks allocated.
    std::uint32_t GetInUseCount() const { return m_uiInUse; }
    std::uint32_t GetBlockCount() const { return static_cast<std::uint32_t>(m_kBlocks.size()); }

private:
    std::vector<std::unique_ptr<T[]>> m_kBlocks;
    std::vector<T*> m_kFree;
    std::uint32_t m_uiInUse = 0;
};
