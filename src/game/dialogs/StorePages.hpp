// The pages the game sends a player to: where this game is rated, and where the game that the
// cross-promotion panel offers is installed. They come from the packaged "store" resource.
#pragma once

#include <string>

namespace shardsight::game {

// An empty address is a page the game does not have, and nothing opens it.
struct StorePages {
  std::string rate;
  std::string crossPromo;

  // As the content has them: a missing resource names no page, and a damaged one says so in one
  // line and names none either.
  static StorePages Read();
};

}  // namespace shardsight::game
