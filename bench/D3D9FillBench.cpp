// Fill and triangle rates of the Direct3D 9 layer on the headless llvmpipe context, each beside
// the same work drawn with plain GL calls in the same context: full-screen textured quads
// (opaque and alpha-blended) into a 1024 x 768 A8R8G8B8 target, and one draw of many small
// triangles. Every iteration ends with glFinish, so the rates are of pixels and triangles
// drawn, not of commands queued. The GL side uses the same internal formats as the layer's.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/GLFormats.h"
#include "platform/d3d9/detail/GLRenderStates.h"

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;
constexpr UINT kTextureSize = 256;
constexpr int kQuadsPerRound = 4;
constexpr UINT kCell = 4; // the triangle grid's cells are 4 x 4 pixels, two triangles each
constexpr UINT kTriangles = (kWidth / kCell) * (kHeight / kCell) * 2;

struct ScreenVertex {
    float X, Y, Z, Rhw;
    D3DCOLOR Color;
    float U, V;
};

struct ColorVertex {
    float X, Y, Z, Rhw;
    D3DCOLOR Color;
};

constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kTriangleFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// FullScreenQuad
//   A strip over the whole target, the texture repeated four times across, half transparent.
std::vector<ScreenVertex> FullScreenQuad() {
    const float w = static_cast<float>(kWidth) - 0.5f;
    const float h = static_cast<float>(kHeight) - 0.5f;
    return {{-0.5f, -0.5f, 0.5f, 1.0f, 0x80FFFFFF, 0.0f, 0.0f},
            {w, -0.5f, 0.5f, 1.0f, 0x80FFFFFF, 4.0f, 0.0f},
            {-0.5f, h, 0.5f, 1.0f, 0x80FFFFFF, 0.0f, 3.0f},
            {w, h, 0.5f, 1.0f, 0x80FFFFFF, 4.0f, 3.0f}};
}

// TriangleGrid
//   Two triangles over every cell of the grid, a colour per cell.
std::vector<ColorVertex> TriangleGrid() {
    std::vector<ColorVertex> out;
    out.reserve(std::size_t{kTriangles} * 3);
    for (UINT y = 0; y < kHeight; y += kCell) {
        for (UINT x = 0; x < kWidth; x += kCell) {
            const auto x0 = static_cast<float>(x);
            const auto y0 = static_cast<float>(y);
            const float x1 = x0 + kCell;
            const float y1 = y0 + kCell;
            const D3DCOLOR c = 0xFF000000u | ((x * 0x10101u + y) & 0xFFFFFFu);
            const ColorVertex corners[6] = {{x0, y0, 0.5f, 1.0f, c}, {x1, y0, 0.5f, 1.0f, c},
                                            {x0, y1, 0.5f, 1.0f, c}, {x0, y1, 0.5f, 1.0f, c},
                                            {x1, y0, 0.5f, 1.0f, c}, {x1, y1, 0.5f, 1.0f, c}};
            out.insert(out.end(), corners, corners + 6);
        }
    }
    return out;
}

// TexelOf
//   The benchmark texture's texel (x, y) as A8R8G8B8 bytes in memory order (blue first).
void TexelOf(UINT x, UINT y, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(x);
    out[1] = static_cast<std::uint8_t>(y);
    out[2] = static_cast<std::uint8_t>(((x / 16 + y / 16) % 2) * 0xFF);
    out[3] = 0xFF;
}

// Positions are Direct3D's pixel coordinates, whose pixel centres are on whole numbers: half a
// pixel on, they cover the pixels the layer's draws cover (which llvmpipe bins at another cost
// than the same triangles on GL's pixel edges).
const char* const kQuadVertex =
    "#version 330 core\n"
    "uniform vec2 uScale;\n"
    "in vec4 aPosition;\n"
    "in vec4 aColor;\n"
    "in vec2 aTex;\n"
    "out vec4 vColor;\n"
    "out vec2 vTex;\n"
    "void main() {\n"
    "    gl_Position = vec4((aPosition.xy + 0.5) * uScale - 1.0, 0.0, 1.0);\n"
    "    vColor = aColor;\n"
    "    vTex = aTex;\n"
    "}\n";

