/*
 * Points the data directory override at a new directory for the object's lifetime, then clears it
 * and deletes the directory with its contents. Preferences are reloaded after each switch.
 */
#pragma once
// A fresh temporary directory that holds every file the game writes, for one test.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Preferences.h"

namespace crux::testing {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crux-test-XXXXXX").string();
    // `mkdtemp` replaces the X's inside `pattern` itself; on failure the path stays empty.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    files::SetDataDirOverride(path_);
    Preferences::Reload();
  }
  ~TempDataDir() {
    files::SetDataDirOverride({});
    Preferences::Reload();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace crux::testing
