#include "engine/core/image/NiNifPixelDataReader.h"

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiSystem.h"

bool NiNifPixelDataReader::CanRead(const char* pcExtension) const {
    return pcExtension && NiStricmp(pcExtension, ".nif") == 0;
}

NiPixelData* NiNifPixelDataReader::ReadFile(NiFile& kFile, NiPixelData* /*pkOptionalDest*/) {
    m_kReadCriticalSection.Lock();
    m_kStream.RemoveAllObjects();
    NiPixelData* pkPixelData = nullptr;
    if (m_kStream.Load(&kFile) && m_kStream.GetObjectCount() == 1) {
        pkPixelData = NiDynamicCast<NiPixelData>(m_kStream.GetObjectAt(0));
    }
    m_kReadCriticalSection.Unlock();
    return pkPixelData;
}

bool NiNifPixelDataReader::ReadHeader(NiFile& kFile, std::uint32_t& uiWidth,
                                      std::uint32_t& uiHeight, NiPixelFormat& kFormat,
                                      bool& bMipmap, std::uint32_t& uiFaces) {
    m_kReadCriticalSection.Lock();
    const NiPixelData* pkPixelData = ReadFile(kFile, nullptr);
    if (pkPixelData) {
        uiWidth = pkPixelData->GetWidth(0);
        uiHeight = pkPixelData->GetHeight(0);
        kFormat = pkPixelData->GetPixelFormat();
        bMipmap = pkPixelData->GetMipmapLevels() > 1;
        uiFaces = pkPixelData->GetFaces();
    }
    m_kReadCriticalSection.Unlock();
    return pkPixelData != nullptr;
}
