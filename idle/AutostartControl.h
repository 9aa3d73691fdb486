// --enable and --disable: the user's autostart entry, and the glimmerdust-idle of this session
// that goes with it. Each returns the exit status.
#pragma once

// Writes the entry with seconds and starts glimmerdust-idle with them now, in place of one
// that runs already.
int EnableAutostart(unsigned seconds);
// Removes the entry and ends this session's glimmerdust-idle.
int DisableAutostart();
