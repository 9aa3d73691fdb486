// The image control: its bitmap is drawn into its form's surface (TWaylandFormPeer), which
// it tells what changed. Buttons and motion over it come through the form, which finds the
// image under the pointer.
#pragma once

#include <vector>

#include "platform/Backend.h"
#include "platform/ExtCtrls.h"

class TWaylandFormPeer;

class TWaylandImagePeer : public TImagePeer {
 public:
  explicit TWaylandImagePeer(TImage& image) : FImage(image) {}

  void Changed(TPeerChange what) override;
  void Present(const std::vector<TRect>& rects) override;

 private:
  // nullptr while the image is on no form of this backend's.
  TWaylandFormPeer* FormPeer() const;

  TImage& FImage;
};
