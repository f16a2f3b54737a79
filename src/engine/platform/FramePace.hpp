// When a frame loop runs its next frame, so that frames run only while something changes.
//
// A loop that rests runs the next display frame while the last frame drew something new (what
// follows a change may show a frame later, so a change is always looked at once more) or while
// the scene changes in its next frame; sleeps until the scene's next change when that is later;
// and else waits for something from outside (input, a resize, the page shown again, a call from
// the platform), which runs a frame at once. A loop that does not rest runs every frame: runs
// whose frames are counted (a fixed frame time, a frame count, a script, screenshots) see the
// frames they always saw.
#pragma once

namespace shardsight::engine {

class FramePace {
 public:
  enum class Wait {
    NextFrame,  // the next display frame
    Seconds,    // `seconds` of real time, or less when something comes from outside
    Outside,    // until something comes from outside
  };
  struct Next {
    Wait wait = Wait::NextFrame;
    double seconds = 0.0;
    bool operator==(const Next&) const = default;
  };

  explicit FramePace(bool rests) : rests_(rests) {}
  bool rests() const { return rests_; }

  // After a frame: whether it drew anything new, and the scene's next change in seconds of game
  // time (Scene::next_change) on a clock running at `time_scale`.
  Next after_frame(bool drew, float next_change, float time_scale);
  // The real seconds that the next frame, `elapsed` seconds after the last, advances the game:
  // at most a tenth of a second, so that a stall does not throw the animations far ahead, or all
  // of a rest the loop chose, whose end a waiting scene looks for.
  float frame_seconds(double elapsed) const;

 private:
  bool rests_;
  double planned_ = 0.0;
};

}  // namespace shardsight::engine
