#include "client/shell/login/LoadingPicture.h"

#include <cstdio>
#include <memory>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/IconTextures.h"
#include "client/shell/login/LoadTextureFromFile.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/PlatformFile.h"

namespace {

// The loading-picture name: a zero-terminated text at this byte of a "MapViewInfo.brn" record.
constexpr std::size_t kPictureNameOffset = 132;
// The longest picture name taken (the rest of a longer field is ignored).
constexpr std::size_t kPictureNameRoom = 64;
// The room of a built path, terminator included (Windows' MAX_PATH).
constexpr std::size_t kPathSize = 260;
// The shared texture shown when no picture can be read.
constexpr std::uint32_t kFallbackSlot = 2;
// The part of the picture texture the window shows.
constexpr std::uint32_t kPictureWidth = 1024;
constexpr std::uint32_t kPictureHeight = 768;

// PictureName
//   The record's picture name into acName (terminated); false when the record ends before
//   the field or the name is empty.
bool PictureName(std::span<const std::uint8_t> kRecord, char (&acName)[kPictureNameRoom + 1]) {
    if (kRecord.size() <= kPictureNameOffset) {
        return false;
    }
    std::size_t uiLength = 0;
    for (std::size_t i = kPictureNameOffset;
         i < kRecord.size() && kRecord[i] != 0 && uiLength < kPictureNameRoom; i++) {
        acName[uiLength++] = static_cast<char>(kRecord[i]);
    }
    acName[uiLength] = '\0';
    return uiLength > 0;
}

// CanOpen
//   Whether the file opens for reading.
bool CanOpen(const char* pcPath) {
    return PlatformFile::Open(pcPath, "rb") != nullptr;
}

// LoadRecordPicture
//   The texture of the record's picture: "<menu>Loading\<name>.png", or the .tga of that name
//   when the PNG does not open; null without a name or when the file cannot be read.
NiRefPtr<NiSourceTexture> LoadRecordPicture(std::span<const std::uint8_t> kRecord) {
    char acName[kPictureNameRoom + 1];
    if (!PictureName(kRecord, acName)) {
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

// FirstRecord
//   The data of the first "MapViewInfo.brn" record; empty without the table or a record.
std::span<const std::uint8_t> FirstRecord() {
    const MapViewInfoHolder* pkHolder = MapViewInfoHolder::Instance();
    if (pkHolder == nullptr || pkHolder->GetTable().GetRecordCount() == 0) {
        return {};
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint8_t* pucRecord = kTable.GetRecord(0);
    if (pucRecord == nullptr) {
        return {};
    }
    return {pucRecord, kTable.GetRecordDataSize(0)};
}

} // namespace

KtWinImage* CreateLoadingPicture(std::span<const std::uint8_t> kViewRecord) {
    NiRefPtr<NiSourceTexture> spTexture = LoadRecordPicture(kViewRecord);
    if (spTexture == nullptr) {
        spTexture = LoadRecordPicture(FirstRecord());
    }
    if (spTexture == nullptr) {
        spTexture = GetSlotTexture(kFallbackSlot);
    }
    if (spTexture == nullptr) {
        return nullptr;
    }
    KtWinImage* pkPicture = KtWinImage::CreateImageFromTextureRect(
        0, 0, spTexture, false, 0, 0, kPictureWidth, kPictureHeight, nullptr, nullptr, 0);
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
