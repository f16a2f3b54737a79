// The floor of a level frame: a bare SDL2 + GLES 3.0 program, offscreen, that draws the given
// triangles each frame straight into a 4x multisampled default framebuffer and presents.
//
//   frame_bare TRIANGLES FRAMES WIDTH HEIGHT
//
// TRIANGLES holds float clip-space positions (x, y, z, w) and colours (r, g, b, a), eight floats
// a vertex, as frame_harness records them from a level frame of the game. The vertices are sent
// every frame, as the game sends its batches; each frame ends with glFinish. Prints one JSON line
// with the median frame time.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const vertex_source = R"(#version 300 es
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = a_position;
}
)";

const char* const fragment_source = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 out_color;
void main() { out_color = v_color; }
)";

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

int fail(const char* what) {
  std::fprintf(stderr, "frame_bare: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: frame_bare TRIANGLES FRAMES WIDTH HEIGHT\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<float> vertices(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.begin() + vertices.size() * sizeof(float),
            reinterpret_cast<char*>(vertices.data()));
  const int frames = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);

  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  if (!window) return fail("cannot open a window");
  if (!SDL_GL_CreateContext(window)) return fail("cannot create a GLES 3.0 context");
  SDL_GL_SetSwapInterval(0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);

  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
  glLinkProgram(program);
  glUseProgram(program);
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glViewport(0, 0, width, height);

  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int n = 0; n < frames; ++n) {
    const Clock::time_point start = Clock::now();
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
    SDL_GL_SwapWindow(window);
    glFinish();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "{\"mode\": \"bare\", \"frames\": %d, \"samples\": %d, \"triangles\": %zu, "
      "\"frame_s\": %.9g}\n",
      frames, samples, vertices.size() / 24, times.empty() ? 0.0 : times[times.size() / 2]);
  std::fflush(stdout);
  std::_Exit(0);  // the driver's teardown is not part of what is timed
}
