#pragma once
// What a rewarded video grants, as the screens that ask for one implement it. The advert bridge
// looks the target up when the reward arrives, not when it was asked for: the screen that asked
// may be gone by then (a scene change while the video played), and then nothing is granted.

namespace crux {

// The main menu's award: coins for a watched video.
class MenuAward {
 public:
  virtual void AwardPlus() = 0;

 protected:
  ~MenuAward() = default;
};

// The climb screens' resume: a dead or beaten climber healed and back on the rock.
class ClimbResume {
 public:
  virtual void ResumeByAdsComplete() = 0;

 protected:
  ~ClimbResume() = default;
};

// A climber card's unlock by video.
class VideoUnlock {
 public:
  virtual void UnlockPeopleByAdsComplete() = 0;

 protected:
  ~VideoUnlock() = default;
};

}  // namespace crux
