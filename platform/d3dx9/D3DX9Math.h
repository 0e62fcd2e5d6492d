#pragma once

// D3DX's vector and matrix records and the functions the renderer calls on them. Vectors are
// rows: a point p is transformed as p M, so M1 M2 applies M1 first, and a matrix keeps its
// translation in its fourth row. Every function takes its result as the first argument, may be
// handed the same record as input and result, and answers the result (null when an argument
// is null). The records are plain data of the platform's sizes (12, 16 and 64 bytes).

#include "platform/d3d9/D3D9Structures.h"

struct D3DXVECTOR3 : public D3DVECTOR {
    // D3DXVECTOR3
    //   Uninitialised, from three values, from the first three of an array, or from a vector.
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float fx, float fy, float fz) : D3DVECTOR{fx, fy, fz} {}
    explicit D3DXVECTOR3(const float* values) : D3DVECTOR{values[0], values[1], values[2]} {}
    D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}

    // operator float*
    //   The three values as an array, as shader-constant and device calls take them.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    bool operator==(const D3DXVECTOR3& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator!=(const D3DXVECTOR3& other) const { return !(*this == other); }
};

struct D3DXVECTOR4 {
    // D3DXVECTOR4
    //   Uninitialised, from four values, from the first four of an array, or from a
    //   three-component vector and w.
    D3DXVECTOR4() = default;
    D3DXVECTOR4(float fx, float fy, float fz, float fw) : x(fx), y(fy), z(fz), w(fw) {}
    explicit D3DXVECTOR4(const float* values)
        : x(values[0]), y(values[1]), z(values[2]), w(values[3]) {}
    D3DXVECTOR4(const D3DVECTOR& v, float fw) : x(v.x), y(v.y), z(v.z), w(fw) {}

    // operator float*
    //   The four values as an array.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    bool operator==(const D3DXVECTOR4& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    bool operator!=(const D3DXVECTOR4& other) const { return !(*this == other); }

    float x;
    float y;
    float z;
    float w;
};

struct D3DXMATRIX : public D3DMATRIX {
    // D3DXMATRIX
    //   Uninitialised, from sixteen values row by row (as values or an array), or from a
    //   Direct3D matrix.
    D3DXMATRIX() = default;
    explicit D3DXMATRIX(const float* values);
    D3DXMATRIX(const D3DMATRIX& matrix) : D3DMATRIX(matrix) {}
    D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23,
               float f24, float f31, float f32, float f33, float f34, float f41, float f42,
               float f43, float f44);

    // operator()
    //   The element of a row and a column (both 0 to 3).
    float& operator()(unsigned row, unsigned column) { return m[row][column]; }
    float operator()(unsigned row, unsigned column) const { return m[row][column]; }

    // operator float*
    //   The sixteen values row by row.
    operator float*() { return &m[0][0]; }
    operator const float*() const { return &m[0][0]; }

    // operator*, operator*=
    //   The product this x other (D3DXMatrixMultiply).
    D3DXMATRIX operator*(const D3DXMATRIX& other) const;
    D3DXMATRIX& operator*=(const D3DXMATRIX& other);

    bool operator==(const D3DXMATRIX& other) const;
    bool operator!=(const D3DXMATRIX& other) const { return !(*this == other); }
};

static_assert(sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXVECTOR4) == 16 && sizeof(D3DXMATRIX) == 64,
              "the records keep the platform's sizes");

// D3DXMatrixIdentity
//   Sets *pOut to the identity.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);

// D3DXMatrixMultiply
//   *pOut = M1 x M2: a row vector times the product is the vector times M1, then times M2.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);

// D3DXMatrixTranspose
//   *pOut = the transpose of M (rows become columns).
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);

// D3DXMatrixInverse
//   *pOut = the inverse of M, and the determinant of M in *pDeterminant when that is given.
//   A singular matrix (determinant 0, or an inverse that is not finite) answers null and
//   leaves *pOut as it was; the determinant is still stored.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM);

// D3DXVec4Transform
//   *pOut = the row vector V times M.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM);

// D3DXVec3Transform
//   *pOut = (x, y, z, 1) times M.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

// D3DXVec3TransformCoord
//   *pOut = (x, y, z, 1) times M, divided by its w. A point whose w comes out 0 (it lies at
//   infinity) is answered undivided rather than as infinities.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

// D3DXVec3TransformNormal
//   *pOut = (x, y, z, 0) times M: the direction turned and scaled, never moved.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                     const D3DXMATRIX* pM);
