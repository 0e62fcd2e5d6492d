#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>

// Where the processor may have AVX2 the whole plain layout and the four-bone skinned layout
// have a second form, compiled for AVX2 alone and chosen when the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define NI_PACK_AVX2 1
#define AVX2_TARGET __attribute__((target("avx2")))
#endif

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

namespace {

constexpr std::uint32_t kPositionSize = 12;
constexpr std::uint32_t kWeightsSize = 12;
constexpr std::uint32_t kNormalSize = 12;
constexpr std::uint32_t kColorSize = 4;
constexpr std::uint32_t kTexCoordSize = 8;
constexpr std::uint32_t kScreenPositionSize = 16;

// StoreFloat / StorePoint3 / StorePoint2
//   Writes floats at a byte address of a vertex.
void StoreFloat(std::uint8_t* pucDest, float fValue) {
    std::memcpy(pucDest, &fValue, sizeof(float));
}

// A point is its floats in x, y (, z) order with nothing between them, so it is copied whole.
static_assert(sizeof(NiPoint3) == 3 * sizeof(float) && sizeof(NiPoint2) == 2 * sizeof(float));

inline void StorePoint3(std::uint8_t* pucDest, const NiPoint3& kPoint) {
    std::memcpy(pucDest, &kPoint, sizeof(NiPoint3));
}

inline void StorePoint2(std::uint8_t* pucDest, const NiPoint2& kPoint) {
    std::memcpy(pucDest, &kPoint, sizeof(NiPoint2));
}

// StoreColor
//   Writes a colour as D3DCOLOR (A << 24 | R << 16 | G << 8 | B): each channel clamped to
//   0..1 and rounded to the nearest of 0..255; a channel that is not a number counts as 0. It
//   runs for every vertex, so where SSE2 is there the four channels go together.
#if defined(__SSE2__)
// ColorLanes
//   The colour's D3DCOLOR in each of the four lanes.
inline __m128i ColorLanes(const NiColorRGBA& kColor) {
    // The channels as (b, g, r, a), the byte order of a D3DCOLOR in memory: one load of the
    // four floats and one shuffle.
    const __m128 kRgba = _mm_loadu_ps(&kColor.r);
    const __m128 kChannels = _mm_shuffle_ps(kRgba, kRgba, _MM_SHUFFLE(3, 0, 1, 2));
    __m128 kScaled = _mm_add_ps(_mm_mul_ps(kChannels, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
    // minps answers its second operand when either is not a number, so a NaN stays NaN and
    // converts to the integer 0x80000000. Below 0 the conversion gives 0 or a negative
    // number, and the two saturating packs turn every negative number into 0: no lower
    // clamp is needed.
    kScaled = _mm_min_ps(_mm_set1_ps(255.0f), kScaled);
    const __m128i kWords = _mm_cvttps_epi32(kScaled);
    const __m128i kShorts = _mm_packs_epi32(kWords, kWords);
    return _mm_packus_epi16(kShorts, kShorts);
}

// LoadPoint3
//   A point's floats in lanes 0 to 2 and 0 in lane 3, reading no byte past the point.
inline __m128 LoadPoint3(const NiPoint3& kPoint) {
    // x and y as one unaligned 8-byte load.
    double dXY = 0.0;
    std::memcpy(&dXY, &kPoint, sizeof(dXY));
    return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(dXY)), _mm_load_ss(&kPoint.z));
}

// LoadPoint3Wide
//   A point's floats in lanes 0 to 2 and the next point's first float in lane 3: one load,
//   for a point that is not the last of its array.
inline __m128 LoadPoint3Wide(const NiPoint3& kPoint) {
    return _mm_loadu_ps(&kPoint.x);
}

// StoreLanes
//   Writes the four lanes at a byte address of a vertex.
inline void StoreLanes(std::uint8_t* pucDest, __m128 kLanes) {
    _mm_storeu_ps(static_cast<float*>(static_cast<void*>(pucDest)), kLanes);
}
#endif

inline void StoreColor(std::uint8_t* pucDest, const NiColorRGBA& kColor) {
#if defined(__SSE2__)
    const std::uint32_t uiColor = static_cast<std::uint32_t>(_mm_cvtsi128_si32(ColorLanes(kColor)));
#else
    const auto Channel = [](float fValue) {
        const float fScaled = fValue * 255.0f + 0.5f;
        if (!(fScaled > 0.0f)) {
            return 0u;
        }
        return fScaled < 255.0f ? static_cast<std::uint32_t>(fScaled) : 255u;
    };
    const std::uint32_t uiColor = Channel(kColor.a) << 24 | Channel(kColor.r) << 16 |
                                  Channel(kColor.g) << 8 | Channel(kColor.b);
#endif
    std::memcpy(pucDest, &uiColor, sizeof(uiColor));
}

static_assert(sizeof(NiColorRGBA) == 4 * sizeof(float));

// The sources of a pack pass and where each lands in a vertex; only the texture sets that are
// there are listed.
struct PackSources {
    const NiPoint3* pkVertex = nullptr;
    const NiPoint3* pkNormal = nullptr;
    const NiColorRGBA* pkColor = nullptr;
    // The elements of each of the three arrays above (a position may be read as four floats
    // when another follows it).
    std::uint32_t uiSourceCount = 0;
    std::uint32_t uiNormalOffset = 0;
    std::uint32_t uiColorOffset = 0;
    const NiPoint2* apkSets[NiDX9VertexBufferManager::MAX_TEXTURE_SETS] = {};
    std::uint32_t auiSetOffsets[NiDX9VertexBufferManager::MAX_TEXTURE_SETS] = {};
    std::uint32_t uiSets = 0;
};

// PackLoop
//   One pass over the vertices uiBegin to uiEnd writing the components chosen at compile time,
//   so the loop
//   holds no per-vertex tests of what is to be written. kSourceOf maps a vertex to its source
//   index; kExtra writes what else a vertex carries (the blend weights). Everything the loop
//   reads is copied to locals first: the byte stores could otherwise alias it and force a
//   reload after each.
//   JOINED (positions, normals and colours all written, the colour right after the normal and
//   the normal right after the position or its weights) writes a vertex in fewer, wider
//   stores: the loop is bound by its stores, not by its arithmetic. The position goes as four
//   floats whose last the weights or the normal overwrite; the weights likewise; the normal
//   and the colour as one 16-byte store.
//   ONE_SET (the joined loop with exactly one texture set) writes that set without the test
//   of how many there are.
template <bool POSITIONS, bool NORMALS, bool COLORS, bool JOINED, class TSOURCEOF, class TEXTRA,
          bool ONE_SET = false>
void PackLoop(std::uint8_t* pucDest, std::uint32_t uiStride, std::uint32_t uiBegin,
              std::uint32_t uiEnd, const PackSources& kSources, TSOURCEOF kSourceOf,
              TEXTRA kExtra) {
    const NiPoint3* const pkVertex = kSources.pkVertex;
    const NiPoint3* const pkNormal = kSources.pkNormal;
    const NiColorRGBA* const pkColor = kSources.pkColor;
    const std::uint32_t uiNormalOffset = kSources.uiNormalOffset;
    const std::uint32_t uiColorOffset = kSources.uiColorOffset;
    const std::uint32_t uiSets = kSources.uiSets;
    const std::uint32_t uiSourceCount = kSources.uiSourceCount;
    const NiPoint2* const pkFirstSet = kSources.apkSets[0];
    const std::uint32_t uiFirstSetOffset = kSources.auiSetOffsets[0];
    std::uint8_t* pucVertex = pucDest + std::size_t{uiBegin} * uiStride;
    for (std::uint32_t ui = uiBegin; ui < uiEnd; ui++, pucVertex += uiStride) {
        const std::uint32_t uiSource = kSourceOf(ui);
#if defined(__SSE2__)
        if constexpr (JOINED) {
            // All but the last element of the arrays are read as four floats: the fourth
            // lane is overwritten (the position's) or replaced (the normal's).
            const bool bWide = uiSource + 1 < uiSourceCount;
            StoreLanes(pucVertex,
                       bWide ? LoadPoint3Wide(pkVertex[uiSource]) : LoadPoint3(pkVertex[uiSource]));
            kExtra.Joined(ui, pucVertex);
            // (nx, ny, nz, colour) from (nx, ny, nz, any) and the colour in every lane.
            const __m128 kNormal =
                bWide ? LoadPoint3Wide(pkNormal[uiSource]) : LoadPoint3(pkNormal[uiSource]);
            const __m128 kColor = _mm_castsi128_ps(ColorLanes(pkColor[uiSource]));
            const __m128 kTail = _mm_unpackhi_ps(kNormal, kColor);
            StoreLanes(pucVertex + uiNormalOffset,
                       _mm_shuffle_ps(kNormal, kTail, _MM_SHUFFLE(1, 0, 1, 0)));
        } else
#endif
        {
            if constexpr (POSITIONS) {
                StorePoint3(pucVertex, pkVertex[uiSource]);
            }
            kExtra(ui, pucVertex);
            if constexpr (NORMALS) {
                StorePoint3(pucVertex + uiNormalOffset, pkNormal[uiSource]);
            }
            if constexpr (COLORS) {
                StoreColor(pucVertex + uiColorOffset, pkColor[uiSource]);
            }
        }
        if constexpr (ONE_SET) {
            StorePoint2(pucVertex + uiFirstSetOffset, pkFirstSet[uiSource]);
        } else if (uiSets == 1) {
            StorePoint2(pucVertex + uiFirstSetOffset, pkFirstSet[uiSource]);
        } else {
            for (std::uint32_t uiSet = 0; uiSet < uiSets; uiSet++) {
                StorePoint2(pucVertex + kSources.auiSetOffsets[uiSet],
                            kSources.apkSets[uiSet][uiSource]);
            }
        }
    }
}

#if defined(__SSE2__)
// ColorWords
//   The D3DCOLORs of four colours, one a lane: the channels of each as ColorLanes makes them,
//   the four packed together.
inline __m128i ColorWords(const NiColorRGBA* pkColor) {
    __m128i akWords[4];
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        const __m128 kRgba = _mm_loadu_ps(&pkColor[ui].r);
        const __m128 kChannels = _mm_shuffle_ps(kRgba, kRgba, _MM_SHUFFLE(3, 0, 1, 2));
        const __m128 kScaled =
            _mm_add_ps(_mm_mul_ps(kChannels, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
        akWords[ui] = _mm_cvttps_epi32(_mm_min_ps(_mm_set1_ps(255.0f), kScaled));
    }
    return _mm_packus_epi16(_mm_packs_epi32(akWords[0], akWords[1]),
                            _mm_packs_epi32(akWords[2], akWords[3]));
}

// StoreJoinedVertex
//   Vertex LANE of a group of four in the plain layout (position, normal, colour, one texture
//   set, nothing between them): the position as four floats whose last the normal
//   overwrites, the normal with the group's colour LANE as one 16-byte store, the set.
template <int LANE>
inline void StoreJoinedVertex(std::uint8_t* pucVertex, const NiPoint3& kPosition,
                              const NiPoint3& kNormal, __m128 kColors, const NiPoint2& kSet) {
    StoreLanes(pucVertex, LoadPoint3Wide(kPosition));
    const __m128 kNormalLanes = LoadPoint3Wide(kNormal);
    // (nz, nz, colour, colour), then (nx, ny, nz, colour).
    const __m128 kTail = _mm_shuffle_ps(kNormalLanes, kColors, _MM_SHUFFLE(LANE, LANE, 2, 2));
    StoreLanes(pucVertex + kPositionSize,
               _mm_shuffle_ps(kNormalLanes, kTail, _MM_SHUFFLE(2, 0, 1, 0)));
    StorePoint2(pucVertex + kPositionSize + kNormalSize + kColorSize, kSet);
}
#endif

// PackPlainGroups
//   The plain layout with every component and one set, four vertices at a time: the colours
//   of a group converted together and no test per vertex. Only groups whose last position is
//   followed by another are written (the positions and normals are read as four floats);
//   answers the vertices written, which the caller's loop follows with the rest.
std::uint32_t PackPlainGroups(std::uint8_t* pucDest, std::uint32_t uiVertices,
                              const PackSources& kSources) {
    std::uint32_t ui = 0;
#if defined(__SSE2__)
    constexpr std::uint32_t kStride = kPositionSize + kNormalSize + kColorSize + kTexCoordSize;
    const NiPoint3* const pkVertex = kSources.pkVertex;
    const NiPoint3* const pkNormal = kSources.pkNormal;
    const NiColorRGBA* const pkColor = kSources.pkColor;
    const NiPoint2* const pkSet = kSources.apkSets[0];
    const std::uint32_t uiGroupsEnd = std::min(uiVertices, kSources.uiSourceCount - 1);
    for (; ui + 4 <= uiGroupsEnd; ui += 4) {
        const __m128 kColors = _mm_castsi128_ps(ColorWords(pkColor + ui));
        std::uint8_t* pucVertex = pucDest + std::size_t{ui} * kStride;
        StoreJoinedVertex<0>(pucVertex, pkVertex[ui], pkNormal[ui], kColors, pkSet[ui]);
        StoreJoinedVertex<1>(pucVertex + kStride, pkVertex[ui + 1], pkNormal[ui + 1], kColors,
                             pkSet[ui + 1]);
        StoreJoinedVertex<2>(pucVertex + 2 * kStride, pkVertex[ui + 2], pkNormal[ui + 2], kColors,
                             pkSet[ui + 2]);
        StoreJoinedVertex<3>(pucVertex + 3 * kStride, pkVertex[ui + 3], pkNormal[ui + 3], kColors,
                             pkSet[ui + 3]);
    }
#else
    (void)pucDest;
    (void)uiVertices;
    (void)kSources;
#endif
    return ui;
}

// PackVertices
//   PackLoop over the vertices uiBegin to uiEnd for the components that are to be written.
template <class TSOURCEOF, class TEXTRA>
void PackVertices(std::uint8_t* pucDest, std::uint32_t uiStride, std::uint32_t uiBegin,
                  std::uint32_t uiEnd, bool bPositions, bool bNormals, bool bColors,
                  const PackSources& kSources, TSOURCEOF kSourceOf, TEXTRA kExtra) {
    const std::uint32_t uiCase =
        (bPositions ? 1u : 0u) | (bNormals ? 2u : 0u) | (bColors ? 4u : 0u);
#if defined(__SSE2__)
    if (uiCase == 7 && kSources.uiColorOffset == kSources.uiNormalOffset + kNormalSize &&
        TEXTRA::JoinsAt(kSources.uiNormalOffset)) {
        if (kSources.uiSets == 1) {
            PackLoop<true, true, true, true, TSOURCEOF, TEXTRA, true>(
                pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf, kExtra);
        } else {
            PackLoop<true, true, true, true>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                             kExtra);
        }
        return;
    }
#endif
    switch (uiCase) {
    case 0:
        PackLoop<false, false, false, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                             kExtra);
        break;
    case 1:
        PackLoop<true, false, false, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                            kExtra);
        break;
    case 2:
        PackLoop<false, true, false, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                            kExtra);
        break;
    case 3:
        PackLoop<true, true, false, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                           kExtra);
        break;
    case 4:
        PackLoop<false, false, true, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                            kExtra);
        break;
    case 5:
        PackLoop<true, false, true, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                           kExtra);
        break;
    case 6:
        PackLoop<false, true, true, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                           kExtra);
        break;
    default:
        PackLoop<true, true, true, false>(pucDest, uiStride, uiBegin, uiEnd, kSources, kSourceOf,
                                          kExtra);
        break;
    }
}

