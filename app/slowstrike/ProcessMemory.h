#pragma once

// What this process holds in memory now, for the soak's per-attempt report: the resident set the
// kernel counts (VmRSS) and the bytes the heap has handed out and not had back (mallinfo2).
struct ProcessMemory {
    long residentKiB = 0;
    long heapInUseKiB = 0;
};

ProcessMemory SampleProcessMemory();
