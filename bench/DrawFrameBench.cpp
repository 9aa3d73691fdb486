// What a frame costs against the floor every frame pays anyway: clearing the bitmap.
// The x_clear column is each run's CPU time over that of the clear of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "ClearRatioReporter.h"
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
  TScene(int width, int height, std::int64_t count) {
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

  std::unique_ptr<TImage> Image;
  std::unique_ptr<TParticles> Particles;
};

// What DrawFrame does first, as one stroke.
void ClearToBlack(TImage& image) {
  TCanvas* canvas = image.Canvas();
  canvas->Brush.Color = clBlack;
  canvas->FillRect(image.ClientRect());
}

void BM_Clear(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
  for (auto _ : state) {
    ClearToBlack(*scene.Image);
    benchmark::ClobberMemory();
  }
}

void BM_DrawFrame(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  for (auto _ : state) {
    scene.Particles->DrawFrame();
    benchmark::ClobberMemory();
  }
}

// The same frame with one division per channel and pixel: clear, every glow, every move.
void BM_LiteralFrame(benchmark::State& state) {
  TScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2));
  TBitmap& bitmap = scene.Image->Picture.Bitmap;
  for (auto _ : state) {
    ClearToBlack(*scene.Image);
    for (TParticle* particle : scene.Particles->Particles())
      LiteralGlow(bitmap, particle->X, particle->Y, particle->GetColor());
    for (TParticle* particle : scene.Particles->Particles()) particle->Move();
    benchmark::ClobberMemory();
  }
}

// Clears first: the ratio column needs the floor of each size before the frames of that size.
BENCHMARK(BM_Clear)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrame)->ArgsProduct({{1920}, {1080}, {100, 1000}})
    ->ArgsProduct({{3840}, {2160}, {100, 1000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralFrame)->ArgsProduct({{1920}, {1080}, {100, 1000}})
    ->ArgsProduct({{3840}, {2160}, {100, 1000}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TClearRatioReporter reporter("BM_Clear", isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                                  : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