// ListTextureSets
//   Fills the sources' texture sets: the first uiSets of the data that are there, each with
//   its offset in the vertex.
void ListTextureSets(const NiGeometryData* pkData, std::uint32_t uiSets,
                     std::uint32_t uiTextureOffset, std::uint32_t uiSetSize,
                     PackSources& kSources) {
    kSources.uiSets = 0;
    for (std::uint32_t uiSet = 0; uiSet < uiSets; uiSet++) {
        if (const NiPoint2* pkSet = pkData->GetTextureSet(uiSet)) {
            kSources.apkSets[kSources.uiSets] = pkSet;
            kSources.auiSetOffsets[kSources.uiSets] = uiTextureOffset + uiSet * uiSetSize;
            kSources.uiSets++;
        }
    }
}

// NoteIllegalWeights
//   The diagnostic for a vertex whose weights do not sum to 1; kept out of the packing loop.
[[gnu::noinline, gnu::cold]] void NoteIllegalWeights(char* pcDiagnostic, std::uint32_t uiLength,
                                                     std::uint32_t uiVertex, float fDiff) {
    std::snprintf(
        pcDiagnostic, uiLength, "ILLEGAL WEIGHTS! Vertex %4d - Weight Sum %8.5f  (%8.5f)\n",
        static_cast<int>(uiVertex), static_cast<double>(1.0f - fDiff), static_cast<double>(fDiff));
}

