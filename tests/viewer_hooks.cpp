// The test programs of the layers above the support library run with the
// hooks the viewer sets at start-up, before any test: Mfatal ends in
// ORVcleanup, the C-function table is the viewer's, and so on.  Keyboard
// input that ends is left to the face's own end, as the tests' key scripts
// expect (a fixture that wants the viewer's end sets it itself).
#include "machine/face.h"
#include "viewer/shell.h"

namespace {

[[maybe_unused]] const bool hooks_installed = [] {
  install_hooks();
  machine_hooks.input_ended = nullptr;
  return true;
}();

}  // namespace
