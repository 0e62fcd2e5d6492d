#include "client/shell/login/LoadingPicture.h"

#include <cstdio>
#include <memory>

#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/LoadTextureFromFile.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/PlatformFile.h"

namespace {

// The room of a built path, terminator included (Windows' MAX_PATH).
constexpr std::size_t kPathSize = 260;
// The shared texture shown when no picture can be read.
constexpr std::uint32_t kFallbackSlot = 2;
// The part of the picture texture the window shows.
constexpr std::uint32_t kPictureWidth = 1024;
constexpr std::uint32_t kPictureHeight = 768;

// CanOpen
//   Whether the file opens for reading.
bool CanOpen(const char* pcPath) {
    return PlatformFile::Open(pcPath, "rb") != nullptr;
}

// LoadRecordPicture
//   The texture of the record's picture: "<menu>Loading\<name>.png", or the .tga of that name
//   when the PNG does not open; null without a name or when the file cannot be read.
NiRefPtr<NiSourceTexture> LoadRecordPicture(std::span<const std::uint8_t> kRecord) {
    char acName[kMapViewPictureSize];
    if (!GetMapViewPictureName(kRecord, acName) || acName[0] == '\0') {
        return nullptr;
    }
    char acPath[kPathSize];
    const int iLength =
        std::snprintf(acPath, sizeof(acPath), "%sLoading\\%s.png", GetMenuDir(), acName);
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= sizeof(acPath)) {
        return nullptr;
    }
    if (!CanOpen(acPath)) {
        // The same name with the other extension fits as well.
        std::snprintf(acPath, sizeof(acPath), "%sLoading\\%s.tga", GetMenuDir(), acName);
    }
    return LoadTextureFromFile(acPath);
}

} // namespace

KtWinImage* CreateLoadingPicture(std::span<const std::uint8_t> kViewRecord) {
    NiRefPtr<NiSourceTexture> spTexture = LoadRecordPicture(kViewRecord);
    if (spTexture == nullptr) {
        spTexture = LoadRecordPicture(GetFirstMapViewInfo());
    }
    if (spTexture == nullptr) {
        spTexture = GetSlotTexture(kFallbackSlot);
    }
    if (spTexture == nullptr) {
        return nullptr;
    }
    // A picture smaller than 1024 x 768 is taken whole (its own size as the rectangle), so
    // that it is stretched over the screen rather than repeated past its edge.
    const std::uint32_t uiTexWidth = spTexture->GetWidth();
    const std::uint32_t uiTexHeight = spTexture->GetHeight();
    const std::uint32_t uiWidth =
        uiTexWidth > 0 && uiTexWidth < kPictureWidth ? uiTexWidth : kPictureWidth;
    const std::uint32_t uiHeight =
        uiTexHeight > 0 && uiTexHeight < kPictureHeight ? uiTexHeight : kPictureHeight;
    KtWinImage* pkPicture = KtWinImage::CreateImageFromTextureRect(
        0, 0, spTexture, false, 0, 0, uiWidth, uiHeight, nullptr, nullptr, 0);
    if (pkPicture == nullptr) {
        return nullptr;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    pkPicture->SetDrawWidth(kScreen.m_uiWidth);
    pkPicture->SetDrawHeight(kScreen.m_uiHeight);
    pkPicture->SetEnable(false);
    KtWindowManager::GetInstance().ShowWindow(pkPicture);
    return pkPicture;
}

void ReleaseLoadingPicture(KtWinImage*& rpkPicture) {
    if (rpkPicture == nullptr) {
        return;
    }
    KtWindowManager::GetInstance().DestroyWindow(rpkPicture);
    rpkPicture = nullptr;
}
