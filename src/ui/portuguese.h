#pragma once

class QCoreApplication;

namespace ui {

// Qt's own texts in Brazilian Portuguese (standard buttons "Sim", "Não", "Cancelar"; the file,
// input and print preview dialogs) and Brazilian number and date formats as the default locale.
// Both programs call it first thing. False when Qt's Portuguese translation is not installed (the
// texts then stay in English).
bool InstallPortuguese(QCoreApplication& app);

} // namespace ui
