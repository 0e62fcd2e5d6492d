#pragma once

// The faces behind the GDI font calls: FreeType reads the font files, fontconfig knows the
// installed ones. The font files added as resources are kept here with their faces, and so is
// the opened face of every font object. Family, style and full names are code page 949 texts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

struct FT_FaceRec_;

namespace gdi_detail {

// One face of a font file.
struct FaceInfo {
    std::string File; // Linux path
    // The whole file of an added font, read when it was added: its fonts stay usable when the
    // file is deleted afterwards, as Windows keeps an added file. Null for installed faces.
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes;
    long Index = 0; // face index in the file, as FreeType takes it
    std::string Family;
    std::string Style;
    std::string FullName;
    int Weight = FW_NORMAL; // 100 to 900
    bool Italic = false;
};

// A face opened with FreeType, closed when it goes away; it keeps the bytes of an added file.
struct FaceCloser {
    std::shared_ptr<const std::vector<std::uint8_t>> Bytes;
    void operator()(FT_FaceRec_* pkFace) const;
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// ReadFontFile
//   Every face of the file at kFile, read whole and parsed with FreeType (each face keeps the
//   bytes); false (faces empty) when the file cannot be read as a font.
bool ReadFontFile(const std::string& kFile, std::vector<FaceInfo>& kFaces);

// AddFontFile
//   One more addition of the file: its number of faces; 0 when it is no font.
int AddFontFile(const std::string& kFile);

// RemoveFontFile
//   Undoes one addition; false when the file is not added.
bool RemoveFontFile(const std::string& kFile);

// GetAddedFaces
//   The faces of the added files, in the order the files were first added.
std::vector<FaceInfo> GetAddedFaces();

// GetInstalledFaces
//   The scalable faces fontconfig lists, in its order; empty without fontconfig.
const std::vector<FaceInfo>& GetInstalledFaces();

// FindFace
//   The face CreateFontA takes for a family name: an added face of that family (case-blind)
//   nearest to the weight and slant, else fontconfig's match; false when there is none.
bool FindFace(const char* pcFamily, int iWeight, bool bItalic, FaceInfo& kFace);

// OpenFace
//   The face opened with FreeType; null when it cannot be read.
FacePtr OpenFace(const FaceInfo& kFace);

// How a logical font scales a face: pixels per em (vertically), the horizontal stretch of a
// non-zero logical width, the cell's ascent and height in pixels and the face's average width
// in design units.
struct FaceScale {
    double Em = 0;
    double WidthScale = 1;
    LONG Ascent = 0;
    LONG Cell = 0;
    double AverageUnits = 0;
};

// ScaleFace
//   The scale of the logical font on the opened face (height: cell when positive, em when
//   negative, a 16-pixel cell for 0, held within 4096 pixels; a non-zero width is the average
//   width), and the face sized to it; false when the face cannot be scaled.
bool ScaleFace(FT_FaceRec_* pkFace, const LOGFONTA& kLogFont, FaceScale& kScale);

// SizeFace
//   Sizes the opened face to dEm pixels per em, stretched by dWidthScale horizontally; false
//   when FreeType refuses the size.
bool SizeFace(FT_FaceRec_* pkFace, double dEm, double dWidthScale);

// FindHangulFace
//   fontconfig's face for Korean text (a sans-serif face for language "ko") nearest to the
//   weight and slant, when it has Hangul syllables; false otherwise. Asked once per weight
//   and slant.
bool FindHangulFace(int iWeight, bool bItalic, FaceInfo& kFace);

// MeasureFace
//   The metrics of the opened face for a logical font (height: cell when positive, em when
//   negative, a 16-pixel cell for 0; a non-zero width is the average width), with the face's
//   design values and flags; false when the face cannot be scaled.
bool MeasureFace(FT_FaceRec_* pkFace, const FaceInfo& kFace, const LOGFONTA& kLogFont,
                 NEWTEXTMETRICA& kMetrics);

// CopyName
//   kName cut to fit a field of uiSize bytes (terminator included) without splitting a
//   double-byte character.
void CopyName(const std::string& kName, char* pcField, std::size_t uiSize);

} // namespace gdi_detail

namespace gdi_detail {

// GetFontFace
//   The face a font object was made of; false for a handle that is no font.
bool GetFontFace(HFONT hFont, FaceInfo& kFace);

} // namespace gdi_detail
