#pragma once

// A few freed blocks of one size kept for the next object of that size, for the objects that
// come and go all the time (surfaces, open files): a class hands its operator new and delete
// to one of these. Thread-safe; the kept blocks are never returned to the heap.

#include <cstddef>
#include <mutex>
#include <new>

template <std::size_t BlockSize, std::size_t KeptCount>
class KeptBlocks {
public:
    // Take
    //   A kept block for a request of size bytes, else a new one; null when the heap has none.
    void* Take(std::size_t size) noexcept {
        if (size == BlockSize) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_count > 0) {
                return m_blocks[--m_count];
            }
        }
        return ::operator new(size, std::nothrow);
    }

    // Give
    //   Keeps the block of a request of size bytes while there is room, else frees it.
    void Give(void* block, std::size_t size) noexcept {
        if (block == nullptr) {
            return;
        }
        if (size == BlockSize) {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_count < KeptCount) {
                m_blocks[m_count++] = block;
                return;
            }
        }
        ::operator delete(block);
    }

private:
    std::mutex m_lock;
    void* m_blocks[KeptCount] = {};
    std::size_t m_count = 0;
};
