/*
 * Measures the frame rate from clock readings and shows it on three textured quads. TakeSample
 * feeds the time ring, the interval statistics and the histogram; UpdateDisplay later turns the
 * stored rate into digit cells and touches the geometry only when the number differs from the one
 * shown. Shutdown may run before the destructor, which calls it again.
 */
#include "engine/app/NiFrameRateMeter.h"

#include "engine/app/NiAppClock.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiPoint2.h"

NiFrameRateMeter::NiFrameRateMeter(NiScreenElements* pkElement, const int aiPolygons[DIGITS],
                                   NiTexture* pkDigits, std::uint32_t uiX, std::uint32_t uiY,
                                   float fCellHeight, std::uint32_t uiBuckets)
    : m_spElement(pkElement), m_uiBuckets(uiBuckets), m_uiX(uiX), m_uiY(uiY),
      m_fCellHeight(fCellHeight), m_spDigits(pkDigits) {
    for (std::uint32_t i = 0; i < DIGITS; i++) {
        // Without an array each polygon index becomes -1.
        m_aiPolygons[i] = aiPolygons != nullptr ? aiPolygons[i] : -1;
    }
    if (m_uiBuckets != 0) {
        m_puiHistogram = new std::uint32_t[m_uiBuckets]();
    }
}

NiFrameRateMeter::~NiFrameRateMeter() {
    Shutdown();
    m_spDigits = nullptr;
}

void NiFrameRateMeter::TakeSample() {
    const double dNow = NiAppSeconds();
    // One reading gives no interval, so the first is neither counted nor put in the ring.
    if (m_bFirstSample) {
        m_dStartTime = dNow;
        m_dLastTime = dNow;
        m_bFirstSample = false;
        return;
    }

    m_uiSamples++;
    m_adRing[m_uiRingIndex] = dNow;
    m_uiRingIndex = (m_uiRingIndex + 1) % SAMPLE_RING;
    if (m_uiSamples >= SAMPLE_RING) {
        // The oldest of the 20 stored times; a frozen clock keeps the last value.
        const double dSpan = dNow - m_adRing[m_uiRingIndex];
        if (dSpan > 0.0) {
            // After the index has advanced it points at the oldest entry, and 20 times enclose 19
            // intervals. At 60 frames a second the span is about 0.3167 s, and 19 / 0.3167 + 0.5
            // truncates to 60.
            m_uiFPS = static_cast<std::uint32_t>(19.0 / dSpan + 0.5);
        }
    }

    const double dInterval = dNow - m_dLastTime;
    m_dTotalTime += dInterval;
    m_dSquaredSum += dInterval * dInterval;
    m_dLastTime = dNow;
    if (dInterval < m_dMinInterval) {
        m_dMinInterval = dInterval;
    }
    if (dInterval > m_dMaxInterval) {
        m_dMaxInterval = dInterval;
    }

    if (m_puiHistogram != nullptr) {
        // A zero (or vanishing) interval is the fastest frame there is: the top bucket.
        const std::uint32_t uiTop = m_uiBuckets - 1;
        std::uint32_t uiBucket = uiTop;
        if (dInterval > 0.0) {
            const double dRate = 1.0 / dInterval;
            // Compared as doubles before the cast, so a huge rate never reaches the integer
            // conversion. With 100 buckets, 16 ms gives 62.5 and bucket 62; 5 ms gives 200 and
            // falls in bucket 99.
            if (dRate < static_cast<double>(uiTop)) {
                uiBucket = static_cast<std::uint32_t>(dRate);
            }
        }
        m_puiHistogram[uiBucket]++;
    }
}

void NiFrameRateMeter::UpdateDisplay(std::uint32_t uiBackBufferWidth,
                                     std::uint32_t uiBackBufferHeight) {
    // The displayed value starts at 0xFFFFFFFF, so a first call draws even when the rate is still
    // 0.
    if (!m_bVisible || m_uiFPS == m_uiDisplayedFPS) {
        return;
    }
    m_uiDisplayedFPS = m_uiFPS;
    const std::uint32_t auiDigits[DIGITS] = {m_uiFPS / 100 % 10, m_uiFPS / 10 % 10, m_uiFPS % 10};
    bool bLeading = true;
    // Zeros are blank until the first non-zero digit, and the units digit is always drawn: 7 shows
    // as blank, blank, 7, while 105 keeps its middle zero. Only the last three digits survive, so
    // 1234 shows 234.
    for (std::uint32_t i = 0; i < DIGITS; i++) {
        if (auiDigits[i] != 0 || i == DIGITS - 1) {
            bLeading = false;
        }
        m_auiCells[i] = bLeading ? BLANK_CELL : auiDigits[i];
    }

    if (!m_spElement) {
        return;
    }
    NiScreenElementsData* pkData = m_spElement->GetScreenElementsData();
    if (pkData != nullptr) {
        for (std::uint32_t i = 0; i < DIGITS; i++) {
            const float fTop = static_cast<float>(m_auiCells[i]) * m_fCellHeight;
            const float fBottom = fTop + m_fCellHeight;
            pkData->SetTextures(m_aiPolygons[i], 0, NiPoint2(0.0f, fTop), NiPoint2(0.0f, fBottom),
                                NiPoint2(1.0f, fBottom), NiPoint2(1.0f, fTop));
        }
        pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    }
    // The pixel position becomes a fraction of the back buffer; a zero size would divide by zero,
    // so the element then keeps its place.
    if (uiBackBufferWidth != 0 && uiBackBufferHeight != 0) {
        m_spElement->SetTranslate(
            static_cast<float>(m_uiX) / static_cast<float>(uiBackBufferWidth),
            static_cast<float>(m_uiY) / static_cast<float>(uiBackBufferHeight), 0.0f);
    }
    m_spElement->Update(0.0f, true);
}

void NiFrameRateMeter::Shutdown() {
    if (m_bVisible) {
        m_spElement = nullptr;
    }
    delete[] m_puiHistogram;
    // The null pointer makes a second call harmless and turns off the histogram step in
    // TakeSample.
    m_puiHistogram = nullptr;
    m_uiBuckets = 0;
}

std::uint32_t NiFrameRateMeter::GetBucket(std::uint32_t uiBucket) const {
    return m_puiHistogram != nullptr && uiBucket < m_uiBuckets ? m_puiHistogram[uiBucket] : 0;
}
