/*
 * Reads a SPIR-V program through SPIRV-Cross and writes it out as GLSL. Open creates the context
 * and compiler and fills the lists of inputs, outputs, uniform blocks and samplers. The ids in
 * those lists are what the editing methods take, and each edit is stored in the compiler until
 * Write turns the program into text. Open must therefore succeed before any edit or Write, and
 * edits must come before the Write that should show them.
 */
#include "platform/d3dx9/detail/D3DX9SpirvCross.h"

#include <spirv_cross_c.h>

namespace d3dx9 {

// The context owns what SPIRV-Cross allocates from it, the compiler included, so destroying the
// context is the only cleanup and Compiler must not be used after it.
struct SpirvGlslWriter::State {
    spvc_context Context = nullptr;
    spvc_compiler Compiler = nullptr;

    ~State() {
        if (Context != nullptr) {
            spvc_context_destroy(Context);
        }
    }

    // Gives an empty text while there is no context, as when creating the context is itself what
    // failed.
    std::string LastError() const {
        const char* text = Context != nullptr ? spvc_context_get_last_error_string(Context) : "";
        return text != nullptr ? text : "";
    }
};

namespace {

// Building a std::string from a null pointer is undefined, so names from the C interface pass
// through here first.
std::string TextOf(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

SpirvGlslWriter::SpirvGlslWriter() : m_state(std::make_unique<State>()) {}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
SpirvGlslWriter::~SpirvGlslWriter() = default;

// The lists are appended to and not cleared, so the code counts on one Open for each object.
bool SpirvGlslWriter::Open(const std::vector<unsigned>& spirv, std::string& error) {
    State& s = *m_state;
    spvc_parsed_ir ir = nullptr;
    spvc_resources resources = nullptr;
    // Each step needs the result of the one before, and || stops at the first failure. The
    // compiler takes ownership of the parsed program, so 'ir' is not used again after that step.
    if (spvc_context_create(&s.Context) != SPVC_SUCCESS ||
        spvc_context_parse_spirv(s.Context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(s.Context, SPVC_BACKEND_GLSL, ir,
                                     SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &s.Compiler) != SPVC_SUCCESS ||
        spvc_compiler_create_shader_resources(s.Compiler, &resources) != SPVC_SUCCESS) {
        error = s.LastError();
        return false;
    }
    // Copies the resources into a vector. The result of the call is not tested: if it sets
    // nothing, count stays 0 and the vector is empty.
    const auto list = [&](spvc_resource_type type) {
        const spvc_reflected_resource* found = nullptr;
        std::size_t count = 0;
        spvc_resources_get_resource_list_for_type(resources, type, &found, &count);
        return std::vector<spvc_reflected_resource>(found, found + count);
    };
    // The semantic comes from a decoration that the SPIR-V may or may not carry, so Semantic can
    // be empty while Name is set.
    const auto interface = [&](spvc_resource_type type, std::vector<SpirvInterfaceVariable>& out) {
        for (const spvc_reflected_resource& resource : list(type)) {
            out.push_back({resource.id, TextOf(resource.name),
                           TextOf(spvc_compiler_get_decoration_string(
                               s.Compiler, resource.id, SpvDecorationHlslSemanticGOOGLE))});
        }
    };
    interface(SPVC_RESOURCE_TYPE_STAGE_INPUT, m_inputs);
    interface(SPVC_RESOURCE_TYPE_STAGE_OUTPUT, m_outputs);
    for (const spvc_reflected_resource& resource : list(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER)) {
        SpirvUniformBlock block;
        block.Id = resource.id;
        // A block has two ids: the variable's, for bindings and flattening, and the struct type's,
        // under which the block name and member names are stored.
        block.TypeId = resource.base_type_id;
        block.TypeName = TextOf(spvc_compiler_get_name(s.Compiler, resource.base_type_id));
        const spvc_type type = spvc_compiler_get_type_handle(s.Compiler, resource.base_type_id);
        const unsigned members = spvc_type_get_num_member_types(type);
        for (unsigned m = 0; m < members; ++m) {
            block.Members.push_back(
                TextOf(spvc_compiler_get_member_name(s.Compiler, resource.base_type_id, m)));
        }
        // Starts with every member unused; the active ranges then mark those the code reads. For
        // three members and ranges with the indexes 0 and 2 this gives true, false, true. If the
        // query fails, all stay false.
        block.MemberUsed.assign(members, false);
        const spvc_buffer_range* ranges = nullptr;
        std::size_t count = 0;
        if (spvc_compiler_get_active_buffer_ranges(s.Compiler, resource.id, &ranges, &count) ==
            SPVC_SUCCESS) {
            for (std::size_t r = 0; r < count; ++r) {
                if (ranges[r].index < members) {
                    block.MemberUsed[ranges[r].index] = true;
                }
            }
        }
        // The declared size covers the whole struct, including members the code does not read.
        spvc_compiler_get_declared_struct_size(s.Compiler, type, &block.Size);
        m_blocks.push_back(std::move(block));
    }
    for (const spvc_reflected_resource& resource : list(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE)) {
        const spvc_type type = spvc_compiler_get_type_handle(s.Compiler, resource.type_id);
        // Image dimensions other than 1D, 3D and cube keep the value 2.
        unsigned dimension = 2;
        switch (spvc_type_get_image_dimension(type)) {
        case SpvDim1D:
            dimension = 1;
            break;
        case SpvDim3D:
            dimension = 3;
            break;
        case SpvDimCube:
            dimension = 4;
            break;
        default:
            break;
        }
        m_samplers.push_back({resource.id, TextOf(resource.name), dimension});
    }
    return true;
}

// Takes a variable's Id or a block's TypeId; the latter changes the name a flattened block's array
// gets.
void SpirvGlslWriter::Rename(unsigned id, const std::string& name) {
    spvc_compiler_set_name(m_state->Compiler, id, name.c_str());
}

void SpirvGlslWriter::SetLocation(unsigned id, unsigned location) {
    spvc_compiler_set_decoration(m_state->Compiler, id, SpvDecorationLocation, location);
}

// GLSL 3.30 allows a layout location only on vertex inputs and fragment outputs; variables passed
// between stages are matched by name instead.
void SpirvGlslWriter::ClearLocation(unsigned id) {
    spvc_compiler_unset_decoration(m_state->Compiler, id, SpvDecorationLocation);
}

// GLSL 3.30 has no binding qualifier and OpenGL has no descriptor sets, so both decorations go
// together.
void SpirvGlslWriter::ClearBinding(unsigned id) {
    spvc_compiler_unset_decoration(m_state->Compiler, id, SpvDecorationBinding);
    spvc_compiler_unset_decoration(m_state->Compiler, id, SpvDecorationDescriptorSet);
}

bool SpirvGlslWriter::Flatten(unsigned id) {
    return spvc_compiler_flatten_buffer_block(m_state->Compiler, id) == SPVC_SUCCESS;
}

// The options must be installed before the compile call to take effect. Turning off the 420pack
// extension keeps the output to plain 3.30, without binding layouts.
bool SpirvGlslWriter::Write(std::string& glsl, std::string& error) {
    State& s = *m_state;
    spvc_compiler_options options = nullptr;
    const char* source = nullptr;
    if (spvc_compiler_create_compiler_options(s.Compiler, &options) != SPVC_SUCCESS ||
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330) !=
            SPVC_SUCCESS ||
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE) !=
            SPVC_SUCCESS ||
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION,
                                       SPVC_FALSE) != SPVC_SUCCESS ||
        spvc_compiler_install_compiler_options(s.Compiler, options) != SPVC_SUCCESS ||
        spvc_compiler_compile(s.Compiler, &source) != SPVC_SUCCESS || source == nullptr) {
        error = s.LastError();
        return false;
    }
    // The text belongs to the context, so it is copied out. On failure glsl is left unchanged.
    glsl = source;
    return true;
}

} // namespace d3dx9
