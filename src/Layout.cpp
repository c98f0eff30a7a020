#include "Layout.h"

#include "Copyright.h"
#include "Version.h"

// A line of the help to a line here.
// clang-format off
const char* const layout::helpLines = "Press SPACE bar to restart\n"
                                      "Use arrow/cursor keys to play\n"
                                      "Brimwick's\n"
                                      "KWEL Pebblor\n"
                                      "(c) " KWEL_COPYRIGHT_YEAR " " KWEL_COPYRIGHT_HOLDER "\n"
                                      KWEL_HELP_VERSION_LINE "\n"
                                      "\n"
                                      "You can resize window.";
// clang-format on
