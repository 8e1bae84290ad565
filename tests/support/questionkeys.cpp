#include "questionkeys.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

EnterOnQuestion PressEnterOnQuestion(const std::function<void()>& ask)
{
    EnterOnQuestion seen;
    // The question is modal: it is answered from inside its own event loop. The timer goes with
    // this call, so nothing answers a later question.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.question = box->text();
        seen.defaultNo = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(0);
    ask();
    return seen;
}
