#pragma once

// A fixture for pixel scenes drawn on a render target of their own: a 64 x 64 A8R8G8B8 target
// without depth, with depth testing, lighting and culling off, cleared to the scene's
// background, in a scene. Tear-down checks that GL took every call the draws made.

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"

namespace d3d9test {

class TargetScene : public LayerTest {
protected:
    static constexpr UINT kSceneSize = 64;

    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
        ASSERT_EQ(m_device->CreateRenderTarget(kSceneSize, kSceneSize, D3DFMT_A8R8G8B8,
                                               D3DMULTISAMPLE_NONE, 0, FALSE, m_target.Out(),
                                               nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetRenderTarget(0, m_target.Get()), D3D_OK);
        ASSERT_EQ(m_device->SetDepthStencilSurface(nullptr), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, Background(), 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        if (m_device && d3d9::AsDevice(m_device.Get())->MakeGLCurrent()) {
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        }
        m_target.Reset();
        LayerTest::TearDown();
    }

    // Background
    //   The colour the target starts with.
    virtual D3DCOLOR Background() const = 0;

    Ref<IDirect3DSurface9> m_target;
};

} // namespace d3d9test
