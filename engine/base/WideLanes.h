#pragma once
// TB_WIDE_LANES before a function builds it twice where the processor may
// have 256-bit lanes (AVX2, and a plain build), and the build the processor
// can run is picked when the program loads. Only for loops whose sums come
// out the same either way: the wide build fuses no multiply-add. Not under
// the thread sanitizer, whose instrumented picker would run before its
// runtime, and elsewhere (other compilers, systems, the web) a plain build.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define TB_WIDE_LANES [[gnu::target_clones("avx2", "default")]]
#else
#define TB_WIDE_LANES
#endif
