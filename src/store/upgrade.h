#pragma once

class TfrmDM;

// Which step groups an upgrade from a schema version runs. Versions climb one by one to 7000;
// 7000 to 7006 run group A (stage numbers of the samples) and then B; 7007 to 7010 run group B
// (threshold 1) only; 7011 and later run nothing.
struct UpgradeSteps
{
    bool stageNumbers = false; // group A
    bool threshold1 = false;   // group B
};
UpgradeSteps UpgradeStepsFrom(int version);

// Brings a database of that schema version (read from a restored backup) up to date, showing
// "Atualizando Banco de Dados..." with one step of the bar per evaluation. The tables must be
// closed; they are closed again at the end. A column that already exists is no error. Returns
// whether every step ran.
bool UpgradeFrom(TfrmDM& dm, int version);
