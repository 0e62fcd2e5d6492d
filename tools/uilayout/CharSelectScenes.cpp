/*
 * Builds three small scene graphs in memory and writes each, with a property file, into the client
 * folder. WriteCharSelectScenes drives the work: a Build function returns a finished root node,
 * WriteScene turns it into bytes through an object stream, and WriteMenuFile stores them. Stand,
 * wander and approach positions come from the three CharSelect functions, so callers outside can
 * compute the same points that the scene holds. Every builder updates its root last, once the
 * whole tree is attached.
 */
#include "tools/uilayout/CharSelectScenes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

// Panel
//   A named rectangle in the plane y = 0 of the node, x from -fHalfWidth to fHalfWidth and z
//   from fBottom to fTop, with both windings so that it is hit and drawn from either side.
NiRefPtr<NiTriShape> Panel(const char* pcName, float fHalfWidth, float fBottom, float fTop) {
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(12);
    vertices[0] = NiPoint3(-fHalfWidth, 0.0f, fTop);
    vertices[1] = NiPoint3(-fHalfWidth, 0.0f, fBottom);
    vertices[2] = NiPoint3(fHalfWidth, 0.0f, fBottom);
    vertices[3] = NiPoint3(fHalfWidth, 0.0f, fTop);
    // The first two triangles face -y, the side the camera looks from; the last two are the same
    // triangles with their winding reversed.
    const std::uint16_t order[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    std::memcpy(triangles.get(), order, sizeof(order));
    // The counts must match the buffers: 4 vertices, and 4 triangles of three indices each.
    // release() gives both arrays away, so they have to be filled before this point.
    NiRefPtr<NiTriShapeData> data = new NiTriShapeData(4, vertices.release(), nullptr, nullptr,
                                                       nullptr, 0, 0, 4, triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(pcName);
    return shape;
}

// GiveStandVolume
//   The stand's box collision volume, which the character picker tests: the panel's extent
//   and a little depth, tested alone.
void GiveStandVolume(NiAVObject* pkStand) {
    NiCollisionData* pkData = new NiCollisionData(pkStand); // owned by the stand
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    // Half extents first, then the centre: 40, 5 and 60 around z = 60 give a box from z 0 to 120
    // and y -5 to 5, which encloses the panel.
    pkData->SetModelVolume(new NiBoxBV(NiPoint3(kStandHalfWidth, 5.0f, kStandHeight / 2.0f),
                                       NiPoint3(0.0f, 0.0f, kStandHeight / 2.0f), NiPoint3::UNIT_X,
                                       NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
}

// Named
//   A node named prefix + index at the position.
NiNodePtr Named(const char* pcPrefix, unsigned int uiIndex, const NiPoint3& kPosition) {
    char acName[32];
    std::snprintf(acName, sizeof(acName), "%s%u", pcPrefix, uiIndex);
    NiNodePtr node = new NiNode;
    node->SetName(acName);
    node->SetTranslate(kPosition);
    return node;
}

NiNodePtr BuildSelectBack() {
    NiNodePtr root = new NiNode;
    root->SetName("selectBack");

    NiNodePtr cameraNode = new NiNode;
    cameraNode->SetName("CameraRoot");
    NiRefPtr<NiCamera> camera = new NiCamera;
    camera->SetName("Camera01");
    camera->SetTranslate(kCharSelectCameraPosition);
    // The window is 1.0 wide and 0.75 high, a 4:3 view; the last argument keeps the projection in
    // perspective.
    camera->SetViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false);
    // The turn is computed from the world position.
    camera->Update(0.0f);
    camera->LookAtWorldPoint(kCharSelectCameraTarget, NiPoint3(0.0f, 0.0f, 1.0f));
    // The parent has no transform of its own, so the aim worked out before attaching still holds
    // afterwards.
    cameraNode->AttachChild(camera);
    root->AttachChild(cameraNode);

    for (unsigned int slot = 0; slot < 5; slot++) {
        NiNodePtr avatar = Named("Avatar", slot, CharSelectStandPosition(slot));
        char acName[16];
        std::snprintf(acName, sizeof(acName), "Stand%u", slot);
        NiRefPtr<NiTriShape> stand = Panel(acName, kStandHalfWidth, 0.0f, kStandHeight);
        GiveStandVolume(stand);
        // The stand stays at its parent's origin, so the position on the avatar node moves the
        // panel and its box together.
        avatar->AttachChild(stand);
        root->AttachChild(avatar);
        // Attached to the root and not to the avatar node, since the approach point is already a
        // scene position and would otherwise be offset twice.
        root->AttachChild(Named("AvataMove", slot, CharSelectApproachPoint(slot)));
    }
    for (unsigned int point = 0; point < 4; point++) {
        root->AttachChild(Named("RandomMove", point, CharSelectWanderPoint(point)));
    }
    root->Update(0.0f, true);
    return root;
}

NiNodePtr BuildGlows() {
    NiNodePtr root = new NiNode;
    root->SetName("CharacterGlowall");
    for (unsigned int slot = 0; slot < 4; slot++) {
        // All four glows sit at the origin; only their names tell them apart.
        NiNodePtr glow = Named("Avatar", slot, NiPoint3(0.0f, 0.0f, 0.0f));
        glow->AttachChild(Panel("Glow", kStandHalfWidth, 0.0f, 4.0f));
        root->AttachChild(glow);
    }
    root->Update(0.0f, true);
    return root;
}

NiNodePtr BuildFairy() {
    NiNodePtr root = new NiNode;
    root->SetName("fairy");
    root->AttachChild(Panel("Wings", 4.0f, -4.0f, 4.0f));
    root->Update(0.0f, true);
    return root;
}

bool WriteScene(const std::string& clientRoot, const char* file, NiNode* root, std::string& error) {
    NiObjectStream stream;
    stream.InsertObject(root);
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    if (!stream.Save(bytes, size)) {
        error = std::string("cannot write ") + file + ": the scene stream failed";
        return false;
    }
    // The size is passed explicitly because the stream is binary and a zero byte would end a plain
    // C string early.
    return WriteMenuFile(clientRoot, file, std::string(bytes.get(), size), error);
}

// The property file: nothing registered on this screen has settings of its own yet.
constexpr const char kPropertyFile[] = "; Character select: settings of the screen's objects,\n"
                                       "; one [name] section per registered object.\n";

} // namespace

NiPoint3 CharSelectStandPosition(unsigned int uiSlot) {
    // The cast comes before the subtraction, as unsigned 0 - 2 would wrap. Slots 0 to 4 give x =
    // -200, -100, 0, 100 and 200.
    return NiPoint3((static_cast<float>(uiSlot) - 2.0f) * kStandSpacing, 0.0f, 0.0f);
}

NiPoint3 CharSelectWanderPoint(unsigned int uiIndex) {
    // Even indices go left and odd ones right; the first pair is higher. Point 1 is (150, -100,
    // 180) and point 2 is (-150, -100, 140).
    const float x = (uiIndex % 2 == 0) ? -150.0f : 150.0f;
    const float z = (uiIndex < 2) ? 180.0f : 140.0f;
    return NiPoint3(x, -100.0f, z);
}

NiPoint3 CharSelectApproachPoint(unsigned int uiSlot) {
    // In front of the stand towards the camera and 20 above its top: slot 3 gives (100, -60, 140).
    NiPoint3 point = CharSelectStandPosition(uiSlot);
    point.y = -60.0f;
    point.z = kStandHeight + 20.0f;
    return point;
}

bool WriteCharSelectScenes(const std::string& clientRoot, std::string& error) {
    // Each && stops at the first failure, so later scenes are not even built and files already
    // written stay. The temporary root lives until its WriteScene call has returned.
    return WriteScene(clientRoot, "CharSelect\\selectBack.nif", BuildSelectBack(), error) &&
           WriteScene(clientRoot, "CharSelect\\CharacterGlowall.nif", BuildGlows(), error) &&
           WriteScene(clientRoot, "CharSelect\\fairy.nif", BuildFairy(), error) &&
           WriteMenuFile(clientRoot, "CharSelect\\charselect.conf", kPropertyFile, error);
}
