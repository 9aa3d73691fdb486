// The icon picture as the bytes of a file: a Windows .ico (one image at 32 bits per pixel) or
// a PNG (8-bit RGBA), each complete and ready to write.
#pragma once

#include <vector>

#include "tools/IconPicture.h"

std::vector<unsigned char> IcoFileBytes(const TIconPicture& icon);
std::vector<unsigned char> PngFileBytes(const TIconPicture& icon);
