// A multicast list of callbacks without arguments, and the handle that keeps one subscription.
//
// Subscribing and unsubscribing replace the list as a whole, so a raise runs over the list as it
// stood when it began, whatever its callbacks subscribe or unsubscribe on the way. Unsubscribing
// removes the most recently added equal callback. Member callbacks are bound with
// `Callback::of<&Class::Method>(object)` and compare equal when method and object are the same;
// a callback made from a function object compares equal only to a copy of itself.
#pragma once

#include <functional>
#include <memory>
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

// The list itself, shared with the handles of its subscriptions, which hold it weakly.
class CallbackList {
 public:
  void add(Callback callback);
  void remove(const Callback& callback);
  void raise() const;
  std::size_t size() const { return callbacks_ ? callbacks_->size() : 0; }
  void clear() { callbacks_.reset(); }

 private:
  std::shared_ptr<const std::vector<Callback>> callbacks_;
};

// One subscription, undone when the handle is dropped or reset. A listener keeps the handle for
// as long as it listens, so that it cannot forget to unsubscribe.
//
// The handle holds its event weakly. An event may go before its listeners: when a scene is torn
// down, the managers' object, whose components own the progress events, goes before the widgets
// that show progress. A handle whose event is gone has nothing to undo, so a listener's handles
// may simply go with it, whatever went first.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      list_ = std::move(other.list_);
      callback_ = std::move(other.callback_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset();

 private:
  friend class Event;
  Subscription(std::weak_ptr<CallbackList> list, Callback callback)
      : list_(std::move(list)), callback_(std::move(callback)) {}

  std::weak_ptr<CallbackList> list_;
  Callback callback_;
};

class Event {
 public:
  Event() = default;
  // Subscriptions refer to this event's list: an event is not copied.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription subscribe(Callback callback) {
    list_->add(callback);
    return Subscription(list_, std::move(callback));
  }
  void unsubscribe(const Callback& callback) { list_->remove(callback); }
  void raise() const { list_->raise(); }

  std::size_t size() const { return list_->size(); }
  bool empty() const { return size() == 0; }
  void clear() { list_->clear(); }

 private:
  std::shared_ptr<CallbackList> list_ = std::make_shared<CallbackList>();
};

}  // namespace shardsight::engine
