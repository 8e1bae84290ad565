#pragma once

#include <QList>
#include <QString>

class QDialog;
class QLayout;
class QPushButton;

// The frame the small dialogs around a test share: the station's background, the heading strip,
// a framed panel holding `body`, and the buttons on the right below it; the dialog keeps its size.
void FrameDialog(QDialog* dialog, const QString& caption, const QString& heading, QLayout* body,
                 const QList<QPushButton*>& buttons);
