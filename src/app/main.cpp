/*
 * Sets up the heap before the arguments are copied and run.
 */
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/StartHeap.h"

int main(int argc, char** argv) {
  crux::app::UseRunHeap();
  return crux::app::RunCommandLine(std::vector<std::string>(argv, argv + argc));
}
