// The run commands of the Computation menu and toolbar, other than the single
// run: each builds its dialog with no parent and shows it modally.
#pragma once

// True when id is one of these commands (and it was run).
bool RunComputationCommand(int id);
// True when id is one of these commands and its dialog exists.
bool HasComputationCommand(int id);
