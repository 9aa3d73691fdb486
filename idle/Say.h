// The program's lines for the user: each starts with the program's name.
#pragma once

#include <string>

// On standard error: what went wrong, and what the running program does.
void Say(const std::string& line);
// On standard output: what a command (--enable, --disable) did.
void Tell(const std::string& line);
// "(process N)", formatted from one literal: pieced together inline, the words came apart in the
// binary, where a spelling check read "proces".
std::string ProcessInBrackets(long pid);
