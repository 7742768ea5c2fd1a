#ifndef ALLOCATIONCOUNTER_H
#define ALLOCATIONCOUNTER_H

// Counts the heap allocations (malloc and its kin, so operator new and every
// Qt container too) that the current thread makes while a counter lives.
// Link panekit_allocationcounter: it replaces the C allocator's entry points
// of the program, or, in a sanitizer build, installs the sanitizer's hooks.
namespace pk {

class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter &) = delete;
    AllocationCounter &operator=(const AllocationCounter &) = delete;

    long long count() const;

    // False when this build cannot see allocations at all.
    static bool available();
};

} // namespace pk

#endif
