// Runs the frame routines of one scene.
#pragma once

#include "engine/scene/Routine.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace shardsight::engine {

class Component;

struct RoutineState {
  enum class Wait { None, NextFrame, Seconds, Routine };

  Routine::Handle coroutine;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::uint64_t id = 0;
  Wait wait = Wait::None;
  std::uint64_t wait_began_frame = 0;  // a wait never ends in the frame it began
  float waited = 0.0f;
  float duration = 0.0f;
  std::uint64_t awaited = 0;  // the routine a Wait::Routine is for
  bool running = false;
  bool stopped = false;  // asked to stop while running; ends when its step returns
  bool finished = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the first step inside this call.
  RoutineHandle start(Routine routine, Component& owner);

  void stop(std::uint64_t id);
  void stop_all(const Component& owner);
  bool running(std::uint64_t id) const;

  // Waits that begin during frame `frame` end in a later frame at the earliest.
  void begin_frame(std::uint64_t frame) { frame_ = frame; }
  // Resumes every routine whose wait is over, in the order they were started.
  void resume(float delta);

  std::size_t count() const;
  // Seconds of game time until the next routine resumes: 0 when one waits for the next frame,
  // kNoChange (Component.hpp) when none waits for a frame or for time.
  float next_wake() const;

 private:
  friend struct NextFrame;
  friend struct WaitSeconds;
  friend struct StartAndWait;

  RoutineState* find(std::uint64_t id) const;
  void step(RoutineState& state);
  void finish(RoutineState& state);
  void wake_waiters(std::uint64_t ended);
  void collect();

  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::uint64_t next_id_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace shardsight::engine
