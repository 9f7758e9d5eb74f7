// A fixture of the layer check: the game reaching into the content and the program.
#pragma once
#include "eng/core/Component.h"
#include "content/Content.h"
#include "apps/start/StartGame.h"
