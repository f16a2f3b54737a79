// Runs the frame routines of one scene.
#include "engine/scene/RoutineScheduler.hpp"

#include "engine/Log.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>

namespace shardsight::engine {

// Ended routines have had their handle cleared by finish, so only frames still suspended are
// destroyed here, and no waiter is woken.
RoutineScheduler::~RoutineScheduler() {
  for (auto& state : routines_) {
    if (state->coroutine) state->coroutine.destroy();
  }
}

// Runs the routine up to its first suspension before returning, so the handle may already refer to
// an ended one. On refusal the handle is empty and the untouched coroutine frame goes with the
// parameter.
RoutineHandle RoutineScheduler::start(Routine routine, Component& owner) {
  if (!owner.scene_object().active_in_hierarchy()) {
    log_error(owner.scene_object().name(), "a routine cannot start while the object is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  state->coroutine = routine.release();
  state->scheduler = this;
  state->owner = &owner;
  state->id = next_id_++;
  state->coroutine.promise().state = state.get();
  // The list holds pointers, so this reference survives the list growing when the first step
  // starts further routines.
  RoutineState& started = *state;
  routines_.push_back(std::move(state));
  step(started);
  return {this, started.id};
}

// Null once collect has dropped the entry, which is how a stale handle reads as not running. With
// ids 3, 5 and 8, a search for 6 lands on 8 and the equality test rejects it.
RoutineState* RoutineScheduler::find(std::uint64_t id) const {
  // Routines are kept in start order, so their ids are sorted.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const auto& state, std::uint64_t key) { return state->id < key; });
  return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

bool RoutineScheduler::running(std::uint64_t id) const {
  const RoutineState* state = find(id);
  return state && !state->finished;
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(std::count_if(
      routines_.begin(), routines_.end(), [](const auto& state) { return !state->finished; }));
}

// Game seconds until a routine may next step: a 0.5 s wait with 0.125 s counted gives 0.375.
// Without any pending wait it stays kNoChange.
float RoutineScheduler::next_wake() const {
  float soonest = kNoChange;
  for (const auto& state : routines_) {
    if (state->finished) continue;
    switch (state->wait) {
      case RoutineState::Wait::NextFrame:
      case RoutineState::Wait::None:
        return 0.0f;
      case RoutineState::Wait::Seconds:
        soonest = std::min(soonest, std::max(state->duration - state->waited, 0.0f));
        break;
      case RoutineState::Wait::Routine:  // the awaited routine says when
        break;
    }
  }
  return soonest;
}

void RoutineScheduler::step(RoutineState& state) {
  // While this is set, stop only marks the routine, since a coroutine must not be destroyed in the
  // middle of its own step.
  state.running = true;
  state.wait = RoutineState::Wait::None;
  state.coroutine.resume();
  state.running = false;
  auto& promise = state.coroutine.promise();
  // The final suspend keeps the frame alive after the body ends, so the promise can still be read
  // here; finish destroys it.
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      log_error(state.owner->scene_object().name(), std::string{"routine failed: "} + e.what());
    } catch (...) {
      log_error(state.owner->scene_object().name(), "routine failed with an unknown error");
    }
    finish(state);
  } else if (state.coroutine.done() || state.stopped) {
    finish(state);
  }
}

// Every kind of end comes through here, so a waiter goes on in the same way whether the awaited
// routine completed, failed or was stopped.
void RoutineScheduler::finish(RoutineState& state) {
  if (state.finished) return;
  // Set before the frame is destroyed, so that a destructor in it that stops this same routine
  // returns early.
  state.finished = true;
  state.coroutine.destroy();
  state.coroutine = {};
  wake_waiters(state.id);
}

void RoutineScheduler::wake_waiters(std::uint64_t ended) {
  // Stepping may start routines and grow the list, so walk by index.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& state = *routines_[i];
    if (!state.finished && !state.running && state.wait == RoutineState::Wait::Routine &&
        state.awaited == ended) {
      step(state);
    }
  }
}

void RoutineScheduler::stop(std::uint64_t id) {
  RoutineState* state = find(id);
  if (!state || state->finished) return;
  // Copied before finish, which can step other routines.
  const bool waits_for_routine = state->wait == RoutineState::Wait::Routine;
  const std::uint64_t awaited = state->awaited;
  if (state->running) {
    state->stopped = true;
  } else {
    // The waiter is finished before the routine it awaits, so the end of the latter finds nobody
    // to wake.
    finish(*state);
  }
  // What a stopped routine was waiting for would otherwise run on with nobody waiting.
  if (waits_for_routine) stop(awaited);
}

void RoutineScheduler::stop_all(const Component& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->owner == &owner) stop(routines_[i]->id);
  }
}

void RoutineScheduler::resume(float delta) {
  // Routines started during this pass lie beyond this bound and wait for a later one.
  const std::size_t started_before = routines_.size();
  for (std::size_t i = 0; i < started_before; ++i) {
    RoutineState& state = *routines_[i];
    // A wait begun in the current frame does not count that frame's delta, even if the routine was
    // woken earlier in this same pass.
    if (state.finished || state.running || state.wait_began_frame == frame_) continue;
    switch (state.wait) {
      case RoutineState::Wait::NextFrame:
        step(state);
        break;
      case RoutineState::Wait::Seconds:
        state.waited += delta;
        // With frames of 0.125 s, a 0.3 s wait ends on the third, at 0.375; the excess is not
        // carried into the next wait.
        if (state.waited >= state.duration) step(state);
        break;
      case RoutineState::Wait::Routine:  // woken when the awaited routine ends
      case RoutineState::Wait::None:
        break;
    }
  }
  // Entries are removed only after the walk, which keeps its indices valid.
  collect();
}

void RoutineScheduler::collect() {
  std::erase_if(routines_, [](const auto& state) { return state->finished && !state->running; });
}

void RoutineHandle::stop() {
  if (scheduler_) scheduler_->stop(id_);
}

bool RoutineHandle::running() const {
  return scheduler_ && scheduler_->running(id_);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
  RoutineState& state = *routine.promise().state;
  state.wait = RoutineState::Wait::NextFrame;
  state.wait_began_frame = state.scheduler->frame_;
}

void WaitSeconds::await_suspend(Routine::Handle routine) const {
  RoutineState& state = *routine.promise().state;
  state.wait = RoutineState::Wait::Seconds;
  state.wait_began_frame = state.scheduler->frame_;
  state.waited = 0.0f;
  state.duration = seconds;
}

// Returning false resumes the caller without suspending it, which covers a child that ended in its
// first step or was refused. The child gets the caller's owner, so stop_all reaches both.
bool StartAndWait::await_suspend(Routine::Handle routine) {
  RoutineState& state = *routine.promise().state;
  RoutineScheduler& scheduler = *state.scheduler;
  const RoutineHandle started = scheduler.start(std::move(child), *state.owner);
  if (!started.running()) return false;
  state.wait = RoutineState::Wait::Routine;
  state.awaited = started.id();
  state.wait_began_frame = scheduler.frame_;
  return true;
}

}  // namespace shardsight::engine
