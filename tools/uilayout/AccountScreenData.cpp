#include "tools/uilayout/AccountScreenData.h"

#include <cstring>
#include <memory>

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/ImageFileWriter.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

constexpr const char kSceneFile[] = "Account\\LoginBackground.nif";
constexpr const char kPropertyFile[] = "Account\\Account.conf";

// Square
//   A named flat square of side size centred at (x, y, z) in the x-z plane (facing the
//   camera).
NiRefPtr<NiTriShape> Square(const char* name, float x, float y, float z, float size) {
    // The corners lie half a side from the centre: size 300 at x = -200 spans -350 to -50.
    const float half = size * 0.5f;
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(6);
    vertices[0] = NiPoint3(x - half, y, z + half);
    vertices[1] = NiPoint3(x - half, y, z - half);
    vertices[2] = NiPoint3(x + half, y, z - half);
    vertices[3] = NiPoint3(x + half, y, z + half);
    // Two triangles share the diagonal from corner 0 to corner 2. Their order makes the face point
    // towards negative y, the side on which the camera is placed; reversing it would turn the
    // square away.
    const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(triangles.get(), order, sizeof(order));
    // release() hands both arrays to the shape data, so they must not be freed here.
    NiRefPtr<NiTriShapeData> data = new NiTriShapeData(4, vertices.release(), nullptr, nullptr,
                                                       nullptr, 0, 0, 2, triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(name);
    return shape;
}

// Holder
//   A named node holding a square of its own name's part.
NiNodePtr Holder(const char* name, float x, float y, float z, float size) {
    NiNodePtr node = new NiNode;
    node->SetName(name);
    // The square is called "Shape" in every holder, so the given name finds the node and not the
    // geometry.
    node->AttachChild(Square("Shape", x, y, z, size));
    return node;
}

} // namespace

NiRefPtr<NiNode> BuildAccountScene() {
    NiNodePtr root = new NiNode;
    root->SetName("LoginBackground");

    NiNodePtr cameraNode = new NiNode;
    cameraNode->SetName("CameraNode");
    NiRefPtr<NiCamera> camera = new NiCamera;
    camera->SetName("Camera01");
    camera->SetTranslate(0.0f, -1000.0f, 0.0f);
    // The view is 1 wide and 0.75 high at distance 1, a 4:3 picture. At distance 1000, which is
    // how far the camera is from y = 0, that covers 1000 by 750 units.
    camera->SetViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false);
    cameraNode->AttachChild(camera);
    root->AttachChild(cameraNode);

    root->AttachChild(Holder("dragon", -200.0f, 0.0f, 100.0f, 300.0f));
    root->AttachChild(Holder("cat", 100.0f, 0.0f, -50.0f, 40.0f));
    root->AttachChild(Holder("Sphere01", 250.0f, 0.0f, -50.0f, 60.0f));
    root->AttachChild(Square("Object05", 0.0f, 50.0f, -100.0f, 800.0f));
    root->AttachChild(Square("Object049", -400.0f, 50.0f, -100.0f, 400.0f));
    root->AttachChild(Square("Object04", 400.0f, 50.0f, -100.0f, 400.0f));

    NiNodePtr cat = Holder("cat_nora", 100.0f, -10.0f, -40.0f, 30.0f);
    NiRefPtr<NiTransformController> controller =
        new NiTransformController(new NiTransformInterpolator(NiQuatTransform()));
    controller->SetLoKeyTime(0.0f);
    controller->SetHiKeyTime(kAccountIntroEnd);
    // CLAMP holds the last pose once kAccountIntroEnd is reached, where a looping controller would
    // start again.
    controller->SetCycleType(NiTimeController::CLAMP);
    controller->SetTarget(cat);
    root->AttachChild(cat);

    NiNodePtr note = new NiNode;
    note->SetName("Note");
    NiRefPtr<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
    // The two cues hang on a node without geometry; their times come from kAccountCueTimes, so the
    // scene follows any change there.
    const NiTextKey cues[2] = {NiTextKey(kAccountCueTimes[0], "sound"),
                               NiTextKey(kAccountCueTimes[1], "music")};
    keys->SetKeys(cues, 2);
    note->AddExtraData("cues", keys);
    root->AttachChild(note);

    root->AttachChild(Holder("logo01", 0.0f, -100.0f, 250.0f, 200.0f));
    root->AttachChild(Holder("logo02", 0.0f, -100.0f, 250.0f, 200.0f));
    // Works out the world transforms from the local ones, so the tree must be complete before this
    // call.
    root->Update(0.0f, true);
    return root;
}

namespace {

std::string Picture(const AccountPicture& picture) {
    return OpaqueTga(2, picture.width, picture.height, [](std::int32_t x, std::int32_t y) {
        // A grey diagonal ramp from 32 to 95 that repeats every 64 steps: x = 70, y = 10 gives 32
        // + 80 % 64 = 48.
        const auto shade = static_cast<std::uint8_t>(32 + (x + y) % 64);
        return UiTextureColour{shade, shade, shade};
    });
}

} // namespace

bool WriteAccountScene(const std::string& clientRoot, NiNode* root, std::string& error) {
    NiObjectStream stream;
    stream.InsertObject(root);
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    if (!stream.Save(bytes, size)) {
        error = std::string("cannot write ") + kSceneFile + ": the scene stream failed";
        return false;
    }
    // The size is passed explicitly because the stream is binary; a string built from the pointer
    // alone would stop at the first zero byte.
    return WriteMenuFile(clientRoot, kSceneFile, std::string(bytes.get(), size), error);
}

bool WriteAccountScreenData(const std::string& clientRoot, std::string& error) {
    NiRefPtr<NiNode> root = BuildAccountScene();
    // The scene goes first and || stops at the first failure, so error keeps the reason of the
    // step that failed.
    if (!WriteAccountScene(clientRoot, root, error) ||
        !WriteMenuFile(clientRoot, kPropertyFile,
                       "; The login screen's object settings: none differ from their defaults.\n",
                       error)) {
        return false;
    }
    for (const AccountPicture& picture : kAccountPictures) {
        if (!WriteMenuFile(clientRoot, std::string("Account\\") + picture.name + ".tga",
                           Picture(picture), error)) {
            // Files written before the failure stay on disk.
            return false;
        }
    }
    return true;
}
