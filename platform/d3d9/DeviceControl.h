#pragma once

// What a test may do to a device and read from it beyond Direct3D: lose it, allow its reset,
// read its draw log once switched on (and choose which states each draw record keeps), count its
// live default-pool resources, presents and resets, and see the hardware cursor.

#include <vector>

#include "platform/d3d9/DrawLog.h"

namespace d3d9 {

enum class DeviceCondition {
    Operational, // TestCooperativeLevel answers D3D_OK
    Lost,        // D3DERR_DEVICELOST: Reset is refused
    NotReset,    // D3DERR_DEVICENOTRESET: Reset may be tried
};

struct CursorState {
    UINT HotSpotX = 0;
    UINT HotSpotY = 0;
    UINT Width = 0; // 0 until SetCursorProperties
    UINT Height = 0;
    std::vector<DWORD> Pixels; // A8R8G8B8, row by row
    int X = 0;
    int Y = 0;
    bool Visible = false;
};

class DeviceControl {
public:
    // LoseDevice, AllowReset
    //   Lose the device as a lost focus or a mode change would (from any condition), and let
    //   a lost device be reset (nothing unless it is lost).
    virtual void LoseDevice() = 0;
    virtual void AllowReset() = 0;

    // Condition
    //   The device's condition now.
    virtual DeviceCondition Condition() const = 0;

    // SetDrawLogEnabled, IsDrawLogEnabled
    //   Switches the draw log on or off (off when the device is made: draws then keep nothing);
    //   whether it is on.
    virtual void SetDrawLogEnabled(bool enabled) = 0;
    virtual bool IsDrawLogEnabled() const = 0;

    // Draws, ClearDraws
    //   The draws accepted while the log was on, in order, and forgetting them.
    virtual const std::vector<DrawRecord>& Draws() const = 0;
    virtual void ClearDraws() = 0;

    // WatchRenderState, WatchTextureStageState, WatchSamplerState, WatchTexture,
    // WatchTransform
    //   Keep that value in every later draw record (once each; watching twice changes nothing).
    virtual void WatchRenderState(D3DRENDERSTATETYPE state) = 0;
    virtual void WatchTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) = 0;
    virtual void WatchSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) = 0;
    virtual void WatchTexture(DWORD sampler) = 0;
    virtual void WatchTransform(D3DTRANSFORMSTATETYPE state) = 0;

    // LiveDefaultPoolResources
    //   The default-pool resources and additional swap chains alive now (those Reset waits
    //   for); the device's own back buffers and depth buffer are not counted.
    virtual UINT LiveDefaultPoolResources() const = 0;

    // PresentCount, ResetCount
    //   Presents shown and resets that succeeded since creation.
    virtual UINT PresentCount() const = 0;
    virtual UINT ResetCount() const = 0;

    // Cursor
    //   The hardware cursor as the device was last told.
    virtual CursorState Cursor() const = 0;

protected:
    DeviceControl() = default;
    DeviceControl(const DeviceControl&) = default;
    DeviceControl& operator=(const DeviceControl&) = default;
    ~DeviceControl() = default;
};

// ControlOf
//   The test hooks of a device of this layer; null for null.
DeviceControl* ControlOf(IDirect3DDevice9* device);

// NewestDevice
//   The most recently created device still referenced by its users (no reference is added);
//   null when there is none.
IDirect3DDevice9* NewestDevice();

} // namespace d3d9
