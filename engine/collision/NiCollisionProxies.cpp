/*
 * Adds wireframes of collision volumes to a scene graph for display. Each call deals with one
 * object and then calls itself for the children if the object is a node. The volume is either the
 * one in the collision data or one built from a shape's vertices just for making the mesh.
 */
#include "engine/collision/NiCollisionProxies.h"

#include <cmath>
#include <memory>

#include "engine/collision/NiBVWireframe.h"
#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/NiNode.h"

void NiBuildCollisionProxies(NiAVObject* pkObject, const float* afColor, float fValue,
                             const char* pcName, bool bFromVertices) {
    if (!pkObject) {
        return;
    }
    NiCollisionData* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);

    // An object that has a model volume but is not a node gets no mesh, and since this branch is
    // taken, none is built from its vertices either.
    if (pkData && pkData->GetModelVolume()) {
        if (pkNode) {
            NiRefPtr<NiNode> spMesh =
                NiCreateCollisionWireMesh(pkData->GetModelVolume(), afColor, fValue, pkObject);
            if (spMesh) {
                spMesh->SetName(pcName);
                pkNode->AttachChild(spMesh, false);
            }
        }
    } else if (bFromVertices && pkData &&
               (pkData->GetCollisionMode() == NiCollisionData::USE_OBB ||
                pkData->GetCollisionMode() == NiCollisionData::USE_TRI)) {
        NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkObject);
        // Owns the built volume and deletes it on return, once the mesh has been made from it.
        std::unique_ptr<NiBoundingVolume> spVolume;
        if (pkShape) {
            spVolume.reset(NiCreateBoundingVolumeFromPoints(pkShape->GetVertexCount(),
                                                            pkShape->GetVertices()));
        }
        if (spVolume) {
            NiRefPtr<NiNode> spMesh =
                NiCreateCollisionWireMesh(spVolume.get(), afColor, fValue, pkShape);
            // A shape cannot hold children, so the mesh becomes its sibling and has to carry a
            // copy of its local transform.
            NiNode* pkParent = pkShape->GetParent();
            if (spMesh && pkParent) {
                spMesh->SetName(pcName);
                pkParent->AttachChild(spMesh, false);
                spMesh->SetTranslate(pkShape->GetTranslate());
                spMesh->SetRotate(pkShape->GetRotate());
                // The sign of a mirrored shape's scale is dropped: -2 becomes 2.
                spMesh->SetScale(std::fabs(pkShape->GetScale()));
            }
            return;
        }
    }

    // A node with one such shape grows to two children during the loop; the second pass visits the
    // new mesh, which adds nothing, and the loop ends.
    if (pkNode) {
        // The count is read each time: a mesh attached here is walked too (it has no volume).
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            NiAVObject* pkChild = pkNode->GetAt(ui);
            if (pkChild) {
                NiBuildCollisionProxies(pkChild, afColor, fValue, pcName, bFromVertices);
            }
        }
    }
}