// NoExtra
//   PackLoop's extra step for vertices that carry nothing else. The joined loop may write
//   the position as four floats only when the normal follows it at once.
struct NoExtra {
    static constexpr bool JoinsAt(std::uint32_t uiNormalOffset) {
        return uiNormalOffset == kPositionSize;
    }
    void operator()(std::uint32_t, std::uint8_t*) const {}
    void Joined(std::uint32_t, std::uint8_t*) const {}
};

// BlendWeights
//   PackLoop's extra step for a skinned partition of BONES bones per vertex: checks that the
//   vertex's weights sum to 1 and writes those the vertex-blend state reads (1, 1, 2 or 3 of
//   them for 1 to 4 bones; the bone count is fixed at compile time so the loop is unrolled).
template <std::uint32_t BONES>
struct BlendWeights {
    static constexpr std::uint32_t WRITTEN = BONES - 1 + ((BONES == 1 || BONES == 3) ? 1 : 0);

    void operator()(std::uint32_t ui, std::uint8_t* pucVertex) const {
        const float* pfVertexWeights = pfWeights + std::size_t{ui} * BONES;
        float fSum = 0.0f;
        for (std::uint32_t uiBone = 0; uiBone < BONES; uiBone++) {
            fSum += pfVertexWeights[uiBone];
        }
        const float fDiff = 1.0f - fSum;
        if (std::fabs(fDiff) > 1e-5f) [[unlikely]] {
            NoteIllegalWeights(pcDiagnostic, NiDX9VertexBufferManager::DIAGNOSTIC_LENGTH, ui,
                               fDiff);
        }
        std::memcpy(pucVertex + kPositionSize, pfVertexWeights, WRITTEN * sizeof(float));
    }

    // The joined loop's form: the weights always cover the position's fourth float, and
    // with the normal right after them four bones go as one 16-byte store whose last float
    // the normal overwrites.
    static constexpr bool JoinsAt(std::uint32_t uiNormalOffset) {
        return uiNormalOffset == kPositionSize + kWeightsSize;
    }
#if defined(__SSE2__)
    void Joined(std::uint32_t ui, std::uint8_t* pucVertex) const {
        if constexpr (BONES == 4) {
            const float* pfVertexWeights = pfWeights + std::size_t{ui} * BONES;
            const __m128 kWeights = _mm_loadu_ps(pfVertexWeights);
            // The same sum in the same order as the plain step.
            const float fSum = ((pfVertexWeights[0] + pfVertexWeights[1]) + pfVertexWeights[2]) +
                               pfVertexWeights[3];
            const float fDiff = 1.0f - fSum;
            if (std::fabs(fDiff) > 1e-5f) [[unlikely]] {
                NoteIllegalWeights(pcDiagnostic, NiDX9VertexBufferManager::DIAGNOSTIC_LENGTH, ui,
                                   fDiff);
            }
            StoreLanes(pucVertex + kPositionSize, kWeights);
        } else {
            (*this)(ui, pucVertex);
        }
    }
#endif

    const float* pfWeights;
    char* pcDiagnostic;
};

// LargestIndex
//   The largest of uiCount indices: eight at a time where SSE2 is there (its signed 16-bit
//   maximum, on the indices moved by 0x8000).
std::uint32_t LargestIndex(const std::uint16_t* pusIndices, std::uint32_t uiCount) {
    std::uint32_t ui = 0;
    std::uint32_t uiLargest = 0;
#if defined(__SSE2__)
    if (uiCount >= 8) {
        const __m128i kBias = _mm_set1_epi16(static_cast<short>(0x8000));
        __m128i kLargest = _mm_set1_epi16(static_cast<short>(0x8000));
        for (; ui + 8 <= uiCount; ui += 8) {
            const __m128i kIndices = _mm_loadu_si128(
                static_cast<const __m128i*>(static_cast<const void*>(pusIndices + ui)));
            kLargest = _mm_max_epi16(kLargest, _mm_xor_si128(kIndices, kBias));
        }
        kLargest = _mm_max_epi16(kLargest, _mm_shuffle_epi32(kLargest, _MM_SHUFFLE(1, 0, 3, 2)));
        kLargest = _mm_max_epi16(kLargest, _mm_shuffle_epi32(kLargest, _MM_SHUFFLE(2, 3, 0, 1)));
        kLargest = _mm_max_epi16(kLargest, _mm_srli_epi32(kLargest, 16));
        uiLargest = (static_cast<std::uint32_t>(_mm_cvtsi128_si32(kLargest)) & 0xFFFFu) ^ 0x8000u;
    }
#endif
    for (; ui < uiCount; ui++) {
        uiLargest = std::max<std::uint32_t>(uiLargest, pusIndices[ui]);
    }
    return uiLargest;
}

// Whether the packers may take their AVX2 forms (SetAVX2Allowed).
bool g_bAVX2Allowed = true;

#if defined(NI_PACK_AVX2)
// HasAVX2
//   Whether the AVX2 forms are taken: the processor runs them (asked once) and they are
//   allowed.
bool HasAVX2() {
    static const bool s_bAVX2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return s_bAVX2 && g_bAVX2Allowed;
}

// The vertices of one block of the AVX2 forms.
constexpr std::uint32_t kBlockVertices = 8;

// ScaledPair
//   Two colours' channels (r, g, b, a), one colour a half, scaled, rounded and clamped as
//   ColorLanes does it, as integers.
AVX2_TARGET inline __m256i ScaledPair(__m256 kRgba) {
    const __m256 kScaled =
        _mm256_add_ps(_mm256_mul_ps(kRgba, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f));
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_set1_ps(255.0f), kScaled));
}

