#pragma once

// The hair shop's scene in a client folder, under "ResMenu\shop\": "HairShopBack.nif" (a top node
// holding a camera "Camera01" under "CameraRoot", the preview's stand "Avatar01" on the ground
// "Object33", a square the blob shadow falls on, and "Avatar_Face" out of the camera's view) and
// the property file "shop.conf".

#include <string>

#include "engine/core/math/NiPoint3.h"

// Where the sample scene puts things (world space): the camera, the point it looks at, the
// preview's stand, the face stand and the ground's half size around the stand.
inline const NiPoint3 kHairShopCameraPosition(0.0f, -300.0f, 80.0f);
inline const NiPoint3 kHairShopCameraTarget(0.0f, 0.0f, 60.0f);
inline const NiPoint3 kHairShopAvatarPosition(0.0f, 0.0f, 0.0f);
inline const NiPoint3 kHairShopFacePosition(0.0f, -1000.0f, 0.0f);
inline constexpr float kHairShopGroundHalfSize = 150.0f;

// WriteHairShopScene
//   Writes the scene file and the property file into clientRoot; true when both are written,
//   false with the first failure's error.
bool WriteHairShopScene(const std::string& clientRoot, std::string& error);
