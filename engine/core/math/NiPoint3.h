#pragma once

class NiMatrix3;
class NiObjectStream;

// Three floats: positions, normals, directions, and 3-float colours in streams.
class NiPoint3 {
public:
    // NiPoint3
    //   The point (0, 0, 0).
    constexpr NiPoint3() : x(0.0f), y(0.0f), z(0.0f) {}

    // NiPoint3
    //   The point (fX, fY, fZ).
    constexpr NiPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    // operator+ / operator-
    //   Return the component-wise sum and difference.
    constexpr NiPoint3 operator+(const NiPoint3& kPoint) const {
        return NiPoint3(x + kPoint.x, y + kPoint.y, z + kPoint.z);
    }
    constexpr NiPoint3 operator-(const NiPoint3& kPoint) const {
        return NiPoint3(x - kPoint.x, y - kPoint.y, z - kPoint.z);
    }

    // operator- (unary)
    //   Returns (-x, -y, -z).
    constexpr NiPoint3 operator-() const { return NiPoint3(-x, -y, -z); }

    // operator*
    //   Returns (s·x, s·y, s·z).
    constexpr NiPoint3 operator*(float fScalar) const {
        return NiPoint3(x * fScalar, y * fScalar, z * fScalar);
    }

    // Scale
    //   The same product with the scalar first: (s·x, s·y, s·z).
    static constexpr NiPoint3 Scale(float fScalar, const NiPoint3& kPoint) {
        return kPoint * fScalar;
    }

    // operator+= / operator-= / operator*=
    //   Add, subtract or scale in place; return this point.
    constexpr NiPoint3& operator+=(const NiPoint3& kPoint) {
        x += kPoint.x;
        y += kPoint.y;
        z += kPoint.z;
        return *this;
    }
    constexpr NiPoint3& operator-=(const NiPoint3& kPoint) {
        x -= kPoint.x;
        y -= kPoint.y;
        z -= kPoint.z;
        return *this;
    }
    constexpr NiPoint3& operator*=(float fScalar) {
        x *= fScalar;
        y *= fScalar;
        z *= fScalar;
        return *this;
    }

    // operator== / operator!=
    //   Exact comparison of all three components; any difference makes != true.
    constexpr bool operator==(const NiPoint3& kPoint) const {
        return x == kPoint.x && y == kPoint.y && z == kPoint.z;
    }
    constexpr bool operator!=(const NiPoint3& kPoint) const { return !(*this == kPoint); }

    // Dot
    //   Returns x·p.x + y·p.y + z·p.z.
    constexpr float Dot(const NiPoint3& kPoint) const {
        return x * kPoint.x + y * kPoint.y + z * kPoint.z;
    }

    // SqrLength
    //   Returns x² + y² + z².
    constexpr float SqrLength() const { return x * x + y * y + z * z; }

    // Length
    //   Returns sqrt(x² + y² + z²).
    float Length() const;

    // Normalize
    //   Scales this point to unit length and returns the length it had; a length of at most
    //   1e-6 makes it (0, 0, 0) and returns 0.
    float Normalize();

    // Cross
    //   Returns a × b.
    static constexpr NiPoint3 Cross(const NiPoint3& kA, const NiPoint3& kB) {
        return NiPoint3(kA.y * kB.z - kA.z * kB.y, kA.z * kB.x - kA.x * kB.z,
                        kA.x * kB.y - kA.y * kB.x);
    }

    // NormalizedCross
    //   Returns a × b at unit length; (0, 0, 0) when its length is at most 1e-6 (parallel or
    //   vanishing inputs).
    static NiPoint3 NormalizedCross(const NiPoint3& kA, const NiPoint3& kB);

    // TimesMatrix
    //   Returns p × M, which is Mᵀ × p: component c is column c of M dotted with p.
    static NiPoint3 TimesMatrix(const NiPoint3& kPoint, const NiMatrix3& kMatrix);

    // UnitizeFast
    //   Scales kPoint to approximately unit length through NiFastSqrtTable (7 bits of input
    //   mantissa); a zero point stays (0, 0, 0).
    static void UnitizeFast(NiPoint3& kPoint);

    // UnitizeVectorsFast
    //   UnitizeFast on uiCount points starting at pkFirst and spaced uiStride bytes apart.
    static void UnitizeVectorsFast(NiPoint3* pkFirst, unsigned int uiCount, unsigned int uiStride);

    // LoadBinary
    //   Reads x, y and z as three floats; zeros when the stream runs short.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes x, y and z as three floats.
    void SaveBinary(NiObjectStream& kStream) const;

    // DebugString
    //   Returns a new text "<label> = (x,y,z)" in %g form, sized the label's length plus 64; the
    //   caller owns it (new[]) and usually adds it to a debug-string array.
    char* DebugString(const char* pcLabel) const;

    static const NiPoint3 ZERO;
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;
    static const NiPoint3 UNIT_ALL;

    float x;
    float y;
    float z;
};

inline constexpr NiPoint3 NiPoint3::ZERO(0.0f, 0.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_X(1.0f, 0.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_Y(0.0f, 1.0f, 0.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_Z(0.0f, 0.0f, 1.0f);
inline constexpr NiPoint3 NiPoint3::UNIT_ALL(1.0f, 1.0f, 1.0f);

// operator*
//   Returns the point scaled by fScalar, with the scalar first.
constexpr NiPoint3 operator*(float fScalar, const NiPoint3& kPoint) {
    return kPoint * fScalar;
}

// AddScaledPoints
//   pkDest[i] += fScale * pkSource[i] for each of the uiCount points; the source is only read.
void AddScaledPoints(NiPoint3* pkDest, float fScale, const NiPoint3* pkSource,
                     unsigned int uiCount);
