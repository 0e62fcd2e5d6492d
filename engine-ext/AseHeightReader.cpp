#include "engine-ext/AseHeightReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine-ext/TextTokenizer.h"

namespace {

// The vertex spacing of the grid.
constexpr std::int64_t kSpacing = 50;

// The least text a vertex entry takes: "*MESH_VERTEX" and four one-character tokens. A count
// above the text's length divided by it cannot be a count of the file's vertices.
constexpr std::uint32_t kMinVertexChars = 16;

// SquareRoot
//   The square root of uiValue, truncated.
std::uint32_t SquareRoot(std::uint32_t uiValue) {
    std::uint64_t ulRoot = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(uiValue)));
    while (ulRoot * ulRoot > uiValue) {
        ulRoot--;
    }
    while ((ulRoot + 1) * (ulRoot + 1) <= uiValue) {
        ulRoot++;
    }
    return static_cast<std::uint32_t>(ulRoot);
}

// Coordinate
//   The grid step of a coordinate truncated to the integer lValue: the quotient by the spacing,
//   one more when the remainder is above 25.
std::int64_t Coordinate(std::int64_t lValue) {
    return lValue / kSpacing + (lValue % kSpacing > kSpacing / 2 ? 1 : 0);
}

} // namespace

AseHeightReader::AseHeightReader() : m_uiSide(0), m_uiCount(0), m_pfHeights(nullptr) {}

AseHeightReader::~AseHeightReader() {
    Clear();
}

void AseHeightReader::Clear() {
    delete[] m_pfHeights;
    m_pfHeights = nullptr;
    m_uiSide = 0;
    m_uiCount = 0;
}

bool AseHeightReader::Load(const char* pcPath) {
    Clear();
    TextTokenizer kTokenizer;
    static const char s_acSpecials[] = {'*', '{', '}'};
    kTokenizer.SetSpecialChars(s_acSpecials, sizeof(s_acSpecials));
    if (!kTokenizer.LoadFile(pcPath)) {
        return false;
    }
    char acToken[TextTokenizer::kTokenSize];
    bool bCountKnown = false;
    while (kTokenizer.NextToken(acToken)) {
        if (!bCountKnown) {
            if (std::strcmp(acToken, "MESH_NUMVERTEX") != 0) {
                continue;
            }
            kTokenizer.NextToken(acToken);
            const long lCount = std::strtol(acToken, nullptr, 10);
            if (lCount < 0 ||
                static_cast<unsigned long>(lCount) > kTokenizer.m_uiLength / kMinVertexChars) {
                return false;
            }
            const std::uint32_t uiCount = static_cast<std::uint32_t>(lCount);
            if (uiCount > 0) {
                m_pfHeights = new (std::nothrow) float[uiCount]();
                if (!m_pfHeights) {
                    return false;
                }
            }
            m_uiCount = uiCount;
            m_uiSide = SquareRoot(uiCount);
            bCountKnown = true;
            continue;
        }
        if (std::strcmp(acToken, "MESH_VERTEX") != 0) {
            continue;
        }
        float afPosition[3];
        bool bComplete = kTokenizer.NextToken(acToken); // the vertex index
        for (float& fValue : afPosition) {
            bComplete = bComplete && kTokenizer.NextToken(acToken);
            fValue = std::strtof(acToken, nullptr);
        }
        if (!bComplete) {
            break;
        }
        std::int64_t lColumn = 0;
        std::int64_t lRow = 0;
        if (!GridCell(afPosition[0], afPosition[1], lColumn, lRow) || lColumn < 0 || lRow < 0 ||
            lColumn >= m_uiSide) {
            continue;
        }
        const std::int64_t lIndex = static_cast<std::int64_t>(m_uiSide) * lRow + lColumn;
        if (lIndex < m_uiCount) {
            m_pfHeights[lIndex] = afPosition[2];
        }
    }
    return true;
}

std::uint32_t AseHeightReader::GridIndex(float x, float y) const {
    std::int64_t lColumn = 0;
    std::int64_t lRow = 0;
    if (!GridCell(x, y, lColumn, lRow)) {
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(m_uiSide) * lRow + lColumn);
}

bool AseHeightReader::GridCell(float x, float y, std::int64_t& lColumn, std::int64_t& lRow) {
    // Truncation towards zero to a 32-bit integer, as the export's numbers are read.
    constexpr float kLimit = 2147483648.0f;
    if (!(x > -kLimit && x < kLimit && y > -kLimit && y < kLimit)) {
        return false;
    }
    lColumn = Coordinate(static_cast<std::int32_t>(x));
    lRow = Coordinate(static_cast<std::int32_t>(y));
    return true;
}
