#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_batch_builder.h"

namespace engine {

namespace {

// From EXT_disjoint_timer_query; the core query calls of OpenGL ES 3.0 take them.
constexpr GLenum kTimeElapsed = 0x88BF;
constexpr GLenum kGpuDisjoint = 0x8FBB;

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strstr(extension, name)) {
            return true;
        }
    }
    return false;
}

// A rasteriser that runs on the CPU (Mesa's llvmpipe and softpipe, SwiftShader under a browser's
// software WebGL) times only part of its work in a timer query: the binning on the calling thread
// and the copy to the window fall outside it. At 1080 x 1920 on two cores, llvmpipe's query read
// 11.5 ms of a 17 ms frame, so the scale stayed at 1 over budget. Waiting for such a renderer
// times it all, and costs little, as its work is on the same cores anyway.
bool DrawsOnTheCpu() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) {
        return false;
    }
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
        if (std::strstr(renderer, name)) {
            return true;
        }
    }
    return false;
}

// Attribute slots every program shares.
enum Slot : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kMode = 4, kOutline = 5 };

// GL takes an offset into the bound buffer in a pointer's place.
const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's form
}

// GPU copies are keyed by their owner's control block, which lives on (and so cannot be reused
// for another object) while a key still names it: a gone owner's entry is never mistaken for a
// new owner at the same address, and the sweep frees everything the entry holds.
template <class T, class Gpu>
using GpuMap = std::map<std::weak_ptr<T>, Gpu, std::owner_less<std::weak_ptr<T>>>;

struct Program {
    GLuint id = 0;
    bool failed = false;
    std::unordered_map<std::string, GLint> locations;
    // The material inputs the program reads (names not starting with "u_"), with their slots.
    std::vector<std::pair<std::string, GLint>> floats;
    std::vector<std::pair<std::string, GLint>> colors;
    std::vector<std::string> samplers;  // texture unit = position in this list

    GLint Location(const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) {
            it = locations.emplace(name, glGetUniformLocation(id, name)).first;
        }
        return it->second;
    }
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    bool target = false;        // drawn into; its pixels live on the GPU
    int width = 0, height = 0;  // of the GPU copy
    GLuint framebuffer = 0;
    GLuint depth = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei indexCount = 0;
};

// A place to draw: the screen (framebuffer 0) or a texture. Textures are drawn upside down so
// their first row is the picture's top, as uploaded pictures are.
struct Target {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    bool flip = false;
};

// Floats per world-text vertex.
constexpr int kTextFloats = 13;

struct StreamBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

GLuint Compile(GLenum kind, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links a program with the shared attribute slots; 0 with the compiler's words in `log`.
GLuint Link(const std::string& vertex, const std::string& fragment, std::string& log) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Mesh programs and the particle program name their inputs differently; both share slots.
    const char* names[][2] = {{"a_position", "a_corner"}, {"a_normal", "a_center"},
                              {"a_uv", "a_size"},         {"a_color", nullptr},
                              {"a_mode", nullptr},        {"a_outline", nullptr}};
    for (GLuint slot = 0; slot < 6; ++slot) {
        glBindAttribLocation(program, slot, names[slot][0]);
        if (names[slot][1]) {
            glBindAttribLocation(program, slot, names[slot][1]);
        }
    }
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        log += buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Finds the material inputs of a linked program and gives each sampler its own texture unit.
void Inspect(Program& p) {
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    glUseProgram(p.id);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        const std::string uniform = name;
        const GLint location = glGetUniformLocation(p.id, name);
        if (type == GL_SAMPLER_2D) {
            glUniform1i(location, static_cast<GLint>(p.samplers.size()));
            p.samplers.push_back(uniform);
        } else if (uniform.rfind("u_", 0) == 0) {
            continue;
        } else if (type == GL_FLOAT) {
            p.floats.emplace_back(uniform, location);
        } else if (type == GL_FLOAT_VEC4) {
            p.colors.emplace_back(uniform, location);
        }
    }
}

std::shared_ptr<Texture> MakeWhiteTexture() {
    Image image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    return std::make_shared<Texture>(std::move(image));
}

