/*
 * Builds the scene trees of hit numbers, hit words, their motion and the flash effects, and writes
 * each tree to its own file. Text runs from the font table through TextPixels to RGBA pixels, then
 * through EmbeddedTexture and Quad to a blended shape; bursts are computed in BurstTexture and end
 * in the same kind of quad. Controllers attached to nodes, shapes or materials add movement, scale
 * and fade. Some builders turn off the global texture preloading switch while they work and put it
 * back before returning. WriteSampleHitNumbers runs the builders from a table.
 */
#include "tools/sampledata/SampleHitNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/animdata/AnimationSamples.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

// The font's glyphs, five rows of three cells ('#' lit).
struct FontGlyph {
    // Matched exactly, so upper and lower case are separate glyphs, as with 'M' and 'm'.
    char m_cName;
    const char* m_apcRows[5];
};

// Beyond the digits, the table holds just the letters that kWords uses. A new word needs its
// missing letters added here, or they show as gaps.
constexpr FontGlyph kFont[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'i', {".#.", "...", ".#.", ".#.", ".#."}}, {'s', {".##", "#..", ".#.", "..#", "##."}},
    {'l', {"##.", ".#.", ".#.", ".#.", "###"}}, {'o', {"...", "###", "#.#", "#.#", "###"}},
    {'c', {"...", "###", "#..", "#..", "###"}}, {'k', {"#..", "#.#", "##.", "#.#", "#.#"}},
    {'e', {"###", "#.#", "###", "#..", "###"}}, {'t', {".#.", "###", ".#.", ".#.", ".##"}},
    {'m', {"...", "###", "###", "#.#", "#.#"}}, {'u', {"...", "#.#", "#.#", "#.#", "###"}},
    {'n', {"...", "##.", "#.#", "#.#", "#.#"}},
};

// The index of a prefix is also the index of its colour in kSampleDigitColours, so the two lists
// must keep the same order.
constexpr const char* kSetPrefixes[6] = {"W20p", "R20p", "Y20p", "G20p", "S", "H"};
constexpr const char* kWords[4] = {"Miss", "Block", "Resist", "Immune"};

// Gives null for a character the font lacks; TextPixels then leaves that letter's cells clear.
const FontGlyph* FindGlyph(char c) {
    for (const FontGlyph& kGlyph : kFont) {
        if (kGlyph.m_cName == c) {
            return &kGlyph;
        }
    }
    return nullptr;
}

// EmbeddedTexture
//   A texture of the pixels (RGBA rows, top first) kept in the scene file, without mipmaps.
NiRefPtr<NiSourceTexture> EmbeddedTexture(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                          const std::vector<std::uint8_t>& kRgba) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32, 1);
    // The copy length comes from the vector, so the caller must pass exactly width * height * 4
    // bytes: fewer would leave pixels unset, more would run past the buffer.
    std::memcpy(spPixels->GetPixels(), kRgba.data(), kRgba.size());
    NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                  NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                  NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// TextPixels
