/*
 * Counts the current thread's heap allocations by having each allocation entry point call note().
 * Sanitizer builds get there through an installed hook, other builds through replacements that
 * forward to glibc. Constructing a counter zeroes and arms the thread's state, and destroying it
 * disarms. That state is shared by all counters on a thread, so their lifetimes must not overlap.
 */
#include "allocationcounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PK_SANITIZED 1
#endif

namespace {
// Per thread: a worker allocating at the same time must not count.
thread_local bool t_armed = false;
thread_local long long t_count = 0;

// Runs inside malloc, so it must not allocate itself.
inline void note()
{
    if (t_armed)
        ++t_count;
}
} // namespace

#ifdef PK_SANITIZED

// From the sanitizer runtimes' allocator interface (GCC ships no header
// for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, std::size_t),
                                                        void (*freeHook)(const volatile void *));

namespace {
void mallocHook(const volatile void *, std::size_t)
{
    note();
}
// Frees are not counted; the install call takes a pair of hooks.
void freeHook(const volatile void *) {}

bool installHooks()
{
    // The static makes installation happen once per process, however many counters are created.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook) != 0;
    return installed;
}
} // namespace

#else

// glibc's own allocator under its internal names; this program's malloc
// family counts and forwards to them.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);

void *malloc(std::size_t size)
{
    note();
    return __libc_malloc(size);
}

void *calloc(std::size_t n, std::size_t size)
{
    note();
    return __libc_calloc(n, size);
}

void *realloc(void *p, std::size_t size)
{
    // Counts one even if the block is resized in place.
    note();
    return __libc_realloc(p, size);
}

void *memalign(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t size)
{
    note();
    // Alignment must be a power of two: 16 & 15 is 0 and passes, 24 & 23 is 16 and is refused.
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {
bool installHooks()
{
    return true;
}
} // namespace

#endif

namespace pk {

AllocationCounter::AllocationCounter()
{
    // Comes before the reset, so nothing done while installing is counted.
    installHooks();
    t_count = 0;
    t_armed = true;
}

AllocationCounter::~AllocationCounter()
{
    t_armed = false;
}

long long AllocationCounter::count() const
{
    return t_count;
}

bool AllocationCounter::available()
{
    return installHooks();
}

} // namespace pk
