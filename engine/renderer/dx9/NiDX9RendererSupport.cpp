// The support routines of the Direct3D 9 renderer that need no renderer object.

#include "engine/core/object/NiBoundedString.h"
#include "engine/renderer/dx9/NiDX9FormatTables.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"

char NiDX9Renderer::ms_acLastError[MAX_LAST_ERROR] = {};
// Indexed by the D3DFORMAT value and holding bits per pixel. The entries are all 0 until
// InitializeFormatSizeTable has run, and 0 also stands for a format without a known size.
std::uint8_t NiDX9Renderer::ms_aucFormatSizes[FORMAT_SIZE_COUNT] = {};

void NiDX9Renderer::SetLastErrorString(const char* pcText) {
    BoundedStrcpy(ms_acLastError, sizeof(ms_acLastError), pcText ? pcText : "");
}

// Several indices share a format, for example 2 and 3 both give D3DFMT_X8R8G8B8. None of the
// results has an alpha channel, and 0 or an index above 11 gives D3DFMT_UNKNOWN.
D3DFORMAT NiDX9Renderer::GetDisplayFormat(std::uint32_t uiFrameBufferFormat) {
    switch (uiFrameBufferFormat) {
    case 1:
        return D3DFMT_R8G8B8;
    case 2:
    case 3:
        return D3DFMT_X8R8G8B8;
    case 4:
        return D3DFMT_R5G6B5;
    case 5:
    case 6:
        return D3DFMT_X1R5G5B5;
    case 7:
    case 11:
        return D3DFMT_X4R4G4B4;
    case 8:
        return D3DFMT_R3G3B2;
    default:
        return D3DFMT_UNKNOWN;
    }
}

D3DMULTISAMPLE_TYPE NiDX9Renderer::GetMultiSampleType(std::int32_t iAntiAlias) {
    if (iAntiAlias < 0) {
        return D3DMULTISAMPLE_NONMASKABLE;
    }
    // Direct3D numbers these types by their sample count, so 4 casts straight to
    // D3DMULTISAMPLE_4_SAMPLES. A count of 1 must stay out of the cast, because the enum value 1
    // is D3DMULTISAMPLE_NONMASKABLE; it falls through to no multisampling.
    if (iAntiAlias >= 2 && iAntiAlias <= 16) {
        return static_cast<D3DMULTISAMPLE_TYPE>(iAntiAlias);
    }
    return D3DMULTISAMPLE_NONE;
}

// The Direct3D constants are bit flags (THREE is 4, FOUR is 8), so the index has to be mapped and
// cannot be cast.
UINT NiDX9Renderer::GetPresentInterval(std::uint32_t uiIndex) {
    switch (uiIndex) {
    case 0:
        return D3DPRESENT_INTERVAL_IMMEDIATE;
    case 1:
        return D3DPRESENT_INTERVAL_ONE;
    case 2:
        return D3DPRESENT_INTERVAL_TWO;
    case 3:
        return D3DPRESENT_INTERVAL_THREE;
    case 4:
        return D3DPRESENT_INTERVAL_FOUR;
    default:
        return D3DPRESENT_INTERVAL_DEFAULT;
    }
}

// Row-vector form: the rotation is transposed and the translation goes into row 3, so rotation
// entry (0, 1) lands scaled in m[1][0]. The fourth column is not written; the caller must already
// hold 0, 0, 0, 1 there.
void NiDX9Renderer::TransformToD3DMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                         const NiPoint3& kTranslate, float fScale) {
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            kOut.m[i][j] = fScale * kRotate.GetEntry(j, i);
        }
    }
    kOut.m[3][0] = kTranslate.x;
    kOut.m[3][1] = kTranslate.y;
    kOut.m[3][2] = kTranslate.z;
}

// The transpose of the form above, with the translation in column 3. Row 3 is left as it was,
// which lets CalculateBoneMatrices copy just the first twelve floats for its three-row form.
void NiDX9Renderer::TransformToShaderMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                            const NiPoint3& kTranslate, float fScale) {
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            kOut.m[i][j] = fScale * kRotate.GetEntry(i, j);
        }
    }
    kOut.m[0][3] = kTranslate.x;
    kOut.m[1][3] = kTranslate.y;
    kOut.m[2][3] = kTranslate.z;
}

void NiDX9Renderer::InitializeFormatSizeTable() {
    for (std::uint32_t ui = 0; ui < FORMAT_SIZE_COUNT; ui++) {
        const std::int32_t iBits = NiDX9FormatBitsPerPixel(static_cast<D3DFORMAT>(ui));
        ms_aucFormatSizes[ui] = iBits > 0 ? static_cast<std::uint8_t>(iBits) : 0;
    }
}

std::uint8_t NiDX9Renderer::GetFormatSize(D3DFORMAT eFormat) {
    return eFormat < FORMAT_SIZE_COUNT ? ms_aucFormatSizes[eFormat] : 0;
}

void NiDX9Renderer::ReleaseVertexShader(NiD3DVertexShader* pkShader) {
    // The render state is told to use no shader before the object lets go of its own, and this
    // happens even when pkShader is null.
    if (m_pkRenderState) {
        m_pkRenderState->SetVertexShader(nullptr, false);
    }
    if (!pkShader) {
        return;
    }
    pkShader->SetVertexShader(nullptr);
}

void NiDX9Renderer::ReleasePixelShader(NiD3DPixelShader* pkShader) {
    if (m_pkRenderState) {
        m_pkRenderState->SetPixelShader(nullptr, false);
    }
    if (!pkShader) {
        return;
    }
    pkShader->SetPixelShader(nullptr);
}