//   The text drawn in the colour from the font, a clear cell around it and between letters;
//   the clear cells touching a lit one are a dark outline, so the text reads on any ground.
std::vector<std::uint8_t> TextPixels(const char* pcText, const std::uint8_t aucColour[3],
                                     std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    const std::uint32_t uiLetters = static_cast<std::uint32_t>(std::strlen(pcText));
    // Each letter takes three cells and a gap, and one more column closes the left edge: "Miss"
    // has 4 * 4 + 1 = 17 columns. The seven rows are the five of the font with a clear one above
    // and below. SampleWordWidth repeats this sum, so the two must change together.
    const std::uint32_t uiColumns = 4 * uiLetters + 1;
    const std::uint32_t uiRows = 7;
    std::vector<bool> kLit(uiColumns * uiRows, false);
    for (std::uint32_t uiLetter = 0; uiLetter < uiLetters; uiLetter++) {
        const FontGlyph* pkGlyph = FindGlyph(pcText[uiLetter]);
        for (std::uint32_t uiRow = 0; pkGlyph != nullptr && uiRow < 5; uiRow++) {
            for (std::uint32_t uiCell = 0; uiCell < 3; uiCell++) {
                if (pkGlyph->m_apcRows[uiRow][uiCell] == '#') {
                    // The added ones skip the clear border. For the second letter, font row 0 and
                    // cell 2 land in row 1, column 1 + 4 + 2 = 7.
                    kLit[(uiRow + 1) * uiColumns + 1 + 4 * uiLetter + uiCell] = true;
                }
            }
        }
    }
    uiWidth = uiColumns * kSampleHitCellPixels;
    uiHeight = uiRows * kSampleHitCellPixels;
    // Starting from zero makes the untouched pixels clear black, which the outline below relies
    // on.
    std::vector<std::uint8_t> kRgba(static_cast<std::size_t>(uiWidth) * uiHeight * 4, 0);
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
            // Cell positions are signed because the neighbour search steps to -1 at the left and
            // top borders.
            const std::int32_t iCellX = static_cast<std::int32_t>(uiX / kSampleHitCellPixels);
            const std::int32_t iCellY = static_cast<std::int32_t>(uiY / kSampleHitCellPixels);
            bool bLit = kLit[static_cast<std::uint32_t>(iCellY) * uiColumns +
                             static_cast<std::uint32_t>(iCellX)];
            bool bEdge = false;
            // A lit cell skips the search, so the outline never covers a letter. A clear cell
            // looks at all its neighbours, diagonals included, which closes the outline round
            // corners.
            for (std::int32_t iDy = -1; !bLit && iDy <= 1; iDy++) {
                for (std::int32_t iDx = -1; iDx <= 1; iDx++) {
                    const std::int32_t iX = iCellX + iDx;
                    const std::int32_t iY = iCellY + iDy;
                    // The range tests must come before the lookup: column -1 would otherwise read
                    // the end of the row above, or land before the start of the grid.
                    if (iX >= 0 && iY >= 0 && iX < static_cast<std::int32_t>(uiColumns) &&
                        iY < static_cast<std::int32_t>(uiRows) &&
                        kLit[static_cast<std::uint32_t>(iY) * uiColumns +
                             static_cast<std::uint32_t>(iX)]) {
                        bEdge = true;
                    }
                }
            }
            std::uint8_t* pucPixel = &kRgba[(static_cast<std::size_t>(uiY) * uiWidth + uiX) * 4];
            if (bLit) {
                pucPixel[0] = aucColour[0];
                pucPixel[1] = aucColour[1];
                pucPixel[2] = aucColour[2];
                pucPixel[3] = 255;
            } else if (bEdge) {
                // Only alpha is set; the colour stays black from the zero fill. At 200 of 255 the
                // outline covers about 78 percent of what lies behind it.
                pucPixel[3] = 200;
            }
        }
    }
    return kRgba;
}

