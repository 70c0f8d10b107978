#include "game/app/overlay.h"
#include "game/app/published_screen.h"
#include "game/state/record.h"
#include "game/ui/selling/offer.h"
