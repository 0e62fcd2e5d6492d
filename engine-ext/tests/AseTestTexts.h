#pragma once

// ASE exports the height reader's tests and the fuzz target's seed writer share.

#include <string_view>

namespace ase_test {

using namespace std::string_view_literals;

struct AseText {
    const char* m_pcName; // the seed's file name
    std::string_view m_kText;
};

// A 3 x 3 grid at 0, 50 and 100 in x and y, the height of the vertex at (x, y) being
// x + y / 10 + 1, in the layout the exporter writes.
inline constexpr std::string_view kGrid3x3 = R"ASE(*3DSMAX_ASCIIEXPORT	200
*COMMENT "AsciiExport Version  2.00"
*SCENE {
	*SCENE_FILENAME "ground.max"
}
*GEOMOBJECT {
	*NODE_NAME "Ground"
	*MESH {
		*TIMEVALUE 0
		*MESH_NUMVERTEX 9
		*MESH_NUMFACES 8
		*MESH_VERTEX_LIST {
			*MESH_VERTEX    0	0.0000	0.0000	1.0000
			*MESH_VERTEX    1	50.0000	0.0000	51.0000
			*MESH_VERTEX    2	100.0000	0.0000	101.0000
			*MESH_VERTEX    3	0.0000	50.0000	6.0000
			*MESH_VERTEX    4	50.0000	50.0000	56.0000
			*MESH_VERTEX    5	100.0000	50.0000	106.0000
			*MESH_VERTEX    6	0.0000	100.0000	11.0000
			*MESH_VERTEX    7	50.0000	100.0000	61.0000
			*MESH_VERTEX    8	100.0000	100.0000	111.0000
		}
		*MESH_FACE_LIST {
			*MESH_FACE    0:    A:    0 B:    1 C:    4 AB:    1 BC:    1 CA:    0
		}
	}
}
)ASE"sv;

// Vertices near the half-way points of x, a count of 10 (side 3), vertices before the count,
// a second count, keywords that merely begin with "MESH_VERTEX", vertices outside the grid and
// a second mesh writing into the same grid.
inline constexpr std::string_view kRounding = R"ASE(*GEOMOBJECT {
	*MESH {
		*MESH_VERTEX 0 0.0 0.0 99.0
		*MESH_NUMVERTEX 10
		*MESH_NUMVERTEX 4
		*MESH_VERTEX_LIST {
			*MESH_VERTEX 0 74.0 0.0 74.0
			*MESH_VERTEX 1 76.0 0.0 76.0
			*MESH_VERTEX 2 0.0 -24.9 -25.0
			*MESH_VERTEXX 3 0.0 0.0 500.0
			*MESH_VERTEX 4 0.0 150.0 150.0
			*MESH_VERTEX 5 150.0 0.0 7.0
			*MESH_VERTEX 6 -60.0 50.0 8.0
			*MESH_VERTEX 7 1e30 0.0 9.0
			*MESH_VERTEX 8 nan 0.0 10.0
			*MESH_VERTEX 9 0.0 5000.0 11.0
		}
	}
}
*GEOMOBJECT {
	*MESH {
		*MESH_NUMVERTEX 1
		*MESH_VERTEX 0 75.0 50.0 75.0
		*MESH_VERTEX 1 100.0 100.0
)ASE"sv;

// The export without a count: an empty reader.
inline constexpr std::string_view kNoCount = R"ASE(*GEOMOBJECT {
	*MESH {
		*MESH_VERTEX 0 0.0 0.0 1.0
		*MESH_VERTEX 1 50.0 0.0 2.0
	}
}
)ASE"sv;

// Counts the file cannot hold.
inline constexpr std::string_view kHugeCount = "*MESH_NUMVERTEX 1000000\n*MESH_VERTEX 0 0 0 1\n"sv;
inline constexpr std::string_view kNegativeCount = "*MESH_NUMVERTEX -1\n*MESH_VERTEX 0 0 0 1\n"sv;

inline constexpr AseText kSeedTexts[] = {
    {"grid-3x3.ase", kGrid3x3},
    {"rounding.ase", kRounding},
    {"no-count.ase", kNoCount},
    {"huge-count.ase", kHugeCount},
    {"negative-count.ase", kNegativeCount},
};

} // namespace ase_test
