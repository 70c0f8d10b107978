#pragma once

// The renderer's own programs (sky, UI, particles, world text), GLSL ES 3.00.
namespace engine::gl_shaders {

inline constexpr const char* kSkyVertex = R"(#version 300 es
in vec2 a_position;
in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    // At the far plane: drawn after the opaque objects, it shades only the pixels they left.
    gl_Position = vec4(a_position, 1.0, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

inline constexpr const char* kUiVertex = R"(#version 300 es
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_outline;
in float a_mode;
uniform vec2 u_screen;
uniform float u_flip;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
out float v_mode;
void main() {
    vec2 ndc = a_position / u_screen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, ndc.y * u_flip, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_outline = a_outline;
    v_mode = a_mode;
}
)";

// Mode 0 tints the batch's picture, 1 reads a glyph (coverage in green) over its outline (in
// red) from the font atlas, the batch's picture too, 2 is the colour alone. One texture read
// whatever the mode. Written premultiplied (blended with one, one minus source alpha): a glyph
// over its outline then needs no division.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
in float v_mode;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    vec4 t = texture(u_texture, v_uv);
    vec4 tinted = v_color * (v_mode > 1.5 ? vec4(1.0) : t);
    float glyph = v_color.a * t.g;
    float outline = v_outline.a * t.r * (1.0 - glyph);
    fragColor = v_mode > 0.5 && v_mode < 1.5
        ? vec4(v_color.rgb * glyph + v_outline.rgb * outline, glyph + outline)
        : vec4(tinted.rgb * tinted.a, tinted.a);
}
)";

// The UI's plain runs, their colours alone: kUiFragment's output where its picture reads opaque
// white, without the read.
inline constexpr const char* kUiPlainFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

inline constexpr const char* kTextVertex = R"(#version 300 es
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_outline;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outline;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_outline = a_outline;
    gl_Position = u_projection * u_view * vec4(a_position, 1.0);
}
)";

// A glyph over its outline, as the UI draws them; premultiplied.
inline constexpr const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_outline;
uniform sampler2D u_font;
out vec4 fragColor;
void main() {
    vec4 t = texture(u_font, v_uv);
    float glyph = v_color.a * t.g;
    float outline = v_outline.a * t.r * (1.0 - glyph);
    fragColor = vec4(v_color.rgb * glyph + v_outline.rgb * outline, glyph + outline);
}
)";

// One instance per particle; the quad's corners turn to face the camera.
inline constexpr const char* kParticleVertex = R"(#version 300 es
in vec2 a_corner;
in vec3 a_center;
in float a_size;
in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 p = a_center + (u_right * a_corner.x + u_up * a_corner.y) * a_size;
    v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    v_color = a_color;
    gl_Position = u_projection * u_view * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace engine::gl_shaders
