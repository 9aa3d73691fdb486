// Where this program's own file is.
#pragma once

#include <string>

// The program's file as the system knows it (/proc/self/exe); "" where it cannot tell.
std::string ProgramFile();
