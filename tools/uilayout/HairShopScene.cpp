/*
 * Builds a small sample scene in memory, saves it through a NiObjectStream and writes it, a
 * settings text and a generated icon atlas into the client's menu folder. The node tree has to be
 * complete and updated before it is handed to the stream. The atlas is drawn pixel by pixel, with
 * its cell colours taken from HairColorIconColour, so a colour changed there changes the picture
 * too.
 */
#include "tools/uilayout/HairShopScene.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

constexpr const char kSceneFile[] = "shop\\HairShopBack.nif";
constexpr const char kPropertyFile[] = "shop\\shop.conf";
constexpr const char kColorIconFile[] = "Icon\\HairColor.dds";

// The colours of the sample hair-colour rows, in row order.
constexpr std::uint32_t kRowColours[] = {0x1A1A1A, 0x6B4226, 0xE3C16F, 0xA0302A, 0xC0C0C8,
                                         0x9A9A8C, 0x3050C0, 0x3A9A4A, 0x7A3AA0, 0xD4A020};

// Rectangle
//   A named shape of the four corners (two triangles, both windings), of one colour.
NiRefPtr<NiTriShape> Rectangle(const char* pcName, const NiPoint3 (&akCorners)[4],
                               const NiColor& kColor) {
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(12);
    for (std::size_t i = 0; i < 4; i++) {
        vertices[i] = akCorners[i];
    }
    // The last two triangles repeat the first two with two corners swapped (0, 1, 2 becomes 0, 2,
    // 1), so the rectangle shows from both sides under back-face culling. Twelve indices make the
    // four triangles the shape data is told of.
    const std::uint16_t order[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    std::memcpy(triangles.get(), order, sizeof(order));
    // release() gives the arrays to the shape data, which owns them from here on. The null
    // pointers leave out normals, vertex colours and texture coordinates.
    NiRefPtr<NiTriShapeData> data = new NiTriShapeData(4, vertices.release(), nullptr, nullptr,
                                                       nullptr, 0, 0, 4, triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(pcName);
    NiRefPtr<NiMaterialProperty> material = new NiMaterialProperty;
    // Emittance shows the colour without any light, and the tree built here holds no lights.
    material->SetEmittance(kColor);
    material->SetDiffuseColor(kColor);
    shape->AttachPropertyRef(material);
    return shape;
}

NiNodePtr BuildHairShopBack() {
    NiNodePtr root = new NiNode;
    root->SetName("HairShopBack");

    NiNodePtr cameraNode = new NiNode;
    cameraNode->SetName("CameraRoot");
    NiRefPtr<NiCamera> camera = new NiCamera;
    camera->SetName("Camera01");
    camera->SetTranslate(kHairShopCameraPosition);
    // A perspective view 1.0 wide and 0.75 high at distance 1, so 4:3. At the wall, 500 units
    // away, it is about 500 units wide, which the 800 unit wall more than fills.
    camera->SetViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false);
    // The turn is computed from the world position.
    camera->Update(0.0f);
    // The camera is updated and turned before it has a parent. This holds because CameraRoot and
    // the top node keep identity transforms; moving either would shift the view off the target.
    camera->LookAtWorldPoint(kHairShopCameraTarget, NiPoint3(0.0f, 0.0f, 1.0f));
    cameraNode->AttachChild(camera);
    root->AttachChild(cameraNode);

    // The back wall behind the stand.
    const NiPoint3 akWall[4] = {NiPoint3(-400.0f, 200.0f, 300.0f), NiPoint3(-400.0f, 200.0f, 0.0f),
                                NiPoint3(400.0f, 200.0f, 0.0f), NiPoint3(400.0f, 200.0f, 300.0f)};
    root->AttachChild(Rectangle("Wall", akWall, NiColor(0.45f, 0.35f, 0.3f)));

    // The ground the preview stands on, which receives its blob shadow.
    const float h = kHairShopGroundHalfSize;
    const NiPoint3 akGround[4] = {NiPoint3(-h, h, 0.0f), NiPoint3(-h, -h, 0.0f),
                                  NiPoint3(h, -h, 0.0f), NiPoint3(h, h, 0.0f)};
    NiNodePtr ground = new NiNode;
    ground->SetName("Object33");
    ground->AttachChild(Rectangle("Object33Floor", akGround, NiColor(0.6f, 0.55f, 0.5f)));
    root->AttachChild(ground);

    NiNodePtr avatar = new NiNode;
    avatar->SetName("Avatar01");
    avatar->SetTranslate(kHairShopAvatarPosition);
    root->AttachChild(avatar);
    NiNodePtr face = new NiNode;
    face->SetName("Avatar_Face");
    // The camera stands at y = -300 and faces +y, so y = -1000 is behind it.
    face->SetTranslate(kHairShopFacePosition);
    root->AttachChild(face);
    // Runs after the last AttachChild, because the nodes added since the camera's own update have
    // no world transforms of their own yet.
    root->Update(0.0f, true);
    return root;
}

// The property file: nothing registered in the hair shop has settings of its own.
constexpr const char kProperties[] = "; Hair shop: settings of the screen's objects,\n"
                                     "; one [name] section per registered object.\n";

// ColorIconAtlas
//   The atlas as an uncompressed 32-bit DDS file (rows from the top, bytes blue, green, red,
//   alpha), each cell filled with its colour inside a one-pixel dark frame.
std::string ColorIconAtlas() {
    const std::uint32_t width = kHairColorIconColumns * kHairColorIconCellSize;
    const std::uint32_t height = kHairColorIconRows * kHairColorIconCellSize;
    DdsWriteOptions options = Argb32DdsOptions(width, height);
    options.data.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; y++) {
        for (std::uint32_t x = 0; x < width; x++) {
            // Cells are numbered row by row from the top left: the first cell of the second row
            // has the number kHairColorIconColumns.
            const std::uint32_t cell =
                y / kHairColorIconCellSize * kHairColorIconColumns + x / kHairColorIconCellSize;
            const std::uint32_t cx = x % kHairColorIconCellSize;
            const std::uint32_t cy = y % kHairColorIconCellSize;
            const bool frame = cx == 0 || cy == 0 || cx == kHairColorIconCellSize - 1 ||
                               cy == kHairColorIconCellSize - 1;
            const std::uint32_t colour = frame ? 0x202020 : HairColorIconColour(cell);
            std::uint8_t* pixel = &options.data[(static_cast<std::size_t>(y) * width + x) * 4];
            // Colours are held as 0xRRGGBB, so the lowest byte is blue: 0x6B4226 is stored as 26
            // 42 6B FF.
            pixel[0] = static_cast<std::uint8_t>(colour & 0xFF);
            pixel[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
            pixel[2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
            pixel[3] = 0xFF;
        }
    }
    return WriteDds(options);
}

} // namespace

std::uint32_t HairColorIconColour(std::uint32_t uiCell) {
    if (uiCell < std::size(kRowColours)) {
        return kRowColours[uiCell];
    }
    // Further cells: greys, lighter with the cell number.
    const std::uint32_t level = 0x40 + (uiCell * 8) % 0xA0;
    // The same level in all three channels gives a grey. Cell 10 gives 0x40 + 80 = 0x90 and cell
    // 19 gives 0xD8; at cell 20 the remainder is 0 and the level starts again at 0x40.
    return level << 16 | level << 8 | level;
}

bool WriteHairShopScene(const std::string& clientRoot, std::string& error) {
    NiNodePtr root = BuildHairShopBack();
    NiObjectStream stream;
    stream.InsertObject(root);
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    // A failed save returns before any file is written.
    if (!stream.Save(bytes, size)) {
        error = std::string("cannot write ") + kSceneFile + ": the scene stream failed";
        return false;
    }
    // The length is passed along because the stream's bytes are binary and may hold zeros. The
    // files go out in order and the first failure stops the rest, leaving those already written in
    // place.
    return WriteMenuFile(clientRoot, kSceneFile, std::string(bytes.get(), size), error) &&
           WriteMenuFile(clientRoot, kPropertyFile, kProperties, error) &&
           WriteMenuFile(clientRoot, kColorIconFile, ColorIconAtlas(), error);
}