// LoadColorPair
//   Two colours anywhere, one a half.
AVX2_TARGET inline __m256 LoadColorPair(const NiColorRGBA& kLow, const NiColorRGBA& kHigh) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&kLow.r)),
                                _mm_loadu_ps(&kHigh.r), 1);
}

// BlockColors
//   The D3DCOLORs of eight colours given as four pairs (each pair a colour in either half):
//   the channels of all eight packed together, then the red and blue bytes of each swapped
//   into D3DCOLOR's order. Each half of the answer holds its half of the four pairs in pair
//   order, so pairs (0, 4), (1, 5), (2, 6), (3, 7) come out in order with no lane permute.
AVX2_TARGET inline __m256i BlockColors(__m256 kPair0, __m256 kPair1, __m256 kPair2, __m256 kPair3) {
    const __m256i kShorts0 = _mm256_packs_epi32(ScaledPair(kPair0), ScaledPair(kPair1));
    const __m256i kShorts1 = _mm256_packs_epi32(ScaledPair(kPair2), ScaledPair(kPair3));
    const __m256i kBytes = _mm256_packus_epi16(kShorts0, kShorts1);
    const __m256i kSwap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2,
                                           1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return _mm256_shuffle_epi8(kBytes, kSwap);
}

// StoreNormalAndColor
//   The normal's three floats and colour LANE of kColors as one 16-byte store; the normal is
//   read as four floats, so it must not be the last of its array.
template <int LANE>
AVX2_TARGET inline void StoreNormalAndColor(std::uint8_t* pucDest, const NiPoint3& kNormal,
                                            __m128 kColors) {
    StoreLanes(pucDest, _mm_insert_ps(_mm_loadu_ps(&kNormal.x), kColors, LANE << 6 | 3 << 4));
}

// BlockPositions
//   The eight positions of a block, each in lanes 0 to 2 of its register, from six 16-byte
//   loads: the plain loop is bound by its loads and stores together, so a value that comes by
//   a shuffle instead of a load is cheaper there.
AVX2_TARGET inline void BlockPositions(const NiPoint3* pkVertex, __m128i akPositions[8]) {
    const __m128i* const pkFloats = static_cast<const __m128i*>(static_cast<const void*>(pkVertex));
    const __m128i kLow0 = _mm_loadu_si128(pkFloats);
    const __m128i kHigh0 = _mm_loadu_si128(pkFloats + 1);
    const __m128i kLow1 = _mm_loadu_si128(pkFloats + 2);
    const __m128i kHigh1 = _mm_loadu_si128(pkFloats + 3);
    const __m128i kLow2 = _mm_loadu_si128(pkFloats + 4);
    const __m128i kHigh2 = _mm_loadu_si128(pkFloats + 5);
    // Floats 0-2, 3-5, 6-8 ... 21-23 of the block.
    akPositions[0] = kLow0;
    akPositions[1] = _mm_alignr_epi8(kHigh0, kLow0, 12);
    akPositions[2] = _mm_alignr_epi8(kLow1, kHigh0, 8);
    akPositions[3] = _mm_alignr_epi8(kLow1, kLow1, 4);
    akPositions[4] = kHigh1;
    akPositions[5] = _mm_alignr_epi8(kLow2, kHigh1, 12);
    akPositions[6] = _mm_alignr_epi8(kHigh2, kLow2, 8);
    akPositions[7] = _mm_alignr_epi8(kHigh2, kHigh2, 4);
}

// StorePlainVertex
//   Vertex LANE of a block in the plain layout in three stores: the position (lanes 0 to 2 of
//   kPosition) as four floats whose last the normal overwrites, the normal with the block's
//   colour LANE, the set, taken from kSets, the sets of four vertices.
template <int LANE>
AVX2_TARGET inline void StorePlainVertex(std::uint8_t* pucBlock, __m128i kPosition,
                                         const NiPoint3* pkNormal, __m256i kColors, __m256 kSets) {
    constexpr std::uint32_t kStride = kPositionSize + kNormalSize + kColorSize + kTexCoordSize;
    std::uint8_t* const pucVertex = pucBlock + LANE * kStride;
    StoreLanes(pucVertex, _mm_castsi128_ps(kPosition));
    const __m128i kHalf =
        LANE < 4 ? _mm256_castsi256_si128(kColors) : _mm256_extracti128_si256(kColors, 1);
    StoreNormalAndColor<LANE % 4>(pucVertex + kPositionSize, pkNormal[LANE],
                                  _mm_castsi128_ps(kHalf));
    const __m128 kSetPair =
        LANE % 4 < 2 ? _mm256_castps256_ps128(kSets) : _mm256_extractf128_ps(kSets, 1);
    __m64* const pkSetDest = static_cast<__m64*>(
        static_cast<void*>(pucVertex + kPositionSize + kNormalSize + kColorSize));
    if constexpr (LANE % 2 == 0) {
        _mm_storel_pi(pkSetDest, kSetPair);
    } else {
        _mm_storeh_pi(pkSetDest, kSetPair);
    }
}

