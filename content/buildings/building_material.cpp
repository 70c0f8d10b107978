#include "content/buildings/building_material.h"

#include "content/buildings/building_noise.h"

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
uniform float _NoiseScale;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_noiseUv;
out vec4 v_color;
out vec3 v_local;
out vec3 v_world;
void main() {
    v_normal = normalize(u_normalMatrix * a_normal);
    v_uv = a_uv;
    v_noiseUv = a_uv * _NoiseScale;
    v_color = a_color;
    v_local = a_position;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_projection * u_view * world;
}
)";

// Every noise the look needs comes from one tap of the shared noise texture (see
// building_noise.h), at the wall's own coordinates; the mask is read once where the pixel is and
// four times around it, where the texture's filtering does the rest of the smoothing.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_noiseUv;
in vec4 v_color;
in vec3 v_local;
in vec3 v_world;
uniform sampler2D _MaskTex;
uniform sampler2D _NoiseTex;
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
    // Four taps 9 texels away on the diagonals.
    vec2 reach = 6.364 / vec2(textureSize(_MaskTex, 0));
    vec2 nearby = texture(_MaskTex, maskUv + reach).rg + texture(_MaskTex, maskUv - reach).rg +
                  texture(_MaskTex, maskUv + vec2(reach.x, -reach.y)).rg +
                  texture(_MaskTex, maskUv + vec2(-reach.x, reach.y)).rg;
    nearby = smoothstep(0.0, 0.6, nearby * 0.25);

    // r: where patches grow first, g: stains, b: drips, a: foam bubbles.
    vec4 noise = texture(_NoiseTex, fract(v_noiseUv));
    float foam = reveal(mask.r, nearby.r, _FoamFiller, noise.r);
    // The wash spreads the other way round from the foam.
    float clean = reveal(mask.g, nearby.g, _CleartxtrFiller, 1.0 - noise.r);

    vec3 washed = v_color.rgb;
    float glass = 1.0 - v_color.a;
    vec3 grime = _GrimeColor.rgb;
    // Under the grime the building keeps its own colours, darkened, so windows, doors and trim
    // still read and no two dirty houses look alike; dirty glass is darker still.
    vec3 dirty = mix(washed * 0.62, grime, 0.4);
    dirty *= mix(0.6, 1.08, noise.g);
    dirty = mix(dirty, grime * 0.45, noise.b * 0.5);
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

    float cells = noise.a;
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
    return engine::Shader::Named("Building", [] {
        return engine::Shader{"Building", kVertex, kFragment};
    });
}

std::shared_ptr<engine::Material> MakeBuildingMaterial(std::shared_ptr<engine::Texture> mask,
                                                       glm::vec4 grimeColor, float uvPerUnit) {
    auto material = std::make_shared<engine::Material>(BuildingShader());
    material->name = "Building";
    material->SetTexture("_MaskTex", std::move(mask));
    material->SetTexture("_NoiseTex", BuildingNoiseTexture());
    material->SetFloat("_NoiseScale", 1.0f / (uvPerUnit * BuildingNoise::kNoisePeriod));
    material->SetFloat("_FoamFiller", 0);
    material->SetFloat("_CleartxtrFiller", 0);
    material->SetColor("_GrimeColor", grimeColor);
    return material;
}

}  // namespace content
