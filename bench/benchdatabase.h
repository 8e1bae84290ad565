#pragma once

// The database of a benchmark program: a new one in a scratch folder below the folder named by the
// program's first argument (the system's temporary folder without one), which is also the station's
// folders (configuration, documents): a benchmark never touches the user's own. The program ends
// when it cannot be made.

#include "core/records.h"
#include "store/datamodule.h"
#include "store/paths.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

class BenchDatabase
{
public:
    BenchDatabase(int argc, char** argv)
        : m_dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX") : QString())
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::exit(1);
        }
        InstallStationPaths(StationPaths::underRoot(m_dir.path()));
        m_dm = std::make_unique<TfrmDM>(m_dir.filePath(QStringLiteral("aerion.db")));
        if (!m_dm->opened()) {
            std::fprintf(stderr, "cannot open the database\n");
            std::exit(1);
        }
        std::printf("database: %s\nsamples per evaluation: %d\n", qPrintable(m_dm->databaseFile()),
                    MaxAmostras);
    }

    TfrmDM& dm() { return *m_dm; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmDM> m_dm;
};