// PackPlainBlocksAVX2
//   The plain layout with every component and one set, as PackPlainGroups, eight vertices a
//   block: the block's colours converted together and kept in a register, then each vertex in
//   three stores. Only blocks whose last normal is followed by another are written (the
//   normals are read as four floats); answers the vertices written.
AVX2_TARGET std::uint32_t PackPlainBlocksAVX2(std::uint8_t* pucDest, std::uint32_t uiVertices,
                                              const PackSources& kSources) {
    constexpr std::uint32_t kStride = kPositionSize + kNormalSize + kColorSize + kTexCoordSize;
    const std::uint32_t uiBlocksEnd = std::min(uiVertices, kSources.uiSourceCount - 1);
    const std::uint32_t uiBlocks = uiBlocksEnd / kBlockVertices;
    const NiPoint3* pkVertex = kSources.pkVertex;
    const NiPoint3* pkNormal = kSources.pkNormal;
    const float* pfColor = &kSources.pkColor->r;
    const NiPoint2* pkSet = kSources.apkSets[0];
    std::uint8_t* pucBlock = pucDest;
    for (std::uint32_t uiBlock = 0; uiBlock < uiBlocks; uiBlock++) {
        // Eight colours in a row load as the pairs (0, 1), (2, 3), (4, 5), (6, 7): their words
        // come out as (0, 2, 4, 6 | 1, 3, 5, 7) and are put in order.
        const __m256i kColors = _mm256_permutevar8x32_epi32(
            BlockColors(_mm256_loadu_ps(pfColor), _mm256_loadu_ps(pfColor + 8),
                        _mm256_loadu_ps(pfColor + 16), _mm256_loadu_ps(pfColor + 24)),
            _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        __m128i akPositions[kBlockVertices];
        BlockPositions(pkVertex, akPositions);
        const __m256 kSets0 = _mm256_loadu_ps(&pkSet[0].x);
        const __m256 kSets1 = _mm256_loadu_ps(&pkSet[4].x);
        StorePlainVertex<0>(pucBlock, akPositions[0], pkNormal, kColors, kSets0);
        StorePlainVertex<1>(pucBlock, akPositions[1], pkNormal, kColors, kSets0);
        StorePlainVertex<2>(pucBlock, akPositions[2], pkNormal, kColors, kSets0);
        StorePlainVertex<3>(pucBlock, akPositions[3], pkNormal, kColors, kSets0);
        StorePlainVertex<4>(pucBlock, akPositions[4], pkNormal, kColors, kSets1);
        StorePlainVertex<5>(pucBlock, akPositions[5], pkNormal, kColors, kSets1);
        StorePlainVertex<6>(pucBlock, akPositions[6], pkNormal, kColors, kSets1);
        StorePlainVertex<7>(pucBlock, akPositions[7], pkNormal, kColors, kSets1);
        pkVertex += kBlockVertices;
        pkNormal += kBlockVertices;
        pfColor += 4 * kBlockVertices;
        pkSet += kBlockVertices;
        pucBlock += kBlockVertices * kStride;
    }
    return uiBlocks * kBlockVertices;
}

// StoreSkinnedVertex
//   Vertex LANE of a block in the four-bone skinned layout, from mesh vertex uiSource, in three
//   stores: the position and the weights (half LANE % 2 of kWeightPair) as one 32-byte store
//   whose last two floats the next store overwrites, the normal with the block's colour LANE,
//   the set.
template <int LANE>
AVX2_TARGET inline void StoreSkinnedVertex(std::uint8_t* pucBlock, const NiPoint3* pkVertex,
                                           const NiPoint3* pkNormal, const NiPoint2* pkSet,
                                           std::uint32_t uiSource, __m256 kWeightPair,
                                           __m256i kColors) {
    constexpr std::uint32_t kStride =
        kPositionSize + kWeightsSize + kNormalSize + kColorSize + kTexCoordSize;
    constexpr int kFirst = LANE % 2 == 0 ? 0 : 4;
    std::uint8_t* const pucVertex = pucBlock + LANE * kStride;
    // (any, any, any, w0 | w1, w2, w3, any), then the position in the first three.
    const __m256 kWeights = _mm256_permutevar8x32_ps(
        kWeightPair, _mm256_setr_epi32(kFirst, kFirst, kFirst, kFirst, kFirst + 1, kFirst + 2,
                                       kFirst + 3, kFirst + 3));
    _mm256_storeu_ps(static_cast<float*>(static_cast<void*>(pucVertex)),
                     _mm256_blend_ps(kWeights,
                                     _mm256_castps128_ps256(LoadPoint3Wide(pkVertex[uiSource])),
                                     0x07));
    const __m128i kHalf =
        LANE < 4 ? _mm256_castsi256_si128(kColors) : _mm256_extracti128_si256(kColors, 1);
    StoreNormalAndColor<LANE % 4>(pucVertex + kPositionSize + kWeightsSize, pkNormal[uiSource],
                                  _mm_castsi128_ps(kHalf));
    StorePoint2(pucVertex + kPositionSize + kWeightsSize + kNormalSize + kColorSize,
                pkSet[uiSource]);
}

// PackSkinnedBlocksAVX2
//   A four-bone partition in the skinned layout whole (position, three weights, normal,
//   colour, one set, nothing between them) from vertex uiFirst, eight vertices a block: the
//   block's weight sums checked and its colours converted together, then each vertex in three
//   stores. Stops before a block that maps a vertex to the data's last one (the positions and
//   normals are read as four floats) and before fewer than eight vertices; answers the first
//   vertex not written.
AVX2_TARGET std::uint32_t PackSkinnedBlocksAVX2(std::uint8_t* pucDest, std::uint32_t uiFirst,
                                                std::uint32_t uiVertices,
                                                const PackSources& kSources,
                                                const std::uint16_t* pusMap, const float* pfWeights,
                                                char* pcDiagnostic) {
    constexpr std::uint32_t kStride =
        kPositionSize + kWeightsSize + kNormalSize + kColorSize + kTexCoordSize;
    constexpr std::uint32_t kBones = 4;
    // Copied first: the byte stores could alias the sources and force a reload after each.
    const NiPoint3* const pkVertex = kSources.pkVertex;
    const NiPoint3* const pkNormal = kSources.pkNormal;
    const NiColorRGBA* const pkColor = kSources.pkColor;
    const NiPoint2* const pkSet = kSources.apkSets[0];
    const __m128i kLast = _mm_set1_epi16(static_cast<short>(kSources.uiSourceCount - 1));
    std::uint32_t ui = uiFirst;
    for (; ui + kBlockVertices <= uiVertices; ui += kBlockVertices) {
        const std::uint16_t* const pusBlockMap = pusMap + ui;
        const __m128i kMap =
            _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(pusBlockMap)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(kMap, kLast)) != 0) {
            break;
        }

        // The sums ((w0 + w1) + w2) + w3 of the eight vertices, in the order the one-vertex
        // step adds them, from the weights turned so that each register holds one weight of
        // each vertex.
        const float* const pfBlockWeights = pfWeights + std::size_t{ui} * kBones;
        const __m256 kW01 = _mm256_loadu_ps(pfBlockWeights);
        const __m256 kW23 = _mm256_loadu_ps(pfBlockWeights + 8);
        const __m256 kW45 = _mm256_loadu_ps(pfBlockWeights + 16);
        const __m256 kW67 = _mm256_loadu_ps(pfBlockWeights + 24);
        const __m256 kLow0 = _mm256_unpacklo_ps(kW01, kW23);
        const __m256 kHigh0 = _mm256_unpackhi_ps(kW01, kW23);
        const __m256 kLow1 = _mm256_unpacklo_ps(kW45, kW67);
        const __m256 kHigh1 = _mm256_unpackhi_ps(kW45, kW67);
        const __m256 kSum = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_shuffle_ps(kLow0, kLow1, _MM_SHUFFLE(1, 0, 1, 0)),
                                        _mm256_shuffle_ps(kLow0, kLow1, _MM_SHUFFLE(3, 2, 3, 2))),
                          _mm256_shuffle_ps(kHigh0, kHigh1, _MM_SHUFFLE(1, 0, 1, 0))),
            _mm256_shuffle_ps(kHigh0, kHigh1, _MM_SHUFFLE(3, 2, 3, 2)));
        const __m256 kDiff =
            _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(_mm256_set1_ps(1.0f), kSum));
        if (_mm256_movemask_ps(_mm256_cmp_ps(kDiff, _mm256_set1_ps(1e-5f), _CMP_GT_OQ)) != 0)
            [[unlikely]] {
            // The diagnostic names the block's last vertex that is off, as one vertex at a
            // time does.
            for (std::uint32_t uiLane = 0; uiLane < kBlockVertices; uiLane++) {
                const float* pfVertexWeights = pfBlockWeights + uiLane * kBones;
                const float fDiff =
                    1.0f - (((pfVertexWeights[0] + pfVertexWeights[1]) + pfVertexWeights[2]) +
                            pfVertexWeights[3]);
                if (std::fabs(fDiff) > 1e-5f) {
                    NoteIllegalWeights(pcDiagnostic, NiDX9VertexBufferManager::DIAGNOSTIC_LENGTH,
                                       ui + uiLane, fDiff);
                }
            }
        }

        const std::uint32_t auiSources[kBlockVertices] = {
            pusBlockMap[0], pusBlockMap[1], pusBlockMap[2], pusBlockMap[3],
            pusBlockMap[4], pusBlockMap[5], pusBlockMap[6], pusBlockMap[7]};
        const __m256i kColors =
            BlockColors(LoadColorPair(pkColor[auiSources[0]], pkColor[auiSources[4]]),
                        LoadColorPair(pkColor[auiSources[1]], pkColor[auiSources[5]]),
                        LoadColorPair(pkColor[auiSources[2]], pkColor[auiSources[6]]),
                        LoadColorPair(pkColor[auiSources[3]], pkColor[auiSources[7]]));
        std::uint8_t* const pucBlock = pucDest + std::size_t{ui} * kStride;
        StoreSkinnedVertex<0>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[0], kW01, kColors);
        StoreSkinnedVertex<1>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[1], kW01, kColors);
        StoreSkinnedVertex<2>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[2], kW23, kColors);
        StoreSkinnedVertex<3>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[3], kW23, kColors);
        StoreSkinnedVertex<4>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[4], kW45, kColors);
        StoreSkinnedVertex<5>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[5], kW45, kColors);
        StoreSkinnedVertex<6>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[6], kW67, kColors);
        StoreSkinnedVertex<7>(pucBlock, pkVertex, pkNormal, pkSet, auiSources[7], kW67, kColors);
    }
    return ui;
}
#endif

