#pragma once

#include "core/records.h"

#include <QString>

// What the evaluation header form reads: the person's part of an evaluation's header.
struct HeaderEntries
{
    QString avaliador; // the evaluator's key as text, "0" when none
    qint32 avaliado = 0;
    QString nomeAvaliado; // for the strip above the live graph
    qint16 idade = 0;
    QChar sexo{u' '}; // 'M' or 'F'
    double peso = 0;
    double altura = 0;
    qint16 fcRepouso = 0;
    double gordura = 0;
    QString individuo;
    QString observacao;
    qint32 grupo = 0;

    // Writes the person's part of an evaluation's header: Avaliador, Avaliado, Idade, Sexo, Peso,
    // Altura, FCRepouso, Gordura, Individuo, Observacao and Grupo.
    void fill(TDadosHeader& header) const
    {
        header.Avaliador = avaliador;
        header.Avaliado = avaliado;
        header.Idade = idade;
        header.Sexo = sexo;
        header.Peso = peso;
        header.Altura = altura;
        header.FCRepouso = fcRepouso;
        header.Gordura = gordura;
        header.Individuo = individuo;
        header.Observacao = observacao;
        header.Grupo = grupo;
    }
};
