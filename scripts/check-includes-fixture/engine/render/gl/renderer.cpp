#include <EGL/egl.h>
#include <GLES3/gl3.h>
