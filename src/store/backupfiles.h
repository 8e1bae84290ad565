#pragma once

#include "store/outcome.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Moves a file by renaming it, replacing a file at the target in one step. Both paths must be on
// one file system; nothing is ever copied. A failure carries only its reason, in the user's words
// ("sem permissão de gravação"): the caller says which file.
Outcome MoveReplacing(const QString& from, const QString& to);

// The scratch folder of one backup or restore: a new folder inside the station's "Temp/" folder,
// removed with everything in it when done. "Temp/" itself is made when missing and then removed
// again once empty, so a finished backup or restore leaves the configuration folder as it found it.
class ScratchFolder
{
public:
    explicit ScratchFolder(const QString& tempFolder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return m_dir && m_dir->isValid(); }
    // A path inside the scratch folder.
    QString filePath(const QString& name) const { return m_dir->filePath(name); }

private:
    QString m_temp;
    bool m_madeTemp = false;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Puts a set of files into a folder all together, by renaming: a file of the same name already
// there is moved aside first and kept until the set is accepted. rollBack() takes the new files
// out and puts every previous one back, so the folder holds either the whole new set or the old one.
class FileSetReplacement
{
public:
    // aside: where previous files wait; on the folder's file system.
    FileSetReplacement(QString folder, QString aside);

    // Moves the file at `from` into the folder as `name`.
    Outcome replace(const QString& name, const QString& from);
    // Moves the folder's file `name`, when there is one, aside without a replacement (a file
    // that must not outlive the one it belongs to, such as a database's journal).
    Outcome moveAside(const QString& name);
    // Undoes every move, newest first; false when some previous file could not be put back.
    bool rollBack();

private:
    struct Move
    {
        QString name;
        bool aside = false;  // the previous file waits in the aside folder
        bool placed = false; // a new file stands in the folder
    };
    QString inFolder(const QString& name) const;
    QString inAside(const QString& name) const;

    QString m_folder;
    QString m_aside;
    QList<Move> m_moves;
};
