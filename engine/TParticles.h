// The whole animation bound to one image control: the particles, the colour mode, the
// frame timer and the settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TParticle.h"
#include "platform/ExtCtrls.h"
#include "platform/Types.h"
#include "platform/os/Os.h"

class TParticles {
 public:
  static constexpr unsigned FrameInterval = 40;  // ms
  static constexpr const char* SettingsFileName = "Glimmerdust.ini";
  // The settings file's folder inside a settings folder (the user's, the machine's).
  static constexpr const char* SettingsSubfolder = "glimmerdust";
  // The file's size; nothing past it is read, so a file without end (a device) reads as one this long.
  static constexpr std::size_t SettingsFileSize = 12;
  static constexpr TColor DefaultParticleColor = 0x0000FF00;
  static constexpr std::uint32_t DefaultParticleCount = 100;
  // A stored count above this is taken as this, so a damaged file cannot exhaust memory.
  static constexpr std::uint32_t MaxParticleCount = 100000;

  // Loads the settings, sizes the bitmap and creates the frame timer (owned by the application).
  // The settings file is the first there is of: the user's, the machine's (in their order), the
  // one beside the program; with none the defaults hold. Throws EFOpenError when that file
  // cannot be read (there is no falling back past it), Exception when the program's own folder
  // cannot be found.
  TParticles(TImage* image, bool timerEnabled);
  ~TParticles();
  TParticles(const TParticles&) = delete;
  TParticles& operator=(const TParticles&) = delete;

  void OnFrameTimer(TObject* sender);
  // Clears the surface to black, then paints and moves every particle in list order.
  // Painting draws no random numbers and moving touches no pixels, so all paints followed by
  // all moves equals paint-and-move in list order. The bitmap is told exactly which parts
  // changed, so that only those are shown again; what others drew through its canvas since
  // the last frame is erased too.
  void DrawFrame();
  // Sizes the bitmap to the image control and re-randomises every particle.
  void Resize();
  // Replaces the whole population by count new particles.
  void SetCount(std::uint32_t count);
  std::int32_t GetCount() const { return static_cast<std::int32_t>(Items.size()); }
  TColor GetColor() const { return Color; }
  void SetColor(TColor color) { Color = color; }
  bool GetUseRandomColor() const { return UseRandomColor; }
  void SetUseRandomColor(bool useRandomColor) {
    if (useRandomColor != UseRandomColor) FullPresent = true;
    UseRandomColor = useRandomColor;
  }
  const std::vector<TParticle*>& Particles() const { return Items; }

  // The program's folder with a trailing delimiter; throws Exception when the system cannot
  // tell where the program is.
  static std::string SettingsFolder();
  // The file the settings are read from: the one loaded, else the one a save would write; after
  // a save, the file saved.
  const std::string& GetSettingsFile() const { return SettingsFile; }
  // Writes the user's settings file, making its folders where missing (without a user's
  // settings folder, as on Windows, the file beside the program), and reads from it from then on.
  // Throws EFCreateError; the file on disk is then left as it was.
  void SaveSettings();

 private:
  // Every place a settings file may be, in the order they are looked at.
  static std::vector<std::string> SettingsFiles(const Os::ConfigFolders& folders);
  // The file a save writes.
  static std::string SaveFile(const Os::ConfigFolders& folders);
  void LoadSettings();
  // The whole surface becomes black: band by band, each band cleared and at once painted with
  // the parts of the discs that fall in it, while it is still in cache.
  void ClearAndPaintInBands();
  // Only what is not black becomes black (the last frame's discs and what others drew since):
  // with every disc painted after, the same bitmap as a whole clear, for far less work when
  // the discs cover little of the surface.
  void EraseOldDiscs();
  // Tells the bitmap what this frame changes: each disc's old and new place, as one rectangle
  // where they overlap (a particle moves a few pixels), or the whole surface.
  void ReportChanges(bool wholeSurface);
  // Where frames are drawn: the image control's area, within its bitmap.
  TRect Surface() const;
  // The rectangle a particle's glow may touch, clipped to the surface.
  TRect DiscRect(const TParticle& particle) const;

  // Sizes the band lists for the control's size and the particle count, so that frames
  // allocate nothing.
  void PlanBands();
  // Lists, for every band, the particles whose glow reaches into it, in list order.
  void SortIntoBands();

  bool UseRandomColor = true;
  TColor Color = DefaultParticleColor;
  std::string SettingsFile;
  TImage* Image;
  TTimer* Timer = nullptr;
  std::vector<TParticle*> Items;
  // The glow's fall-off for the current radius, used by every particle of this system.
  TGlowFalloff Falloff;

  // Rows per band: about BandBytes of pixels, small enough to stay in the nearest caches.
  static constexpr int BandBytes = 1024 * 1024;
  int BandRows = 1;
  int BandCount = 0;
  // Band b's particles are BandParticles[BandFirst[b]] ... BandParticles[BandFirst[b + 1] - 1].
  std::vector<std::uint32_t> BandFirst;
  std::vector<TParticle*> BandParticles;

  // Where the last frame painted: every pixel outside these discs (and outside what others drew
  // since) is black. Their centres and radius, and the rectangles they lie in.
  std::vector<TPoint> LastCenters;
  int LastRadius = 0;
  std::vector<TRect> LastDiscs;
  // What others drew over the bitmap since the last frame (the dialog's credits, a line each).
  std::vector<TRect> DrawnByOthers;
  // For the radius of the surface's height: HalfWidths[dy] = w, where row dy away from a
  // centre holds columns X - w ... X + w of the disc.
  std::vector<int> HalfWidths;
  // The bitmap was made anew: nothing is known of its pixels until a whole clear.
  bool ClearAll = true;
  // Show the whole surface again after the next frame (new population, colour mode switched).
  bool FullPresent = true;
};
