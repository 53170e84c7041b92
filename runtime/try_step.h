// A step that goes on past a failure of its own: whatever it throws ends that
// step, never the work around it.
#pragma once

namespace vesk {

template <class F>
void tryStep(F&& step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace vesk