const char* const kQuadFragment = "#version 330 core\n"
                                  "uniform sampler2D uTexture;\n"
                                  "in vec4 vColor;\n"
                                  "in vec2 vTex;\n"
                                  "out vec4 oColor;\n"
                                  "void main() {\n"
                                  "    oColor = texture(uTexture, vTex) * vColor;\n"
                                  "}\n";

const char* const kColorFragment = "#version 330 core\n"
                                   "in vec4 vColor;\n"
                                   "in vec2 vTex;\n"
                                   "out vec4 oColor;\n"
                                   "void main() {\n"
                                   "    oColor = vColor;\n"
                                   "}\n";

// LinkProgram
//   A program of the two sources with the attributes at 0 (position), 1 (colour) and 2
//   (texture coordinates); 0 when it does not compile or link.
GLuint LinkProgram(const char* vertex, const char* fragment) {
    const auto stage = [](GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        return ok == GL_TRUE ? shader : 0u;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "aPosition");
        glBindAttribLocation(program, 1, "aColor");
        glBindAttribLocation(program, 2, "aTex");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// One device drawing into its 1024 x 768 back buffer, and the GL objects that draw the same
// work by hand into a framebuffer of the same format in the device's context. Made once and
// shared by every benchmark of the file.
class FillScene {
public:
    FillScene() {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr) {
            return;
        }
        static int s_window = 0;
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = kWidth;
        params.BackBufferHeight = kHeight;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = &s_window;
        params.Windowed = TRUE;
        if (m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, &s_window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &params, &m_device) != D3D_OK) {
            return;
        }
        D3DLOCKED_RECT locked{};
        if (m_device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &m_texture, nullptr) != D3D_OK ||
            m_texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
            return;
        }
        std::vector<std::uint8_t> texels(std::size_t{kTextureSize} * kTextureSize * 4);
        for (UINT y = 0; y < kTextureSize; ++y) {
            auto* row = static_cast<std::uint8_t*>(locked.pBits) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
            for (UINT x = 0; x < kTextureSize; ++x) {
                TexelOf(x, y, row + x * 4);
                TexelOf(x, y, &texels[(std::size_t{y} * kTextureSize + x) * 4]);
            }
        }
        m_texture->UnlockRect(0);
        const std::vector<ColorVertex> grid = TriangleGrid();
        const auto gridBytes = static_cast<UINT>(grid.size() * sizeof(ColorVertex));
        void* data = nullptr;
        if (m_device->CreateVertexBuffer(gridBytes, D3DUSAGE_WRITEONLY, kTriangleFvf,
                                         D3DPOOL_MANAGED, &m_grid, nullptr) != D3D_OK ||
            m_grid->Lock(0, 0, &data, 0) != D3D_OK) {
            return;
        }
        std::memcpy(data, grid.data(), gridBytes);
        m_grid->Unlock();
        m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        m_device->BeginScene();
        m_ready = MakeGLObjects(texels, grid);
    }

    ~FillScene() {
        if (m_device != nullptr) {
            m_device->EndScene();
            if (d3d9::AsDevice(m_device)->MakeGLCurrent()) {
                glDeleteProgram(m_quadProgram);
                glDeleteProgram(m_colorProgram);
                glDeleteBuffers(1, &m_quadBuffer);
                glDeleteBuffers(1, &m_gridBuffer);
                glDeleteVertexArrays(1, &m_quadArray);
                glDeleteVertexArrays(1, &m_gridArray);
                glDeleteTextures(1, &m_glTexture);
                glDeleteFramebuffers(1, &m_framebuffer);
                glDeleteTextures(1, &m_target);
            }
        }
        for (IUnknown* object : {static_cast<IUnknown*>(m_grid), static_cast<IUnknown*>(m_texture),
                                 static_cast<IUnknown*>(m_device), static_cast<IUnknown*>(m_d3d)}) {
            if (object != nullptr) {
                object->Release();
            }
        }
    }

    FillScene(const FillScene&) = delete;
    FillScene& operator=(const FillScene&) = delete;

    // Shared
    //   The one scene of the process, made on first use and kept to the end: the GL display
    //   under it is torn down at exit, which a scene freed after it would not survive.
    static FillScene& Shared() {
        static FillScene* scene = new FillScene();
        return *scene;
    }

    bool Ready() const { return m_ready; }

    // DeviceQuads, GLQuads
    //   kQuadsPerRound full-screen textured quads, blended or not, then glFinish.
    void DeviceQuads(bool blended) {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blended ? TRUE : FALSE);
        m_device->SetTexture(0, m_texture);
        m_device->SetFVF(kQuadFvf);
        for (int i = 0; i < kQuadsPerRound; ++i) {
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_quad.data(), sizeof(ScreenVertex));
        }
        Finish();
    }

    void GLQuads(bool blended) {
        BeginGL();
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glUseProgram(m_quadProgram);
        glBindVertexArray(m_quadArray);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_glTexture);
        glBindSampler(0, 0);
        for (int i = 0; i < kQuadsPerRound; ++i) {
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        EndGL();
    }

    // DeviceTriangles, GLTriangles
    //   The grid of small triangles in one draw, then glFinish.
    void DeviceTriangles() {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        m_device->SetTexture(0, nullptr);
        m_device->SetFVF(kTriangleFvf);
        m_device->SetStreamSource(0, m_grid, 0, sizeof(ColorVertex));
        m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kTriangles);
        Finish();
    }

    void GLTriangles() {
        BeginGL();
        glDisable(GL_BLEND);
        glUseProgram(m_colorProgram);
        glBindVertexArray(m_gridArray);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(kTriangles * 3));
        EndGL();
    }

