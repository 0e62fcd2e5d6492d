/*
 * Builds textures from an image file or from pixel data, passes them to the renderer, and reads
 * and writes them in scene streams. Both create functions fill in preferences and source first and
 * then, with preloading on, call CreateRendererData, which may release the pixel data once it
 * succeeds. A stream load is split: LoadBinary reads the fields and looks for a texture already
 * loaded, ResolveLinks attaches the pixel data, and AfterLink makes the renderer data. The name as
 * given serves saving and comparison, while the platform path serves opening and lookup.
 */
#include "engine/core/image/NiSourceTexture.h"

#include <cstring>
#include <new>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiSearchPath.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// Files from here on store the file name and the pixel-data link whatever the external flag.
constexpr std::uint32_t NAME_AND_LINK_VERSION = NiStreamVersion(10, 0, 1, 4);
// Files from here on store the load-direct flag.
constexpr std::uint32_t LOAD_DIRECT_VERSION = NiStreamVersion(10, 1, 0, 103);
// Files before this one used layout 5 where newer files use 6.
constexpr std::uint32_t LAYOUT_FIVE_VERSION = NiStreamVersion(5, 0, 0, 1);

// Null stays null, so "no name" remains distinct from an empty name, which gets a one-byte buffer.
// The terminator is copied too: "abc" takes 4 bytes.
std::unique_ptr<char[]> CopyText(const char* pcText) {
    if (!pcText) {
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::unique_ptr<char[]> spCopy(new char[uiLength + 1]);
    std::memcpy(spCopy.get(), pcText, uiLength + 1);
    return spCopy;
}

} // namespace

bool NiSourceTexture::ms_bPreload = true;
bool NiSourceTexture::ms_bDestroyAppData = false;
NiTexture::FormatPrefs NiSourceTexture::ms_kDefaultPrefs;

NiSourceTexture::NiSourceTexture() : m_bStatic(true), m_bLoadDirectToRendererHint(false) {}

NiSourceTexture::~NiSourceTexture() = default;

NiObject* NiSourceTexture::CreateObject() {
    return new (std::nothrow) NiSourceTexture;
}

NiRefPtr<NiSourceTexture> NiSourceTexture::Create(const char* pcFileName, const FormatPrefs& kPrefs,
                                                  bool bLoadDirectToRendererHint) {
    NiRefPtr<NiSourceTexture> spTexture = new (std::nothrow) NiSourceTexture;
    if (!spTexture) {
        return nullptr;
    }
    // Everything is set before CreateRendererData runs, because the renderer receives only the
    // texture and reads its settings from there.
    spTexture->SetFormatPreferences(kPrefs);
    spTexture->m_bLoadDirectToRendererHint = bLoadDirectToRendererHint;
    spTexture->SetFileName(pcFileName);
    // With preloading off the file is not opened here, so a non-null result does not show that it
    // exists.
    if (ms_bPreload && !spTexture->CreateRendererData()) {
        return nullptr;
    }
    return spTexture;
}

NiRefPtr<NiSourceTexture> NiSourceTexture::CreateFromPixelData(NiPixelData* pkPixelData,
                                                               const FormatPrefs& kPrefs) {
    NiRefPtr<NiSourceTexture> spTexture = new (std::nothrow) NiSourceTexture;
    if (!spTexture) {
        return nullptr;
    }
    spTexture->SetFormatPreferences(kPrefs);
    // Holds a reference to the caller's object, not a copy of the pixels. New textures are static,
    // so with the destroy-app-data setting on this reference may already be dropped on return.
    spTexture->m_spSrcPixelData = pkPixelData;
    if (ms_bPreload && !spTexture->CreateRendererData()) {
        return nullptr;
    }
    return spTexture;
}

