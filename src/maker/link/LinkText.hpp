// A link's payload as people pass links on: inside an address, wrapped by a mail program, with
// punctuation after it, percent-escaped, or in the game's own scheme; and base64url, the
// payload's alphabet.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::maker {

// The payload after the last "#level=" or "shardsight:level=" (or the whole text when it has
// neither), once percent escapes are undone, up to the parameters of an address ("&", "?"),
// without the punctuation prose puts after a link, and without the white space and reply
// marks ("> ") a mail program breaks lines with. Whatever else it holds is left for the
// alphabet to refuse.
std::string link_payload(std::string_view text);

// Unpadded base64url.
std::string base64url(std::span<const std::uint8_t> bytes);
// Throws MakerError for a character outside the alphabet or a length no base64url has.
std::vector<std::uint8_t> from_base64url(std::string_view text);

}  // namespace shardsight::maker
