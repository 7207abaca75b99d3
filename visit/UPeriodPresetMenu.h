#pragma once
// The period presets of a pair of date edits ("今日" to "上年", tags 0 to
// 10 under the heading "快捷选择一个时间段"): the context menu of both edits.
// A choice puts the period's first and last day into the edits on the
// workstation's clock; the list is not read again.

#include <QMenu>

class QDateEdit;

class TPeriodPresetMenu : public QMenu
{
    Q_OBJECT
public:
    TPeriodPresetMenu(QDateEdit *from, QDateEdit *to, QWidget *parent);

    // The menu item of a period code (0 today ... 10 last year).
    QAction *Preset(int tag) const;

public slots:
    void OnShiJianDuanXuanZeMenuItemClick();

private:
    QDateEdit *m_from;
    QDateEdit *m_to;
};
