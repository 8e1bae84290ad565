#pragma once

#include <QString>
#include <optional>

// The programs take no arguments of their own beyond "--help" and "--version", which work without
// a display (a laboratory's installer checks them in a terminal). Qt's own options ("-platform",
// "-style", ...) pass through to the application object.
//
// Answers the command line before the application object exists: prints the help or the version
// (the program's name and version, its four numbers) and gives the exit code, or tells about an
// unknown option or a stray argument and gives 1. Nothing when the program should start.
std::optional<int> AnswerCommandLine(int argc, char* argv[], const QString& description,
                                     const QString& version);
