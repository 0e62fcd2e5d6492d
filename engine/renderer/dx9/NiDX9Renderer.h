#pragma once

// The Direct3D 9 renderer. So far only its process-wide part is here: the Direct3D 9 library
// loaded at run time, the cached description of the machine's adapters and the list of display
// formats that description tests, and the support routines that need no renderer object (the
// last-error text, the conversions of creation arguments, the transform conversions and the
// format-size table). The renderer object itself (creation, frames, targets, reset) is added to
// this class later.

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/render/NiRenderer.h"
#include "platform/d3d9/Direct3D9.h"
#include "platform/system/Win32Types.h"

class NiDX9AdapterSet;

class NiDX9Renderer : public NiRenderer {
public:
    // GetSystemDesc
    //   The cached description of the adapters, built on the first call that can load
    //   "D3D9.DLL", find "Direct3DCreate9" and make a Direct3D object; null (nothing cached, a
    //   later call tries again) when one of them fails.
    static const NiDX9AdapterSet* GetSystemDesc();

    // ReleaseDirect3D
    //   Releases the renderer's own Direct3D object, deletes the cached description, frees the
    //   library and forgets its entry point, and empties the display-format list.
    static void ReleaseDirect3D();

    // AddDisplayFormat
    //   Appends a display format for the description to test, unless the list holds it.
    static void AddDisplayFormat(D3DFORMAT eFormat);

    // The length of the last-error text, its terminator included.
    static constexpr std::uint32_t MAX_LAST_ERROR = 256;

    // SetLastErrorString / GetLastErrorString
    //   Keeps the first 255 characters of pcText as the last-error text (creation writes its
    //   failures there); null empties it. The text is never null.
    static void SetLastErrorString(const char* pcText);
    static const char* GetLastErrorString() { return ms_acLastError; }

    // GetDisplayFormat
    //   The display format a full-screen mode must have for a frame-buffer format index: 1
    //   R8G8B8; 2, 3 X8R8G8B8; 4 R5G6B5; 5, 6 X1R5G5B5; 7, 11 X4R4G4B4; 8 R3G3B2; else none (0).
    static D3DFORMAT GetDisplayFormat(std::uint32_t uiFrameBufferFormat);

    // GetMultiSampleType
    //   The multisample type of creation's anti-aliasing argument: negative the non-maskable
    //   type, 2 to 16 that many samples, anything else none.
    static D3DMULTISAMPLE_TYPE GetMultiSampleType(std::int32_t iAntiAlias);

    // GetPresentInterval
    //   The present interval of creation's index: 0 immediate, 1 one, 2 two, 3 three, 4 four,
    //   anything else the default.
    static UINT GetPresentInterval(std::uint32_t uiIndex);

    // TransformToD3DMatrix
    //   Writes scale times the transposed rotation into the upper 3 x 3 of kOut and the
    //   translation into its fourth row (row vectors); the fourth column is left as it is.
    static void TransformToD3DMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                     const NiPoint3& kTranslate, float fScale);

    // TransformToShaderMatrix
    //   Writes scale times the rotation into the upper 3 x 3 of kOut and the translation into
    //   its fourth column (the untransposed form shader constants want); the fourth row is left
    //   as it is.
    static void TransformToShaderMatrix(D3DMATRIX& kOut, const NiMatrix3& kRotate,
                                        const NiPoint3& kTranslate, float fScale);

    // The number of Direct3D format numbers the format-size table covers.
    static constexpr std::uint32_t FORMAT_SIZE_COUNT = 118;

    // InitializeFormatSizeTable
    //   Fills the format-size table with the bits per pixel of every format numbered below 118
    //   (0 for a number the format tables do not know); every renderer construction runs it.
    static void InitializeFormatSizeTable();

    // GetFormatSize
    //   The bits per pixel the format-size table holds for a format; 0 for a number of 118 or
    //   more.
    static std::uint8_t GetFormatSize(D3DFORMAT eFormat);

protected:
    using D3DCreate9Function = IDirect3D9* (*)(UINT);

    // LoadDirect3DEntry
    //   The entry point "Direct3DCreate9", loading "D3D9.DLL" and looking it up when not yet
    //   known (both are kept); null when either fails.
    static D3DCreate9Function LoadDirect3DEntry();

    static HMODULE ms_hDXLib;
    static D3DCreate9Function ms_pfnD3DCreate9;
    // The Direct3D object renderer creation makes and keeps; the description keeps none.
    static IDirect3D9* ms_pkD3D9;
    static NiDX9AdapterSet* ms_pkSystemDesc;
    // Zero entries are skipped wherever the list is walked.
    static NiPointerList<D3DFORMAT> ms_kDisplayFormats;
    static char ms_acLastError[MAX_LAST_ERROR];
    static std::uint8_t ms_aucFormatSizes[FORMAT_SIZE_COUNT];
};
