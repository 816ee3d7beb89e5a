// The one test of the program's end, made after every wait that dispatches
// messages before anything the exit frees is touched.
#pragma once

// True once the exit has begun, and also while there is no application data
// (before start-up makes it, after shut-down deletes it): then nothing that
// the exit frees may be used.
bool IsShuttingDown();
