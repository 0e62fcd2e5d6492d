// glslang's class layouts depend on ENABLE_HLSL, which its library was built with, and the
// library has no run-time type information: CMake defines the one and leaves the vptr check
// out for this unit alone.

#include "platform/d3dx9/detail/D3DX9Glslang.h"

#include <cstdlib>
#include <string_view>

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

namespace d3dx9 {
namespace {

// The name glslang gives the one text in its messages.
constexpr const char* kTextName = "hlsl";

// StartGlslang
//   glslang's process-wide set-up, once.
void StartGlslang() {
    static const bool started = [] {
        glslang::InitializeProcess();
        std::atexit([] { glslang::FinalizeProcess(); });
        return true;
    }();
    (void)started;
}

// ReadMessages
//   glslang's errors ("ERROR: hlsl:12: 'x' : undeclared identifier") as lines and texts;
//   its summaries ("ERROR: 2 compilation errors.") and warnings are left out.
void ReadMessages(std::string_view log, std::vector<GlslangMessage>& messages) {
    const std::string prefix = std::string("ERROR: ") + kTextName + ":";
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        end = end == std::string_view::npos ? log.size() : end;
        const std::string_view line = log.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, prefix.size()) != prefix) {
            continue;
        }
        std::string_view rest = line.substr(prefix.size());
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        GlslangMessage message;
        message.Line = static_cast<unsigned>(
            std::strtoul(std::string(rest.substr(0, colon)).c_str(), nullptr, 10));
        rest = rest.substr(colon + 1);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        message.Text = std::string(rest);
        messages.push_back(std::move(message));
    }
}

} // namespace

bool CompileHlslToSpirv(const std::string& text, bool pixel, const std::string& entry,
                        std::vector<unsigned>& spirv, std::vector<GlslangMessage>& messages) {
    StartGlslang();
    spirv.clear();
    const EShLanguage stage = pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(stage);
    const char* strings[] = {text.c_str()};
    const int lengths[] = {static_cast<int>(text.size())};
    const char* names[] = {kTextName};
    shader.setStringsWithLengthsAndNames(strings, lengths, names, 1);
    shader.setEntryPoint(entry.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // The semantic strings go into the SPIR-V, where the layer finds each input and output.
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    const auto rules =
        static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);
    if (!shader.parse(GetDefaultResources(), 100, false, rules)) {
        ReadMessages(shader.getInfoLog(), messages);
        if (messages.empty()) {
            messages.push_back({0, "the function does not compile"});
        }
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(rules) || !program.mapIO()) {
        ReadMessages(program.getInfoLog(), messages);
        messages.push_back({0, "the function does not link"});
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(stage), spirv, &logger, &options);
    if (spirv.empty()) {
        messages.push_back({0, "no code was generated: " + logger.getAllMessages()});
        return false;
    }
    return true;
}

} // namespace d3dx9
