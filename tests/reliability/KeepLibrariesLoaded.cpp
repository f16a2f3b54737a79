// Sanitizer builds only: shared libraries stay mapped until the process ends.
//
// Mesa unloads its GL driver when the EGL display is terminated, while the driver's own globals
// still point at what it allocated. The leak check runs at exit, finds those blocks unreachable
// and cannot even name the unloaded module (GCC 12's LeakSanitizer has no suppression for an
// unknown module). Kept mapped, the driver's pointers count as references again, and a block
// that it truly loses still names the driver, which tests/lsan.supp can then match.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept {
  return 0;
}
