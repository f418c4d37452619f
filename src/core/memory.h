#pragma once
// Working-buffer allocation. Every buffer the book logic allocates comes from here, so tests can
// make the n-th allocation (or every one from the n-th on) fail and walk the out-of-memory paths.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const noexcept;
};

// An owned block from TryAllocate or AllocOrQuit, released with the matching free.
template <class T>
using Owned = std::unique_ptr<T[], FreeDeleter>;

// Plain allocation: returns nothing when memory runs out (or an injected failure says so).
void* TryAllocate(std::size_t size);

template <class T>
Owned<T> TryAllocateArray(std::size_t count) {
    return Owned<T>(static_cast<T*>(TryAllocate(count * sizeof(T))));
}

// Allocation that ends the program in order when it fails: the out-of-memory handler runs
// (message box and ShutDown, installed by the application) and nothing is returned. The caller
// treats nothing as the end of the operation at hand.
Owned<std::uint8_t> AllocOrQuit(std::size_t size);

// What AllocOrQuit does after a failed allocation. Without a handler a failure just returns
// nothing.
void SetOutOfMemoryHandler(std::function<void()> handler);

// Failure injection for tests. Allocations are counted from 1 after each call.
// failAt = 0 switches injection off; otherwise allocation number failAt fails, and with
// failFromThenOn every later one fails too.
void InjectAllocationFailure(std::uint64_t failAt, bool failFromThenOn = false);
std::uint64_t AllocationCount();
