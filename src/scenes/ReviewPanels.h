#pragma once
// A screen that can put one of its panels up on demand, with plausible values, so that
// `crux --screenshot FILE --scene NAME --panel PANEL` can show every panel for review. The
// screenshot command asks the components of the running scene that implement it.

#include <string>
#include <string_view>
#include <vector>

namespace crux {

class ReviewPanels {
 public:
  // The panel names this screen knows, for the usage line.
  virtual std::vector<std::string> ReviewPanelNames() const = 0;
  // Opens the named panel as a player would see it; false for a name it does not know.
  virtual bool ShowReviewPanel(std::string_view panel) = 0;

 protected:
  ~ReviewPanels() = default;
};

}  // namespace crux
