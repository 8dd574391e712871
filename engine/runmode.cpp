/*
 * Holds the run mode for the whole program, starting in Research mode.
 */
#include "engine/runmode.h"

int g_nRunMode = kRunModeResearch;
