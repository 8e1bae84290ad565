#pragma once

#include <QString>

// Codes of the per-user system folders the station uses (the numbers the desktop shell gives them).
enum SpecialFolderCode : int {
    AppDataFolder = 26,  // per-user application data
    DocumentsFolder = 5, // the user's documents
};

// Path of a per-user system folder, without a trailing separator; empty for an unknown code or
// when the system cannot tell.
QString SpecialFolder(int folderCode);
