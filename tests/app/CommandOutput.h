#pragma once
// Runs one `crux ...` command line in the test process and keeps what it printed, so command
// tests can check the exit code, stdout and stderr apart.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace crux::testing {

struct CommandOutput {
  int code;
  std::string out;
  std::string err;
};

// `args` without the program name.
inline CommandOutput Crux(std::vector<std::string> args) {
  args.insert(args.begin(), "crux");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = app::RunCommandLine(args);
  // The commands print through stdio; what sits in its buffers belongs to this command.
  std::fflush(stdout);
  std::fflush(stderr);
  std::string out = ::testing::internal::GetCapturedStdout();
  return {code, std::move(out), ::testing::internal::GetCapturedStderr()};
}

}  // namespace crux::testing
