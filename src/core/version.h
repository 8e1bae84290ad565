#pragma once

#include <QString>

// The program's four-number version (major.minor.release.build), compiled in from the build.
QString FileVersionText();
