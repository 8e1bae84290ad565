#pragma once

// What the board simulator's trace (ergosim --trace) says the board received and did.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The belt's speed in divisions as the simulator last traced it (0 before any "belt" line).
inline int TracedBelt(const QString& trace)
{
    static const QRegularExpression beltLine(QStringLiteral("^belt \\S+ (\\d+)$"),
                                             QRegularExpression::MultilineOption);
    int belt = 0;
    for (auto match = beltLine.globalMatch(trace); match.hasNext();)
        belt = match.next().captured(1).toInt();
    return belt;
}

// One configuration or stop the simulator received, with its time: "<divisions> <incline
// command>" for a configuration, "stop" for a stop frame.
struct TracedCommand
{
    double ms = 0;
    QString command;
};

inline QList<TracedCommand> TracedCommandList(const QString& trace)
{
    QList<TracedCommand> commands;
    for (const QString& line : trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 7 || fields[0] != QStringLiteral("rx"))
            continue;
        if (fields[5] == QStringLiteral("02"))
            commands.append({fields[1].toDouble(), QStringLiteral("%1 %2")
                                                       .arg((fields[8] + fields[9]).toInt(nullptr, 16))
                                                       .arg(fields[10].toInt(nullptr, 16))});
        else if (fields[5] == QStringLiteral("06"))
            commands.append({fields[1].toDouble(), QStringLiteral("stop")});
    }
    return commands;
}

// The commands alone, in order.
inline QStringList TracedCommands(const QString& trace)
{
    QStringList commands;
    for (const TracedCommand& traced : TracedCommandList(trace))
        commands << traced.command;
    return commands;
}