// Quad
//   A quad from (fLeft, fTop) of the size, corners upper-left, lower-left, lower-right,
//   upper-right (triangles 0-1-2 and 0-2-3) over the whole texture, blending by its alpha, its
//   opaque material white in its emissive colour, the texture clamped and not filtered. No
//   vertex-colour property: the screen quads made from it carry no colours of their own, so
//   the material (and the fade driving its alpha) gives their colour.
NiRefPtr<NiTriShape> Quad(const char* pcName, float fLeft, float fTop, float fWidth, float fHeight,
                          NiTexture* pkTexture) {
    // Y grows downward here: the lower corners add the height to fTop, and v runs from 0 to 1 the
    // same way, so the first pixel row is at the top. Callers that move a quad up must therefore
    // lower its y.
    auto spVertices = std::make_unique<NiPoint3[]>(4);
    auto spCoordinates = std::make_unique<NiPoint2[]>(4);
    auto spTriangles = std::make_unique<std::uint16_t[]>(6);
    spVertices[0] = NiPoint3(fLeft, fTop, 0.0f);
    spVertices[1] = NiPoint3(fLeft, fTop + fHeight, 0.0f);
    spVertices[2] = NiPoint3(fLeft + fWidth, fTop + fHeight, 0.0f);
    spVertices[3] = NiPoint3(fLeft + fWidth, fTop, 0.0f);
    spCoordinates[0] = NiPoint2(0.0f, 0.0f);
    spCoordinates[1] = NiPoint2(0.0f, 1.0f);
    spCoordinates[2] = NiPoint2(1.0f, 1.0f);
    spCoordinates[3] = NiPoint2(1.0f, 0.0f);
    const std::uint16_t ausOrder[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(spTriangles.get(), ausOrder, sizeof(ausOrder));
    // The release calls hand the three arrays to the shape data, which owns them from then on. The
    // two null arguments mean the quad has no normals and no vertex colours.
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(4, spVertices.release(), nullptr, nullptr, spCoordinates.release(), 1, 0,
                           2, spTriangles.release());
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
    spShape->SetName(pcName);

    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    // Nearest filtering keeps the font's square cells sharp instead of smearing the outline into
    // the letters.
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(
        pkTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST));
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spShape->AttachPropertyRef(spTexturing);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    spShape->AttachPropertyRef(spAlpha);
    // FadeController looks this property up on the shape, so it has to be attached before a fade
    // is added.
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetAlpha(1.0f);
    spShape->AttachPropertyRef(spMaterial);
    return spShape;
}

// TextNode
//   A node of the name holding the text's quad at its origin.
NiNodePtr TextNode(const char* pcName, const char* pcText, const std::uint8_t aucColour[3]) {
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    // TextPixels also fills in the width and height, so it must run before the texture and the
    // quad are made from them.
    const std::vector<std::uint8_t> kRgba = TextPixels(pcText, aucColour, uiWidth, uiHeight);
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    const std::string kQuadName = std::string(pcName) + "Quad";
    // The quad's size is the picture's size, so one pixel of the text covers one unit of the
    // node's space.
    spNode->AttachChild(Quad(kQuadName.c_str(), 0.0f, 0.0f, static_cast<float>(uiWidth),
                             static_cast<float>(uiHeight),
                             EmbeddedTexture(uiWidth, uiHeight, kRgba)));
    return spNode;
}

// Clamped
//   The controller plays its keys from 0 to fEnd once and holds the last.
void Clamped(NiTimeController* pkController, float fEnd) {
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(fEnd);
    pkController->SetCycleType(NiTimeController::CLAMP);
}

