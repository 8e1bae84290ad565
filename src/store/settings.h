#pragma once

#include "store/inifile.h"

#include <QString>

// Typed access to every key of the station's configuration file (section "Parametros"). Each
// getter reads the file afresh and falls back to the key's default; each setter writes at once
// and returns whether the file was written. Flags are written "1"/"0".
class StationSettings
{
public:
    // Export fields chosen by the keys "EC_0" to "EC_56".
    static constexpr int ExportFieldCount = 57;

    explicit StationSettings(QString path);
    // The station's own configuration file (Paths().configFile).
    static StationSettings current();

    const QString& path() const { return file_.path(); }

    // "Versão": the program version written at every start.
    QString versao() const;
    bool setVersao(const QString& version);

    // "Serial": the Interface's port name ("COM1").
    QString serial() const;
    bool setSerial(const QString& port);
    // "HardwareLimiar": the kind of Interface on that port (3).
    int hardwareLimiar() const;
    bool setHardwareLimiar(int kind);

    // "AquisicaoFC": heart rate from the receiver (true) or typed (false).
    bool aquisicaoFC() const;
    bool setAquisicaoFC(bool automatic);
    // "AquisicaoFCMed": show the mean-heart-rate panel (false).
    bool aquisicaoFCMed() const;
    bool setAquisicaoFCMed(bool show);
    // "LogFCFCMed": write the heart-rate log of each saved evaluation (false).
    bool logFCFCMed() const;
    bool setLogFCFCMed(bool enabled);
    // "ExibirFC30s": the heart-rate mark every 30 seconds (false).
    bool exibirFC30s() const;
    bool setExibirFC30s(bool show);

    // "TempoAmostragem": the sampling period as stored ("10", or the list text "05", "10", ...).
    QString tempoAmostragemText() const;
    // The sampling period in seconds; 10 when the text is not a positive whole number.
    int tempoAmostragem() const;
    bool setTempoAmostragem(const QString& listText);
    // "TempoRegressivo": countdown seconds before a test, 0 for none.
    int tempoRegressivo() const;
    bool setTempoRegressivo(int seconds);
    // "IC": the calibration index as stored ("0,027000").
    QString icText() const;
    // The calibration index in litres per pulse; 0.027 when the text is not a number.
    double ic() const;
    bool setIC(const QString& text);

    // "BackupCont": evaluations saved since the last backup (0); may grow past 255.
    int backupCont() const;
    bool setBackupCont(int count);

    // Live-graph curves: "GraficoVE" (true), "GraficoVEMed" (true), "GraficoVE4" (false),
    // "GraficoFC" (true), "GraficoVO2" (false).
    bool graficoVE() const;
    bool setGraficoVE(bool draw);
    bool graficoVEMed() const;
    bool setGraficoVEMed(bool draw);
    bool graficoVE4() const;
    bool setGraficoVE4(bool draw);
    bool graficoFC() const;
    bool setGraficoFC(bool draw);
    bool graficoVO2() const;
    bool setGraficoVO2(bool draw);

    // "EC_<field>": whether export field 0 to 56 is chosen (false).
    bool exportField(int field) const;
    bool setExportField(int field, bool chosen);
    // "EC_OP": 1 export all fields, 2 only the chosen ones (1).
    int ecOp() const;
    bool setEcOp(int option);

    // Entries of the new-evaluation dialog kept for the next one.
    bool manterDados() const;
    bool setManterDados(bool keep);
    QString avaliador() const;
    bool setAvaliador(const QString& name);
    QString avaliado() const;
    bool setAvaliado(const QString& number);
    QString grupo() const;
    bool setGrupo(const QString& number);
    QString fcRepouso() const;
    bool setFCRepouso(const QString& text);
    QString peso() const;
    bool setPeso(const QString& text);
    QString gordura() const;
    bool setGordura(const QString& text);
    int protocolo() const;
    bool setProtocolo(int number);
    QString individuo() const;
    bool setIndividuo(const QString& text);
    // "Obs": observations; several lines survive the one-line value (stored with "\n" escapes).
    QString obs() const;
    bool setObs(const QString& text);
    bool exportarAutoExcel() const;
    bool setExportarAutoExcel(bool exportAfterTest);
    // "PlanilhaModelo": position of the chosen template, 0 for the blank workbook.
    int planilhaModelo() const;
    bool setPlanilhaModelo(int position);

private:
    IniFile file_;
};
