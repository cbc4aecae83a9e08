#pragma once
// What the advert tests share: the process's JVM with the bridge and the SDK's double on its
// class path, a log capture the SDK's thread may write into, reward targets that note where they
// were granted, and a headless game whose first scene holds the carrier with `Ads`.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/Ads.h"
#include "ads/RewardTargets.h"
#include "engine/host/HeadlessHost.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace crux::testing {

// Log lines from any thread.
class SharedLog {
 public:
  SharedLog() {
    previous_ = log::SetSink([this](log::Level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~SharedLog() { log::SetSink(std::move(previous_)); }
  SharedLog(const SharedLog&) = delete;
  SharedLog& operator=(const SharedLog&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
  }
  bool Any(std::string_view part) const { return Count(part) > 0; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  log::Sink previous_;
};

// The main menu's and the climb's reward targets on one camera, counting what they were given
// and on which thread.
class Targets : public Behaviour<Targets>, public MenuAward, public ClimbResume {
 public:
  int awards = 0;
  int resumes = 0;
  std::vector<std::thread::id> threads;

  void AwardPlus() override {
    ++awards;
    threads.push_back(std::this_thread::get_id());
  }
  void ResumeByAdsComplete() override {
    ++resumes;
    threads.push_back(std::this_thread::get_id());
  }
};

class Card : public Behaviour<Card>, public VideoUnlock {
 public:
  int unlocks = 0;
  void UnlockPeopleByAdsComplete() override { ++unlocks; }
};

// A headless game: scene "First" with a main camera (Targets on it) and the carrier with Ads,
// kept across loads; "Second" with a camera of its own, "Bare" with a camera without targets.
class AdsGame {
 public:
  engine::HeadlessHost host;

  Engine& engine() { return host.engine(); }

  void Start() {
    SceneManager& scenes = engine().scenes();
    scenes.Register("First", [](Scene& s) {
      Camera(s, true);
      GameObject& carrier = s.CreateObject(ObjectDef{.name = "Carrier", .tag = "Loader"});
      carrier.AddComponent<Ads>();
      s.engine().DontDestroyOnLoad(carrier);
    });
    scenes.Register("Second", [](Scene& s) { Camera(s, true); });
    scenes.Register("Bare", [](Scene& s) { Camera(s, false); });
    Load("First");
  }
  void Load(const char* scene) {
    engine().scenes().LoadScene(scene);
    host.RunFrame();
  }

  Ads& ads() {
    GameObject* carrier = engine().FindWithTag("Loader");
    return *carrier->GetComponent<Ads>();
  }
  // The running scene's targets.
  Targets& targets() { return *engine().mainCamera()->GetComponent<Targets>(); }

  // Runs frames, letting real time pass for the SDK's thread, until `done` or a few seconds.
  bool RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      host.RunFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  static void Camera(Scene& s, bool withTargets) {
    GameObject& camera = s.CreateObject(ObjectDef{.name = "Main Camera", .tag = "MainCamera"});
    if (withTargets) camera.AddComponent<Targets>();
  }
};

}  // namespace crux::testing