// BufferDataOf
//   The buffer data hung on renderer data (only this renderer hangs any); null for null.
NiDX9GeometryBufferData* BufferDataOf(NiGeometryData::RendererData* pkData) {
    return static_cast<NiDX9GeometryBufferData*>(pkData);
}

} // namespace

NiDX9VertexBufferManager::NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice)
    : m_spD3DDevice(pkDevice) {}

NiDX9VertexBufferManager::~NiDX9VertexBufferManager() {
    if (m_pkLockedVB) {
        Unlock(m_pkLockedVB);
    }
    for (std::uint32_t ui = 0; ui < NUM_POOLS; ui++) {
        ReleasePool(ui);
    }
    m_pucScratch.reset();
}

void* NiDX9VertexBufferManager::Lock(IDirect3DVertexBuffer9* pkVB, std::uint32_t uiOffset,
                                     std::uint32_t uiSize, std::uint32_t uiFlags) {
    if (!pkVB) {
        return nullptr;
    }
    m_kCriticalSection.Lock();
    if (m_pkLockedVB) {
        // The scratch buffer belongs to the lock that is held.
        m_kCriticalSection.Unlock();
        return nullptr;
    }
    if (uiSize == 0) {
        D3DVERTEXBUFFER_DESC kDesc{};
        if (FAILED(pkVB->GetDesc(&kDesc)) || uiOffset >= kDesc.Size) {
            m_kCriticalSection.Unlock();
            return nullptr;
        }
        uiSize = kDesc.Size - uiOffset;
    }
    void* pvLocked = nullptr;
    if (FAILED(pkVB->Lock(uiOffset, uiSize, &pvLocked, uiFlags)) || !pvLocked) {
        m_kCriticalSection.Unlock();
        return nullptr;
    }
    if (m_uiScratchSize < uiSize) {
        m_pucScratch.reset();
        m_uiScratchSize = 0;
        m_pucScratch.reset(new (std::nothrow) std::uint8_t[uiSize]());
        if (!m_pucScratch) {
            pkVB->Unlock();
            m_kCriticalSection.Unlock();
            return nullptr;
        }
        m_uiScratchSize = uiSize;
    }
    m_pkLockedVB = pkVB;
    m_pvLocked = pvLocked;
    m_uiLockedSize = uiSize;
    if ((uiFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) == 0) {
        // Partial writes keep the rest of the range.
        std::memcpy(m_pucScratch.get(), pvLocked, uiSize);
    }
    return m_pucScratch.get();
}

bool NiDX9VertexBufferManager::Unlock(IDirect3DVertexBuffer9* pkVB) {
    if (!pkVB || pkVB != m_pkLockedVB) {
        return false;
    }
    std::memcpy(m_pvLocked, m_pucScratch.get(), m_uiLockedSize);
    m_pkLockedVB = nullptr;
    m_pvLocked = nullptr;
    m_uiLockedSize = 0;
    m_kCriticalSection.Unlock();
    return SUCCEEDED(pkVB->Unlock());
}

void NiDX9VertexBufferManager::SetAVX2Allowed(bool bAllowed) {
    g_bAVX2Allowed = bAllowed;
}

bool NiDX9VertexBufferManager::CreateStreamBuffer(NiDX9GeometryBufferData* pkBuffData,
                                                  std::uint32_t uiStream) {
    if (!pkBuffData || !pkBuffData->GetGroup() || uiStream >= pkBuffData->GetStreamCount()) {
        return false;
    }
    NiDX9GeometryGroup* pkGroup = pkBuffData->GetGroup();
    pkGroup->FreeStream(pkBuffData, uiStream);
    NiDX9VBChip* pkChip = pkGroup->AllocateStream(pkBuffData, uiStream);
    if (!pkChip) {
        return false;
    }
    pkBuffData->SetChip(uiStream, pkChip);
    return true;
}

bool NiDX9VertexBufferManager::CalculateFVF(const NiGeometryData* pkData,
                                            const NiSkinPartition::Partition* pkPartition,
                                            FVFLayout& kLayout) {
    kLayout = FVFLayout();
    if (!pkData) {
        return false;
    }
    std::uint32_t uiStride = kPositionSize;
    if (pkPartition && pkPartition->m_usBones != 0) {
        kLayout.m_uiFVF = D3DFVF_XYZB3;
        uiStride += kWeightsSize;
    } else {
        kLayout.m_uiFVF = D3DFVF_XYZ;
    }
    if (pkData->GetNormals()) {
        kLayout.m_uiFVF |= D3DFVF_NORMAL;
        kLayout.m_uiNormalOffset = uiStride;
        uiStride += kNormalSize;
    }
    if (pkData->GetColors()) {
        kLayout.m_uiFVF |= D3DFVF_DIFFUSE;
        kLayout.m_uiColorOffset = uiStride;
        uiStride += kColorSize;
    }
    const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    std::uint32_t uiSets = std::max<std::uint32_t>(pkData->GetTextureSets(), 1);
    uiSets = std::min({uiSets, uiStages, MAX_TEXTURE_SETS});
    if (uiSets > 0) {
        kLayout.m_uiFVF |= uiSets << D3DFVF_TEXCOUNT_SHIFT;
        kLayout.m_uiTextureOffset = uiStride;
        uiStride += uiSets * kTexCoordSize;
    }
    kLayout.m_uiTextureSets = uiSets;
    kLayout.m_uiStride = uiStride;
    return true;
}

bool NiDX9VertexBufferManager::IsReusable(const NiDX9VBChip* pkChip, const NiGeometryData* pkData,
                                          std::uint32_t uiFVF, bool bCheckFVF,
                                          std::uint64_t uiBytes) {
    if (!pkChip || !pkChip->m_spVB) {
        return false;
    }
    if (pkData && (pkData->GetDirtyFlagsWord() & NiGeometryData::CONSISTENCY_MASK) ==
                      NiGeometryData::VOLATILE) {
        return false;
    }
    D3DVERTEXBUFFER_DESC kDesc{};
    if (FAILED(pkChip->m_spVB->GetDesc(&kDesc)) || kDesc.Format != D3DFMT_VERTEXDATA) {
        return false;
    }
    if (bCheckFVF && kDesc.FVF != uiFVF) {
        return false;
    }
    // The chip's own range must hold the vertices too, or the writes would leave it.
    return kDesc.Size >= uiBytes && pkChip->m_uiSize >= uiBytes &&
           std::uint64_t{pkChip->m_uiOffset} + pkChip->m_uiSize <= kDesc.Size;
}

