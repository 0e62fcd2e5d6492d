#pragma once

// DirectInput 8 for the client: the DirectInput object that lists and makes devices, and the
// device (system keyboard, system mouse, game controllers) with its data format, cooperative
// level, properties, acquisition, immediate state, buffered events and action maps. The state
// comes from the SDL events that the window layer's pump hands on (InputEventSink.h), or from
// the scripted sources of InputScript.h in tests.

#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/DInput8Types.h"

inline constexpr IID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
inline constexpr IID IID_IDirectInputDevice8A = {
    0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};

class IDirectInputDevice8A : public IUnknown {
public:
    // SetDataFormat
    //   Chooses the layout of GetDeviceState and the offsets of buffered events: c_dfDIKeyboard
    //   for the keyboard, c_dfDIMouse2 for the mouse (or a format of the same shape).
    //   DIERR_ACQUIRED while acquired; DIERR_INVALIDPARAM for a null or other format (game
    //   controllers take their format from SetActionMap).
    virtual HRESULT SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;

    // SetCooperativeLevel
    //   Exactly one of DISCL_EXCLUSIVE and DISCL_NONEXCLUSIVE and one of DISCL_FOREGROUND and
    //   DISCL_BACKGROUND (DISCL_NOWINKEY allowed). A foreground device loses its acquisition
    //   when the window loses the focus. DIERR_INVALIDPARAM for other flags or a foreground
    //   level without a window, DIERR_UNSUPPORTED for an exclusive background keyboard,
    //   DIERR_ACQUIRED while acquired.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;

    // SetProperty
    //   DIPROP_BUFFERSIZE (records kept for GetDeviceData; 0 keeps none) and, for game
    //   controllers, DIPROP_DEADZONE (0 to 10000 of each axis's range around its centre), both
    //   for the whole device (DIPH_DEVICE) in a DIPROPDWORD. DIERR_INVALIDPARAM for bad headers
    //   or values, DIERR_UNSUPPORTED for another property or object, DIERR_ACQUIRED for the
    //   buffer size while acquired.
    virtual HRESULT SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph) = 0;

    // Acquire
    //   DI_OK, or S_FALSE when already acquired. DIERR_INVALIDPARAM without a data format,
    //   DIERR_OTHERAPPHASPRIO for a foreground device while the window has no focus,
    //   DIERR_UNPLUGGED for a game controller that was unplugged. Acquiring empties the buffer.
    virtual HRESULT Acquire() = 0;

    // Unacquire
    //   DI_OK; DI_NOEFFECT when the device was not acquired.
    virtual HRESULT Unacquire() = 0;

    // Poll
    //   DI_OK for a game controller, DI_NOEFFECT for the keyboard and the mouse (they need no
    //   polling); DIERR_NOTACQUIRED, DIERR_INPUTLOST after a lost acquisition, DIERR_UNPLUGGED.
    virtual HRESULT Poll() = 0;

    // GetDeviceState
    //   The device's state in its data format: 256 key bytes (0x80 down), a DIMOUSESTATE2 with
    //   the motion since the last call, or one DWORD per action of a controller's action map
    //   (axis value, 0x80 for a held button, POV angle in hundredths of a degree or
    //   0xFFFFFFFF). DIERR_INVALIDPARAM for a size other than the format's or a null buffer,
    //   DIERR_NOTACQUIRED, DIERR_INPUTLOST, DIERR_UNPLUGGED.
    virtual HRESULT GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;

    // GetDeviceData
    //   Moves up to *pdwInOut buffered events, oldest first, into rgdod (cbObjectData must be
    //   sizeof(DIDEVICEOBJECTDATA)) and stores how many; with DIGDD_PEEK they stay buffered. A
    //   null rgdod drops that many events (INFINITE: all) and counts them. DI_BUFFEROVERFLOW
    //   when events were lost since the last call because the buffer was full (the oldest
    //   are kept). DIERR_NOTBUFFERED with a buffer size of 0, DIERR_INVALIDPARAM,
    //   DIERR_NOTACQUIRED, DIERR_INPUTLOST, DIERR_UNPLUGGED.
    virtual HRESULT GetDeviceData(DWORD cbObjectData, LPDIDEVICEOBJECTDATA rgdod, DWORD* pdwInOut,
                                  DWORD dwFlags) = 0;

    // EnumObjects
    //   Calls back for each object of the types asked for (DIDFT_ALL, or DIDFT_AXIS,
    //   DIDFT_BUTTON, DIDFT_POV bits) until the callback answers DIENUM_STOP: keys, the
    //   mouse's axes and buttons, a controller's axes, slider, buttons and POV.
    //   DIERR_INVALIDPARAM without a callback.
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA lpCallback, LPVOID pvRef,
                                DWORD dwFlags) = 0;

    // BuildActionMap
    //   Maps each action of the format that this device serves onto one of its objects
    //   (guidInstance, dwObjID, dwHow = DIAH_DEFAULT); the others become DIAH_UNMAPPED.
    //   Application-requested mappings stay. DI_NOEFFECT when no action was mapped,
    //   DIERR_INVALIDPARAM for a bad format.
    virtual HRESULT BuildActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName,
                                   DWORD dwFlags) = 0;

    // SetActionMap
    //   Takes the actions mapped to this device as its data format: one DWORD per action in
    //   the state, buffered events at offset 4 x action index with the action's uAppData, the
    //   axes scaled to lAxisMin..lAxisMax, the buffer size from dwBufferSize.
    //   DIERR_ACQUIRED while acquired, DIERR_INVALIDPARAM for a bad format or an object this
    //   device lacks.
    virtual HRESULT SetActionMap(LPDIACTIONFORMATA lpdiaf, LPCSTR lpszUserName, DWORD dwFlags) = 0;

