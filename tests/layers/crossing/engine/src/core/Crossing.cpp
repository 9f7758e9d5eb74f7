// A fixture of the layer check: an engine source reaching up into the game.
#include "eng/core/Engine.h"
#include "game/flow/GlobalClass.h"
