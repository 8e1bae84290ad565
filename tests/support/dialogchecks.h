#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

// What a user sees of a window or standard dialog as shown.

// The dialog's texts (title, labels, buttons, tips, actions, column headings, the kinds of the
// rows listed) that are still Qt's English ones, and dates listed in another form than the
// default locale's.
QStringList EnglishTexts(const QWidget& dialog);

// The names a file dialog lists (it reads the folder in the background).
QStringList ListedNames(const QFileDialog& dialog);

// The columns of a file dialog's detail view that are narrower than their heading or than
// something they show, as "heading: width < needed", and the sidebar when its places do not fit.
QStringList ClippedColumns(const QFileDialog& dialog);

// A file dialog as the user meets it once it lists the name (waiting for it up to five seconds,
// and for its columns to fit): its title, filters, English texts and clipped columns. Saved as
// the shot of that name.
struct FileDialogView
{
    QString title;
    QStringList filters;
    QStringList english;
    QStringList clipped;
};
FileDialogView LookAt(QFileDialog& dialog, const QString& listedName, const QString& shotName);

// With AERION_SHOTS_DIR set, saves the window there as <name>.png (run under a real display, such
// as xvfb-run, to see the platform's look).
void SaveShot(QWidget& window, const QString& name);

// A folder for file dialogs to show: a subfolder, an image and a file with a long name.
struct DialogFolder
{
    static void fill(const QString& path);
};
