#include "platform/pc/heap.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

namespace pc {

Heap::~Heap() {
  for (auto& [block, range] : used_)
    std::free(block);
}

std::size_t Heap::largestFreeBlock() const {
  std::size_t largest = 0, at = 0;
  for (auto [start, length] : busy_) {
    if (start - at > largest) largest = start - at;
    at = start + length;
  }
  if (size_ - at > largest) largest = size_ - at;
  return largest;
}

// Blocks start on a paragraph boundary, as DOS gives them; callers that align inside a block
// rely on it for the bytes they keep spare at its end.
static_assert(alignof(std::max_align_t) >= 16);

void* Heap::obtain(std::size_t bytes) {
  std::size_t need = paragraphs(bytes ? bytes : 1), at = 0;
  for (auto [start, length] : busy_) {  // first fit, as DOS does
    if (start - at >= need) break;
    at = start + length;
  }
  if (at + need > size_) return nullptr;
  void* block = std::calloc(1, bytes ? bytes : 1);
  if (!block) return nullptr;
  busy_[at] = need;
  used_[block] = {at, need};
  return block;
}

void Heap::release(void* block) {
  auto it = used_.find(block);
  assert(it != used_.end() && "release of a block the heap did not give out");
  if (it == used_.end()) return;
  busy_.erase(it->second.start);
  used_.erase(it);
  std::free(block);
}

void Heap::resize(std::size_t size) {
  if (!used_.empty()) throw std::logic_error("heap resized while blocks are in use");
  size_ = size;
}

}  // namespace pc
