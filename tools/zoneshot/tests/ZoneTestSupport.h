#pragma once

// What the tests on the sample zone share: the sample data folder written into a temporary
// folder with a zone session opened on it and the sample map loaded, the ground under a point,
// a monster of the sample placed on the ground, one frame of the game's clock and a frame drawn
// into an RGBA image (the world alone, or the world with something drawn after it in the same
// frame: the damage numbers, the head-up text).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math/NiPoint3.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/TempFolder.h"
#include "tools/zoneshot/ZoneSession.h"

class Char;

namespace zonetest {

// The size of the sessions' frames.
constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

// The sample data folder in a temporary folder and a zone session of kWidth x kHeight on it;
// the session goes before the folder.
class SampleZone {
public:
    // SampleZone
    //   With uiDevicelessRate not 0, the sound layer opens on the deviceless output at that
    //   rate (where what plays can be read back) while the zone lives; the device after it.
    explicit SampleZone(std::uint32_t uiDevicelessRate = 0);

    // Open
    //   The engine started, the sample data written into the folder, the session made on it
    //   and opened; kBeforeOpen, when given, runs between the session's making (the folder's
    //   paths are the client's then) and its opening. False with error at the first step
    //   that fails.
    bool Open(std::string& rkError, const std::function<bool()>& kBeforeOpen = {});

    // LoadMap
    //   The player's character, made already, set at the sample map's start point facing
    //   north, and the sample map loaded into the world; false with error when it does not
    //   load.
    bool LoadMap(std::string& rkError);

    const TempFolder& Folder() const { return m_kFolder; }
    ZoneSession& Session() const { return *m_spSession; }

private:
    // The sound layer's output while the zone lives; first, so that it goes last.
    class SoundOutput {
    public:
        explicit SoundOutput(std::uint32_t uiDevicelessRate);
        ~SoundOutput();

        SoundOutput(const SoundOutput&) = delete;
        SoundOutput& operator=(const SoundOutput&) = delete;

    private:
        bool m_bDeviceless;
    };

    SoundOutput m_kOutput;
    TempFolder m_kFolder;
    std::unique_ptr<ZoneSession> m_spSession;
};

// Ground
//   The world's ground under (x, y); a failure is added where there is none.
NiPoint3 Ground(float x, float y);

// PlaceMob
//   A monster of the sample id made from its brief at (x, y), its model built, standing on the
//   ground there facing kFacing; null (and a failure added) when it is not made.
Char* PlaceMob(std::uint16_t usHandle, float x, float y,
               const NiPoint3& kFacing = NiPoint3(0.0f, -1.0f, 0.0f));

// StepWorld
//   The game clock's frame at fTime: the time published, the characters' step and the
//   world's (which steps the effect manager).
void StepWorld(float fTime);

// DrawWorld
//   The frame drawn as ZoneSession draws it (World::Render alone) into rkImage.
void DrawWorld(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage);

// DrawWorldAnd
//   World::Render and then kAfterWorld inside one frame over the world's background, the back
//   buffer read back into rkImage and the frame shown.
void DrawWorldAnd(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage,
                  const std::function<void()>& kAfterWorld);

// DrawWorldAndNumbers
//   DrawWorldAnd with the damage numbers after the world.
void DrawWorldAndNumbers(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage);

} // namespace zonetest
