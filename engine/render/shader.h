#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A GLSL ES 3.00 program pair. The renderer feeds every shader the same inputs, so one written
// for the game needs only to use the names it wants:
//   attributes  a_position (vec3), a_normal (vec3), a_uv (vec2), a_color (vec4)
//   uniforms    u_model, u_view, u_projection (mat4), u_normalMatrix (mat3),
//               u_lightDirection (vec3, towards the light), u_lightColor, u_ambient (vec3),
//               u_cameraPosition (vec3), u_time (float, game seconds)
//   material    each float parameter as `uniform float <name>`, each colour as `uniform vec4
//               <name>`, each texture as `uniform sampler2D <name>` (unset ones sample white)
// Both sources start with `#version 300 es`. A shader that does not compile is logged once with
// its name and its objects are drawn with the built-in unlit shader instead.
struct Shader {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    // A cheaper shader that draws the same picture while every material float named in
    // `leanWhileSettled` is at one of its ends, 0 or 1 (a part of the look that shows only while
    // one of them is on its way): the renderer draws with it then, and with this one otherwise.
    // A rasteriser on the CPU runs all of a shader for every pixel, whatever its branches would
    // skip, so the cheaper picture must be a program of its own.
    std::shared_ptr<Shader> lean;
    std::vector<std::string> leanWhileSettled;

    // The current engine's built-in shaders (ShaderLibrary), for code that makes materials
    // without an engine at hand.
    //
    // Vertex colour × _Color × _MainTex, lit by the directional light with a soft wrap and the
    // ambient light.
    static std::shared_ptr<Shader> Lit();
    // Vertex colour × _Color lit as Lit() lights it, but once per vertex and with no texture: as
    // cheap a pixel as there is, for large flat or gently curved surfaces that look the same
    // either way (the ground, the platform). Not for double-sided materials.
    static std::shared_ptr<Shader> VertexLit();
    // Vertex colour × _Color × _MainTex, no lighting (sky, glow, flat decals).
    static std::shared_ptr<Shader> Unlit();
    // For Lit() and Unlit(): the same picture for a material that sets no _MainTex (which then
    // samples white), without reading it; on a rasteriser on the CPU a texture read is much of a
    // pixel's cost. None for any other shader.
    static std::shared_ptr<Shader> UntexturedTwin(const std::shared_ptr<Shader>& shader);
    // The current engine's shader called `name` (ShaderLibrary::Named).
    static std::shared_ptr<Shader> Named(const std::string& name,
                                         const std::function<Shader()>& make);
};

// The shaders of one engine, a service: the built-in ones (see Shader), made on first use, and
// any a layer above makes by name, each made once and the same object while the engine lives.
// Another engine makes its own, so the renderers that compile them never see each other's.
class ShaderLibrary {
public:
    std::shared_ptr<Shader> Lit();
    std::shared_ptr<Shader> VertexLit();
    std::shared_ptr<Shader> Unlit();
    std::shared_ptr<Shader> UntexturedTwin(const std::shared_ptr<Shader>& shader);
    // The shader called `name`, made by `make` on the first call for that name.
    std::shared_ptr<Shader> Named(const std::string& name, const std::function<Shader()>& make);

private:
    static std::shared_ptr<Shader> Made(std::shared_ptr<Shader>& slot, const char* name,
                                        const char* vertex, const std::string& fragment);
    std::shared_ptr<Shader> lit_, vertexLit_, unlit_, litUntextured_, unlitUntextured_;
    std::map<std::string, std::shared_ptr<Shader>> named_;
};

}  // namespace engine
