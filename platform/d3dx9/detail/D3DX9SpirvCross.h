#pragma once

// SPIRV-Cross's C interface behind a class of the layer's own: the interface, uniform blocks
// and samplers of a SPIR-V program are read, renamed, given or rid of their locations and
// bindings, the blocks flattened to arrays, and the whole written as GLSL 3.30 core.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace d3dx9 {

// An input or output variable: its id, name and HLSL semantic.
struct SpirvInterfaceVariable {
    unsigned Id = 0;
    std::string Name;
    std::string Semantic;
};

// A uniform block: the variable's id, its type's id and name, each member's name and whether
// the code reads it, and its size in bytes.
struct SpirvUniformBlock {
    unsigned Id = 0;
    unsigned TypeId = 0;
    std::string TypeName;
    std::vector<std::string> Members;
    std::vector<bool> MemberUsed;
    std::size_t Size = 0;
};

// A combined image sampler: its id, name, and dimension (1 1D, 2 2D, 3 3D, 4 cube).
struct SpirvSampler {
    unsigned Id = 0;
    std::string Name;
    unsigned Dimension = 2;
};

class SpirvGlslWriter {
public:
    SpirvGlslWriter();
    ~SpirvGlslWriter();
    SpirvGlslWriter(const SpirvGlslWriter&) = delete;
    SpirvGlslWriter& operator=(const SpirvGlslWriter&) = delete;

    // Open
    //   Reads the program; false with error when SPIRV-Cross refuses it.
    bool Open(const std::vector<unsigned>& spirv, std::string& error);

    // Inputs, Outputs, Blocks, Samplers
    //   What the program declares (the code may leave some of it unread).
    const std::vector<SpirvInterfaceVariable>& Inputs() const { return m_inputs; }
    const std::vector<SpirvInterfaceVariable>& Outputs() const { return m_outputs; }
    const std::vector<SpirvUniformBlock>& Blocks() const { return m_blocks; }
    const std::vector<SpirvSampler>& Samplers() const { return m_samplers; }

    // Rename, SetLocation, ClearLocation, ClearBinding, Flatten
    //   Changes to a variable (or, for Rename, a type) of the program before it is written:
    //   Flatten makes a uniform block one array of vectors named after the block's type.
    void Rename(unsigned id, const std::string& name);
    void SetLocation(unsigned id, unsigned location);
    void ClearLocation(unsigned id);
    void ClearBinding(unsigned id);
    bool Flatten(unsigned id);

    // Write
    //   The GLSL 3.30 core source; false with error when SPIRV-Cross cannot write it.
    bool Write(std::string& glsl, std::string& error);

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::vector<SpirvInterfaceVariable> m_inputs;
    std::vector<SpirvInterfaceVariable> m_outputs;
    std::vector<SpirvUniformBlock> m_blocks;
    std::vector<SpirvSampler> m_samplers;
};

} // namespace d3dx9
