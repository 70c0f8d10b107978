#include "game/ui/selling/offer.h"
