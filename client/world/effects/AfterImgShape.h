#pragma once

// The ribbon geometry of an after-image trail: a ring of sampled positions, oldest to newest,
// rebuilt every frame into a strip of quads named "The Swoosh". AfterImgShape0 keeps both
// edges of the ribbon per entry (two dummies of a swung weapon); AfterImgShape1 keeps one
// centre point per entry and widens it toward the main camera. The positions are world
// positions: the geometry hangs under a node without a transform of its own.
//
// A rebuild checks its indices and arrays before touching them; a failed check abandons that
// frame's rebuild and sends one report line to the server, at most once per shape.

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

class NiTriShapeDynamicData;

class AfterImgShape {
public:
    // The values at construction.
    static constexpr float kDefaultWidth = 5.0f;
    static constexpr std::int32_t kDefaultCapacity = 256;
    // The fewest entries a ring can have: a ribbon needs one segment; the most whose vertices
    // (two per entry) a 16-bit vertex count holds.
    static constexpr std::int32_t kMinCapacity = 2;
    static constexpr std::int32_t kMaxCapacity = 32767;
    // The name of the ribbon geometry.
    static constexpr const char* kGeometryName = "The Swoosh";
    // The report's message: department 2, command 15 (opcode 0x080F).
    static constexpr std::uint16_t kReportDepartment = 2;
    static constexpr std::uint16_t kReportCommand = 15;

    // AfterImgShape
    //   Width 5, capacity 256, no ring or geometry yet, colours white, empty, not active.
    //   uiPointsPerEntry is 2 for the two-edge ribbon, 1 for the centre line; fBoundRadius is
    //   the model bound's radius until the first rebuild.
    AfterImgShape(std::uint32_t uiPointsPerEntry, float fBoundRadius);
    virtual ~AfterImgShape();

    AfterImgShape(const AfterImgShape&) = delete;
    AfterImgShape& operator=(const AfterImgShape&) = delete;

    // Init
    //   A ring of iCapacity entries and the geometry "The Swoosh" for it: 2 x iCapacity
    //   vertices, texture coordinates and (zeroed) colours, 2 x (iCapacity - 1) triangles, the
    //   data dynamic and volatile, the bound at the origin, with the alpha, z-buffer and
    //   stencil properties. The ring is left empty. False, keeping what was there, for a
    //   capacity outside kMinCapacity .. kMaxCapacity or when memory runs out.
    virtual bool Init(std::int32_t iCapacity);

    // Update
    //   Rebuilds the geometry from the ring; false when nothing was rebuilt (not active,
    //   frozen, empty, a failed check).
    virtual bool Update(float fTime) = 0;

    // Add
    //   Inserts one entry: the shape's points per entry, read from pkPoints. Nothing without a
    //   ring or for null points.
    virtual void Add(const NiPoint3* pkPoints);

    // Activate
    //   Empties the ring, active, not frozen, the geometry shown.
    void Activate();

    // Trim
    //   Drops the iCount oldest entries, keeping at least the newest one; nothing for an empty
    //   ring or a count below 1. Returns the entries left.
    std::int32_t Trim(std::int32_t iCount);

    // ReportTrailError
    //   Sends pcText to the server on the world-manager connection when it exists: 2/15 with
    //   the selected character's handle (u16), the text's length with its terminating zero
    //   (u16), the text and its zero. False when nothing was sent (no connection, a null text,
    //   a text too long for its length field).
    static bool ReportTrailError(const char* pcText);

    // GetCount
    //   The entries in the ring, 0 when empty.
    std::int32_t GetCount() const;

    // GetEntry
    //   The points of the iIndex-th entry counted from the oldest; null past the entries.
    const NiPoint3* GetEntry(std::int32_t iIndex) const;

    // The geometry "The Swoosh" (null before Init) and its three own properties.
    NiTriShape* GetGeometry() const { return m_spGeometry; }
    NiAlphaProperty* GetAlphaProperty() const { return m_spAlpha; }
    NiZBufferProperty* GetZBufferProperty() const { return m_spZBuffer; }
    NiStencilProperty* GetStencilProperty() const { return m_spStencil; }

