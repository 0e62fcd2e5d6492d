/*
 * Loads a whole scene file through one kept stream and hands back its single object when that is
 * pixel data; the header query runs the same full load and then copies out the figures.
 */
#include "engine/core/image/NiNifPixelDataReader.h"

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiSystem.h"

bool NiNifPixelDataReader::CanRead(const char* pcExtension) const {
    return pcExtension && NiStricmp(pcExtension, ".nif") == 0;
}

NiPixelData* NiNifPixelDataReader::ReadFile(NiFile& kFile, NiPixelData* /*pkOptionalDest*/) {
    const ReadLock kLock(*this);
    ClearLastError();
    m_kStream.RemoveAllObjects();
    m_kStream.ClearError();
    if (!m_kStream.Load(&kFile)) {
        // An empty stream text is replaced by a general reason, so the message does not end at the
        // colon.
        const char* pcText = m_kStream.GetErrorText();
        SetLastError("not a scene file: %s", pcText[0] ? pcText : "the load failed");
        return nullptr;
    }
    if (m_kStream.GetObjectCount() != 1) {
        SetLastError("the scene file holds %u top-level objects, not one",
                     m_kStream.GetObjectCount());
        return nullptr;
    }
    NiPixelData* pkPixelData = NiDynamicCast<NiPixelData>(m_kStream.GetObjectAt(0));
    if (!pkPixelData) {
        SetLastError("the scene file's object is not pixel data");
    }
    return pkPixelData;
}

bool NiNifPixelDataReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth,
                                      std::uint32_t& uiHeight, NiPixelFormat& kFormat,
                                      bool& bMipmap, std::uint32_t& uiFaces) {
    // Held over the whole body, because a read on another thread would empty the stream and could
    // destroy the object while its fields are copied. ReadFile takes the lock again inside, so it
    // must nest on one thread.
    const ReadLock kLock(*this);
    const NiPixelData* pkPixelData = ReadFile(kFile, nullptr);
    if (!pkPixelData) {
        return false;
    }
    uiWidth = pkPixelData->GetWidth(0);
    uiHeight = pkPixelData->GetHeight(0);
    kFormat = pkPixelData->GetPixelFormat();
    bMipmap = pkPixelData->GetMipmapLevels() > 1;
    uiFaces = pkPixelData->GetFaces();
    return true;
}
