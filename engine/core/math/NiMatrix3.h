#pragma once

#include "engine/core/math/NiPoint3.h"

class NiObjectStream;

// A 3×3 float matrix stored row by row (entry (r, c) is element 3r + c) that multiplies column
// vectors. Usually a rotation; it may carry a scale. The rotation builders make the transpose
// of the usual right-handed rotation, so M × p turns p by -angle about the axis.
class NiMatrix3 {
public:
    // NiMatrix3
    //   The all-zero matrix.
    constexpr NiMatrix3() : m_afEntry{} {}

    // NiMatrix3
    //   The matrix with the given elements, row by row.
    constexpr NiMatrix3(float f00, float f01, float f02, float f10, float f11, float f12, float f20,
                        float f21, float f22)
        : m_afEntry{f00, f01, f02, f10, f11, f12, f20, f21, f22} {}

    // GetEntry / SetEntry
    //   Read or write the element at row uiRow, column uiCol (both below 3).
    constexpr float GetEntry(unsigned int uiRow, unsigned int uiCol) const {
        return m_afEntry[3 * uiRow + uiCol];
    }
    constexpr void SetEntry(unsigned int uiRow, unsigned int uiCol, float fValue) {
        m_afEntry[3 * uiRow + uiCol] = fValue;
    }

    // GetRow / GetCol
    //   Return row or column uiIndex (below 3) as a point.
    constexpr NiPoint3 GetRow(unsigned int uiIndex) const {
        return NiPoint3(m_afEntry[3 * uiIndex], m_afEntry[3 * uiIndex + 1],
                        m_afEntry[3 * uiIndex + 2]);
    }
    constexpr NiPoint3 GetCol(unsigned int uiIndex) const {
        return NiPoint3(m_afEntry[uiIndex], m_afEntry[3 + uiIndex], m_afEntry[6 + uiIndex]);
    }

    // SetCol
    //   Makes kPoint column uiIndex (below 3).
    constexpr void SetCol(unsigned int uiIndex, const NiPoint3& kPoint) {
        m_afEntry[uiIndex] = kPoint.x;
        m_afEntry[3 + uiIndex] = kPoint.y;
        m_afEntry[6 + uiIndex] = kPoint.z;
    }

    // MakeIdentity
    //   Becomes the identity.
    void MakeIdentity();

    // MakeDiagonal
    //   Becomes the diagonal matrix (d0, d1, d2), zero elsewhere.
    void MakeDiagonal(float fD0, float fD1, float fD2);

    // MakeYRotation
    //   Becomes rows (cos a, 0, -sin a), (0, 1, 0), (sin a, 0, cos a).
    void MakeYRotation(float fAngle);

    // MakeZRotation
    //   Becomes rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1).
    void MakeZRotation(float fAngle);

    // MakeRotation
    //   Becomes the transposed rotation by fAngle about (x, y, z); the axis is used as given,
    //   so it should be of unit length.
    void MakeRotation(float fAngle, float fX, float fY, float fZ);

    // MakeRotation
    //   The same with the axis as a point.
    void MakeRotation(float fAngle, const NiPoint3& kAxis);

