#include <string>
#include <vector>

#include "app/Commands.h"

int main(int argc, char** argv) {
  return crux::app::RunCommandLine(std::vector<std::string>(argv, argv + argc));
}
