#pragma once

// The two mask shaders every portrait window shares. Only their life is here so far: start-up
// makes them, termination releases them; the shaders themselves come with the portrait window.

// CreatePortraitMaskShaders
//   Makes the two shared mask shaders; a second call keeps them.
void CreatePortraitMaskShaders();

// ReleasePortraitMaskShaders
//   Releases them; nothing when they do not exist.
void ReleasePortraitMaskShaders();

// HavePortraitMaskShaders
//   Whether they exist.
bool HavePortraitMaskShaders();
