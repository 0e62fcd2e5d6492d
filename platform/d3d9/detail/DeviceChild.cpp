/*
 * Keeps an internal reference on the device for the child's whole life, while HandOutDevice gives
 * callers an ordinary reference they must release.
 */
#include "platform/d3d9/detail/DeviceChild.h"

#include "platform/d3d9/detail/DeviceImpl.h"

namespace d3d9 {

DeviceChild::DeviceChild(Device* device) : m_device(device) {
    m_device->AddInternalRef();
}

DeviceChild::~DeviceChild() {
    m_device->ReleaseInternalRef();
}

HRESULT DeviceChild::HandOutDevice(IDirect3DDevice9** ppDevice) const {
    if (ppDevice == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_device->AddRef();
    *ppDevice = m_device;
    return D3D_OK;
}

} // namespace d3d9
