#pragma once

#include "ui/fieldexit.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TableModel;

// The rules of the new-evaluation dialog (and of every window that sets up an evaluation's
// header): the age, the field exits, the fitness levels, the start checks. The window only shows
// and reads its controls; what it decides is here.

inline const QString NivelAtivo = QStringLiteral("ATIVO/ATLETA");
inline const QString NivelSedentario = QStringLiteral("SEDENTÁRIO");
inline const QString NivelCiclista = QStringLiteral("CICLISTA");
inline const QString GrupoIndividual = QStringLiteral("INDIVIDUAL");

inline const QString PesoInvalidoText = QStringLiteral("O Peso informado não é válido!");
inline const QString GorduraInvalidaText = QStringLiteral("O % de Gordura informado não é válido!");

// Age in whole years on `hoje` of a person born on `nascimento`: the years of 365.6 days, to two
// decimals, whose hundredths are turned into months of 30.47 days; twelve months (hundredths 96
// to 99) make one more year. So 29,97 years is 30 and 29,95 is 29.
int AgeInYears(const QDate& nascimento, const QDate& hoje);

// Body mass: empty becomes "0,0"; a number of at least 0 is shown with one decimal.
FieldExit PesoExit(const QString& text);
// Body fat: the same, from 0 to 100.
FieldExit GorduraExit(const QString& text);

// The fitness levels offered, sorted: "ATIVO/ATLETA" and "SEDENTÁRIO", and "CICLISTA" once
// while a cycle protocol is chosen.
QStringList NiveisDeAptidao(bool cycleProtocol);

// The evaluator's key as text: the number of the first evaluator named `nome` (in any case),
// "0" when there is none (the empty entry included).
QString EvaluatorKey(const TableModel& avaliadores, const QString& nome);

// What the start checks read from the dialog. Number texts are read with the decimal comma; a
// text that is not a number reads as 0.
struct StartEntries
{
    bool avaliadoChosen = false;
    bool grupoChosen = false;
    QString peso;
    QString altura;
    int fcRepouso = 0;
    QString gordura;
    bool individuoChosen = false;
    int protocolo = 0;
    bool protocoloFound = false;
};

// The first failed check: its message (caption "Atenção", warning icon) and the control that
// gets the focus.
struct StartFailure
{
    QString text;
    QString control;
};

struct StartVerdict
{
    std::optional<StartFailure> failure;
    // The body-mass text once the person's checks have passed: the shortest form of its value
    // ("72,0" becomes "72"); as typed when they failed.
    QString peso;
};

// The checks of "&Iniciar Avaliação" up to the choice of the protocol, in their order: person,
// group, body mass, height (0,5 to 2,7 m), rest heart rate, body fat, then (after the body mass
// is rewritten) fitness level and protocol.
StartVerdict CheckStart(const StartEntries& entries);
