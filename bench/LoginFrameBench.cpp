// The login-screen-like frame at 1024 x 768: a full-screen textured background and three
// hundred textured, blended interface quads. Once through the whole engine (screen texture,
// screen elements, renderer, Direct3D 9 layer, OpenGL on llvmpipe), once as the same pictures
// drawn with plain GL calls in a context of the same display, each frame finished (glFinish).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/dx9/tests/NiDX9LoginFrame.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/detail/GLContext.h"

namespace {

using ni_dx9_test::LoginFrame;

// Times whole engine frames. Everything between NiInit and NiShutdown belongs to one run, and the
// failed-creation exit also calls NiShutdown, so that a later benchmark in the same process can
// start the engine again.
void BM_LoginFrameThroughTheRenderer(benchmark::State& kState) {
    NiInit();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    // Only the address of this variable is used, as a non-null stand for both window arguments;
    // its value plays no part here.
    static int s_iWindow = 0;
    {
        // The inner block ends before NiShutdown, so the smart pointer and the frame release their
        // engine objects while the library is still up.
        NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(
            LoginFrame::WIDTH, LoginFrame::HEIGHT, 0, &s_iWindow, &s_iWindow, 0,
            NiDX9Renderer::DEVDESC_PURE,
            NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8));
        if (!spRenderer) {
            kState.SkipWithError("no renderer");
            NiShutdown();
            return;
        }
        // Declared after the renderer, so it is destroyed first and whatever it holds goes while
        // the renderer still exists.
        LoginFrame kFrame;
        // The first frame uploads the textures and packs the quads.
        kFrame.Draw(spRenderer);
        spRenderer->DisplayFrame();
        // Waits for the warm-up frame, otherwise its pending work would be counted in the first
        // timed one.
        glFinish();
        for (auto _ : kState) {
            // A failed Draw skips DisplayFrame. The loop is left with break rather than return, so
            // that NiShutdown still runs.
            if (!kFrame.Draw(spRenderer) || !spRenderer->DisplayFrame()) {
                kState.SkipWithError("a frame failed");
                break;
            }
            glFinish();
        }
    }
    NiShutdown();
}
BENCHMARK(BM_LoginFrameThroughTheRenderer)->Unit(benchmark::kMillisecond);

// Maps pixel positions with y pointing down to clip space with y pointing up. On a 1024 x 768
// screen, pixel (512, 0) becomes (0, 1), the middle of the top edge, and y = 768 becomes -1.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
uniform vec2 uScreen;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
    vTexCoord = aTexCoord;
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vTexCoord); }
)";

// Does not look at the compile status: a shader that failed to compile makes the later link fail,
// and the link status is checked there.
GLuint Compile(GLenum eType, const char* pcSource) {
    const GLuint uiShader = glCreateShader(eType);
    glShaderSource(uiShader, 1, &pcSource, nullptr);
    glCompileShader(uiShader);
    return uiShader;
}

// Uploads level 0 only, so the minifying filter has to be one without mipmaps; with GL's default
// filter the texture would be incomplete and would not sample its pixels. Expects iWidth * iHeight
// * 4 bytes of RGBA, and leaves the new texture bound.
GLuint MakeTexture(GLsizei iWidth, GLsizei iHeight, const std::vector<std::uint8_t>& kPixels) {
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 kPixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return uiTexture;
}

// AddQuad
//   Two triangles of (x, y, u, v) for a pixel rectangle.
void AddQuad(std::vector<float>& kVertices, float fLeft, float fTop, float fWidth, float fHeight,
             float fU1, float fV1) {
    // Both triangles share the diagonal from bottom left to top right, so those two corners appear
    // twice; six vertices per quad is what the draw offsets in the frame below count on.
    const float afCorners[6][4] = {{fLeft, fTop, 0, 0},
                                   {fLeft, fTop + fHeight, 0, fV1},
                                   {fLeft + fWidth, fTop, fU1, 0},
                                   {fLeft + fWidth, fTop, fU1, 0},
                                   {fLeft, fTop + fHeight, 0, fV1},
                                   {fLeft + fWidth, fTop + fHeight, fU1, fV1}};
    for (const auto& afCorner : afCorners) {
        kVertices.insert(kVertices.end(), afCorner, afCorner + 4);
    }
}

