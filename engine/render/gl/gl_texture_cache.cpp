/*
 * Turns shared textures into GL texture names, uploading pixels or allocating drawable storage on
 * demand. Sampling goes through For and drawing through TargetFor, and both keep their copies in
 * one map, where a flag tells uploaded pictures from targets. For an uploaded picture a version
 * number decides whether the copy is still current; for a target the size does. Sweep drops the
 * entries whose owners are gone, then the depth buffers that no remaining target needs.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::shared_ptr<Texture> MakeWhiteTexture() {
    Image image;
    image.width = image.height = 1;
    // Samples as 1 in every channel, so a shader that multiplies by its texture keeps its own
    // colour.
    image.rgba = {255, 255, 255, 255};
    return std::make_shared<Texture>(std::move(image));
}

// Row `first` on of the texture's pixels, as the GPU keeps them: a two-channel texture keeps
// only those channels in memory too.
const uint8_t* RowsFrom(const Texture& texture, int first) {
    const Image& image = texture.image();
    // Row 3 of a picture 100 wide starts at byte 600 with 2 bytes a texel, and at 1200 with 4. The
    // casts keep the product out of int.
    return image.rgba.data() +
           static_cast<size_t>(first) * image.width * static_cast<size_t>(texture.bytesPerTexel());
}

// GL ignores the name 0 when deleting, so a blank entry or one without a framebuffer passes
// through unharmed. The reset brings the entry back to its blank state, ready to be filled again.
void ReleaseGpuTexture(GpuTexture& t) {
    glDeleteTextures(1, &t.id);
    glDeleteFramebuffers(1, &t.framebuffer);
    t = GpuTexture{};
}

}  // namespace

GlTextureCache::GlTextureCache() : white_(MakeWhiteTexture()) {}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, t] : textures_) {
        ReleaseGpuTexture(t);
    }
    for (auto& [size, depth] : depths_) {
        glDeleteRenderbuffers(1, &depth);
    }
}

void GlTextureCache::Upload(GpuTexture& gpu, Texture& texture) {
    const Image& image = texture.image();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are packed without padding. Under GL's default alignment of 4, a two-channel row 3
    // wide, 6 bytes long, would be read as 8 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int first = texture.changedFirstRow();
    const int last = texture.changedLastRow();
    const bool twoChannels = texture.channels() == Texture::Channels::RedGreen;
    const GLenum format = twoChannels ? GL_RG : GL_RGBA;
    const bool sameSize = gpu.width == image.width && gpu.height == image.height;
    // Part of a picture can be replaced only where storage of the same size already exists;
    // version 0 means nothing has been uploaded yet. Changed rows 5 to 9 send 5 rows. A range that
    // is negative, reversed or beyond the picture falls through to a full upload.
    if (gpu.version != 0 && sameSize && first >= 0 && last >= first && last < image.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, image.width, last - first + 1, format,
                        GL_UNSIGNED_BYTE, RowsFrom(texture, first));
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, twoChannels ? GL_RG8 : GL_RGBA8, image.width, image.height,
                     0, format, GL_UNSIGNED_BYTE, RowsFrom(texture, 0));
        // Only level 0 exists, and GL's default minifying filter expects mipmaps: left at that,
        // the texture would be incomplete and would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.width = image.width;
        gpu.height = image.height;
    }
    // Stamped together with clearing the changed rows, so the next range covers only what changes
    // after this upload.
    gpu.version = texture.version();
    texture.ClearChanged();
}

GLuint GlTextureCache::For(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        // Goes one level deep: the white texture is 1 x 1, so it does not come back through here.
        return For(white_);
    }
    if (texture->onGpu()) {
        return TargetFor(texture).id;
    }
    // A current copy is used as it is: a redrawable picture has let go of its pixels by then.
    if (const auto found = textures_.find(texture); found != textures_.end() &&
                                                    !found->second.target &&
                                                    found->second.version == texture->version()) {
        return found->second.id;
    }
    const Image& image = texture->image();
    if (image.rgba.size() !=
        static_cast<size_t>(image.width) * image.height * texture->bytesPerTexel()) {
        // Uploading would read past the pixels: show white and say so once.
        if (!reportedBadTexture_) {
            // One flag serves the whole cache, so a second mismatched texture is drawn white
            // without a message.
            reportedBadTexture_ = true;
            Log::Error("renderer: a texture's pixels do not match its " +
                       std::to_string(image.width) + "x" + std::to_string(image.height) +
                       " size; drawn white");
        }
        return For(white_);
    }
    // A texture seen for the first time gets a blank entry here, with id 0 and version 0, which
    // the steps below fill.
    GpuTexture& gpu = textures_[texture];
    if (!gpu.id) {
        glGenTextures(1, &gpu.id);
    }
    if (!gpu.target && gpu.version != texture->version()) {
        Upload(gpu, *texture);
        // Must follow the upload, which reads the pixels; GL has taken its own copy by the time
        // the call returns.
        texture->ReleasePixels();
    }
    return gpu.id;
}

GLuint GlTextureCache::DepthFor(int width, int height) {
    // A size asked for the first time yields 0, which GL never hands out as a name, so 0 means the
    // buffer has yet to be made.
    GLuint& depth = depths_[{width, height}];
    if (!depth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    return depth;
}

GpuTexture& GlTextureCache::TargetFor(RenderTexture& target) {
    return TargetFor(target.texture, target.depth);
}

GpuTexture& GlTextureCache::TargetFor(const std::shared_ptr<Texture>& texture, bool depth) {
    const int width = texture->width();
    const int height = texture->height();
    GpuTexture& gpu = textures_[texture];
    // While the size holds, the same storage is returned and what was drawn into it survives
    // between frames. A resize starts over with an empty picture.
    if (gpu.target && gpu.width == width && gpu.height == height) {
        return gpu;
    }
    ReleaseGpuTexture(gpu);
    gpu.target = true;
    gpu.depth = depth;
    gpu.width = width;
    gpu.height = height;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // A null pointer reserves storage with undefined contents, hence the clear further down.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
    if (depth) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  DepthFor(width, height));
    }
    // A failure is logged but the entry stays, so calls at the same size return it without trying,
    // or logging, again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("renderer: cannot draw into a " + std::to_string(width) + "x" +
                   std::to_string(height) + " texture");
    }
    // Transparent black until something is drawn into it, should it be sampled before.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return gpu;
}

void GlTextureCache::Sweep() {
    // Has to run before the depth pass below, which counts the targets still in the map: one whose
    // owner is gone would otherwise keep its depth buffer alive.
    SweepGpuMap(textures_, [](GpuTexture& t) { ReleaseGpuTexture(t); });
    // A depth buffer goes with the last target of its size.
    for (auto it = depths_.begin(); it != depths_.end();) {
        bool used = false;
        for (const auto& [owner, gpu] : textures_) {
            used = used || (gpu.target && gpu.depth && gpu.width == it->first.first &&
                            gpu.height == it->first.second);
        }
        if (used) {
            ++it;
        } else {
            glDeleteRenderbuffers(1, &it->second);
            it = depths_.erase(it);
        }
    }
}

int GlTextureCache::textures() const {
    int count = 0;
    for (const auto& [owner, gpu] : textures_) {
        // The white texture is included once something has been drawn with it.
        count += gpu.target ? 0 : 1;
    }
    return count;
}

int GlTextureCache::targets() const {
    return static_cast<int>(textures_.size()) - textures();
}

}  // namespace engine
