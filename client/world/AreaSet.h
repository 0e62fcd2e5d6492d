#pragma once

// The map's named areas ("aid" file, little-endian): u32 area count N, then one record per
// area (at most 256 read): a 32-byte zero-padded name, u32 kind, then for kind 0 a circle
// (f32 x, y, radius) and for kind 1 a rotated rectangle (f32 centre x, centre y, half-extent
// along its own x axis, along its own y axis, angle in degrees). Another kind has no further
// fields, so nothing after it can be found again: the reading stops there.

#include <cstdint>
#include <memory>

class MapArea {
public:
    virtual ~MapArea() = default;

    // Contains
    //   True when world point (x, y) lies in the area.
    virtual bool Contains(float x, float y) const = 0;

    char m_acName[32] = {}; // the text up to its first zero byte, zero-padded
    std::uint32_t m_uiKind = 0;
};

class CircleArea : public MapArea {
public:
    // Contains
    //   Strictly inside: a point on the circle is outside.
    bool Contains(float x, float y) const override;

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fRadius = 0.0f;
};

class RectArea : public MapArea {
public:
    // Contains
    //   Inside the rectangle turned by the angle about its centre, edges included.
    bool Contains(float x, float y) const override;

    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fHalfX = 0.0f;
    float m_fHalfY = 0.0f;
    float m_fAngle = 0.0f; // radians
};

class AreaSet {
public:
    static constexpr std::uint32_t kMaxAreas = 256;

    AreaSet() = default;
    virtual ~AreaSet() = default;

    AreaSet(const AreaSet&) = delete;
    AreaSet& operator=(const AreaSet&) = delete;

    // Load
    //   Reads pcPath's area file; false when it cannot be opened. Otherwise every area is freed,
    //   the count kept as read and records read until 256, the count, a record of another
    //   kind or a short record.
    bool Load(const char* pcPath);

    // Clear
    //   No areas, count 0.
    void Clear();

    // Find
    //   The area named pcText (at most 32 characters, the rest zero); null for none.
    MapArea* Find(const char* pcText) const;

    // FindByName
    //   The first stored area whose 32 name bytes equal acName's, looking no further than the
    //   first empty slot; null for none.
    MapArea* FindByName(const char acName[32]) const;

    std::unique_ptr<MapArea> m_aspAreas[kMaxAreas];
    std::uint32_t m_uiCount = 0; // as read from the file
};
