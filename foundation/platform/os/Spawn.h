// Starting a program without a shell, polling it for its end, and reaping it so that no ended
// child stays behind as a zombie.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// The arguments of a command-line text, split as the Windows command line splits them, since
// callers write their argument texts for that rule: spaces and tabs separate arguments; double
// quotes group text with spaces and may sit inside an argument; inside quotes a doubled quote is
// one literal quote; backslashes are literal except before a quote, where 2n backslashes give n
// and the quote groups, and 2n+1 give n and a literal quote. "" alone is one empty argument.
std::vector<std::string> splitCommandLine(const std::string& text);

// Starts the program at the path (no search along PATH) with the arguments after the path itself,
// the caller's environment and no inherited descriptors beyond standard input, output and error,
// in the working folder when one is given. Answers the child's pid; the failure's code is 2 when
// the program does not exist.
Result<pid_t> spawnProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::optional<std::string>& workingFolder);

// Never blocks. When the child has ended, reaps it, stores its exit code and answers true; a
// child killed by a signal reports 128 plus the signal's number, and a child that another party
// has already reaped reports -1. The pid must not be polled again after true.
bool pollChild(pid_t pid, std::int32_t& exitCode);

// Takes over a child that nobody polls any more: it is reaped once it ends, on a thread of its
// own, so the caller never waits.
void reapWhenEnded(pid_t pid);

}  // namespace tolv::os
