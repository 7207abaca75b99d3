#pragma once
// Small builders the order windows share: controls carry their form names as
// objectName, and the read-only lists all select whole rows the same way.

#include "UGloDefinition.h"

#include <QRgb>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A read-only list: one whole row selected at a time, alternate row colours,
// no row numbers, rows 22 pixels high.
QTableView *ListGrid(QWidget *parent, const char *name);

// The big title of a writing window's title bar.
QLabel *TitleBarLabel(QWidget *titleBar, const QString &text);
// A button of a writing window's title bar; Enter stays with the fields.
QPushButton *TitleBarButton(QWidget *parent, const char *name, const QString &text);
// A label of a writing window's patient status bar.
QLabel *StatusBarLabel(QWidget *parent, const char *name, QRgb color = 0xFF202020);
// The patient's key data in a writing window's status bar: the bare values.
void ShowPatientInStatusBar(const TPatientData &pd, QLabel *name, QLabel *sex, QLabel *age, QLabel *address,
                            QLabel *pastIllness, QLabel *allergies);