    // FromColumns
    //   Becomes the matrix whose columns 0, 1 and 2 are the three points.
    void FromColumns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2);

    // operator*
    //   Returns this × kMatrix. Each entry is row · column, (a0·b0 + a1·b1) + a2·b2, as the
    //   loop over rows and columns gives it. Both matrices are read into locals first, so that
    //   no write to the product (which may be either operand's storage) makes the compiler read
    //   them again. Inline: every world transform of an update goes through it.
    NiMatrix3 operator*(const NiMatrix3& kMatrix) const {
        const float* a = m_afEntry;
        const float* b = kMatrix.m_afEntry;
        const float a00 = a[0], a01 = a[1], a02 = a[2], a10 = a[3], a11 = a[4], a12 = a[5],
                    a20 = a[6], a21 = a[7], a22 = a[8];
        const float b00 = b[0], b01 = b[1], b02 = b[2], b10 = b[3], b11 = b[4], b12 = b[5],
                    b20 = b[6], b21 = b[7], b22 = b[8];
        return NiMatrix3(a00 * b00 + a01 * b10 + a02 * b20, a00 * b01 + a01 * b11 + a02 * b21,
                         a00 * b02 + a01 * b12 + a02 * b22, a10 * b00 + a11 * b10 + a12 * b20,
                         a10 * b01 + a11 * b11 + a12 * b21, a10 * b02 + a11 * b12 + a12 * b22,
                         a20 * b00 + a21 * b10 + a22 * b20, a20 * b01 + a21 * b11 + a22 * b21,
                         a20 * b02 + a21 * b12 + a22 * b22);
    }

    // ScaledBy
    //   Returns this matrix with every element times fScale.
    NiMatrix3 ScaledBy(float fScale) const;

    // operator+ / operator-
    //   Return the element-wise sum and difference.
    NiMatrix3 operator+(const NiMatrix3& kMatrix) const;
    NiMatrix3 operator-(const NiMatrix3& kMatrix) const;

    // operator== / operator!=
    //   Exact comparison of all nine elements.
    bool operator==(const NiMatrix3& kMatrix) const;
    bool operator!=(const NiMatrix3& kMatrix) const { return !(*this == kMatrix); }

    // TimesPoint
    //   Returns this × p (row r dotted with p gives component r): (m0·x + m1·y) + m2·z, with
    //   the point read once into locals. Inline, as the product above.
    NiPoint3 TimesPoint(const NiPoint3& kPoint) const {
        const float* m = m_afEntry;
        const float x = kPoint.x, y = kPoint.y, z = kPoint.z;
        return NiPoint3(m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
                        m[6] * x + m[7] * y + m[8] * z);
    }

    // TransposeTimes
    //   Returns thisᵀ × kMatrix.
    NiMatrix3 TransposeTimes(const NiMatrix3& kMatrix) const;

    // Transpose
    //   Returns the transpose.
    NiMatrix3 Transpose() const;

    // Inverse
    //   Writes the inverse into kInverse and returns true; false when |det| is at most 1e-6,
    //   kInverse then holding the unscaled adjugate.
    bool Inverse(NiMatrix3& kInverse) const;

    // Inverse
    //   Returns the inverse, or the all-zero matrix when this one is singular.
    NiMatrix3 Inverse() const;

    // ExtractAngleAndAxis
    //   Gives the angle (0 to pi) and unit axis that MakeRotation would take to rebuild this
    //   rotation; the identity gives angle 0 and axis (1, 0, 0).
    void ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const;

    // EigenSolve
    //   For a symmetric matrix: the three eigenvalues, unsorted, and in row i of kVectors the
    //   unit eigenvector of value i, the rows forming a right-handed frame. A diagonal matrix
    //   gives its diagonal and the identity.
    void EigenSolve(float afValues[3], NiMatrix3& kVectors) const;

    // SnapToZero
    //   Sets every nonzero element of magnitude at most 1e-8 to +0; -0 stays -0.
    void SnapToZero();

    // LoadBinary
    //   Reads the nine elements in storage order as floats, as read.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Snaps this matrix to zero in place, then writes the nine elements in storage order.
    void SaveBinary(NiObjectStream& kStream);

    // DebugString
    //   Returns a new text "<label> = ((m00,m01,m02),(..),(..))" in %g form, row by row, sized
    //   the label's length plus 128; the caller owns it (new[]).
    char* DebugString(const char* pcLabel) const;

    static const NiMatrix3 ZERO;
    static const NiMatrix3 IDENTITY;

    float m_afEntry[9];
};

inline constexpr NiMatrix3 NiMatrix3::ZERO{};
inline constexpr NiMatrix3 NiMatrix3::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                               1.0f);
