#pragma once

class NiAVObject;
class NiCamera;
class NiFrustumPlaneSet;
class NiVisibleArray;

// The engine's one-call scene drawing and its two steps. They draw through the global renderer
// and do nothing without one.

// NiDrawScene
//   Culls pkScene with pkCamera into pkTarget (the culler's own visible array when null) and
//   draws what is visible. Nothing happens without a renderer, a camera, a scene or an array;
//   otherwise the renderer takes the camera, the array is emptied (its storage stays) and
//   refilled by the culler, then drawn with NiDrawVisibleArray.
void NiDrawScene(NiCamera* pkCamera, NiAVObject* pkScene, NiFrustumPlaneSet& kCuller,
                 NiVisibleArray* pkTarget = nullptr);

// NiDrawVisibleArray
//   Draws an array already culled for pkCamera: with the renderer's accumulator between its
//   BeginAccumulation and EndAccumulation (held by a reference meanwhile), else at once.
//   Nothing without a renderer or a camera.
void NiDrawVisibleArray(NiCamera* pkCamera, NiVisibleArray& kArray);

// NiDrawVisibleObjects
//   Hands kArray to the renderer's accumulator, or without one draws each geometry at once in
//   index order.
void NiDrawVisibleObjects(NiVisibleArray& kArray);