// A round dot fading to its edge, for particles without a picture of their own.
std::shared_ptr<Texture> MakeDotTexture() {
    constexpr int kSize = 64;
    Image image;
    image.width = image.height = kSize;
    image.rgba.resize(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            image.rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(a * 255);
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (mode == BlendMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// For programs that write their colour already multiplied by its alpha (the UI, text). The same
// result as BlendMode::Transparent's, colour and alpha.
void SetPremultipliedBlend() {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

struct ViewUniforms {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 lightDirection{0, 1, 0};
    glm::vec3 lightColor{0};
    glm::vec3 ambient{0};
    float time = 0;
};

void Release(GpuTexture& t) {
    glDeleteTextures(1, &t.id);
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteRenderbuffers(1, &t.depth);
    t = GpuTexture{};
}

void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// Frees the entries whose owners are gone.
template <class Map, class Free>
void SweepMap(Map& map, Free free) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.expired()) {
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

struct GlRenderer::Impl {
    GpuMap<Shader, Program> programs;
    GpuMap<Texture, GpuTexture> textures;
    GpuMap<Mesh, GpuMesh> meshes;
    Program sky, ui, text, particles;
    StreamBuffer skyBuffer, uiBuffer, textBuffer;
    GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
    std::shared_ptr<Texture> white = MakeWhiteTexture();
    std::shared_ptr<Texture> dot = MakeDotTexture();
    std::unique_ptr<RenderTexture> capture;
    std::unique_ptr<RenderTexture> scaled;  // the 3D scene at less than the screen's size
    FrameStats stats;
    FrameStats lastStats;
    // The GPU timer: its query, and whether one is running or waits to be read.
    GLuint timer = 0;
    bool timing = false;
    bool timerPending = false;
    int framesSinceSweep = 0;

    Impl();
    ~Impl();

    void BuiltIn(Program& p, const char* vertex, const char* fragment, const char* name);
    Program* ProgramFor(const std::shared_ptr<Shader>& shader);
    GLuint TextureFor(const std::shared_ptr<Texture>& texture);
    GpuTexture& TargetFor(RenderTexture& target);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    void Upload(GpuTexture& gpu, Texture& texture);
    void Sweep();

    void RenderScreen(const FrameDescription& frame, const Target& target);
    bool RenderOffscreen(const FrameDescription& frame, const ViewDescription& view);
    void RenderView(const FrameDescription& frame, const ViewDescription& view,
                    const Target& target);
    static ViewUniforms MakeView(const FrameDescription& frame, const ViewDescription& view,
                                 const Target& target);
    void DrawBackground(const ViewDescription& view);
    void DrawSky(const ViewDescription& view, bool flip);
    void DrawMesh(const MeshDraw& draw, Program*& current, const ViewUniforms& uniforms);
    void DrawWorldTexts(const FrameDescription& frame, const ViewDescription& view,
                        const ViewUniforms& uniforms);
    void DrawParticles(const ViewDescription& view, const ViewUniforms& uniforms);
    void DrawUi(const FrameDescription& frame, const Target& target);
    void ReadPixels(const Target& target, Image& into);
    void CheckErrors();
    bool reportedError = false;
    bool reportedBadTexture = false;
};

GlRenderer::Impl::Impl() {
    if (HasExtension("EXT_disjoint_timer_query") && !DrawsOnTheCpu()) {
        glGenQueries(1, &timer);
        // Clears the flag of a disjoint before any timing began.
        GLint disjoint = 0;
        glGetIntegerv(kGpuDisjoint, &disjoint);
    }
    BuiltIn(sky, gl_shaders::kSkyVertex, gl_shaders::kColorFragment, "sky");
    BuiltIn(ui, gl_shaders::kUiVertex, gl_shaders::kUiFragment, "ui");
    BuiltIn(text, gl_shaders::kTextVertex, gl_shaders::kTextFragment, "world text");
    BuiltIn(particles, gl_shaders::kParticleVertex, gl_shaders::kParticleFragment, "particles");

    for (StreamBuffer* b : {&skyBuffer, &uiBuffer, &textBuffer}) {
        glGenVertexArrays(1, &b->vao);
        glGenBuffers(1, &b->vbo);
        glGenBuffers(1, &b->ibo);
    }
    glBindVertexArray(skyBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer.vbo);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          BufferOffset(2 * sizeof(float)));

    glBindVertexArray(uiBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiBuffer.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(kMode);
    glVertexAttribPointer(kMode, 1, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(UiVertex, mode)));
    glEnableVertexAttribArray(kOutline);
    glVertexAttribPointer(kOutline, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(UiVertex, outline)));

    // World text: position 3, uv 2, colour 4, outline colour 4.
    glBindVertexArray(textBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, textBuffer.ibo);
    constexpr GLsizei kTextStride = kTextFloats * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kTextStride, nullptr);
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kTextStride, BufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, kTextStride,
                          BufferOffset(5 * sizeof(float)));
    glEnableVertexAttribArray(kOutline);
    glVertexAttribPointer(kOutline, 4, GL_FLOAT, GL_FALSE, kTextStride,
                          BufferOffset(9 * sizeof(float)));

    // Particles: a shared quad of corners, then per instance centre 3, size 1, colour 4.
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleCorners);
    glGenBuffers(1, &particleInstances);
    glBindVertexArray(particleVao);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    for (GLuint slot = 1; slot <= 3; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          BufferOffset(3 * sizeof(float)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          BufferOffset(4 * sizeof(float)));
    glBindVertexArray(0);
}

