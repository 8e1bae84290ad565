/*
 * Runs each program as a child process with no display and checks its exit code and outputs for
 * each command-line option. answers_data() builds the same rows for both programs, each with its
 * expected version line. answers() compares the results. helpShowsOnlyOurOptions() checks that
 * KinProtocolo's help names its own purpose and leaves out Qt's platform option.
 */
#include "core/version.h"
#include "kinprotocolo/frmprincipal.h"
#include "support/simulatorprocess.h"
#include "support/stricttest.h"

#include <QProcess>
#include <QtTest>

// The two programs answer --help and --version in a terminal without a display.
class TestCommandLine : public StrictTest
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // expected in standard output
        QTest::addColumn<QString>("err"); // expected in standard error

        // Each program name is paired with the version text it should print.
        const std::pair<QString, QString> programs[] = {
            {QStringLiteral("aerion"), FileVersionText()},
            {QStringLiteral("KinProtocolo"), QString::fromLatin1(bench::BenchVersion)}};
        for (const auto& [program, version] : programs) {
            const auto row = [&program](const char* name, const QStringList& arguments, int exitCode,
                                        const QString& out, const QString& err) {
                QTest::addRow("%s %s", qPrintable(program), name)
                    << program << arguments << exitCode << out << err;
            };
            // The expected line is the program name, a space, the version and a newline.
            const QString versionLine = program + u' ' + version + u'\n';
            row("--version", {"--version"}, 0, versionLine, {});
            row("-v", {"-v"}, 0, versionLine, {});
            // Qt's own "-style fusion" option before --version must not change the answer.
            row("with a Qt option", {"-style", "fusion", "--version"}, 0, versionLine, {});
            row("--help", {"--help"}, 0, "--version", {});
            row("-h", {"-h"}, 0, "--help", {});
            // A misspelled option fails with exit code 1, and the error output must name the
            // unknown text.
            row("unknown option", {"--verison"}, 1, {}, "verison");
            row("stray argument", {"teste.ini"}, 1, {}, "argumento inesperado: teste.ini");
        }
    }

    void answers()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no display variables, a program that tried to open a window could not start
        // normally, so these answers must come before any display is needed.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(SimulatorProcess::ProgramPath(program), arguments);
        // Waits up to 10 seconds; on timeout the process's error text is the failure message.
        QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
        const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // An expected output ending in a newline, such as the version line, must match exactly;
        // any other expected output only has to appear somewhere in it, as "--version" does in the
        // help text.
        if (out.endsWith(u'\n'))
            QCOMPARE(stdOut, out);
        else
            QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        // An empty expected error is contained in any output, so the rows that succeed pass this
        // check.
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // The rows that succeed must also write nothing to standard error.
        QVERIFY2(exitCode != 0 || stdErr.isEmpty(), qPrintable(stdErr));
    }

    void helpShowsOnlyOurOptions()
    {
        QProcess process;
        process.start(SimulatorProcess::ProgramPath(QStringLiteral("KinProtocolo")),
                      {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(10000));
        const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
        QVERIFY2(help.contains(QStringLiteral("bancada da placa de interface do ergômetro")),
                 qPrintable(help));
        // The help must not list Qt's own "platform" option.
        QVERIFY2(!help.contains(QStringLiteral("platform")), qPrintable(help));
    }
};

// The test itself runs with no window system; only the started programs are GUI programs.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