std::uint32_t NiSourceTexture::GetWidth() const {
    // Asked first because the pixel data may have been released after the upload; the size then
    // survives only here.
    if (GetRendererData()) {
        return GetRendererData()->GetWidth();
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetWidth(0) : 0;
}

std::uint32_t NiSourceTexture::GetHeight() const {
    if (GetRendererData()) {
        return GetRendererData()->GetHeight();
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetHeight(0) : 0;
}

void NiSourceTexture::LoadPixelDataFromFile() {
    // Pixel data already present counts as loaded, so repeated calls read nothing. After
    // DestroyAppPixelData a call reads the file again.
    if (!m_spFileName || m_spSrcPixelData) {
        return;
    }
    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    if (pkConverter) {
        m_spSrcPixelData = pkConverter->ReadImageFile(m_spPlatformFilename.get(), nullptr);
    }
}

void NiSourceTexture::DestroyAppPixelData() {
    m_spSrcPixelData = nullptr;
}

bool NiSourceTexture::CreateRendererData() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Having no renderer counts as success: the texture is kept and just has no renderer data yet.
    if (pkRenderer && !pkRenderer->CreateSourceTextureRendererData(this)) {
        return false;
    }
    // The renderer data test keeps the pixels when nothing was uploaded, for instance without a
    // renderer.
    if (ms_bDestroyAppData && GetRendererData() && m_bStatic) {
        DestroyAppPixelData();
    }
    return true;
}

void NiSourceTexture::LoadBinary(NiObjectStream& kStream) {
    NiTexture::LoadBinary(kStream);
    // Held for the whole read: the stream may put the texture found for this file in its place.
    const NiRefPtr<NiSourceTexture> spHold = this;

    std::uint8_t ucExternal = 0;
    kStream.LoadBinary(ucExternal);
    char* pcFileName = nullptr;
    // Three layouts: newer files hold name and link; older external ones only a name; older
    // internal ones a presence byte and, if it is set, a link. The link count set here tells
    // ResolveLinks whether there is one to fetch.
    if (kStream.GetFileVersion() >= NAME_AND_LINK_VERSION) {
        kStream.LoadCString(pcFileName);
        kStream.SetNumberOfLinkIDs(1);
        kStream.ReadLinkID();
    } else if (ucExternal) {
        kStream.LoadCString(pcFileName);
        m_spSrcPixelData = nullptr;
        kStream.SetNumberOfLinkIDs(0);
    } else {
        std::uint8_t ucPresent = 0;
        kStream.LoadBinary(ucPresent);
        if (ucPresent) {
            kStream.SetNumberOfLinkIDs(1);
            kStream.ReadLinkID();
        } else {
            kStream.SetNumberOfLinkIDs(0);
        }
    }
    // Takes ownership of the buffer the stream allocated; pcFileName stays valid for the next call
    // because the member now holds it.
    m_spFileName.reset(pcFileName);
    SetPlatformFilename(pcFileName);

    if (m_spFileName && !kStream.HasReadFailed()) {
        if (ucExternal) {
            FindInSearchPath(kStream);
        } else {
            // The first texture with this path registers itself; a later one finds it and is
            // replaced by it.
            NiTexture* pkFound = kStream.GetTexture(m_spPlatformFilename.get(), this);
            if (pkFound) {
                kStream.ReplaceObject(pkFound, true);
            } else {
                kStream.SetTexture(m_spPlatformFilename.get(), this);
            }
        }
    }

    // Read even if this object was just replaced, since the stream must move past these fields to
    // reach what follows.
    FormatPrefs kPrefs;
    kStream.LoadBinary(kPrefs.m_ePixelLayout);
    kStream.LoadBinary(kPrefs.m_eMipMapped);
    kStream.LoadBinary(kPrefs.m_eAlphaFmt);
    if (kStream.GetFileVersion() < LAYOUT_FIVE_VERSION &&
        kPrefs.m_ePixelLayout == FormatPrefs::PALETTIZED_4) {
        kPrefs.m_ePixelLayout = FormatPrefs::PIX_DEFAULT;
    }
    SetFormatPreferences(kPrefs);
    kStream.LoadBool(m_bStatic);
    if (kStream.GetFileVersion() >= LOAD_DIRECT_VERSION) {
        kStream.LoadBool(m_bLoadDirectToRendererHint);
    }
}

// Checks every candidate against the loaded textures before looking on disk, so one loaded from
// the second directory wins over an unloaded file in the first.
bool NiSourceTexture::FindInSearchPath(NiObjectStream& kStream) {
    NiSearchPath& kSearchPath = kStream.GetSearchPath();
    kSearchPath.SetFilePath(m_spPlatformFilename.get());
    kSearchPath.Reset();
    char acCandidate[MAX_PATH_LENGTH];
    while (kSearchPath.GetNextSearchPath(acCandidate, sizeof(acCandidate))) {
        NiTexture* pkFound = kStream.GetTexture(acCandidate, this);
        if (pkFound) {
            SetPlatformFilename(acCandidate);
            kStream.ReplaceObject(pkFound, true);
            return true;
        }
    }

    kSearchPath.Reset();
    while (kSearchPath.GetNextSearchPath(acCandidate, sizeof(acCandidate))) {
        if (NiFile::Access(acCandidate, NiFile::READ_ONLY)) {
            SetPlatformFilename(acCandidate);
            // Registered under the path found, so a later texture whose search yields the same
            // path hits it in the first pass.
            kStream.SetTexture(m_spPlatformFilename.get(), this);
            return false;
        }
    }
    // No candidate exists: the platform path stays as made from the name, and nothing is
    // registered.
    return false;
}

void NiSourceTexture::ResolveLinks(NiObjectStream& kStream) {
    NiTexture::ResolveLinks(kStream);
    if (kStream.GetNumberOfLinkIDs()) {
        m_spSrcPixelData = kStream.GetObjectFromLinkIDAs<NiPixelData>();
    }
}

bool NiSourceTexture::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTexture::RegisterForSave(kStream)) {
        return false;
    }
    // SaveBinary writes a link to the pixel data, so that object has to be part of the save as
    // well.
    if (m_spSrcPixelData) {
        m_spSrcPixelData->RegisterForSave(kStream);
    }
    return true;
}

