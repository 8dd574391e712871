// The state of the Num, Caps and Scroll Lock keys, read from the display
// server. On X11 the keyboard extension tells it; Wayland gives a client no
// such query and offscreen has no keyboard, so there it is unknown.
#pragma once

#include <functional>
#include <optional>

namespace plat {

struct LockKeys {
  bool num = false, caps = false, scroll = false;
  bool operator==(const LockKeys&) const = default;
};

// The state now; nullopt when the platform does not tell.
std::optional<LockKeys> ReadLockKeys();

// Replaces the reader (tests); an empty function restores the display's.
void SetLockKeysReader(std::function<std::optional<LockKeys>()> reader);

}  // namespace plat
