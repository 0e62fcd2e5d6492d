/*
 * Checks the ray routines against a triangle and against a node's world bound with tables of
 * hand-worked cases. Each row holds one ray, the expected answer and a name that appears when the
 * row fails. The triangle table also pins the outputs: time, parameters and point on a hit, and
 * the caller's own values left in place on a miss.
 */
#include <gtest/gtest.h>

#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/core/scene/NiNode.h"

namespace {

using NiRayIntersectTest = CollisionTest;

// The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), whose front faces +z.
constexpr NiPoint3 P0(0, 0, 0);
constexpr NiPoint3 P1(1, 0, 0);
constexpr NiPoint3 P2(0, 1, 0);

TEST(NiRayTriangleTest, FrontAndBackFaces) {
    struct Case {
        const char* pcCase;
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        bool bFrontOnly;
        bool bHits;
    };
    // The hits lie at (0.25, 0.5, 0), two units from the ray's origin, so t = 2, u = 0.25 and v =
    // 0.5. The ray at (0.75, 0.5) misses because u + v = 1.25 exceeds 1. The parallel ray runs
    // within the triangle's own plane and still counts as a miss.
    const Case akCases[] = {
        {"front", NiPoint3(0.25f, 0.5f, 2), NiPoint3(0, 0, -1), true, true},
        {"back, both faces", NiPoint3(0.25f, 0.5f, -2), NiPoint3(0, 0, 1), false, true},
        {"back, front only", NiPoint3(0.25f, 0.5f, -2), NiPoint3(0, 0, 1), true, false},
        {"front, outside", NiPoint3(0.75f, 0.5f, 2), NiPoint3(0, 0, -1), false, false},
        {"back, outside", NiPoint3(-0.25f, 0.5f, -2), NiPoint3(0, 0, 1), false, false},
        {"front, behind the origin", NiPoint3(0.25f, 0.5f, 2), NiPoint3(0, 0, 1), false, false},
        {"back, behind the origin", NiPoint3(0.25f, 0.5f, -2), NiPoint3(0, 0, -1), false, false},
        {"parallel", NiPoint3(-1, 0.25f, 0), NiPoint3(1, 0, 0), false, false},
    };
    for (const Case& kCase : akCases) {
        // Seven is none of the expected results, so a write on a miss shows up below.
        NiPoint3 kPoint(7, 7, 7);
        float fT = 7.0f, fU = 7.0f, fV = 7.0f;
        const bool bHits = IntersectRayTriangle(kCase.kOrigin, kCase.kDirection, P0, P1, P2,
                                                kCase.bFrontOnly, kPoint, fT, fU, fV);
        SCOPED_TRACE(kCase.pcCase);
        EXPECT_EQ(bHits, kCase.bHits);
        if (bHits) {
            EXPECT_FLOAT_EQ(fT, 2.0f);
            EXPECT_FLOAT_EQ(fU, 0.25f);
            EXPECT_FLOAT_EQ(fV, 0.5f);
            EXPECT_EQ(kPoint, NiPoint3(0.25f, 0.5f, 0));
        } else {
            EXPECT_EQ(kPoint, NiPoint3(7, 7, 7));
            EXPECT_EQ(fT, 7.0f);
        }
    }
}

// The first ray passes through (0.5, 0, 0), on the line the three vertices share, and the second
// through the single point that all three vertices are. Neither may count as a hit.
TEST(NiRayTriangleTest, ZeroAreaTrianglesAreMissed) {
    NiPoint3 kPoint;
    float fT, fU, fV;
    EXPECT_FALSE(IntersectRayTriangle(NiPoint3(0.5f, 0, 1), NiPoint3(0, 0, -1), P0, P1,
                                      NiPoint3(2, 0, 0), false, kPoint, fT, fU, fV));
    EXPECT_FALSE(IntersectRayTriangle(NiPoint3(0, 0, 1), NiPoint3(0, 0, -1), P0, P0, P0, false,
                                      kPoint, fT, fU, fV));
}

TEST_F(NiRayIntersectTest, RaysAgainstAWorldBound) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetWorldBound(NiBound(NiPoint3(10, 0, 0), 2.0f));
    struct Case {
        const char* pcCase;
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        bool bHits;
    };
    // The bound spans x = 8 to 12. The direction sets no length limit: (0.5, 0, 0) hits although
    // one step of it ends far short. A line at y = 2 is exactly one radius from the centre and
    // still hits.
    const Case akCases[] = {
        {"from inside, any direction", NiPoint3(11, 0, 0), NiPoint3(1, 0, 0), true},
        {"from inside, no direction", NiPoint3(10, 1, 1), NiPoint3::ZERO, true},
        {"from the surface", NiPoint3(12, 0, 0), NiPoint3(1, 0, 0), true},
        {"towards it", NiPoint3(0, 0, 0), NiPoint3(0.5f, 0, 0), true},
        {"grazing it", NiPoint3(0, 2, 0), NiPoint3(1, 0, 0), true},
        {"passing it", NiPoint3(0, 2.01f, 0), NiPoint3(1, 0, 0), false},
        {"away from it", NiPoint3(0, 0, 0), NiPoint3(-1, 0, 0), false},
        {"across from it", NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), false},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(IntersectRayBound(*spNode, kCase.kOrigin, kCase.kDirection), kCase.bHits)
            << kCase.pcCase;
    }
}

} // namespace
