#include "game/Modules.h"
