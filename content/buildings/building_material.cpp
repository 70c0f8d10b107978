#include "content/buildings/building_material.h"

namespace content {

namespace {

constexpr const char* kVertex = R"(#version 300 es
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
out vec3 v_local;
out vec3 v_world;
void main() {
    v_normal = normalize(u_normalMatrix * a_normal);
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_position;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_projection * u_view * world;
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_local;
in vec3 v_world;
uniform sampler2D _MaskTex;
uniform float _FoamFiller;
uniform float _CleartxtrFiller;
uniform vec4 _GrimeColor;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_time;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}

float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                  mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y);
    float b = mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                  mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(a, b, f.z);
}

float fbm(vec3 p) {
    return 0.5 * noise(p) + 0.3 * noise(p * 2.03 + 5.1) + 0.2 * noise(p * 4.11 + 9.7);
}

// Stretches value noise over [0, 1] so that thresholds drawn from it reach both ends.
float spread(float n) {
    return clamp((n - 0.22) / 0.56, 0.0, 1.0);
}

// How much of the look a filler shows here: the painted texels at once, then patches growing
// out of the paint as the filler rises, everything at 1.
float reveal(float painted, float nearby, float filler, float grow) {
    float own = smoothstep(0.3, 0.5, painted);
    float threshold = mix(0.42, 1.0, grow) - 0.3 * nearby;
    return max(own, smoothstep(threshold - 0.05, threshold, filler));
}

void main() {
    // The mask's rows run from the top, as the painter writes them; mesh UVs count v upwards.
    vec2 maskUv = vec2(v_uv.x, 1.0 - v_uv.y);
    vec4 mask = texture(_MaskTex, maskUv);
    vec2 texel = 1.0 / vec2(textureSize(_MaskTex, 0));
    vec2 nearby = vec2(0.0);
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * 0.785398;
        nearby += texture(_MaskTex, maskUv + vec2(cos(a), sin(a)) * texel * 9.0).rg;
    }
    nearby = smoothstep(0.0, 0.6, nearby / 8.0);

    float foam = reveal(mask.r, nearby.r, _FoamFiller, spread(fbm(v_local * 2.7)));
    float clean = reveal(mask.g, nearby.g, _CleartxtrFiller, spread(fbm(v_local * 2.7 + 13.0)));

    vec3 washed = v_color.rgb;
    float glass = 1.0 - v_color.a;
    float stains = fbm(v_local * vec3(2.2, 1.6, 2.2) + 3.0);
    float drips = noise(vec3(v_local.x * 11.0, v_local.y * 0.9, v_local.z * 11.0));
    vec3 grime = _GrimeColor.rgb;
    // Under the grime the building keeps its own colours, darkened, so windows, doors and trim
    // still read and no two dirty houses look alike; dirty glass is darker still.
    vec3 dirty = mix(washed * 0.62, grime, 0.4);
    dirty *= mix(0.6, 1.08, stains);
    dirty = mix(dirty, grime * 0.45, smoothstep(0.6, 0.9, drips) * 0.5);
    dirty = mix(dirty, dirty * 0.55, glass);

    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec3 light = u_ambient + u_lightColor * diffuse;
    vec3 view = normalize(u_cameraPosition - v_world);
    // Roofs (faces turned up) take the sun more strongly than walls, with courses of tiles.
    float roof = smoothstep(0.25, 0.6, n.y) * (1.0 - glass);
    float courses = 0.93 + 0.07 * smoothstep(0.35, 0.5, fract(v_local.y * 7.0));
    light = mix(light, (u_ambient * 0.8 + u_lightColor * (0.35 + 0.9 * diffuse)) * courses, roof);
    // A soft contact shadow where the walls meet the platform.
    light *= mix(0.62, 1.0, smoothstep(0.0, 0.45, v_local.y));

    vec3 surface = mix(dirty, washed, clean) * light;
    // Washed glass catches the sky, and a little glint of the sun.
    float sheen = glass * clean * (0.25 + 0.35 * smoothstep(0.4, 0.9, fract((v_local.x + v_local.y) * 1.3)));
    float sun = pow(max(dot(reflect(-u_lightDirection, n), view), 0.0), 40.0);
    float sweep = smoothstep(0.9, 1.0, sin(v_local.x * 1.7 + v_local.y * 0.9 - u_time * 1.6));
    surface += vec3(sheen + glass * clean * (0.6 * sun + 0.3 * sweep));

    float bubbles = noise(v_local * 6.0) * 0.65 + noise(v_local * 14.0 + 3.0) * 0.35;
    float cells = smoothstep(0.3, 0.75, bubbles);
    vec3 foamColor = mix(vec3(0.84, 0.89, 0.96), vec3(1.0), cells);
    foamColor *= 0.75 + 0.35 * diffuse;
    float highlight = pow(max(dot(reflect(-u_lightDirection, n), view), 0.0), 24.0);
    float glint = step(0.995, hash(floor(v_local * 40.0) + floor(u_time * 3.0)));
    foamColor += vec3(0.35 * highlight * cells + glint * 0.7);

    // Water rinses the foam off where it has washed the wall.
    float foamShown = foam * (1.0 - clean);
    fragColor = vec4(mix(surface, foamColor, foamShown), 1.0);
}
)";

}  // namespace

std::shared_ptr<engine::Shader> BuildingShader() {
    static const auto shader =
        std::make_shared<engine::Shader>(engine::Shader{"Building", kVertex, kFragment});
    return shader;
}

std::shared_ptr<engine::Material> MakeBuildingMaterial(std::shared_ptr<engine::Texture> mask,
                                                       glm::vec4 grimeColor) {
    auto material = std::make_shared<engine::Material>(BuildingShader());
    material->name = "Building";
    material->SetTexture("_MaskTex", std::move(mask));
    material->SetFloat("_FoamFiller", 0);
    material->SetFloat("_CleartxtrFiller", 0);
    material->SetColor("_GrimeColor", grimeColor);
    return material;
}

}  // namespace content