std::uint8_t* NiDX9VertexBufferManager::PrepareDestination(NiDX9GeometryBufferData* pkBuffData,
                                                           const NiGeometryData* pkData,
                                                           std::uint32_t uiFVF, bool bCheckFVF,
                                                           std::uint64_t uiBytes,
                                                           NiDX9VBChip*& pkChip, void* pvLockedDest,
                                                           std::uint32_t& uiDirty, bool& bLocked) {
    bLocked = false;
    if (pvLockedDest) {
        return static_cast<std::uint8_t*>(pvLockedDest);
    }
    if (!IsReusable(pkChip, pkData, uiFVF, bCheckFVF, uiBytes)) {
        if (!CreateStreamBuffer(pkBuffData, 0)) {
            return nullptr;
        }
        pkChip = pkBuffData->GetChip(0);
        if (!pkChip || !pkChip->m_spVB || pkChip->m_uiSize < uiBytes) {
            return nullptr;
        }
        uiDirty = DIRTY_ALL;
    }
    void* pvDest =
        Lock(pkChip->m_spVB, pkChip->m_uiOffset, pkChip->m_uiSize, pkChip->m_uiLockFlags);
    if (!pvDest) {
        return nullptr;
    }
    bLocked = true;
    return static_cast<std::uint8_t*>(pvDest);
}

NiDX9VBChip* NiDX9VertexBufferManager::PackUntransformedVB(NiGeometryData* pkData,
                                                           NiSkinInstance* pkSkin,
                                                           std::uint32_t uiDirty,
                                                           NiDX9VBChip* pkChip,
                                                           void* pvLockedDest) {
    if (!pkData) {
        return nullptr;
    }
    const std::uint32_t uiVertices =
        std::min(pkData->GetActiveVertexCount(), pkData->GetVertexCount());
    if (uiVertices == 0) {
        return pkChip;
    }
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData->GetRendererData());
    if (!pkBuffData) {
        return nullptr;
    }
    FVFLayout kLayout;
    CalculateFVF(pkData, nullptr, kLayout);
    pkBuffData->SetFVF(kLayout.m_uiFVF);
    pkBuffData->SetStride(0, kLayout.m_uiStride);
    pkBuffData->SetVertCount(uiVertices);
    const std::uint32_t uiStride = kLayout.m_uiStride;

    bool bLocked = false;
    std::uint8_t* pucDest = PrepareDestination(pkBuffData, pkData, kLayout.m_uiFVF, true,
                                               std::uint64_t{uiStride} * uiVertices, pkChip,
                                               pvLockedDest, uiDirty, bLocked);
    if (!pucDest) {
        return nullptr;
    }

    const NiPoint3* pkVertex = pkData->GetVertices();
    const NiPoint3* pkNormal = pkData->GetNormals();
    bool bPositions = (uiDirty & DIRTY_POSITIONS) && pkVertex;
    bool bNormals = (uiDirty & DIRTY_NORMALS) && pkNormal;
    if (bPositions && pkSkin) {
        NiPoint3* pkDstNormals =
            pkNormal ? reinterpret_cast<NiPoint3*>(pucDest + kLayout.m_uiNormalOffset) : nullptr;
        if (pkSkin->Deform(pkVertex, pkNormal, uiVertices, reinterpret_cast<NiPoint3*>(pucDest),
                           pkDstNormals, nullptr, nullptr, uiStride)) {
            bPositions = false;
            bNormals = bNormals && !pkDstNormals;
        }
    }
    const NiColorRGBA* pkColor = pkData->GetColors();
    const bool bColors = (uiDirty & DIRTY_COLORS) && pkColor;
    PackSources kSources;
    kSources.pkVertex = pkVertex;
    kSources.pkNormal = pkNormal;
    kSources.pkColor = pkColor;
    kSources.uiSourceCount = pkData->GetVertexCount();
    kSources.uiNormalOffset = kLayout.m_uiNormalOffset;
    kSources.uiColorOffset = kLayout.m_uiColorOffset;
    if (uiDirty & DIRTY_TEXTURES) {
        ListTextureSets(pkData, std::min(kLayout.m_uiTextureSets, MAX_TEXTURE_SETS),
                        kLayout.m_uiTextureOffset, kTexCoordSize, kSources);
    }

    // One pass over the vertices writes every component that changed, in vertex order; the
    // plain layout whole goes in blocks of eight (AVX2) or groups of four first.
    std::uint32_t uiDone = 0;
    if (bPositions && bNormals && bColors && kSources.uiSets == 1 &&
        kLayout.m_uiNormalOffset == kPositionSize &&
        kLayout.m_uiColorOffset == kPositionSize + kNormalSize &&
        kSources.auiSetOffsets[0] == kPositionSize + kNormalSize + kColorSize &&
        uiStride == kPositionSize + kNormalSize + kColorSize + kTexCoordSize) {
#if defined(NI_PACK_AVX2)
        uiDone = HasAVX2() ? PackPlainBlocksAVX2(pucDest, uiVertices, kSources)
                           : PackPlainGroups(pucDest, uiVertices, kSources);
#else
        uiDone = PackPlainGroups(pucDest, uiVertices, kSources);
#endif
    }
    PackVertices(
        pucDest, uiStride, uiDone, uiVertices, bPositions, bNormals, bColors, kSources,
        [](std::uint32_t ui) { return ui; }, NoExtra{});
    if (bLocked && !Unlock(pkChip->m_spVB)) {
        return nullptr;
    }
    return pkChip;
}

