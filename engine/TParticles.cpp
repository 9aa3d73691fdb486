#include "engine/TParticles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "platform/Application.h"
#include "platform/Classes.h"
#include "platform/SysUtils.h"

TParticles::TParticles(TImage* image, bool timerEnabled) : Image(image) {
  const Os::ConfigFolders folders = Application->ConfigFolders();
  const std::vector<std::string> files = SettingsFiles(folders);
  const auto found = std::find_if(files.begin(), files.end(), [](const std::string& file) { return FileExists(file); });
  SettingsFile = found != files.end() ? *found : SaveFile(folders);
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

namespace {

// Spans of at most this many pixels are erased with stores in place.
constexpr int ShortSpan = 16;

struct TBandRange {
  int First = 0;
  int Last = 0;  // just past the last band; equal to First when the glow shows in none
};

// The bands that rows max(0, Y - r) ... min(Y + r, height) - 1 of a glow fall in.
TBandRange GlowBands(const TParticle& particle, int radius, int height, int bandRows) {
  const int top = std::max(0, particle.Y - radius);
  const int bottom = std::min(particle.Y + radius, height);
  if (top >= bottom) return {};
  return {top / bandRows, (bottom - 1) / bandRows + 1};
}

void FillBlack(TBitmap& bitmap, const TRect& rect) {
  if (rect.IsEmpty()) return;
  const std::size_t bytes = static_cast<std::size_t>(rect.Width()) * sizeof(std::uint32_t);
  for (int row = rect.Top; row < rect.Bottom; ++row) std::memset(bitmap.ScanLine(row) + rect.Left, 0, bytes);
}

}  // namespace

void TParticles::DrawFrame() {
  TCanvas* canvas = Image->Canvas();
  canvas->TakeDrawnAreas(DrawnByOthers);
  // As a whole clear through the canvas leaves it; the rows are cleared directly below.
  canvas->Brush.Color = clBlack;
  canvas->Pen.Color = clBlack;

  // Erasing costs about as much per pixel as clearing; overlapping rectangles cost twice.
  long long erase = 0;
  for (const TRect& drawn : DrawnByOthers) erase += Area(drawn);
  for (const TRect& disc : LastDiscs) erase += Area(disc);
  const bool clearAll = ClearAll || LastRadius != TParticle::GlowRadius(Image->Height()) ||
                        2 * erase >= Area(Surface());
  ClearAll = false;
  if (clearAll) {
    ClearAndPaintInBands();
    ReportChanges(true);
    for (TParticle* particle : Items) particle->Move();
    return;
  }
  EraseOldDiscs();
  ReportChanges(false);
  for (TParticle* particle : Items) particle->Step(UseRandomColor ? particle->GetColor() : Color);
}

void TParticles::ClearAndPaintInBands() {
  PlanBands();  // sizes are unchanged since Resize, so this allocates nothing
  SortIntoBands();
  TBitmap& bitmap = Image->Picture.Bitmap;
  const TRect surface = Surface();
  for (int band = 0; band < BandCount; ++band) {
    const int top = band * BandRows;
    const int bottom = std::min(top + BandRows, surface.Bottom);
    FillBlack(bitmap, {0, top, surface.Right, bottom});
    for (std::uint32_t i = BandFirst[band]; i < BandFirst[band + 1]; ++i) {
      const TParticle* particle = BandParticles[i];
      particle->DrawGlowRows(UseRandomColor ? particle->GetColor() : Color, top, bottom);
    }
  }
}

// A particle paints every pixel of its disc, so what it covers now needs no erasing: of its
// last disc only the part outside its new one is erased, row by row (a moving dot leaves two
// thin crescents). All erasing comes before any painting, as in a whole clear.
void TParticles::EraseOldDiscs() {
  TBitmap& bitmap = Image->Picture.Bitmap;
  for (const TRect& drawn : DrawnByOthers) {
    FillBlack(bitmap, drawn);
    bitmap.Changed(drawn);
  }
  // The old discs are reported together with the new ones.
  const int r = LastRadius;
  const TRect surface = Surface();
  const int width = surface.Right;
  const int height = surface.Bottom;
  auto erase = [&](int row, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, width);
    if (from >= to) return;
    std::uint32_t* pixels = bitmap.ScanLine(row) + from;
    const int count = to - from;
    // A moving dot's crescents are a few pixels wide: stores in place beat a call for each.
    if (count > ShortSpan) {
      std::memset(pixels, 0, static_cast<std::size_t>(count) * 4);
      return;
    }
    for (int x = 0; x < ShortSpan; ++x) {
      if (x < count) pixels[x] = 0;
    }
  };
  for (std::size_t i = 0; i < LastCenters.size(); ++i) {
    const TPoint old = LastCenters[i];
    const TParticle* now = i < Items.size() ? Items[i] : nullptr;
    for (int row = std::max(0, old.Y - r + 1); row < std::min(height, old.Y + r); ++row) {
      const int reach = HalfWidths[static_cast<std::size_t>(std::abs(row - old.Y))];
      const int dy = now != nullptr ? std::abs(row - now->Y) : r;
      if (dy >= r) {
        erase(row, old.X - reach, old.X + reach + 1);
        continue;
      }
      const int covered = HalfWidths[static_cast<std::size_t>(dy)];
      erase(row, old.X - reach, std::min(old.X + reach + 1, now->X - covered));
      erase(row, std::max(old.X - reach, now->X + covered + 1), old.X + reach + 1);
    }
  }
}

