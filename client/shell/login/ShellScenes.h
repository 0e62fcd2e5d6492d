#pragma once

// What the shell screens' scenes share: the two lights over the character root of character
// select, character creation and the hair shop, and finding a named node of a loaded scene.

class NiAVObject;
class NiNode;

// The ambient grey of character creation's and the hair shop's lights.
constexpr float kCreationAmbientGrey = 0.58f;

// AttachCharacterLights
//   Attaches an ambient light (dimmer 1, ambient fAmbientGrey grey, diffuse white, specular
//   black) and a directional light (dimmer 1, ambient black, diffuse white, specular black),
//   both switched on and affecting pkCharRoot, under pkCharRoot.
void AttachCharacterLights(NiNode* pkCharRoot, float fAmbientGrey);

// FindSceneNode
//   The node of that name at or under pkRoot; null when pkRoot is null, or the name is missing
//   or names an object that is not a node.
NiNode* FindSceneNode(NiAVObject* pkRoot, const char* pcName);
