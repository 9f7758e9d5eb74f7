// A fixture of the layer check: content reaching into the program; the game is its own to use.
#include "game/flow/GlobalClass.h"
#include "apps/brackwin/CommandLine.h"
