// Turns SIGINT and SIGTERM into a quit request at the next frame, so a stopped run still
// quits through the engine (OnQuit raised, summary printed).
#pragma once

namespace client {

// Installs the handlers and hooks the check into the engine's input phase.
void QuitOnStopSignal();
// The signal that stopped the run, or 0.
int StopSignalReceived();

}  // namespace client
