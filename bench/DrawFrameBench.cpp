// What a frame costs against the floor every frame pays anyway: clearing a bitmap of the same
// size with memset. Every iteration clears a buffer of that size and then draws a frame, each
// timed on its own, so the two share the machine's state at every moment; the benchmark's time
// is the frame's, and its x_clear counter the frames' time over the clears'.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "LiteralGlow.h"
#include "engine/TParticles.h"
#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Random.h"

namespace {

// A headless image control with the animation bound to it: timer off, default settings
// (no settings file can exist in a folder that does not), a fixed seed.
class TScene {
 public:
  TScene(int width, int height, std::int64_t count) : Floor(static_cast<std::size_t>(width) * height) {
    Application->SetExeName("/nonexistent-dir/x");
    RandSeed = 20240601;
    Image = std::make_unique<TImage>(nullptr, nullptr);
    Image->SetBounds(0, 0, width, height);
    Particles = std::make_unique<TParticles>(Image.get(), false);
    Particles->SetCount(static_cast<std::uint32_t>(count));
    Particles->SetUseRandomColor(true);
  }
  ~TScene() {
    Particles.reset();
    Application->Shutdown();  // the frame timer belongs to the application
  }
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  // Runs frame once per iteration, interleaved with the floor; the iteration time is frame's.
  template <class Frame>
  void Measure(benchmark::State& state, Frame frame) {
    using Clock = std::chrono::steady_clock;
    double frames = 0;
    double clears = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      std::memset(Floor.data(), 0, Floor.size() * sizeof(std::uint32_t));
      benchmark::ClobberMemory();
      const auto cleared = Clock::now();
      frame();
      benchmark::ClobberMemory();
      const auto drawn = Clock::now();
      const double seconds = std::chrono::duration<double>(drawn - cleared).count();
      state.SetIterationTime(seconds);
      frames += seconds;
      clears += std::chrono::duration<double>(cleared - start).count();
    }
    state.counters["x_clear"] = frames / clears;
  }

  std::unique_ptr<TImage> Image;
  std::unique_ptr<TParticles> Particles;

 private:
  std::vector<std::uint32_t> Floor;
};

void BM_DrawFrame(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  scene.Measure(state, [&] { scene.Particles->DrawFrame(); });
}

// The same frame as the formula reads: clear, every glow with one division per channel and
// pixel, every move.
void BM_LiteralFrame(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  TBitmap& bitmap = scene.Image->Picture.Bitmap;
  scene.Measure(state, [&] {
    for (int row = 0; row < bitmap.Height(); ++row)
      std::memset(bitmap.ScanLine(row), 0, static_cast<std::size_t>(bitmap.Width()) * sizeof(std::uint32_t));
    for (TParticle* particle : scene.Particles->Particles())
      LiteralGlow(bitmap, particle->X, particle->Y, particle->GetColor());
    for (TParticle* particle : scene.Particles->Particles()) particle->Move();
  });
}

BENCHMARK(BM_DrawFrame)->ArgsProduct({{1920}, {1080}, {100, 1000}})
    ->ArgsProduct({{3840}, {2160}, {100, 1000}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralFrame)->ArgsProduct({{1920}, {1080}, {100, 1000}})
    ->ArgsProduct({{3840}, {2160}, {100, 1000}})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
