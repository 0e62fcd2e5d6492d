// Writes the seeds of the effect-model fuzz target:
//   effect_model_seed_writer <folder>
// Each seed is an effect scene file as an artist makes one: keys.nif carries the camera-shake
// ("CamEffNode", with the two-character ids beside the kinds), sound ("AEEffNode") and
// framework ("FuncNode") text keys; trails.nif a two-edge trail "AfterImg000" (with "off" and
// "on" keys) and a centre-line one "AfterImg001", and a third numbered node whose settings are
// refused; arrow.nif a projectile with its mesh and the trail "AfterImg000" it drags.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

struct Key {
    float time;
    const char* text;
};

NiNodePtr Node(const char* name) {
    NiNodePtr node = new NiNode;
    node->SetName(name);
    return node;
}

void AddKeys(NiNode* node, const std::vector<Key>& keys) {
    std::vector<NiTextKey> textKeys;
    for (const Key& key : keys) {
        textKeys.emplace_back(key.time, key.text);
    }
    auto* extra = new NiTextKeyExtraData;
    extra->SetKeys(textKeys.data(), static_cast<std::uint32_t>(textKeys.size()));
    node->AddExtraData("Keys", extra);
}

// A triangle of the size, blended as a trail's plane is.
NiTriShape* Plane(float size) {
    auto* vertices = new NiPoint3[3]{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(size, 0.0f, 0.0f),
                                     NiPoint3(0.0f, size, 0.0f)};
    auto* triangles = new std::uint16_t[3]{0, 1, 2};
    auto* plane = new NiTriShape(
        new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, triangles));
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    plane->AttachPropertyRef(alpha);
    return plane;
}

// A trail node with its plane, its dummies ten units apart and its keys.
NiNodePtr Trail(const char* name, int dummies, const std::vector<Key>& keys) {
    NiNodePtr trail = Node(name);
    trail->AttachChild(Plane(4.0f));
    for (int i = 0; i < dummies; i++) {
        NiNodePtr dummy = Node(i == 0 ? "AftImgDummy0" : "AftImgDummy1");
        dummy->SetTranslate(0.0f, 0.0f, 10.0f * static_cast<float>(i));
        trail->AttachChild(dummy);
    }
    AddKeys(trail, keys);
    return trail;
}

bool Write(const std::string& path, NiNode* root) {
    NiObjectStream stream;
    stream.InsertObject(root);
    if (!stream.Save(path.c_str())) {
        std::fprintf(stderr, "effect_model_seed_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: effect_model_seed_writer <folder>\n");
        return 2;
    }
    NiInit();
    const std::string folder = argv[1];

    NiNodePtr keys = Node("Scene Root");
    NiNodePtr camera = Node("CamEffNode");
    AddKeys(camera, {{0.0f, "MyCamOsc"},
                     {0.0f, "12"},
                     {0.4f, "AllCamOsc"},
                     {0.4f, "07"},
                     {0.8f, "FAllCamOsc"},
                     {0.8f, "3"}});
    NiNodePtr sound = Node("AEEffNode");
    AddKeys(sound, {{0.1f, "AE00001"}, {0.9f, "AE123456"}});
    NiNodePtr func = Node("FuncNode");
    AddKeys(func, {{0.2f, "QldMoveUp"}, {1.5f, "QldMoveDown"}, {1.9f, "Other"}});
    for (NiNode* node :
         {static_cast<NiNode*>(camera), static_cast<NiNode*>(sound), static_cast<NiNode*>(func)}) {
        keys->AttachChild(node);
    }

    NiNodePtr trails = Node("Scene Root");
    trails->AttachChild(
        Trail("AfterImg000", 2, {{0.0f, "Type 0 Width 8.0"}, {0.2f, "off"}, {0.5f, "on"}}));
    trails->AttachChild(Trail("AfterImg001", 1, {{0.0f, "Type 1 ExpandTime 0.5 Width 4.0"}}));
    trails->AttachChild(Trail("AfterImg002", 1, {{0.0f, "Type 1 Colour 3"}}));

    NiNodePtr arrow = Node("Scene Root");
    arrow->AttachChild(Plane(12.0f));
    arrow->AttachChild(Trail("AfterImg000", 2, {{0.0f, "Type 0 Width 8.0"}}));

    const bool written = Write(folder + "/keys.nif", keys) &&
                         Write(folder + "/trails.nif", trails) &&
                         Write(folder + "/arrow.nif", arrow);
    NiShutdown();
    return written ? 0 : 1;
}