// MoveController
//   A transform controller of the node through the points, evenly over [0, fEnd].
void MoveController(NiNode* pkNode, const std::vector<NiPoint3>& kPoints, float fEnd) {
    std::vector<float> kTimes;
    for (std::size_t i = 0; i < kPoints.size(); i++) {
        // Needs at least two points, because it divides by their count minus one. Six points fall
        // at 0, 0.2, 0.4, 0.6, 0.8 and 1.0 times fEnd.
        kTimes.push_back(fEnd * static_cast<float>(i) / static_cast<float>(kPoints.size() - 1));
    }
    NiTransformData* pkData = new NiTransformData;
    pkData->ReplacePosKeys(MakeLinearPosKeys(kTimes, kPoints),
                           static_cast<std::uint32_t>(kPoints.size()), NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> spController =
        new NiTransformController(new NiTransformInterpolator(pkData));
    Clamped(spController, fEnd);
    // Setting the target hooks the controller onto the node, which keeps it alive after the local
    // reference is gone.
    spController->SetTarget(pkNode);
}

// ScaleController
//   A transform controller of the node's scale at the times.
void ScaleController(NiAVObject* pkObject, const std::vector<float>& kTimes,
                     const std::vector<float>& kScales) {
    // Both lists must have the same length and at least one entry, with times rising: the count is
    // taken from kTimes, and its last entry ends the animation.
    NiTransformData* pkData = new NiTransformData;
    pkData->ReplaceScaleKeys(MakeLinearFloatKeys(kTimes, kScales),
                             static_cast<std::uint32_t>(kTimes.size()), NiKeyLibrary::LINKEY);
    NiRefPtr<NiTransformController> spController =
        new NiTransformController(new NiTransformInterpolator(pkData));
    Clamped(spController, kTimes.back());
    spController->SetTarget(pkObject);
}

// FadeController
//   An alpha controller of the object's material at the times.
void FadeController(NiAVObject* pkObject, const std::vector<float>& kTimes,
                    const std::vector<float>& kAlphas) {
    // The target is the material, not the shape, since that is where the alpha lives. The object
    // must already carry a material, as quads from Quad do.
    NiMaterialProperty* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(pkObject->GetProperty(NiProperty::MATERIAL));
    NiRefPtr<NiAlphaController> spController =
        new NiAlphaController(new NiFloatInterpolator(MakeLinearFloatData(kTimes, kAlphas)));
    Clamped(spController, kTimes.back());
    spController->SetTarget(pkMaterial);
}

// HitPlane
//   The "Plane01" quad of a hit controller file, fading out over the life.
NiRefPtr<NiTriShape> HitPlane(float fLife) {
    const std::uint8_t aucWhite[3] = {255, 255, 255};
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    const std::vector<std::uint8_t> kRgba = TextPixels("0", aucWhite, uiWidth, uiHeight);
    NiRefPtr<NiTriShape> spPlane =
        Quad("Plane01", 0.0f, 0.0f, static_cast<float>(uiWidth), static_cast<float>(uiHeight),
             EmbeddedTexture(uiWidth, uiHeight, kRgba));
    // The first two keys are both 1, so the plane stays fully visible up to kSampleHitFadeStart of
    // its life and then fades evenly to nothing at fLife.
    FadeController(spPlane, {0.0f, kSampleHitFadeStart * fLife, fLife}, {1.0f, 1.0f, 0.0f});
    return spPlane;
}

NiNodePtr NamedNode(const char* pcName) {
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

} // namespace

// Gives the width in pixels of the picture that TextPixels draws for the same word, clear borders
// included. "Block" has 4 * 5 + 1 = 21 columns, each kSampleHitCellPixels wide. An empty word
// still gives one column.
std::uint32_t SampleWordWidth(const char* pcWord) {
    return (4 * static_cast<std::uint32_t>(std::strlen(pcWord)) + 1) * kSampleHitCellPixels;
}

// The root gets 6 * 10 digit nodes, set by set, and then the four words. Digit 7 of the fourth set
// is child 3 * 10 + 7 = 37 and is named "G20p07"; the words are children 60 to 63. Code that finds
// nodes by name depends on the two-digit form.
NiNodePtr BuildSampleNumbers() {
    // The switch is shared by the whole program, so its old value is kept and put back once the
    // last texture is made.
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    NiNodePtr spRoot = NamedNode("Number");
    char acName[16];
    for (std::uint32_t uiSet = 0; uiSet < 6; uiSet++) {
        for (std::uint32_t uiDigit = 0; uiDigit < 10; uiDigit++) {
            // The longest name is a four-character prefix with two digits, seven bytes with its
            // ending zero, so it fits the buffer.
            std::snprintf(acName, sizeof(acName), "%s%02u", kSetPrefixes[uiSet],
                          static_cast<unsigned int>(uiDigit));
            const char acDigit[2] = {static_cast<char>('0' + uiDigit), '\0'};
            spRoot->AttachChild(TextNode(acName, acDigit, kSampleDigitColours[uiSet]));
        }
    }
    const std::uint8_t aucWhite[3] = {255, 255, 255};
    for (const char* pcWord : kWords) {
        spRoot->AttachChild(TextNode(pcWord, pcWord, aucWhite));
    }
    NiSourceTexture::SetUsePreloading(bPreload);
    // Brings the world transforms and bounds of the finished tree up to date, so it runs after the
    // last child is attached.
    spRoot->Update(0.0f, true);
    return spRoot;
}

NiNodePtr BuildSampleNormalHit() {
    NiNodePtr spRoot = NamedNode("NormalHitCtrl");
    NiNodePtr spMove = NamedNode("Move");
    // The rise is negative because y grows downward on these quads. The move and the plane's fade
    // share one life, so the plane is gone just as it reaches the top.
    MoveController(spMove,
                   {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -kSampleNormalHitRise, 0.0f)},
                   kSampleNormalHitLife);
    spRoot->AttachChild(spMove);
    spMove->AttachChild(HitPlane(kSampleNormalHitLife));
    spRoot->Update(0.0f, true);
    return spRoot;
}

