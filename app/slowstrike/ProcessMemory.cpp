#include "ProcessMemory.h"

#include <fstream>
#include <string>

#include <malloc.h>

ProcessMemory SampleProcessMemory() {
    ProcessMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            memory.residentKiB = std::stol(line.substr(6));
            // Small blocks from the arenas plus the large ones mapped on their own.
#ifdef __EMSCRIPTEN__
    struct mallinfo heap = mallinfo();  // the browser build's allocator has only the old form
#else
    struct mallinfo2 heap = mallinfo2();
#endif
    memory.heapInUseKiB = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    return memory;
}
