// What the JSON of a level file may hold, checked before anything is built from it.
//
// A glTF reader turns each JSON value into objects many times its size (an empty material of
// three bytes into kilobytes) and follows nesting by recursion, so a small file could cost
// gigabytes, or overflow the stack (the browser's is 5 MB). The check reads the text in one
// pass without recursion and keeps nothing but the open brackets (at most the depth limit), so
// that whatever passes costs at most about 16 MB more than a real level (bench_level_file), and
// whatever does not costs no more than the pass. A real level's JSON holds about a hundred
// values, seven deep.
#pragma once

#include <cstddef>
#include <string_view>

namespace shardsight::engine {

inline constexpr std::size_t kLevelJsonDepthLimit = 64;
// Entries of one array or object: materials, nodes, accessors, the numbers of an extras list.
inline constexpr std::size_t kLevelJsonEntryLimit = 4096;
// Values in all: every number, string, array and object.
inline constexpr std::size_t kLevelJsonValueLimit = 50000;

// Throws std::runtime_error saying what is wrong (no "<file>: " prefix): JSON that is not
// valid, nested too deep, with too many entries in one place or too many values in all, or whose
// buffers claim more bytes than a level may hold.
void check_level_json(std::string_view json);

}  // namespace shardsight::engine
