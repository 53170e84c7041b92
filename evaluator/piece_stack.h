// The one stack that the sum levels of an evaluation share: a level pushes
// its terms and their factors, reads them by index while deeper levels push
// and pop above them, and pops back to where it began.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "evaluator/evaluator.h"

namespace vesk {

class Evaluator::PieceStack {
 public:
  PieceStack() = default;
  PieceStack(const PieceStack&) = delete;
  PieceStack& operator=(const PieceStack&) = delete;

  size_t size() const { return size_; }
  TextView operator[](size_t i) const { return TextView(data_[i].data, data_[i].size); }
  void push(TextView piece) {
    if (size_ == capacity_) grow();
    data_[size_++] = {piece.data(), piece.size()};
  }
  void popTo(size_t size) { size_ = size; }
  // An entry that counts the pieces after it (a term's factors).
  void pushCount() { push(TextView()); }
  void setCount(size_t at, size_t count) { data_[at].size = count; }
  size_t count(size_t at) const { return data_[at].size; }

  // Pops back to the size at construction however the level ends.
  struct Level {
    PieceStack& stack;
    size_t base;
    explicit Level(PieceStack& s) : stack(s), base(s.size()) {}
    ~Level() { stack.popTo(base); }
  };

 private:
  static constexpr size_t LocalPieces = 1024;
  // Trivial, so that the local pieces cost nothing until they are written.
  struct Piece {
    const char16_t* data;
    size_t size;
  };

  [[gnu::noinline]] void grow() {
    std::vector<Piece> bigger(2 * capacity_);
    std::copy(data_, data_ + size_, bigger.begin());
    heap_.swap(bigger);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  Piece local_[LocalPieces];
  std::vector<Piece> heap_;  // once the local pieces are not enough
  Piece* data_ = local_;
  size_t size_ = 0;
  size_t capacity_ = LocalPieces;
};

}  // namespace vesk
