/*
 * Builds the sample ground items in memory, as scene trees, a computed icon sheet and table rows,
 * and writes the models and the sheet under a data folder. WriteSampleGroundItems runs the
 * builders in turn and stops at the first write that fails. The sheet takes its colours from
 * SampleIconCellColour, so a caller can work out from a cell number which colour should appear.
 * The row builder stands apart: it returns bytes and writes no file. The functions share constants
 * but no changing state.
 */
#include "tools/sampledata/SampleGroundItems.h"

#include <algorithm>
#include <cstring>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "platform/system/LittleEndian.h"
#include "testkit/ImageFileWriter.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

// The ground model's square lies a little above the ground so that the ground does not hide it.
constexpr float kLift = 0.5f;

// The view row's fields.
constexpr std::size_t kViewNameOffset = 2;
// This size also bounds the sheet name. Copies stop at 31 bytes, so a zero remains at the end of
// both fields.
constexpr std::size_t kViewNameSize = 32;
constexpr std::size_t kViewIconCellOffset = 34;
constexpr std::size_t kViewIconSheetOffset = 38;
// The sheet name ends at 38 + 32 = 70, and bytes 70 to 241 stay zero. The four-byte scale then
// ends the row at 246.
constexpr std::size_t kViewScaleOffset = 242;
constexpr std::size_t kViewRowSize = 246;

// GroundSquare
//   The textured square of the ground model: both windings, so it shows from above and below;
//   v = 0 at the far (+y) edge, so the cell reads upright from the south. Lit white: the
//   icon shader multiplies the sheet by the lit colour.
NiRefPtr<NiTriShape> GroundSquare() {
    const float h = kSampleGroundItemHalfSize;
    // Corners run counter-clockwise seen from above, starting at the south-west. Normals and
    // texture coordinates follow the same order. The arrays pass to the shape data and are not
    // deleted here.
    auto* pkVertices = new NiPoint3[4]{NiPoint3(-h, -h, kLift), NiPoint3(h, -h, kLift),
                                       NiPoint3(h, h, kLift), NiPoint3(-h, h, kLift)};
    auto* pkNormals = new NiPoint3[4]{NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                      NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 0.0f, 1.0f)};
    auto* pkUvs = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f), NiPoint2(1.0f, 0.0f),
                                  NiPoint2(0.0f, 0.0f)};
    // The first two triangles face up; the last two are the same ones with two corners swapped, so
    // they face down.
    auto* pusTriangles = new std::uint16_t[12]{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    NiRefPtr<NiTriShape> spSquare = new NiTriShape(
        new NiTriShapeData(4, pkVertices, pkNormals, nullptr, pkUvs, 1, 0, 4, pusTriangles));
    spSquare->SetName("GrdNIFLargeMesh");
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spSquare->AttachPropertyRef(spMaterial);
    // No map is set on this property, so the model names no texture of its own.
    spSquare->AttachPropertyRef(NiRefPtr<NiTexturingProperty>(new NiTexturingProperty));
    return spSquare;
}

bool WriteScene(const std::string& folder, const std::string& relative, NiNode* pkRoot,
                std::string& error) {
    // The raw pointer is enough because the caller's smart pointer keeps the tree alive until its
    // whole expression has ended.
    return WriteSceneFile(folder, relative, {pkRoot}, error);
}

} // namespace

// Cell 10 is column 2, row 1, which gives red 80, green 48, blue 128. The highest value is 16 + 32
// * 7 = 240, so it fits a byte. Cells from 64 on wrap round to the start of the sheet.
SampleIconColour SampleIconCellColour(std::uint32_t cell) {
    const std::uint32_t column = cell % kSampleIconSheetCells;
    const std::uint32_t row = (cell / kSampleIconSheetCells) % kSampleIconSheetCells;
    return {static_cast<std::uint8_t>(16 + 32 * column), static_cast<std::uint8_t>(16 + 32 * row),
            128};
}

NiNodePtr BuildSampleGroundItemModel() {
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("GrdNIFLarge");
    spRoot->AttachChild(GroundSquare());
    spRoot->Update(0.0f, true);
    return spRoot;
}

NiNodePtr BuildSampleGroundItemEffect(bool loop) {
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(loop ? kSampleLoopEffectName : kSampleOnceEffectName);
    // Both boxes span -5 to 5 along x and y. The loop box is 2 high and yellow, the one-shot box 4
    // high and white, so they can be told apart.
    const float h = kSampleGroundItemHalfSize * 0.5f;
    const NiColor kGlow = loop ? NiColor(1.0f, 0.9f, 0.3f) : NiColor(1.0f, 1.0f, 1.0f);
    spRoot->AttachChild(BuildBox(loop ? "LoopGlow" : "OnceFlash", NiPoint3(-h, -h, 0.0f),
                                 NiPoint3(h, h, loop ? 2.0f : 4.0f), kGlow));
    spRoot->Update(0.0f, true);
    return spRoot;
}

std::string SampleIconSheetBytes() {
    const std::uint32_t side = kSampleIconSheetCells * kSampleIconCellPixels;
    DdsWriteOptions options = Argb32DdsOptions(side, side);
    for (std::uint32_t y = 0; y < side; y++) {
        for (std::uint32_t x = 0; x < side; x++) {
            // Pixel (20, 9) falls in column 2, row 1, so it takes the colour of cell 10.
            const SampleIconColour colour = SampleIconCellColour(
                (y / kSampleIconCellPixels) * kSampleIconSheetCells + x / kSampleIconCellPixels);
            // Blue comes first because a 32-bit ARGB pixel is stored with its lowest byte first.
            options.data.insert(options.data.end(), {colour.blue, colour.green, colour.red, 255});
        }
    }
    return WriteDds(options);
}

std::vector<std::uint8_t> SampleGroundItemViewRow(std::uint16_t id, std::uint32_t cell,
                                                  const std::string& sheet, float scale) {
    std::vector<std::uint8_t> row(kViewRowSize, 0);
    LittleEndian::StoreU16(row.data(), id);
    const std::string name = "Item " + std::to_string(id);
    std::memcpy(row.data() + kViewNameOffset, name.data(),
                std::min(name.size(), kViewNameSize - 1));
    LittleEndian::StoreU32(row.data() + kViewIconCellOffset, cell);
    // A sheet name longer than 31 characters is cut without an error.
    std::memcpy(row.data() + kViewIconSheetOffset, sheet.data(),
                std::min(sheet.size(), kViewNameSize - 1));
    LittleEndian::Store(row.data() + kViewScaleOffset, scale);
    return row;
}

bool WriteSampleGroundItems(const std::string& folder, std::string& error, bool effects) {
    // The same sheet bytes go to two folders, because the plates and the item windows read
    // different paths.
    if (!WriteScene(folder, "GroundItem\\GrdNIFLarge.nif", BuildSampleGroundItemModel(), error) ||
        !WriteClientFile(folder, std::string("Icon\\") + kSampleIconSheet + ".dds",
                         SampleIconSheetBytes(), error) ||
        !WriteClientFile(folder, std::string("ResMenu\\Icon\\") + kSampleIconSheet + ".dds",
                         SampleIconSheetBytes(), error)) {
        return false;
    }
    // With effects false this is true at once, as the model and both sheets have been written by
    // then.
    return !effects || (WriteScene(folder, "GroundItem\\GrdNIFLargeEffect_Loop.nif",
                                   BuildSampleGroundItemEffect(true), error) &&
                        WriteScene(folder, "GroundItem\\GrdNIFLargeEffect_Noloop.nif",
                                   BuildSampleGroundItemEffect(false), error));
}
