/*
 * Checks the D3DX matrix and vector functions against results worked out by hand. Translation and
 * Scaling build the simple inputs, and also serve as recognisable starting values that show
 * whether an output was written. Results are compared exactly where small whole numbers leave no
 * rounding, and within a tolerance for inverses and divided coordinates. The functions return
 * their output pointer on success and null on failure, so many checks compare the return value
 * with the address passed in. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/d3dx9/D3DX9Math.h"

namespace {

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f) {
    for (unsigned row = 0; row < 4; ++row) {
        for (unsigned column = 0; column < 4; ++column) {
            // The tolerance is absolute and applies to each element. EXPECT lets the loop go on,
            // so one run lists each element that differs.
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance)
                << "at row " << row << ", column " << column;
        }
    }
}

D3DXMATRIX Translation(float x, float y, float z) {
    // Points are row vectors, so the offsets stand in the fourth row, where the point's w of 1
    // adds them to x, y and z.
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

D3DXMATRIX Scaling(float x, float y, float z) {
    return D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

} // namespace

TEST(D3DXMath, RecordsHaveThePlatformLayout) {
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const D3DXMATRIX m(values);
    EXPECT_EQ(m(0, 3), 4.0f);
    EXPECT_EQ(m(3, 0), 13.0f);
    const float* flat = m;
    // Index 6 is row 1, column 2, which holds 7. In column order it would be 10.
    EXPECT_EQ(flat[6], 7.0f); // row by row
    const D3DXVECTOR4 v(1, 2, 3, 4);
    EXPECT_EQ(static_cast<const float*>(v)[3], 4.0f);
    const D3DXVECTOR3 p(values + 4);
    EXPECT_EQ(p, D3DXVECTOR3(5, 6, 7));
}

TEST(D3DXMath, IdentityAndNullArguments) {
    // Starting from another matrix shows that the identity is really written.
    D3DXMATRIX m(Scaling(3, 3, 3));
    ASSERT_EQ(D3DXMatrixIdentity(&m), &m);
    EXPECT_EQ(m, Scaling(1, 1, 1));
    EXPECT_EQ(D3DXMatrixIdentity(nullptr), nullptr);
    EXPECT_EQ(D3DXMatrixMultiply(&m, nullptr, &m), nullptr);
    EXPECT_EQ(D3DXMatrixTranspose(nullptr, &m), nullptr);
    // The null determinant is allowed, as the inverse test below shows, so it is the null source
    // matrix that gives null here.
    EXPECT_EQ(D3DXMatrixInverse(&m, nullptr, nullptr), nullptr);
    D3DXVECTOR4 v4;
    D3DXVECTOR3 v3(1, 2, 3);
    EXPECT_EQ(D3DXVec4Transform(&v4, nullptr, &m), nullptr);
    EXPECT_EQ(D3DXVec3Transform(&v4, &v3, nullptr), nullptr);
    EXPECT_EQ(D3DXVec3TransformCoord(nullptr, &v3, &m), nullptr);
    EXPECT_EQ(D3DXVec3TransformNormal(&v3, nullptr, &m), nullptr);
}

TEST(D3DXMath, MultiplyAppliesTheLeftMatrixFirst) {
    // Row vectors: p (T S) = (p + t) s, while p (S T) = p s + t.
    const D3DXMATRIX t = Translation(1, 2, 3);
    const D3DXMATRIX s = Scaling(2, 2, 2);
    D3DXMATRIX ts;
    ASSERT_EQ(D3DXMatrixMultiply(&ts, &t, &s), &ts);
    const D3DXVECTOR3 p(1, 1, 1);
    D3DXVECTOR3 moved;
    // Translation first: (1 + 1) * 2 = 4, (1 + 2) * 2 = 6, (1 + 3) * 2 = 8.
    D3DXVec3TransformCoord(&moved, &p, &ts);
    EXPECT_EQ(moved, D3DXVECTOR3(4, 6, 8));
    D3DXMATRIX st;
    D3DXMatrixMultiply(&st, &s, &t);
    // Scaling first: 1 * 2 + 1 = 3, 1 * 2 + 2 = 4, 1 * 2 + 3 = 5.
    D3DXVec3TransformCoord(&moved, &p, &st);
    EXPECT_EQ(moved, D3DXVECTOR3(3, 4, 5));

    // A full product worked out by hand: element (i, j) is row i of A times column j of B.
    const D3DXMATRIX a(1, 2, 0, 0, 0, 1, 3, 0, 0, 0, 1, 4, 5, 0, 0, 1);
    const D3DXMATRIX b(1, 0, 0, 2, 3, 1, 0, 0, 0, 4, 1, 0, 0, 0, 5, 1);
    // Element (1, 1), for example, is (0, 1, 3, 0) times (0, 1, 4, 0), or 1 + 12 = 13.
    const D3DXMATRIX ab(7, 2, 0, 2, 3, 13, 3, 0, 0, 4, 21, 4, 5, 0, 5, 11);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &a, &b);
    EXPECT_EQ(product, ab);
    EXPECT_EQ(a * b, ab);

    // The result may be an operand.
    D3DXMATRIX inPlace = a;
    // Aliasing is tried on the left operand and then the right. A product written straight into
    // either would overwrite elements that later sums still read.
    D3DXMatrixMultiply(&inPlace, &inPlace, &b);
    EXPECT_EQ(inPlace, ab);
    inPlace = b;
    D3DXMatrixMultiply(&inPlace, &a, &inPlace);
    EXPECT_EQ(inPlace, ab);
    inPlace = a;
    inPlace *= b;
    EXPECT_EQ(inPlace, ab);
}

TEST(D3DXMath, TransposeSwapsRowsAndColumns) {
    const D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const D3DXMATRIX expected(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
    D3DXMATRIX out;
    ASSERT_EQ(D3DXMatrixTranspose(&out, &a), &out);
    EXPECT_EQ(out, expected);
    D3DXMATRIX inPlace = a;
    // Copying element by element in place would overwrite one of each mirrored pair before it was
    // read.
    D3DXMatrixTranspose(&inPlace, &inPlace);
    EXPECT_EQ(inPlace, expected);
}

TEST(D3DXMath, InverseMatchesHandComputedInverses) {
    struct Case {
        D3DXMATRIX Matrix;
        D3DXMATRIX Inverse;
        float Determinant;
    };
    // In the first case the translation row of the inverse is the negated offset over the scale:
    // -1 / 2, -2 / 4 and -3 / 0.5, or -0.5, -0.5 and -6. The determinant is 2 * 4 * 0.5 = 4.
    const Case cases[] = {
        // Scaling then translation: the inverse undoes the translation, then the scaling.
        {D3DXMATRIX(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1),
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -0.5f, -0.5f, -6, 1), 4.0f},
        // A 2 x 2 block [[1, 2], [3, 4]]: its inverse is [[-2, 1], [1.5, -0.5]].
        {D3DXMATRIX(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
         D3DXMATRIX(-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -2.0f},
        // A rotation of 90 degrees about z: the inverse is its transpose.
        {D3DXMATRIX(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
         D3DXMATRIX(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 1.0f},
        // A full matrix with an inverse of small integers.
        {D3DXMATRIX(1, 1, 1, 0, 0, 3, 1, 2, 2, 3, 1, 0, 1, 0, 2, 1),
         D3DXMATRIX(-3, -0.5f, 1.5f, 1, 1, 0.25f, -0.25f, -0.5f, 3, 0.25f, -1.25f, -0.5f, -3, 0, 1,
                    1),
         -4.0f},
    };
    for (const Case& c : cases) {
        D3DXMATRIX inverse;
        float determinant = 0.0f;
        ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &c.Matrix), &inverse);
        EXPECT_FLOAT_EQ(determinant, c.Determinant);
        ExpectNear(inverse, c.Inverse);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Multiplying back to the identity tests the inverse without relying on the expected
        // matrix in the table.
        ExpectNear(c.Matrix * inverse, identity);

        // In place, and without a determinant wanted.
        D3DXMATRIX inPlace = c.Matrix;
        ASSERT_EQ(D3DXMatrixInverse(&inPlace, nullptr, &inPlace), &inPlace);
        ExpectNear(inPlace, c.Inverse);
    }
}

TEST(D3DXMath, SingularMatricesHaveNoInverse) {
    const D3DXMATRIX singular[] = {
        D3DXMATRIX(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1), // row 2 = 2 x row 1
        D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5, 6, 7, 1), // z flattened
        D3DXMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    for (const D3DXMATRIX& m : singular) {
        D3DXMATRIX out = Translation(9, 9, 9);
        // Starts at 1 so that the 0 checked below must have been written: the determinant is
        // reported even when the function returns null.
        float determinant = 1.0f;
        EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &m), nullptr);
        EXPECT_EQ(determinant, 0.0f);
        EXPECT_EQ(out, Translation(9, 9, 9)) << "a singular matrix leaves the result alone";
    }
    // Invertible in exact arithmetic, but the inverse does not fit a float.
    const D3DXMATRIX tiny = Scaling(1e-40f, 1e-40f, 1e-40f);
    D3DXMATRIX out = Translation(9, 9, 9);
    EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &tiny), nullptr);
    EXPECT_EQ(out, Translation(9, 9, 9));
}

TEST(D3DXMath, VectorTransformsUseRowVectors) {
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const D3DXVECTOR4 v(1, 0, 2, 1);
    D3DXVECTOR4 out;
    // For x this is 1 + 2 * 9 + 13 = 32, and for w 4 + 2 * 12 + 16 = 44.
    ASSERT_EQ(D3DXVec4Transform(&out, &v, &m), &out);
    // Row 0 + 2 x row 2 + row 3.
    EXPECT_EQ(out, D3DXVECTOR4(32, 36, 40, 44));
    D3DXVECTOR4 inPlace = v;
    D3DXVec4Transform(&inPlace, &inPlace, &m);
    EXPECT_EQ(inPlace, out);

    const D3DXVECTOR3 p(1, 0, 2);
    ASSERT_EQ(D3DXVec3Transform(&out, &p, &m), &out);
    EXPECT_EQ(out, D3DXVECTOR4(32, 36, 40, 44)) << "w is taken as 1";

    D3DXVECTOR3 coord;
    // The same product as above, now divided by its w of 44.
    ASSERT_EQ(D3DXVec3TransformCoord(&coord, &p, &m), &coord);
    EXPECT_FLOAT_EQ(coord.x, 32.0f / 44.0f);
    EXPECT_FLOAT_EQ(coord.y, 36.0f / 44.0f);
    EXPECT_FLOAT_EQ(coord.z, 40.0f / 44.0f);

    D3DXVECTOR3 normal;
    const D3DXMATRIX moved = Translation(10, 20, 30) * Scaling(1, 2, 3);
    const D3DXVECTOR3 direction(1, 1, 1);
    // As a point, (1, 1, 1) would become (11, 42, 93). A direction takes the scaling and leaves
    // out the fourth row.
    ASSERT_EQ(D3DXVec3TransformNormal(&normal, &direction, &moved), &normal);
    EXPECT_EQ(normal, D3DXVECTOR3(1, 2, 3)) << "a direction is never translated";
}

TEST(D3DXMath, TransformCoordLeavesPointsAtInfinityUndivided) {
    // A projection whose w is the point's z: z = 0 gives w = 0.
    const D3DXMATRIX projection(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    const D3DXVECTOR3 point(2, 4, 0);
    D3DXVECTOR3 out;
    // With w = 0 a division would give infinities or NaN, so x, y and z come back as they are.
    ASSERT_EQ(D3DXVec3TransformCoord(&out, &point, &projection), &out);
    EXPECT_EQ(out, D3DXVECTOR3(2, 4, 0));
    const D3DXVECTOR3 far(2, 4, 2);
    // Here z = 2 gives w = 2, and (2, 4, 2) is halved.
    D3DXVec3TransformCoord(&out, &far, &projection);
    EXPECT_EQ(out, D3DXVECTOR3(1, 2, 1));
}
