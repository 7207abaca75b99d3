#pragma once
// Controls the stock keeper's windows share: the popup that hangs under a
// control of its window and the mark of an offending input (the export
// chooser's popup and the list grid's set-up are the query kit's).

#include "UExportPopup.h"
#include "UGridLink.h"

#include <QFrame>
#include <QPointer>
#include <QVector>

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

// Marks an input the operator must correct: the balloon with the message
// beside it and a gold glow, for 6 seconds unless a window's Part says
// otherwise.
void MarkInput(QWidget *window, QWidget *input, const QString &msg, double seconds = 6);
