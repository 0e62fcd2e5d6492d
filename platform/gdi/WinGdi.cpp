/*
 * Answers the Win32 calls for fonts, device contexts and object lifetime from one shared object
 * table. A handle is a table key in pointer form: ValueOf recovers the key, and FindDc, FindFont
 * and FindBitmap decide whether it names a live object before it is used. A context stores the
 * keys of its selected font and bitmap, so SelectObject swaps keys, and DeleteObject must search
 * the contexts for a key before erasing its object. Enumeration first collects the faces, then
 * measures and reports them one at a time.
 */
#include "platform/gdi/WinGdi.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/detail/FontFaces.h"
#include "platform/gdi/detail/GdiObjects.h"
#include "platform/system/ClientPath.h"
#include "platform/system/CodePage949.h"

using gdi_detail::BitmapObject;
using gdi_detail::DcObject;
using gdi_detail::FaceInfo;
using gdi_detail::FacePtr;
using gdi_detail::FindBitmap;
using gdi_detail::FindDc;
using gdi_detail::FindFont;
using gdi_detail::FontObject;
using gdi_detail::GdiObjects;
using gdi_detail::HandleOf;
using gdi_detail::Objects;
using gdi_detail::ValueOf;

namespace {

// The record an enumeration passes for one face.
struct EnumRecord {
    ENUMLOGFONTA LogFont{};
    NEWTEXTMETRICA Metrics{};
};

// Opens the face, measures it and builds the record from the result. On false the record may be
// partly filled and must not be passed on.
bool Describe(const FaceInfo& kFace, EnumRecord& kRecord) {
    FacePtr spFace = gdi_detail::OpenFace(kFace);
    if (spFace == nullptr) {
        return false;
    }
    LOGFONTA& kLogFont = kRecord.LogFont.elfLogFont;
    kLogFont = LOGFONTA{};
    // A positive height asks for a 16-pixel cell. It is only the request: the measured height
    // replaces it below.
    kLogFont.lfHeight = 16;
    kLogFont.lfWeight = kFace.Weight;
    kLogFont.lfItalic = kFace.Italic ? 1 : 0;
    kLogFont.lfCharSet = DEFAULT_CHARSET;
    if (!gdi_detail::MeasureFace(spFace.get(), kFace, kLogFont, kRecord.Metrics)) {
        return false;
    }
    kLogFont.lfHeight = kRecord.Metrics.tmHeight;
    kLogFont.lfWidth = kRecord.Metrics.tmAveCharWidth;
    kLogFont.lfCharSet = kRecord.Metrics.tmCharSet;
    kLogFont.lfOutPrecision = 3; // OUT_STROKE_PRECIS, as Windows reports TrueType faces
    kLogFont.lfClipPrecision = 2;
    kLogFont.lfQuality = 1;
    // The metric bit works in reverse: set gives VARIABLE_PITCH (2), clear gives FIXED_PITCH (1).
    kLogFont.lfPitchAndFamily = static_cast<BYTE>(
        (kRecord.Metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0 ? VARIABLE_PITCH : FIXED_PITCH);
    gdi_detail::CopyName(kFace.Family, kLogFont.lfFaceName, LF_FACESIZE);
    gdi_detail::CopyName(kFace.FullName, reinterpret_cast<char*>(kRecord.LogFont.elfFullName),
                         LF_FULLFACESIZE);
    gdi_detail::CopyName(kFace.Style, reinterpret_cast<char*>(kRecord.LogFont.elfStyle),
                         LF_FACESIZE);
    return true;
}

// The faces an enumeration reports: one a family (the one nearest to a regular face), or every
// face of the family asked for; added faces first.
std::vector<FaceInfo> FacesToEnumerate(const char* pcFamily) {
    // A copy, so the installed faces can be appended without changing the added ones. Their place
    // in front decides the order of the result.
    std::vector<FaceInfo> kAll = gdi_detail::GetAddedFaces();
    const std::vector<FaceInfo>& kInstalled = gdi_detail::GetInstalledFaces();
    kAll.insert(kAll.end(), kInstalled.begin(), kInstalled.end());
    std::vector<FaceInfo> kChosen;
    for (const FaceInfo& kFace : kAll) {
        char acName[LF_FACESIZE];
        // Names are compared in the form the callback will see, so a name too long for the room is
        // matched by its cut form.
        gdi_detail::CopyName(kFace.Family, acName, sizeof(acName));
        if (pcFamily != nullptr) {
            if (Cp949CompareNoCase(acName, pcFamily) == 0) {
                kChosen.push_back(kFace);
            }
            continue;
        }
        bool bListed = false;
        for (FaceInfo& kListed : kChosen) {
            char acListed[LF_FACESIZE];
            gdi_detail::CopyName(kListed.Family, acListed, sizeof(acListed));
            if (std::strcmp(acListed, acName) == 0) {
                bListed = true;
                // A regular face stands for its family where one exists.
                const bool bRegular = !kFace.Italic && kFace.Weight == FW_NORMAL;
                const bool bListedRegular = !kListed.Italic && kListed.Weight == FW_NORMAL;
                // The better face takes over the slot, so the family keeps its place in the order.
                // If a bold face (700) is listed first, an upright one of 400 replaces it; a later
                // bold face changes nothing.
                if (bRegular && !bListedRegular) {
                    kListed = kFace;
                }
                break;
            }
        }
        if (!bListed) {
            kChosen.push_back(kFace);
        }
    }
    return kChosen;
}

} // namespace

int WINAPI AddFontResourceA(LPCSTR pcFileName) {
    std::string kMapped;
    if (!MapClientPath(pcFileName, kMapped)) {
        return 0;
    }
    // The count of faces is passed through, so 0 stands for an unreadable file as well as a
    // refused path.
    return gdi_detail::AddFontFile(kMapped);
}

// Maps the path as AddFontResourceA does, so that the same client path leads both calls to the
// same file.
BOOL WINAPI RemoveFontResourceA(LPCSTR pcFileName) {
    std::string kMapped;
    if (!MapClientPath(pcFileName, kMapped)) {
        return FALSE;
    }
    return gdi_detail::RemoveFontFile(kMapped) ? TRUE : FALSE;
}

HDC WINAPI GetDC(HWND) {
    GdiObjects& kObjects = Objects();
    // Key 0 means the screen context has not been made yet. It is made once and shared; ScreenGets
    // counts the calls not yet released.
    if (kObjects.ScreenDc == 0) {
        kObjects.ScreenDc = gdi_detail::NewDc(true);
    }
    kObjects.ScreenGets++;
    return HandleOf<HDC>(kObjects.ScreenDc);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
    GdiObjects& kObjects = Objects();
    // The count is checked as well as the handle, so one release too many answers 0 instead of
    // wrapping the counter.
    if (hDC == nullptr || ValueOf(hDC) != kObjects.ScreenDc || kObjects.ScreenGets == 0) {
        return 0;
    }
    if (--kObjects.ScreenGets == 0) {
        // The context itself stays for the next GetDC, but starts again with the stock font. The
        // lookup needs no null check because DeleteDC refuses the screen context.
        FindDc(hDC)->Font = gdi_detail::StockFont();
    }
    return 1;
}

int WINAPI EnumFontFamiliesA(HDC hdc, LPCSTR pcFamily, FONTENUMPROCA pfnProc, LPARAM lParam) {
    if (FindDc(hdc) == nullptr || pfnProc == nullptr) {
        return 0;
    }
    // The faces are settled first: a callback may add or remove fonts.
    const std::vector<FaceInfo> kFaces = FacesToEnumerate(pcFamily);
    int iAnswer = 0;
    for (const FaceInfo& kFace : kFaces) {
        EnumRecord kRecord;
        if (!Describe(kFace, kRecord)) {
            // A face that cannot be described is passed over and leaves the last answer as it was.
            continue;
        }
        // elfLogFont is the first member of its record, so the callback may read the full name and
        // style behind it. The record lasts for this pass of the loop, so a callback must copy
        // what it wants to keep.
        iAnswer = pfnProc(&kRecord.LogFont.elfLogFont, &kRecord.Metrics, TRUETYPE_FONTTYPE, lParam);
        if (iAnswer == 0) {
            break;
        }
    }
    return iAnswer;
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONTA kLogFont{};
    kLogFont.lfHeight = cHeight;
    // The sign of the width is dropped: -8 asks for the same as 8.
    kLogFont.lfWidth = cWidth < 0 ? -cWidth : cWidth;
    kLogFont.lfEscapement = cEscapement;
    kLogFont.lfOrientation = cOrientation;
    // Weights are held within 0 to 1000: -5 becomes 0 and 1200 becomes 1000.
    kLogFont.lfWeight = cWeight < 0 ? FW_DONTCARE : (cWeight > 1000 ? 1000 : cWeight);
    // Flags arrive as whole DWORDs; comparing with 0 first keeps a value such as 0x100 from being
    // cut to 0 by the cast.
    kLogFont.lfItalic = static_cast<BYTE>(bItalic != 0);
    kLogFont.lfUnderline = static_cast<BYTE>(bUnderline != 0);
    kLogFont.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
    kLogFont.lfCharSet = static_cast<BYTE>(iCharSet);
    kLogFont.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    kLogFont.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    kLogFont.lfQuality = static_cast<BYTE>(iQuality);
    kLogFont.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    gdi_detail::CopyName(pszFaceName != nullptr ? pszFaceName : "", kLogFont.lfFaceName,
                         LF_FACESIZE);
    return HandleOf<HFONT>(gdi_detail::MakeFont(kLogFont, false));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    if (lplf == nullptr) {
        return nullptr;
    }
    // The face name need not be terminated within its 32 bytes.
    char acFace[LF_FACESIZE + 1] = {};
    // The buffer's 33rd byte stays zero and ends a name that fills all 32.
    std::memcpy(acFace, lplf->lfFaceName, LF_FACESIZE);
    return CreateFontA(lplf->lfHeight, lplf->lfWidth, lplf->lfEscapement, lplf->lfOrientation,
                       lplf->lfWeight, lplf->lfItalic, lplf->lfUnderline, lplf->lfStrikeOut,
                       lplf->lfCharSet, lplf->lfOutPrecision, lplf->lfClipPrecision,
                       lplf->lfQuality, lplf->lfPitchAndFamily, acFace);
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // The given context is only checked; none of its state goes into the new one.
    if (hdc != nullptr && FindDc(hdc) == nullptr) {
        return nullptr;
    }
    return HandleOf<HDC>(gdi_detail::NewDc(false));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DcObject* pkDc = FindDc(hdc);
    // The screen context is shared, and a context over a surface is freed by DeleteSurfaceDC
    // instead.
    if (pkDc == nullptr || pkDc->Screen || pkDc->OverSurface) {
        return FALSE;
    }
    // The context held keys, not the objects, so its font and bitmap live on and no longer count
    // as selected here.
    Objects().Dcs.erase(ValueOf(hdc));
    return TRUE;
}

int WINAPI SetMapMode(HDC hdc, int iMode) {
    DcObject* pkDc = FindDc(hdc);
    // 0 is no mapping mode, so it can serve as the failure answer.
    if (pkDc == nullptr || iMode != MM_TEXT) {
        return 0;
    }
    const int iPrevious = pkDc->MapMode;
    pkDc->MapMode = iMode;
    return iPrevious;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    DcObject* pkDc = FindDc(hdc);
    const std::uintptr_t uiHandle = ValueOf(h);
    if (pkDc == nullptr) {
        return nullptr;
    }
    // Fonts are tried first, so a context over a surface still takes a font although it refuses
    // bitmaps below.
    if (FindFont(uiHandle) != nullptr) {
        const std::uintptr_t uiPrevious = pkDc->Font;
        pkDc->Font = uiHandle;
        return HandleOf<HGDIOBJ>(uiPrevious);
    }
    const BitmapObject* pkBitmap = FindBitmap(uiHandle);
    if (pkBitmap == nullptr || pkDc->OverSurface) {
        return nullptr;
    }
    // Only a memory context takes a bitmap, and a DIB lies in one context at a time.
    if (pkDc->Screen && uiHandle != pkDc->Bitmap) {
        return nullptr;
    }
    // The stock bitmap may lie in many contexts at once, so it skips this search. The context
    // itself is left out of the search, which lets a bitmap be selected again where it already is.
    if (!pkBitmap->Stock) {
        for (const auto& kEntry : Objects().Dcs) {
            if (kEntry.second.Bitmap == uiHandle && &kEntry.second != pkDc) {
                return nullptr;
            }
        }
    }
    const std::uintptr_t uiPrevious = pkDc->Bitmap;
    pkDc->Bitmap = uiHandle;
    return HandleOf<HGDIOBJ>(uiPrevious);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    const std::uintptr_t uiHandle = ValueOf(ho);
    // Brushes are never selected into a context here, so they need no search for use. Looking up
    // one value in each table relies on a key never being shared between kinds of object.
    if (Objects().Brushes.erase(uiHandle) != 0) {
        return TRUE;
    }
    const FontObject* pkFont = FindFont(uiHandle);
    const BitmapObject* pkBitmap = pkFont == nullptr ? FindBitmap(uiHandle) : nullptr;
    if (pkFont == nullptr && pkBitmap == nullptr) {
        return FALSE;
    }
    // Must come before the search: stock objects are usually selected somewhere and would answer
    // FALSE there.
    if ((pkFont != nullptr && pkFont->Stock) || (pkBitmap != nullptr && pkBitmap->Stock)) {
        return TRUE;
    }
    // Erasing a selected object would leave its key in a context with nothing behind it. Callers
    // therefore select the previous object back before they delete their own.
    for (const auto& kEntry : Objects().Dcs) {
        if (kEntry.second.Font == uiHandle || kEntry.second.Bitmap == uiHandle) {
            return FALSE;
        }
    }
    if (pkFont != nullptr) {
        Objects().Fonts.erase(uiHandle);
    } else {
        Objects().Bitmaps.erase(uiHandle);
    }
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr || lptm == nullptr) {
        return FALSE;
    }
    FontObject* pkFont = FindFont(pkDc->Font);
    // Measured into the larger record; the assignment below keeps its TEXTMETRICA part and drops
    // the ntm fields. On failure the caller's record is untouched.
    NEWTEXTMETRICA kMetrics{};
    if (pkFont == nullptr ||
        !gdi_detail::MeasureFace(pkFont->Glyphs->Face(), pkFont->Face, pkFont->LogFont, kMetrics)) {
        return FALSE;
    }
    *lptm = kMetrics;
    return TRUE;
}

// Hands out a copy of the font's face description, and leaves kFace as it was when the handle
// names no font.
bool gdi_detail::GetFontFace(HFONT hFont, FaceInfo& kFace) {
    const FontObject* pkFont = FindFont(ValueOf(hFont));
    if (pkFont == nullptr) {
        return false;
    }
    kFace = pkFont->Face;
    return true;
}
