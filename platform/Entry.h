// The program's own start, called by the platform's entry point once the command line is
// stored and the random source seeded; the application's components go when it returns.
#pragma once

int ProgramMain();
