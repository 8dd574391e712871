// A real file system of a few kilobytes mounted on a folder for one test, so
// that a write runs into a full disk as it would on a full drive; unmounted at
// the end. Mounting needs root: a test skips when Mounted() is false.
#pragma once

#include <sys/mount.h>

#include <cstdio>
#include <string>

class SmallFileSystem {
public:
  SmallFileSystem(const std::string& folder, const std::string& size)
      : m_folder(folder), m_mounted(::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0) {}
  ~SmallFileSystem() {
    if (m_mounted) ::umount(m_folder.c_str());
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return m_mounted; }

  // Fills what is left of it with the file name (in the folder); false when nothing could be made.
  bool Fill(const std::string& name) const {
    std::FILE* filler = std::fopen((m_folder + "/" + name).c_str(), "wb");
    if (!filler) return false;
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    return true;
  }

private:
  std::string m_folder;
  bool m_mounted;
};
