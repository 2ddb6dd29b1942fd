#pragma once
#include <cstdio>
#include <cstdlib>

// A broken invariant must stop the run so libFuzzer keeps the input: abort() is
// reported as a deadly signal, with the stack, like a sanitizer finding.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)
