#pragma once

// A character's attached effects are held by the world's effect holder, one class under two names.

#include "client/world/fx/EffectHolder.h"

using AttachEffHolder = EffectHolder;
