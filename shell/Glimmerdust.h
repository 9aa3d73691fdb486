// Start-up: the mode the command line asks for, and the program's main function.
#pragma once

enum TSaverMode { smScreenSaver, smPreview, smSettings };

inline constexpr const char* ApplicationTitle = "Glimmerdust XE";

// "/s" (any case): the full-screen saver; "/p": the preview; everything else: the settings dialog.
TSaverMode SelectSaverMode();
