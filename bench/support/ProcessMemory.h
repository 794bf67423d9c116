#pragma once

// The process's own memory figures, as the benchmarks print them.

namespace bench {

// A "Vm...:" line of /proc/self/status in KiB ("VmRSS:" resident now,
// "VmHWM:" the peak); 0 when it cannot be read.
long statusKiB(const char *key);

// Starts the peak ("VmHWM:") again from the resident size now.
void resetPeak();

}  // namespace bench
