#pragma once

// A view frustum: for a perspective frustum the extents are tangents at unit distance along the
// camera's right (left, right) and up (bottom, top) vectors, for an orthographic one world
// distances; near and far are distances along the viewing direction.
class NiFrustum {
public:
    // NiFrustum
    //   The zero frustum: every extent 0, perspective.
    constexpr NiFrustum()
        : m_fLeft(0.0f), m_fRight(0.0f), m_fTop(0.0f), m_fBottom(0.0f), m_fNear(0.0f), m_fFar(0.0f),
          m_bOrtho(false) {}

    // NiFrustum
    //   The frustum of the given extents.
    constexpr NiFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear,
                        float fFar, bool bOrtho = false)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom), m_fNear(fNear),
          m_fFar(fFar), m_bOrtho(bOrtho) {}

    // GetOrtho / SetOrtho
    //   Whether the frustum is orthographic.
    constexpr bool GetOrtho() const { return m_bOrtho; }
    constexpr void SetOrtho(bool bOrtho) { m_bOrtho = bOrtho; }

    float m_fLeft;
    float m_fRight;
    float m_fTop;
    float m_fBottom;
    float m_fNear;
    float m_fFar;
    bool m_bOrtho;
};

// The frustum is copied as seven 32-bit words, the flag in the last.
static_assert(sizeof(NiFrustum) == 7 * 4, "NiFrustum must be seven 32-bit words");