    // The settings.
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float fWidth) { m_fWidth = fWidth; }
    std::int32_t GetCapacity() const { return m_iCapacity; }
    bool GetBlendColors() const { return m_ucBlendColors != 0; }
    void SetBlendColors(bool bBlend) { m_ucBlendColors = bBlend ? 1 : 0; }
    bool IsActive() const { return m_ucActive != 0; }
    bool IsFrozen() const { return m_ucFrozen != 0; }
    void SetFrozen(bool bFrozen) { m_ucFrozen = bFrozen ? 1 : 0; }
    const NiColorRGBA& GetColorA() const { return m_kColorA; }
    const NiColorRGBA& GetColorB() const { return m_kColorB; }
    void SetColors(const NiColorRGBA& kA, const NiColorRGBA& kB) {
        m_kColorA = kA;
        m_kColorB = kB;
    }
    std::int32_t GetStart() const { return m_iStart; }
    std::int32_t GetEnd() const { return m_iEnd; }

    // HasReported
    //   Whether this shape has sent its one report.
    bool HasReported() const { return m_bReported; }

protected:
    // InsertEntry
    //   Advances the ring by one entry (dropping the oldest when full) and returns the new
    //   entry's first point; null without a ring.
    NiPoint3* InsertEntry();

    // GetDynamicData
    //   The geometry's data when it is the dynamic data Init made; null otherwise.
    NiTriShapeDynamicData* GetDynamicData() const;

    // CheckArrays
    //   True when the data has its vertex, texture-coordinate and colour arrays; otherwise
    //   reports which are missing with pcOwner ("AfterImgShape0") and answers false.
    bool CheckArrays(const NiTriShapeDynamicData* pkData, const char* pcOwner);

    // WriteAttributes
    //   Texture coordinates (f, 1), (f, 0) and colours of vertices 2i and 2i + 1 for entry i
    //   of iCount, f = 1 - i / (iCount - 1) (1 for a single entry).
    void WriteAttributes(NiTriShapeDynamicData* pkData, std::int32_t i, std::int32_t iCount);

    // FinishRebuild
    //   iCount entries written (a single one already doubled): the active counts, the changed
    //   arrays flagged, the bound from the active vertices and the geometry updated.
    void FinishRebuild(NiTriShapeDynamicData* pkData, std::int32_t iCount, float fTime);

    // ReportOnce
    //   The report of a failed check, formatted from pcFormat; only the shape's first.
    void ReportOnce(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

    float m_fWidth;
    std::int32_t m_iCapacity;
    std::uint8_t m_ucBlendColors;
    std::uint8_t m_ucActive;
    std::uint8_t m_ucFrozen;
    std::int32_t m_iStart;
    std::int32_t m_iEnd;
    NiColorRGBA m_kColorA;
    NiColorRGBA m_kColorB;
    std::unique_ptr<NiPoint3[]> m_pkRing;
    NiRefPtr<NiAlphaProperty> m_spAlpha;
    NiRefPtr<NiZBufferProperty> m_spZBuffer;
    NiRefPtr<NiStencilProperty> m_spStencil;
    NiTriShapePtr m_spGeometry;

private:
    std::uint32_t m_uiPointsPerEntry;
    float m_fBoundRadius;
    bool m_bReported;
};

// The two-edge ribbon: each entry holds the positions of both dummies.
class AfterImgShape0 : public AfterImgShape {
public:
    // The model bound's radius until the first rebuild.
    static constexpr float kInitialBoundRadius = 10000.0f;

    AfterImgShape0();

    // Update
    //   Entry i gives vertices 2i (edge a) and 2i + 1 (edge b); nothing when not active,
    //   frozen or empty. A failed check is reported ("AfterImgShape0::Update() ...") and the
    //   frame's rebuild abandoned.
    bool Update(float fTime) override;

    // Add
    //   Inserts the pair (a, b).
    using AfterImgShape::Add;
    void Add(const NiPoint3& kA, const NiPoint3& kB);
};

// The centre-line ribbon: each entry holds one point, widened across the trail as the main
// camera sees it.
class AfterImgShape1 : public AfterImgShape {
public:
    // The model bound's radius until the first rebuild.
    static constexpr float kInitialBoundRadius = 50.0f;

    AfterImgShape1();

    // Update
    //   Entry i gives p_i +- side x width / 2; nothing when not active, frozen, empty or
    //   without a main camera. A failed check is reported ("AfterImgShape1::Update() ...").
    bool Update(float fTime) override;

    // Add
    //   Inserts the point p.
    using AfterImgShape::Add;
    void Add(const NiPoint3& kPoint);

    // GetSide
    //   The side direction the last rebuild ended with.
    const NiPoint3& GetSide() const { return m_kSide; }

private:
    NiPoint3 m_kSide;
};
