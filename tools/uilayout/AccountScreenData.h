#pragma once

// The login screen's data in a client folder, under the menu folder: the background scene
// "Account\LoginBackground.nif", the property file "Account\Account.conf" and the four pictures
// "Account\darkround.tga", "age12", "partner" and "publisher".
//
// The scene holds, below its root "LoginBackground": a camera (in "CameraNode") looking down
// the y axis at the origin; the shadow casters "dragon" (a 300-unit square: world bound radius
// above 100), "cat" and "Sphere01" (small squares); the ground pieces "Object05", "Object049"
// and "Object04"; "cat_nora" with a transform controller whose key range ends at
// kAccountIntroEnd; "Note" with two text keys at the cue times; and "logo01", "logo02".

#include <cstdint>
#include <string>

#include "engine/core/object/NiRefPtr.h"

// The cue times of "Note" and the end of the intro controller's key range, in seconds.
inline constexpr float kAccountCueTimes[2] = {0.5f, 2.0f};
inline constexpr float kAccountIntroEnd = 4.0f;

// The pictures' names and sizes.
struct AccountPicture {
    const char* name;
    std::uint16_t width;
    std::uint16_t height;
};
inline constexpr AccountPicture kAccountPictures[] = {
    {"darkround", 64, 64},
    {"age12", 48, 48},
    {"partner", 64, 32},
    {"publisher", 96, 32},
};

// The display texts of the login screen's boxes, with the sample texts the text table
// ("TextData.brn") gives them.
struct AccountScreenText {
    std::uint32_t textId;
    const char* text;
};
inline constexpr AccountScreenText kAccountScreenTexts[] = {
    {1079140696, "The world server cannot be reached."},
    {438249035, "The login failed."},
    {1095702615, "The request could not be completed."},
    {3508414280, "The service is not available now."},
    {3306018066, "The login server cannot be reached."},
    {374499920, "This account was logged in elsewhere."},
    {3490256431, "The connection to the login server was lost."},
    {3541308976, "The connection to the world server was lost."},
    {1044461400, "This client version is no longer accepted. Please update."},
    {675106106, "This world is closed."},
    {696749970, "This world is under inspection."},
    {4031394134, "This world is full."},
    {1752997481, "This world refused the login."},
    {3806589466, "This account cannot enter this world."},
    {54013222, "This world is not open yet."},
};

class NiNode;

// BuildAccountScene
//   The background scene described above, updated at time 0 (a new tree each call).
NiRefPtr<NiNode> BuildAccountScene();

// WriteAccountScene
//   Writes the scene below root as "Account\LoginBackground.nif" under clientRoot + "ResMenu\"
//   and returns true; false with error naming the file that failed.
bool WriteAccountScene(const std::string& clientRoot, NiNode* root, std::string& error);

// WriteAccountScreenData
//   Writes the scene, the property file and the pictures under clientRoot + "ResMenu\" and
//   returns true; false with error naming the file that failed.
bool WriteAccountScreenData(const std::string& clientRoot, std::string& error);
