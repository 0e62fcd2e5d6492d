#pragma once

class NiObjectStream;

// Two floats: texture coordinates and screen positions.
class NiPoint2 {
public:
    // NiPoint2
    //   The point (0, 0).
    constexpr NiPoint2() : x(0.0f), y(0.0f) {}

    // NiPoint2
    //   The point (fX, fY).
    constexpr NiPoint2(float fX, float fY) : x(fX), y(fY) {}

    // operator+ / operator-
    //   Return the component-wise sum and difference.
    constexpr NiPoint2 operator+(const NiPoint2& kPoint) const {
        return NiPoint2(x + kPoint.x, y + kPoint.y);
    }
    constexpr NiPoint2 operator-(const NiPoint2& kPoint) const {
        return NiPoint2(x - kPoint.x, y - kPoint.y);
    }

    // operator*
    //   Returns the point scaled by fScalar.
    constexpr NiPoint2 operator*(float fScalar) const { return NiPoint2(x * fScalar, y * fScalar); }

    // operator== / operator!=
    //   Exact comparison of both components.
    constexpr bool operator==(const NiPoint2& kPoint) const {
        return x == kPoint.x && y == kPoint.y;
    }
    constexpr bool operator!=(const NiPoint2& kPoint) const { return !(*this == kPoint); }

    // LoadBinary
    //   Reads x and y as two floats; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes x and y as two floats.
    void SaveBinary(NiObjectStream& kStream) const;

    float x;
    float y;
};
