#include "engine/render/shader.h"

namespace engine {

namespace {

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

constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
void main() {
    vec4 base = v_color * _Color * texture(_MainTex, v_uv);
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    // Wrapped diffuse keeps shaded sides soft instead of black.
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec3 light = u_ambient + u_lightColor * diffuse;
    fragColor = vec4(base.rgb * light, base.a);
}
)";

constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = v_color * _Color * texture(_MainTex, v_uv);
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

constexpr const char* kVertexLitFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

}  // namespace

std::shared_ptr<Shader> Shader::VertexLit() {
    static const auto shader =
        std::make_shared<Shader>(Shader{"VertexLit", kVertexLitVertex, kVertexLitFragment});
    return shader;
}

std::shared_ptr<Shader> Shader::Lit() {
    static const auto shader =
        std::make_shared<Shader>(Shader{"Lit", kStandardVertex, kLitFragment});
    return shader;
}

std::shared_ptr<Shader> Shader::Unlit() {
    static const auto shader =
        std::make_shared<Shader>(Shader{"Unlit", kStandardVertex, kUnlitFragment});
    return shader;
}

}  // namespace engine