// Stacks three motions by nesting nodes: the rise holds the shake, the shake holds the scale, and
// the scale holds the plane. As the scale is innermost, it enlarges the plane but not the
// distances of the shake or the rise. Changing the nesting would change the motion even with the
// same keys.
NiNodePtr BuildSampleCriticalHit() {
    NiNodePtr spRoot = NamedNode("CriticalHitCtrl");
    NiNodePtr spMove = NamedNode("Move");
    MoveController(spMove,
                   {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -kSampleCriticalHitRise, 0.0f)},
                   kSampleCriticalHitLife);
    NiNodePtr spNoise = NamedNode("noise");
    // Six keys lie a fifth of the life apart. The last two are both the origin, so the shake ends
    // at 0.8 of the life and the number rises straight for the rest.
    MoveController(spNoise,
                   {NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(2.0f, -1.0f, 0.0f),
                    NiPoint3(-2.0f, 1.0f, 0.0f), NiPoint3(1.0f, 2.0f, 0.0f),
                    NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 0.0f)},
                   kSampleCriticalHitLife);
    NiNodePtr spSize = NamedNode("size");
    // The number starts at double size, shrinks to normal in the first fifth of the life, when the
    // shake reaches its first offset, and then keeps its size. The quad starts at the node's
    // origin, so it shrinks toward its upper-left corner.
    ScaleController(spSize, {0.0f, 0.2f * kSampleCriticalHitLife, kSampleCriticalHitLife},
                    {2.0f, 1.0f, 1.0f});
    spRoot->AttachChild(spMove);
    spMove->AttachChild(spNoise);
    spNoise->AttachChild(spSize);
    spSize->AttachChild(HitPlane(kSampleCriticalHitLife));
    spRoot->Update(0.0f, true);
    return spRoot;
}

// BurstTexture
//   A round burst of the side in pixels: full colour and opaque at its heart, clear at its rim,
//   the green rising from fGreenRim to fGreenRim + fGreenRise toward the heart.
NiRefPtr<NiSourceTexture> BurstTexture(std::uint32_t uiSide, float fGreenRim, float fGreenRise,
                                       float fBlueHeart) {
    std::vector<std::uint8_t> kRgba(uiSide * uiSide * 4, 0);
    for (std::uint32_t uiY = 0; uiY < uiSide; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiSide; uiX++) {
            const float fSide = static_cast<float>(uiSide);
            // Maps pixel centres to the range -1 to 1 across the picture. With a side of 32,
            // column 0 gives -0.96875 and column 16 gives 0.03125, so the burst is even on both
            // sides and no pixel lies exactly at the centre.
            const float fDx = (static_cast<float>(uiX) + 0.5f) / fSide * 2.0f - 1.0f;
            const float fDy = (static_cast<float>(uiY) + 0.5f) / fSide * 2.0f - 1.0f;
            // Falls from near 1 at the centre to 0 at distance 1. The corners lie farther out, and
            // without the lower limit they would go negative and not fit the unsigned bytes below.
            const float fFall = std::fmax(0.0f, 1.0f - std::sqrt(fDx * fDx + fDy * fDy));
            std::uint8_t* pucPixel = &kRgba[(uiY * uiSide + uiX) * 4];
            pucPixel[0] = 255;
            // The rim and rise together must not pass 255, or the value would not fit a byte. The
            // two callers reach 240 and 255 at most.
            pucPixel[1] = static_cast<std::uint8_t>(std::lround(fGreenRim + fGreenRise * fFall));
            pucPixel[2] = static_cast<std::uint8_t>(std::lround(fBlueHeart * fFall));
            pucPixel[3] = static_cast<std::uint8_t>(std::lround(255.0f * fFall));
        }
    }
    return EmbeddedTexture(uiSide, uiSide, kRgba);
}

