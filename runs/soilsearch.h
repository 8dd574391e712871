// The counting search of the soil concentration search: the first whole soil
// concentration, counting up from 1 mg/kg, at which the model's age-range mean
// exceeds a target. Candidates are taken in blocks by worker threads, each
// with a model state of its own, and the lowest crossing wins, so the answer
// is the one-by-one count's for any inputs, whether or not the mean rises
// steadily with the soil.
#pragma once

#include <chrono>
#include <functional>

#include "inputs/runinputs.h"

struct SoilSearchRequest {
  const SoilSweepInputs* inputs = nullptr;  // read before the search; not changed while it runs
  double target = 0;                        // µg/dL; a mean equal to it does not end the search
  int ageRange = 0;
  int userAgeStart = 12;
  int userAgeEnd = 48;
  float startMean = 0;         // the age-range mean a model state starts with (an empty range keeps it)
  float baseline = 0;          // the mean reported until a run has ended: with no soil
  double maxConc = 1000000.0;  // the last concentration tried
  int threads = 0;             // 0: one per core
  std::chrono::milliseconds progressInterval{100};
};

struct SoilSearchOutcome {
  enum Kind { kFound, kNotFound, kFailed, kCancelled };
  Kind kind = kNotFound;
  double conc = 0;  // kFound: the first concentration over the target; kFailed: where a model step failed
  float mean = 0;   // kFound: its mean
  long tried = 0;   // runs made
};

// Called on the calling thread, first as the search starts and then every
// progress interval as the workers post it: the concentrations tried so far
// and the latest mean. Returning false cancels the search.
using SoilSearchProgress = std::function<bool(long tried, double mean)>;

// Runs the search on worker threads; the calling (UI) thread runs what they
// post (IServices::WaitOnUiThread) until they are done.
SoilSearchOutcome SearchSoilConc(const SoilSearchRequest& request, const SoilSearchProgress& progress);
