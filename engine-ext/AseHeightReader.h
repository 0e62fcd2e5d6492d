#pragma once

// Reads the heights of a flat grid mesh from an ASCII scene export (".ASE"): the vertex count
// after "MESH_NUMVERTEX" and each "MESH_VERTEX" index x y z, the vertices lying on a square
// grid 50 units apart from 0. The height of a vertex is its z. A value object on the caller's
// stack, filled by one Load.

#include <cstdint>

class AseHeightReader {
public:
    // AseHeightReader
    //   Empty: no count, no side, no heights.
    AseHeightReader();

    // ~AseHeightReader
    //   Frees the heights.
    ~AseHeightReader();

    AseHeightReader(const AseHeightReader&) = delete;
    AseHeightReader& operator=(const AseHeightReader&) = delete;

    // Load
    //   Fills the grid from pcPath's file: m_uiCount heights, zero where no vertex falls, and a
    //   side of the count's square root (truncated). True, an empty reader when the file gives
    //   no count. False, with the reader empty, when the file cannot be read, its count is one
    //   the file cannot hold or the heights cannot be allocated. Vertices outside the grid are
    //   skipped.
    bool Load(const char* pcPath);

    // GridIndex
    //   The cell of the vertex at (x, y): m_uiSide times the row plus the column, each the
    //   coordinate truncated and divided by 50, plus 1 when the remainder is above 25.
    //   0xFFFFFFFF when a coordinate is no number or beyond the integers.
    std::uint32_t GridIndex(float x, float y) const;

    // Clear
    //   Frees the heights and empties the reader.
    void Clear();

    std::uint32_t m_uiSide;  // the square root of the count, truncated
    std::uint32_t m_uiCount; // the vertex count the file gave
    float* m_pfHeights;      // m_uiCount heights by cell, or null

private:
    // GridCell
    //   The column and row of the vertex at (x, y); false when a coordinate is no number or
    //   beyond the integers.
    static bool GridCell(float x, float y, std::int64_t& lColumn, std::int64_t& lRow);
};
