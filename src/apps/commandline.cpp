/*
 * Answers the command line before the window program starts. AnswerCommandLine returns nullopt
 * when there is nothing to answer, and the caller then builds its GUI. Otherwise it returns an
 * exit status after printing help, the version or an error. Qt's widget options are registered
 * hidden, so they pass the parser without an error and without appearing in the help.
 */
#include "apps/commandline.h"

#include "ui/portuguese.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// Options every Qt widget program understands; they are QApplication's, not ours.
const char* const QtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                      "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                      "style",           "stylesheet",         "display",       "geometry"};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// With takesValue the option consumes the following argument as its value; otherwise it is a bare
// flag.
void AddHidden(QCommandLineParser& parser, const char* name, bool takesValue)
{
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue)
        option.setValueName(QStringLiteral("valor"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[], const QString& description,
                                     const QString& version)
{
    // With only the program name there is no parsing, and no QCoreApplication is made.
    if (argc <= 1)
        return std::nullopt;

    // A core application is enough for the parser and Qt's Portuguese texts; the window program
    // makes its own once this one is gone.
    QCoreApplication app(argc, argv);
    ui::InstallPortuguese(app);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();

    QCommandLineParser parser;
    // Single-dash words such as -platform are read as long options, which is how Qt's own options
    // are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    for (const char* name : QtValueOptions)
        AddHidden(parser, name, true);
    for (const char* name : QtFlagOptions)
        AddHidden(parser, name, false);

    // An unknown option or a missing value ends with status 1 and the parser's message.
    if (!parser.parse(app.arguments())) {
        Print(stderr, program + QStringLiteral(": ") + parser.errorText() + u'\n');
        return 1;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        Print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        Print(stdout, program + u' ' + version + u'\n');
        return 0;
    }
    // Any positional argument is an error. The first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        Print(stderr, program + QStringLiteral(": argumento inesperado: ") +
                          parser.positionalArguments().constFirst() + u'\n');
        return 1;
    }
    // Only hidden Qt options remain, and the window program's own application reads them.
    return std::nullopt;
}
