#pragma once

// Renderers, palettes and file writers for the source-texture tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiSystem.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/render/tests/TestRenderer.h"

// Renderer data of a fixed size.
class SizedTextureData : public NiTextureRendererData {
public:
    SizedTextureData(std::uint32_t uiWidth, std::uint32_t uiHeight)
        : m_uiWidth(uiWidth), m_uiHeight(uiHeight) {}
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

// A renderer that gives source textures 32 x 16 renderer data (when it agrees to make it) and
// notes whether the stream lock was held while it did.
class TextureRenderer : public TestRenderer {
public:
    bool CreateSourceTextureRendererData(NiSourceTexture* pkTexture) override {
        TestRenderer::CreateSourceTextureRendererData(pkTexture);
        m_kStreamLockHeld.push_back(NiObjectStream::GetStreamLock().GetLockCount() > 0);
        if (m_bCreateTextureData) {
            pkTexture->SetRendererData(new SizedTextureData(32, 16));
        }
        return m_bCreateTextureData;
    }

    std::vector<bool> m_kStreamLockHeld;
};

// A palette that records what it is asked and answers with textures set up by the test.
class RecordingPalette : public NiTexturePalette {
public:
    NiTexture* GetTexture(const char* pcName, NiTexture* pkSkip) override {
        m_kAsked.push_back(pcName ? pcName : "(null)");
        m_kSkipped.push_back(pkSkip);
        for (const Answer& kAnswer : m_kAnswers) {
            if (kAnswer.m_kName == pcName) {
                return kAnswer.m_spTexture;
            }
        }
        return nullptr;
    }
    void SetTexture(const char* pcName, NiTexture* pkTexture) override {
        m_kSet.push_back(pcName ? pcName : "(null)");
        m_kSetTextures.push_back(pkTexture);
    }
    void SetSearchGlobalList(bool bSearch) override { m_bSearch = bSearch; }
    bool GetSearchGlobalList() const override { return m_bSearch; }

    struct Answer {
        std::string m_kName;
        NiRefPtr<NiTexture> m_spTexture;
    };
    std::vector<Answer> m_kAnswers;
    std::vector<std::string> m_kAsked;
    std::vector<NiTexture*> m_kSkipped;
    std::vector<std::string> m_kSet;
    std::vector<NiRefPtr<NiTexture>> m_kSetTextures;
    bool m_bSearch = false;
};

// The palette a program installs for its streams, as the engine's tests install it: textures by
// name and, with the search flag, any live source texture of that file name.
class SharingPalette : public NiTexturePalette {
public:
    explicit SharingPalette(bool bSearchGlobalList) : m_bSearch(bSearchGlobalList) {}

    static NiTexturePalette* Create(bool bSearchGlobalList) {
        return new SharingPalette(bSearchGlobalList);
    }

    NiTexture* GetTexture(const char* pcName, NiTexture* pkSkip) override {
        if (!pcName) {
            return nullptr;
        }
        const auto kFound = m_kTextures.find(pcName);
        if (kFound != m_kTextures.end()) {
            return kFound->second;
        }
        NiTexture* pkFound = nullptr;
        NiTexture::LockTextureList();
        for (NiTexture* pkTexture = NiTexture::GetListHead(); m_bSearch && pkTexture && !pkFound;
             pkTexture = pkTexture->GetListNext()) {
            const NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
            if (pkTexture != pkSkip && pkSource && pkSource->GetFileName() &&
                NiStricmp(pkSource->GetFileName(), pcName) == 0) {
                pkFound = pkTexture;
            }
        }
        NiTexture::UnlockTextureList();
        return pkFound;
    }
    void SetTexture(const char* pcName, NiTexture* pkTexture) override {
        if (pcName) {
            m_kTextures[pcName] = pkTexture;
        }
    }
    void SetSearchGlobalList(bool bSearch) override { m_bSearch = bSearch; }
    bool GetSearchGlobalList() const override { return m_bSearch; }

private:
    std::map<std::string, NiRefPtr<NiTexture>> m_kTextures;
    bool m_bSearch;
};

// The fields of a source texture as a file of any version stores them.
struct SourceTextureFields {
    std::uint8_t m_ucExternal = 1;
    const char* m_pcFileName = "tex\\stone.dds";
    std::uint32_t m_uiPixelData = NULL_LINK;
    std::uint32_t m_uiLayout = 6;
    std::uint32_t m_uiMipmap = 2;
    std::uint32_t m_uiAlpha = 3;
    std::uint8_t m_ucStatic = 1;
    std::uint8_t m_ucLoadDirect = 0;
    std::vector<std::uint32_t> m_kExtraData;
};

inline void WriteSourceTexture(ImageSceneFile& kFile, std::size_t uiIndex,
                               const SourceTextureFields& kFields) {
    kFile.BeginObjectNET(uiIndex, "", NULL_LINK, kFields.m_kExtraData);
    ByteBuilder& kBytes = kFile.Bytes();
    const std::uint32_t uiVersion = kFile.GetVersion();
    kBytes.U8(kFields.m_ucExternal);
    const auto Name = [&] {
        if (kFields.m_pcFileName) {
            kBytes.SizedText(kFields.m_pcFileName);
        } else {
            kBytes.U32(0);
        }
    };
    if (uiVersion >= NiStreamVersion(10, 0, 1, 4)) {
        Name();
        kBytes.U32(kFields.m_uiPixelData);
    } else if (kFields.m_ucExternal) {
        Name();
    } else if (kFields.m_uiPixelData != NULL_LINK) {
        kBytes.U8(1).U32(kFields.m_uiPixelData);
    } else {
        kBytes.U8(0);
    }
    kBytes.U32(kFields.m_uiLayout).U32(kFields.m_uiMipmap).U32(kFields.m_uiAlpha);
    kBytes.U8(kFields.m_ucStatic);
    if (uiVersion >= NiStreamVersion(10, 1, 0, 103)) {
        kBytes.U8(kFields.m_ucLoadDirect);
    }
}

// A 2 x 2 PAL8 pixel data as a file of any version stores it.
inline void WriteSmallPixelData(ImageSceneFile& kFile, std::size_t uiIndex) {
    kFile.BeginObject(uiIndex);
    if (kFile.GetVersion() >= NiStreamVersion(10, 3, 0, 3)) {
        kFile.Format(NiPixelFormat::PAL8);
    } else {
        const std::uint32_t auiMasks[4] = {0, 0, 0, 0};
        kFile.OldFormat(NiPixelFormat::FORMAT_PAL, auiMasks, 8);
    }
    kFile.Bytes().U32(NULL_LINK).U32(1).U32(1).U32(2).U32(2).U32(0).U32(4);
    if (kFile.GetVersion() >= NiStreamVersion(10, 3, 0, 6)) {
        kFile.Bytes().U32(1);
    }
    kFile.Bytes().U8(1).U8(2).U8(3).U8(4);
}
