/*
 * Turns Direct3D result codes into readable names and sends formatted lines to the debugger
 * output. The names come from a constant table searched from front to back, and no state is kept
 * between calls.
 */
#include "engine/renderer/dx9/NiDX9ErrorNames.h"

#include <cstdarg>

#include "engine/core/object/NiBoundedString.h"
#include "platform/system/DebugOutput.h"

namespace {

struct ErrorName {
    HRESULT m_hResult;
    const char* m_pcName;
};

// The # operator takes the argument before macro expansion, so E_FAIL yields the text "E_FAIL" and
// not its number. Code and name thus cannot drift apart.
#define NI_DX9_ERROR(name)                                                                         \
    { name, #name }

// The results that have a name.
constexpr ErrorName g_akNames[] = {
    NI_DX9_ERROR(E_OUTOFMEMORY),
    NI_DX9_ERROR(E_FAIL),
    NI_DX9_ERROR(E_INVALIDARG),
    NI_DX9_ERROR(D3DERR_WRONGTEXTUREFORMAT),
    NI_DX9_ERROR(D3DERR_OUTOFVIDEOMEMORY),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDCOLOROPERATION),
    NI_DX9_ERROR(D3DERR_CONFLICTINGTEXTUREFILTER),
    NI_DX9_ERROR(D3DERR_TOOMANYOPERATIONS),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDALPHAARG),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDALPHAOPERATION),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDCOLORARG),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDFACTORVALUE),
    NI_DX9_ERROR(D3DERR_CONFLICTINGRENDERSTATE),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDTEXTUREFILTER),
    NI_DX9_ERROR(D3DERR_CONFLICTINGTEXTUREPALETTE),
    NI_DX9_ERROR(D3DERR_DRIVERINTERNALERROR),
    NI_DX9_ERROR(D3DERR_DEVICELOST),
    NI_DX9_ERROR(D3DERR_DEVICENOTRESET),
    NI_DX9_ERROR(D3DERR_INVALIDCALL),
    NI_DX9_ERROR(D3DERR_INVALIDDEVICE),
    NI_DX9_ERROR(D3DERR_MOREDATA),
    NI_DX9_ERROR(D3DERR_NOTAVAILABLE),
    NI_DX9_ERROR(D3DERR_NOTFOUND),
};

#undef NI_DX9_ERROR

} // namespace

// Returns string literals, which live as long as the program, so the caller may keep the pointer
// and must not free it. S_OK is not in the table and gives "UNKNOWN!".
const char* GetD3DErrorName(HRESULT hResult) {
    for (const ErrorName& kName : g_akNames) {
        if (kName.m_hResult == hResult) {
            return kName.m_pcName;
        }
    }
    return "UNKNOWN!";
}

void NiDX9DebugText(const char* pcFormat, ...) {
    char acLine[256];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // The size passed here bounds the write to acLine. The argument list is used once, between
    // va_start and va_end.
    BoundedVsprintf(acLine, sizeof(acLine), pcFormat, kArgs);
    va_end(kArgs);
    OutputDebugStringA(acLine);
}
