/*
 * Implements the matrix and vector functions for row vectors: a vector stands left of the matrix,
 * so in A x B the effect of A comes first and a translation sits in the fourth row. The matrix
 * products share Multiply; the vector functions share Transform and differ in the fourth component
 * they feed it and in what they do with the resulting one. Results that depend on input matrices
 * or vectors are built apart from the output, or from a copy of the input, so an output may be the
 * same object as an input. The pointer functions return null for a null pOut or input.
 */
#include "platform/d3dx9/D3DX9Math.h"

#include <cmath>

namespace {

// The product a x b into out; out may be either operand.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
    // The local is needed because operator*= passes the same matrix as a and out; writing directly
    // would overwrite elements of a row that its later columns still read.
    D3DMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            product.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                     a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
        }
    }
    out = product;
}

// The row vector (v0, v1, v2, v3) times m.
void Transform(const D3DMATRIX& m, float v0, float v1, float v2, float v3, float out[4]) {
    // The matrix is read again for each column, so out must not overlap it; the callers pass a
    // local array.
    for (int column = 0; column < 4; ++column) {
        out[column] =
            v0 * m.m[0][column] + v1 * m.m[1][column] + v2 * m.m[2][column] + v3 * m.m[3][column];
    }
}

} // namespace

// Reads 16 floats row by row, without a null test: values[7] becomes m[1][3].
D3DXMATRIX::D3DXMATRIX(const float* values) : D3DMATRIX() {
    for (int i = 0; i < 16; ++i) {
        m[i / 4][i % 4] = values[i];
    }
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23,
                       float f24, float f31, float f32, float f33, float f34, float f41, float f42,
                       float f43, float f44)
    : D3DMATRIX{{{f11, f12, f13, f14},
                 {f21, f22, f23, f24},
                 {f31, f32, f33, f34},
                 {f41, f42, f43, f44}}} {}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX product;
    Multiply(*this, other, product);
    return product;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other) {
    Multiply(*this, other, *this);
    return *this;
}

// Compares exactly, with no tolerance: 0 equals -0, and a matrix holding a NaN does not equal even
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (m[row][column] != other.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
    if (pOut == nullptr) {
        return nullptr;
    }
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            pOut->m[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
    if (pOut == nullptr || pM1 == nullptr || pM2 == nullptr) {
        return nullptr;
    }
    Multiply(*pM1, *pM2, *pOut);
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pM == nullptr) {
        return nullptr;
    }
    // Without the copy, an in-place transpose would fill m[1][0] from an m[0][1] that had already
    // been replaced.
    const D3DMATRIX source = *pM;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            pOut->m[row][column] = source.m[column][row];
        }
    }
    return pOut;
}

// Divides the adjugate by the determinant. Returns null and leaves pOut unchanged when the matrix
// has no inverse that float can hold.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pM == nullptr) {
        return nullptr;
    }
    // Cofactors from the 2 x 2 minors of the top two rows (s) and the bottom two (c), in
    // double so that the determinant of float input keeps its precision.
    double a[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = pM->m[row][column];
        }
    }
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of the top rows; c0 to c5 take the
    // same pairs of the bottom rows.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each top minor meets the bottom minor of the other two columns, hence s0 with c5. For
    // diag(2, 4, 5, 1), s0 is 8 and c5 is 5, the other products are 0, and the determinant is 40.
    const double determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the singularity test, so the caller gets it even when null is returned. It can
    // round to 0 in float although the inverse exists: a diagonal of four 1e-12 has determinant
    // 1e-48.
    if (pDeterminant != nullptr) {
        *pDeterminant = static_cast<float>(determinant);
    }
    // Only an exact zero or a non-finite value is refused here; nearly singular matrices are
    // caught by the float test at the end.
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return nullptr;
    }
    const double r = 1.0 / determinant;
    double inverse[4][4];
    // The left two columns of the inverse use the bottom minors and the right two the top ones. In
    // the diagonal example this element is 4 x 5 / 40 = 0.5, the reciprocal of 2.
    inverse[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * r;
    inverse[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * r;
    inverse[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * r;
    inverse[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * r;
    inverse[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * r;
    inverse[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * r;
    inverse[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * r;
    inverse[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * r;
    inverse[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * r;
    inverse[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * r;
    inverse[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * r;
    inverse[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * r;
    inverse[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * r;
    inverse[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * r;
    inverse[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * r;
    inverse[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * r;

    // Collected apart from pOut because an element may still fail the test after others have been
    // converted.
    D3DMATRIX result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = static_cast<float>(inverse[row][column]);
            if (!std::isfinite(result.m[row][column])) {
                return nullptr; // too close to singular for float
            }
        }
    }
    *pOut = result;
    return pOut;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) {
        return nullptr;
    }
    float result[4];
    // The vector's own w is used and the result is not divided by its new w.
    Transform(*pM, pV->x, pV->y, pV->z, pV->w, result);
    *pOut = D3DXVECTOR4(result[0], result[1], result[2], result[3]);
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) {
        return nullptr;
    }
    float result[4];
    // With w as 1 the fourth row is added in full: (1, 2, 3) under a translation by (10, 0, 0)
    // gives (11, 2, 3, 1). The new w is handed back undivided.
    Transform(*pM, pV->x, pV->y, pV->z, 1.0f, result);
    *pOut = D3DXVECTOR4(result[0], result[1], result[2], result[3]);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                    const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) {
        return nullptr;
    }
    float result[4];
    Transform(*pM, pV->x, pV->y, pV->z, 1.0f, result);
    // Projects back to w = 1: (2, 4, 6, 2) becomes (1, 2, 3). When w is 0 the components are
    // returned undivided, which avoids a division by zero.
    if (result[3] != 0.0f) {
        const float r = 1.0f / result[3];
        result[0] *= r;
        result[1] *= r;
        result[2] *= r;
    }
    *pOut = D3DXVECTOR3(result[0], result[1], result[2]);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                     const D3DXMATRIX* pM) {
    if (pOut == nullptr || pV == nullptr || pM == nullptr) {
        return nullptr;
    }
    float result[4];
    // With w as 0 the fourth row drops out, so a translation does not move a direction. The length
    // is not restored: a scale by 2 turns (1, 0, 0) into (2, 0, 0). For surface normals under
    // uneven scaling the caller has to pass the inverse transpose.
    Transform(*pM, pV->x, pV->y, pV->z, 0.0f, result);
    *pOut = D3DXVECTOR3(result[0], result[1], result[2]);
    return pOut;
}
