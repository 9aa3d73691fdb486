#include "engine/TParticles.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Classes.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"

TParticles::TParticles(TImage* image, bool timerEnabled) : Image(image) {
  SettingsFile = SettingsFolder() + SettingsFileName;
  LoadSettings();
  Resize();
  Timer = new TTimer(Application);
  Timer->SetInterval(FrameInterval);
  Timer->SetOnTimer([this](TObject* sender) { OnFrameTimer(sender); });
  Timer->SetEnabled(timerEnabled);
}

// The timer belongs to the application, which destroys it before this system goes.
TParticles::~TParticles() {
  for (TParticle* particle : Items) delete particle;
  Items.clear();
}

void TParticles::OnFrameTimer(TObject*) { DrawFrame(); }

void TParticles::DrawFrame() {
  TCanvas* canvas = Image->Canvas();
  canvas->Brush.Color = clBlack;
  canvas->Pen.Color = clBlack;
  canvas->FillRect(Image->ClientRect());
  for (TParticle* particle : Items) particle->Step(UseRandomColor ? particle->GetColor() : Color);
}

void TParticles::Resize() {
  TBitmap& bitmap = Image->Picture.Bitmap;
  bitmap.SetHeight(Image->Height());
  bitmap.SetWidth(Image->Width());
  bitmap.SetPixelFormat(pf32bit);
  for (TParticle* particle : Items) particle->Reset();
}

void TParticles::SetCount(std::uint32_t count) {
  for (TParticle*& particle : Items) {
    delete particle;
    particle = nullptr;
  }
  Items.resize(count);
  for (TParticle*& particle : Items) particle = new TParticle(Image);
}

std::string TParticles::SettingsFolder() {
  return IncludeTrailingPathDelimiter(ExtractFileDir(Application->ExeName()));
}

namespace {

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutLittleEndian(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// 12 bytes: colour, random-colour flag (first byte only), count; each 32-bit little-endian.
// A shorter file keeps the defaults for the fields it does not hold.
void TParticles::LoadSettings() {
  Color = DefaultParticleColor;
  UseRandomColor = true;
  std::uint32_t count = DefaultParticleCount;
  if (FileExists(SettingsFile)) {
    std::array<unsigned char, 12> bytes{};
    std::size_t size = 0;
    {
      TFileStream stream(SettingsFile, fmOpenRead);
      size = stream.Read(bytes.data(), bytes.size());
    }
    if (size >= 4) Color = LittleEndian(&bytes[0]);
    if (size >= 5) UseRandomColor = bytes[4] != 0;
    if (size >= 12) count = LittleEndian(&bytes[8]);
  }
  SetCount(std::min(count, MaxParticleCount));
}

void TParticles::SaveSettings() {
  std::array<unsigned char, 12> bytes{};
  PutLittleEndian(&bytes[0], Color);
  bytes[4] = UseRandomColor ? 1 : 0;
  PutLittleEndian(&bytes[8], static_cast<std::uint32_t>(GetCount()));
  TFileStream stream(SettingsFile, fmCreate);
  stream.Write(bytes.data(), bytes.size());
  stream.Close();
}
