/*
 * Finds, opens, scales and measures the font faces that GDI font calls need. The state sits in one
 * FontSystem reached through System(): the FreeType library, the added files with their counts,
 * the installed list and the cached Hangul answers. A lookup tries the added files first and then
 * fontconfig, and yields a FaceInfo, which is only a description; OpenFace turns it into a live
 * FreeType face. ScaleFace then works out the pixel size for a logical font and sets it on the
 * face, and MeasureFace builds the text metrics on top of that. The shared state has no lock, so
 * callers must not enter from several threads at once.
 */
#include "platform/gdi/detail/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <strings.h>
#include <utility>

#include "platform/system/CodePage949.h"

namespace gdi_detail {

namespace {

// fontconfig's configuration, loaded on first use and destroyed at exit (it holds its patterns
// by offsets, which a leak checker cannot follow). After that fontconfig is not asked again.
FcConfig* g_pkConfig = nullptr;
// Set once the exit handler has run, so that a late Config() call returns null and does not load a
// new configuration that nobody would destroy.
bool g_bConfigClosed = false;

// Its one instance is a static inside Config(), so the destructor runs at exit only if a load was
// attempted.
struct ConfigCloser {
    ~ConfigCloser() {
        if (g_pkConfig != nullptr) {
            FcConfigDestroy(g_pkConfig);
            g_pkConfig = nullptr;
        }
        g_bConfigClosed = true;
    }
};

// The FreeType library, the added font files and the installed faces, made on first use and
// never freed: font objects held by other statics may still close their faces at exit.
class FontSystem {
public:
    // A failed start leaves the library null. ReadFontFile and OpenFace test for that and report
    // failure.
    FontSystem() {
        if (FT_Init_FreeType(&m_pkLibrary) != 0) {
            m_pkLibrary = nullptr;
        }
    }
    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;

    FT_Library Library() const { return m_pkLibrary; }

    FcConfig* Config() {
        // The load is tried once. After a failure m_bConfigTried keeps later calls from repeating
        // it, and they get null, which callers treat as having no installed fonts.
        if (g_pkConfig == nullptr && !g_bConfigClosed && !m_bConfigTried) {
            m_bConfigTried = true;
            static ConfigCloser s_kCloser;
            g_pkConfig = FcInitLoadConfigAndFonts();
        }
        return g_pkConfig;
    }