void TParticles::ReportChanges(bool wholeSurface) {
  TBitmap& bitmap = Image->Picture.Bitmap;
  const bool eachDisc = !wholeSurface && !FullPresent;
  const std::size_t previous = LastDiscs.size();
  LastDiscs.resize(Items.size());
  LastCenters.resize(Items.size());
  LastRadius = TParticle::GlowRadius(Image->Height());
  for (std::size_t i = 0; i < Items.size(); ++i) {
    LastCenters[i] = {Items[i]->X, Items[i]->Y};
    const TRect disc = DiscRect(*Items[i]);
    if (eachDisc) {
      const TRect old = i < previous ? LastDiscs[i] : TRect{};
      if (Intersect(old, disc).IsEmpty()) {
        if (!old.IsEmpty()) bitmap.Changed(old);
        bitmap.Changed(disc);
      } else {
        bitmap.Changed(Union(old, disc));
      }
    }
    LastDiscs[i] = disc;
  }
  if (!eachDisc) bitmap.Changed();
  FullPresent = false;
}

TRect TParticles::Surface() const {
  // Within the bitmap too, should it have kept a smaller size than the image's (see DrawGlowRows).
  const TBitmap& bitmap = Image->Picture.Bitmap;
  return Intersect(Image->ClientRect(), {0, 0, bitmap.Width(), bitmap.Height()});
}

TRect TParticles::DiscRect(const TParticle& particle) const {
  const int r = TParticle::GlowRadius(Image->Height());
  return Intersect({particle.X - r, particle.Y - r, particle.X + r, particle.Y + r}, Surface());
}

void TParticles::PlanBands() {
  const int width = std::max(Image->Width(), 1);
  const int height = std::max(Image->Height(), 0);
  // Half the width of a disc's row dy away from its centre: columns X - w ... X + w lie inside.
  const int r = TParticle::GlowRadius(height);
  HalfWidths.resize(static_cast<std::size_t>(r));
  for (int dy = 0, reach = r - 1; dy < r; ++dy) {
    while (dy * dy + reach * reach >= r * r) --reach;
    HalfWidths[static_cast<std::size_t>(dy)] = reach;
  }
  BandRows = std::max(1, static_cast<int>(BandBytes / (std::int64_t{width} * 4)));
  BandCount = (height + BandRows - 1) / BandRows;
  // A glow is at most 2r rows tall.
  const int span = std::min(BandCount, (2 * TParticle::GlowRadius(height) - 1) / BandRows + 2);
  BandFirst.resize(static_cast<std::size_t>(BandCount) + 1);
  BandParticles.resize(Items.size() * static_cast<std::size_t>(span));
}

// A counting sort: count per band, turn the counts into band ends, then fill each band from
// its end backwards while walking the list backwards, which leaves every band in list order
// and BandFirst holding the band starts.
void TParticles::SortIntoBands() {
  const int height = Image->Height();
  const int radius = TParticle::GlowRadius(height);
  std::fill(BandFirst.begin(), BandFirst.end(), 0);
  for (const TParticle* particle : Items) {
    const TBandRange bands = GlowBands(*particle, radius, height, BandRows);
    for (int band = bands.First; band < bands.Last; ++band) ++BandFirst[band];
  }
  std::partial_sum(BandFirst.begin(), BandFirst.end(), BandFirst.begin());
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
    const TBandRange bands = GlowBands(**it, radius, height, BandRows);
    for (int band = bands.First; band < bands.Last; ++band) BandParticles[--BandFirst[band]] = *it;
  }
}

void TParticles::Resize() {
  TBitmap& bitmap = Image->Picture.Bitmap;
  bitmap.SetHeight(Image->Height());
  bitmap.SetWidth(Image->Width());
  bitmap.SetPixelFormat(pf32bit);
  for (TParticle* particle : Items) particle->Reset();
  PlanBands();
  ClearAll = true;
  FullPresent = true;
}

void TParticles::SetCount(std::uint32_t count) {
  for (TParticle*& particle : Items) {
    delete particle;
    particle = nullptr;
  }
  Items.resize(count);
  for (TParticle*& particle : Items) particle = new TParticle(Image, Falloff);
  PlanBands();
  LastDiscs.reserve(Items.size());
  LastCenters.reserve(Items.size());
  FullPresent = true;
}

std::string TParticles::SettingsFolder() {
  return IncludeTrailingPathDelimiter(ExtractFileDir(Application->ExeName()));
}

namespace {

std::string InConfigFolder(const std::string& folder) {
  return IncludeTrailingPathDelimiter(folder) + TParticles::SettingsSubfolder + PathDelim +
         TParticles::SettingsFileName;
}

}  // namespace

std::vector<std::string> TParticles::SettingsFiles(const Os::ConfigFolders& folders) {
  std::vector<std::string> files;
  if (!folders.User.empty()) files.push_back(InConfigFolder(folders.User));
  for (const std::string& folder : folders.Machine) files.push_back(InConfigFolder(folder));
  files.push_back(SettingsFolder() + SettingsFileName);
  return files;
}

std::string TParticles::SaveFile(const Os::ConfigFolders& folders) {
  return folders.User.empty() ? SettingsFolder() + SettingsFileName : InConfigFolder(folders.User);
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
    std::array<unsigned char, SettingsFileSize> bytes{};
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
  std::array<unsigned char, SettingsFileSize> bytes{};
  PutLittleEndian(&bytes[0], Color);
  bytes[4] = UseRandomColor ? 1 : 0;
  PutLittleEndian(&bytes[8], static_cast<std::uint32_t>(GetCount()));
  const Os::ConfigFolders folders = Application->ConfigFolders();
  const std::string file = SaveFile(folders);
  // The user's settings folder is made on the first save; the program's own folder never is.
  std::string reason;
  if (!folders.User.empty() && !ForceDirectories(ExtractFileDir(file), reason)) RaiseFileError(file, fmCreate, reason);
  TFileStream stream(file, fmCreate);
  stream.Write(bytes.data(), bytes.size());
  stream.Close();
  SettingsFile = file;
}