protected:
    IDirectInputDevice8A() = default;
    ~IDirectInputDevice8A() override = default;
};

class IDirectInput8A : public IUnknown {
public:
    // CreateDevice
    //   A new device object for GUID_SysKeyboard, GUID_SysMouse or an attached game
    //   controller's instance. DIERR_DEVICENOTREG for another (or an unplugged) device,
    //   DIERR_INVALIDPARAM for a null out, DIERR_NOAGGREGATION with an outer object.
    virtual HRESULT CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                 LPUNKNOWN pUnkOuter) = 0;

    // EnumDevices
    //   Calls back for each device of the class (DI8DEVCLASS_ALL, _POINTER, _KEYBOARD,
    //   _GAMECTRL) or device type: the mouse, the keyboard, then the game controllers
    //   (unplugged ones too unless DIEDFL_ATTACHEDONLY). DIERR_INVALIDPARAM without a callback.
    virtual HRESULT EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback, LPVOID pvRef,
                                DWORD dwFlags) = 0;

    // EnumDevicesBySemantics
    //   Calls back with a new device object (released after the callback; AddRef keeps it)
    //   for the keyboard, the mouse and each attached controller, with DIEDBS_MAPPEDPRI1 for
    //   a controller that serves actions of the format and the count of devices still to
    //   come. DIERR_INVALIDPARAM for a bad format or no callback.
    virtual HRESULT EnumDevicesBySemantics(LPCSTR ptszUserName, LPDIACTIONFORMATA lpdiActionFormat,
                                           LPDIENUMDEVICESBYSEMANTICSCBA lpCallback, LPVOID pvRef,
                                           DWORD dwFlags) = 0;

    // ConfigureDevices
    //   There is no configuration screen here: DI_OK, and nothing changes.
    virtual HRESULT ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK lpdiCallback,
                                     LPDICONFIGUREDEVICESPARAMSA lpdiCDParams, DWORD dwFlags,
                                     LPVOID pvRefData) = 0;

protected:
    IDirectInput8A() = default;
    ~IDirectInput8A() override = default;
};
using LPDIRECTINPUT8A = IDirectInput8A*;

// DirectInput8Create
//   A new DirectInput object (one reference) in *ppvOut for version 0x0800 and
//   IID_IDirectInput8A; from then on the SDL events of the window layer feed the devices.
//   DIERR_OLDDIRECTINPUTVERSION / DIERR_BETADIRECTINPUTVERSION for a lower / higher version,
//   DIERR_NOINTERFACE for another id, DIERR_INVALIDPARAM for a null instance or out,
//   DIERR_NOAGGREGATION with an outer object.
HRESULT DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut,
                           LPUNKNOWN punkOuter);
