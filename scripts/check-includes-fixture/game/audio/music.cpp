#include <AL/alc.h>
