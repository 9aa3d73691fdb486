// The faces the dialog and its credits name, as the Wine prefix the tests run in draws them:
// substitutes of the same widths that the Linux build uses too (cmake/wine-run.sh registers
// them), rather than the sans-serif face Wine falls back to for any name it does not know. So
// the credits' title shows in a serif face, as on Windows.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ScrProcess.h"

namespace {

struct TFace {
  std::wstring Name;    // as the program sees it (GetTextFace)
  std::wstring Family;  // of the face that draws it
  BYTE Kind = 0;        // FF_ROMAN, FF_SWISS, ...
};

// The face a font of that name, character height and weight really gets.
TFace FaceFor(const wchar_t* name, int height, bool bold) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font =
      CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name);
  const HGDIOBJ previous = SelectObject(dc, font);
  TFace face;
  wchar_t text[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, text);
  face.Name = text;
  std::vector<char> metrics(GetOutlineTextMetricsW(dc, 0, nullptr));
  if (!metrics.empty()) {
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data());
    GetOutlineTextMetricsW(dc, static_cast<UINT>(metrics.size()), outline);
    face.Family =
        reinterpret_cast<const wchar_t*>(metrics.data() + reinterpret_cast<std::uintptr_t>(outline->otmpFamilyName));
    face.Kind = static_cast<BYTE>(outline->otmTextMetrics.tmPitchAndFamily & 0xF0);
  }
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  return face;
}

// At the sizes the dialog and its credits use at 96 dpi.
TEST(FontsTest, TheFacesTheProgramNamesHaveTheirStandIns) {
  const struct {
    const wchar_t* Name;
    int Height;
    bool Bold;
    const wchar_t* Family;
    BYTE Kind;
  } cases[] = {
      {L"Times New Roman", 19, true, L"Liberation Serif", FF_ROMAN},
      {L"Times New Roman", 13, true, L"Liberation Serif", FF_ROMAN},
      {L"MS Sans Serif", 13, false, L"Liberation Sans", FF_SWISS},
      {L"MS Sans Serif", 12, true, L"Liberation Sans", FF_SWISS},
  };
  for (const auto& c : cases) {
    const std::string name(c.Name, c.Name + std::wcslen(c.Name));
    const TFace face = FaceFor(c.Name, c.Height, c.Bold);
    EXPECT_EQ(face.Name, c.Name) << name << ": a stand-in the prefix names, not a fallback";
    EXPECT_EQ(face.Family, c.Family) << name;
    EXPECT_EQ(face.Kind, c.Kind) << name;
  }
}

}  // namespace
