#include "tools/uilayout/UiLayoutWriter.h"

#include <cstring>
#include <memory>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "tools/uilayout/CharCreateLayouts.h"
#include "tools/uilayout/ItemCursorLayout.h"
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/UiDataFile.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

// The texture file each slot's nodes name, relative to the layout's own folder
// ("ResMenu\Game\"): the loader tries the layout's folder with the name's folder after it.
const char* TextureFileOf(std::uint32_t slot) {
    if (const char* login = LoginScreenTextureFile(slot)) {
        return login;
    }
    if (slot == kItemCursorTexture.slot) {
        return "ItemCursor.tga";
    }
    if (slot == kSignUpTexture.slot) {
        return "SignUp.tga";
    }
    if (slot == kFrameBoxTexture.slot) {
        return "..\\Common\\FrameBox.tga";
    }
    if (slot == kCharCreateTexture.slot) {
        return kCharCreateTextureFile;
    }
    if (slot == kMainInterface3Texture.slot) {
        return "Maininterface_3.tga";
    }
    return slot == kSkinTexture.slot ? "..\\..\\Skin\\skin.tga" : "MainInterface.tga";
}

// The size of the slot texture a node lies on.
const UiSlotTexture& TextureOf(std::uint32_t slot) {
    if (const UiSlotTexture* login = FindLoginScreenTexture(slot)) {
        return *login;
    }
    if (slot == kItemCursorTexture.slot) {
        return kItemCursorTexture;
    }
    if (slot == kSignUpTexture.slot) {
        return kSignUpTexture;
    }
    if (slot == kFrameBoxTexture.slot) {
        return kFrameBoxTexture;
    }
    if (slot == kCharCreateTexture.slot) {
        return kCharCreateTexture;
    }
    if (slot == kMainInterface3Texture.slot) {
        return kMainInterface3Texture;
    }
    return slot == kSkinTexture.slot ? kSkinTexture : kMainInterfaceTexture;
}

// NodeShape
//   One quad over the node's rectangle, corners upper-left, lower-left, lower-right,
//   upper-right (triangles 0-1-2 and 0-2-3), its texture coordinates the node's texture part
//   over the texture's size, with a texturing property naming the texture's file.
NiRefPtr<NiTriShape> NodeShape(const UiLayoutNode& node, const char* textureFolder) {
    const UiLayoutRect& r = node.rect;
    const float left = static_cast<float>(r.x);
    const float top = static_cast<float>(r.y);
    const float right = static_cast<float>(r.x + r.width);
    const float bottom = static_cast<float>(r.y + r.height);
    const UiSlotTexture& texture = TextureOf(node.textureSlot);
    const UiLayoutRect& t = node.textureRect;
    const float u0 = static_cast<float>(t.x) / texture.width;
    const float v0 = static_cast<float>(t.y) / texture.height;
    const float u1 = static_cast<float>(t.x + t.width) / texture.width;
    const float v1 = static_cast<float>(t.y + t.height) / texture.height;

    // The shape data takes the arrays over.
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto coordinates = std::make_unique<NiPoint2[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(6);
    vertices[0] = NiPoint3(left, top, 0);
    vertices[1] = NiPoint3(left, bottom, 0);
    vertices[2] = NiPoint3(right, bottom, 0);
    vertices[3] = NiPoint3(right, top, 0);
    coordinates[0] = NiPoint2(u0, v0);
    coordinates[1] = NiPoint2(u0, v1);
    coordinates[2] = NiPoint2(u1, v1);
    coordinates[3] = NiPoint2(u1, v0);
    const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(triangles.get(), order, sizeof(order));
    NiRefPtr<NiTriShapeData> data =
        new NiTriShapeData(4, vertices.release(), nullptr, nullptr, coordinates.release(), 1, 0, 2,
                           triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(node.name);

    NiRefPtr<NiTexturingProperty> texturing = new NiTexturingProperty;
    // The skin's name climbs to the client root already; the sheets lie in textureFolder.
    const std::string textureFile =
        node.textureSlot == kSkinTexture.slot
            ? std::string(TextureFileOf(node.textureSlot))
            : textureFolder + std::string(TextureFileOf(node.textureSlot));
    texturing->SetBaseTexture(NiSourceTexture::Create(
        textureFile.c_str(), NiSourceTexture::GetDefaultFormatPrefs(), false));
    shape->AttachPropertyRef(texturing);
    return shape;
}

// BuildLayout
//   The root node, named rootName, holding every node's shape in table order. Textures are
//   only named: preloading is off meanwhile, so no renderer reads files not yet written.
NiNodePtr BuildLayout(const char* rootName, const UiLayoutNode* nodes, std::size_t count,
                      const char* textureFolder) {
    const bool preload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    NiNodePtr root = new NiNode;
    root->SetName(rootName);
    for (std::size_t i = 0; i < count; i++) {
        root->AttachChild(NodeShape(nodes[i], textureFolder));
    }
    NiSourceTexture::SetUsePreloading(preload);
    root->Update(0.0f, true);
    return root;
}

// SaveLayout
//   The layout's scene file in memory; false when the stream cannot write it.
bool SaveLayout(const char* rootName, const UiLayoutNode* nodes, std::size_t count,
                const char* textureFolder, std::unique_ptr<char[]>& bytes, std::uint32_t& size) {
    NiNodePtr root = BuildLayout(rootName, nodes, count, textureFolder);
    NiObjectStream stream;
    stream.InsertObject(root);
    return stream.Save(bytes, size);
}

} // namespace

const UiLayoutNode* FindUiLayoutNode(const UiLayoutNode* nodes, std::size_t count,
                                     const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < count; i++) {
        if (std::strcmp(nodes[i].name, name) == 0) {
            return &nodes[i];
        }
    }
    return nullptr;
}

bool WriteUiLayout(const std::string& clientRoot, const char* file, const char* rootName,
                   const UiLayoutNode* nodes, std::size_t count, std::string& error) {
    return WriteUiLayoutIn(clientRoot, file, rootName, nodes, count, "", error);
}

bool WriteUiLayoutIn(const std::string& clientRoot, const char* file, const char* rootName,
                     const UiLayoutNode* nodes, std::size_t count, const char* textureFolder,
                     std::string& error) {
    // Saving needs no started engine: the writer runs in programs that never start it.
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    if (!SaveLayout(rootName, nodes, count, textureFolder, bytes, size)) {
        error = std::string("cannot write ") + file + ": the scene stream failed";
        return false;
    }
    return WriteMenuFile(clientRoot, file, std::string(bytes.get(), size), error);
}
