/*
 * Turns the shader version in a device's caps into the name of a compile profile. Both public
 * functions take the same path inside d3d9::Call: the caps are read first, then a table is
 * searched from the top down. They differ only in the caps field and the table they use, and a
 * failure of either step makes the answer null.
 */
#include "platform/d3dx9/D3DX9Profiles.h"

#include "platform/d3d9/detail/ExtensionServices.h"

namespace {

struct Profile {
    DWORD Major;
    DWORD Minor;
    LPCSTR Name;
};

// Highest first.
constexpr Profile kVertexProfiles[] = {
    {3, 0, "vs_3_0"},
    {2, 0, "vs_2_0"},
    {1, 1, "vs_1_1"},
};

constexpr Profile kPixelProfiles[] = {
    {3, 0, "ps_3_0"}, {2, 0, "ps_2_0"}, {1, 4, "ps_1_4"},
    {1, 3, "ps_1_3"}, {1, 2, "ps_1_2"}, {1, 1, "ps_1_1"},
};

// The highest profile at or below the version; null when there is none.
template <std::size_t Count>
LPCSTR HighestProfile(const Profile (&profiles)[Count], DWORD version) {
    const DWORD major = D3DSHADER_VERSION_MAJOR(version);
    const DWORD minor = D3DSHADER_VERSION_MINOR(version);
    for (const Profile& profile : profiles) {
        // The first entry that fits wins, so the tables must stay in descending order. Vertex
        // version 2.1 passes over 3.0 and stops at 2.0, because the majors match and 1 >= 0;
        // version 1.0 fits no entry and falls through to null.
        if (major > profile.Major || (major == profile.Major && minor >= profile.Minor)) {
            return profile.Name;
        }
    }
    return nullptr;
}

// The version the device's caps report (vertex or pixel); false when they cannot be had.
bool ShaderVersion(IDirect3DDevice9* device, bool vertex, DWORD& version) {
    D3DCAPS9 caps{};
    if (device == nullptr || FAILED(device->GetDeviceCaps(&caps))) {
        return false;
    }
    version = vertex ? caps.VertexShaderVersion : caps.PixelShaderVersion;
    return true;
}

} // namespace

LPCSTR D3DXGetVertexShaderProfile(IDirect3DDevice9* pDevice) {
    return d3d9::Call("D3DXGetVertexShaderProfile", pDevice).Run(nullptr, [&]() -> LPCSTR {
        DWORD version = 0;
        return ShaderVersion(pDevice, true, version) ? HighestProfile(kVertexProfiles, version)
                                                     : nullptr;
    });
}

LPCSTR D3DXGetPixelShaderProfile(IDirect3DDevice9* pDevice) {
    return d3d9::Call("D3DXGetPixelShaderProfile", pDevice).Run(nullptr, [&]() -> LPCSTR {
        DWORD version = 0;
        return ShaderVersion(pDevice, false, version) ? HighestProfile(kPixelProfiles, version)
                                                      : nullptr;
    });
}