    // An added font file and how often it was added.
    struct AddedFile {
        std::string File;
        // Always at least 1 for a file in the list: RemoveFontFile erases the entry when the count
        // reaches 0.
        int Count = 0;
        std::vector<FaceInfo> Faces;
    };
    std::vector<AddedFile> Added;
    std::vector<FaceInfo> Installed;
    bool InstalledListed = false;
    // fontconfig's Hangul face by weight and slant; an empty file when there is none.
    std::map<std::pair<int, bool>, FaceInfo> Hangul;

private:
    FT_Library m_pkLibrary = nullptr;
    bool m_bConfigTried = false;
};

// Being a local static, the system is built at the first call, so statics in other files may use
// it whatever their order of construction.
FontSystem& System() {
    static FontSystem* const s_pkSystem = new FontSystem;
    return *s_pkSystem;
}

// A UTF-8 name as code page 949; a name that does not convert is kept as it is.
std::string FromUtf8(const char* pcName) {
    // FreeType may give a null family or style name, and building a std::string from null is
    // undefined.
    if (pcName == nullptr) {
        return std::string();
    }
    std::string kOut;
    return Utf8ToCp949(pcName, kOut) ? kOut : std::string(pcName);
}

std::string ToUtf8(const char* pcName) {
    if (pcName == nullptr) {
        return std::string();
    }
    std::string kOut;
    return Cp949ToUtf8(pcName, kOut) ? kOut : std::string(pcName);
}

// The weight class of the face's OS/2 table, else 700 or 400 from its style flags.
int WeightOf(FT_Face pkFace) {
    const auto* pkOs2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(pkFace, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. A weight class outside 100 to 900,
    // such as 5, is also passed over in favour of the style flags.
    if (pkOs2 != nullptr && pkOs2->version != 0xFFFF && pkOs2->usWeightClass >= 100 &&
        pkOs2->usWeightClass <= 900) {
        return pkOs2->usWeightClass;
    }
    return (pkFace->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
}

FaceInfo DescribeFace(const std::string& kFile, long lIndex, FT_Face pkFace) {
    FaceInfo kFace;
    kFace.File = kFile;
    kFace.Index = lIndex;
    kFace.Family = FromUtf8(pkFace->family_name);
    kFace.Style = FromUtf8(pkFace->style_name);
    // Family "Foo" with style "Bold" becomes "Foo Bold", while an empty or "Regular" style leaves
    // just "Foo".
    kFace.FullName = kFace.Style.empty() || kFace.Style == "Regular"
                         ? kFace.Family
                         : kFace.Family + " " + kFace.Style;
    kFace.Weight = WeightOf(pkFace);
    kFace.Italic = (pkFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return kFace;
}

// How far a face is from the weight and slant asked for; lower is nearer.
int StyleDistance(const FaceInfo& kFace, int iWeight, bool bItalic) {
    const int iWanted = iWeight == FW_DONTCARE ? FW_NORMAL : iWeight;
    return std::abs(kFace.Weight - iWanted) + (kFace.Italic != bItalic ? 1000 : 0);
}

// The pointer leads into the Added vector, so it holds only until a file is added or removed.
FontSystem::AddedFile* FindAdded(const std::string& kFile) {
    for (FontSystem::AddedFile& kAdded : System().Added) {
        if (kAdded.File == kFile) {
            return &kAdded;
        }
    }
    return nullptr;
}

// MatchScalable
//   fontconfig's best scalable face for the pattern at that weight and slant (the pattern is
//   destroyed); null when nothing matches.
FcPattern* MatchScalable(FcConfig* pkConfig, FcPattern* pkPattern, int iWeight, bool bItalic) {
    // fontconfig has its own weight scale, so the OpenType weight is converted before it goes into
    // the pattern.
    FcPatternAddInteger(pkPattern, FC_WEIGHT,
                        FcWeightFromOpenType(iWeight == FW_DONTCARE ? FW_NORMAL : iWeight));
    FcPatternAddInteger(pkPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pkPattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, the second fills in values that are still unset.
    FcConfigSubstitute(pkConfig, pkPattern, FcMatchPattern);
    FcDefaultSubstitute(pkPattern);
    FcResult eResult = FcResultNoMatch;
    FcPattern* pkMatch = FcFontMatch(pkConfig, pkPattern, &eResult);
    FcPatternDestroy(pkPattern);
    return pkMatch;
}

// TakeMatchedFace
//   The face of pcFile (null: none) at the match's index, opened once to read its names; the
//   match is destroyed. False when there is no file or it cannot be opened.
bool TakeMatchedFace(FcPattern* pkMatch, const FcChar8* pcFile, FaceInfo& kFace) {
    bool bFound = pcFile != nullptr;
    if (bFound) {
        int iIndex = 0;
        FcPatternGetInteger(pkMatch, FC_INDEX, 0, &iIndex);
        kFace.File = reinterpret_cast<const char*>(pcFile);
        kFace.Index = iIndex;
        FacePtr spFace = OpenFace(kFace);
        bFound = spFace != nullptr;
        if (bFound) {
            kFace = DescribeFace(kFace.File, kFace.Index, spFace.get());
        }
    }
    // pcFile points into the match, so the match may be destroyed only after the path has been
    // copied and the face opened.
    FcPatternDestroy(pkMatch);
    return bFound;
}

// fontconfig answers with its nearest face, so the family found can differ from the one asked for.
// An empty or null name adds no family to the pattern and leaves the choice to fontconfig's
// defaults.
bool MatchInstalled(const char* pcFamily, int iWeight, bool bItalic, FaceInfo& kFace) {
    FcConfig* pkConfig = System().Config();
    if (pkConfig == nullptr) {
        return false;
    }
    FcPattern* pkPattern = FcPatternCreate();
    if (pkPattern == nullptr) {
        return false;
    }
    const std::string kFamily = ToUtf8(pcFamily);
    if (!kFamily.empty()) {
        FcPatternAddString(pkPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily.c_str()));
    }
    FcPattern* pkMatch = MatchScalable(pkConfig, pkPattern, iWeight, bItalic);
    if (pkMatch == nullptr) {
        return false;
    }
    FcChar8* pcFile = nullptr;
    const bool bFound = FcPatternGetString(pkMatch, FC_FILE, 0, &pcFile) == FcResultMatch;
    return TakeMatchedFace(pkMatch, bFound ? pcFile : nullptr, kFace);
}

// The first Hangul syllable, which every face for Korean text holds.
constexpr FcChar32 kHangulProbe = 0xAC00;

bool MatchHangul(int iWeight, bool bItalic, FaceInfo& kFace) {
    FcConfig* pkConfig = System().Config();
    FcPattern* pkPattern = pkConfig != nullptr ? FcPatternCreate() : nullptr;
    if (pkPattern == nullptr) {
        return false;
    }
    FcPatternAddString(pkPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pkPattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPattern* pkMatch = MatchScalable(pkConfig, pkPattern, iWeight, bItalic);
    if (pkMatch == nullptr) {
        return false;
    }
    FcChar8* pcFile = nullptr;
    FcCharSet* pkChars = nullptr;
    // The language only steers the match, and fontconfig may still return a face without Korean
    // glyphs, so the character set is checked too. Both pcFile and pkChars belong to the match and
    // are not freed here.
    const bool bFound = FcPatternGetString(pkMatch, FC_FILE, 0, &pcFile) == FcResultMatch &&
                        FcPatternGetCharSet(pkMatch, FC_CHARSET, 0, &pkChars) == FcResultMatch &&
                        FcCharSetHasChar(pkChars, kHangulProbe);
    return TakeMatchedFace(pkMatch, bFound ? pcFile : nullptr, kFace);
}

} // namespace

// The deleter's Bytes member outlives this call. That order matters, because FreeType reads from
// the memory until the face is done.
void FaceCloser::operator()(FT_FaceRec_* pkFace) const {
    FT_Done_Face(pkFace);
}

bool ReadFontFile(const std::string& kFile, std::vector<FaceInfo>& kFaces) {
    kFaces.clear();
    FT_Library pkLibrary = System().Library();
    if (pkLibrary == nullptr) {
        return false;
    }
    std::ifstream kIn(kFile, std::ios::binary);
    if (!kIn) {
        return false;
    }
    auto spBytes = std::make_shared<std::vector<std::uint8_t>>(
        (std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    if (kIn.bad() || spBytes->empty()) {
        return false;
    }
    // The number of faces is known only after one is open, so the loop starts with 1 and takes the
    // real count from each face. A collection of three is read at indexes 0, 1 and 2.
    long lCount = 1;
    for (long lIndex = 0; lIndex < lCount; lIndex++) {
        FT_Face pkFace = nullptr;
        if (FT_New_Memory_Face(pkLibrary, spBytes->data(), static_cast<FT_Long>(spBytes->size()),
                               lIndex, &pkFace) != 0) {
            // One unreadable face rejects the whole file, including the faces already gathered.
            kFaces.clear();
            return false;
        }
        const FacePtr spFace(pkFace);
        lCount = pkFace->num_faces;
        // Only scalable faces are fonts the client can use; a family needs a name.
        if (FT_IS_SCALABLE(pkFace) && pkFace->family_name != nullptr) {
            kFaces.push_back(DescribeFace(kFile, lIndex, pkFace));
            // The faces share one buffer, which lives until the last FaceInfo or open face holding
            // it is gone.
            kFaces.back().Bytes = spBytes;
        }
    }
    return !kFaces.empty();
}

// A file already in the list is not read again; only its count rises, so each addition needs its
// own removal. A file that cannot be read leaves the list as it was.
int AddFontFile(const std::string& kFile) {
    FontSystem::AddedFile* pkAdded = FindAdded(kFile);
    if (pkAdded != nullptr) {
        pkAdded->Count++;
        return static_cast<int>(pkAdded->Faces.size());
    }
    FontSystem::AddedFile kNew;
    if (!ReadFontFile(kFile, kNew.Faces)) {
        return 0;
    }
    kNew.File = kFile;
    kNew.Count = 1;
    System().Added.push_back(kNew);
    return static_cast<int>(kNew.Faces.size());
}

bool RemoveFontFile(const std::string& kFile) {
    std::vector<FontSystem::AddedFile>& kAdded = System().Added;
    // The exact path first; a file deleted since it was added maps to the name as given, which
    // may differ in letter case.
    auto it = kAdded.begin();
    while (it != kAdded.end() && it->File != kFile) {
        ++it;
    }
    if (it == kAdded.end()) {
        it = kAdded.begin();
        while (it != kAdded.end() && strcasecmp(it->File.c_str(), kFile.c_str()) != 0) {
            ++it;
        }
    }
    if (it == kAdded.end()) {
        return false;
    }
    // A file added twice stays after the first removal and goes with the second. Faces opened from
    // it go on working, since they hold the bytes themselves.
    if (--it->Count == 0) {
        kAdded.erase(it);
    }
    return true;
}

std::vector<FaceInfo> GetAddedFaces() {
    std::vector<FaceInfo> kFaces;
    for (const FontSystem::AddedFile& kAdded : System().Added) {
        kFaces.insert(kFaces.end(), kAdded.Faces.begin(), kAdded.Faces.end());
    }
    return kFaces;
}

// The list is built once, and the reference stays valid because the system is never freed. Fonts
// installed later do not show up.
const std::vector<FaceInfo>& GetInstalledFaces() {
    FontSystem& kSystem = System();
    if (kSystem.InstalledListed || kSystem.Config() == nullptr) {
        return kSystem.Installed;
    }
    // Set before the listing, so a listing that fails or is empty is also kept and not tried
    // again. Without a configuration the flag stays false.
    kSystem.InstalledListed = true;
    FcPattern* pkPattern = FcPatternCreate();
    FcObjectSet* pkObjects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX,
                                              FC_WEIGHT, FC_SLANT, FC_SCALABLE, nullptr);
    FcFontSet* pkSet = pkPattern != nullptr && pkObjects != nullptr
                           ? FcFontList(kSystem.Config(), pkPattern, pkObjects)
                           : nullptr;
    for (int i = 0; pkSet != nullptr && i < pkSet->nfont; i++) {
        FcPattern* pkFont = pkSet->fonts[i];
        FcChar8* pcFamily = nullptr;
        FcChar8* pcFile = nullptr;
        FcBool bScalable = FcFalse;
        // An entry needs a family, a file and scalable outlines to be listed. The other properties
        // are optional and fall back to defaults, the full name to the family.
        if (FcPatternGetString(pkFont, FC_FAMILY, 0, &pcFamily) != FcResultMatch ||
            FcPatternGetString(pkFont, FC_FILE, 0, &pcFile) != FcResultMatch ||
            FcPatternGetBool(pkFont, FC_SCALABLE, 0, &bScalable) != FcResultMatch || !bScalable) {
            continue;
        }
        FaceInfo kFace;
        kFace.File = reinterpret_cast<const char*>(pcFile);
        kFace.Family = FromUtf8(reinterpret_cast<const char*>(pcFamily));
        int iIndex = 0;
        FcPatternGetInteger(pkFont, FC_INDEX, 0, &iIndex);
        kFace.Index = iIndex;
        FcChar8* pcText = nullptr;
        if (FcPatternGetString(pkFont, FC_STYLE, 0, &pcText) == FcResultMatch) {
            kFace.Style = FromUtf8(reinterpret_cast<const char*>(pcText));
        }
        kFace.FullName = kFace.Family;
        if (FcPatternGetString(pkFont, FC_FULLNAME, 0, &pcText) == FcResultMatch) {
            kFace.FullName = FromUtf8(reinterpret_cast<const char*>(pcText));
        }
        int iValue = 0;
        if (FcPatternGetInteger(pkFont, FC_WEIGHT, 0, &iValue) == FcResultMatch) {
            // Converts from fontconfig's scale, where bold is 200, to the OpenType one, where it
            // is 700. The clamp keeps the 100 to 900 range that FaceInfo promises.
            kFace.Weight = std::clamp(FcWeightToOpenType(iValue), 100, 900);
        }
        if (FcPatternGetInteger(pkFont, FC_SLANT, 0, &iValue) == FcResultMatch) {
            // Oblique faces count as italic too.
            kFace.Italic = iValue != FC_SLANT_ROMAN;
        }
        kSystem.Installed.push_back(kFace);
    }
    // The strings read above belong to the set's patterns; they were copied into each FaceInfo, so
    // the set can go now.
    if (pkSet != nullptr) {
        FcFontSetDestroy(pkSet);
    }
    if (pkObjects != nullptr) {
        FcObjectSetDestroy(pkObjects);
    }
    if (pkPattern != nullptr) {
        FcPatternDestroy(pkPattern);
    }
    return kSystem.Installed;
}

// An added face of the right family wins whatever its style: if only its 400 weight was added and
// 700 is asked for, it is taken and fontconfig is not consulted. At equal distance the face added
// first stays, because the comparison is strict.
bool FindFace(const char* pcFamily, int iWeight, bool bItalic, FaceInfo& kFace) {
    const FaceInfo* pkBest = nullptr;
    if (pcFamily != nullptr && pcFamily[0] != '\0') {
        for (const FontSystem::AddedFile& kAdded : System().Added) {
            for (const FaceInfo& kCandidate : kAdded.Faces) {
                if (Cp949CompareNoCase(kCandidate.Family.c_str(), pcFamily) == 0 &&
                    (pkBest == nullptr || StyleDistance(kCandidate, iWeight, bItalic) <
                                              StyleDistance(*pkBest, iWeight, bItalic))) {
                    pkBest = &kCandidate;
                }
            }
        }
    }
    if (pkBest != nullptr) {
        kFace = *pkBest;
        return true;
    }
    return MatchInstalled(pcFamily, iWeight, bItalic, kFace);
}

bool FindHangulFace(int iWeight, bool bItalic, FaceInfo& kFace) {
    FontSystem& kSystem = System();
    const std::pair<int, bool> kKey(iWeight, bItalic);
    auto it = kSystem.Hangul.find(kKey);
    if (it == kSystem.Hangul.end()) {
        FaceInfo kFound;
        // A failure is stored as a FaceInfo with an empty File, so a search without result is not
        // repeated either. The key is the weight as given, so FW_DONTCARE and 400 have separate
        // entries although they search alike.
        if (!MatchHangul(iWeight, bItalic, kFound)) {
            kFound = FaceInfo{};
        }
        it = kSystem.Hangul.emplace(kKey, kFound).first;
    }
    if (it->second.File.empty()) {
        return false;
    }
    kFace = it->second;
    return true;
}

FacePtr OpenFace(const FaceInfo& kFace) {
    FT_Library pkLibrary = System().Library();
    FT_Face pkFace = nullptr;
    // Starts as an error, so that without a library neither branch runs and the result is null.
    FT_Error iError = 1;
    if (pkLibrary != nullptr && kFace.Bytes != nullptr) {
        iError =
            FT_New_Memory_Face(pkLibrary, kFace.Bytes->data(),
                               static_cast<FT_Long>(kFace.Bytes->size()), kFace.Index, &pkFace);
    } else if (pkLibrary != nullptr) {
        iError = FT_New_Face(pkLibrary, kFace.File.c_str(), kFace.Index, &pkFace);
    }
    if (iError != 0) {
        return nullptr;
    }
    // The pointer takes the face before the checks, so the early return below closes it. The copy
    // of Bytes in the deleter keeps the memory alive even after kFace is gone.
    FacePtr spFace(pkFace, FaceCloser{kFace.Bytes});
    if (!FT_IS_SCALABLE(pkFace) || pkFace->units_per_EM == 0) {
        return nullptr;
    }
    return spFace;
}

bool ScaleFace(FT_FaceRec_* pkFace, const LOGFONTA& kLogFont, FaceScale& kScale) {
    if (pkFace == nullptr || pkFace->units_per_EM == 0) {
        return false;
    }
    const double dUnitsPerEm = pkFace->units_per_EM;
    // GDI's cell is the OS/2 table's Windows ascent and descent; the horizontal header's
    // ascender and descender stand in for a face without them.
    const auto* pkOs2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(pkFace, FT_SFNT_OS2));
    double dAscent = pkFace->ascender;
    // FreeType gives the descender as a negative number below the baseline, while usWinDescent is
    // positive; the sign is turned to match.
    double dDescent = -pkFace->descender;
    if (pkOs2 != nullptr && pkOs2->version != 0xFFFF &&
        pkOs2->usWinAscent + pkOs2->usWinDescent > 0) {
        dAscent = pkOs2->usWinAscent;
        dDescent = pkOs2->usWinDescent;
    }
    // Keeps the cell above zero, as it is a divisor below.
    if (dAscent + dDescent <= 0) {
        dAscent = dUnitsPerEm;
        dDescent = 0;
    }
    const double dCellUnits = dAscent + dDescent;

    constexpr LONG kDefaultCell = 16;
    // Heights beyond any screen are held to a size FreeType can scale.
    constexpr LONG kLargestCell = 4096;
    LONG lCell = std::clamp<LONG>(kLogFont.lfHeight, -kLargestCell, kLargestCell);
    double dEm = 0; // pixels per em
    LONG lAscent = 0;
    if (lCell >= 0) {
        if (lCell == 0) {
            lCell = kDefaultCell;
        }
        // A positive height is the whole cell. With 2048 units per em, ascent 1900 and descent
        // 500, height 20 gives an em of 20 * 2048 / 2400 = 17.07 pixels and an ascent of 16.
        dEm = lCell * dUnitsPerEm / dCellUnits;
        lAscent = static_cast<LONG>(std::lround(dAscent * lCell / dCellUnits));
    } else {
        // A negative height is the em itself, and the cell follows from it. For the same face, -20
        // gives an em of 20, an ascent of 19, a descent of 5 and so a cell of 24.
        dEm = -static_cast<double>(lCell);
        lAscent = static_cast<LONG>(std::lround(dAscent * dEm / dUnitsPerEm));
        lCell = lAscent + static_cast<LONG>(std::lround(dDescent * dEm / dUnitsPerEm));
    }
    double dAverage = pkOs2 != nullptr && pkOs2->version != 0xFFFF && pkOs2->xAvgCharWidth > 0
                          ? pkOs2->xAvgCharWidth
                          : 0.0;
    // Without a usable OS/2 average, half the widest advance is taken, and failing that half the
    // em, so the average is always above zero.
    if (dAverage <= 0) {
        dAverage = pkFace->max_advance_width / 2.0;
    }
    if (dAverage <= 0) {
        dAverage = dUnitsPerEm / 2.0;
    }
    const double dAveragePixels = dAverage * dEm / dUnitsPerEm;
    const LONG lWidth = std::min<LONG>(kLogFont.lfWidth, kLargestCell);
    kScale.Em = dEm;
    // The stretch that brings the average width to the one asked for: an average of 10 pixels and
    // a width of 15 give 1.5. A zero or negative width leaves the face unstretched.
    kScale.WidthScale = lWidth > 0 && dAveragePixels > 0 ? lWidth / dAveragePixels : 1.0;
    kScale.Ascent = lAscent;
    kScale.Cell = lCell;
    kScale.AverageUnits = dAverage;
    // The face is scaled to that em, so that FreeType's own metrics agree.
    return SizeFace(pkFace, kScale.Em, kScale.WidthScale);
}

bool SizeFace(FT_FaceRec_* pkFace, double dEm, double dWidthScale) {
    // Written as negated comparisons so that a NaN is refused as well.
    if (pkFace == nullptr || !(dEm > 0) || !(dWidthScale > 0)) {
        return false;
    }
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 17.07 pixels become 1092.
    // The floor of 1 matters because FreeType reads a zero width or height as equal to the other
    // one.
    const auto lHeight = static_cast<FT_F26Dot6>(std::max(1L, std::lround(dEm * 64.0)));
    const auto lWidth =
        static_cast<FT_F26Dot6>(std::max(1L, std::lround(dEm * dWidthScale * 64.0)));
    return FT_Set_Char_Size(pkFace, lWidth, lHeight, 72, 72) == 0;
}

// Calling this also resizes the face, because ScaleFace sets the new size on it.
bool MeasureFace(FT_FaceRec_* pkFace, const FaceInfo& kFace, const LOGFONTA& kLogFont,
                 NEWTEXTMETRICA& kMetrics) {
    FaceScale kScale;
    if (!ScaleFace(pkFace, kLogFont, kScale)) {
        return false;
    }
    const double dUnitsPerEm = pkFace->units_per_EM;
    const double dEm = kScale.Em;
    const LONG lCell = kScale.Cell;
    const LONG lAscent = kScale.Ascent;
    const double dAverage = kScale.AverageUnits;
    const double dWidthScale = kScale.WidthScale;
    const auto* pkOs2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(pkFace, FT_SFNT_OS2));
    // The same choice of cell as in ScaleFace, here in design units for ntmCellHeight. The two
    // must stay in step, or the reported cell would not belong to the scale used.
    double dCellUnits = pkFace->ascender - pkFace->descender;
    if (pkOs2 != nullptr && pkOs2->version != 0xFFFF &&
        pkOs2->usWinAscent + pkOs2->usWinDescent > 0) {
        dCellUnits = pkOs2->usWinAscent + pkOs2->usWinDescent;
    }
    if (dCellUnits <= 0) {
        dCellUnits = dUnitsPerEm;
    }
    const double dScale = dEm / dUnitsPerEm;
    // The line gap is what the line height holds beyond ascender and descender: 2350 - (1900 +
    // 300) = 150 units. A face with a smaller line height gets 0.
    const double dLineGap =
        std::max(0.0, static_cast<double>(pkFace->height) - (pkFace->ascender - pkFace->descender));

    kMetrics = NEWTEXTMETRICA{};
    kMetrics.tmHeight = lCell;
    kMetrics.tmAscent = lAscent;
    // Taken as the remainder and not rounded on its own, so ascent and descent always add up to
    // the height.
    kMetrics.tmDescent = lCell - lAscent;
    // A cell of 24 pixels with an em of 20 leaves 4. An em larger than the cell gives 0.
    kMetrics.tmInternalLeading = std::max<LONG>(0, lCell - static_cast<LONG>(std::lround(dEm)));
    kMetrics.tmExternalLeading = static_cast<LONG>(std::lround(dLineGap * dScale));
    // The measured average needs no stretch factor, because that branch is reached only without a
    // positive logical width, when the stretch is 1.
    kMetrics.tmAveCharWidth =
        kLogFont.lfWidth > 0 ? kLogFont.lfWidth
                             : std::max<LONG>(1, static_cast<LONG>(std::lround(dAverage * dScale)));
    kMetrics.tmMaxCharWidth =
        static_cast<LONG>(std::lround(pkFace->max_advance_width * dScale * dWidthScale));
    // The weight asked for is reported even if the face has another one; the face's own weight
    // shows in ntmFlags below.
    kMetrics.tmWeight = kLogFont.lfWeight == FW_DONTCARE ? kFace.Weight : kLogFont.lfWeight;
    kMetrics.tmOverhang = 0;
    kMetrics.tmDigitizedAspectX = 96;
    kMetrics.tmDigitizedAspectY = 96;
    kMetrics.tmFirstChar = 0x1E;
    kMetrics.tmLastChar = 0xFF;
    kMetrics.tmDefaultChar = 0x1F;
    kMetrics.tmBreakChar = 0x20;
    kMetrics.tmItalic = (kLogFont.lfItalic != 0 || kFace.Italic) ? 1 : 0;
    kMetrics.tmUnderlined = kLogFont.lfUnderline != 0 ? 1 : 0;
    kMetrics.tmStruckOut = kLogFont.lfStrikeOut != 0 ? 1 : 0;
    // GDI's TMPF_FIXED_PITCH bit means the opposite of its name: it is set for variable pitch. The
    // high four bits carry the family from the logical font.
    kMetrics.tmPitchAndFamily = static_cast<BYTE>(
        TMPF_VECTOR | TMPF_TRUETYPE | (FT_IS_FIXED_WIDTH(pkFace) ? 0 : TMPF_FIXED_PITCH) |
        (kLogFont.lfPitchAndFamily & 0xF0));
    // The default character set is the system's, code page 949.
    kMetrics.tmCharSet =
        kLogFont.lfCharSet == DEFAULT_CHARSET ? HANGUL_CHARSET : kLogFont.lfCharSet;
    kMetrics.ntmFlags = (kFace.Italic ? NTM_ITALIC : 0) | (kFace.Weight >= 600 ? NTM_BOLD : 0);
    if (kMetrics.ntmFlags == 0) {
        kMetrics.ntmFlags = NTM_REGULAR;
    }
    kMetrics.ntmSizeEM = pkFace->units_per_EM;
    // The ntm sizes are design units and do not change with the logical height.
    kMetrics.ntmCellHeight = static_cast<UINT>(dCellUnits);
    kMetrics.ntmAvgWidth = static_cast<UINT>(dAverage);
    return true;
}

void CopyName(const std::string& kName, char* pcField, std::size_t uiSize) {
    if (pcField == nullptr || uiSize == 0) {
        return;
    }
    std::size_t uiLength = 0;
    while (uiLength < kName.size()) {
        // Moves by whole characters. Three double-byte characters in a 4-byte field give only the
        // first, since the second would end at 4 and just 3 bytes are free before the terminator.
        // A lead byte at the very end of the name counts as a single byte.
        const std::size_t uiStep =
            IsDBCSLeadByte(static_cast<BYTE>(kName[uiLength])) && uiLength + 1 < kName.size() ? 2
                                                                                              : 1;
        if (uiLength + uiStep > uiSize - 1) {
            break;
        }
        uiLength += uiStep;
    }
    std::memcpy(pcField, kName.data(), uiLength);
    pcField[uiLength] = '\0';
}

} // namespace gdi_detail
