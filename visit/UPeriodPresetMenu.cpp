/*
 * Fills a popup menu with one action per period and opens it on a right click in either date edit.
 * Each action carries its place in the name list as a number; the click slot reads that number
 * back from the action that sent the signal, has it turned into a range and writes the two dates
 * into the edits.
 */
#include "UPeriodPresetMenu.h"

#include "UjzqFunPack.h"

#include <QDateEdit>

TPeriodPresetMenu::TPeriodPresetMenu(QDateEdit *from, QDateEdit *to, QWidget *parent)
    : QMenu(parent), m_from(from), m_to(to)
{
    setObjectName(QStringLiteral("PopupMenu_ShiJianDuanXuanZe"));
    QAction *title = addAction(QStringLiteral("快捷选择一个时间段"));
    title->setEnabled(false);
    addSeparator();
    // The place in this list is the code handed to GetDateTimeRange(), so inserting a name shifts
    // the codes after it: "本周" is 3, "上年" is 10.
    const QStringList names{QStringLiteral("今日"), QStringLiteral("昨日"), QStringLiteral("前日"),
                            QStringLiteral("本周"), QStringLiteral("上周"), QStringLiteral("本月"),
                            QStringLiteral("上月"), QStringLiteral("本季度"), QStringLiteral("上季度"),
                            QStringLiteral("本年"), QStringLiteral("上年")};
    for (int tag = 0; tag < names.size(); ++tag) {
        QAction *a = addAction(names[tag]);
        a->setObjectName(QStringLiteral("MenuItem_ShiJianDuan_%1").arg(tag));
        a->setData(tag);
        connect(a, &QAction::triggered, this, &TPeriodPresetMenu::OnShiJianDuanXuanZeMenuItemClick);
    }
    for (QDateEdit *edit : {from, to}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &at) { popup(edit->mapToGlobal(at)); });
    }
}

QAction *TPeriodPresetMenu::Preset(int tag) const
{
    return findChild<QAction *>(QStringLiteral("MenuItem_ShiJianDuan_%1").arg(tag));
}

void TPeriodPresetMenu::OnShiJianDuanXuanZeMenuItemClick()
{
    // Called directly rather than by a signal, the slot finds no sending action and leaves both
    // dates alone.
    auto *a = qobject_cast<QAction *>(sender());
    if (!a)
        return;
    QDateTime begin, end;
    TjzqFunPack::GetDateTimeRange(a->data().toInt(), begin, end, false);
    m_from->setDate(begin.date());
    m_to->setDate(end.date());
}
