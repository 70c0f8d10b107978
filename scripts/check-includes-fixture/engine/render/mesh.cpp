#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>
