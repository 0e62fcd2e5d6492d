#pragma once

// The render states of the shader files under the engine's own numbering: the state names
// (an index 0 to 108, its position in the engine's list), the value words each state takes,
// and the conversion of states and values to Direct3D 9. Indices 0 to 102 are the Direct3D 9
// render states of the same names; 103 to 108 are states of another platform, kept in files
// but never applied here. Names and words compare without regard to letter case.

#include <cstdint>

class NSBRenderStates {
public:
    // The engine indices the tests and the text compiler name.
    static constexpr std::uint32_t NSB_RS_ZENABLE = 0;
    static constexpr std::uint32_t NSB_RS_WRAP0 = 31;
    static constexpr std::uint32_t NSB_RS_DIFFUSEMATERIALSOURCE = 46;
    static constexpr std::uint32_t NSB_RS_ENABLEADAPTIVETESSELLATION = 79;
    static constexpr std::uint32_t NSB_RS_BLENDOPALPHA = 102;
    static constexpr std::uint32_t NSB_RS_VIEWPORTENABLE = 103;
    static constexpr std::uint32_t NSB_RS_TESSELLATIONMODE = 108;

    // The number of engine indices, and of those that convert to Direct3D 9.
    static constexpr std::uint32_t NSB_RS_COUNT = 109;
    static constexpr std::uint32_t NSB_RS_D3D9_COUNT = 103;

    // LookupRenderState's answers for a name of another hardware generation and for an
    // unknown, empty or missing name; also the engine value of the value words of another
    // generation.
    static constexpr std::uint32_t NSB_RS_DEPRECATED = 0x7FFFFFFE;
    static constexpr std::uint32_t NSB_RS_INVALID = 0x7FFFFFFF;

    NSBRenderStates() = delete;

    // LookupRenderState
    //   The engine index of a render-state name, NSB_RS_DEPRECATED for a name of another
    //   hardware generation, NSB_RS_INVALID for an unknown, empty or missing name.
    static std::uint32_t LookupRenderState(const char* pcName);

    // GetRenderStateName
    //   The name of an engine index, or null past the list.
    static const char* GetRenderStateName(std::uint32_t uiState);

    // LookupRenderStateValue
    //   The engine value of a value word of the state; false, with uiValue 0, for an empty or
    //   missing word, an index past 108 or a word the state does not take.
    static bool LookupRenderStateValue(std::uint32_t uiState, const char* pcValue,
                                       std::uint32_t& uiValue);

    // GetD3DRenderState
    //   The Direct3D 9 render state of an engine index; false for 103 and above.
    static bool GetD3DRenderState(std::uint32_t uiState, std::uint32_t& uiD3DState);

    // GetD3DRenderStateValue
    //   The Direct3D 9 value of an engine value of the state; false for a value the state's
    //   conversion does not take (and always for TESSELLATIONMODE).
    static bool GetD3DRenderStateValue(std::uint32_t uiState, std::uint32_t uiValue,
                                       std::uint32_t& uiD3DValue);
};
