// What the JSON of a level file may hold, checked before anything is built from it.
#include "engine/render/LevelJsonBounds.hpp"

#include "engine/LineText.hpp"
#include "engine/render/LevelFileAccess.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::engine {
namespace {

using Json = nlohmann::json;

// What tinygltf's own parse would say about the same text quotes the text itself.
constexpr std::size_t kFaultQuoteLimit = 300;

// nlohmann's SAX events, each of which returns false to stop the pass at the first fault.
class BoundsScan {
 public:
  const std::string& fault() const { return fault_; }

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(Json::number_integer_t n) {
    return value() && byte_length(n < 0 ? 0.0 : static_cast<double>(n));
  }
  bool number_unsigned(Json::number_unsigned_t n) {
    return value() && byte_length(static_cast<double>(n));
  }
  bool number_float(Json::number_float_t n, const Json::string_t&) {
    return value() && byte_length(n);
  }
  bool string(Json::string_t&) { return value(); }
  bool binary(Json::binary_t&) { return value(); }
  bool start_object(std::size_t) { return value() && open(false); }
  bool start_array(std::size_t) { return value() && open(true); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(Json::string_t& name) {
    Open& object = open_.back();
    object.key = name == "buffers"      ? Key::Buffers
                 : name == "byteLength" ? Key::ByteLength
                                        : Key::Other;
    return entry(object);
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    fault_ = "is not valid glTF: " + printable_for_line(error.what(), kFaultQuoteLimit);
    return false;
  }

 private:
  enum class Key { Other, Buffers, ByteLength };
  struct Open {
    bool array = false;
    std::size_t entries = 0;
    Key key = Key::Other;  // of the entry being read, in an object
  };

  bool fail(std::string why) {
    fault_ = std::move(why);
    return false;
  }

  bool value() {
    if (++values_ > kLevelJsonValueLimit) {
      return fail("holds more than " + std::to_string(kLevelJsonValueLimit) +
                  " JSON values; a level file may hold " + std::to_string(kLevelJsonValueLimit) +
                  " at most");
    }
    return open_.empty() || !open_.back().array || entry(open_.back());
  }

  bool entry(Open& container) {
    if (++container.entries <= kLevelJsonEntryLimit) return true;
    return fail(std::string("has ") + (container.array ? "an array" : "an object") +
                " of more than " + std::to_string(kLevelJsonEntryLimit) +
                " entries; a level file's hold " + std::to_string(kLevelJsonEntryLimit) +
                " at most");
  }

  bool open(bool array) {
    if (open_.size() == kLevelJsonDepthLimit) {
      return fail("nests arrays and objects more than " + std::to_string(kLevelJsonDepthLimit) +
                  " deep; a level file may nest them " + std::to_string(kLevelJsonDepthLimit) +
                  " deep at most");
    }
    open_.push_back(Open{.array = array});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  // A binary file's buffers without a uri each get a copy of its BIN chunk: their claims,
  // counted before any copy is made, bound what the copies take.
  bool byte_length(double bytes) {
    const bool in_a_buffer = open_.size() == 3 && open_[0].key == Key::Buffers && open_[1].array &&
                             !open_[2].array && open_[2].key == Key::ByteLength;
    if (!in_a_buffer) return true;
    buffer_bytes_ += std::isfinite(bytes) ? bytes : HUGE_VAL;
    if (buffer_bytes_ <= static_cast<double>(kLevelFileByteLimit)) return true;
    return fail("has buffers of " +
                std::to_string(static_cast<unsigned long long>(std::min(buffer_bytes_, 1e19))) +
                " bytes in all; a level and the files it names may hold " +
                std::to_string(kLevelFileByteLimit >> 20) + " MB at most");
  }

  std::vector<Open> open_;
  std::size_t values_ = 0;
  double buffer_bytes_ = 0.0;
  std::string fault_;
};

}  // namespace

void check_level_json(std::string_view json) {
  BoundsScan scan;
  if (!Json::sax_parse(json.begin(), json.end(), &scan) || !scan.fault().empty()) {
    throw std::runtime_error(scan.fault().empty() ? "is not valid glTF" : scan.fault());
  }
}

}  // namespace shardsight::engine
