// The loading screen drawn while the world loads a map or the game is entered: the frame loop
// is blocked meanwhile, so each progress point builds its two screen elements (the map's
// picture over the whole screen and the now-loading strip along the bottom), presents one
// complete frame and lets them go again.

#include "client/world/World.h"

#include "client/world/LoadingScreenFrame.h"

#include <span>
#include <string>

#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/system/PlatformFile.h"

namespace {

// The strip: its top and height in screen units, its width at 0 % and its growth per percent.
constexpr float kStripTop = 0.879f;
constexpr float kStripHeight = 0.121f;
constexpr float kStripBaseWidth = 0.5f;
constexpr float kStripWidthPerPercent = 0.005f;

// The strip image, under the menu directory.
constexpr const char* kStripImage = "loading\\NowLoadingTextColor.tga";

// The alpha flags of both elements (their blend bit cleared).
constexpr std::uint16_t kAlphaFlags = 0x00EC;

// PicturePath
//   "<menu>Loading\<name>.<extension>".
std::string PicturePath(const char* pcName, const char* pcExtension) {
    return std::string(GetMenuDir()) + "Loading\\" + pcName + "." + pcExtension;
}

// CanOpen
//   Whether the file opens for reading; it is closed again at once.
bool CanOpen(const std::string& kPath) {
    return PlatformFile::Open(kPath.c_str(), "r") != nullptr;
}

// ChoosePicture
//   The map's picture as ".png", else as ".tga", else row 0's as ".png", else row 0's ".tga"
//   without a test. Without a row 0, the map's own ".tga" name or none (an empty path) as
//   eFallback says.
std::string ChoosePicture(std::span<const std::uint8_t> kRow, LoadingPictureFallback eFallback) {
    char acName[kMapViewPictureSize];
    GetMapViewPictureName(kRow, acName);
    const std::string kPng = PicturePath(acName, "png");
    if (CanOpen(kPng)) {
        return kPng;
    }
    const std::string kTga = PicturePath(acName, "tga");
    if (CanOpen(kTga)) {
        return kTga;
    }
    const std::span<const std::uint8_t> kFirst = GetMapViewInfoRecord(0);
    if (kFirst.empty()) {
        return eFallback == LoadingPictureFallback::MAP_TGA ? kTga : std::string();
    }
    char acFirst[kMapViewPictureSize];
    GetMapViewPictureName(kFirst, acFirst);
    const std::string kFirstPng = PicturePath(acFirst, "png");
    if (CanOpen(kFirstPng)) {
        return kFirstPng;
    }
    return PicturePath(acFirst, "tga");
}

// NewElement
//   One four-vertex polygon at (left, top) of (width x height) screen units, white, showing
//   the texture rectangle (0, 0)-(right, 1) of the image file, unlit and unblended.
NiRefPtr<NiScreenElements> NewElement(float fLeft, float fTop, float fWidth, float fHeight,
                                      float fTextureRight, const std::string& kImage) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = spData->Insert(4);
    spData->SetRectangle(iPolygon, fLeft, fTop, fWidth, fHeight);
    spData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, fTextureRight, 1.0f);
    spData->SetColors(iPolygon, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    spData->UpdateBound();
    NiRefPtr<NiScreenElements> spElement = new NiScreenElements(spData);

    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty(kImage.c_str());
    spTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(kAlphaFlags);
    spAlpha->SetAlphaBlending(false);
    spAlpha->SetTestRef(0);
    spElement->AttachPropertyRef(spTexturing);
    spElement->AttachPropertyRef(spColours);
    spElement->AttachPropertyRef(spAlpha);
    spElement->UpdateProperties();
    spElement->Update(0.0f);
    return spElement;
}

} // namespace

bool DrawLoadingScreenFrame(std::span<const std::uint8_t> kViewRow, std::int32_t iPercent,
                            LoadingPictureFallback eFallback) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (kViewRow.empty() || pkRenderer == nullptr) {
        return false;
    }
    // The picture over the whole screen, the strip uncovered from its left edge.
    const float fWidth = kStripBaseWidth + static_cast<float>(iPercent) * kStripWidthPerPercent;
    const std::string kPicture = ChoosePicture(kViewRow, eFallback);
    NiRefPtr<NiScreenElements> spPicture =
        kPicture.empty() ? nullptr : NewElement(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, kPicture);
    NiRefPtr<NiScreenElements> spStrip = NewElement(0.0f, kStripTop, fWidth, kStripHeight, fWidth,
                                                    std::string(GetMenuDir()) + kStripImage);
    // One whole frame.
    if (pkRenderer->GetFrameState() != NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        pkRenderer->BeginFrame();
    }
    if (!pkRenderer->IsTargetGroupActive()) {
        pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    pkRenderer->SetScreenSpaceCameraData(nullptr);
    if (spPicture != nullptr) {
        spPicture->Draw(pkRenderer);
    }
    spStrip->Draw(pkRenderer);
    pkRenderer->EndUsingRenderTargetGroup();
    pkRenderer->EndFrame();
    pkRenderer->DisplayFrame();
    // Both elements go with their references here.
    return true;
}

void World::DrawLoadingProgress(std::int32_t iPercent) {
    // A map without a view row shows nothing.
    if (DrawLoadingScreenFrame(FindMapViewInfo(m_kMapName), iPercent,
                               LoadingPictureFallback::MAP_TGA)) {
        m_kDrawnLoadingPercents.push_back(iPercent);
    }
}
