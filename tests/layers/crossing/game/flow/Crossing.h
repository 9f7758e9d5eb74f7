// A fixture of the layer check: the game reaching into the content and the program, and a
// game header naming GMP.
#pragma once
#include <gmpxx.h>
#include "apps/start/StartGame.h"
#include "content/Content.h"
#include "eng/core/Component.h"
