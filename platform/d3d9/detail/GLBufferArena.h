#pragma once

// Large GL buffers that the device's small static vertex and index buffers share, each in a
// slice of its own. Draws of different shapes then read the same GL buffers: GL keeps its
// vertex and element bindings from draw to draw, the shape's place reached through the base
// vertex and the index offset. Slices go back when their buffer goes; freed neighbours merge.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include <epoxy/gl.h>

namespace d3d9 {

class GLBufferArena {
public:
    // The largest buffer that takes a slice, and the size of each block.
    static constexpr std::size_t kLargestSlice = std::size_t{64} << 10;
    static constexpr std::size_t kBlockSize = std::size_t{4} << 20;

    // A part of one block; Buffer 0 for none. The bytes skipped to reach the alignment, from
    // Begin to Offset, go with the slice, so that slices taken one after the other leave no
    // gaps behind.
    struct Slice {
        GLuint Buffer = 0;
        std::size_t Begin = 0;
        std::size_t Offset = 0;
        std::size_t Size = 0;
        std::uint32_t Block = 0;
        std::uint32_t Generation = 0; // the arena's Release count when it was taken
    };

    GLBufferArena() = default;
    GLBufferArena(const GLBufferArena&) = delete;
    GLBufferArena& operator=(const GLBufferArena&) = delete;

    // Take
    //   A slice of size bytes (1 to kLargestSlice) whose offset is a multiple of alignment
    //   (at least 1), in the first block with room, or in a new block; Buffer 0 for a size
    //   out of range. The GL context must be current.
    Slice Take(std::size_t size, std::size_t alignment);

    // Return
    //   Gives a slice back for later takes; nothing for an empty slice or one taken before the
    //   last Release.
    void Return(const Slice& slice);

    // Release
    //   Deletes the blocks (the context current); the slices out are forgotten.
    void Release();

    // BlockCount, FreeBytes
    //   The blocks made, and the bytes of a block free to take.
    std::size_t BlockCount() const { return m_blocks.size(); }
    std::size_t FreeBytes(std::uint32_t block) const;

private:
    struct Block {
        GLuint Buffer = 0;
        std::map<std::size_t, std::size_t> Free; // offset to size, neighbours merged
    };

    // TakeFrom
    //   The slice from the block's first free range with room; Buffer 0 when none has.
    Slice TakeFrom(std::uint32_t index, std::size_t size, std::size_t alignment);

    std::vector<Block> m_blocks;
    std::uint32_t m_generation = 0;
};

} // namespace d3d9
