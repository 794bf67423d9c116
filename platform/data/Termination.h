#pragma once

// Ending the program promptly and leaving the database engine idle: on
// SIGTERM, SIGINT and SIGHUP, and when something calls exit() while
// connections are open (the windowing system does when the display is lost).

namespace data {

// Installs the handlers; call once, after the first connection has opened
// (the exit handler must run before the engine's own). On a signal: boxes
// stop showing (platform::beginEnding), the running statements are
// cancelled, every event loop is asked to end with 128 + the signal number,
// and statements started meanwhile are cancelled too; a program still
// running `graceMs` later ends at once with that code. On exit() with
// connections open: the statements are cancelled and every connection rolled
// back and closed before the engine shuts down, and the process ends within
// `graceMs` whatever the engine does.
void installEndOnSignals(int graceMs = 5000);

}  // namespace data
