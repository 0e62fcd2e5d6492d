#pragma once

// The frame clock: the current and previous frame time and their difference, in seconds,
// published once per frame by the application before any other work of the frame. The
// connections read it for their heartbeat times.

struct KtFrameClock {
    float m_fCurrent = 0.0f;
    float m_fPrevious = 0.0f;
    float m_fDelta = 0.0f;
};

// GetFrameClock
//   The frame clock of the last frame; zeros before the first.
const KtFrameClock& GetFrameClock();

// PublishFrameTime
//   Starts a frame at fTime: the current time becomes the previous one, fTime the current one,
//   and the delta their difference.
void PublishFrameTime(float fTime);
