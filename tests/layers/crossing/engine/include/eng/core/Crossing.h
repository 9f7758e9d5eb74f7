// A fixture of the layer check: a public engine header naming a library's header.
#pragma once
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <vector>
