// OpenGL ES 3.0 back end.
#include "engine/render/gles/GlesRenderer.hpp"

#include "engine/render/Texture.hpp"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

// Draws world-space triangles with one shader program, one vertex array and one vertex buffer that
// is refilled for each draw. A frame normally goes straight to the window; one asked for with
// keep_next_frame() goes to a multisampled target instead, which end_frame() resolves into a
// texture, shows in the window and leaves for read_frame(). The program, vertex array, buffer and
// texture unit bound in begin_frame() serve every draw up to the end of the frame. Every method
// that calls GL, the constructor and destructor included, needs the context current.
const char* const vertex_source = R"(#version 300 es
uniform mat4 u_view_projection;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Modes follow Shading: 0 adds the colour, 1 tints by twice the colour, 2 multiplies. Only the
// modes that show a texture read it: the pieces of a level (mode 0) cover much of the screen, and
// a software rasteriser pays for every texel fetched.
const char* const fragment_source = R"(#version 300 es
precision mediump float;
uniform int u_mode;
uniform vec4 u_color;
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_uv;
out vec4 out_color;
void main() {
  if (u_mode == 0) {
    out_color = vec4((v_color + u_color).rgb, 1.0);
  } else if (u_mode == 1) {
    out_color = v_color * texture(u_texture, v_uv) * 2.0 * u_color;
  } else {
    out_color = v_color * texture(u_texture, v_uv) * u_color;
  }
}
)";

unsigned compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so the message is a valid string even if GL writes no log; a longer log is cut
    // to fit.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    throw std::runtime_error(std::string{"shader does not compile: "} + log);
  }
  return shader;
}

int mode_of(Shading shading) {
  switch (shading) {
    case Shading::AdditiveColor:
      return 0;
    case Shading::Tint:
      return 1;
    case Shading::Multiply:
      return 2;
  }
  // Reached only by a value outside the enumeration, which is then drawn as Multiply.
  return 2;
}

}  // namespace

GlesRenderer::GlesRenderer(int samples) : samples_(samples) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The shaders are still attached, so GL only marks them for deletion and frees them together
  // with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) throw std::runtime_error("shader program does not link");
  u_view_projection_ = glGetUniformLocation(program_, "u_view_projection");
  u_mode_ = glGetUniformLocation(program_, "u_mode");
  u_color_ = glGetUniformLocation(program_, "u_color");
  u_texture_ = glGetUniformLocation(program_, "u_texture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer must be
  // bound before the attributes are described. The attribute numbers 0, 1 and 2 match the layout
  // locations in the vertex shader.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));

  // Stands in for a missing texture: sampling it gives 1 in every channel, so the textured modes
  // leave the vertex colour as it is and need no untextured variant.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would be incomplete
  // and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlesRenderer::~GlesRenderer() {
  release_targets();
  for (auto& [texture, uploaded] : textures_) glDeleteTextures(1, &uploaded.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void GlesRenderer::release_targets() {
  // GL ignores the name 0 in these calls, so this also works before any target exists. Zeroing the
  // names and sizes afterwards prevents a second deletion and makes the next kept frame build new
  // targets.
  glDeleteFramebuffers(1, &msaa_fbo_);
  glDeleteRenderbuffers(1, &msaa_color_);
  glDeleteRenderbuffers(1, &msaa_depth_);
  glDeleteFramebuffers(1, &resolve_fbo_);
  glDeleteTextures(1, &resolve_texture_);
  msaa_fbo_ = msaa_color_ = msaa_depth_ = resolve_fbo_ = resolve_texture_ = 0;
  target_width_ = target_height_ = 0;
}

void GlesRenderer::resize_targets(int width, int height) {
  release_targets();
  target_width_ = width;
  target_height_ = height;
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // Asking for more samples than GL supports is an error: a request for 8 where the limit is 4
  // gets 4. Colour and depth must use the same number, or the framebuffer is incomplete.
  const int samples = std::min(samples_, static_cast<int>(max_samples));

  glGenRenderbuffers(1, &msaa_color_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaa_depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &msaa_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("multisampled framebuffer is incomplete");
  }

  glGenTextures(1, &resolve_texture_);
  glBindTexture(GL_TEXTURE_2D, resolve_texture_);
  // Same size and format as the multisampled colour buffer, as ES 3.0 demands for a resolving
  // blit. It is a texture rather than a renderbuffer so that show_kept_frame() can sample it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolve_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_texture_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("resolve framebuffer is incomplete");
  }
}

void GlesRenderer::begin_frame(int width, int height, Color clear) {
  width_ = width;
  height_ = height;
  // The request is used up here, so it covers one frame, and a call to keep_next_frame() while
  // this frame is being drawn counts for the following one.
  keeping_ = keep_next_;
  keep_next_ = false;
  // Targets are built only for a kept frame whose size differs from theirs, so resizing the window
  // costs nothing while no frame is kept. This must come before the bind below, because building
  // them changes the bound framebuffer.
  if (keeping_ && (width != target_width_ || height != target_height_)) {
    resize_targets(width, height);
  }
  draw_calls_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, keeping_ ? msaa_fbo_ : 0);
  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);  // pieces are flat and seen from both sides
  // glClear obeys the depth mask, so with writes off the old depths would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  // The binding for glBufferData is not part of the vertex array's state, so it is made
  // separately.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(u_texture_, 0);
  // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: source alpha
  // 0.5 over 1 gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

