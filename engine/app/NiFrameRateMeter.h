#pragma once

// An optional frames-per-second counter drawn as three digits over the scene. The application
// only samples it, updates its digits and destroys it; whoever makes one gives it its screen
// element (three textured quads), its digit texture (cells 0 to 9 and a blank cell 10 stacked
// vertically), its position and its histogram size.

#include <cstdint>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"

class NiFrameRateMeter {
public:
    static constexpr std::uint32_t SAMPLE_RING = 20;
    static constexpr std::uint32_t DIGITS = 3;
    // The digit-texture cell of a leading zero.
    static constexpr std::uint32_t BLANK_CELL = 10;

    // NiFrameRateMeter
    //   A visible meter on the element's polygons aiPolygons, placed at (uiX, uiY) pixels, with
    //   cells fCellHeight high in texture space and uiBuckets histogram buckets (0: none).
    NiFrameRateMeter(NiScreenElements* pkElement, const int aiPolygons[DIGITS], NiTexture* pkDigits,
                     std::uint32_t uiX, std::uint32_t uiY, float fCellHeight,
                     std::uint32_t uiBuckets);

    // ~NiFrameRateMeter
    //   Shuts the meter down and releases the digit texture.
    ~NiFrameRateMeter();

    NiFrameRateMeter(const NiFrameRateMeter&) = delete;
    NiFrameRateMeter& operator=(const NiFrameRateMeter&) = delete;

    // TakeSample
    //   Reads the clock once. The first sample only starts the meter; every later one updates
    //   the ring (and the fps once 20 samples exist), the interval statistics and the
    //   histogram. A zero interval (a frozen clock) leaves the fps as it was and counts in the
    //   top bucket.
    void TakeSample();

    // UpdateDisplay
    //   When visible and the fps changed: the three digit quads show the new value (leading
    //   zeros blank) and the element moves to its place on a back buffer of that size.
    void UpdateDisplay(std::uint32_t uiBackBufferWidth, std::uint32_t uiBackBufferHeight);

    // Shutdown
    //   Releases the screen element and frees the histogram.
    void Shutdown();

    NiScreenElements* GetElement() const { return m_spElement; }
    std::uint32_t GetFPS() const { return m_uiFPS; }
    std::uint32_t GetDisplayedFPS() const { return m_uiDisplayedFPS; }
    std::uint32_t GetSampleCount() const { return m_uiSamples; }
    double GetTotalTime() const { return m_dTotalTime; }
    double GetMinInterval() const { return m_dMinInterval; }
    double GetMaxInterval() const { return m_dMaxInterval; }
    std::uint32_t GetBucketCount() const { return m_uiBuckets; }
    // The count of bucket uiBucket; 0 past the count.
    std::uint32_t GetBucket(std::uint32_t uiBucket) const;
    // The cell digit i shows (0 hundreds, 1 tens, 2 units).
    std::uint32_t GetDigitCell(std::uint32_t i) const { return i < DIGITS ? m_auiCells[i] : 0; }

private:
    NiRefPtr<NiScreenElements> m_spElement;
    int m_aiPolygons[DIGITS];
    bool m_bVisible = true;
    std::uint32_t m_uiFPS = 0;
    std::uint32_t m_uiDisplayedFPS = 0xFFFFFFFF;
    std::uint32_t m_uiSamples = 0;
    double m_dTotalTime = 0.0;
    double m_dSquaredSum = 0.0;
    bool m_bFirstSample = true;
    double m_dStartTime = 0.0;
    double m_dLastTime = 0.0;
    double m_adRing[SAMPLE_RING] = {};
    std::uint32_t m_uiRingIndex = 0;
    double m_dMinInterval = 1.0e30;
    double m_dMaxInterval = 0.0;
    std::uint32_t m_uiBuckets = 0;
    std::uint32_t* m_puiHistogram = nullptr;
    std::uint32_t m_uiX;
    std::uint32_t m_uiY;
    float m_fCellHeight;
    NiRefPtr<NiTexture> m_spDigits;
    std::uint32_t m_auiCells[DIGITS] = {BLANK_CELL, BLANK_CELL, BLANK_CELL};
};
