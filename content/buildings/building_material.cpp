/*
 * Builds the GLSL for three building shaders and fills the material that feeds them. One vertex
 * source and two fragment halves are joined, with defines slipped in after the version line, to
 * give the per-pixel look, the look that reads its grime from a texture, and the pass that draws
 * that texture. MakeBuildingMaterial turns a descriptor's measurements into the packed vectors
 * that dirtyLayer unpacks, so the order of components there and in the shader text must change
 * together. For the baked look, the bake has to run first with the same material values, sun
 * direction and building turn, as dirtyLayer depends on all of these.
 */
#include "content/buildings/building_material.h"

#include <string>

#include "content/buildings/building_descriptor.h"
#include "content/buildings/building_noise.h"
#include "content/buildings/building_openings.h"

namespace content {

namespace {

// The raw string opens straight onto the version directive because GLSL ES wants it ahead of
// everything else. v_local keeps the untransformed position, so grime, tiles and glints stay fixed
// to the building when it is moved or turned, while normals and v_world are in world space for the
// light. Under DIRT_BAKE the UV square is stretched over the whole target: a UV of (0.25, 0.5)
// lands at (-0.5, 0) in clip space. The other outputs are computed the same way in both cases,
// which lets the bake share dirtyLayer.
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
#ifdef DIRT_BAKE
    gl_Position = vec4(a_uv * 2.0 - 1.0, 0.0, 1.0);  // where its UVs are in the dirty texture
#else
    gl_Position = u_projection * u_view * world;
#endif
}
)";

// Every noise the look needs comes from two taps of the shared noise texture (see
// building_noise.h), at the wall's own coordinates, one fine and one coarse; the mask is read once
// where the pixel is and four times around it, where the texture's filtering does the rest of the
// smoothing. The dirty layer (the grime over the washed colours, everything that stays as it is
// while the building is sprayed) is written once, in dirtyLayer, for the shader that works it out
// per pixel and for the bake that writes it into a texture (BuildingDirtBakeShader).
constexpr const char* kFragmentHead = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_noiseUv;
in vec4 v_color;
in vec3 v_local;
in vec3 v_world;
uniform sampler2D _MaskTex;
uniform sampler2D _NoiseTex;
uniform sampler2D _DirtTex;
uniform float _FoamFiller;
uniform float _CleartxtrFiller;
uniform vec4 _GrimeColor;
uniform vec4 _GrimeMix;
uniform vec4 _GrimeMore;
uniform vec4 _GrimeWindows;
uniform float _GrimeSill;
uniform vec4 _TodoGlow;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_time;
out vec4 fragColor;

// The baked dirty layer's colours are kept divided by this, so that the brightest grime over a
// white wall still fits in a byte.
const float kDirtRange = 1.1;

float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}

// How much of the look a filler shows here: the painted texels at once, then patches growing
// out of the paint as the filler rises, everything at 1. At either end what is painted nearby
// makes no difference: at 0 the threshold (at least 0.12) is out of reach, at 1 (at most 1) it
// is passed.
float reveal(float painted, float nearby, float filler, float grow) {
    float own = smoothstep(0.3, 0.5, painted);
    float threshold = mix(0.42, 1.0, grow) - 0.3 * nearby;
    return max(own, smoothstep(threshold - 0.05, threshold, filler));
}

