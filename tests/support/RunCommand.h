#pragma once
// Runs a shell command line for the tests that start the program: its output and errors are read
// whole, and its exit code kept.
#include <string>

namespace testing_support {

struct CommandRun {
  int code = -1;  // the exit code; -1 when the command could not start or did not exit
  std::string out;
};

// `command` goes to the shell as it is, with "2>&1" added so its errors come with its output.
CommandRun RunCommand(const std::string& command);

}  // namespace testing_support