private:
    // MakeGLObjects
    //   The hand-made side: programs, buffers, vertex arrays, the texture and the target in
    //   the layer's GL forms of A8R8G8B8; false when GL refuses.
    bool MakeGLObjects(const std::vector<std::uint8_t>& texels,
                       const std::vector<ColorVertex>& grid) {
        if (!d3d9::AsDevice(m_device)->MakeGLCurrent()) {
            return false;
        }
        d3d9::GLFormat format;
        d3d9::GetGLFormat(D3DFMT_A8R8G8B8, format);
        GLint deviceArray = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &deviceArray);
        m_quadProgram = LinkProgram(kQuadVertex, kQuadFragment);
        m_colorProgram = LinkProgram(kQuadVertex, kColorFragment);
        for (GLuint program : {m_quadProgram, m_colorProgram}) {
            glUseProgram(program);
            glUniform2f(glGetUniformLocation(program, "uScale"), 2.0f / kWidth, 2.0f / kHeight);
            glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        }
        glUseProgram(0);

        // Vertices as the layer's: pixel positions, D3DCOLOR fetched as BGRA.
        const auto layout = [](GLuint& array, GLuint& buffer, const void* bytes, std::size_t size,
                               GLsizei stride, bool textured) {
            glGenVertexArrays(1, &array);
            glBindVertexArray(array);
            glGenBuffers(1, &buffer);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(16));
            if (textured) {
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(20));
            }
        };
        layout(m_quadArray, m_quadBuffer, m_quad.data(), m_quad.size() * sizeof(ScreenVertex),
               sizeof(ScreenVertex), true);
        layout(m_gridArray, m_gridBuffer, grid.data(), grid.size() * sizeof(ColorVertex),
               sizeof(ColorVertex), false);
        glBindVertexArray(static_cast<GLuint>(deviceArray));
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        glGenTextures(1, &m_glTexture);
        glBindTexture(GL_TEXTURE_2D, m_glTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.Internal), kTextureSize,
                     kTextureSize, 0, format.Format, format.Type, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (format.Srgb) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
        }
        glGenTextures(1, &m_target);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.Internal), kWidth, kHeight, 0,
                     format.Format, format.Type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLint deviceFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &deviceFramebuffer);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target,
                               0);
        const bool complete =
            glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(deviceFramebuffer));
        return complete && m_quadProgram != 0 && m_colorProgram != 0 && glGetError() == GL_NO_ERROR;
    }

    // BeginGL, EndGL
    //   The hand-made draws' framebuffer and states; afterwards glFinish, the device's vertex
    //   array back, and the device told that GL's states moved under it.
    void BeginGL() {
        d3d9::AsDevice(m_device)->MakeGLCurrent();
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &m_deviceArray);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void EndGL() {
        glFinish();
        glBindVertexArray(static_cast<GLuint>(m_deviceArray));
        d3d9::NoteGLStateChanged();
    }

    // Finish
    //   Waits for the device's draws to be done.
    void Finish() {
        d3d9::AsDevice(m_device)->MakeGLCurrent();
        glFinish();
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
    IDirect3DVertexBuffer9* m_grid = nullptr;
    std::vector<ScreenVertex> m_quad = FullScreenQuad();
    bool m_ready = false;
    GLuint m_quadProgram = 0;
    GLuint m_colorProgram = 0;
    GLuint m_quadBuffer = 0;
    GLuint m_gridBuffer = 0;
    GLuint m_quadArray = 0;
    GLuint m_gridArray = 0;
    GLuint m_glTexture = 0;
    GLuint m_target = 0;
    GLuint m_framebuffer = 0;
    GLint m_deviceArray = 0;
};

