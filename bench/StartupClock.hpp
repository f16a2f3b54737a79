// Times child processes from the moment they are started.
//
// A child that reports its first frame prints one line "first-frame NS", NS being the steady
// clock in nanoseconds when the frame was presented; the steady clock is CLOCK_MONOTONIC, one
// clock for every process of the machine.
#pragma once

#include <string>
#include <vector>

namespace shardsight::bench {

// Seconds from just before the child `argv` is started to the first frame it reports.
// Throws when it cannot be started or reports none.
double seconds_to_first_frame(const std::vector<std::string>& argv);

// Seconds from just before the child is started until it has exited; throws unless it exits 0.
double seconds_to_exit(const std::vector<std::string>& argv);

// What a child prints when its first frame is presented.
void report_first_frame();

}  // namespace shardsight::bench
