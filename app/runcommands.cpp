#include "app/runcommands.h"

#include "resources/ids.h"

using namespace res;

bool RunComputationCommand(int id) {
  switch (id) {
    // One case per command and its toolbar twin.
    default: return false;
  }
}

bool HasComputationCommand(int id) {
  switch (id) {
    // The same ids as above.
    default: return false;
  }
}
