// A level file's bytes read into a tinygltf model.
#include "engine/render/GltfReader.hpp"

#include "engine/LineText.hpp"
#include "engine/render/LevelJsonBounds.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace shardsight::engine {
namespace {

// What tinygltf says about a file can quote the file's own bytes: a data URI of any length.
constexpr std::size_t kFaultQuoteLimit = 300;

[[noreturn]] void fail(const std::string& why) {
  throw std::runtime_error(why);
}

// Levels are vertex-coloured; decoding a texture that nothing draws would only cost time.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                const unsigned char*, int, void*) {
  return true;
}

// tinygltf reports several faults a line each; our log takes one line.
std::string one_line(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "; ";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out.empty() ? "unknown error" : out;
}

std::uint32_t little_endian_u32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The JSON that tinygltf is to parse; empty where the binary header is too broken for it to get
// that far.
std::string_view json_text(const std::vector<unsigned char>& bytes, bool binary) {
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  if (!binary) return {text, bytes.size()};
  constexpr std::size_t kHeader = 20;
  if (bytes.size() < kHeader) return {};
  const std::uint32_t length = little_endian_u32(bytes.data() + 12);
  if (length > bytes.size() - kHeader) return {};
  return {text + kHeader, length};
}

// What the glTF rules ask of a reader before it takes a file in.
void check_gltf_version(const std::vector<unsigned char>& bytes, bool binary) {
  if (binary && bytes.size() >= 8) {
    const std::uint32_t version = little_endian_u32(bytes.data() + 4);
    if (version != 2) {
      fail("declares glTF version " + std::to_string(version) + "; a level is glTF 2.0");
    }
  }
}

// Levels are drawn unlit from their vertex colours, which is all that this one asks.
constexpr std::string_view kKnownExtensions[] = {"KHR_materials_unlit"};

void check_model_rules(const tinygltf::Model& model) {
  const std::string& version = model.asset.version;
  if (version.rfind("2.", 0) != 0) {
    fail("declares glTF version " + quoted_for_line(version) + "; a level is glTF 2.0");
  }
  for (const std::string& extension : model.extensionsRequired) {
    if (std::find(std::begin(kKnownExtensions), std::end(kKnownExtensions), extension) ==
        std::end(kKnownExtensions)) {
      fail("requires the glTF extension " + quoted_for_line(extension) +
           ", which levels do not support");
    }
  }
}

}  // namespace

tinygltf::Model read_gltf(const std::vector<unsigned char>& bytes, LevelFolderAccess* access) {
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(skip_image, nullptr);
  tinygltf::FsCallbacks confined{};
  if (access) {
    confined = access->callbacks();
  } else {
    // Bytes from outside a folder may name no file at all.
    confined.FileExists = [](const std::string&, void*) { return false; };
    confined.ExpandFilePath = [](const std::string& path, void*) { return path; };
    confined.ReadWholeFile = [](std::vector<unsigned char>*, std::string* error,
                                const std::string& path, void*) {
      *error = "names the file " + path + "; a level handed in as bytes may name none";
      return false;
    };
    confined.WriteWholeFile = [](std::string*, const std::string&,
                                 const std::vector<unsigned char>&, void*) { return false; };
  }
  reader.SetFsCallbacks(confined);
  tinygltf::Model model;
  std::string error;
  std::string warning;
  const std::string folder = access ? access->folder() : std::string();
  const auto size = static_cast<unsigned int>(bytes.size());
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  check_gltf_version(bytes, binary);
  const std::string_view json = json_text(bytes, binary);
  if (!json.empty()) check_level_json(json);
  const bool ok =
      binary
          ? reader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, folder)
          : reader.LoadASCIIFromString(&model, &error, &warning,
                                       reinterpret_cast<const char*>(bytes.data()), size, folder);
  if (!ok && access && !access->refusal().empty()) fail(access->refusal());
  if (!ok) fail("is not valid glTF: " + printable_for_line(one_line(error), kFaultQuoteLimit));
  check_model_rules(model);
  return model;
}

}  // namespace shardsight::engine
