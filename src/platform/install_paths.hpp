#pragma once

#include <string>

namespace orv {

// The folder of the program's data (the help pages in help/, the demo band): share/orvandel
// of the prefix the running program is installed in, found from the executable's own
// place (bin/, or libexec/orvandel/ for the real-time program), so the same binary works
// from /usr, /usr/local or any --prefix; for a program run from its build tree, the source
// tree's data/. Empty when neither is there.
std::string dataFolder();

}  // namespace orv
