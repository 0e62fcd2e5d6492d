/*
 * Loads cube textures from two stream layouts and brings both to a single six-face pixel data
 * object. Newer streams go straight through NiSourceTexture. For older ones LoadBinary reads six
 * names and queues six links, building the cube from image files when the external flag is set;
 * ResolveLinks then tries the linked pixel data if there is still none. Both routes end in
 * AssembleFaces, and the version test must be the same in LoadBinary and ResolveLinks, since one
 * queues the links that the other takes.
 */
#include "engine/core/target/NiSourceCubeMap.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// ReadFace
//   The image of the first candidate of the stream's search path for pcName that exists; null
//   for a null name, no such file, or an image the converter cannot read.
NiRefPtr<NiPixelData> ReadFace(NiObjectStream& kStream, const char* pcName) {
    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    if (!pcName || !pkConverter) {
        return nullptr;
    }
    // The platform path of a name is the name cut to fit the path buffer.
    char acPlatformPath[NiSourceTexture::MAX_PATH_LENGTH];
    std::strncpy(acPlatformPath, pcName, sizeof(acPlatformPath) - 1);
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set by hand.
    acPlatformPath[sizeof(acPlatformPath) - 1] = '\0';

    NiSearchPath& kSearch = kStream.GetSearchPath();
    // The search path belongs to the stream and is reused for each face, so it gets the new name
    // and is restarted before candidates are drawn from it.
    kSearch.SetFilePath(acPlatformPath);
    kSearch.Reset();
    char acCandidate[NiSourceTexture::MAX_PATH_LENGTH];
    while (kSearch.GetNextSearchPath(acCandidate, sizeof(acCandidate))) {
        if (NiFile::Access(acCandidate, NiFile::READ_ONLY)) {
            // The first file that can be opened settles the result: if the converter cannot read
            // it, later candidates are not tried.
            return pkConverter->ReadImageFile(acCandidate, nullptr);
        }
    }
    return nullptr;
}

} // namespace

NiSourceCubeMap::NiSourceCubeMap() = default;

NiSourceCubeMap::~NiSourceCubeMap() = default;

NiObject* NiSourceCubeMap::CreateObject() {
    return new (std::nothrow) NiSourceCubeMap;
}

void NiSourceCubeMap::LoadBinary(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= SOURCE_TEXTURE_LAYOUT_VERSION) {
        NiSourceTexture::LoadBinary(kStream);
        return;
    }

    // The older layout does not contain NiSourceTexture's fields, so loading goes directly to
    // NiTexture and the rest is read here.
    NiTexture::LoadBinary(kStream);
    std::uint8_t ucExternal = 0;
    kStream.LoadBinary(ucExternal);
    std::unique_ptr<char[]> aspNames[FACE_COUNT];
    // All six names are read whatever the external flag says, because they take up space in the
    // stream either way. The unique_ptr array frees them on every way out.
    for (std::unique_ptr<char[]>& spName : aspNames) {
        char* pcName = nullptr;
        kStream.LoadCString(pcName);
        spName.reset(pcName);
    }
    kStream.SetNumberOfLinkIDs(FACE_COUNT);
    for (std::uint32_t ui = 0; ui < FACE_COUNT; ui++) {
        kStream.ReadLinkID();
    }

    // A damaged file has no faces worth looking for.
    if (ucExternal != 0 && !kStream.HasReadFailed()) {
        char* apcNames[FACE_COUNT];
        for (std::uint32_t ui = 0; ui < FACE_COUNT; ui++) {
            apcNames[ui] = aspNames[ui].get();
        }
        LoadFaces(kStream, apcNames);
    }

    std::uint32_t uiPixelLayout = 0;
    std::uint32_t uiMipmap = 0;
    std::uint32_t uiAlphaFormat = 0;
    kStream.LoadBinary(uiPixelLayout);
    kStream.LoadBinary(uiMipmap);
    kStream.LoadBinary(uiAlphaFormat);
    // The stream holds pixel layout, mipmap, alpha, but FormatPrefs takes alpha before mipmap, so
    // the last two arguments are swapped on purpose.
    SetFormatPreferences(FormatPrefs(uiPixelLayout, uiAlphaFormat, uiMipmap));
    std::uint8_t ucStatic = 0;
    kStream.LoadBinary(ucStatic);
    SetStatic(ucStatic != 0);
}

