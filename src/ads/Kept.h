#pragma once
// The advert bridge's single components that outlive scenes (the SDK wrapper, the stand-in's
// card), each on an object of its own among the engine's kept objects.

#include "platform/Engine.h"

namespace crux {

// The T on the kept objects; on first use made on a new object `name`, after `prepare` has put
// what T needs beside it.
template <class T, class Prepare>
T& KeptComponent(Engine& engine, const char* name, Prepare prepare) {
  Scene& kept = engine.scenes().persistentScene();
  for (GameObject* object : kept.objects())
    if (T* found = object->GetComponent<T>()) return *found;
  GameObject& object = kept.CreateObject(name);
  prepare(object);
  return object.AddComponent<T>();
}

}  // namespace crux
