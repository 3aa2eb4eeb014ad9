#pragma once

// velumatctl's exit statuses.
namespace CtlExit {

inline constexpr int done = 0;
// velumatd is not running, or neither it nor the system bus answers.
inline constexpr int notReachable = 1;
// The command line cannot be used; nothing was sent.
inline constexpr int usage = 2;
// The bus's policy or the service refused the call.
inline constexpr int refused = 4;

} // namespace CtlExit
