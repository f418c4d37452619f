/*
 * Counts every TryAllocate call so that tests can force chosen allocations to fail, and lets
 * AllocOrQuit call an installed handler when an allocation returns nothing.
 */
#include "core/memory.h"

#include <cstdlib>
#include <utility>

namespace {
std::function<void()> outOfMemoryHandler;
std::uint64_t allocationCount = 0;
std::uint64_t failAtAllocation = 0;
bool failFromThenOn = false;

bool InjectedFailure() {
    // The count rises even with injection off, so AllocationCount reports the calls made since the
    // last InjectAllocationFailure.
    ++allocationCount;
    if (failAtAllocation == 0) return false;
    return allocationCount == failAtAllocation ||
           (failFromThenOn && allocationCount > failAtAllocation);
}
}  // namespace

void FreeDeleter::operator()(void* p) const noexcept {
    std::free(p);
}

void* TryAllocate(std::size_t size) {
    if (InjectedFailure()) return nullptr;
    // A zero size asks for one byte, so a null result can be read as a failure.
    return std::malloc(size == 0 ? 1 : size);
}

Owned<std::uint8_t> AllocOrQuit(std::size_t size) {
    Owned<std::uint8_t> buffer(static_cast<std::uint8_t*>(TryAllocate(size)));
    if (!buffer && outOfMemoryHandler) outOfMemoryHandler();
    return buffer;
}

void SetOutOfMemoryHandler(std::function<void()> handler) {
    outOfMemoryHandler = std::move(handler);
}

void InjectAllocationFailure(std::uint64_t failAt, bool fromThenOn) {
    allocationCount = 0;
    failAtAllocation = failAt;
    failFromThenOn = fromThenOn;
}

std::uint64_t AllocationCount() {
    return allocationCount;
}
