#pragma once

class NiNode;
class NiTexturePalette;

// LoadNifAsNode
//   Reads the scene file pcPath (through pkPalette when given) with the texture switch set, so
//   that its textures drop their pixel copies once the renderer has them, and hangs the file's
//   first top-level object, when it is a scene object, under a new node named after the file
//   (base name and extension: "OX_O.nif" in any folder names it "OX_O.nif"). Later top-level
//   objects go with the stream; a first object of another kind leaves the node empty. The new
//   node holds no reference (the caller takes it); null for a null path and when the file
//   cannot be read.
NiNode* LoadNifAsNode(const char* pcPath, NiTexturePalette* pkPalette);
