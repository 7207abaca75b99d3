#pragma once
// Controls the stock keeper's windows share: the popup that hangs under a
// control of its window, the export column chooser in its popup, the
// read-only list grid, and the mark of an offending input.

#include "UExportPopup.h"

#include <QFrame>
#include <QPointer>
#include <QVector>

class QPushButton;
class QTableView;
class TFrame_ShuJuDaoChu;
class TLinkGridToDataSource;
class TmyUserSecurityData;

// A popup inside its window: placed under (or, without room, above) an
// anchor control, above the window's other controls; a click anywhere but on
// the popup or its anchor closes it. It never takes the keyboard, so the
// anchor keeps the typing.
class TAnchoredPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TAnchoredPopup(QWidget *parent);
    ~TAnchoredPopup() override;

    void ShowAt(QWidget *anchor, const QSize &size);
    void Close();
    bool IsShown() const { return isVisible(); }

private:
    void clicked(QObject *target);
    QPointer<QWidget> m_anchor;
    QObject *m_watcher = nullptr;
};

// A read-only grid of whole rows, one selected at a time, with alternating
// row colours and rows of one height.
void SetUpListView(QTableView *grid);

// Marks an input the operator must correct: the balloon with the message
// beside it and a gold glow for 6 seconds.
void MarkInput(QWidget *window, QWidget *input, const QString &msg);
