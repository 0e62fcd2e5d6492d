#pragma once

// The COM calls the web control makes: the apartment of the main thread and the creation of the
// web view by its class name. The one class served is the web view ("Shell.Explorer"); its view
// records what it is asked to show (platform/webview/WebView.h).

#include "platform/system/ComBase.h"
#include "platform/win32/WinTypes.h"

using CLSID = GUID;
using REFCLSID = const CLSID&;
using LPCOLESTR = const WCHAR*;
using LPUNKNOWN = IUnknown*;

// Class contexts (CoCreateInstance).
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

// Results of the class calls.
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// The web view's class id, which CLSIDFromString gives for "Shell.Explorer".
inline constexpr CLSID CLSID_WebView = {
    0x5A3C81D2, 0x6E4B, 0x4F17, {0x9B, 0x2D, 0x41, 0xC6, 0x0E, 0x73, 0xA8, 0x15}};

// CoInitialize
//   Enters the main thread's apartment: S_OK the first time, S_FALSE when it is entered already
//   (each success is matched by one CoUninitialize). The reserved pointer is not used.
HRESULT CoInitialize(LPVOID pvReserved);

// CoUninitialize
//   Leaves the apartment once; nothing when it was not entered.
void CoUninitialize();

// CLSIDFromString
//   S_OK with the class id of "Shell.Explorer" (the web view); CO_E_CLASSSTRING (id zeroed)
//   for any other name, E_INVALIDARG for a null name or id.
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);

// CoCreateInstance
//   S_OK with a new web view asked for by riid (IID_IWebView or IID_IUnknown) in *ppv;
//   REGDB_E_CLASSNOTREG for another class or a context without an in-process or local server,
//   CLASS_E_NOAGGREGATION for an outer object, E_NOINTERFACE for another interface, E_POINTER
//   for a null ppv. *ppv is null on every failure.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv);
