// Counts heap allocations made by anything in the process, SFML, OpenAL,
// Mesa and the C++ runtime included. Defining malloc and its kin in the
// executable puts them in front of the C library's for every shared object;
// they hand the work on to glibc's own entry points. operator new ends in
// malloc, so it is counted too.
//
// On request each allocation is also put down to who asked for it: SFML
// drawing, showing a frame or reading window events (what the floor does
// too), found on the call stack; SFML asking X for the focus or the keyboard
// (what the game must do every frame), marked by the bench seam; the game's
// own code, the rest of the main thread; or another thread.

#include "Harness.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// SFML's entry points for drawing, showing a frame and reading events, by
// their mangled names. (Asking the focus and the keys ends in a tail call,
// which leaves no trace on the stack; the bench seam marks those itself.)
const char* const drawingCalls[] = {
    "_ZN2sf12RenderTarget5clearERKNS_5ColorE",
    "_ZN2sf12RenderTarget4drawERKNS_8DrawableERKNS_12RenderStatesE",
    "_ZN2sf12RenderTarget4drawEPKNS_6VertexEmNS_13PrimitiveTypeERKNS_12RenderStatesE",
    "_ZN2sf6Window7displayEv",
    "_ZN2sf6Window9pollEventERNS_5EventE",
};

std::array<Range, std::size(drawingCalls)> ranges;
std::atomic<bool> attributing{false};
pthread_t mainThread;
std::array<std::atomic<long>, 4> bySource{};
thread_local bool unwinding = false;
thread_local int scopedSource = -1;

bench::AllocationSource sourceOfThisAllocation()
{
    if (scopedSource >= 0)
        return static_cast<bench::AllocationSource>(scopedSource);
    if (!pthread_equal(pthread_self(), mainThread))
        return bench::AllocationSource::OtherThreads;
    std::array<void*, 128> frames;
    unwinding = true;
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    unwinding = false;
    for (int i = 0; i < depth; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[static_cast<std::size_t>(i)]);
        for (const Range& range : ranges)
            if (address > range.begin && address <= range.end)
                return bench::AllocationSource::Drawing;
    }
    return bench::AllocationSource::GameCode;
}

inline void count()
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The unwinder may allocate the first time round; that is not counted twice.
    if (attributing.load(std::memory_order_relaxed) && !unwinding)
        bySource[static_cast<std::size_t>(sourceOfThisAllocation())].fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count_, std::size_t size)
{
    count();
    return __libc_calloc(count_, size);
}

void* realloc(void* pointer, std::size_t size)
{
    count();
    return __libc_realloc(pointer, size);
}

void free(void* pointer)
{
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    count();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr && size != 0)
        return ENOMEM;
    *result = pointer;
    return 0;
}

} // extern "C"

void bench::countAllocations(bool on)
{
    counting.store(on, std::memory_order_relaxed);
}

long bench::allocationsCounted()
{
    return allocations.load(std::memory_order_relaxed);
}

bool bench::attributeAllocations()
{
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        void* const entry = dlsym(RTLD_DEFAULT, drawingCalls[i]);
        Dl_info info{};
        void* symbolEntry = nullptr;
        if (entry == nullptr || dladdr1(entry, &info, &symbolEntry, RTLD_DL_SYMENT) == 0 ||
            symbolEntry == nullptr)
            return false;
        const auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
        const auto begin = reinterpret_cast<std::uintptr_t>(entry);
        ranges[i] = {begin, begin + symbol->st_size};
    }
    // Let the unwinder load what it needs before anything is counted.
    std::array<void*, 4> frames;
    backtrace(frames.data(), static_cast<int>(frames.size()));
    mainThread = pthread_self();
    attributing.store(true);
    return true;
}

long bench::allocationsFrom(AllocationSource source)
{
    return bySource[static_cast<std::size_t>(source)].load(std::memory_order_relaxed);
}

bench::AllocationScope::AllocationScope(AllocationSource source) : previous(scopedSource)
{
    scopedSource = static_cast<int>(source);
}

bench::AllocationScope::~AllocationScope()
{
    scopedSource = previous;
}
