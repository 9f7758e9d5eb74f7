// A fixture of the layer check: content reaching into the program; the game is its own to use.
#include "apps/brackwin/CommandLine.h"
#include "game/flow/GlobalClass.h"
