#include "client/services/Fonts.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "client/services/ByteBuffer.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/FontKey.h"
#include "client/services/JoinPath.h"
#include "client/services/KeyTextScrambler.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/CodePage949.h"
#include "platform/system/FileSystem.h"
#include "platform/system/MessageBox.h"
#include "platform/system/PlatformFile.h"

namespace {

// A font stored scrambled in the data folder: the plain file it is made from once, the
// scrambled file kept, and the plain file installed from it at each start.
struct ScrambledFont {
    const char* pcSource;
    const char* pcScrambled;
    const char* pcInstalled;
};
constexpr ScrambledFont kScrambledFonts[] = {
    {"verdana.ttf", "npctext.dat", "npcdlg.dat"},
    {"verdana.ttf", "npctextbox.dat", "npcdlgbox.dat"},
};

constexpr const char kFontIniName[] = "font.ini";
constexpr const char kFontSetFailureText[] = "FontSet.brn InitError!!";
constexpr const char kFontSetFailureCaption[] = "Application Initialize Error!";
constexpr const char kEmptyFace[] = "";

// The atlas of a slot font: 512-pixel pages, 5 of them to start with.
constexpr std::uint32_t kSlotAtlasSize = 512;
constexpr std::uint32_t kSlotAtlasPages = 5;

FontState& State() {
    static FontState s_kState = [] {
        FontState kState{};
        kState.bUseScrambledFonts = true;
        return kState;
    }();
    return s_kState;
}

// The data folder's file name as a path; the join buffer is copied, so that two paths can be
// held at once.
std::string DataPath(const char* pcName) {
    return JoinPath(GetDataDir(), pcName);
}

std::string SkinFontPath() {
    return JoinPath(GetSkinDir(), State().acSkinFontFile);
}

// The default of every slot: 12 high, weight 400, character set 1, the client face.
FontDesc DefaultDesc() {
    FontDesc kDesc{};
    kDesc.iHeight = 12;
    kDesc.iWeight = 400;
    kDesc.uiCharset = 1;
    kDesc.pcFace = kEmptyFace;
    return kDesc;
}

// The slots whose height, weight, outline and face are fixed.
struct FixedSlot {
    int iSlot;
    std::int32_t iHeight;
    std::int32_t iWeight;
    std::uint32_t uiOutline;
    const char* pcFace; // null: the client face (the empty face)
};
constexpr FixedSlot kFixedSlots[] = {
    {0, 14, 400, 0, "verdana"}, {1, 12, 700, 0, nullptr},  {2, 14, 400, 0, nullptr},
    {3, 15, 700, 0, nullptr},   {4, 15, 400, 0, nullptr},  {5, 24, 400, 0, nullptr},
    {6, 24, 700, 1, nullptr},   {7, 14, 400, 0, nullptr},  {8, 16, 700, 1, nullptr},
    {9, 13, 700, 1, nullptr},   {11, 12, 400, 0, nullptr}, {12, 12, 400, 0, nullptr},
};

bool IsValidSlot(int iSlot) {
    return iSlot >= 0 && iSlot < kFontSlotCount;
}

// True for an entry that is exactly a plain folder (attributes of the folder bit alone).
bool IsPlainDirectory(const WIN32_FIND_DATAA& kEntry) {
    return kEntry.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY;
}

// The family enumeration of step 3: a family whose name begins with the client face means the
// skin font is present.
int CALLBACK NoteSkinFamily(const LOGFONTA* pkLogFont, const TEXTMETRICA*, DWORD, LPARAM) {
    FontState& kState = State();
    const std::size_t uiLength = std::strlen(kState.acClientFace);
    if (pkLogFont != nullptr &&
        std::strncmp(pkLogFont->lfFaceName, kState.acClientFace, uiLength) == 0) {
        kState.bSkinFontInstalled = true;
        kState.bUseScrambledFonts = false;
    }
    return 1;
}

// Step 2: the first skin folder entry named like a TrueType file gives the client face.
void FindSkinFont() {
    FontState& kState = State();
    WIN32_FIND_DATAA kEntry{};
    HANDLE hFind = FindFirstFileA(JoinPath(GetSkinDir(), "*.*"), &kEntry);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (!IsPlainDirectory(kEntry) && IsTtfFileName(kEntry.cFileName)) {
                const std::size_t uiLength = std::strlen(kEntry.cFileName) - 4;
                const std::size_t uiKept =
                    uiLength < kFontFaceSize - 1 ? uiLength : kFontFaceSize - 1;
                std::memcpy(kState.acClientFace, kEntry.cFileName, uiKept);
                kState.acClientFace[uiKept] = '\0';
                break;
            }
        } while (FindNextFileA(hFind, &kEntry));
        FindClose(hFind);
    }
    std::snprintf(kState.acSkinFontFile, sizeof(kState.acSkinFontFile), "%.251s.ttf",
                  kState.acClientFace);
}

