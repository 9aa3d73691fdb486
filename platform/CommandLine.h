// The program's command-line arguments, as the entry point stored them.
#pragma once

#include <string>
#include <vector>

// The number of arguments after the program's own name.
int ParamCount();
// Argument index; 0 is the program; empty past the last one.
std::string ParamStr(int index);
void SetCommandLine(std::vector<std::string> arguments);