void NiSourceCubeMap::ResolveLinks(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= SOURCE_TEXTURE_LAYOUT_VERSION) {
        NiSourceTexture::ResolveLinks(kStream);
        return;
    }

    NiTexture::ResolveLinks(kStream);
    // LoadBinary queued six links; any other count means the queue is not this cube's, and
    // its faces are then missing rather than taken from whatever the queue holds.
    if (kStream.GetNumberOfLinkIDs() != FACE_COUNT) {
        return;
    }
    NiRefPtr<NiPixelData> aspFaces[FACE_COUNT];
    // All six links are taken even when the cube already has pixels, so that none is left in the
    // queue.
    for (NiRefPtr<NiPixelData>& spFace : aspFaces) {
        spFace = kStream.GetObjectFromLinkIDAs<NiPixelData>();
    }
    // Faces that LoadBinary read from image files take precedence over linked ones.
    if (!GetSourcePixelData()) {
        NiPixelData* apkFaces[FACE_COUNT];
        for (std::uint32_t ui = 0; ui < FACE_COUNT; ui++) {
            apkFaces[ui] = aspFaces[ui];
        }
        SetSourcePixelData(AssembleFaces(apkFaces));
    }
}

bool NiSourceCubeMap::IsEqual(NiObject* pkObject) {
    return NiIsKindOf(NiSourceCubeMap::GetStaticTypeRecord(), pkObject) &&
           NiSourceTexture::IsEqual(pkObject);
}

void NiSourceCubeMap::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiSourceTexture::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiSourceCubeMap"));
}

void NiSourceCubeMap::LoadPixelDataFromFile() {
    NiImageConverter* pkConverter = NiImageConverter::GetInstance();
    if (GetSourcePixelData() || !GetPlatformFilename() || !pkConverter) {
        return;
    }
    SetSourcePixelData(pkConverter->ReadImageFile(GetPlatformFilename(), nullptr));
}

bool NiSourceCubeMap::CreateRendererData() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer) {
        return true;
    }
    return pkRenderer->CreateSourceCubeMapRendererData(this);
}

NiRefPtr<NiPixelData> NiSourceCubeMap::AssembleFaces(NiPixelData* const apkFaces[FACE_COUNT]) {
    // Every face is checked before anything is allocated, and the code below can then use the
    // pointers without testing them.
    for (std::uint32_t ui = 0; ui < FACE_COUNT; ui++) {
        if (!apkFaces[ui]) {
            return nullptr;
        }
    }
    const NiPixelData* pkFirst = apkFaces[0];
    NiRefPtr<NiPixelData> spCube = new (std::nothrow)
        NiPixelData(pkFirst->GetWidth(0), pkFirst->GetHeight(0), pkFirst->GetPixelFormat(),
                    pkFirst->GetMipmapLevels(), FACE_COUNT);
    // The object can exist without its pixel memory, so the pixels are tested as well before
    // anything is written to them.
    if (!spCube || !spCube->GetPixels(0, 0)) {
        return nullptr;
    }
    const std::uint32_t uiCubeLevels = spCube->GetMipmapLevels();
    for (std::uint32_t uiFace = 0; uiFace < FACE_COUNT; uiFace++) {
        // Each face is cleared before copying, so that a level skipped below holds zeros and not
        // leftover memory.
        std::memset(spCube->GetPixels(0, uiFace), 0, spCube->GetSizeInBytes());
        const NiPixelData* pkFace = apkFaces[uiFace];
        // The smaller level count limits the copy. If face 0 has 9 levels and this face has 7,
        // levels 7 and 8 stay zero; if this face has 11, its last two are ignored.
        const std::uint32_t uiLevels =
            pkFace->GetMipmapLevels() < uiCubeLevels ? pkFace->GetMipmapLevels() : uiCubeLevels;
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            const std::uint8_t* pucSource = pkFace->GetPixels(uiLevel, 0);
            const std::uint32_t uiSize = pkFace->GetSizeInBytes(uiLevel);
            // The byte size is compared level by level, so a face larger than face 0 cannot write
            // past its level in the cube.
            if (pucSource && uiSize <= spCube->GetSizeInBytes(uiLevel)) {
                std::memcpy(spCube->GetPixels(uiLevel, uiFace), pucSource, uiSize);
            }
        }
    }
    return spCube;
}

void NiSourceCubeMap::LoadFaces(NiObjectStream& kStream, char* const apcNames[FACE_COUNT]) {
    // The counted references keep the images alive while apkFaces passes plain pointers to
    // AssembleFaces; they are released on return, after the pixels have been copied.
    NiRefPtr<NiPixelData> aspFaces[FACE_COUNT];
    NiPixelData* apkFaces[FACE_COUNT];
    for (std::uint32_t ui = 0; ui < FACE_COUNT; ui++) {
        aspFaces[ui] = ReadFace(kStream, apcNames[ui]);
        apkFaces[ui] = aspFaces[ui];
    }
    SetSourcePixelData(AssembleFaces(apkFaces));
}
