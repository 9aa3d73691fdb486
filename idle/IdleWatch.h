// The program's own work: watches the session's idle time and starts the saver, in the
// foreground, until the session ends or a signal ends it. Returns the exit status.
#pragma once

int RunIdleWatch(unsigned seconds);
