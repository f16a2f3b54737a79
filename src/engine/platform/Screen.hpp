// The screen's pixel density, as the platform reports it.
#pragma once

namespace shardsight::engine {

// Dots per inch; 96 (a desktop monitor's conventional density) until the platform sets it.
float screen_dpi();
void set_screen_dpi(float dpi);

}  // namespace shardsight::engine
