#pragma once

// The key text of the client's scrambled font files ("npctext.dat", "npctextbox.dat"): the one
// key they are written and read with. The sample-data writer and the tests use it from here.

inline constexpr const char kFontKeyText[] = "qmvtrekajpwlzdhoxnbc";

static_assert(sizeof(kFontKeyText) == 21, "the font key is 20 letters");
