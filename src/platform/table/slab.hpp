#pragma once
// Memory for a cache, taken a slab at a time. A large slab (a multiple of
// kLargePage) is a mapping of its own, aligned to the large page and marked
// for large pages where the system has them, so that a cache read all over
// misses fewer address translations; a small one comes from the heap.
#include <cstddef>
#include <memory>

namespace table {

class Slab {
public:
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;
    explicit Slab(std::size_t bytes);
    ~Slab();
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;
    char* data() const { return data_; }

private:
    char* data_ = nullptr;
    std::size_t bytes_;
    bool mapped_ = false;
    std::unique_ptr<char[]> heap_;
};

} // namespace table
