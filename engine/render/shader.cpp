/*
 * Holds the GLSL ES source of the built-in shaders and hands out one shared Shader for each. Lit
 * and Unlit join a version line, with or without the TEXTURED define, to their fragment, which
 * gives each an untextured twin. ShaderLibrary fills a slot on the first request and returns the
 * same pointer afterwards; UntexturedTwin depends on that, as it knows a shader by its pointer.
 */
#include "engine/render/shader.h"

#include "engine/core/engine.h"

namespace engine {

namespace {

// Serves Lit, Unlit and their untextured twins. Unlit's fragment does not declare v_normal, which
// is allowed for an output that goes unread.
constexpr const char* kStandardVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_normal = normalize(u_normalMatrix * a_normal);
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}
)";

// The Lit and Unlit fragments follow the version line that says whether they read _MainTex: a
// material that sets no texture samples white, and leaving the read out draws the same picture
// for much less of a pixel on a rasteriser on the CPU.
constexpr const char* kTexturedVersion = "#version 300 es\n#define TEXTURED\n";
// GLSL ES wants #version on the very first line, so the fragments below leave it out and are not
// complete until one of these is put in front.
constexpr const char* kUntexturedVersion = "#version 300 es\n";

// Back faces turn their normal round, so both sides of a thin sheet are lit properly. The wrap
// gives 1 for a normal facing the light, 0.35 / 1.35 or about 0.26 for one side-on, and 0 only
// from a dot product of -0.35 down.
constexpr const char* kLitFragment = R"(precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D _MainTex;
#endif
void main() {
    vec4 base = v_color * _Color;
#ifdef TEXTURED
    base *= texture(_MainTex, v_uv);
#endif
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    // Wrapped diffuse keeps shaded sides soft instead of black.
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec3 light = u_ambient + u_lightColor * diffuse;
    fragColor = vec4(base.rgb * light, base.a);
}
)";

constexpr const char* kUnlitFragment = R"(precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D _MainTex;
#endif
void main() {
    fragColor = v_color * _Color;
#ifdef TEXTURED
    fragColor *= texture(_MainTex, v_uv);
#endif
}
)";

// The light of kLitFragment, worked out at the corners and blended across.
constexpr const char* kVertexLitVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 _Color;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 v_color;
void main() {
    vec3 n = normalize(u_normalMatrix * a_normal);
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec4 base = a_color * _Color;
    v_color = vec4(base.rgb * (u_ambient + u_lightColor * diffuse), base.a);
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}
)";

// The light is already in v_color. It was worked out without gl_FrontFacing, which only fragment
// shaders have, so a back face shows the light of its front.
constexpr const char* kVertexLitFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

}  // namespace

// `make` runs only while the name has no shader; a later call with the same name gets the first
// shader and its own `make` is ignored, so different shaders need different names.
std::shared_ptr<Shader> ShaderLibrary::Named(const std::string& name,
                                             const std::function<Shader()>& make) {
    std::shared_ptr<Shader>& shader = named_[name];
    if (!shader) {
        shader = std::make_shared<Shader>(make());
    }
    return shader;
}

std::shared_ptr<Shader> ShaderLibrary::Made(std::shared_ptr<Shader>& slot, const char* name,
                                            const char* vertex, const std::string& fragment) {
    if (!slot) {
        slot = std::make_shared<Shader>(Shader{name, vertex, fragment, nullptr, {}});
    }
    return slot;
}

std::shared_ptr<Shader> ShaderLibrary::VertexLit() {
    return Made(vertexLit_, "VertexLit", kVertexLitVertex, kVertexLitFragment);
}

std::shared_ptr<Shader> ShaderLibrary::Lit() {
    return Made(lit_, "Lit", kStandardVertex, std::string(kTexturedVersion) + kLitFragment);
}

std::shared_ptr<Shader> ShaderLibrary::Unlit() {
    return Made(unlit_, "Unlit", kStandardVertex, std::string(kTexturedVersion) + kUnlitFragment);
}

// Only the library's own Lit and Unlit match; a copy of one, or a shader from Named, gives null.
// The null check matters because lit_ and unlit_ are themselves null until first asked for.
std::shared_ptr<Shader> ShaderLibrary::UntexturedTwin(const std::shared_ptr<Shader>& shader) {
    if (shader && shader == lit_) {
        return Made(litUntextured_, "Lit, untextured", kStandardVertex,
                    std::string(kUntexturedVersion) + kLitFragment);
    }
    if (shader && shader == unlit_) {
        return Made(unlitUntextured_, "Unlit, untextured", kStandardVertex,
                    std::string(kUntexturedVersion) + kUnlitFragment);
    }
    return nullptr;
}

// This and the static functions below ask the current engine's library on every call and keep
// nothing themselves.
std::shared_ptr<Shader> Shader::UntexturedTwin(const std::shared_ptr<Shader>& shader) {
    return Engine::Get().Service<ShaderLibrary>().UntexturedTwin(shader);
}

std::shared_ptr<Shader> Shader::VertexLit() {
    return Engine::Get().Service<ShaderLibrary>().VertexLit();
}

std::shared_ptr<Shader> Shader::Lit() {
    return Engine::Get().Service<ShaderLibrary>().Lit();
}

std::shared_ptr<Shader> Shader::Unlit() {
    return Engine::Get().Service<ShaderLibrary>().Unlit();
}

std::shared_ptr<Shader> Shader::Named(const std::string& name,
                                      const std::function<Shader()>& make) {
    return Engine::Get().Service<ShaderLibrary>().Named(name, make);
}

}  // namespace engine