unsigned GlesRenderer::texture_for(const Texture* texture) {
  if (!texture || texture->image().empty()) return white_;
  // A new entry starts at revision 0, as a new Texture does, so the revision alone would not show
  // that its pixels were never uploaded; `fresh` does. Entries stay until the renderer is
  // destroyed.
  auto [it, fresh] = textures_.try_emplace(texture->id(), Uploaded{0, 0});
  if (fresh) glGenTextures(1, &it->second.id);
  glBindTexture(GL_TEXTURE_2D, it->second.id);
  if (fresh || it->second.revision != texture->revision()) {
    const Image& image = texture->image();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    const GLint filter = texture->sampling() == Sampling::Sharp ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    it->second.revision = texture->revision();
  }
  return it->second.id;
}

void GlesRenderer::draw(const Mat4& view_projection, const DrawState& state,
                        std::span<const Vertex> triangles) {
  if (triangles.empty()) return;
  ++draw_calls_;
  if (state.depth_test) {
    glEnable(GL_DEPTH_TEST);
    // A fragment at the same depth as an earlier one passes, so of coplanar triangles the later
    // drawn shows.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // This mode writes alpha 1, so blending would give the source colour anyway.
  if (state.shading == Shading::AdditiveColor) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
  }
  glBindTexture(GL_TEXTURE_2D, texture_for(state.texture));
  glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform1i(u_mode_, mode_of(state.shading));
  glUniform4f(u_color_, state.color.r, state.color.g, state.color.b, state.color.a);
  // GL copies the vertices during the call and gives the buffer new storage, so draws already
  // issued keep their own data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

void GlesRenderer::end_frame() {
  // Taken before the kept picture is shown, whose quad goes to GL directly and is not counted.
  finished_draw_calls_ = draw_calls_;
  kept_ = keeping_;
  if (!keeping_) return;
  keeping_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
  // Copying from a multisampled to a single-sampled framebuffer averages the samples. Both
  // rectangles must be equal for that; it cannot scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  show_kept_frame();
}

// A multisampled window cannot be the target of a blit, so the kept picture reaches it as a quad
// that samples each of its texels once, at the texel's centre.
void GlesRenderer::show_kept_frame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  const Color white{1.0f};
  const Vertex corners[6] = {{{-1, -1, 0}, white, {0, 0}}, {{1, -1, 0}, white, {1, 0}},
                             {{1, 1, 0}, white, {1, 1}},   {{-1, -1, 0}, white, {0, 0}},
                             {{1, 1, 0}, white, {1, 1}},   {{-1, 1, 0}, white, {0, 1}}};
  // The corners are already in clip space, where -1 to 1 spans the viewport, so the matrix must
  // leave them alone. In a picture 4 pixels wide, the first pixel's centre samples at 0.5 / 4 =
  // 0.125, the centre of the first texel.
  const Mat4 identity{1.0f};
  glBindTexture(GL_TEXTURE_2D, resolve_texture_);
  glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(identity));
  // White vertices times a white colour leave each texel unchanged, and with blending off its
  // alpha is copied too.
  glUniform1i(u_mode_, mode_of(Shading::Multiply));
  glUniform4f(u_color_, 1.0f, 1.0f, 1.0f, 1.0f);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

std::optional<Image> GlesRenderer::read_frame() {
  // Set by end_frame(), so a frame that was not asked for yields nothing even if the targets still
  // hold an older picture. Call it before the next begin_frame(), which changes the size used
  // below.
  if (!kept_) return std::nullopt;
  Image image(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> bottom_up(image.pixels.size());
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  // GL returns the bottom row first and the image is stored top row first, so the rows are
  // reversed: with 3 rows, row 0 of the image comes from row 2 of the data read.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(&bottom_up[static_cast<std::size_t>(height_ - 1 - y) * row], row,
                &image.pixels[static_cast<std::size_t>(y) * row]);
  }
  return image;
}

}  // namespace shardsight::engine
