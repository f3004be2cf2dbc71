/*
 * Keeps the single hook table that callers share, built on first use.
 */
#include "drawing/shell_hooks.h"

namespace cb {

ShellHooks& ShellHooks::get() {
  static ShellHooks hooks;
  return hooks;
}

// Assigns over the same object, so references taken from get() stay valid.
void ShellHooks::reset() {
  get() = ShellHooks{};
}

}  // namespace cb
