#pragma once
// Handing a picture to the player's own places: the phone's share sheet, or on the desktop a
// copy in the pictures folder.

#include <string>

namespace crux::share {

struct ShareRequest {
  std::string path;  // the image file
  std::string text;  // what goes with it on the share sheet
  std::string title;
  bool chooser = false;  // the share sheet's app chooser dialog
};

struct ShareResult {
  bool ok = false;
  // Where the desktop copy went; empty on phones (the share sheet takes the file itself).
  std::string savedTo;
};

// Android: the share sheet with the file and the text, through the app's FileProvider (ok once
// the activity took it; the player may still cancel the sheet). Elsewhere: copies the file into the pictures folder (PicturesDir) as
// "crux-<yyyyMMdd-HHmmss>.png".
ShareResult ShareImage(const ShareRequest& request);

// `xdg-user-dir PICTURES` when it names a directory, else ~/Pictures (created when missing);
// empty when neither can be had.
std::string PicturesDir();

// The desktop copy: `source` into `folder` under a name stamped with `stamp` ("20261225-093000"),
// "-2", "-3"... added when that name is taken. The new path, or empty (with a log line).
std::string CopyToPictures(const std::string& source, const std::string& folder, const std::string& stamp);

}  // namespace crux::share
