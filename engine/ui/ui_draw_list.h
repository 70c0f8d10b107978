#pragma once

// The UI's draw list is the renderer's input and lives with it; this name stays for UI code.
#include "engine/render/ui_draw_list.h"
