#pragma once

// The circular gauge: a window showing a fan of triangles, one per 45-degree sector, taken
// from a window layout, swept from a start angle to an end angle as value / maximum grows.
// Status windows use it for cooldown and casting progress. The window draws an expanded copy
// of the layout shape (every corner its own vertex) and reads the sweep from a second,
// untouched copy.

#include <cstdint>

#include "client/ui/KtWin.h"
#include "engine/core/geometry/NiTriShape.h"

class KtWinRoundGauge : public KtWin {
public:
    // KtWinRoundGauge
    //   KtWin's defaults, direction 0, no shapes, start and end angle 0, value and maximum 100.
    KtWinRoundGauge();

    // ~KtWinRoundGauge
    //   Releases the shapes.
    ~KtWinRoundGauge() override;

    // Create (x, y, w, h, parent, name, id) is KtWin's.
    using KtWin::Create;

    // Create
    //   False when fStartAngle lies in [45, 315], without a layout shape, and when the shape
    //   has no vertices or no whole triangle or names a vertex it does not have (only whole
    //   triangles of its list are read). Otherwise the drawn and the source shape are made as
    //   expanded copies carrying the layout shape's properties, the drawn one is attached and
    //   shown, the angles and direction are stored and KtWin's Create runs with the size of
    //   the shape's vertices (truncated extremes); true.
    virtual bool Create(std::int32_t iX, std::int32_t iY, NiTriShape* pkLayoutShape,
                        std::uint32_t uiDirection, float fStartAngle, float fEndAngle,
                        KtWin* pkParent);

    // UpdateSweep
    //   Recomputes the drawn shape from value and maximum: the sectors up to the current
    //   angle's one shown, that one cut at the angle, the later ones up to the end angle's
    //   collapsed. Nothing for a start angle in [45, 315], one outside the first sector, or
    //   before Create.
    void UpdateSweep();

    // SetValue / SetMaximum / GetValue / GetMaximum
    //   The amounts the sweep shows (stored only; the owner calls UpdateSweep).
    void SetValue(float fValue) { m_fValue = fValue; }
    void SetMaximum(float fMaximum) { m_fMaximum = fMaximum; }
    float GetValue() const { return m_fValue; }
    float GetMaximum() const { return m_fMaximum; }

    // GetDirection / GetStartAngle / GetEndAngle
    //   The sweep's sense (0 or 1) and its angles in degrees.
    std::uint32_t GetDirection() const { return m_uiDirection; }
    float GetStartAngle() const { return m_fStartAngle; }
    float GetEndAngle() const { return m_fEndAngle; }

    // GetDrawnShape / GetSourceShape
    //   The shape attached to the window and the copy the sweep reads; null before Create.
    NiTriShape* GetDrawnShape() const { return m_spDrawnShape; }
    NiTriShape* GetSourceShape() const { return m_spSourceShape; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateRoundGauge
    //   A circular gauge over pkLayoutShape (Create); null when Create refuses.
    static KtWinRoundGauge* CreateRoundGauge(std::int32_t iX, std::int32_t iY,
                                             NiTriShape* pkLayoutShape, std::uint32_t uiDirection,
                                             float fStartAngle, float fEndAngle, KtWin* pkParent);

private:
    std::uint32_t m_uiDirection;
    NiTriShapePtr m_spDrawnShape;
    NiTriShapePtr m_spSourceShape;
    float m_fStartAngle;
    float m_fEndAngle;
    float m_fValue;
    float m_fMaximum;
};

using KtWinRoundGaugePtr = NiRefPtr<KtWinRoundGauge>;
