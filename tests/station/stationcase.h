#pragma once

// A station ready for "Nova" against the Interface simulator: its database holds one person, group,
// evaluator and protocol, and the "Nova Avaliação" dialog is filled in as an evaluator does.

#include "evaluation/runfixture.h"
#include "evaluationform/evaluationchoices.h"
#include "registries/registryfixture.h"
#include "store/datamodule.h"
#include "store/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QSpinBox>

// Inserts MARIA SILVA (1), EQUIPE A (1), ZECA (1) and protocol 1 "CICLO CURTO" (two stages of
// stageSeconds, 50 and 100 W) into the installed station's database; false when one fails.
inline bool SeedStation(int stageSeconds, QChar ergometro = u'C')
{
    TfrmDM dm(Paths().databaseFile);
    TProtocolo protocolo = ergometro == u'E' ? MakeProtocol(u'E', UnidKmh, stageSeconds, {5, 6})
                                             : MakeProtocol(u'C', UnidWatts, stageSeconds, {50, 100});
    protocolo.Nome = ergometro == u'E' ? QStringLiteral("ESTEIRA CURTA") : QStringLiteral("CICLO CURTO");
    CompleteForSaving(protocolo);
    return dm.InsertRow(Table::Avaliados, {{"Avaliado", 1},
                                           {"Nome", "MARIA SILVA"},
                                           {"Nascimento", QDate::currentDate().addYears(-40).addDays(-10)},
                                           {"Sexo", "F"},
                                           {"Altura", 1.64}}) &&
           dm.InsertRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "EQUIPE A"}, {"Temporada", "2026"}}) &&
           dm.InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "ZECA"}}) &&
           dm.SaveProtocolo(protocolo, true);
}

// Chooses the entry of that text as the evaluator does; false when the list has none.
inline bool Pick(QComboBox* list, const QString& text)
{
    const int index = list->findText(text);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    emit list->activated(index);
    return true;
}

// Fills "Nova Avaliação" for the seeded station (weight 61,5 kg, fat 24 %, rest 66 bpm); false when
// a choice is missing.
inline bool FillNova(QDialog& nova, bool exportar)
{
    TEvaluationChoices* choices = nova.findChild<TEvaluationChoices*>();
    if (!choices || !Pick(choices->cpAvaliador, QStringLiteral("ZECA")) ||
        !Pick(choices->cpAvaliado, QStringLiteral("1")) ||
        !Pick(choices->cpGrupoNome, QStringLiteral("EQUIPE A")) ||
        !Pick(choices->cpProtocolo, QStringLiteral("1")) ||
        !Pick(choices->cpIndividuo, QStringLiteral("SEDENTÁRIO")))
        return false;
    Field(nova, "cpPeso")->setText(QStringLiteral("61,5"));
    Field(nova, "cpGordura")->setText(QStringLiteral("24,0"));
    Control<QSpinBox>(nova, "cpFCRepouso")->setValue(66);
    Control<QCheckBox>(nova, "cpExportarAutoExcel")->setChecked(exportar);
    return true;
}
