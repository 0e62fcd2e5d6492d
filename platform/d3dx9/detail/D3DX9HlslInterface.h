#pragma once

// The profiles of the high-level compiler, and the interface of a compiled function: the
// inputs and outputs its parameters and result carry by their semantics, checked against the
// profile, and the entry function the layer generates around it for glslang. The entry binds
// the uniform parameters, maps the Direct3D 9 semantics glslang does not know (POSITION out to
// SV_Position, PSIZE to the point size, FOG, VPOS with Direct3D 9's pixel centres, VFACE as
// +1 or -1 from SV_IsFrontFace) and widens every colour and texture-coordinate varying to
// float4, so that programs of either kind pair with assembly and fixed-function stages.

#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx9/detail/D3DX9HlslSyntax.h"

namespace d3dx9 {

struct HlslProfile {
    const char* Name;
    const char* AssemblyName; // the version line of the assembler ("ps_2_x")
    bool Pixel;
    DWORD Major;
    DWORD Minor; // 1 for 2.x
    unsigned FloatRegisters;
    unsigned Samplers;
    unsigned IntBoolRegisters; // 0 for profiles without i and b registers
    unsigned TexCoords;        // texture coordinates a pixel program reads (2.x and below)

    DWORD VersionToken() const;
};

// FindHlslProfile
//   The profile of that name; null for none.
const HlslProfile* FindHlslProfile(std::string_view name);

enum class HlslLeafRole {
    Varying,   // a vertex input, or a varying between the programs
    Position,  // vertex output POSITION
    PointSize, // vertex output PSIZE
    Fog,       // FOG, a float
    Vpos,      // ps_3_0 input VPOS
    Vface,     // ps_3_0 input VFACE
    Color,     // pixel output COLORn
    Depth,     // pixel output DEPTH
};

// One value that enters or leaves the function: a parameter, a member of a structure one is
// made of, or the result.
struct HlslLeaf {
    std::string Name; // as the source names it ("In.Position")
    HlslType Type;
    DWORD Usage = 0;
    DWORD UsageIndex = 0;
    HlslLeafRole Role = HlslLeafRole::Varying;
    unsigned Register = 0; // the v or o register (colour output: its index)
    std::size_t Line = 0;
};

struct HlslInterface {
    std::vector<HlslLeaf> Inputs;
    std::vector<HlslLeaf> Outputs; // the function's own, then the standard varyings it leaves
    std::string EntryName;         // of the generated entry
    std::string EntryText;         // the generated entry function
};

// BuildHlslInterface
//   The inputs and outputs of the function and its generated entry, the uniform parameters
//   bound in order to the expressions; false with errors for a semantic that is missing, that
//   the profile lacks or that is given twice, a parameter or member type that cannot be one,
//   or a vertex function that writes no position.
bool BuildHlslInterface(const HlslProgram& program, const HlslFunction& function,
                        const HlslProfile& profile, const std::vector<std::string>& uniforms,
                        HlslInterface& out, std::string& errors);

} // namespace d3dx9
