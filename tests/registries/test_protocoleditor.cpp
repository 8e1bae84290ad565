// The protocol editor driven through its controls, on a real database.

#include "registries/frmnovoprotocolo.h"
#include "registryfixture.h"
#include "support/stricttest.h"
#include "ui/look.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

namespace {

TProtocolo Treadmill(int numero, const QString& nome, QChar estagio, const QList<double>& speeds)
{
    TProtocolo p;
    p.Protocolo = numero;
    p.Nome = nome;
    p.TipoErgometro = u'E';
    p.TipoEstagio = estagio;
    p.UnidCarga = UnidKmh;
    p.NumEstagios = static_cast<int>(speeds.size());
    for (int s = 1; s <= p.NumEstagios; ++s)
        p.Estagios[s] = TEstagio{60, 0, speeds[s - 1], 0, 1, 0, 0, 0};
    return p;
}

} // namespace

class TestProtocolEditor : public StrictTest
{
    Q_OBJECT

private:
    // A fresh fixture per test, so no database rows or message records carry over from one test to
    // the next.
    std::unique_ptr<RegistryFixture> f;
    // The editor is built on the fixture's data module, which is why cleanup destroys the editor
    // before the fixture.
    std::unique_ptr<TfrmNovoProtocolo> editor;

    // Looks a control up by its object name. qFatal stops the whole run when the name is not
    // found, so a renamed control fails at once instead of giving a null pointer to the test.
    template <typename T> T* get(const char* name)
    {
        T* widget = editor->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* line(const char* name) { return get<QLineEdit>(name); }
    QSpinBox* spin(const char* name) { return get<QSpinBox>(name); }
    QPushButton* button(const char* name) { return get<QPushButton>(name); }
    QComboBox* combo(const char* name) { return get<QComboBox>(name); }

    // Only the tests that rely on focus or on real key events call this. They need an active
    // window so that focus changes, Tab and Enter reach the controls.
    void showActive()
    {
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }
    // The count only takes effect after the confirm button is pressed. Moving the spinner alone
    // locks the stage fields (see spinnerAwayFromTheCountLocksTheStage), so every test sets the
    // count through both steps.
    void setStages(int n)
    {
        spin("cpNumEstagios")->setValue(n);
        button("btConfirmarNumEstagios")->click();
    }
    // Types a stage's values and applies them.
    void applyStage(int duracao, const QString& carga, const QString& incr, int rpm)
    {
        spin("cpDuracao")->setValue(duracao);
        line("cpCarga")->setText(carga);
        line("cpCargaIncr")->setText(incr);
        spin("cpRPM")->setValue(rpm);
        button("btAplicar")->click();
    }
    // Selecting the whole text first makes the typed keys replace the field's current value
    // instead of adding to it. Any widget that is not a QSpinBox is treated as a QLineEdit, so
    // only those two kinds may be passed.
    void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* spinBox = qobject_cast<QSpinBox*>(field))
            spinBox->selectAll();
        else
            static_cast<QLineEdit*>(field)->selectAll();
        QTest::keyClicks(field, text);
    }
    // Reads the protocol back from the database by its number, so the test checks what was stored
    // and not the editor's copy. When the load fails, a default stage is returned and the
    // comparisons that follow fail.
    TEstagio storedStage(int protocolo, int stage)
    {
        TProtocolo p;
        p.Protocolo = protocolo;
        if (!f->dm->LoadProtocolo(p))
            return {};
        return p.Estagios[stage];
    }
    // Caption of the newest message the fixture's message stub recorded. At least one message must
    // have been recorded before this is called.
    QString lastCaption() const { return f->messages.messages().last().caption; }