NiDX9VBChip* NiDX9VertexBufferManager::PackSkinnedVB(NiGeometryData* pkData, NiSkinInstance*,
                                                     NiSkinPartition::Partition* pkPartition,
                                                     std::uint32_t uiDirty, NiDX9VBChip* pkChip,
                                                     void* pvLockedDest) {
    if (!pkData || !pkPartition) {
        return nullptr;
    }
    const std::uint32_t uiVertices = pkPartition->m_usVertices;
    if (uiVertices == 0) {
        return pkChip;
    }
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkPartition->m_pkBuffData);
    const std::uint16_t* pusMap = pkPartition->m_pusVertexMap.get();
    const std::uint32_t uiBonesPerVertex = pkPartition->m_usBonesPerVertex;
    const bool bWeights = pkPartition->m_usBones != 0;
    if (!pkBuffData || !pusMap || (bWeights && uiBonesPerVertex > 4) ||
        (bWeights && uiBonesPerVertex > 0 && !pkPartition->m_pfWeights)) {
        return nullptr;
    }
    const std::uint32_t uiDataVertices = pkData->GetVertexCount();
    if (LargestIndex(pusMap, uiVertices) >= uiDataVertices) {
        return nullptr;
    }
    FVFLayout kLayout;
    CalculateFVF(pkData, pkPartition, kLayout);
    pkBuffData->SetFVF(kLayout.m_uiFVF);
    pkBuffData->SetStride(0, kLayout.m_uiStride);
    pkBuffData->SetVertCount(uiVertices);
    const std::uint32_t uiStride = kLayout.m_uiStride;

    bool bLocked = false;
    std::uint8_t* pucDest = PrepareDestination(pkBuffData, pkData, kLayout.m_uiFVF, true,
                                               std::uint64_t{uiStride} * uiVertices, pkChip,
                                               pvLockedDest, uiDirty, bLocked);
    if (!pucDest) {
        return nullptr;
    }

    const NiPoint3* pkVertex = pkData->GetVertices();
    const NiPoint3* pkNormal = pkData->GetNormals();
    const NiColorRGBA* pkColor = pkData->GetColors();
    const bool bPositions = (uiDirty & DIRTY_POSITIONS) && pkVertex;
    const bool bNormals = (uiDirty & DIRTY_NORMALS) && pkNormal;
    const bool bColors = (uiDirty & DIRTY_COLORS) && pkColor;
    const bool bBlend = bPositions && bWeights && uiBonesPerVertex != 0;
    const float* pfWeights = pkPartition->m_pfWeights.get();
    PackSources kSources;
    kSources.pkVertex = pkVertex;
    kSources.pkNormal = pkNormal;
    kSources.pkColor = pkColor;
    kSources.uiSourceCount = pkData->GetVertexCount();
    kSources.uiNormalOffset = kLayout.m_uiNormalOffset;
    kSources.uiColorOffset = kLayout.m_uiColorOffset;
    if (uiDirty & DIRTY_TEXTURES) {
        ListTextureSets(pkData, std::min(kLayout.m_uiTextureSets, MAX_TEXTURE_SETS),
                        kLayout.m_uiTextureOffset, kTexCoordSize, kSources);
    }

    // One pass over the partition's vertices writes every component that changed.
    const auto kSourceOf = [pusMap](std::uint32_t ui) -> std::uint32_t { return pusMap[ui]; };
    if (bBlend) {
        char* const pcDiagnostic = m_acWeightDiagnostic;
        std::uint32_t uiDone = 0;
#if defined(NI_PACK_AVX2)
        // Four bones in the layout whole go in blocks of eight; a block the AVX2 form refuses
        // goes one vertex at a time.
        if (uiBonesPerVertex == 4 && bNormals && bColors && kSources.uiSets == 1 &&
            kLayout.m_uiNormalOffset == kPositionSize + kWeightsSize &&
            kLayout.m_uiColorOffset == kLayout.m_uiNormalOffset + kNormalSize &&
            kSources.auiSetOffsets[0] == kLayout.m_uiColorOffset + kColorSize &&
            uiStride == kSources.auiSetOffsets[0] + kTexCoordSize && HasAVX2()) {
            for (;;) {
                uiDone = PackSkinnedBlocksAVX2(pucDest, uiDone, uiVertices, kSources, pusMap,
                                               pfWeights, pcDiagnostic);
                if (uiDone + kBlockVertices > uiVertices) {
                    break;
                }
                PackVertices(pucDest, uiStride, uiDone, uiDone + kBlockVertices, bPositions,
                             bNormals, bColors, kSources, kSourceOf,
                             BlendWeights<4>{pfWeights, pcDiagnostic});
                uiDone += kBlockVertices;
            }
        }
#endif
        const auto kPack = [&](auto kWeights) {
            PackVertices(pucDest, uiStride, uiDone, uiVertices, bPositions, bNormals, bColors,
                         kSources, kSourceOf, kWeights);
        };
        switch (uiBonesPerVertex) {
        case 1:
            kPack(BlendWeights<1>{pfWeights, pcDiagnostic});
            break;
        case 2:
            kPack(BlendWeights<2>{pfWeights, pcDiagnostic});
            break;
        case 3:
            kPack(BlendWeights<3>{pfWeights, pcDiagnostic});
            break;
        default:
            kPack(BlendWeights<4>{pfWeights, pcDiagnostic});
            break;
        }
    } else {
        PackVertices(pucDest, uiStride, 0, uiVertices, bPositions, bNormals, bColors, kSources,
                     kSourceOf, NoExtra{});
    }
    if (bLocked && !Unlock(pkChip->m_spVB)) {
        return nullptr;
    }
    return pkChip;
}

NiDX9VBChip* NiDX9VertexBufferManager::PackTransformedVB(
    NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiVertices, const NiPoint2* pkPoints,
    const NiColorRGBA* pkColors, const NiPoint2* pkTexCoords, std::uint32_t uiDirty,
    NiDX9VBChip* pkChip, void* pvLockedDest) {
    if (uiVertices == 0 || !pkPoints) {
        return pkChip;
    }
    if (!pkBuffData) {
        return nullptr;
    }
    std::uint32_t uiFVF = D3DFVF_XYZRHW;
    std::uint32_t uiStride = kScreenPositionSize;
    const std::uint32_t uiColorOffset = uiStride;
    if (pkColors) {
        uiFVF |= D3DFVF_DIFFUSE;
        uiStride += kColorSize;
    }
    const std::uint32_t uiTexOffset = uiStride;
    if (pkTexCoords) {
        uiFVF |= D3DFVF_TEX1;
        uiStride += kTexCoordSize;
    }
    pkBuffData->SetFVF(uiFVF);
    pkBuffData->SetStride(0, uiStride);
    pkBuffData->SetVertCount(uiVertices);

    bool bLocked = false;
    std::uint8_t* pucDest =
        PrepareDestination(pkBuffData, nullptr, uiFVF, true, std::uint64_t{uiStride} * uiVertices,
                           pkChip, pvLockedDest, uiDirty, bLocked);
    if (!pucDest) {
        return nullptr;
    }
    if (uiDirty & DIRTY_POSITIONS) {
        for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
            std::uint8_t* pucVertex = pucDest + ui * uiStride;
            StorePoint2(pucVertex, pkPoints[ui]);
            StoreFloat(pucVertex + 8, 0.0f);
            StoreFloat(pucVertex + 12, 1.0f);
        }
    }
    if ((uiDirty & DIRTY_COLORS) && pkColors) {
        for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
            StoreColor(pucDest + ui * uiStride + uiColorOffset, pkColors[ui]);
        }
    }
    // Screen-space texture coordinates are bit 1.
    if ((uiDirty & DIRTY_NORMALS) && pkTexCoords) {
        for (std::uint32_t ui = 0; ui < uiVertices; ui++) {
            StorePoint2(pucDest + ui * uiStride + uiTexOffset, pkTexCoords[ui]);
        }
    }
    if (bLocked && !Unlock(pkChip->m_spVB)) {
        return nullptr;
    }
    return pkChip;
}

bool NiDX9VertexBufferManager::AddPoolBuffer(std::uint32_t uiPool, std::uint32_t uiKey,
                                             IDirect3DVertexBuffer9* pkVB, std::uint32_t uiOffset,
                                             std::uint32_t uiSize, std::uint32_t uiLockFlags) {
    if (!pkVB || uiPool >= NUM_POOLS) {
        return false;
    }
    PoolEntry* pkEntry = nullptr;
    if (!m_akPools[uiPool].GetAt(uiKey, pkEntry)) {
        pkEntry = new PoolEntry;
        m_akPools[uiPool].SetAt(uiKey, pkEntry);
    }
    if (pkEntry->m_uiCount >= MAX_ENTRY_CHIPS) {
        return false;
    }
    NiDX9VBChip& kChip = pkEntry->m_akChips[pkEntry->m_uiCount++];
    kChip.m_spVB = d3d9::AdoptRef(pkVB);
    kChip.m_uiOffset = uiOffset;
    kChip.m_uiSize = uiSize;
    kChip.m_uiLockFlags = uiLockFlags;
    return true;
}

void NiDX9VertexBufferManager::ReleasePool(std::uint32_t uiPool) {
    if (uiPool >= NUM_POOLS) {
        return;
    }
    NiHashMap<std::uint32_t, PoolEntry*>& kPool = m_akPools[uiPool];
    NiHashMap<std::uint32_t, PoolEntry*>::Position kPos = kPool.GetFirstPos();
    while (kPos) {
        std::uint32_t uiKey = 0;
        PoolEntry* pkEntry = nullptr;
        kPool.GetNext(kPos, uiKey, pkEntry);
        // The entry's chips release their buffers as it goes.
        delete pkEntry;
    }
    kPool.RemoveAll();
}

std::uint32_t NiDX9VertexBufferManager::GetPoolEntryCount(std::uint32_t uiPool) const {
    return uiPool < NUM_POOLS ? m_akPools[uiPool].GetCount() : 0;
}
