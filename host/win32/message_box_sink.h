// The arithmetic evaluator's result and error boxes as real message boxes.
#pragma once
#include "evaluator/evaluator.h"

namespace vesk::win32 {
// A modal MessageBoxW with one OK button; its loop dispatches messages, so
// host work may re-enter while it is up.
class MessageBoxSink : public MessageSink {
 public:
  void Show(const Text& text, const Text& title, MessageIcon icon) override;
};
}  // namespace vesk::win32
