#include "ui/portuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

// Qt 6 asks for the file dialog's "Folder" and "Drive" in a context of their own, which Qt's
// Portuguese catalogue does not have yet; it has the same texts under the file dialog.
class MovedTexts : public QTranslator
{
public:
    MovedTexts(const QTranslator& qt, QObject* parent) : QTranslator(parent), m_qt(qt) {}

    QString translate(const char* context, const char* sourceText, const char*, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_qt.translate("QFileDialog", sourceText, nullptr, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator& m_qt;
};

} // namespace

bool InstallPortuguese(QCoreApplication& app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto* translator = new QTranslator(&app);
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator) &&
           QCoreApplication::installTranslator(new MovedTexts(*translator, &app));
}

} // namespace ui
