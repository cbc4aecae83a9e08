#pragma once
// The carrier of the player's choice between scenes, on the object tagged "Loader" that the first
// main menu keeps alive across scene loads.

#include "common/LoaderData.h"
#include "platform/Component.h"

namespace crux {

inline constexpr const char* kLoaderTag = "Loader";

class Loader : public Behaviour<Loader> {
 public:
  int peopleID = LoaderData{}.peopleID;
  int rockID = LoaderData{}.rockID;

  LoaderData data() const { return {.peopleID = peopleID, .rockID = rockID}; }
};

}  // namespace crux
