/*
 * Tests the ui input helpers on real widgets: the number and upper-case fields, Enter moving the
 * focus, the mouse wheel stepping a list, and the message functions as seen through a
 * MessageRecorder.
 */
#include "support/messagerecorder.h"
#include "support/stricttest.h"
#include "ui/inputfilters.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestInputFilters : public StrictTest
{
    Q_OBJECT

private Q_SLOTS:
    void numberFieldTakesDigitsAndComma_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and comma") << "12,5"
                                          << "12,5";
        // Only digits and the comma pass; a letter, a point or a minus is dropped where it is
        // typed, and the rest is kept.
        QTest::newRow("letter refused") << "1a2"
                                        << "12";
        QTest::newRow("point refused") << "1.5"
                                       << "15";
        QTest::newRow("minus refused") << "-3"
                                       << "3";
    }
    void numberFieldTakesDigitsAndComma()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit field;
        ui::MakeNumberField(&field);
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), shown);
        // Backspace must still remove the last accepted character, so "12,5" becomes "12,".
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), shown.chopped(1));
    }

    void upperCaseFieldTurnsInputUpper()
    {
        QLineEdit field;
        ui::MakeUpperCase(&field);
        QTest::keyClicks(&field, "jose ");
        // Text arriving all at once, accents included, must also turn upper: "ç" and "ã" become
        // "Ç" and "Ã".
        field.insert(QStringLiteral("conceição")); // as a paste does
        QCOMPARE(field.text(), QStringLiteral("JOSE CONCEIÇÃO"));
    }

    void enterMovesToNextControlButNotOnButtons()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        ui::InstallEnterMovesOn(&dialog);
        dialog.show();
        // Keys reach the focus only in an active window, so the test waits for activation before
        // pressing them.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), second);
        // The keypad Enter must move the focus just as Return does.
        QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        // Once the focus is on the button, Space must still click it exactly once, so the filter
        // leaves the button's own keys alone.
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
    }

    void wheelMovesTheFocusedListLikeArrowKeys()
    {
        QListWidget list;
        list.addItems({"a", "b", "c"});
        list.setCurrentRow(0);
        ui::WheelToArrowKeys filter;
        // The filter is installed on the whole application, so it is removed at the end to keep it
        // away from later test functions.
        qApp->installEventFilter(&filter);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.setFocus();
        // The wheel event goes to the viewport, where a real wheel over the list arrives.
        const QPoint at = list.viewport()->rect().center();
        // A delta of −120 is one notch towards the user; it must act like the down arrow and move
        // from row 0 to row 1.
        QWheelEvent towardsUser(at, list.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton,
                                Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &towardsUser);
        QCOMPARE(list.currentRow(), 1);
        // +120, one notch away from the user, acts like the up arrow and returns to row 0.
        QWheelEvent away(at, list.viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &away);
        QCOMPARE(list.currentRow(), 0);
        qApp->removeEventFilter(&filter);
    }

    void messagesCarryCaptionIconAndAnswer()
    {
        MessageRecorder recorder;
        recorder.expect(QStringLiteral("Falhou!"));
        ui::ShowError(QStringLiteral("Falhou!"));
        QCOMPARE(recorder.messages().last().caption, QStringLiteral("Erro"));
        QCOMPARE(recorder.messages().last().icon, ui::MessageIcon::Error);
        // answerNext sets the button the recorder gives for the next question, so AskYesNo returns
        // false for No and true for Yes.
        recorder.answerNext(ui::MessageButton::No);
        QVERIFY(!ui::AskYesNo(QStringLiteral("Continuar?")));
        QCOMPARE(recorder.messages().last().caption, QStringLiteral("Atenção"));
        recorder.answerNext(ui::MessageButton::Yes);
        QVERIFY(ui::AskYesNo(QStringLiteral("De novo?")));
    }
};

QTEST_MAIN(TestInputFilters)
#include "test_inputfilters.moc"
