// A multicast list of callbacks without arguments.
//
// Subscribing and unsubscribing replace the list as a whole, so a raise runs over the list as it
// stood when it began, whatever its callbacks subscribe or unsubscribe on the way. Unsubscribing
// removes the most recently added equal callback. Member callbacks are bound with
// `Callback::of<&Class::Method>(object)` and compare equal when method and object are the same;
// a callback made from a function object compares equal only to a copy of itself.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace shardsight::engine {

class Callback {
 public:
  template <auto Method, class T>
  static Callback of(T* object) {
    Callback c;
    c.object_ = object;
    c.identity_ = &method_tag<Method, T>;
    c.call_ = [object] { (object->*Method)(); };
    return c;
  }

  // A plain function object; `key` tells which callbacks are the same (for unsubscribing).
  static Callback from(const void* key, std::function<void()> call) {
    Callback c;
    c.object_ = key;
    c.identity_ = nullptr;
    c.call_ = std::move(call);
    return c;
  }

  void operator()() const { call_(); }
  bool operator==(const Callback& other) const {
    return object_ == other.object_ && identity_ == other.identity_;
  }

 private:
  // One distinct address per bound method: a variable, since identical functions may be merged.
  template <auto Method, class T>
  static inline const char method_tag = 0;

  const void* object_ = nullptr;
  const void* identity_ = nullptr;
  std::function<void()> call_;
};

class Event {
 public:
  void subscribe(Callback callback) {
    auto next = std::make_shared<std::vector<Callback>>(list_ ? *list_ : std::vector<Callback>{});
    next->push_back(std::move(callback));
    list_ = std::move(next);
  }

  void unsubscribe(const Callback& callback) {
    if (!list_) return;
    auto found = std::find(list_->rbegin(), list_->rend(), callback);
    if (found == list_->rend()) return;
    auto next = std::make_shared<std::vector<Callback>>(*list_);
    next->erase(next->begin() + (std::distance(found, list_->rend()) - 1));
    list_ = next->empty() ? nullptr : std::move(next);
  }

  void raise() const {
    const auto snapshot = list_;  // keeps the list alive while callbacks replace it
    if (!snapshot) return;
    for (const Callback& callback : *snapshot) callback();
  }

  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  void clear() { list_.reset(); }

 private:
  std::shared_ptr<const std::vector<Callback>> list_;
};

}  // namespace shardsight::engine
