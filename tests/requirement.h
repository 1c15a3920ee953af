// A test that needs what only some machines give (root, a mount, a device node): a skip
// where it cannot run, a failure in CI (CI set), which runs as root and must run it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#define KESTREL_REQUIRE(condition, why)     \
  do {                                      \
    if (condition) break;                   \
    if (std::getenv("CI")) FAIL() << (why); \
    GTEST_SKIP() << (why);                  \
  } while (false)
