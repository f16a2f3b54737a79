// A multicast list of callbacks without arguments, and the handle that keeps one subscription.
#include "engine/scene/Event.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace shardsight::engine {

void CallbackList::add(Callback callback) {
  auto next =
      std::make_shared<std::vector<Callback>>(callbacks_ ? *callbacks_ : std::vector<Callback>{});
  next->push_back(std::move(callback));
  callbacks_ = std::move(next);
}

void CallbackList::remove(const Callback& callback) {
  if (!callbacks_) return;
  auto found = std::find(callbacks_->rbegin(), callbacks_->rend(), callback);
  if (found == callbacks_->rend()) return;
  auto next = std::make_shared<std::vector<Callback>>(*callbacks_);
  next->erase(next->begin() + (std::distance(found, callbacks_->rend()) - 1));
  callbacks_ = next->empty() ? nullptr : std::move(next);
}

void CallbackList::raise() const {
  const auto snapshot = callbacks_;  // keeps the list alive while callbacks replace it
  if (!snapshot) return;
  for (const Callback& callback : *snapshot) callback();
}

void Subscription::reset() {
  if (const std::shared_ptr<CallbackList> list = list_.lock()) list->remove(callback_);
  list_.reset();
}

}  // namespace shardsight::engine