void NiSourceTexture::SaveBinary(NiObjectStream& kStream) {
    NiTexture::SaveBinary(kStream);
    // Derived from the current state: a file texture still holding its pixels is saved as
    // internal, and as external once they are dropped.
    kStream.SaveBinary(static_cast<std::uint8_t>(m_spSrcPixelData ? 0 : 1));
    // Writes the original name, not the path found by searching, so the saved file does not depend
    // on local directories.
    kStream.SaveCString(m_spFileName.get());
    kStream.SaveLinkID(m_spSrcPixelData);
    const FormatPrefs& kPrefs = GetFormatPreferences();
    kStream.SaveBinary(kPrefs.m_ePixelLayout);
    kStream.SaveBinary(kPrefs.m_eMipMapped);
    kStream.SaveBinary(kPrefs.m_eAlphaFmt);
    kStream.SaveBool(m_bStatic);
    kStream.SaveBool(m_bLoadDirectToRendererHint);
}

void NiSourceTexture::AfterLink(NiObjectStream& kStream) {
    NiTexture::AfterLink(kStream);
    if (ms_bPreload) {
        // The lock is shared by all streams, so loads on several threads make their renderer data
        // one at a time.
        NiCriticalSection& kLock = NiObjectStream::GetStreamLock();
        kLock.Lock();
        CreateRendererData();
        kLock.Unlock();
    }
}

bool NiSourceTexture::IsEqual(NiObject* pkObject) {
    if (!NiTexture::IsEqual(pkObject)) {
        return false;
    }
    NiSourceTexture* pkOther = NiDynamicCast<NiSourceTexture>(pkObject);
    if (!pkOther) {
        return false;
    }
    const char* pcName = m_spFileName.get();
    const char* pcOtherName = pkOther->m_spFileName.get();
    // The first test catches a name missing on one side only, so strcmp never gets null. The
    // platform path is not compared.
    if ((pcName == nullptr) != (pcOtherName == nullptr) ||
        (pcName && std::strcmp(pcName, pcOtherName) != 0)) {
        return false;
    }
    // Compares contents, so separate but equal buffers match, while a texture that dropped its
    // pixels differs from one that kept them.
    if ((m_spSrcPixelData == nullptr) != (pkOther->m_spSrcPixelData == nullptr) ||
        (m_spSrcPixelData && !m_spSrcPixelData->IsEqual(pkOther->m_spSrcPixelData))) {
        return false;
    }
    return GetFormatPreferences() == pkOther->GetFormatPreferences() &&
           m_bStatic == pkOther->m_bStatic &&
           m_bLoadDirectToRendererHint == pkOther->m_bLoadDirectToRendererHint;
}

void NiSourceTexture::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTexture::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiSourceTexture"));
}

void NiSourceTexture::StaticStartup() {
    NiImageConverter::SetImageConverter(new NiImageConverter);
}

void NiSourceTexture::StaticShutdown() {
    NiImageConverter::SetImageConverter(nullptr);
}

void NiSourceTexture::SetFileName(const char* pcFileName) {
    // The name is kept whole while the path is cut: of 300 characters, all stay here and 259 go
    // into the path.
    m_spFileName = CopyText(pcFileName);
    SetPlatformFilename(pcFileName);
}

void NiSourceTexture::SetPlatformFilename(const char* pcPath) {
    if (!pcPath) {
        m_spPlatformFilename.reset();
        return;
    }
    // Filled before it replaces the old path: the path given may be the old one.
    std::unique_ptr<char[]> spPath(new char[MAX_PATH_LENGTH]);
    BoundedStrcpy(spPath.get(), MAX_PATH_LENGTH, pcPath);
    m_spPlatformFilename = std::move(spPath);
}
