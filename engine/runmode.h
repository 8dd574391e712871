// The run mode: 0 "Research", 1 "Site Risk Assessment". Set only by the
// run-mode command and never saved; comment prompts, result headers and graph
// captions read it.
#pragma once

extern int g_nRunMode;

enum RunMode : int { kRunModeResearch = 0, kRunModeSiteRisk = 1 };