GlRenderer::Impl::~Impl() {
    for (auto& [key, p] : programs) {
        glDeleteProgram(p.id);
    }
    for (Program* p : {&sky, &ui, &text, &particles}) {
        glDeleteProgram(p->id);
    }
    for (auto& [key, t] : textures) {
        Release(t);
    }
    for (auto& [key, m] : meshes) {
        Release(m);
    }
    for (StreamBuffer* b : {&skyBuffer, &uiBuffer, &textBuffer}) {
        glDeleteVertexArrays(1, &b->vao);
        glDeleteBuffers(1, &b->vbo);
        glDeleteBuffers(1, &b->ibo);
    }
    glDeleteQueries(1, &timer);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleCorners);
    glDeleteBuffers(1, &particleInstances);
}

void GlRenderer::Impl::BuiltIn(Program& p, const char* vertex, const char* fragment,
                               const char* name) {
    std::string log;
    p.id = Link(vertex, fragment, log);
    if (!p.id) {
        Log::Error(std::string("renderer: the built-in ") + name + " shader failed: " + log);
        p.failed = true;
        return;
    }
    Inspect(p);
}

Program* GlRenderer::Impl::ProgramFor(const std::shared_ptr<Shader>& shader) {
    auto it = programs.find(shader);
    if (it == programs.end()) {
        Program p;
        std::string log;
        p.id = Link(shader->vertexSource, shader->fragmentSource, log);
        if (p.id) {
            Inspect(p);
        } else {
            p.failed = true;
            Log::Error("renderer: shader " + shader->name + " does not compile: " + log);
        }
        it = programs.emplace(shader, std::move(p)).first;
    }
    if (it->second.failed) {
        return shader == Shader::Unlit() ? nullptr : ProgramFor(Shader::Unlit());
    }
    return &it->second;
}

void GlRenderer::Impl::Upload(GpuTexture& gpu, Texture& texture) {
    const Image& image = texture.image();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    const int first = texture.changedFirstRow();
    const int last = texture.changedLastRow();
    const bool sameSize = gpu.width == image.width && gpu.height == image.height;
    if (gpu.version != 0 && sameSize && first >= 0 && last >= first && last < image.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.width, last - first + 1, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        image.rgba.data() + static_cast<size_t>(first) * image.width * 4);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.width = image.width;
        gpu.height = image.height;
    }
    gpu.version = texture.version();
    texture.ClearChanged();
}

GLuint GlRenderer::Impl::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return TextureFor(white);
    }
    const Image& image = texture->image();
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        // Uploading would read past the pixels: show white and say so once.
        if (!reportedBadTexture) {
            reportedBadTexture = true;
            Log::Error("renderer: a texture's pixels do not match its " +
                       std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " size; drawn white");
        }
        return TextureFor(white);
    }
    GpuTexture& gpu = textures[texture];
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
    }
    if (!gpu.target && gpu.version != texture->version()) {
        Upload(gpu, *texture);
    }
    return gpu.id;
}

