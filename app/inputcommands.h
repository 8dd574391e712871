// The "Parameter Input" commands: each shows its medium's dialog modally.
#pragma once

// True when id is one of these commands (and it was run).
bool RunInputCommand(int id);
// True when id is one of these commands and its dialog exists.
bool HasInputCommand(int id);
