// Level mesh layout and its glTF binary encoding, written by hand so that the bytes depend on
// nothing but the mesh.
#include "maker/LevelMesh.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace shardsight::maker {

// Lays a picture's triangles out as an unshared vertex list and writes such a list as one glTF
// binary. to_level_mesh takes the bounding box of all corners, then centres and scales by its
// larger side: 100 by 50 pixels become 4.4 by 2.2 units. Negating both axes is a half turn and
// keeps the winding, so two corners are swapped only where orient comes out negative. encode_glb
// builds the JSON text and the float data apart, then joins them as two chunks; the offsets in the
// first rely on the order of the second.
LevelMesh to_level_mesh(const PolyPicture& picture) {
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
  for (const PolyTriangle& t : picture.triangles) {
    for (const Vec2& p : t.p) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
  const double scale = level_size / std::max(x1 - x0, y1 - y0);
  LevelMesh mesh;
  for (const PolyTriangle& t : picture.triangles) {
    // Pixels run right and down; the file's x runs left (mirror) and y up.
    Vec2 q[3];
    for (int k = 0; k < 3; ++k) q[k] = {-(t.p[k].x - cx) * scale, -(t.p[k].y - cy) * scale};
    if (orient(q[0], q[1], q[2]) < 0) std::swap(q[1], q[2]);
    for (const Vec2& v : q) {
      mesh.positions.insert(mesh.positions.end(),
                            {static_cast<float>(v.x), static_cast<float>(v.y), 0.0f});
      mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
      mesh.colours.insert(mesh.colours.end(), {t.colour[0], t.colour[1], t.colour[2], 1.0f});
    }
  }
  return mesh;
}

namespace {

// Shifting puts the low byte first on every host: 0x46546C67 goes out as 67 6C 54 46, the letters
// glTF.
void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put_floats(std::vector<unsigned char>& out, const std::vector<float>& values) {
  for (float f : values) {
    std::uint32_t bits;
    // memcpy reads the float's bits without breaking the aliasing rules; put_u32 then fixes the
    // byte order.
    std::memcpy(&bits, &f, sizeof bits);
    put_u32(out, bits);
  }
}

std::string number(double v) {
  char buf[32];
  // Nine significant digits bring any float back exactly, so the bounds in the JSON match the
  // stored positions.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // Control characters are dropped, not escaped. The cast keeps UTF-8 bytes from 0x80 up, which
    // are negative where char is signed.
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<unsigned char> encode_glb(const LevelMesh& mesh, const std::string& name) {
  const size_t n = mesh.vertex_count();
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const float v = mesh.positions[i * 3 + k];
      // The first vertex seeds both bounds; an empty mesh keeps the zeros, so the JSON still gets
      // finite numbers.
      lo[k] = i == 0 ? v : std::min(lo[k], v);
      hi[k] = i == 0 ? v : std::max(hi[k], v);
    }
  }
  // Three or four 4-byte floats per vertex: one triangle takes 36, 36 and 48 bytes, so the views
  // start at 0, 36 and 72.
  const size_t pos_bytes = n * 12, nrm_bytes = n * 12, col_bytes = n * 16;
  const std::string count = std::to_string(n);
  std::string json;
  json += R"({"asset":{"version":"2.0","generator":"shardsight polyize"},)";
  json += R"("extensionsUsed":["KHR_materials_unlit"],"scene":0,"scenes":[{"nodes":[0]}],)";
  json += R"("nodes":[{"name":)" + json_string(name) + R"(,"mesh":0}],)";
  json +=
      R"("meshes":[{"name":)" + json_string(name) +
      R"(,"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"COLOR_0":2},"material":0,"mode":4}]}],)";
  json += R"("materials":[{"name":"polygon","doubleSided":true,)";
  json +=
      R"("pbrMetallicRoughness":{"baseColorFactor":[1,1,1,1],"metallicFactor":0,"roughnessFactor":1},)";
  json += R"("extensions":{"KHR_materials_unlit":{}}}],)";
  json += R"("accessors":[)";
  // glTF requires min and max on the POSITION accessor; the other two go without.
  json += R"({"bufferView":0,"componentType":5126,"count":)" + count + R"(,"type":"VEC3","min":[)" +
          number(lo[0]) + "," + number(lo[1]) + "," + number(lo[2]) + "],\"max\":[" +
          number(hi[0]) + "," + number(hi[1]) + "," + number(hi[2]) + "]},";
  json += R"({"bufferView":1,"componentType":5126,"count":)" + count + R"(,"type":"VEC3"},)";
  json += R"({"bufferView":2,"componentType":5126,"count":)" + count + R"(,"type":"VEC4"}],)";
  json += R"("bufferViews":[)";
  json += R"({"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(pos_bytes) +
          R"(,"target":34962},)";
  json += R"({"buffer":0,"byteOffset":)" + std::to_string(pos_bytes) + R"(,"byteLength":)" +
          std::to_string(nrm_bytes) + R"(,"target":34962},)";
  json += R"({"buffer":0,"byteOffset":)" + std::to_string(pos_bytes + nrm_bytes) +
          R"(,"byteLength":)" + std::to_string(col_bytes) + R"(,"target":34962}],)";
  json +=
      R"("buffers":[{"byteLength":)" + std::to_string(pos_bytes + nrm_bytes + col_bytes) + "}]}";
  while (json.size() % 4) json += ' ';

  std::vector<unsigned char> bin;
  bin.reserve(pos_bytes + nrm_bytes + col_bytes);
  // This order must match the bufferView offsets above, or attributes would read each other's
  // bytes.
  put_floats(bin, mesh.positions);
  put_floats(bin, mesh.normals);
  put_floats(bin, mesh.colours);

  std::vector<unsigned char> out;
  // File header, then an 8-byte header before each chunk: 1000 bytes of JSON and 120 of floats
  // make 1148. The JSON length includes its padding spaces.
  const std::uint32_t total = static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size());
  put_u32(out, 0x46546C67);  // "glTF"
  put_u32(out, 2);
  put_u32(out, total);
  put_u32(out, static_cast<std::uint32_t>(json.size()));
  put_u32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  // Needs no padding: 40 bytes per vertex is already a multiple of four.
  put_u32(out, static_cast<std::uint32_t>(bin.size()));
  put_u32(out, 0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace shardsight::maker
