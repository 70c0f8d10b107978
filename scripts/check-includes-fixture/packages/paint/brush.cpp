#include "packages/paint/brush.h"
#include "content/scene.h"
