#include "game/ui/dialogs/note.h"
