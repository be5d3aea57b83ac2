// Runs a test body in a child process that file permissions bind: as root the child becomes
// the "nobody" user first (root writes read-only files and folders regardless), otherwise it
// keeps the test's user. The body uses GoogleTest's checks as usual; their failures print from
// the child and make it exit 1, which the parent's check reports.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace dojo::platform::test {

// The child's exit code when it cannot give up root.
inline constexpr int cannotDropPrivileges = 77;

inline int runUnprivileged(const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (geteuid() == 0) {
      constexpr uid_t nobody = 65534;
      if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
        _exit(cannotDropPrivileges);
    }
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a test: runs the body unprivileged and checks it passed; skips where root cannot be left.
#define DOJO_EXPECT_UNPRIVILEGED(body)                                                      \
  do {                                                                                      \
    const int dojoChildExit = ::dojo::platform::test::runUnprivileged(body);                \
    if (dojoChildExit == ::dojo::platform::test::cannotDropPrivileges)                      \
      GTEST_SKIP() << "cannot run as an unprivileged user here";                            \
    EXPECT_EQ(dojoChildExit, 0) << "the unprivileged part failed (its messages are above)"; \
  } while (false)

}  // namespace dojo::platform::test