// Step 3: the skin font added afresh, and whether the system then knows its face.
void InstallSkinFont() {
    const std::string kPath = SkinFontPath();
    RemoveFontResourceA(kPath.c_str());
    AddFontResourceA(kPath.c_str());
    HDC hScreen = GetDC(nullptr);
    EnumFontFamiliesA(hScreen, nullptr, &NoteSkinFamily, 0);
    ReleaseDC(nullptr, hScreen);
}

// Step 4: the client face and the scrambled-font switch from the first line of "font.ini".
bool ReadFontIni() {
    FontState& kState = State();
    std::unique_ptr<PlatformFile> spFile = PlatformFile::Open(DataPath(kFontIniName).c_str(), "r");
    if (spFile == nullptr) {
        return false;
    }
    char acLine[kFontFaceSize] = {};
    if (!spFile->GetLine(acLine, sizeof(acLine))) {
        return false;
    }
    ParseFontIniLine(acLine, kState.acClientFace, kState.bUseScrambledFonts);
    return true;
}

// Step 6: every TrueType file of the data folder; false when the folder cannot be listed.
bool AddDataFolderFonts() {
    WIN32_FIND_DATAA kEntry{};
    HANDLE hFind = FindFirstFileA(JoinPath(GetDataDir(), "*.*"), &kEntry);
    if (hFind == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        const std::size_t uiLength = std::strlen(kEntry.cFileName);
        if (!IsPlainDirectory(kEntry) && uiLength >= 4 &&
            Cp949CompareNoCase(kEntry.cFileName + uiLength - 4, ".ttf") == 0) {
            AddFontResourceA(DataPath(kEntry.cFileName).c_str());
        }
    } while (FindNextFileA(hFind, &kEntry));
    FindClose(hFind);
    return true;
}

bool SameBytes(const ByteBuffer& kA, const ByteBuffer& kB) {
    return kA.GetSize() == kB.GetSize() &&
           (kA.GetSize() == 0 || std::memcmp(kA.GetData(), kB.GetData(), kA.GetSize()) == 0);
}

// Step 7: each source font written scrambled; the source is deleted only once its scrambled
// copy reads back equal, so that a failed write never loses the font.
void ScrambleSourceFonts(const KeyTextScrambler& kScrambler) {
    for (const ScrambledFont& kPair : kScrambledFonts) {
        const std::string kSource = DataPath(kPair.pcSource);
        const std::string kScrambled = DataPath(kPair.pcScrambled);
        ByteBuffer kPlain;
        if (!kPlain.LoadFile(kSource.c_str()) ||
            !kPlain.SaveScrambled(kScrambled.c_str(), kScrambler)) {
            continue;
        }
        ByteBuffer kBack;
        if (kBack.LoadScrambled(kScrambled.c_str(), kScrambler) && SameBytes(kBack, kPlain)) {
            DeleteFileA(kSource.c_str());
        }
    }
}

// Step 9: the scrambled fonts turned back into font files and installed.
void InstallScrambledFonts(const KeyTextScrambler& kScrambler) {
    for (const ScrambledFont& kPair : kScrambledFonts) {
        ByteBuffer kPlain;
        if (kPlain.LoadScrambled(DataPath(kPair.pcScrambled).c_str(), kScrambler)) {
            kPlain.SaveFile(DataPath(kPair.pcInstalled).c_str());
        }
    }
    for (const ScrambledFont& kPair : kScrambledFonts) {
        const std::string kInstalled = DataPath(kPair.pcInstalled);
        RemoveFontResourceA(kInstalled.c_str());
        AddFontResourceA(kInstalled.c_str());
    }
}