// The grime over the washed colours here, before the light: n the face's normal, diffuse the
// sun's share on it, up how much it faces up, noise the fine tap of the noise texture.
vec3 dirtyLayer(vec3 washed, float glass, vec3 n, float diffuse, float up, vec4 noise) {
    vec3 grime = _GrimeColor.rgb;
    // Under the grime the building keeps its own colours, darkened, so windows, doors and trim
    // still read and no two dirty houses look alike; dirty glass is darker still.
    vec3 dirty = mix(washed * 0.62, grime, 0.4);
    dirty *= mix(0.6, 1.08, noise.g);
    dirty = mix(dirty, grime * 0.45, noise.b * 0.3);

    // The kinds of dirt, each where it gathers on a real wall, in the building's own mix. The
    // coarse tap (the same noise three times as large) gives the big patches.
    vec4 coarse = texture(_NoiseTex, fract(v_noiseUv * 0.33 + vec2(0.37, 0.61)));
    float wallTop = _GrimeMore.z;
    float height = clamp(v_local.y / wallTop, 0.0, 1.5);
    float wall = 1.0 - up;

    // Dust: a pale film over everything, thicker on what faces up.
    float dust = _GrimeMore.x * (0.3 + 0.25 * coarse.g + 0.3 * up);
    dirty = mix(dirty, vec3(0.80, 0.76, 0.66) * mix(0.88, 1.05, noise.g), dust);

    // Moss and algae: green at the foot of the walls and on the faces the sun does not reach.
    float damp = (1.0 - smoothstep(0.0, 0.5, height)) + 0.5 * (1.0 - diffuse) + 0.2 * up;
    float moss = smoothstep(0.55, 0.75, coarse.g * 0.8 + damp * 0.6 + _GrimeMix.y * 0.25 - 0.2) *
                 _GrimeMix.y * (1.0 - glass * 0.7);
    vec3 mossColor = mix(vec3(0.22, 0.40, 0.12), vec3(0.46, 0.62, 0.16), noise.g);
    dirty = mix(dirty, mossColor, moss * 0.9);

    // Mud: a splashed band low on the walls, breaking into spots as it rises.
    float low = 1.0 - smoothstep(0.0, 0.5, v_local.y);
    float mud = smoothstep(0.5, 0.6, noise.a * 0.55 + low * 0.75) * low * _GrimeMix.z * wall;
    dirty = mix(dirty, vec3(0.36, 0.26, 0.16) * mix(0.8, 1.1, noise.g), clamp(mud * 1.4, 0.0, 0.95));

    // Rust: orange streaks running down from the windows' sills on the front, and from the
    // gutters elsewhere.
    float floorY = mod(v_local.y, _GrimeWindows.w);
    float belowSill = _GrimeSill - floorY;
    float column = abs(fract((v_local.x - _GrimeWindows.x) / _GrimeWindows.y) - 0.5) * _GrimeWindows.y;
    float underWindow = step(column, _GrimeWindows.z) * step(0.0, belowSill) *
                        (1.0 - smoothstep(0.0, 0.9, belowSill)) * step(0.5, -n.z);
    float gutter = 1.0 - smoothstep(0.0, 0.9, abs(wallTop - v_local.y));
    float rust = smoothstep(0.05, 0.35, noise.b) * max(underWindow, gutter * 0.7) * wall *
                 _GrimeMix.w * (1.0 - glass);
    dirty = mix(dirty, vec3(0.60, 0.30, 0.11) * mix(0.75, 1.1, coarse.g), clamp(rust * 1.3, 0.0, 0.9));

    // Soot: smoke-blackened upper walls and roof, darkest round the chimney.
    float chimney = (1.0 - smoothstep(0.1, 0.9, abs(v_local.x - _GrimeMore.w))) *
                    smoothstep(0.6, 0.95, height);
    float smoke = smoothstep(0.4, 0.75, (coarse.g - 0.5) * 0.9 + smoothstep(0.3, 1.0, height) * 0.5 +
                                            chimney * 0.6 + coarse.b * 0.2 + _GrimeMix.x * 0.3);
    float soot = smoke * _GrimeMix.x;
    dirty = mix(dirty, vec3(0.13, 0.12, 0.12) * mix(0.8, 1.3, noise.g), soot * 0.85);

    // Droppings and leaves on the roofs, sills and ledges: white splats and brown leaves.
    float litter = smoothstep(0.97, 1.0, noise.a + coarse.g * 0.15 - 0.1 + _GrimeMore.y * 0.06) *
                   up * min(1.0, _GrimeMore.y * 1.5);
    vec3 litterColor = noise.g > 0.5 ? vec3(0.93, 0.92, 0.86) : vec3(0.58, 0.46, 0.20);
    dirty = mix(dirty, litterColor, litter * 0.9);

    return mix(dirty, dirty * 0.55, glass);
}
)";

