#pragma once

// charview: one character assembled from a client data folder as the client assembles it, for
// looking at the character models and their tables.
//
//   charview DATA --class C --gender G [--face F --hair H --colour K --equip ID,...]
//            [--sequence ID --time T] [--png FILE]
//
// DATA is the client folder. Its tables load as the client's start-up loads them (the table
// steps with the item-name index, the action files and the skill tables), then the base actors
// are preloaded. The character's look takes the class, gender, hair, hair colour and face of an
// appearance block (face F is the "FaceInfo.brn" row), gets the game actor from the model part
// cache, binds its model, puts on face, hair and hair colour, and equips every listed item id.
// The report:
//   actor PATH                 the game actor file, relative to DATA
//   slots N of 24              the attachment slots the bound model has
//   lod levels N               the levels of detail found
//   parts hair A B ... face F equip ID ...
//                              the hair parts and the face in use (their node names) and the
//                              item ids the equipment record holds, "none" for an empty list
// With --sequence the actor plays the sequence of that id (bound from the model part cache when
// the actor does not hold it yet) from time 0, and the character is posed at T seconds of it
// (0 without --time); the report then has the line
//   sequence ID at T           the id played and the time
// With --png the character is drawn once on the headless renderer (the client's shaders of
// DATA, a directional light, the character seen from the front over a plain background), the
// picture is written to FILE and the report ends with
//   pixels COVERED of TOTAL    the pixels that differ from the background

#include <cstdint>
#include <string>
#include <vector>

struct CharViewOptions {
    std::string data;
    std::uint8_t classId = 0;
    std::uint8_t gender = 1;
    std::uint8_t face = 0;
    std::uint8_t hair = 0;
    std::uint8_t colour = 0;
    std::vector<std::uint16_t> equip;
    std::string png;
    // The sequence to pose the character in (0 none) and the time into it, in seconds.
    std::uint32_t sequence = 0;
    float time = 0.0f;
    // The picture's width and height.
    std::uint32_t size = 256;
};

struct CharViewReport {
    std::string actor;
    std::uint32_t slots = 0;
    std::uint32_t lodLevels = 0;
    std::vector<std::string> hairParts;
    std::string face;
    std::vector<std::uint16_t> equipped;
    std::uint32_t sequence = 0;
    float time = 0.0f;
    bool drawn = false;
    std::uint32_t covered = 0;
    std::uint32_t total = 0;
};

// The usage line.
inline constexpr char kCharViewUsage[] =
    "usage: charview DATA --class C --gender G [--face F --hair H --colour K --equip ID,...] "
    "[--sequence ID --time T] [--png FILE]";

// ParseCharViewArguments
//   The options of the arguments after the program name; false with error for a missing
//   folder, class or gender, an unknown option, an option without its value or a value out of
//   range (class 1-25, gender 0 or 1, face, hair and colour 0-255, item ids 0-65534, a sequence
//   id 1-999999999, a time of 0 to 3600 seconds in decimals, --time only with --sequence).
bool ParseCharViewArguments(const std::vector<std::string>& arguments, CharViewOptions& options,
                            std::string& error);

// RunCharView
//   Loads the folder, assembles the character, draws it when a picture is asked for and fills
//   the report; false with error when the tables or the base actors do not load, the actor is
//   missing, the actor has no sequence of the id, the renderer cannot be made or the picture
//   cannot be written. Everything loaded is
//   released before it returns, so it can run again with another folder. The engine must have
//   been started (NiInit).
bool RunCharView(const CharViewOptions& options, CharViewReport& report, std::string& error);

// FormatCharViewReport
//   The report's lines, each ending in a newline.
std::string FormatCharViewReport(const CharViewReport& report);