// A slot's font made from its description; null when there is no factory or Init fails.
KtSlotFontPtr MakeSlotFont(int iSlot) {
    const FontDesc* pkDesc = GetFontDesc(iSlot);
    KtSlotFontPtr spFont = CreateSlotFont();
    if (spFont == nullptr) {
        return nullptr;
    }
    if (!spFont->Init(pkDesc->pcFace, pkDesc->iHeight, pkDesc->iWidth, pkDesc->iWeight,
                      pkDesc->uiItalic, pkDesc->uiCharset, pkDesc->uiOutPrecision,
                      pkDesc->uiQuality, pkDesc->uiPitchAndFamily, pkDesc->uiOutline,
                      kSlotAtlasSize, kSlotAtlasPages)) {
        return nullptr;
    }
    spFont->SetNominalSize(pkDesc->iHeight);
    return spFont;
}

} // namespace

FontState& GetFontState() {
    return State();
}

void ResetFontState() {
    FontState& kState = State();
    for (KtSlotFontPtr& spFont : kState.aspFonts) {
        spFont = nullptr;
    }
    for (FontDesc& kDesc : kState.akDescs) {
        kDesc = FontDesc{};
    }
    kState.acClientFace[0] = '\0';
    kState.acSkinFontFile[0] = '\0';
    kState.acNamePanelFace[0] = '\0';
    kState.bUseScrambledFonts = true;
    kState.bSkinFontInstalled = false;
    kState.bFallback = false;
}

bool InitFonts() {
    FontState& kState = State();
    LoadFontSet();

    FindSkinFont();
    if (kState.acClientFace[0] != '\0') {
        InstallSkinFont();
    }
    if (!kState.bSkinFontInstalled) {
        RemoveFontResourceA(SkinFontPath().c_str());
        if (!ReadFontIni()) {
            return false;
        }
    }

    AddFontResourceA(DataPath("verdana.ttf").c_str());
    if (!AddDataFolderFonts()) {
        return false;
    }
    const KeyTextScrambler kScrambler(kFontKeyText);
    ScrambleSourceFonts(kScrambler);
    RunTextCameraStep();
    if (kState.bUseScrambledFonts) {
        InstallScrambledFonts(kScrambler);
    }
    return true;
}

KtSlotFont* GetFontSlot(int iSlot) {
    if (!IsValidSlot(iSlot)) {
        return nullptr;
    }
    FontState& kState = State();
    if (kState.aspFonts[iSlot] == nullptr) {
        kState.aspFonts[iSlot] = MakeSlotFont(iSlot);
    }
    if (kState.aspFonts[iSlot] != nullptr) {
        return kState.aspFonts[iSlot];
    }
    kState.bFallback = true;
    kState.aspFonts[iSlot] = MakeSlotFont(iSlot);
    return kState.aspFonts[iSlot];
}

FontDesc* GetFontDesc(int iSlot) {
    if (!IsValidSlot(iSlot)) {
        return nullptr;
    }
    FontState& kState = State();
    FontDesc& kDesc = kState.akDescs[iSlot];
    if (kDesc.pcFace == nullptr || kDesc.pcFace[0] == '\0') {
        kDesc.pcFace = kState.acClientFace;
    }
    if (kState.bUseScrambledFonts && iSlot == 1) {
        kDesc.pcFace = kFallbackFace;
        kDesc.iHeight = 14;
        kDesc.iWeight = 400;
    }
    if (kState.bFallback) {
        kDesc.pcFace = kFallbackFace;
    }
    return &kDesc;
}

void ReleaseFonts() {
    FontState& kState = State();
    for (KtSlotFontPtr& spFont : kState.aspFonts) {
        spFont = nullptr;
    }
    if (kState.bUseScrambledFonts) {
        for (const ScrambledFont& kPair : kScrambledFonts) {
            const std::string kInstalled = DataPath(kPair.pcInstalled);
            RemoveFontResourceA(kInstalled.c_str());
            DeleteFileA(kInstalled.c_str());
        }
    }
    if (kState.bSkinFontInstalled) {
        RemoveFontResourceA(SkinFontPath().c_str());
    }
}