// The layers go from the wall outwards: grime gives way to the washed colour by `clean`, light
// falls on the result, glass shine is added, foam covers it where not yet rinsed, and the glow
// comes last so that foam cannot hide it. The formulas for `diffuse` and `up` are repeated in
// kDirtBakeMain; change one without the other and baked and per-pixel grime no longer match.
// Dividing by the baked alpha undoes filtering at a chart's edge: half chart, half cleared gutter
// may read 0.4 with alpha 0.5, which gives back 0.8 before kDirtRange.
constexpr const char* kFragmentMain = R"(
void main() {
    // The mask's rows run from the top, as the painter writes them; mesh UVs count v upwards.
    vec2 maskUv = vec2(v_uv.x, 1.0 - v_uv.y);
    vec4 mask = texture(_MaskTex, maskUv);
#ifdef GROWING
    // Four taps 9 texels away on the diagonals.
    vec2 reach = 6.364 / vec2(textureSize(_MaskTex, 0));
    vec2 nearby = texture(_MaskTex, maskUv + reach).rg + texture(_MaskTex, maskUv - reach).rg +
                  texture(_MaskTex, maskUv + vec2(reach.x, -reach.y)).rg +
                  texture(_MaskTex, maskUv + vec2(-reach.x, reach.y)).rg;
    nearby = smoothstep(0.0, 0.6, nearby * 0.25);
#else
    // With each filler at 0 or 1 no patch is growing (see reveal), whatever is painted nearby.
    vec2 nearby = vec2(0.0);
#endif

    // r: where patches grow first, g: stains, b: drips, a: foam bubbles.
    vec4 noise = texture(_NoiseTex, fract(v_noiseUv));
    float foam = reveal(mask.r, nearby.r, _FoamFiller, noise.r);
    // The wash spreads the other way round from the foam.
    float clean = reveal(mask.g, nearby.g, _CleartxtrFiller, 1.0 - noise.r);

    vec3 washed = v_color.rgb;
    float glass = 1.0 - v_color.a;

    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    vec3 light = u_ambient + u_lightColor * diffuse;
    vec3 view = normalize(u_cameraPosition - v_world);
    // Roofs (faces turned up) take the sun more strongly than walls, with courses of tiles.
    float up = smoothstep(0.25, 0.6, n.y);
    float roof = up * (1.0 - glass);
    float courses = 0.93 + 0.07 * smoothstep(0.35, 0.5, fract(v_local.y * 7.0));
    light = mix(light, (u_ambient * 0.8 + u_lightColor * (0.35 + 0.9 * diffuse)) * courses, roof);
    // A soft contact shadow where the walls meet the platform.
    light *= mix(0.62, 1.0, smoothstep(0.0, 0.45, v_local.y));

#ifdef BAKED
    // The dirty layer as the bake wrote it: charts of texels with alpha 1 in gutters of 0, so
    // dividing by the filtered alpha weighs only the texels of this pixel's own chart.
    vec4 baked = texture(_DirtTex, v_uv);
    vec3 dirty = baked.rgb / max(baked.a, 0.004) * kDirtRange;
#else
    vec3 dirty = dirtyLayer(washed, glass, n, diffuse, up, noise);
#endif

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
    vec3 color = mix(surface, foamColor, foamShown);

    // The last spots to paint glow, pulsing, so that none has to be hunted for.
    float todo = mask.b * (1.0 - smoothstep(0.3, 0.5, _TodoGlow.y < 0.5 ? mask.r : mask.g));
    float pulse = 0.75 + 0.25 * sin(u_time * 6.0);
    color = mix(color, vec3(0.30, 0.92, 1.0), todo * _TodoGlow.x * pulse * 0.6);
    fragColor = vec4(color, 1.0);
}
)";

// The bake (the vertex shader with DIRT_BAKE): each triangle drawn where its UVs are in the dirty
// texture, the layer worked out as the per-pixel shader works it out, alpha 1 where a chart is.
constexpr const char* kDirtBakeMain = R"(
void main() {
    vec4 noise = texture(_NoiseTex, fract(v_noiseUv));
    float glass = 1.0 - v_color.a;
    // The building is drawn with its backs culled: each face as seen from its front, however UV
    // space turns it here.
    vec3 n = normalize(v_normal);
    float diffuse = clamp((dot(n, u_lightDirection) + 0.35) / 1.35, 0.0, 1.0);
    float up = smoothstep(0.25, 0.6, n.y);
    fragColor = vec4(dirtyLayer(v_color.rgb, glass, n, diffuse, up, noise) / kDirtRange, 1.0);
}
)";

// `source` with `defines` after its version line.
std::string WithDefines(const std::string& source, const std::string& defines) {
    // Index of the first character after the version line. The defines cannot go in front of it,
    // since a version directive has to come first in the shader.
    const size_t afterVersion = source.find('\n') + 1;
    // Each define must bring its own newline, or it would run into the source line that follows.
    // With empty `defines` the source comes back unchanged.
    return source.substr(0, afterVersion) + defines + source.substr(afterVersion);
}

// The defines land above both halves, so an #ifdef in the main part sees them too. The head must
// come first, as it declares the uniforms, `reveal` and `dirtyLayer` that the main part uses.
std::string BuildingFragment(const std::string& defines) {
    return WithDefines(kFragmentHead, defines) + kFragmentMain;
}

// The building shader with the patches growing for the moments a filler rises; the rest of the
// time (each filler at 0 or 1: dirty, foamed, washed) the one without them draws the same
// picture for four texture reads fewer a pixel.
engine::Shader BuildingShaderPair(const char* name, const std::string& defines) {
    // The two variants have different sources, so they get different names as well.
    const std::string settledName = std::string(name) + ", settled";
    // Without GROWING the shader takes `nearby` as zero. This variant has no settled partner of
    // its own and lists no fillers.
    auto settled = std::make_shared<engine::Shader>(
        engine::Shader{settledName, kVertex, BuildingFragment(defines), nullptr, {}});
    // Between 0 and 1 the neighbouring paint does matter. With a filler of 0.5 and a grow value of
    // 0.5 the threshold in `reveal` is 0.71 far from paint, so nothing shows, but 0.41 right
    // beside it, so the patch is there. The names listed last must match the uniforms in
    // kFragmentHead and the values set in MakeBuildingMaterial.
    return engine::Shader{name,
                          kVertex,
                          BuildingFragment("#define GROWING\n" + defines),
                          std::move(settled),
                          {"_FoamFiller", "_CleartxtrFiller"}};
}

}  // namespace

