// The icon picture as the bytes of a file: a Windows .ico (one image at 32 bits per pixel), a
// PNG (8-bit RGBA), or a C++ source that carries pictures in the program itself (for the X11
// windows' icon property), each complete and ready to write.
#pragma once

#include <vector>

#include "tools/IconPicture.h"

std::vector<unsigned char> IcoFileBytes(const TIconPicture& icon);
std::vector<unsigned char> PngFileBytes(const TIconPicture& icon);
// Defines WindowIconData and WindowIconDataSize (platform/x11/X11WindowIcon.h): for each picture
// its width, its height and its 0xAARRGGBB pixels, the layout of _NET_WM_ICON.
std::vector<unsigned char> WindowIconSourceBytes(const std::vector<TIconPicture>& icons);
