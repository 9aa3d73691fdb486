// The user's autostart entry (~/.config/autostart/glimmerdust-idle.desktop), which desktops
// read when a session starts: it runs glimmerdust-idle with the idle time chosen.
#pragma once

#include <string>

// The entry's text. program: what Exec runs, a name found on the path or a full path (quoted
// as the desktop entry format wants where it needs to be).
std::string AutostartEntryText(const std::string& program, unsigned seconds);

// The entry's file: in $XDG_CONFIG_HOME/autostart, ~/.config/autostart unless it says otherwise.
std::string AutostartEntryPath();

// Writes the entry whole (a new file put in the old one's place), making the folder where
// missing; false with the reason in error.
bool WriteAutostartEntry(const std::string& text, std::string& error);

// Removes the entry; false with the reason in error. existed: whether there was one.
bool RemoveAutostartEntry(bool& existed, std::string& error);
