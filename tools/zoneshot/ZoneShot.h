#pragma once

// zoneshot: one map of a client data folder loaded into the world as the client loads it, and
// one frame of it drawn headless.
//
//   zoneshot DATA MAP OUT.png
//
// DATA is the client folder. Its tables load as the client's start-up loads them; the world is
// built for a 320 x 240 screen on the headless renderer with the client's shaders of DATA; the
// map named MAP (its "MapInfo.brn" row by name gives its type) is loaded with its minimap; the
// player's character (without a model) stands on the ground at the row's start point, and the
// orbit camera's frame behind it is drawn into OUT.png. One line is printed:
//   zone MAP loaded: ground G, placed P, animated A, doors D, areas R, loading 37 60 70 85 90 95
// with the ground objects and the placements the load made, the animated objects, the doors
// and the areas it read and the percentages of the loading frames it drew; or
//   zone MAP failed
// when the map has no row or does not load (the reason goes to the error stream).

#include <cstdint>
#include <string>
#include <vector>

struct ZoneShotOptions {
    std::string data;
    std::string map;
    std::string png;
    // The picture's size.
    std::uint32_t width = 320;
    std::uint32_t height = 240;
};

struct ZoneShotReport {
    std::string map;
    bool loaded = false;
    std::uint32_t ground = 0;
    std::uint32_t placed = 0;
    std::uint32_t animated = 0;
    std::uint32_t doors = 0;
    std::uint32_t areas = 0;
    std::vector<std::int32_t> loading;
};

// The usage line.
inline constexpr char kZoneShotUsage[] = "usage: zoneshot DATA MAP OUT.png";

// ParseZoneShotArguments
//   The three arguments after the program name; false with error for another count, an empty
//   one or a map name longer than 12 characters.
bool ParseZoneShotArguments(const std::vector<std::string>& arguments, ZoneShotOptions& options,
                            std::string& error);

// RunZoneShot
//   Loads the folder, builds the world, loads the map and draws its frame into the picture;
//   the report holds what the load left. False with error when the tables do not load, the
//   renderer or the world cannot be made, the map has no row or does not load (report.loaded
//   false), or the picture cannot be drawn or written.
bool RunZoneShot(const ZoneShotOptions& options, ZoneShotReport& report, std::string& error);

// FormatZoneShotReport
//   The line above, with its line feed.
std::string FormatZoneShotReport(const ZoneShotReport& report);
