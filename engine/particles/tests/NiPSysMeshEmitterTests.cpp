/*
 * Checks where a mesh emitter starts a particle and with what velocity, by seeding the random
 * generator so that a chosen draw is known and working out the same result by hand.
 * MeshEmitterScene puts one emitter into a system; Place hands it a slot and keeps what comes
 * back. The expected values rest on a fixed order of draws: the mesh first, then the vertex, edge
 * or triangle, then the place on it, with one more draw for the partition when the mesh is
 * skinned. Later tests cover failures, skinning, saving, cloning, equality and debug text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"
#include "engine/core/math/NiMath.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysMeshTestSupport.h"
#include "engine/particles/tests/PSysSceneObjectSupport.h"

namespace {

using MeshEmitterTest = MeshParticleTest;

// Where a dead particle left its slot.
const NiPoint3 DEAD_POSITION(7, 7, 7);

// A system with a mesh emitter of speed 5 +- 1 as its only modifier.
struct MeshEmitterScene {
    // A null pkMesh leaves the emitter without meshes, which the failure test uses. The emitter is
    // set up before AddModifier, and UpdateWorldData comes last so that the system's world data is
    // current before the first Place. The default types of 0 mean starting on vertices and moving
    // along the normal.
    explicit MeshEmitterScene(NiGeometry* pkMesh, std::uint32_t uiEmission = 0,
                              std::uint32_t uiVelocity = 0)
        : m_spSystem(MakeSystem(8, 0)), m_spEmitter(new NiPSysMeshEmitter) {
        m_spEmitter->SetName("emitter");
        m_spEmitter->SetSpeed(5.0f);
        // The variation is the full width of the range, not half of it: a unit draw u gives (u -
        // 0.5) x 2 + 5, so speeds run from 4 at u = 0 to 6 at u = 1.
        m_spEmitter->SetSpeedVar(2.0f);
        m_spEmitter->SetEmissionType(uiEmission);
        m_spEmitter->SetInitVelocityType(uiVelocity);
        if (pkMesh) {
            m_spEmitter->AddEmitterMesh(pkMesh);
        }
        m_spSystem->AddModifier(m_spEmitter);
        m_spSystem->UpdateWorldData();
    }

    // Place
    //   The position and velocity the emitter gives a particle whose base velocity is
    //   kVelocity, its slot holding a dead particle's position.
    void Place(const NiPoint3& kVelocity = NiPoint3(3, 4, 0)) {
        // None of the expected positions is (7, 7, 7), so a slot the emitter failed to write
        // cannot pass for the system's origin or for a point on a mesh.
        m_kPosition = DEAD_POSITION;
        // A fresh info keeps values of an earlier Place from leaking into this one, since tests
        // call Place many times on the same scene.
        m_kInfo = NiParticleInfo();
        // The default (3, 4, 0) has length 5, so a velocity turned along a unit normal is expected
        // as exactly 5 times that normal, such as (0, 0, 5).
        m_kInfo.m_kVelocity = kVelocity;
        m_spEmitter->ComputeInitialPositionAndVelocity(&m_kPosition, &m_kInfo);
    }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiPSysMeshEmitter> m_spEmitter;
    // Position and info hold the result of the latest Place only; the next call overwrites both,
    // so a test must read them in between.
    NiPoint3 m_kPosition;
    NiParticleInfo m_kInfo;
};

// MakeShape
//   A triangle list over kVertices (with normals when given), its world data current.
NiRefPtr<NiTriShape> MakeShape(const std::vector<NiPoint3>& kVertices,
                               const std::vector<std::uint16_t>& kList,
                               const std::vector<NiPoint3>& kNormals = {}) {
    // Empty kNormals give a mesh without normals, for which the emitter is expected to fall back
    // on the base velocity.
    MeshArrays kMesh;
    kMesh.m_kVertices = kVertices;
    kMesh.m_kNormals = kNormals;
    NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeShapeData(kMesh, kList));
    spShape->SetName("shape");
    // World data is current for the untransformed shape only. A test that rotates or moves the
    // shape afterwards has to call Update again before emitting.
    spShape->Update(0.0f);
    return spShape;
}

// MakeLines
//   Lines joining kVertices one after another.
NiRefPtr<NiLines> MakeLines(const std::vector<NiPoint3>& kVertices) {
    const auto usCount = static_cast<std::uint16_t>(kVertices.size());
    // One flag for each vertex. The array is handed to NiLinesData together with the copied
    // positions and is not freed here.
    std::uint8_t* pucFlags = new std::uint8_t[usCount];
    for (std::uint16_t us = 0; us < usCount; us++) {
        // A flag of 1 joins a vertex to the one after it, so four vertices give the three edges
        // (0, 1), (1, 2) and (2, 3).
        pucFlags[us] = 1;
    }
    NiRefPtr<NiLines> spLines =
        new NiLines(new NiLinesData(usCount, NewArray(kVertices), nullptr, nullptr, 0, pucFlags));
    spLines->SetName("lines");
    spLines->Update(0.0f);
    return spLines;
}

// Corners in order round the square, so the index list 0, 1, 2, 0, 2, 3 used below splits it into
// two triangles along the diagonal from corner 0 to corner 2.
const std::vector<NiPoint3> SQUARE = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<NiPoint3> UP_NORMALS = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};

// ---- where particles start ----

TEST_F(MeshEmitterTest, AVertexIsDrawnOverTheCountLessOneSoTheLastOnlyAtTheHighestDraw) {
    struct Case {
        int m_iDraw;
        std::uint16_t m_usVertex;
    };
    // The vertex is trunc(draw x 3 / 32767) for four vertices. The pairs sit on both sides of each
    // step: 10922 x 3 = 32766 gives 0 while 10923 x 3 = 32769 gives 1, and 21844 x 3 = 65532 gives
    // 1 while 21845 x 3 = 65535 gives 2. Only 32767 reaches 3, so the last vertex is chosen by one
    // draw value alone.
    const Case akCases[] = {{0, 0},     {10922, 0}, {10923, 1}, {21844, 1},
                            {21845, 2}, {32766, 2}, {32767, 3}};
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2, 0, 2, 3}, UP_NORMALS);
    MeshEmitterScene kScene(spMesh);
    for (const Case& kCase : akCases) {
        // Draw 0 picks the mesh, draw 1 the vertex.
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, 1));
        kScene.Place();
        EXPECT_EQ(kScene.m_kPosition, SQUARE[kCase.m_usVertex]) << "draw " << kCase.m_iDraw;
        // Along the vertex normal at the base's speed.
        EXPECT_EQ(kScene.m_kInfo.m_kVelocity, NiPoint3(0, 0, 5)) << "draw " << kCase.m_iDraw;
    }
}

// Covers edge centres, edge surfaces and face centres of a line strip, then a strip too short to
// have an edge. Edges are chosen by the vertex rule, but the result is capped so that the second
// end of the edge still exists.
TEST_F(MeshEmitterTest, AnEdgeOfLinesJoinsTwoConsecutiveVerticesEvenAtTheHighestDraw) {
    const std::vector<NiPoint3> kVertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    struct Case {
        int m_iDraw;
        NiPoint3 m_kMidpoint;
    };
    const Case akCases[] = {
        {0, {1, 0, 0}},     // edge (0, 1)
        {16383, {2, 1, 0}}, // a = trunc(16383 x 3 / 32767) = 1
        {32767, {1, 2, 0}}, // a = 3 would name a vertex past the last: (2, 3)
    };
    NiRefPtr<NiLines> spLines = MakeLines(kVertices);
    MeshEmitterScene kCenter(spLines, NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER);
    for (const Case& kCase : akCases) {
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, 1));
        kCenter.Place();
        EXPECT_EQ(kCenter.m_kPosition, kCase.m_kMidpoint) << "draw " << kCase.m_iDraw;
        // Without normals the base velocity stays (turned by the identity).
        EXPECT_EQ(kCenter.m_kInfo.m_kVelocity, NiPoint3(3, 4, 0)) << "draw " << kCase.m_iDraw;
    }

    // Edge-surface points lie on one segment; faces of lines are their edges.
    MeshEmitterScene kSurface(spLines, NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
    // For each seed the emitter's draws are replayed with DrawAfterSeed: number 1 gives the edge
    // and number 2 the fraction along it. Number 0 went to the choice of mesh, even though there
    // is only one.
    for (unsigned int uiSeed = 1; uiSeed < 200; uiSeed++) {
        msvcrt::srand(uiSeed);
        kSurface.Place();
        // The cap at 2 matters only for the draw 32767, where 32767 x 3 / 32767 = 3 would make iA
        // + 1 read a fifth vertex out of four.
        const std::int64_t iA =
            std::min<std::int64_t>(std::int64_t{DrawAfterSeed(uiSeed, 1)} * 3 / 32767, 2);
        const float fU = static_cast<float>(DrawAfterSeed(uiSeed, 2)) * NI_UNIT_RANDOM_FACTOR;
        const NiPoint3& kA = kVertices[static_cast<std::size_t>(iA)];
        const NiPoint3& kB = kVertices[static_cast<std::size_t>(iA + 1)];
        // Exact equality works because the expected point is formed in the order start + (end -
        // start) x fraction; another order of the same formula could round differently.
        EXPECT_EQ(kSurface.m_kPosition, kA + (kB - kA) * fU) << "seed " << uiSeed;
    }
    MeshEmitterScene kFace(spLines, NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    msvcrt::srand(SeedForDraw(0, 1));
    kFace.Place();
    EXPECT_EQ(kFace.m_kPosition, NiPoint3(1, 0, 0));

    // Lines of one vertex have no edge: the particle starts at the system's origin.
    MeshEmitterScene kShort(MakeLines({{5, 5, 5}}), NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER);
    kShort.Place();
    EXPECT_EQ(kShort.m_kPosition, NiPoint3::ZERO);
}

// Uses a right triangle with legs of length 1, so being inside reduces to x >= 0, y >= 0 and x + y
// <= 1. Random seeds check the bounds, one chosen draw checks a corner, and the last scene checks
// the centroid.
TEST_F(MeshEmitterTest, FaceSurfacePointsLieInsideTheTriangleAndFaceCentresAtItsCentroid) {
    const std::vector<NiPoint3> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiRefPtr<NiTriShape> spMesh = MakeShape(kTriangle, {0, 1, 2});
    MeshEmitterScene kSurface(spMesh, NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    for (unsigned int uiSeed = 1; uiSeed < 500; uiSeed++) {
        msvcrt::srand(uiSeed);
        kSurface.Place();
        const NiPoint3& kP = kSurface.m_kPosition;
        EXPECT_GE(kP.x, 0.0f) << "seed " << uiSeed;
        EXPECT_GE(kP.y, 0.0f) << "seed " << uiSeed;
        // The two coordinates are rounded separately, so their sum may pass 1 by a hair; the 1e-6
        // allows for that.
        EXPECT_LE(kP.x + kP.y, 1.0f + 1e-6f) << "seed " << uiSeed;
        EXPECT_EQ(kP.z, 0.0f) << "seed " << uiSeed;
    }
    // a = 1 leaves nothing for b: the point is the second corner.
    msvcrt::srand(SeedForDraw(32767, 2));
    kSurface.Place();
    EXPECT_EQ(kSurface.m_kPosition, NiPoint3(1, 0, 0));

    MeshEmitterScene kCenter(spMesh, NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    kCenter.Place();
    // The literal factor 0.33333334f, applied after the sum, is part of the expectation: dividing
    // by 3 could differ in the last bit and fail the exact comparison.
    EXPECT_EQ(kCenter.m_kPosition, (kTriangle[0] + kTriangle[1] + kTriangle[2]) * 0.33333334f);
}

// A triangle without area is not used at once: the choice moves on to the next one, wrapping from
// the last to the first, and stops after six tries. Each case fixes the first choice through draw
// 1 and compares the centroid of the triangle finally used.
TEST_F(MeshEmitterTest, DegenerateTrianglesPassTheChoiceOnForUpToSixTries) {
    std::vector<NiPoint3> kVertices;
    for (int i = 0; i < 10; i++) {
        // The points lie on the parabola y = x squared, where no three different points share a
        // line. A triangle here is therefore degenerate only if its list repeats an index.
        kVertices.emplace_back(static_cast<float>(i), static_cast<float>(i * i), 0.0f);
    }
    const auto Centroid = [&kVertices](std::uint16_t usA, std::uint16_t usB, std::uint16_t usC) {
        return (kVertices[usA] + kVertices[usB] + kVertices[usC]) * 0.33333334f;
    };
    struct Case {
        const char* m_pcLabel;
        std::vector<std::uint16_t> m_kList;
        int m_iDraw;
        NiPoint3 m_kCenter;
    };
    // In the third list the triangles 0 to 5 all repeat an index and triangle 6, (7, 8, 9), is
    // sound. Six tries starting at 0 end on triangle 5, so the centroid of (5, 5, 6) is expected
    // although a proper triangle comes right after it.
    const Case akCases[] = {
        {"a degenerate triangle passes to the next", {0, 0, 1, 2, 3, 4}, 0, Centroid(2, 3, 4)},
        {"the last triangle passes to the first", {2, 3, 4, 5, 5, 6}, 32767, Centroid(2, 3, 4)},
        {"after six degenerate tries the last one read is used",
         {0, 0, 1, 1, 1, 2, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 5, 6, 7, 8, 9},
         0,
         Centroid(5, 5, 6)},
    };
    for (const Case& kCase : akCases) {
        MeshEmitterScene kScene(MakeShape(kVertices, kCase.m_kList),
                                NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
        // With two triangles, draw 32767 gives 32767 x 2 / 32767 = 2, one past the end, so the
        // choice is held at the last triangle before the search starts.
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, 1));
        kScene.Place();
        EXPECT_EQ(kScene.m_kPosition, kCase.m_kCenter) << kCase.m_pcLabel;
    }
}

// Once draw 1 has picked the triangle, draw 2 picks its edge by remainder instead of by scaling:
// 3, 4 and 5 leave 0, 1 and 2. Neighbouring draws thus give different edges.
TEST_F(MeshEmitterTest, EdgesOfTrianglesAreChosenByADrawModThree) {
    const std::vector<NiPoint3> kTriangle = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // Vertex 2 has a different normal from the other two, so the mean along edge (1, 2) cannot be
    // mistaken for the normal of a single vertex.
    NiRefPtr<NiTriShape> spMesh =
        MakeShape(kTriangle, {0, 1, 2}, {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}});
    MeshEmitterScene kScene(spMesh, NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER);
    struct Case {
        int m_iDraw;
        NiPoint3 m_kMidpoint;
    };
    // Draw 2 chooses the edge: 0 (0, 1), 1 (1, 2), 2 (0, 2).
    const Case akCases[] = {{3, {1, 0, 0}}, {4, {1, 1, 0}}, {5, {0, 1, 0}}};
    for (const Case& kCase : akCases) {
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, 2));
        kScene.Place();
        EXPECT_EQ(kScene.m_kPosition, kCase.m_kMidpoint) << "draw " << kCase.m_iDraw;
    }
    // The velocity follows the edge's mean normal, made unit.
    msvcrt::srand(SeedForDraw(4, 2));
    kScene.Place();
    // Draw 4 selects edge (1, 2), whose mean normal is (0.5, 0, 0.5). It is made unit with
    // UnitizeFast, as the comparison is exact and another way to normalise could round
    // differently, then scaled by 5, the length of (3, 4, 0).
    NiPoint3 kNormal = (NiPoint3(0, 0, 1) + NiPoint3(1, 0, 0)) * 0.5f;
    NiPoint3::UnitizeFast(kNormal);
    EXPECT_EQ(kScene.m_kInfo.m_kVelocity, kNormal * 5.0f);
}

// ---- velocities ----

TEST_F(MeshEmitterTest, TheVelocityFollowsTheNormalsARandomDirectionOrTheTurnedAxis) {
    // Runs each velocity type on a mesh that is both turned and moved. Positions must follow the
    // whole world transform, while directions follow the rotation only; the move of 3 along z
    // would show up in a velocity that wrongly included it.
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiType;
        bool m_bNormals;
    };
    const Case akCases[] = {
        {"type 0 without normals turns the base velocity", 0, false},
        {"type 0 along the turned normal", 0, true},
        {"type 1 in a random direction", 1, true},
        {"type 2 along the turned axis (0, 0, 2)", 2, true},
        {"an unknown type keeps the base velocity unturned", 7, true},
    };
    // A length of 1 sets the base's speed apart from the emitter's speed of 5: type 0 is expected
    // to keep the 1, types 1 and 2 to draw a speed around 5.
    const NiPoint3 kBase(1, 0, 0);
    for (const Case& kCase : akCases) {
        NiRefPtr<NiTriShape> spMesh = MakeShape(
            SQUARE, {0, 1, 2, 0, 2, 3}, kCase.m_bNormals ? UP_NORMALS : std::vector<NiPoint3>{});
        NiMatrix3 kTurn;
        // Two turns are combined because either alone would hide an error: a turn about x leaves
        // the base (1, 0, 0) unchanged, and a turn about z leaves the normal and the emission axis
        // unchanged.
        kTurn.MakeRotation(NI_HALF_PI, NiPoint3(1, 0, 0));
        spMesh->SetRotate(kTurn * ZRotation(NI_HALF_PI));
        spMesh->SetTranslate(0, 0, 3);
        spMesh->Update(0.0f);
        MeshEmitterScene kScene(spMesh, 0, kCase.m_uiType);
        kScene.m_spEmitter->SetEmissionAxis(NiPoint3(0, 0, 2));
        const unsigned int uiSeed = 4321;
        msvcrt::srand(uiSeed);
        kScene.Place(kBase);

        const NiMatrix3& kRotate = spMesh->GetWorldRotate();
        // No cap is needed here, unlike for edges: the highest draw gives 3, which is still a
        // vertex of the square.
        const std::int64_t iVertex = std::int64_t{DrawAfterSeed(uiSeed, 1)} * 3 / 32767;
        EXPECT_EQ(kScene.m_kPosition,
                  spMesh->GetWorldTransform().TimesPoint(SQUARE[static_cast<std::size_t>(iVertex)]))
            << kCase.m_pcLabel;
        const auto Unit = [&](int iDraw) {
            return static_cast<float>(DrawAfterSeed(uiSeed, iDraw)) * NI_UNIT_RANDOM_FACTOR;
        };
        NiPoint3 kExpected;
        switch (kCase.m_uiType) {
        case 0:
            kExpected = kRotate.TimesPoint(kCase.m_bNormals ? UP_NORMALS[0] * 1.0f : kBase);
            break;
        case 1: {
            // Draws 2, 3 and 4 supply x, y and z, each mapped from [0, 1] to [-1, 1], and draw 5
            // the speed. Changing the order in which the emitter draws would break this even if
            // the spread of directions stayed the same.
            NiPoint3 kDirection(2.0f * Unit(2) - 1.0f, 2.0f * Unit(3) - 1.0f,
                                2.0f * Unit(4) - 1.0f);
            kDirection.Normalize();
            kExpected = kDirection * ((Unit(5) - 0.5f) * 2.0f + 5.0f);
            break;
        }
        case 2: {
            // The axis has length 2 on purpose: without the normalisation the speed would come out
            // doubled. No draws go into the direction, so the speed is already draw 2.
            NiPoint3 kDirection = kRotate.TimesPoint(NiPoint3(0, 0, 2));
            kDirection.Normalize();
            kExpected = kDirection * ((Unit(2) - 0.5f) * 2.0f + 5.0f);
            break;
        }
        default:
            kExpected = kBase;
            break;
        }
        EXPECT_EQ(kScene.m_kInfo.m_kVelocity, kExpected) << kCase.m_pcLabel;
    }
}

// ---- failures ----

TEST_F(MeshEmitterTest, AParticleNoMeshCanPlaceStartsAtTheSystemsOrigin) {
    // No meshes: no draw at all.
    MeshEmitterScene kEmpty(nullptr);
    // The seed serves only to prove that nothing is drawn: after Place, the next number must still
    // be the first one that follows seed 99.
    msvcrt::srand(99);
    kEmpty.Place();
    EXPECT_TRUE(NextDrawIsFirstAfter(99));
    EXPECT_EQ(kEmpty.m_kPosition, NiPoint3::ZERO);
    EXPECT_EQ(kEmpty.m_kInfo.m_kVelocity, NiPoint3(3, 4, 0));

    struct Case {
        const char* m_pcLabel;
        NiRefPtr<NiGeometry> m_spMesh;
        std::uint32_t m_uiEmission;
    };
    NiRefPtr<NiTriShape> spNoPositions = MakeShape(SQUARE, {0, 1, 2});
    // Passes a count of 4 with null arrays, so the mesh claims vertices it has no positions for.
    // The emitter has to look at the array itself and not only at the count.
    spNoPositions->GetModelData()->Replace(4, nullptr, nullptr, nullptr, nullptr, 0, 0);
    NiRefPtr<NiTriShape> spNoTriangles = MakeShape(SQUARE, {});
    // A particle system is geometry too and can be added as an emitter mesh, but it has neither
    // edges nor faces to start from.
    NiRefPtr<NiParticleSystem> spParticles = MakeSystem(4, 4);
    NiGeometry* pkParticles = spParticles;
    const Case akCases[] = {
        {"edges of particles", pkParticles, NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER},
        {"faces of particles", pkParticles, NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE},
        {"a mesh without triangles", static_cast<NiTriShape*>(spNoTriangles),
         NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER},
        {"a mesh without positions: vertices", static_cast<NiTriShape*>(spNoPositions),
         NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES},
        {"a mesh without positions: faces", static_cast<NiTriShape*>(spNoPositions),
         NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE},
        {"a mesh without positions: edges", static_cast<NiTriShape*>(spNoPositions),
         NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE},
    };
    for (const Case& kCase : akCases) {
        MeshEmitterScene kScene(kCase.m_spMesh, kCase.m_uiEmission);
        // On failure the position becomes the origin instead of staying at the dead particle's (7,
        // 7, 7), and the base velocity passes through unchanged.
        kScene.Place();
        EXPECT_EQ(kScene.m_kPosition, NiPoint3::ZERO) << kCase.m_pcLabel;
        EXPECT_EQ(kScene.m_kInfo.m_kVelocity, NiPoint3(3, 4, 0)) << kCase.m_pcLabel;
    }
}

// ---- skinned meshes ----

// A square skinned by two bones: vertices 0 and 1 follow bone 0, 2 and 3 bone 1.
struct SkinnedSquare {
    // Each vertex follows a single bone with weight 1 and the bones only move, never turn. A
    // skinned vertex is then its rest position plus one offset, and the normals keep pointing
    // along z.
    SkinnedSquare() : m_kSkeleton(MakeSkeleton({"b0", "b1"})) {
        m_spMesh = MakeShape(SQUARE, {0, 1, 2, 0, 2, 3}, UP_NORMALS);
        // The entries read bone, vertex, weight: vertices 0 and 1 go with bone 0, vertices 2 and 3
        // with bone 1.
        m_spSkin = MakeSkinInstance(
            MakeSkinData(2, {{0, 0, 1.0f}, {0, 1, 1.0f}, {1, 2, 1.0f}, {1, 3, 1.0f}}),
            m_kSkeleton.m_spRoot, BonesOf(m_kSkeleton));
        m_spMesh->SetSkinInstance(m_spSkin);
        MoveBones(NiPoint3(10, 0, 0), NiPoint3(0, 10, 0));
    }

    // Root update and stored offsets belong together: the update gives the bones their new world
    // transforms, and Skinned computes from the offsets. Moving a bone by other means would leave
    // the expected values behind.
    void MoveBones(const NiPoint3& kBone0, const NiPoint3& kBone1) {
        m_kSkeleton.m_kBones[0]->SetTranslate(kBone0);
        m_kSkeleton.m_kBones[1]->SetTranslate(kBone1);
        m_kSkeleton.m_spRoot->Update(0.0f, false);
        m_akOffsets[0] = kBone0;
        m_akOffsets[1] = kBone1;
    }

    // Skinned
    //   Where mesh vertex usVertex sits in the current pose.
    NiPoint3 Skinned(std::uint16_t usVertex) const {
        return SQUARE[usVertex] + m_akOffsets[usVertex < 2 ? 0 : 1];
    }

    Skeleton m_kSkeleton;
    NiRefPtr<NiTriShape> m_spMesh;
    NiRefPtr<NiSkinInstance> m_spSkin;
    NiPoint3 m_akOffsets[2];
};

// Follows the partition through its life: none before the first emission, built by that emission,
// then kept. The emitter samples partition vertices, so each expected position goes through the
// vertex map back to the mesh vertex.
TEST_F(MeshEmitterTest, ASkinnedMeshIsSampledThroughAPartitionBuiltOnceFromItsSkin) {
    SkinnedSquare kSquare;
    MeshEmitterScene kScene(kSquare.m_spMesh);
    EXPECT_EQ(kScene.m_spEmitter->GetEmitterPartition(0), nullptr);
    for (unsigned int uiSeed = 1; uiSeed < 40; uiSeed++) {
        msvcrt::srand(uiSeed);
        kScene.Place();
        const NiSkinPartition* pkPartitions = kScene.m_spEmitter->GetEmitterPartition(0);
        ASSERT_NE(pkPartitions, nullptr);
        // With one partition, draw 1 has a single outcome, and the vertex depends on draw 2 alone.
        ASSERT_EQ(pkPartitions->GetPartitionCount(), 1u);
        const NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[0];
        // Draw 0 the mesh, 1 the partition, 2 the partition vertex.
        const std::int64_t iVertex =
            std::int64_t{DrawAfterSeed(uiSeed, 2)} * (kPartition.m_usVertices - 1) / 32767;
        // Partition vertices may be numbered differently from mesh vertices; using iVertex
        // directly as a mesh index would rely on the two orders being the same.
        const std::uint16_t usMeshVertex =
            kPartition.m_pusVertexMap[static_cast<std::size_t>(iVertex)];
        EXPECT_EQ(kScene.m_kPosition, kSquare.Skinned(usMeshVertex)) << "seed " << uiSeed;
        EXPECT_EQ(kScene.m_kInfo.m_kVelocity, NiPoint3(0, 0, 5)) << "seed " << uiSeed;
    }
    // The partition is the emitter's own, built once; the skin still has none.
    const NiSkinPartition* pkBuilt = kScene.m_spEmitter->GetEmitterPartition(0);
    kScene.Place();
    EXPECT_EQ(kScene.m_spEmitter->GetEmitterPartition(0), pkBuilt);
    EXPECT_EQ(kSquare.m_spSkin->GetSkinPartition(), nullptr);

    // The bones' current pose is read at every emission.
    kSquare.MoveBones(NiPoint3(-4, 0, 0), NiPoint3(0, 0, 8));
    MeshEmitterScene kCenter(kSquare.m_spMesh, NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    for (unsigned int uiSeed = 1; uiSeed < 20; uiSeed++) {
        msvcrt::srand(uiSeed);
        kCenter.Place();
        const NiSkinPartition::Partition& kPartition =
            kCenter.m_spEmitter->GetEmitterPartition(0)->GetPartitions()[0];
        // Without strips the partition holds a plain triangle list, which is what allows the loop
        // below to read three indices from 3 x iTriangle on.
        ASSERT_EQ(kPartition.m_usStrips, 0u);
        const std::int64_t iTriangle = std::min<std::int64_t>(
            std::int64_t{DrawAfterSeed(uiSeed, 2)} * kPartition.m_usTriangles / 32767,
            kPartition.m_usTriangles - 1);
        const std::size_t uiFirst = static_cast<std::size_t>(3 * iTriangle);
        NiPoint3 kSum;
        for (std::size_t ui = 0; ui < 3; ui++) {
            // Two lookups are needed: the triangle list gives a partition vertex, and the vertex
            // map turns that into the mesh vertex Skinned expects.
            kSum +=
                kSquare.Skinned(kPartition.m_pusVertexMap[kPartition.m_pusTriList[uiFirst + ui]]);
        }
        // A small tolerance is used since the three skinned corners may be rounded in another
        // order inside the emitter.
        ExpectNear(kCenter.m_kPosition, kSum * 0.33333334f, 1e-5f,
                   "seed " + std::to_string(uiSeed));
    }
}

// When the skin already carries a partition, the emitter uses that very object instead of building
// its own. The second half gives it skins it cannot sample, which must end at the origin like the
// other failures.
TEST_F(MeshEmitterTest, ASkinThatHasAPartitionLendsItAndOneThatCannotBeSampledPlacesNothing) {
    SkinnedSquare kSquare;
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(kSquare.m_spMesh->GetTriBasedGeomData(),
                                            kSquare.m_spSkin->GetSkinData(), 4, 4, false));
    kSquare.m_spSkin->SetSkinPartition(spPartition);
    MeshEmitterScene kScene(kSquare.m_spMesh);
    // Checked before any Place: a lent partition is there as soon as the mesh is added, while one
    // the emitter must build appears only with the first emission.
    EXPECT_EQ(kScene.m_spEmitter->GetEmitterPartition(0), spPartition);

    // Skinned lines cannot be sampled; nor can a skin without skin data.
    NiRefPtr<NiLines> spLines = MakeLines(SQUARE);
    spLines->SetSkinInstance(MakeSkinInstance(nullptr, kSquare.m_kSkeleton.m_spRoot, {}));
    MeshEmitterScene kLines(spLines, NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER);
    kLines.Place();
    EXPECT_EQ(kLines.m_kPosition, NiPoint3::ZERO);
    NiRefPtr<NiTriShape> spShape = MakeShape(SQUARE, {0, 1, 2});
    spShape->SetSkinInstance(MakeSkinInstance(nullptr, kSquare.m_kSkeleton.m_spRoot, {}));
    MeshEmitterScene kNoData(spShape);
    kNoData.Place();
    EXPECT_EQ(kNoData.m_kPosition, NiPoint3::ZERO);
    // The failed attempt must not leave a partition behind either.
    EXPECT_EQ(kNoData.m_spEmitter->GetEmitterPartition(0), nullptr);
}

// ---- meshes, records and clones ----

TEST_F(MeshEmitterTest, AMeshKeepsItsPositionsNormalsIndicesAndBoneDataOnceAdded) {
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2});
    // One unrelated flag is set first, so the expected 0x37 shows that adding a mesh adds to the
    // flags instead of replacing them. The load test, starting from zero, expects 0x33.
    spMesh->GetModelData()->SetKeepFlags(NiGeometryData::KEEP_COLOR);
    NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
    spEmitter->AddEmitterMesh(spMesh);
    // A null mesh is dropped without taking a place in the list, so the count stays 1.
    spEmitter->AddEmitterMesh(nullptr);
    EXPECT_EQ(spEmitter->GetEmitterMeshCount(), 1u);
    EXPECT_EQ(spMesh->GetModelData()->GetKeepFlags(), 0x37u);
}

// Saves a system and its emitter mesh under one root, loads them and checks that the emitter
// points into the loaded graph. The children come back in the order they were attached: system at
// 0, mesh at 1.
TEST_F(MeshEmitterTest, ALoadedEmitterFindsItsMeshesKeepFlagsAndTypesAgain) {
    NiRefPtr<NiNode> spRoot = NamedNode("root");
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    spRoot->AttachChild(spSystem);
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2});
    spRoot->AttachChild(spMesh);
    NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
    spEmitter->SetName("emitter");
    spEmitter->AddEmitterMesh(spMesh);
    spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
    spEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    spEmitter->SetEmissionAxis(NiPoint3(0, 2, 1));
    spSystem->AddModifier(spEmitter);
    // Written without the flags: the load sets them again once the mesh has its data.
    spMesh->GetModelData()->SetKeepFlags(0);

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spRoot))) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(pkRoot->GetAt(0));
    ASSERT_NE(pkSystem, nullptr);
    NiPSysMeshEmitter* pkEmitter =
        NiDynamicCast<NiPSysMeshEmitter>(pkSystem->GetModifierByName("emitter"));
    ASSERT_NE(pkEmitter, nullptr);
    ASSERT_EQ(pkEmitter->GetEmitterMeshCount(), 1u);
    EXPECT_EQ(pkEmitter->GetEmitterMesh(0), pkRoot->GetAt(1));
    EXPECT_EQ(pkEmitter->GetEmitterMesh(0)->GetModelData()->GetKeepFlags(), 0x33u);
    EXPECT_EQ(pkEmitter->GetEmissionType(), NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
    EXPECT_EQ(pkEmitter->GetInitVelocityType(), NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    EXPECT_EQ(pkEmitter->GetEmissionAxis(), NiPoint3(0, 2, 1));

    // The record: the emitter's, the mesh links, the two types, the axis.
    SingleObjectStream kWriter;
    // Only the emitter is written to this stream. Its mesh has no number there, which is why the
    // mesh link is expected as the null link although the mesh count is 1.
    const std::vector<std::uint8_t> kBytes = kWriter.Save(spEmitter);
    ByteBuilder kTail;
    // The velocity type comes before the emission type: the 2 is the type that follows the axis,
    // and the 4 is the edge surface. The axis (0, 2, 1) ends the record.
    kTail.U32(1).U32(NiObjectStream::NULL_LINK_ID).U32(2).U32(4).Float(0).Float(2).Float(1);
    ASSERT_GE(kBytes.size(), kTail.Size());
    // Just the end of the record is compared, as the fields of the base emitter come first. The
    // size check above keeps the subtraction from reaching in front of the buffer.
    EXPECT_EQ(std::vector<std::uint8_t>(kBytes.end() - static_cast<std::ptrdiff_t>(kTail.Size()),
                                        kBytes.end()),
              BytesOf(kTail));
}

// A clone's mesh link depends on what was cloned along with it: cloning the root copies the mesh
// too, cloning the system alone does not. The rest changes one setting at a time to see which ones
// count for equality.
TEST_F(MeshEmitterTest, AClonedEmitterUsesTheClonedMeshWhenTheRunClonedIt) {
    NiRefPtr<NiNode> spRoot = NamedNode("root");
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 0);
    spRoot->AttachChild(spSystem);
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2});
    spRoot->AttachChild(spMesh);
    NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
    spEmitter->SetName("emitter");
    spEmitter->AddEmitterMesh(spMesh);
    spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER);
    spEmitter->SetEmissionAxis(NiPoint3(0, 0, 1));
    spSystem->AddModifier(spEmitter);

    NiRefPtr<NiNode> spRootClone = NiDynamicCast<NiNode>(spRoot->Clone());
    ASSERT_NE(spRootClone, nullptr);
    NiParticleSystem* pkSystemClone = NiDynamicCast<NiParticleSystem>(spRootClone->GetAt(0));
    ASSERT_NE(pkSystemClone, nullptr);
    NiPSysMeshEmitter* pkEmitterClone =
        NiDynamicCast<NiPSysMeshEmitter>(pkSystemClone->GetModifierByName("emitter"));
    ASSERT_NE(pkEmitterClone, nullptr);
    ASSERT_EQ(pkEmitterClone->GetEmitterMeshCount(), 1u);
    EXPECT_EQ(pkEmitterClone->GetEmitterMesh(0), spRootClone->GetAt(1));
    // Holds even though the two emitters point at different mesh objects, the original and its
    // clone.
    EXPECT_TRUE(spEmitter->IsEqual(pkEmitterClone));

    // Cloned without the mesh, the clone emits from the same mesh.
    NiRefPtr<NiParticleSystem> spSystemClone = NiDynamicCast<NiParticleSystem>(spSystem->Clone());
    NiPSysMeshEmitter* pkAlone =
        NiDynamicCast<NiPSysMeshEmitter>(spSystemClone->GetModifierByName("emitter"));
    ASSERT_NE(pkAlone, nullptr);
    ASSERT_EQ(pkAlone->GetEmitterMeshCount(), 1u);
    EXPECT_EQ(pkAlone->GetEmitterMesh(0), static_cast<NiGeometry*>(spMesh));

    // Different types, axes or meshes are unequal.
    pkAlone->SetEmissionAxis(NiPoint3(1, 0, 0));
    EXPECT_FALSE(spEmitter->IsEqual(pkAlone));
    pkAlone->SetEmissionAxis(NiPoint3(0, 0, 1));
    pkAlone->SetInitVelocityType(1);
    EXPECT_FALSE(spEmitter->IsEqual(pkAlone));
    pkAlone->SetInitVelocityType(0);
    // After each change the old value is put back, and this check proves it. Otherwise an earlier
    // change could be what makes the last comparison fail.
    EXPECT_TRUE(spEmitter->IsEqual(pkAlone));
    // Adding the same mesh again makes two entries against one, so the length of the list counts
    // too.
    pkAlone->AddEmitterMesh(spMesh);
    EXPECT_FALSE(spEmitter->IsEqual(pkAlone));
}

TEST_F(MeshEmitterTest, TheDebugStringsNameEachMeshThenTheTypesAndTheAxis) {
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2});
    NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
    spEmitter->AddEmitterMesh(spMesh);
    spEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE);
    spEmitter->SetInitVelocityType(9);
    spEmitter->SetEmissionAxis(NiPoint3(0.5f, 0, 2));
    // 9 and, further down, 12 are not known types; they must print as unknown instead of failing.
    // The mesh appears under the name MakeShape gives it.
    EXPECT_TRUE(ContainsInOrder(
        DebugLines(spEmitter),
        {"--- NiPSysEmitter ---", "--- NiPSysMeshEmitter ---", "Emitter Object = shape",
         "m_eEmissionType = NI_EMIT_FROM_EDGE_SURFACE", "m_eInitVelocityType = UNKNOWN!!!",
         "m_kEmissionAxis.x = 0.5", "m_kEmissionAxis.y = 0", "m_kEmissionAxis.z = 2"}));
    spEmitter->SetEmissionType(12);
    spEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM);
    EXPECT_TRUE(ContainsInOrder(DebugLines(spEmitter),
                                {"m_eEmissionType = UNKNOWN!!!", "m_eInitVelocityType = "
                                                                 "NI_VELOCITY_USE_RANDOM"}));
}

TEST_F(MeshEmitterTest, EmittedParticlesStartOnTheMesh) {
    NiRefPtr<NiTriShape> spMesh = MakeShape(SQUARE, {0, 1, 2, 0, 2, 3}, UP_NORMALS);
    spMesh->SetTranslate(0, 0, 2);
    spMesh->Update(0.0f);
    MeshEmitterScene kScene(spMesh);
    kScene.m_spEmitter->SetLifeSpan(10.0f);
    const float afAges[] = {0.0f, 0.0f, 0.0f};
    // Goes through the emitter's full emission instead of Place. The test sets no seed, so it
    // checks only what holds for whichever corner is drawn: x and y are 0 or 1, and z is the
    // mesh's height of 2.
    kScene.m_spEmitter->EmitParticles(1.0f, 3, afAges);
    NiPSysData* pkData = kScene.m_spSystem->GetPSysData();
    ASSERT_EQ(pkData->GetNumAddedParticles(), 3u);
    for (std::uint16_t us = 0; us < 3; us++) {
        const NiPoint3& kPosition = pkData->GetVertices()[us];
        EXPECT_EQ(kPosition.z, 2.0f) << us;
        EXPECT_TRUE(kPosition.x == 0.0f || kPosition.x == 1.0f) << us;
        EXPECT_TRUE(kPosition.y == 0.0f || kPosition.y == 1.0f) << us;
        // The velocity lies along the normal, so x and y are zero; z is left unchecked because the
        // speed varies.
        EXPECT_EQ(pkData->GetParticleInfo()[us].m_kVelocity.x, 0.0f) << us;
        EXPECT_EQ(pkData->GetParticleInfo()[us].m_kVelocity.y, 0.0f) << us;
    }
}

} // namespace
