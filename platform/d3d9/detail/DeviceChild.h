#pragma once

// What every object a device makes shares: a link to the device that keeps the device's
// memory alive (not its user count, so releasing the device still shuts it down), and the
// reference count with which COM objects own themselves.

#include "platform/d3d9/Device9.h"
#include "platform/d3d9/detail/ComObject.h"

namespace d3d9 {

class Device;

class DeviceChild {
public:
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    // OwnerDevice
    //   The device that made the object; never null.
    Device* OwnerDevice() const { return m_device; }

protected:
    // DeviceChild, ~DeviceChild
    //   Take and give back the inner count on the device.
    explicit DeviceChild(Device* device);
    ~DeviceChild();

    // HandOutDevice
    //   The device with a new user reference in *ppDevice; INVALIDCALL for a null out.
    HRESULT HandOutDevice(IDirect3DDevice9** ppDevice) const;

    Device* m_device;
};

} // namespace d3d9
