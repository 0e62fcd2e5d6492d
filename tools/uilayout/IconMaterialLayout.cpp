/*
 * Builds a one-quad scene in memory, saves it through a NiObjectStream and writes the bytes as the
 * icon material's layout file. The alpha property is attached only on request, so the same path
 * yields both forms of the file.
 */
#include "tools/uilayout/IconMaterialLayout.h"

#include <cstring>
#include <memory>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "tools/uilayout/UiDataFile.h"

namespace {

// PlaneShape
//   The 32 x 32 quad "Plane01", corners upper-left, lower-left, lower-right, upper-right
//   (triangles 0-1-2 and 0-2-3), with the material's alpha property when withAlpha is set.
NiRefPtr<NiTriShape> PlaneShape(bool withAlpha) {
    auto vertices = std::make_unique<NiPoint3[]>(4);
    auto coordinates = std::make_unique<NiPoint2[]>(4);
    auto triangles = std::make_unique<std::uint16_t[]>(6);
    // y grows downwards here, so the lower corners have y = 32 and texture row 1, and the picture
    // stands upright when y is drawn from the top.
    vertices[0] = NiPoint3(0, 0, 0);
    vertices[1] = NiPoint3(0, 32, 0);
    vertices[2] = NiPoint3(32, 32, 0);
    vertices[3] = NiPoint3(32, 0, 0);
    coordinates[0] = NiPoint2(0, 0);
    coordinates[1] = NiPoint2(0, 1);
    coordinates[2] = NiPoint2(1, 1);
    coordinates[3] = NiPoint2(1, 0);
    const std::uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(triangles.get(), order, sizeof(order));
    // The shape data takes the arrays over.
    NiRefPtr<NiTriShapeData> data =
        new NiTriShapeData(4, vertices.release(), nullptr, nullptr, coordinates.release(), 1, 0, 2,
                           triangles.release());
    NiRefPtr<NiTriShape> shape = new NiTriShape(data);
    shape->SetName(kIconMaterialNodeName);
    if (withAlpha) {
        // Blending mixes the icon with what lies behind it by the icon's alpha. The test drops
        // faint texels before that: with the reference 8, alpha 8 is rejected and alpha 9 is
        // drawn.
        NiRefPtr<NiAlphaProperty> alpha = new NiAlphaProperty;
        alpha->SetAlphaBlending(true);
        alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        alpha->SetAlphaTesting(true);
        alpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
        alpha->SetTestRef(kIconMaterialTestRef);
        shape->AttachPropertyRef(alpha);
    }
    return shape;
}

} // namespace

bool WriteIconMaterialLayout(const std::string& clientRoot, std::string& error, bool withAlpha) {
    NiNodePtr root = new NiNode;
    root->SetName("IconMaterial");
    root->AttachChild(PlaneShape(withAlpha));
    // Updates the finished tree before it is saved.
    root->Update(0.0f, true);
    NiObjectStream stream;
    stream.InsertObject(root);
    std::unique_ptr<char[]> bytes;
    std::uint32_t size = 0;
    // On failure the error is set here, since WriteMenuFile, which otherwise receives it, is not
    // reached.
    if (!stream.Save(bytes, size)) {
        error =
            std::string("cannot write ") + kIconMaterialLayoutFile + ": the scene stream failed";
        return false;
    }
    return WriteMenuFile(clientRoot, kIconMaterialLayoutFile, std::string(bytes.get(), size),
                         error);
}
