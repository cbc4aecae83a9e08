/*
 * Maps a resource name to a path under the content folder with ".json" added, and reads that file
 * whole, logging a warning on failure.
 */
#include "locale/TextResource.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace crux {

std::string TextResourcePath(std::string_view name) { return files::ContentPath() + "/" + std::string(name) + ".json"; }

std::optional<std::string> ReadTextResource(std::string_view name) {
  const std::string path = TextResourcePath(name);
  auto text = files::ReadText(path);
  if (!text) log::Warning("text resource \"" + std::string(name) + "\" could not be read from " + path);
  return text;
}

}  // namespace crux