// Does all set-up once, then times only the kFrame lambda. It draws into its own framebuffer, so
// no window is needed.
void BM_LoginFrameWithPlainGL(benchmark::State& kState) {
    std::string kError;
    // Comes before any GL call, since each of them needs a current context. As the first GL owner
    // declared, it also outlives the deletions at the end.
    std::unique_ptr<d3d9::GLContext> spContext = d3d9::CreateHeadlessGLContext(kError);
    if (!spContext || !spContext->MakeCurrent()) {
        kState.SkipWithError(("no GL context: " + kError).c_str());
        return;
    }
    const GLsizei iWidth = LoginFrame::WIDTH;
    const GLsizei iHeight = LoginFrame::HEIGHT;
    GLuint uiColor = 0;
    GLuint uiDepth = 0;
    GLuint uiFramebuffer = 0;
    glGenTextures(1, &uiColor);
    glBindTexture(GL_TEXTURE_2D, uiColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenRenderbuffers(1, &uiDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, uiDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, iWidth, iHeight);
    glGenFramebuffers(1, &uiFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, uiFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiColor, 0);
    // One renderbuffer serves as both depth and stencil, matching its packed 24 + 8 bit format.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              uiDepth);

    // The same two textures the renderer's frame draws.
    std::vector<std::uint8_t> kBackground;
    // Red and green follow x and y, and blue is a checkerboard of 32-pixel cells: at (40, 0) the
    // cell sum is 1 + 0, odd, giving 160; at (40, 40) it is 2, giving 64. Alpha is 255, so the
    // blended background fully covers the clear colour.
    for (std::uint32_t uiY = 0; uiY < 192; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 256; uiX++) {
            kBackground.push_back(static_cast<std::uint8_t>(uiX));
            kBackground.push_back(static_cast<std::uint8_t>(uiY));
            kBackground.push_back((uiX / 32 + uiY / 32) % 2 ? 160 : 64);
            kBackground.push_back(255);
        }
    }
    std::vector<std::uint8_t> kIcon;
    // Alpha falls from 255 in the first row to 255 - 31 * 6 = 69 in the last, so the quads really
    // blend; the largest green, 31 * 8 = 248, still fits a byte.
    for (std::uint32_t uiY = 0; uiY < 32; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 32; uiX++) {
            kIcon.insert(kIcon.end(), {255, static_cast<std::uint8_t>(uiX * 8), 32,
                                       static_cast<std::uint8_t>(255 - uiY * 6)});
        }
    }
    const GLuint uiBackTexture = MakeTexture(256, 192, kBackground);
    const GLuint uiIconTexture = MakeTexture(32, 32, kIcon);

    std::vector<float> kVertices;
    // Sixteen tiles in a 4 x 4 grid cover 1024 x 768. Tile 6 lands at (6 % 4 * 256, 6 / 4 * 192) =
    // (512, 192). They must go in first: the frame expects them in vertices 0 to 95.
    for (std::uint32_t uiTile = 0; uiTile < 16; uiTile++) {
        AddQuad(kVertices, static_cast<float>(uiTile % 4 * 256),
                static_cast<float>(uiTile / 4 * 192), 256, 192, 1, 1);
    }
    // Quads of 40 x 30 on a grid of 50 x 45 pixels starting at (10, 10), so neighbours do not
    // overlap.
    for (std::uint32_t ui = 0; ui < LoginFrame::QUADS; ui++) {
        AddQuad(kVertices, static_cast<float>(10 + ui % LoginFrame::COLUMNS * 50),
                static_cast<float>(10 + ui / LoginFrame::COLUMNS * 45), 40, 30, 1, 1);
    }
    GLuint uiArray = 0;
    GLuint uiBuffer = 0;
    glGenVertexArrays(1, &uiArray);
    // Bound before the attribute calls because it records them; a core profile draw needs such an
    // array.
    glBindVertexArray(uiArray);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kVertices.size() * sizeof(float)),
                 kVertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex is four floats, 16 bytes: position at offset 0, texture coordinates at offset 8.
    // Indices 0 and 1 match the locations in the vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));

    const GLuint uiProgram = glCreateProgram();
    glAttachShader(uiProgram, Compile(GL_VERTEX_SHADER, kVertexSource));
    glAttachShader(uiProgram, Compile(GL_FRAGMENT_SHADER, kFragmentSource));
    glLinkProgram(uiProgram);
    GLint iLinked = 0;
    glGetProgramiv(uiProgram, GL_LINK_STATUS, &iLinked);
    if (!iLinked) {
        kState.SkipWithError("the program did not link");
        return;
    }
    // Has to precede the glUniform calls, which write to the program in use.
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(iWidth),
                static_cast<float>(iHeight));
    // Unit 0 is the active unit by default, so each plain glBindTexture in the frame selects what
    // the shader samples.
    glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
    glViewport(0, 0, iWidth, iHeight);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Captures by reference and relies on the program, vertex array, viewport and blend function
    // set above staying bound between frames.
    auto kFrame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, uiFramebuffer);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Screen textures blend, the background too.
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, uiBackTexture);
        glDrawArrays(GL_TRIANGLES, 0, 16 * 6);
        // One draw per quad, as the interface draws one element at a time.
        glBindTexture(GL_TEXTURE_2D, uiIconTexture);
        for (GLint i = 0; i < static_cast<GLint>(LoginFrame::QUADS); i++) {
            // Skips the 16 background tiles: quad 0 starts at vertex 96, quad 1 at 102. The 16 has
            // to match the tile loop above.
            glDrawArrays(GL_TRIANGLES, (16 + i) * 6, 6);
        }
        // Without it the timing would cover little more than issuing the commands.
        glFinish();
    };
    // One untimed frame, so that first-use costs stay out of the measurement, as in the engine's
    // benchmark.
    kFrame();
    for (auto _ : kState) {
        kFrame();
    }
    // Runs while the context is still current; it is destroyed only when the function returns.
    glDeleteProgram(uiProgram);
    glDeleteBuffers(1, &uiBuffer);
    glDeleteVertexArrays(1, &uiArray);
    glDeleteTextures(1, &uiBackTexture);
    glDeleteTextures(1, &uiIconTexture);
    glDeleteFramebuffers(1, &uiFramebuffer);
    glDeleteRenderbuffers(1, &uiDepth);
    glDeleteTextures(1, &uiColor);
}
BENCHMARK(BM_LoginFrameWithPlainGL)->Unit(benchmark::kMillisecond);

} // namespace
