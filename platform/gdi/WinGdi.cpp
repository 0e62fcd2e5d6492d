#include "platform/gdi/WinGdi.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/detail/FontFaces.h"
#include "platform/system/ClientPath.h"
#include "platform/system/CodePage949.h"

using gdi_detail::FaceInfo;
using gdi_detail::FacePtr;

namespace {

// A font object: what it was asked for and the face it was made of.
struct FontObject {
    LOGFONTA LogFont{};
    FaceInfo Face;
    FacePtr Opened;
    bool Stock = false;
};

// A device context: the screen's or a memory one, and the font selected into it.
struct DcObject {
    bool Screen = false;
    std::uintptr_t Font = 0;
};

// Every live object by its handle value. Handles are numbers that never point anywhere, so an
// unknown one is only ever looked up, never followed.
class GdiObjects {
public:
    std::map<std::uintptr_t, FontObject> Fonts;
    std::map<std::uintptr_t, DcObject> Dcs;
    std::uintptr_t ScreenDc = 0;
    int ScreenGets = 0;
    std::uintptr_t StockFont = 0;

    std::uintptr_t NewHandle() {
        m_uiNext += 0x10;
        return m_uiNext;
    }

private:
    std::uintptr_t m_uiNext = 0x7A000000;
};

// Never freed: fonts held by other statics (the font slots) are deleted at exit after every
// static of this file would be gone.
GdiObjects& Objects() {
    static GdiObjects* const s_pkObjects = new GdiObjects;
    return *s_pkObjects;
}

std::uintptr_t ValueOf(const void* pvHandle) {
    return reinterpret_cast<std::uintptr_t>(pvHandle);
}

template <typename T>
T HandleOf(std::uintptr_t uiValue) {
    return reinterpret_cast<T>(uiValue);
}

FontObject* FindFont(std::uintptr_t uiHandle) {
    auto it = Objects().Fonts.find(uiHandle);
    return it != Objects().Fonts.end() ? &it->second : nullptr;
}

DcObject* FindDc(HDC hdc) {
    auto it = Objects().Dcs.find(ValueOf(hdc));
    return it != Objects().Dcs.end() ? &it->second : nullptr;
}

// MakeFont
//   A font object of the logical font; 0 when no face is found or read.
std::uintptr_t MakeFont(const LOGFONTA& kLogFont, bool bStock) {
    FontObject kFont;
    kFont.LogFont = kLogFont;
    kFont.Stock = bStock;
    if (!gdi_detail::FindFace(kLogFont.lfFaceName, kLogFont.lfWeight, kLogFont.lfItalic != 0,
                              kFont.Face)) {
        return 0;
    }
    kFont.Opened = gdi_detail::OpenFace(kFont.Face);
    if (kFont.Opened == nullptr) {
        return 0;
    }
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Fonts.emplace(uiHandle, std::move(kFont));
    return uiHandle;
}

// The default font of every context: the face fontconfig gives for no name, a 16-pixel cell.
std::uintptr_t StockFont() {
    GdiObjects& kObjects = Objects();
    if (kObjects.StockFont == 0) {
        LOGFONTA kLogFont{};
        kLogFont.lfHeight = 16;
        kLogFont.lfWeight = FW_NORMAL;
        kLogFont.lfCharSet = DEFAULT_CHARSET;
        kObjects.StockFont = MakeFont(kLogFont, true);
    }
    return kObjects.StockFont;
}

std::uintptr_t NewDc(bool bScreen) {
    DcObject kDc;
    kDc.Screen = bScreen;
    kDc.Font = StockFont();
    const std::uintptr_t uiHandle = Objects().NewHandle();
    Objects().Dcs.emplace(uiHandle, kDc);
    return uiHandle;
}

// The record an enumeration passes for one face.
struct EnumRecord {
    ENUMLOGFONTA LogFont{};
    NEWTEXTMETRICA Metrics{};
};

bool Describe(const FaceInfo& kFace, EnumRecord& kRecord) {
    FacePtr spFace = gdi_detail::OpenFace(kFace);
    if (spFace == nullptr) {
        return false;
    }
    LOGFONTA& kLogFont = kRecord.LogFont.elfLogFont;
    kLogFont = LOGFONTA{};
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
    std::vector<FaceInfo> kAll = gdi_detail::GetAddedFaces();
    const std::vector<FaceInfo>& kInstalled = gdi_detail::GetInstalledFaces();
    kAll.insert(kAll.end(), kInstalled.begin(), kInstalled.end());
    std::vector<FaceInfo> kChosen;
    for (const FaceInfo& kFace : kAll) {
        char acName[LF_FACESIZE];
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
    return gdi_detail::AddFontFile(kMapped);
}

BOOL WINAPI RemoveFontResourceA(LPCSTR pcFileName) {
    std::string kMapped;
    if (!MapClientPath(pcFileName, kMapped)) {
        return FALSE;
    }
    return gdi_detail::RemoveFontFile(kMapped) ? TRUE : FALSE;
}

HDC WINAPI GetDC(HWND) {
    GdiObjects& kObjects = Objects();
    if (kObjects.ScreenDc == 0) {
        kObjects.ScreenDc = NewDc(true);
    }
    kObjects.ScreenGets++;
    return HandleOf<HDC>(kObjects.ScreenDc);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
    GdiObjects& kObjects = Objects();
    if (hDC == nullptr || ValueOf(hDC) != kObjects.ScreenDc || kObjects.ScreenGets == 0) {
        return 0;
    }
    if (--kObjects.ScreenGets == 0) {
        FindDc(hDC)->Font = StockFont();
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
            continue;
        }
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
    kLogFont.lfWidth = cWidth < 0 ? -cWidth : cWidth;
    kLogFont.lfEscapement = cEscapement;
    kLogFont.lfOrientation = cOrientation;
    kLogFont.lfWeight = cWeight < 0 ? FW_DONTCARE : (cWeight > 1000 ? 1000 : cWeight);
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
    return HandleOf<HFONT>(MakeFont(kLogFont, false));
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc != nullptr && FindDc(hdc) == nullptr) {
        return nullptr;
    }
    return HandleOf<HDC>(NewDc(false));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr || pkDc->Screen) {
        return FALSE;
    }
    Objects().Dcs.erase(ValueOf(hdc));
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr || FindFont(ValueOf(h)) == nullptr) {
        return nullptr;
    }
    const std::uintptr_t uiPrevious = pkDc->Font;
    pkDc->Font = ValueOf(h);
    return HandleOf<HGDIOBJ>(uiPrevious);
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    const std::uintptr_t uiHandle = ValueOf(ho);
    FontObject* pkFont = FindFont(uiHandle);
    if (pkFont == nullptr) {
        return FALSE;
    }
    if (pkFont->Stock) {
        return TRUE;
    }
    for (const auto& kEntry : Objects().Dcs) {
        if (kEntry.second.Font == uiHandle) {
            return FALSE;
        }
    }
    Objects().Fonts.erase(uiHandle);
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    DcObject* pkDc = FindDc(hdc);
    if (pkDc == nullptr || lptm == nullptr) {
        return FALSE;
    }
    FontObject* pkFont = FindFont(pkDc->Font);
    NEWTEXTMETRICA kMetrics{};
    if (pkFont == nullptr ||
        !gdi_detail::MeasureFace(pkFont->Opened.get(), pkFont->Face, pkFont->LogFont, kMetrics)) {
        return FALSE;
    }
    *lptm = kMetrics;
    return TRUE;
}

bool gdi_detail::GetFontFace(HFONT hFont, FaceInfo& kFace) {
    const FontObject* pkFont = FindFont(ValueOf(hFont));
    if (pkFont == nullptr) {
        return false;
    }
    kFace = pkFont->Face;
    return true;
}
