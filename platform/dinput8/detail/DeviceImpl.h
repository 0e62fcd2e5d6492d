#pragma once

// The layer's device object: one of the system keyboard, the system mouse or a game
// controller, with its own data format, cooperative level, acquisition, event buffer and
// action map. The input hub hands it each change of its device.

#include <array>
#include <vector>

#include "platform/dinput8/DInput8.h"
#include "platform/dinput8/detail/PadLayout.h"

namespace dinput8 {

enum class DeviceKind { Keyboard, Mouse, Pad };

class DeviceImpl final : public IDirectInputDevice8A {
public:
    // DeviceImpl
    //   A new object (one reference) for the keyboard, the mouse or the controller padId.
    DeviceImpl(DeviceKind kind, int padId);

    DeviceImpl(const DeviceImpl&) = delete;
    DeviceImpl& operator=(const DeviceImpl&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT Poll() override;
    HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) override;
    HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod, DWORD* pdwInOut,
                          DWORD dwFlags) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                        DWORD dwFlags) override;
    HRESULT BuildActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) override;
    HRESULT SetActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) override;

    // Kind, PadId, Instance
    //   The device this object reads, and its instance GUID.
    DeviceKind Kind() const { return m_kind; }
    int PadId() const { return m_padId; }
    GUID Instance() const;

    // OnKey, OnMouseAxis, OnMouseButton, OnPadObject
    //   A change of the device, buffered while acquired (the mouse also sums its motion).
    void OnKey(BYTE dik, bool down, DWORD time, DWORD sequence);
    void OnMouseAxis(DWORD offset, LONG delta, DWORD time, DWORD sequence);
    void OnMouseButton(unsigned button, bool down, DWORD time, DWORD sequence);
    void OnPadObject(std::size_t object, DWORD time, DWORD sequence);

    // OnFocusLost, OnAcquisitionTaken, OnUnplugged
    //   The window lost the focus (foreground objects are lost), every acquisition was taken,
    //   the controller went away.
    void OnFocusLost();
    void OnAcquisitionTaken();
    void OnUnplugged();

private:
    ~DeviceImpl() override;

    // ReadyToRead
    //   DI_OK when the object may be read; DIERR_UNPLUGGED, DIERR_INPUTLOST or
    //   DIERR_NOTACQUIRED otherwise.
    HRESULT ReadyToRead() const;

    // Push
    //   Buffers an event while acquired; a full buffer drops it and marks the overflow.
    void Push(DWORD offset, DWORD data, DWORD time, DWORD sequence, UINT_PTR appData);

    // PadValue
    //   An object's value as the action map reports it: the axis scaled to the action
    //   format's range after the dead zone, 0x80 or 0 for a button, the POV angle.
    DWORD PadValue(std::size_t object) const;

    // ResizeBuffer
    //   Keeps room for size events, dropping those buffered.
    void ResizeBuffer(DWORD size);

    ULONG m_refs = 1;
    DeviceKind m_kind;
    int m_padId;
    bool m_formatSet = false;
    bool m_acquired = false;
    bool m_lost = false;
    DWORD m_cooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    DWORD m_deadZone = 0;
    LONG m_sums[3] = {0, 0, 0};

    std::vector<DIDEVICEOBJECTDATA> m_buffer; // a ring of m_buffer.size() records
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    bool m_overflow = false;

    // The action map set: each action's object (-1 unmapped) and application data, each
    // object's action (-1 none), the last value buffered for each object.
    bool m_mapped = false;
    DWORD m_dataSize = 0;
    LONG m_axisMin = 0;
    LONG m_axisMax = 0;
    std::vector<int> m_actionObject;
    std::vector<UINT_PTR> m_actionAppData;
    std::array<int, kPadObjectCount> m_objectAction{};
    std::array<DWORD, kPadObjectCount> m_lastValue{};
};

// AsDevice
//   The layer's object behind a device interface; null for null.
DeviceImpl* AsDevice(IDirectInputDevice8A* device);

// FillPadInstance, FillSystemInstance
//   The DIDEVICEINSTANCEA of a controller, or of the keyboard or the mouse.
void FillPadInstance(int padId, DIDEVICEINSTANCEA& out);
void FillSystemInstance(DeviceKind kind, DIDEVICEINSTANCEA& out);

} // namespace dinput8