void LoadFontSet() {
    FontState& kState = State();
    const bool bLoaded = FontSetHolder::Load(DataPath(FontSetHolder::kFileName).c_str());
    if (!bLoaded) {
        // A refused file (another version) stays in its holder; it is dropped, so that no row
        // of it is ever found.
        FontSetHolder::ReleaseInstance();
        MessageBoxA(nullptr, kFontSetFailureText, kFontSetFailureCaption, MB_ICONSTOP);
    }
    // The descriptions are filled also when the table failed, so that every slot still has a
    // usable font; only the name panel's row is missing then.
    for (FontDesc& kDesc : kState.akDescs) {
        kDesc = DefaultDesc();
    }
    for (const FixedSlot& kFixed : kFixedSlots) {
        FontDesc& kDesc = kState.akDescs[kFixed.iSlot];
        kDesc.iHeight = kFixed.iHeight;
        kDesc.iWeight = kFixed.iWeight;
        kDesc.uiOutline = kFixed.uiOutline;
        kDesc.pcFace = kFixed.pcFace != nullptr ? kFixed.pcFace : kEmptyFace;
    }
    const std::uint8_t* pucRow = bLoaded ? FindFontSetRow(kNamePanelRow) : nullptr;
    if (pucRow != nullptr) {
        FontDesc& kDesc = kState.akDescs[kNamePanelSlot];
        kDesc.iHeight = pucRow[kFontSetHeightOffset];
        kDesc.iWeight = pucRow[kFontSetBoldOffset] > 0 ? 700 : 400;
        kDesc.uiItalic = pucRow[kFontSetItalicOffset];
        // The row's face need not be terminated within its 32 bytes: a terminated copy.
        std::memcpy(kState.acNamePanelFace, pucRow + kFontSetFaceOffset, kFontSetTextSize - 1);
        kState.acNamePanelFace[kFontSetTextSize - 1] = '\0';
        kDesc.pcFace = kState.acNamePanelFace;
        kDesc.uiOutline = pucRow[kFontSetOutlineOffset];
        kDesc.uiStyle1 = pucRow[kFontSetStyleOffset];
        kDesc.uiStyle2 = pucRow[kFontSetStyleOffset + 1];
        kDesc.uiStyle3 = pucRow[kFontSetStyleOffset + 2];
    }
}

const std::uint8_t* FindFontSetRow(const char* pcName) {
    const FontSetHolder* pkHolder = FontSetHolder::Instance();
    if (pcName == nullptr || pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        if (pucRow == nullptr || kTable.GetRecordDataSize(i) < kFontSetRowSize) {
            continue;
        }
        const char* pcRowName = reinterpret_cast<const char*>(pucRow + kFontSetNameOffset);
        const std::size_t uiLength = strnlen(pcRowName, kFontSetTextSize);
        if (std::strncmp(pcName, pcRowName, uiLength) == 0) {
            return pucRow;
        }
    }
    return nullptr;
}

void ParseFontIniLine(const char* pcLine, char (&acFace)[kFontFaceSize], bool& bUseScrambled) {
    acFace[0] = '\0';
    int iNumber = 0;
    if (pcLine == nullptr || std::sscanf(pcLine, "%255s %d", acFace, &iNumber) < 1) {
        acFace[0] = '\0';
    }
    bUseScrambled = iNumber != 0;
    for (std::size_t i = 0; acFace[i] != '\0';) {
        const auto ucByte = static_cast<BYTE>(acFace[i]);
        if (IsDBCSLeadByte(ucByte) && acFace[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (acFace[i] == '#') {
            acFace[i] = ' ';
        }
        i++;
    }
}

bool IsTtfFileName(const char* pcName) {
    if (pcName == nullptr) {
        return false;
    }
    const std::size_t uiLength = std::strlen(pcName);
    if (uiLength < 4) {
        return false;
    }
    const char* pcEnd = pcName + uiLength - 4;
    return pcEnd[0] == '.' && (pcEnd[1] == 't' || pcEnd[1] == 'T') &&
           (pcEnd[2] == 't' || pcEnd[2] == 'T') && (pcEnd[3] == 'f' || pcEnd[3] == 'F');
}
