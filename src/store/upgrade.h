#pragma once

#include "store/outcome.h"
#include "store/schema.h"

#include <QStringList>
#include <optional>

class DatabaseConnection;
class ProgressReporter;
class TfrmDM;

// Which step groups an upgrade runs: group A adds the samples' stage column and numbers the stages
// of every evaluation, group B adds the threshold-1 columns and fills them.
struct UpgradeSteps
{
    bool stageNumbers = false; // group A
    bool threshold1 = false;   // group B

    bool any() const { return stageNumbers || threshold1; }
    UpgradeSteps& operator|=(const UpgradeSteps& other);
};

// The groups an upgrade from a schema version runs. Versions climb one by one to 7000; 7000 to
// 7006 run group A and then B; 7007 to 7010 run group B only; 7011 and later run nothing.
UpgradeSteps UpgradeStepsFrom(int version);

// The groups that add the columns missing from a table; nullopt when one of them is not a column
// the upgrade adds (the file then is not a database this program can bring up to date).
std::optional<UpgradeSteps> UpgradeStepsFor(Table table, const QStringList& missingColumns);

// Runs the groups on the connected database in one transaction, showing "Atualizando Banco de
// Dados..." with one step of the bar per evaluation. A copy of the file as it was is kept beside
// it first ("aerion.db.<date>-<time>.bak"). On failure the file stays as it was and no copy is
// left.
Outcome RunUpgrade(DatabaseConnection& connection, UpgradeSteps steps, ProgressReporter& bar);

// Brings a database of that schema version (read from a restored backup) up to date: opens all
// tables with the version's groups run (and any that missing columns call for), then closes them.
// The tables must be closed. Returns whether the upgrade and the opening succeeded.
bool UpgradeFrom(TfrmDM& dm, int version);