// RunFill, RunTriangles
//   Times one round after a few warm ones and reports the rate in megapixels or megatriangles
//   per second.
template <class Round>
void RunFill(benchmark::State& state, Round round) {
    FillScene& scene = FillScene::Shared();
    if (!scene.Ready()) {
        state.SkipWithError("no device");
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        round(scene);
    }
    for (auto _ : state) {
        round(scene);
    }
    state.counters["Mpixels/s"] =
        benchmark::Counter(kQuadsPerRound * static_cast<double>(kWidth * kHeight) / 1e6 *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

template <class Round>
void RunTriangles(benchmark::State& state, Round round) {
    FillScene& scene = FillScene::Shared();
    if (!scene.Ready()) {
        state.SkipWithError("no device");
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        round(scene);
    }
    for (auto _ : state) {
        round(scene);
    }
    state.counters["Mtriangles/s"] = benchmark::Counter(
        kTriangles / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_D3D9FillTexturedQuads(benchmark::State& state) {
    RunFill(state, [](FillScene& scene) { scene.DeviceQuads(false); });
}
BENCHMARK(BM_D3D9FillTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLFillTexturedQuads(benchmark::State& state) {
    RunFill(state, [](FillScene& scene) { scene.GLQuads(false); });
}
BENCHMARK(BM_GLFillTexturedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_D3D9FillBlendedQuads(benchmark::State& state) {
    RunFill(state, [](FillScene& scene) { scene.DeviceQuads(true); });
}
BENCHMARK(BM_D3D9FillBlendedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLFillBlendedQuads(benchmark::State& state) {
    RunFill(state, [](FillScene& scene) { scene.GLQuads(true); });
}
BENCHMARK(BM_GLFillBlendedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_D3D9SmallTriangles(benchmark::State& state) {
    RunTriangles(state, [](FillScene& scene) { scene.DeviceTriangles(); });
}
BENCHMARK(BM_D3D9SmallTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLSmallTriangles(benchmark::State& state) {
    RunTriangles(state, [](FillScene& scene) { scene.GLTriangles(); });
}
BENCHMARK(BM_GLSmallTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
