/*
 * Cuts slices out of large GL buffers. Take tries the existing blocks in order and adds one when
 * none has room; Return merges a slice back into its block's free ranges, a map from offset to
 * length. Release deletes the buffers and raises the generation, which makes older slices stale.
 */
#include "platform/d3d9/detail/GLBufferArena.h"

#include <iterator>

namespace d3d9 {

GLBufferArena::Slice GLBufferArena::Take(std::size_t size, std::size_t alignment) {
    if (size == 0 || size > kLargestSlice) {
        return Slice{};
    }
    // Zero would divide by zero in TakeFrom's rounding.
    alignment = alignment == 0 ? 1 : alignment;
    for (std::uint32_t index = 0; index < m_blocks.size(); ++index) {
        const Slice slice = TakeFrom(index, size, alignment);
        if (slice.Buffer != 0) {
            return slice;
        }
    }
    Block block;
    glGenBuffers(1, &block.Buffer);
    if (block.Buffer == 0) {
        return Slice{};
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, block.Buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(kBlockSize), nullptr,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    block.Free.emplace(0, kBlockSize);
    m_blocks.push_back(std::move(block));
    return TakeFrom(static_cast<std::uint32_t>(m_blocks.size() - 1), size, alignment);
}

GLBufferArena::Slice GLBufferArena::TakeFrom(std::uint32_t index, std::size_t size,
                                             std::size_t alignment) {
    Block& block = m_blocks[index];
    for (auto range = block.Free.begin(); range != block.Free.end(); ++range) {
        const std::size_t begin = range->first;
        const std::size_t end = begin + range->second;
        const std::size_t at = (begin + alignment - 1) / alignment * alignment;
        // Testing at > end first keeps the unsigned end - at from wrapping.
        if (at > end || end - at < size) {
            continue;
        }
        block.Free.erase(range);
        if (at + size < end) {
            block.Free.emplace(at + size, end - at - size);
        }
        // The slice keeps begin as well as at: a range from 100 with alignment 64 puts 50 bytes at
        // 128, and the skipped 28 are taken too.
        return Slice{block.Buffer, begin, at, size, index, m_generation};
    }
    return Slice{};
}

void GLBufferArena::Return(const Slice& slice) {
    if (slice.Buffer == 0 || slice.Generation != m_generation || slice.Block >= m_blocks.size()) {
        return;
    }
    std::map<std::size_t, std::size_t>& free = m_blocks[slice.Block].Free;
    std::size_t begin = slice.Begin;
    // Includes the alignment padding: 128 + 50 - 100 = 78 bytes go back.
    std::size_t size = slice.Offset + slice.Size - slice.Begin;
    auto after = free.lower_bound(begin);
    if (after != free.begin()) {
        const auto before = std::prev(after);
        if (before->first + before->second == begin) {
            begin = before->first;
            size += before->second;
            free.erase(before);
        }
    }
    // Merging on both sides keeps free ranges from touching, so TakeFrom can search them singly.
    if (after != free.end() && begin + size == after->first) {
        size += after->second;
        free.erase(after);
    }
    free.emplace(begin, size);
}

void GLBufferArena::Release() {
    for (Block& block : m_blocks) {
        glDeleteBuffers(1, &block.Buffer);
    }
    m_blocks.clear();
    // Block indices start over after clear, so without this an old slice could be returned into a
    // new block.
    ++m_generation;
}

std::size_t GLBufferArena::FreeBytes(std::uint32_t block) const {
    std::size_t bytes = 0;
    if (block < m_blocks.size()) {
        for (const auto& range : m_blocks[block].Free) {
            bytes += range.second;
        }
    }
    return bytes;
}

} // namespace d3d9
