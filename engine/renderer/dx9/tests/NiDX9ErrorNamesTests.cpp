/*
 * Checks the lookup that turns an HRESULT into the name of its constant for messages. The first
 * test goes through the results that have a name, the second through values that must fall back to
 * one fixed string. Both compare text and not pointers, so the lookup is free in where it keeps
 * its strings.
 */
#include "engine/renderer/dx9/NiDX9ErrorNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NiDX9ErrorNames, EveryNamedResultGivesItsIdentifier) {
    struct Case {
        HRESULT m_hResult;
        const char* m_pcName;
    };
    // The results are written as numbers and not as constants, so a wrong constant in the lookup
    // can't hide behind the same wrong constant here. A D3D error has the failure bit and facility
    // 0x876 in the high word: 0x88760868 is code 0x868, or 2152. The cast is needed because the
    // unsigned literals lie beyond the positive range of the signed HRESULT.
    const Case akCases[] = {
        {static_cast<HRESULT>(0x8007000Eu), "E_OUTOFMEMORY"},
        {static_cast<HRESULT>(0x80004005u), "E_FAIL"},
        {static_cast<HRESULT>(0x80070057u), "E_INVALIDARG"},
        {static_cast<HRESULT>(0x88760818u), "D3DERR_WRONGTEXTUREFORMAT"},
        {static_cast<HRESULT>(0x8876017Cu), "D3DERR_OUTOFVIDEOMEMORY"},
        {static_cast<HRESULT>(0x88760819u), "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {static_cast<HRESULT>(0x8876081Eu), "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {static_cast<HRESULT>(0x8876081Du), "D3DERR_TOOMANYOPERATIONS"},
        {static_cast<HRESULT>(0x8876081Cu), "D3DERR_UNSUPPORTEDALPHAARG"},
        {static_cast<HRESULT>(0x8876081Bu), "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {static_cast<HRESULT>(0x8876081Au), "D3DERR_UNSUPPORTEDCOLORARG"},
        {static_cast<HRESULT>(0x8876081Fu), "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {static_cast<HRESULT>(0x88760821u), "D3DERR_CONFLICTINGRENDERSTATE"},
        {static_cast<HRESULT>(0x88760822u), "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {static_cast<HRESULT>(0x88760826u), "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {static_cast<HRESULT>(0x88760827u), "D3DERR_DRIVERINTERNALERROR"},
        {static_cast<HRESULT>(0x88760868u), "D3DERR_DEVICELOST"},
        {static_cast<HRESULT>(0x88760869u), "D3DERR_DEVICENOTRESET"},
        {static_cast<HRESULT>(0x8876086Cu), "D3DERR_INVALIDCALL"},
        {static_cast<HRESULT>(0x8876086Bu), "D3DERR_INVALIDDEVICE"},
        {static_cast<HRESULT>(0x88760867u), "D3DERR_MOREDATA"},
        {static_cast<HRESULT>(0x8876086Au), "D3DERR_NOTAVAILABLE"},
        {static_cast<HRESULT>(0x88760866u), "D3DERR_NOTFOUND"},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(std::string(GetD3DErrorName(kCase.m_hResult)), kCase.m_pcName)
            << std::hex << kCase.m_hResult;
    }
    // The platform's constants carry the same values.
    EXPECT_STREQ(GetD3DErrorName(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(GetD3DErrorName(D3DERR_OUTOFVIDEOMEMORY), "D3DERR_OUTOFVIDEOMEMORY");
}

// Success shares the string of the unlisted errors, so the name can't be used to tell whether a
// call failed.
TEST(NiDX9ErrorNames, SuccessAndUnlistedResultsAreUnknown) {
    // The list mixes success codes, D3D errors that exist but have no name here, and numbers
    // chosen at will. 0x88760000 has the D3D facility with code 0, which shows that the facility
    // alone is not enough for a match.
    const HRESULT ahResults[] = {
        S_OK,
        D3DOK_NOAUTOGEN,
        D3DERR_WASSTILLDRAWING,
        D3DERR_DRIVERINVALIDCALL,
        static_cast<HRESULT>(0x88760000u),
        static_cast<HRESULT>(0x12345678u),
        -1,
    };
    for (const HRESULT hResult : ahResults) {
        EXPECT_STREQ(GetD3DErrorName(hResult), "UNKNOWN!") << std::hex << hResult;
    }
}

} // namespace