// No defines beyond those of the pair: dirtyLayer runs for each pixel and _DirtTex is not sampled.
std::shared_ptr<engine::Shader> BuildingShader() {
    return engine::Shader::Named("Building", [] { return BuildingShaderPair("Building", ""); });
}

// BAKED swaps the dirtyLayer call, with its coarse noise tap, for one read of _DirtTex at the
// plain mesh UV. Unlike the mask, that texture is not flipped in v, because the bake places its
// triangles by the same upward-counting UVs. _NoiseTex is still needed for the edges of the
// patches and the foam's bubbles.
std::shared_ptr<engine::Shader> BakedBuildingShader() {
    return engine::Shader::Named(
        "Building, baked", [] { return BuildingShaderPair("Building, baked", "#define BAKED\n"); });
}

// The output uses neither the mask, the fillers, the camera nor the time, so one bake serves
// through a whole spray. Ambient and sun colour are left out too and applied when the building is
// drawn; the sun's direction is baked in, through `diffuse`. Colours are stored divided by
// kDirtRange, so 0.88 is written as 0.8 and multiplied back on reading.
std::shared_ptr<engine::Shader> BuildingDirtBakeShader() {
    return engine::Shader::Named("Building dirt bake", [] {
        return engine::Shader{"Building dirt bake",
                              WithDefines(kVertex, "#define DIRT_BAKE\n"),
                              std::string(kFragmentHead) + kDirtBakeMain,
                              nullptr,
                              {}};
    });
}

// Makes a new material on each call, while the noise texture is shared between buildings.
// `uvPerUnit` and the descriptor's windowsPerFloor are divisors and must not be zero; nor may the
// body height and floor height, which the shader divides by. _DirtTex is not set here, as
// BuildingShader does not sample it.
std::shared_ptr<engine::Material> MakeBuildingMaterial(std::shared_ptr<engine::Texture> mask,
                                                       const BuildingDescriptor& d,
                                                       float uvPerUnit) {
    auto material = std::make_shared<engine::Material>(BuildingShader());
    material->name = "Building";
    material->SetTexture("_MaskTex", std::move(mask));
    // Starts the noise job if nothing has done so yet, so an earlier StartBuildingNoise is a head
    // start and not a requirement.
    material->SetTexture("_NoiseTex", BuildingNoiseTexture());
    // The mesh UV is world length times `uvPerUnit`, so this factor cancels it and leaves world
    // length divided by kNoisePeriod. A stretch of wall one period long therefore spans exactly
    // one repeat of the noise, whatever the mask's scale.
    material->SetFloat("_NoiseScale", 1.0f / (uvPerUnit * BuildingNoise::kNoisePeriod));
    // At 0 a filler adds no patches, but texels already painted in the mask still show, through
    // `own` in `reveal`.
    material->SetFloat("_FoamFiller", 0);
    material->SetFloat("_CleartxtrFiller", 0);
    // A zero x takes the glow's weight to nothing; the zero y points it at the red channel, the
    // foam.
    material->SetColor("_TodoGlow", glm::vec4(0));
    material->SetColor("_GrimeColor", d.grimeColor);
    const BuildingDescriptor::GrimeMix& g = d.grime;
    // The shader reads these by position: x soot, y moss, z mud, w rust.
    material->SetColor("_GrimeMix", {g.soot, g.moss, g.mud, g.rust});
    // Without a chimney the smoke stains gather nowhere in particular: far off the building.
    const float chimney = d.chimney ? d.chimney->offset : 1000.0f;
    material->SetColor("_GrimeMore", {g.dust, g.litter, d.bodyHeight(), chimney});
    // A facade 6 wide with 3 windows a floor has bays of 2.
    const float bay = d.width / static_cast<float>(d.windowsPerFloor);
    // The shader measures how far a point is from the middle of its bay. With that facade the left
    // edge is -3, so x = -2 is the centre of the first bay, at distance 0, and x = -1.5 is 0.5
    // away; rust runs where the distance is within half a window's width.
    material->SetColor("_GrimeWindows",
                       {-d.width * 0.5f, bay, d.windowWidth * 0.5f, d.floorHeight});
    // The sill of floor 0 does for all floors, because the shader first wraps the height by the
    // floor height. With a sill at 1 and floors of 3, a point at 3.4 wraps to 0.4, which is 0.6
    // below the sill and still within the 0.9 over which the streak fades; one at 4.5 wraps to
    // 1.5, above the sill, and gets no streak.
    material->SetFloat("_GrimeSill", WindowBottom(d, 0));
    return material;
}

}  // namespace content