private slots:
    // The station reads and shows numbers in Brazilian Portuguese.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // Puts the C locale back so the Brazilian one does not outlive this suite.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // A new fixture and a new editor for every test function, so each test starts from an empty
    // registry and a freshly opened dialog.
    void init()
    {
        StrictTest::init();
        f = std::make_unique<RegistryFixture>();
        editor = std::make_unique<TfrmNovoProtocolo>(*f->dm);
    }
    void cleanup()
    {
        editor.reset();
        f.reset();
    }

    // The stored protocol is number 4, so the new one is offered number 5. With a single stage the
    // regular/irregular choice is disabled, and the increment is disabled because stage 1 is also
    // the last stage. Every action button stays disabled until something is typed.
    void opensForANewProtocol()
    {
        f->addProtocol(Treadmill(4, "ESTEIRA", u'R', {8}));
        editor->OpenNew();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Novo Protocolo"));
        QCOMPARE(editor->palette().color(QPalette::Window), ui::WindowBackground);
        QCOMPARE(button("btInserir")->text(), QStringLiteral("&Inserir"));
        QCOMPARE(line("cpProtocolo")->text(), QStringLiteral("5"));
        QCOMPARE(combo("cpTipoErgometro")->currentText(), QStringLiteral("Ciclo"));
        // A cycle offers two units, kgfm and watts; the other tests switch between them.
        QCOMPARE(combo("cpUnidCarga")->count(), 2);
        QCOMPARE(combo("cpUnidCarga")->currentText(), QStringLiteral("kgfm"));
        QCOMPARE(get<QLabel>("lbCarga")->text(), QStringLiteral("Carga Inicial:"));
        QCOMPARE(get<QLabel>("cpEstagioAtual")->text(), QStringLiteral("1"));
        QVERIFY(get<QRadioButton>("cpRegulares")->isChecked());
        QVERIFY(!get<QRadioButton>("cpRegulares")->isEnabled()); // one stage
        QVERIFY(!spin("cpRPM")->isHidden());
        QVERIFY(line("cpInclinacao")->isHidden());
        QVERIFY(!line("cpCargaIncr")->isEnabled()); // the last stage
        for (const char* name :
             {"btAplicar", "btCancel", "btAnterior", "btProximo", "btInserir", "btConfirmarNumEstagios"})
            QVERIFY2(!button(name)->isEnabled(), name);
        QCOMPARE(button("btConfirmarNumEstagios")->toolTip(), QStringLiteral("Confirmar Número de Estágios"));
        QCOMPARE(button("btAplicar")->toolTip(), QStringLiteral("Aplicar"));
        QCOMPARE(button("btCancel")->toolTip(), QStringLiteral("Cancelar"));
        QCOMPARE(button("btAnterior")->toolTip(), QStringLiteral("Anterior"));
        QCOMPARE(button("btProximo")->toolTip(), QStringLiteral("Próximo"));
        QCOMPARE(spin("cpDuracao")->singleStep(), 30);
        QCOMPARE(spin("cpDuracao")->maximum(), 7200);
        QCOMPARE(spin("cpNumEstagios")->maximum(), 60);
        QCOMPARE(spin("cpRPM")->maximum(), 200);
    }

    // Stage 1 has 1 kgf and an increment of 0,5, and applying it derives all five stages at once:
    // stage 5 gets 1 + 4 × 0,5 = 3,0.
    void regularKgfmProtocolIsStored()
    {
        editor->OpenNew();
        line("cpNome")->setText(QStringLiteral("CICLO KGF"));
        setStages(5);
        applyStage(120, "1", "0,5", 60);
        QVERIFY(editor->stageUnchanged());
        QCOMPARE(editor->protocolo().Estagios[5].CargaKgfm, 3.0);

        button("btProximo")->click();
        QCOMPARE(get<QLabel>("lbCarga")->text(), QStringLiteral("Carga:"));
        // Stage 2 is shown with two decimals and a decimal comma, as the Brazilian locale writes
        // 1,5.
        QCOMPARE(line("cpCarga")->text(), QStringLiteral("1,50"));
        QVERIFY(!line("cpCarga")->isEnabled()); // regular stages after the first are derived
        QVERIFY(!spin("cpDuracao")->isEnabled());
        QVERIFY(button("btAnterior")->isEnabled());

        QVERIFY(button("btInserir")->isEnabled());
        button("btInserir")->click();
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QVERIFY(f->messages.messages().isEmpty());
        // Watts are kgf × 0,98 × rpm; at 60 rpm, 1 kgf gives 58,8 W and 1,5 kgf gives 88,2 W.
        const double watts[] = {58.8, 88.2, 117.6, 147.0, 176.4};
        for (int s = 1; s <= 5; ++s) {
            const TEstagio e = storedStage(1, s);
            QCOMPARE(e.CargaKgfm, 1.0 + 0.5 * (s - 1));
            QVERIFY(std::abs(e.Carga - watts[s - 1]) < 1e-9);
            // The end times add up the stage durations: 120, 240, … 600 s. The total of 600 s is
            // checked on the stored row below.
            QCOMPARE(e.DuracaoFim, 120 * s);
        }
        TableModel* protocolos = f->dm->qProtocolos();
        QCOMPARE(protocolos->value(0, "DuracaoTotal").toInt(), 600);
        QCOMPARE(protocolos->value(0, "TipoErgometro").toString(), QStringLiteral("C"));
        QCOMPARE(protocolos->value(0, "TipoEstagio").toString(), QStringLiteral("R"));
        QCOMPARE(protocolos->value(0, "UnidCarga").toString(), QStringLiteral("kgfm"));
        // The progress stub records each call in order, so the save must show its caption and
        // range and must end with close.
        QVERIFY(f->progress.calls.contains("caption:Salvando..."));
        QVERIFY(f->progress.calls.contains("range:0-25"));
        QCOMPARE(f->progress.calls.last(), QStringLiteral("close"));
    }

    // 50 W at 50 rpm is stored as 50 / 0,98 / 50 ≈ 1,0204 kgf. Stage 5 rises by 4 × 25 to 150 W.
    void wattsProtocolStoresTheBrakeLoad()
    {
        editor->OpenNew();
        line("cpNome")->setText(QStringLiteral("CICLO WATTS"));
        setStages(5);
        combo("cpUnidCarga")->setCurrentText(QStringLiteral("watts"));
        applyStage(120, "50", "25", 50);
        button("btInserir")->click();
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QVERIFY(std::abs(storedStage(1, 1).CargaKgfm - 1.0204) < 1e-4);
        QCOMPARE(storedStage(1, 5).Carga, 150.0);
        QCOMPARE(f->dm->qProtocolos()->value(0, "UnidCarga").toString(), QStringLiteral("watts"));
    }

    // A treadmill stage that is not the last must raise either the speed or the incline; leaving
    // both at 0 is refused.
    void treadmillStageMustRise_data()
    {
        QTest::addColumn<QString>("speedIncr");
        QTest::addColumn<QString>("inclineIncr");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("neither") << "0"
                                 << "0" << false;
        QTest::newRow("speed") << "0,5"
                               << "0" << true;
        QTest::newRow("incline") << "0"
                                 << "1" << true;
    }
    // The window must be active because the refused case checks that focus goes back to the load
    // field.
    void treadmillStageMustRise()
    {
        QFETCH(QString, speedIncr);
        QFETCH(QString, inclineIncr);
        QFETCH(bool, accepted);
        showActive();
        editor->OpenNew();
        // Choosing the treadmill switches the unit to km/h, hides the cadence and shows the
        // incline fields.
        combo("cpTipoErgometro")->setCurrentText(QStringLiteral("Esteira"));
        QCOMPARE(combo("cpUnidCarga")->currentText(), QStringLiteral("km/h"));
        QVERIFY(spin("cpRPM")->isHidden());
        QVERIFY(!line("cpInclinacao")->isHidden());
        setStages(3);
        spin("cpDuracao")->setValue(60);
        line("cpCarga")->setText("8");
        line("cpCargaIncr")->setText(speedIncr);
        line("cpInclinacao")->setText("1");
        line("cpInclinacaoIncr")->setText(inclineIncr);
        button("btAplicar")->click();
        QCOMPARE(editor->stageUnchanged(), accepted);
        if (accepted) {
            QVERIFY(f->messages.messages().isEmpty());
            return;
        }
        QCOMPARE(f->messages.takeText(), EstagioIncorretoText);
        QCOMPARE(lastCaption(), ui::ApplicationTitle());
        QCOMPARE(f->messages.messages().last().icon, ui::MessageIcon::Error);
        QCOMPARE(QApplication::focusWidget(), line("cpCarga"));
        // Stage 1 was not stored, so its load is still 0.
        QCOMPARE(editor->protocolo().Estagios[1].Carga, 0.0);
    }

    // A load of 0 is refused for a single stage. With two stages it is accepted, because the
    // increment raises the later stage above 0.
    void loadZeroNeedsMoreThanOneStage_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one stage") << 1 << false;
        QTest::newRow("two stages") << 2 << true;
    }
    void loadZeroNeedsMoreThanOneStage()
    {
        QFETCH(int, stages);
        QFETCH(bool, accepted);
        editor->OpenNew();
        setStages(stages);
        applyStage(60, "0", "1", 60);
        QCOMPARE(editor->stageUnchanged(), accepted);
        QCOMPARE(f->messages.takeTexts(), accepted ? QStringList() : QStringList{EstagioIncorretoText});
    }

    // The duration spinner steps by 30, and a value of 45 is refused when the spinner is left.
    // QTRY_COMPARE waits because the check runs while the event loop handles the focus change.
    void durationMustBeAMultipleOf30()
    {
        showActive();
        editor->OpenNew();
        QSpinBox* duracao = spin("cpDuracao");
        typeInto(duracao, "45");
        QTest::keyClick(duracao, Qt::Key_Tab);
        QTRY_COMPARE(f->messages.messages().size(), 1);
        QCOMPARE(f->messages.takeText(), DuracaoMultiplaText);
        QCOMPARE(lastCaption(), QStringLiteral("Erro"));
        QCOMPARE(QApplication::focusWidget(), duracao);
        // "Aplicar" checks the fields as well: nothing is stored.
        line("cpCarga")->setText("1");
        spin("cpRPM")->setValue(60);
        button("btAplicar")->click();
        QCOMPARE(f->messages.messages().size(), 2);
        QCOMPARE(f->messages.takeText(), DuracaoMultiplaText);
        QCOMPARE(editor->protocolo().Estagios[1].Duracao, 0);
        // 60 is a multiple of 30: no message is added (the count stays at 2), and the duration is
        // stored.
        typeInto(duracao, "60");
        button("btAplicar")->click();
        QCOMPARE(f->messages.messages().size(), 2);
        QCOMPARE(editor->protocolo().Estagios[1].Duracao, 60);
    }

    // The spinner takes digits only, as every number field: a '.' is neither a decimal nor a
    // thousands separator, so "90.5" gives 905 seconds, which the multiple-of-30 rule refuses.
    void durationTypedWithAPointIsChecked()
    {
        showActive();
        editor->OpenNew();
        QSpinBox* duracao = spin("cpDuracao");
        typeInto(duracao, "90.5");
        QCOMPARE(duracao->text(), QStringLiteral("905"));
        QTest::keyClick(duracao, Qt::Key_Tab);
        QTRY_COMPARE(f->messages.messages().size(), 1);
        QCOMPARE(f->messages.takeText(), DuracaoMultiplaText);
    }

    // 60 stages of 1440 s give 86400 s, which is exactly the largest total allowed, so the
    // protocol is accepted.
    void protocolLastsAtMost1440Minutes()
    {
        editor->OpenNew();
        line("cpNome")->setText(QStringLiteral("LONGO"));
        setStages(60);
        applyStage(1440, "1", "0", 60);
        QVERIFY(f->messages.messages().isEmpty());
        button("btInserir")->click();
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(f->dm->qProtocolos()->value(0, "DuracaoTotal").toInt(), 86400);

        // 30 s more on one stage: 86430 s.
        QVERIFY(editor->OpenChange(1));
        // Stages are made irregular so that stage 1 alone can get a different duration; the other
        // 59 keep 1440 s.
        get<QRadioButton>("cpIrregulares")->click();
        applyStage(1470, "1", "0", 60);
        QCOMPARE(f->messages.takeText(), DuracaoTotalText);
        QVERIFY(!editor->stageUnchanged());
        // Stage 1 keeps its previous 1440 s, and the stage still counts as not yet applied.
        QCOMPARE(editor->protocolo().Estagios[1].Duracao, 1440);
    }

    // Leaving the load field rewrites it with two decimals, so "2" becomes "2,00". A second comma
    // makes the text invalid, and focus then stays in the field.
    void fieldsFormatWhenLeft()
    {
        showActive();
        editor->OpenNew();
        typeInto(line("cpCarga"), "2");
        QTest::keyClick(line("cpCarga"), Qt::Key_Tab);
        QTRY_COMPARE(line("cpCarga")->text(), QStringLiteral("2,00"));
        typeInto(line("cpCarga"), "2,5,");
        QTest::keyClick(line("cpCarga"), Qt::Key_Return); // Enter moves on like Tab
        QTRY_VERIFY(!f->messages.messages().isEmpty());
        QCOMPARE(f->messages.takeText(), CargaInvalidaText);
        QCOMPARE(QApplication::focusWidget(), line("cpCarga"));
    }

    // Stage s gets a duration of 60·s, a load of s and a cadence of 50 + s. The editor is left on
    // stage 3, the last one.
    void irregularStagesAddedFromTheLast()
    {
        editor->OpenNew();
        line("cpNome")->setText(QStringLiteral("IRREGULAR"));
        setStages(3);
        get<QRadioButton>("cpIrregulares")->click();
        QCOMPARE(editor->protocolo().TipoEstagio, QChar(u'I'));
        for (int s = 1; s <= 3; ++s) {
            applyStage(60 * s, QString::number(s), "0,5", 50 + s);
            if (s < 3)
                button("btProximo")->click();
        }
        QCOMPARE(editor->currentStage(), 3);
        const TProtocolo before = editor->protocolo();
        // The answer is queued before the question is asked; the message stub hands it to the next
        // prompt.
        f->messages.answerNext(ui::MessageButton::Yes);
        setStages(5);
        QCOMPARE(f->messages.takeText(),
                 QStringLiteral("Acrescentar Estágio(s) com base no último Estágio?"));
        QCOMPARE(lastCaption(), QStringLiteral("Atenção"));
        const TProtocolo& after = editor->protocolo();
        for (int s = 1; s <= 3; ++s)
            QCOMPARE(after.Estagios[s], before.Estagios[s]);
        // Added stages continue from stage 3: loads of 3 + 0,5 = 3,5 and then 4,0, with stage 3's
        // 180 s and 53 rpm copied. The editor then goes back to stage 1.
        QCOMPARE(after.Estagios[4].CargaKgfm, 3.5);
        QCOMPARE(after.Estagios[5].CargaKgfm, 4.0);
        QCOMPARE(after.Estagios[5].Duracao, 180);
        QCOMPARE(after.Estagios[5].RPM, 53);
        QCOMPARE(editor->currentStage(), 1);
    }

    // Shrinking to one stage drops stages 2 and 3. Growing back while answering No to copying the
    // last stage gives empty stages, not the old values.
    void removedStagesComeBackEmpty()
    {
        editor->OpenNew();
        setStages(3);
        get<QRadioButton>("cpIrregulares")->click();
        applyStage(60, "1", "1", 60);
        button("btProximo")->click();
        applyStage(60, "2", "1", 60);
        setStages(1);
        f->messages.answerNext(ui::MessageButton::No);
        setStages(3);
        QCOMPARE(editor->protocolo().NumEstagios, 3);
        QCOMPARE(editor->protocolo().Estagios[2], TEstagio{});
        QCOMPARE(editor->protocolo().Estagios[3], TEstagio{});
    }

    // A count on the spinner that differs from the current count enables the confirm button and
    // locks the stage fields. Setting the spinner back to the current count unlocks them.
    void spinnerAwayFromTheCountLocksTheStage()
    {
        editor->OpenNew();
        spin("cpNumEstagios")->setValue(4);
        QVERIFY(button("btConfirmarNumEstagios")->isEnabled());
        for (const char* name : {"cpCarga", "cpCargaIncr"})
            QVERIFY(!line(name)->isEnabled());
        QVERIFY(!spin("cpDuracao")->isEnabled());
        spin("cpNumEstagios")->setValue(1);
        QVERIFY(!button("btConfirmarNumEstagios")->isEnabled());
        QVERIFY(line("cpCarga")->isEnabled());
    }

    void enterConfirmsTheNumberOfStages()
    {
        showActive();
        editor->OpenNew();
        QSpinBox* estagios = spin("cpNumEstagios");
        estagios->setFocus();
        QTRY_VERIFY(estagios->hasFocus());
        // Lets pending events, including the handling of the focus change, run before the key is
        // typed.
        QCoreApplication::processEvents();
        QTest::keyClick(estagios, Qt::Key_4); // the whole text was selected on entry
        QCOMPARE(estagios->value(), 4);
        // Enter confirms the count as the button does, then moves focus to the regular choice and
        // disables the confirm button.
        QTest::keyClick(estagios, Qt::Key_Return);
        QTRY_COMPARE(editor->protocolo().NumEstagios, 4);
        QCOMPARE(QApplication::focusWidget(), get<QRadioButton>("cpRegulares"));
        QVERIFY(!button("btConfirmarNumEstagios")->isEnabled());
    }

    // Stage 1 is applied with 1 kgf, an increment of 1 and 60 s. Stage 2 is then made irregular
    // with 7 kgf and 90 s.
    void stageKindAsksBeforeDeriving()
    {
        editor->OpenNew();
        setStages(3);
        applyStage(60, "1", "1", 60);
        get<QRadioButton>("cpIrregulares")->click();
        button("btProximo")->click();
        applyStage(90, "7", "1", 60);
        f->messages.answerNext(ui::MessageButton::No);
        get<QRadioButton>("cpRegulares")->click();
        QCOMPARE(f->messages.takeText(),
                 QStringLiteral("Tornar os Estágios Regulares com base no Estágio 1?"));
        QCOMPARE(editor->protocolo().TipoEstagio, QChar(u'I'));
        QVERIFY(get<QRadioButton>("cpIrregulares")->isChecked());
        // Even after No, the editor is on stage 1.
        QCOMPARE(editor->currentStage(), 1);
        f->messages.answerNext(ui::MessageButton::Yes);
        get<QRadioButton>("cpRegulares")->click();
        QCOMPARE(editor->protocolo().TipoEstagio, QChar(u'R'));
        // Yes rebuilds the stages from stage 1: stage 2 becomes 1 + 1 = 2,0 kgf and 60 s,
        // replacing the 7 kgf and 90 s typed before.
        QCOMPARE(editor->protocolo().Estagios[2].CargaKgfm, 2.0);
        QCOMPARE(editor->protocolo().Estagios[2].Duracao, 60);
    }

    // The stored treadmill protocol has two stages, of 8 and 10 km/h.
    void changeIsDetectedAndCancelled()
    {
        f->addProtocol(Treadmill(1, "ESTEIRA", u'I', {8, 10}));
        QVERIFY(editor->OpenChange(1));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Alterar Protocolo"));
        QCOMPARE(button("btInserir")->text(), QStringLiteral("&Alterar"));
        QVERIFY(button("btInserir")->isEnabled());
        QVERIFY(button("btProximo")->isEnabled());
        line("cpCarga")->setText("9");
        // While the shown stage differs from the stored one, only Apply and Cancel are usable.
        // Next, Insert and the stage count stay locked.
        QVERIFY(button("btAplicar")->isEnabled());
        QVERIFY(!button("btProximo")->isEnabled());
        QVERIFY(!button("btInserir")->isEnabled());
        QVERIFY(!spin("cpNumEstagios")->isEnabled());
        // The comparison uses the shown values, so typing the stored value back clears the change
        // without Apply.
        line("cpCarga")->setText("8,00"); // back to the stored value
        QVERIFY(editor->stageUnchanged());
        QVERIFY(button("btInserir")->isEnabled());
        line("cpCarga")->setText("9");
        f->messages.answerNext(ui::MessageButton::Yes);
        // Answering Yes to cancel restores the stored values into the fields.
        button("btCancel")->click();
        QCOMPARE(f->messages.takeText(), QStringLiteral("Cancelar Alterações no Estágio?"));
        QCOMPARE(line("cpCarga")->text(), QStringLiteral("8,00"));
        QVERIFY(editor->stageUnchanged());
    }

    // Changing the ergometer switches the unit to kgfm and leaves the stage not applied, so Insert
    // stays disabled until Apply is pressed.
    void anotherErgometerMustBeApplied()
    {
        f->addProtocol(Treadmill(1, "ESTEIRA", u'R', {8}));
        QVERIFY(editor->OpenChange(1));
        combo("cpTipoErgometro")->setCurrentText(QStringLiteral("Ciclo"));
        QCOMPARE(editor->protocolo().UnidCarga, UnidKgfm);
        QVERIFY(!editor->stageUnchanged());
        QVERIFY(!button("btInserir")->isEnabled());
        QVERIFY(!spin("cpRPM")->isHidden());
        QVERIFY(line("cpInclinacao")->isHidden());
    }

    // The names are compared without regard to case: "primeiro" collides with "PRIMEIRO" in
    // protocol 1. Keeping the name of the protocol being changed is allowed.
    void nameMustBeUnique()
    {
        f->addProtocol(Treadmill(1, "PRIMEIRO", u'R', {8}));
        f->addProtocol(Treadmill(2, "SEGUNDO", u'R', {9}));
        QVERIFY(editor->OpenChange(2));
        line("cpNome")->setText(QStringLiteral("primeiro"));
        button("btInserir")->click();
        QCOMPARE(
            f->messages.takeText(),
            QStringLiteral("Já existe um Protocolo com este nome!\rO nome do Protocolo deve ser único. Tente "
                           "outro nome."));
        QCOMPARE(lastCaption(), QStringLiteral("Erro"));
        QVERIFY(editor->result() != QDialog::Accepted);
        line("cpNome")->setText(QStringLiteral("SEGUNDO"));
        button("btInserir")->click();
        QCOMPARE(editor->result(), int(QDialog::Accepted));
    }

    // A name of spaces only counts as no name, so Insert stays disabled even after a stage has
    // been applied.
    void nameMustBeGiven()
    {
        editor->OpenNew();
        applyStage(60, "1", "0", 60);
        line("cpNome")->setText(QStringLiteral("  "));
        QVERIFY(!button("btInserir")->isEnabled());
    }

    // A cycle protocol in watts whose stage asks for watts at 0 rpm is not stored: the stage is
    // shown so that it can be given a cadence.
    void wattsAtZeroCadenceAreRefused()
    {
        f->addProtocol(Treadmill(1, "MISTO", u'I', {8, 10}));
        QVERIFY(editor->OpenChange(1));
        combo("cpTipoErgometro")->setCurrentText(QStringLiteral("Ciclo"));
        combo("cpUnidCarga")->setCurrentText(QStringLiteral("watts"));
        // Only stage 1 is applied at 60 rpm. Stage 2 keeps the treadmill's 10, now read as watts,
        // with the treadmill's cadence of 0.
        applyStage(60, "100", "0", 60);
        QVERIFY(button("btInserir")->isEnabled());
        button("btInserir")->click();
        QCOMPARE(f->messages.takeText(), EstagioIncorretoText);
        // The editor moves to the stage that cannot be converted, and the stored row still says
        // treadmill.
        QCOMPARE(editor->currentStage(), 2);
        QVERIFY(editor->result() != QDialog::Accepted);
        QCOMPARE(f->dm->qProtocolos()->value(0, "TipoErgometro").toString(), QStringLiteral("E"));
        spin("cpRPM")->setValue(70);
        button("btAplicar")->click();
        button("btInserir")->click();
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        // Stage 2 is stored as 10 W at 70 rpm, that is 10 / 0,98 / 70 kgf.
        QVERIFY(std::abs(storedStage(1, 2).CargaKgfm - 10 / 0.98 / 70) < 1e-12);
    }
};

// QTEST_MAIN creates the application object that the dialog's widgets need.
QTEST_MAIN(TestProtocolEditor)
#include "test_protocoleditor.moc"