GpuTexture& GlRenderer::Impl::TargetFor(RenderTexture& target) {
    GpuTexture& gpu = textures[target.texture];
    if (gpu.target && gpu.width == target.width() && gpu.height == target.height()) {
        return gpu;
    }
    // First drawn into (or sampled before, or resized): made afresh as a target.
    Release(gpu);
    gpu.target = true;
    gpu.width = target.width();
    gpu.height = target.height();
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("renderer: cannot draw into a " + std::to_string(target.width()) + "x" +
                   std::to_string(target.height()) + " texture");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return gpu;
}

GpuMesh* GlRenderer::Impl::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) {
        return nullptr;
    }
    GpuMesh& gpu = meshes[mesh];
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const GLsizei stride = 12 * sizeof(float);
        const GLint sizes[] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint slot = 0; slot < 4; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, sizes[slot], GL_FLOAT, GL_FALSE, stride,
                                  BufferOffset(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[slot]);
        }
    }
    if (gpu.version != mesh->version()) {
        const size_t n = mesh->positions.size();
        std::vector<float> data;
        data.reserve(n * 12);
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 p = mesh->positions[i];
            const glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
            const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
            const glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1);
            data.insert(data.end(),
                        {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        // Indices past the vertices would read outside the buffer: drop those triangles.
        std::vector<uint32_t> indices;
        indices.reserve(mesh->indices.size());
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            if (mesh->indices[i] < n && mesh->indices[i + 1] < n && mesh->indices[i + 2] < n) {
                indices.insert(indices.end(), mesh->indices.begin() + static_cast<long>(i),
                               mesh->indices.begin() + static_cast<long>(i) + 3);
            }
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        gpu.version = mesh->version();
    }
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

// Drops GPU copies whose owners are gone, now and then rather than every frame.
void GlRenderer::Impl::Sweep() {
    if (++framesSinceSweep < 120) {
        return;
    }
    framesSinceSweep = 0;
    SweepMap(textures, [](GpuTexture& t) { Release(t); });
    SweepMap(meshes, [](GpuMesh& m) { Release(m); });
    SweepMap(programs, [](Program& p) { glDeleteProgram(p.id); });
}

ViewUniforms GlRenderer::Impl::MakeView(const FrameDescription& frame, const ViewDescription& view,
                                        const Target& target) {
    ViewUniforms v;
    v.view = view.view;
    v.projection = view.projection;
    if (target.flip) {
        v.projection = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * v.projection;
    }
    v.cameraPosition = view.position;
    v.cameraRight = view.right;
    v.cameraUp = view.up;
    v.ambient = frame.ambient;
    v.lightDirection = frame.light.directionToLight;
    v.lightColor = frame.light.color;
    v.time = frame.time;
    return v;
}

void GlRenderer::Impl::DrawBackground(const ViewDescription& view) {
    const glm::vec4 bottom = view.backgroundColor;
    glClearColor(bottom.r, bottom.g, bottom.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The sky's gradient, at the far plane behind what is drawn: called after the opaque objects, so
// the pixels they cover (the ground, the stage) are not shaded twice.
void GlRenderer::Impl::DrawSky(const ViewDescription& view, bool flip) {
    const glm::vec4 bottom = view.backgroundColor;
    const glm::vec4 top = view.backgroundTopColor;
    if (top == bottom || sky.failed) {
        return;
    }
    // A texture target is drawn upside down; its sky must be too.
    const float low = flip ? 1.0f : -1.0f;
    const float data[] = {-1,       low,      bottom.r, bottom.g, bottom.b, 1,     1,     low,
                          bottom.r, bottom.g, bottom.b, 1,        1,        -low,  top.r, top.g,
                          top.b,    1,        -1,       -low,     top.r,    top.g, top.b, 1};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.id);
    glBindVertexArray(skyBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += 2;
}

void GlRenderer::Impl::DrawMesh(const MeshDraw& draw, Program*& current,
                                const ViewUniforms& uniforms) {
    GpuMesh* gpu = MeshFor(draw.mesh);
    const Material* material = draw.material;
    Program* program = ProgramFor(material->shader ? material->shader : Shader::Lit());
    if (!gpu || !program) {
        return;
    }
    if (program != current) {
        current = program;
        glUseProgram(program->id);
        glUniformMatrix4fv(program->Location("u_view"), 1, GL_FALSE, glm::value_ptr(uniforms.view));
        glUniformMatrix4fv(program->Location("u_projection"), 1, GL_FALSE,
                           glm::value_ptr(uniforms.projection));
        glUniform3fv(program->Location("u_lightDirection"), 1,
                     glm::value_ptr(uniforms.lightDirection));
        glUniform3fv(program->Location("u_lightColor"), 1, glm::value_ptr(uniforms.lightColor));
        glUniform3fv(program->Location("u_ambient"), 1, glm::value_ptr(uniforms.ambient));
        glUniform3fv(program->Location("u_cameraPosition"), 1,
                     glm::value_ptr(uniforms.cameraPosition));
        glUniform1f(program->Location("u_time"), uniforms.time);
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
    glUniformMatrix4fv(program->Location("u_model"), 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(program->Location("u_normalMatrix"), 1, GL_FALSE,
                       glm::value_ptr(normalMatrix));
    for (const auto& [name, location] : program->floats) {
        glUniform1f(location, material->GetFloat(name));
    }
    for (const auto& [name, location] : program->colors) {
        glUniform4fv(location, 1, glm::value_ptr(material->GetColor(name)));
    }
    for (size_t unit = 0; unit < program->samplers.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, TextureFor(material->GetTexture(program->samplers[unit])));
    }
    glActiveTexture(GL_TEXTURE0);
    SetBlend(material->blend);
    if (material->doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += gpu->indexCount / 3;
}

void GlRenderer::Impl::DrawWorldTexts(const FrameDescription& frame, const ViewDescription& view,
                                      const ViewUniforms& uniforms) {
    // One atlas for one draw call: the bold font serves every world text.
    const Font* font = frame.font.get();
    if (view.texts.empty() || !font || text.failed) {
        return;
    }
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    for (const WorldTextDraw& t : view.texts) {
        const glm::vec2 half = t.boxSize * 0.5f;
        const TextLayout layout =
            font->Layout(t.text, t.fontSize, -half, half, t.alignment, t.boxSize.x > 0);
        UiGeometry g;
        g.batches.emplace_back();
        AppendGlyphs(g, layout, font->atlas(), t.color, t.outlineColor);
        const auto base = static_cast<uint32_t>(vertices.size() / kTextFloats);
        for (const UiVertex& v : g.vertices) {
            const glm::vec4 p = t.model * glm::vec4(v.position, 0, 1);
            vertices.insert(vertices.end(),
                            {p.x, p.y, p.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b,
                             v.color.a, v.outline.r, v.outline.g, v.outline.b, v.outline.a});
        }
        for (uint32_t i : g.indices) {
            indices.push_back(base + i);
        }
    }
    if (indices.empty()) {
        return;
    }
    glUseProgram(text.id);
    glUniformMatrix4fv(text.Location("u_view"), 1, GL_FALSE, glm::value_ptr(uniforms.view));
    glUniformMatrix4fv(text.Location("u_projection"), 1, GL_FALSE,
                       glm::value_ptr(uniforms.projection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(font->atlas()));
    SetPremultipliedBlend();
    glBindVertexArray(textBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indices.size() / 3);
}

void GlRenderer::Impl::DrawParticles(const ViewDescription& view, const ViewUniforms& uniforms) {
    if (view.particles.empty() || particles.failed) {
        return;
    }
    std::vector<float> data;
    for (const ParticleBatch* batch : view.particles) {
        data.clear();
        data.reserve(batch->positions.size() * 8);
        for (size_t i = 0; i < batch->positions.size(); ++i) {
            const glm::vec3 p = batch->positions[i];
            const float size = i < batch->sizes.size() ? batch->sizes[i] : 1.0f;
            const glm::vec4 c = i < batch->colors.size() ? batch->colors[i] : glm::vec4(1);
            data.insert(data.end(), {p.x, p.y, p.z, size, c.r, c.g, c.b, c.a});
        }
        glUseProgram(particles.id);
        glUniformMatrix4fv(particles.Location("u_view"), 1, GL_FALSE,
                           glm::value_ptr(uniforms.view));
        glUniformMatrix4fv(particles.Location("u_projection"), 1, GL_FALSE,
                           glm::value_ptr(uniforms.projection));
        glUniform3fv(particles.Location("u_right"), 1, glm::value_ptr(uniforms.cameraRight));
        glUniform3fv(particles.Location("u_up"), 1, glm::value_ptr(uniforms.cameraUp));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch->texture ? batch->texture : dot));
        SetBlend(batch->blend == BlendMode::Opaque ? BlendMode::Transparent : batch->blend);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STREAM_DRAW);
        const auto count = static_cast<GLsizei>(batch->positions.size());
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, count);
        ++stats.drawCalls;
        stats.triangles += 2 * count;
    }
}

void GlRenderer::Impl::RenderView(const FrameDescription& frame, const ViewDescription& view,
                                  const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Faces are listed clockwise as seen (space.h); a flipped target mirrors that.
    glFrontFace(target.flip ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    if (view.clearBackground) {
        DrawBackground(view);
    } else {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const ViewUniforms uniforms = MakeView(frame, view, target);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Program* current = nullptr;
    for (const MeshDraw& draw : view.opaque) {
        DrawMesh(draw, current, uniforms);
    }
    if (view.clearBackground) {
        DrawSky(view, target.flip);
        current = nullptr;
    }
    for (const MeshDraw& draw : view.blended) {
        DrawMesh(draw, current, uniforms);
    }
    glDisable(GL_CULL_FACE);
    DrawWorldTexts(frame, view, uniforms);
    DrawParticles(view, uniforms);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawUi(const FrameDescription& frame, const Target& target) {
    if (!frame.ui || frame.ui->items.empty() || ui.failed) {
        return;
    }
    const UiGeometry g = BuildUiGeometry(*frame.ui, frame.font.get());
    if (g.indices.empty()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Over everything, so neither tested against nor written to the depth buffer.
    glDisable(GL_DEPTH_TEST);
    SetPremultipliedBlend();
    glUseProgram(ui.id);
    glUniform2f(ui.Location("u_screen"), static_cast<float>(target.width),
                static_cast<float>(target.height));
    glUniform1f(ui.Location("u_flip"), target.flip ? -1.0f : 1.0f);
    glBindVertexArray(uiBuffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(UiVertex)),
                 g.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiBatch& batch : g.batches) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture ? batch.texture : white));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       BufferOffset(batch.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::RenderScreen(const FrameDescription& frame, const Target& target) {
    const auto scaledSize = [&](int size) {
        return std::max(1,
                        static_cast<int>(std::lround(static_cast<float>(size) * frame.sceneScale)));
    };
    const int width = scaledSize(target.width);
    const int height = scaledSize(target.height);
    if (frame.screen && (width < target.width || height < target.height)) {
        // Fewer pixels to shade, stretched to the screen; the UI stays sharp on top.
        if (!scaled || scaled->width() != width || scaled->height() != height) {
            scaled = std::make_unique<RenderTexture>(width, height);
        }
        GpuTexture& gpu = TargetFor(*scaled);
        RenderView(frame, *frame.screen, Target{gpu.framebuffer, width, height, false});
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
        // Bilinear, not nearest: at a scale between 0.5 and 1 nearest doubles some rows and
        // columns and not others, and the doubled lines crawl over every edge as the scene moves.
        // It costs a software rasteriser 2-3 ms at 1080 x 1920 on two cores (llvmpipe copies a
        // nearest stretch), which the adaptive scale pays for out of the frame's budget.
        const int top = target.flip ? 0 : target.height;
        glBlitFramebuffer(0, 0, width, height, 0, target.height - top, target.width, top,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        ++stats.drawCalls;
    } else if (frame.screen) {
        RenderView(frame, *frame.screen, target);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawUi(frame, target);
}

bool GlRenderer::Impl::RenderOffscreen(const FrameDescription& frame, const ViewDescription& view) {
    RenderTexture* texture = view.target;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        return false;
    }
    GpuTexture& gpu = TargetFor(*texture);
    const Target into{gpu.framebuffer, texture->width(), texture->height(), true};
    RenderView(frame, view, into);
    if (texture->readBack) {
        ReadPixels(into, texture->texture->mutableImage());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlRenderer::Impl::ReadPixels(const Target& target, Image& into) {
    into.width = target.width;
    into.height = target.height;
    into.rgba.resize(static_cast<size_t>(target.width) * target.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A GL error is a renderer bug: said once, so the log is not flooded every frame.
void GlRenderer::Impl::CheckErrors() {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !reportedError) {
        reportedError = true;
        Log::Error("renderer: OpenGL error " + std::to_string(error) + " in this frame");
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(const FrameDescription& frame) {
    impl_->stats = {};
    impl_->Sweep();
    for (const ViewDescription& view : frame.offscreen) {
        impl_->RenderOffscreen(frame, view);
    }
    impl_->RenderScreen(frame, Target{0, frame.screenWidth, frame.screenHeight, false});
    impl_->lastStats = impl_->stats;
    impl_->CheckErrors();
}

bool GlRenderer::DrawOffscreen(const FrameDescription& frame) {
    return !frame.offscreen.empty() && impl_->RenderOffscreen(frame, frame.offscreen.front());
}

std::optional<Image> GlRenderer::Capture(const FrameDescription& frame, std::string& /*error*/) {
    const int width = frame.screenWidth;
    const int height = frame.screenHeight;
    if (!impl_->capture || impl_->capture->width() != width || impl_->capture->height() != height) {
        impl_->capture = std::make_unique<RenderTexture>(width, height);
    }
    // Drawn again off screen: the window's back buffer is gone once the frame is shown.
    const FrameStats kept = impl_->stats;
    GpuTexture& gpu = impl_->TargetFor(*impl_->capture);
    const Target into{gpu.framebuffer, width, height, true};
    impl_->RenderScreen(frame, into);
    Image image;
    impl_->ReadPixels(into, image);
    impl_->stats = kept;
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

void GlRenderer::FinishDrawing() {
    glFinish();
}

bool GlRenderer::HasGpuTimer() const {
    return impl_->timer != 0;
}

bool GlRenderer::StartGpuTimer() {
    if (!impl_->timer || impl_->timing || impl_->timerPending) {
        return false;
    }
    glBeginQuery(kTimeElapsed, impl_->timer);
    impl_->timing = true;
    return true;
}

void GlRenderer::StopGpuTimer() {
    if (!impl_->timing) {
        return;
    }
    glEndQuery(kTimeElapsed);
    impl_->timing = false;
    impl_->timerPending = true;
}

std::optional<double> GlRenderer::TakeGpuTime() {
    if (!impl_->timerPending) {
        return std::nullopt;
    }
    GLuint available = 0;
    glGetQueryObjectuiv(impl_->timer, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) {
        return std::nullopt;
    }
    impl_->timerPending = false;
    GLuint nanoseconds = 0;
    glGetQueryObjectuiv(impl_->timer, GL_QUERY_RESULT, &nanoseconds);
    // A disjoint (the GPU's clock changed, or it was reset) makes the figure meaningless.
    GLint disjoint = 0;
    glGetIntegerv(kGpuDisjoint, &disjoint);
    if (disjoint) {
        return std::nullopt;
    }
    return static_cast<double>(nanoseconds) * 1e-9;
}

FrameStats GlRenderer::lastFrameStats() const {
    return impl_->lastStats;
}

GlRenderer::Residents GlRenderer::residents() const {
    Residents r;
    for (const auto& [owner, gpu] : impl_->textures) {
        ++(gpu.target ? r.targets : r.textures);
    }
    r.meshes = static_cast<int>(impl_->meshes.size());
    r.programs = static_cast<int>(impl_->programs.size());
    return r;
}

}  // namespace engine
