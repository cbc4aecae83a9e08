// One headless frame of a scene about the size of a climb scene's logic: ~60 objects in a
// hierarchy, ~40 components with a per-frame step, a few timed waits going on.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/host/HeadlessHost.h"
#include "platform/Engine.h"

namespace crux {
namespace {

// A per-frame step of the usual weight: read the clock, follow a reference, move a node.
class Mover : public Behaviour<Mover> {
 public:
  Ref<Transform> target;
  float phase = 0;
  void VisitRefs(RefVisitor& v) override { v(target); }

 protected:
  void Start() override {
    StartCoroutine([](Mover& self) -> Task {
      for (;;) {
        co_await WaitForSeconds(0.5f);
        self.phase += 1;
      }
    }(*this));
  }
  void Update() override {
    float dt = time().deltaTime();
    phase += dt;
    Vec3 p = transform().localPosition();
    p.y = std::sin(phase);
    transform().SetLocalPosition(p);
    if (Transform* t = target.Get()) {
      Vec3 world = t->position();
      benchmark::DoNotOptimize(world);
    }
  }
};

void BuildScene(Scene& s) {
  // 12 groups of 5 objects: a root with a chain of 4 children.
  std::vector<Transform*> nodes;
  for (int g = 0; g < 12; ++g) {
    Transform* parent = &s.CreateObject(ObjectDef{.name = "Group", .position = {float(g), 0, 0}}).transform();
    nodes.push_back(parent);
    for (int i = 0; i < 4; ++i) {
      parent =
          &s.CreateObject(
                ObjectDef{.name = "Part", .parent = parent, .position = {0, 1, 0}, .rotation = Quat::Euler(0, 10, 0)})
               .transform();
      nodes.push_back(parent);
    }
  }
  // 40 components spread over the 60 objects, each following another node.
  for (int i = 0; i < 40; ++i) {
    Mover& m = nodes[(i * 3) % nodes.size()]->gameObject().AddComponent<Mover>();
    m.target = nodes[(i * 7 + 5) % nodes.size()];
  }
}

void BM_HeadlessFrame60Objects40Updates(benchmark::State& state) {
  engine::HeadlessHost host;
  host.engine().scenes().Register("Bench", BuildScene);
  host.engine().scenes().LoadScene("Bench");
  host.RunFrame();
  for (auto _ : state) host.RunFrame();
  state.counters["objects"] = static_cast<double>(host.engine().scenes().activeScene()->objectCount());
}
BENCHMARK(BM_HeadlessFrame60Objects40Updates)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace crux
