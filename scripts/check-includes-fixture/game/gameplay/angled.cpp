#include <vector>

#include <content/scene.h>
#include <game/state/record.h>
