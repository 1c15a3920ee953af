// A DOS-like memory heap: blocks are obtained and released, and the largest free
// block can be asked for. Each block is a separate allocation, so an overrun is caught.
#pragma once
#include <cstddef>
#include <map>

namespace pc {

class Heap {
 public:
  static constexpr std::size_t kDefaultSize = 512 * 1024;

  explicit Heap(std::size_t size = kDefaultSize) : size_(size) {}
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  std::size_t largestFreeBlock() const;
  // A block of bytes, zero-filled, or nullptr when no free block is that large.
  void* obtain(std::size_t bytes);
  void release(void* block);

  // Changes the heap's size; only while no block is obtained (tests shrink it).
  void resize(std::size_t size);
  std::size_t blocksInUse() const { return used_.size(); }

 private:
  struct Range {
    std::size_t start, length;
  };
  static std::size_t paragraphs(std::size_t bytes) { return (bytes + 15) & ~std::size_t(15); }

  std::size_t size_;
  std::map<std::size_t, std::size_t> busy_;  // start -> length, in the heap's address space
  std::map<void*, Range> used_;
};

}  // namespace pc
