#pragma once

class NiAVObject;

// NiBuildCollisionProxies
//   Walks the subtree of pkObject and hangs a wireframe of each collision volume into it: a
//   node whose collision data has a model volume gets the volume's mesh as a child; with
//   bFromVertices, a triangle shape whose collision data tests boxes or triangles (USE_OBB,
//   USE_TRI) gets a mesh of a volume built from its vertices beside it under its parent, with
//   its local translation and rotation and the absolute value of its scale. afColor and fValue
//   go to NiCreateCollisionWireMesh unchanged; every mesh is named pcName. Nothing is removed:
//   a second walk adds a second mesh.
void NiBuildCollisionProxies(NiAVObject* pkObject, const float* afColor, float fValue,
                             const char* pcName, bool bFromVertices);
