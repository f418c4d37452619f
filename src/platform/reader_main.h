#pragma once
// The reader's whole run on Qt, for main(): the application object, one copy per user, the
// settings store, the message boxes and the application's start-up with its event loop.

// Returns the process's exit code.
int RunReader(int argc, char** argv);