NiNodePtr BuildSampleFlash() {
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    // A round burst, orange at its heart and clear at its rim.
    NiNodePtr spRoot = NamedNode("CriticalEffect");
    // Starting at minus half the side centres the burst on the root's origin, so whoever places
    // the node gives the middle of the flash.
    NiRefPtr<NiTriShape> spBurst =
        Quad("CriticalFlash", -0.5f * kSampleFlashSide, -0.5f * kSampleFlashSide, kSampleFlashSide,
             kSampleFlashSide, BurstTexture(32, 120.0f, 120.0f, 40.0f));
    // With just two keys the fade starts at once, unlike the hit planes, which hold their full
    // alpha first.
    FadeController(spBurst, {0.0f, kSampleFlashLife}, {1.0f, 0.0f});
    spRoot->AttachChild(spBurst);
    NiSourceTexture::SetUsePreloading(bPreload);
    spRoot->Update(0.0f, true);
    return spRoot;
}

NiNodePtr BuildSamplePutOnClear() {
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    // A pale yellow burst over the whole slot.
    NiNodePtr spRoot = NamedNode("PutOnClear");
    // This quad starts at the origin instead of being centred on it, so the node belongs at the
    // slot's upper-left corner.
    NiRefPtr<NiTriShape> spBurst =
        Quad("PutOnClearFlash", 0.0f, 0.0f, kSamplePutOnClearSide, kSamplePutOnClearSide,
             BurstTexture(32, 200.0f, 55.0f, 160.0f));
    FadeController(spBurst, {0.0f, kSamplePutOnClearLife}, {1.0f, 0.0f});
    spRoot->AttachChild(spBurst);
    NiSourceTexture::SetUsePreloading(bPreload);
    spRoot->Update(0.0f, true);
    return spRoot;
}

NiNodePtr BuildSampleChestEffect() {
    NiNodePtr spRoot = NamedNode("Critical_Chest");
    NiRefPtr<NiTriShape> spSpark = BuildBox("ChestSpark", NiPoint3(-3.0f, -3.0f, -3.0f),
                                            NiPoint3(3.0f, 3.0f, 3.0f), NiColor(1.0f, 0.7f, 0.2f));
    // The box lies evenly round the origin, so it grows in place: its half size goes from 3 * 0.5
    // = 1.5 to 3 * 1.5 = 4.5 over the life. It has no fade, and the last size is held.
    ScaleController(spSpark, {0.0f, kSampleChestLife}, {0.5f, 1.5f});
    spRoot->AttachChild(spSpark);
    spRoot->Update(0.0f, true);
    return spRoot;
}

bool WriteSampleHitNumbers(const std::string& folder, std::string& error) {
    // Pairs each file name with the function that builds its tree. A new file needs one more row
    // and a builder that takes no arguments and returns its root node.
    const struct {
        const char* m_pcFile;
        NiNodePtr (*m_pfnBuild)();
    } akFiles[] = {
        {kSampleNumberFile, BuildSampleNumbers},
        {kSampleNormalHitFile, BuildSampleNormalHit},
        {kSampleCriticalHitFile, BuildSampleCriticalHit},
        {kSampleCriticalFlashFile, BuildSampleFlash},
        {kSampleCriticalChestFile, BuildSampleChestEffect},
        {kSamplePutOnClearFile, BuildSamplePutOnClear},
    };
    for (const auto& kFile : akFiles) {
        // The local pointer holds the tree through the write and lets it go before the next one is
        // built. On a failure the remaining files are not built, and the error text comes from the
        // failed write.
        NiNodePtr spRoot = kFile.m_pfnBuild();
        if (!WriteSceneFile(folder, kFile.m_pcFile, {spRoot}, error)) {
            return false;
        }
    }
    return true;
}
