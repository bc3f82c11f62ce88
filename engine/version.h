// The program's version, given by the build from the project version in
// CMakeLists.txt: the usage text shows it and the configuration file
// carries it.
#pragma once

#ifndef VEMIX_VERSION
#error "VEMIX_VERSION is defined by the build (CMakeLists.txt)"
#endif
