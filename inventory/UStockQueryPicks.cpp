/*
 * Gives the stock query windows a common item pick, batch field list and page layout. The pick
 * runs the general item picker first and checks the class afterwards, so a refused item has to be
 * taken out of the edit again. On success it clears the class choice, which keeps item and class
 * from both limiting a query.
 */
#include "UStockQueryPicks.h"

#include "U3MLJianSuoFilter.h"
#include "UGloResourceString_Inventory.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList StockClasses()
{
    return ClassesOf(T3MLClassSet::Stock);
}

// Returns false both when nothing was picked and when the item was refused; only a refusal resets
// the edit here. The class list is touched only after the item is accepted, so a failed pick
// leaves the chosen class as it was.
bool PickStockItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit, QComboBox *classList)
{
    const std::optional<TItemChoice> choice = PickItem(owner, usd, edit);
    if (!choice)
        return false;
    // The class is trimmed first, since blanks around the stored value would make the exact
    // comparison fail.
    if (!StockClasses().contains(TrimBlanks(choice->LB_3MDLB))) {
        TjzqFunPack::MessageBox_Error(_ucsvWuPinRuKuMingXiChaXun_XuanZeCuoWu);
        edit->Reset();
        return false;
    }
    if (classList)
        ResetChoiceQuietly(classList);
    return true;
}

// RUKUSHIJIAN is a date-time field with a date-only format, so its time of day is not shown. The
// supplier's name is called GONGHUOSHANG_MC because MC is already the item's name.
QVector<TMemField> StockBatchFields()
{
    return {KeyField(QStringLiteral("RUKUDANJUHAO")),
            IntegerField(QStringLiteral("CAOZUOYUANSN")),
            DateTimeField(QStringLiteral("RUKUSHIJIAN"), QStringLiteral("yyyy-MM-dd")),
            KeyField(QStringLiteral("GONGHUOSHANGSN")),
            TextField(QStringLiteral("RUKUDANLEIXING")),
            KeyField(QStringLiteral("MINGXIJILUSN")),
            KeyField(QStringLiteral("MLSN")),
            TextField(QStringLiteral("MC")),
            TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),
            IntegerField(QStringLiteral("RUKUSHULIANG")),
            IntegerField(QStringLiteral("SHENGYUSHULIANG")),
            PriceField(QStringLiteral("JJ")),
            PriceField(QStringLiteral("SJ")),
            TextField(QStringLiteral("CHANPINPIHAO")),
            DateField(QStringLiteral("SHENGCHANRIQI")),
            DateField(QStringLiteral("YOUXIAORIQI")),
            TextField(QStringLiteral("GONGHUOSHANG_MC")),
            TextField(QStringLiteral("LB_3MDLB")),
            TextField(QStringLiteral("SCDWDZ")),
            TextField(QStringLiteral("JX"))};
}

// The window must not have a layout yet. The main layout takes over conditions, which must not
// belong to another layout.
void LayOutStockView(QWidget *window, const QString &title, QLayout *conditions, const QString &caption,
                     TQueryResult *result, QPushButton *exit)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);
    auto *main = new QVBoxLayout(window);
    main->addWidget(MakeTitleBanner(window, title));
    main->addLayout(conditions);
    main->addWidget(new QLabel(caption, window));
    LayOutResult(main, result);
    main->addLayout(bottom);
}
