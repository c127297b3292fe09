#include "platform/table/slab.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace table {

Slab::Slab(std::size_t bytes) : bytes_(bytes) {
    if (bytes % kLargePage == 0) {
        // Twice the room, so that an aligned stretch lies inside; the rest
        // goes back at once.
        std::size_t room = bytes + kLargePage;
        void* p = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            auto start = reinterpret_cast<std::uintptr_t>(p);
            auto aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
            if (aligned > start) ::munmap(p, aligned - start);
            if (std::size_t tail = start + room - (aligned + bytes)) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
            data_ = reinterpret_cast<char*>(aligned);
            mapped_ = true;
#ifdef MADV_HUGEPAGE
            // Only a wish: without large pages the slab works the same.
            ::madvise(data_, bytes, MADV_HUGEPAGE);
#endif
            return;
        }
    }
    heap_ = std::make_unique<char[]>(bytes);
    data_ = heap_.get();
}

Slab::~Slab() {
    if (mapped_) ::munmap(data_, bytes_);
}

} // namespace table
