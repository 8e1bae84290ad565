#pragma once

#include <QString>
#include <array>
#include <optional>

class InterfacePoller;

// The small heart of the rest-heart-rate dialog.
enum class HeartIcon { Off, Neutral, On };

// What the dialog is to show after a step; an empty member leaves that part as it is.
struct RestHeartRateShown
{
    std::optional<QString> status;
    std::optional<QString> value; // the rest heart rate, or "--"
    std::optional<HeartIcon> icon;
};

inline const QString NoSerialPortsStatus = QStringLiteral("Portas Seriais\rnão encontradas!");
inline const QString InterfaceMissingStatus = QStringLiteral("Interface do Aerion\r não encontrada!");
inline const QString NoRateText = QStringLiteral("--");

// The rest-heart-rate reader: every 100 ms it brings the Interface to its reading state (the
// link state it reaches is kept for the test that follows), takes one reading, and turns the
// heart periods into a steady rate: the mode of the last five accepted beats, averaged over the
// last ten modes. About three seconds without a beat blank the rate; more than ten failed
// exchanges in a row say the Interface is missing.
//
// Its calls block for the conversation (up to 2000 ms a reply), so they run on the link thread.
class RestHeartRateReader
{
public:
    // Readings in a row without a beat that blank the rate.
    static constexpr int NoBeatLimit = 31;
    // Failed exchanges in a row after which the Interface counts as missing.
    static constexpr int FailureLimit = 10;

    // One tick with the poller's port and link state.
    RestHeartRateShown tick(InterfacePoller& poller);

    // One reading's heart period (ms, 0 for no beat): what to show, and whether to discard the
    // input waiting on the port (the rate was blanked).
    struct Step
    {
        RestHeartRateShown shown;
        bool discardInput = false;
    };
    Step takePeriod(int periodMs);

    // The rate now held: 0 when none.
    int restHeartRate() const { return m_rate; }

private:
    void average(bool valid, Step& step);
    void forget();

    std::array<qint16, 5> m_beats{};
    int m_beatPosition = 0; // last slot written, 0 for none
    int m_validBeats = 0;
    std::array<qint16, 10> m_modes{};
    int m_modePosition = 0;
    int m_modesHeld = 0;
    int m_emptyPeriods = 0;
    int m_rate = 0;
};
