#pragma once
// Sounds the climb screens' animations ask for at their moments: the picture's swipe in, the
// badge's bing, the loading screen's finish.

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace crux {

class UIEvents : public Behaviour<UIEvents> {
 public:
  Ref<AudioSource> sound;
  AudioClip swipe, bing, finish;

  void SwipeSound() { Play(swipe); }
  void BingSound() { Play(bing); }
  void FinishSound() { Play(finish); }
  void VisitRefs(RefVisitor& v) override { v(sound); }

 private:
  void Play(const AudioClip& clip) {
    if (AudioSource* s = sound.Get()) s->PlayOneShot(clip);
  }
};

}  // namespace crux
