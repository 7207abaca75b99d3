// Templates and earlier orders in the order-writing frame: the diagnosis
// from today's record, a preset or an ICD code; advice presets; the rows of
// an earlier or a collected order; proven prescriptions and common items.
#include "UFrame_YiZhuShuXie.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UOrderSheetStore.h"
#include "UOrderSheetWidgets.h"
#include "UPickMenus.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

// Text and ICD code go in together: the code lives in the edit's tag string, so changing one
// without the other would leave a diagnosis paired with a foreign code. With no diagnosis in
// today's record both stay untouched.
void TFrame_YiZhuShuXie::MenuItem1Click()
{
    const std::optional<TRecordDiagnosis> today =
        MyDataModule->ReadTodayRecordDiagnosis(m_CurrentPatientData.aac001.toLongLong());
    if (!today)
        return;
    Edit_LinChuangZhenDuan->setText(today->MENZHENZHENDUAN);
    SetTagString(Edit_LinChuangZhenDuan, today->ICDBIANMA);
}

// Same pairing of text and tag as in MenuItem1Click, but from the ICD picker. A cancelled pick
// returns nothing and leaves the diagnosis standing.
void TFrame_YiZhuShuXie::MenuItem9Click()
{
    const std::optional<TIcdChoice> code = TPick::IcdCode(m_pUSD);
    if (!code)
        return;
    Edit_LinChuangZhenDuan->setText(code->MINGCHENG);
    SetTagString(Edit_LinChuangZhenDuan, code->ICD10BIANMA);
}

namespace {

// The presets of a subject for the operator (his own and the shared ones),
// read when the menu is built.
TMenuDataSource presetsOf(TmyUserSecurityData *usd, const QString &kemu)
{
    // The user number is taken now and captured by value, as is kemu, so the returned function
    // depends on neither usd nor the caller's string when a menu runs it later. Without an
    // operator the number is -1.
    const int usersn = usd ? usd->UserSN : -1;
    return [usersn, kemu] { return MyDataModule->ReadRecordPresetsForMenu(usersn, kemu); };
}

} // namespace

void TFrame_YiZhuShuXie::loadUsagePresets()
{
    // Pairs each preset subject with the list it fills; a new usage list needs just one more line
    // here. The strings are held by reference, so an entry must name a constant that outlives the
    // loop.
    const struct {
        const QString &kemu;
        TComboEdit *list;
    } subjects[] = {{_dbFieldValue_BingLiYuShe_KeMu_DanYaoYongFa, ComboEdit_DanYaoYongFa},
                    {_dbFieldValue_BingLiYuShe_KeMu_ZuYaoYongFa, ComboEdit_ZuYaoYongFa},
                    {_dbFieldValue_BingLiYuShe_KeMu_CaoYaoYongFa, ComboEdit_CaoYaoYongFa},
                    {_dbFieldValue_BingLiYuShe_KeMu_ZhenLiaoDanYongFa, ComboEdit_ZhenLiaoYongFa}};
    for (const auto &subject : subjects) {
        // The second pair of parentheses runs the data source at once: a combo list needs its rows
        // now, while a menu takes the function itself.
        const TQueryRows presets = presetsOf(m_pUSD, subject.kemu)();
        QStringList items;
        for (int r = 0; r < presets.Rows.size(); ++r)
            items << presets.Value(r, QStringLiteral("NEIRONG")).toString().trimmed();
        subject.list->SetItems(items);
    }
}

void TFrame_YiZhuShuXie::DropDownEditButton1Click()
{
    const QString title = m_CurrentPatientData.aac003.toString();
    // Both submenus are emptied before they are filled again, otherwise a second click would list
    // the presets twice.
    TPickMenus::ClearMenu(MenuItem_XYLinChuangZhenDuan);
    TPickMenus::ClearMenu(MenuItem_ZYLinChuangZhenDuan);
    // One handler serves both submenus, since a preset from either ends up in the same diagnosis
    // edit.
    const TMenuItemEvent take = [this](QAction *item) { OnLinChuangZhenDuanYuSheMenuItemClick(item); };
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(PopupMenu_LinChuangZhenDuan, MenuItem_XYLinChuangZhenDuan,
                                                  presetsOf(m_pUSD, _dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan), take,
                                                  _dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan, title);
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(PopupMenu_LinChuangZhenDuan, MenuItem_ZYLinChuangZhenDuan,
                                                  presetsOf(m_pUSD, _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan),
                                                  take, _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan, title);
    // popup() returns at once; the choice arrives later through the handler, so nothing after this
    // line may count on it.
    PopupMenu_LinChuangZhenDuan->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Edit_LinChuangZhenDuan).toPoint());
}

void TFrame_YiZhuShuXie::Button_YongYaoYiZhu_KuaiXuanClick()
{
    TPickMenus::ClearMenu(PupupMenu_YongYaoYiZhu_KuaiXuan);
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        PupupMenu_YongYaoYiZhu_KuaiXuan, nullptr, presetsOf(m_pUSD, _dbFieldValue_BingLiYuShe_KeMu_YongYaoYiZhu),
        [this](QAction *item) { OnYongYaoYiZhuKuaiXuanMenuItemClick(item); }, _dbFieldValue_BingLiYuShe_KeMu_YongYaoYiZhu,
        m_CurrentPatientData.aac003.toString());
    PupupMenu_YongYaoYiZhu_KuaiXuan->popup(
        TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_YongYaoYiZhu_KuaiXuan).toPoint());
}

void TFrame_YiZhuShuXie::Button_DiaoYanFangClick()
{
    // Copied out of m_pUSD so that the lambda below holds a plain number and not the pointer.
    const int usersn = m_pUSD ? m_pUSD->UserSN : -1;
    const TMenuDataSource commonItems = [usersn] {
        TQueryRows rows;
        // The menu builder finds its columns by name, so the typed rows are turned into a table
        // here. The values appended below must keep the order of these names, and the same names
        // are passed to CreatePopupMenuByABCOrder.
        rows.Fields = QStringList{QStringLiteral("LIUSHUISN"), QStringLiteral("YIZHUFENLEI"), QStringLiteral("ZIDINGFENLEI"),
                                  QStringLiteral("XIANSHIMC")};
        for (const TCommonItemMenuRow &r : MyDataModule->ReadCommonItemMenu(usersn))
            rows.Rows.append({r.LIUSHUISN, r.YIZHUFENLEI, r.ZIDINGFENLEI, r.XIANSHIMC});
        return rows;
    };
    TPickMenus::ClearMenu(MenuItem_ChangYongYiZhu);
    TPickMenus::CreatePopupMenuByABCOrder(
        PopupMenu_YanFangChangYongYiZhu, MenuItem_ChangYongYiZhu, commonItems,
        [this](QAction *item) { OnChangYongYiZhuMenuItemClick(item); }, {},
        (m_pUSD ? m_pUSD->UserName : QString()) + QStringLiteral("-") + _ucsvYanFangChangYongYao_KuaiJieCaiDan_BiaoTi,
        QString(), QString(), QStringLiteral("LIUSHUISN"), QStringLiteral("YIZHUFENLEI"), QStringLiteral("ZIDINGFENLEI"),
        QString(), QStringLiteral("XIANSHIMC"), -1, true);
    PopupMenu_YanFangChangYongYiZhu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_DiaoYanFang).toPoint());
}

void TFrame_YiZhuShuXie::MenuItem10Click()
{
    // Differs from MenuItem14Click in the source alone: here the rows come with the latest prices,
    // there with the recorded ones. A cancelled pick leaves the sheet as it is.
    if (const std::optional<TOrderChoice> order = TPick::Order(m_pUSD, -1, false))
        ReplaceRowsFrom(TOrderSheetSource::EarlierOrderLatestPrice, order->YIZHUJILUSN);
}

void TFrame_YiZhuShuXie::MenuItem14Click()
{
    if (const std::optional<TOrderChoice> order = TPick::Order(m_pUSD, -1, false))
        ReplaceRowsFrom(TOrderSheetSource::EarlierOrderRecordedPrice, order->YIZHUJILUSN);
}

void TFrame_YiZhuShuXie::MenuItem13Click()
{
    if (const std::optional<TCollectedOrderChoice> collected = TPick::CollectedOrder(m_pUSD))
        ReplaceRowsFrom(TOrderSheetSource::CollectedOrder, collected->YIZHUJILUSN);
}

void TFrame_YiZhuShuXie::MenuItem_JianSuoYanFangClick()
{
    // Unlike the three order picks, a prescription is added to the rows on the sheet and does not
    // replace them.
    if (const std::optional<TProvenPrescriptionChoice> prescription = TPick::ProvenPrescription(m_pUSD))
        ApplyChangYongYiZhu(prescription->LIUSHUISN);
}

void TFrame_YiZhuShuXie::OnLinChuangZhenDuanYuSheMenuItemClick(QAction *item)
{
    if (!item)
        return;
    Edit_LinChuangZhenDuan->setText(item->text());
    // A preset diagnosis carries no ICD code: a code chosen before no longer
    // belongs to the text.
    SetTagString(Edit_LinChuangZhenDuan, QString());
}

void TFrame_YiZhuShuXie::OnYongYaoYiZhuKuaiXuanMenuItemClick(QAction *item)
{
    // The choice is added behind the text already there: "A" followed by "B" gives "A  B". An
    // empty memo therefore starts with the two spaces. setPlainText also resets the memo's undo
    // history.
    if (item)
        Memo_YongYaoYiZhu->setPlainText(Memo_YongYaoYiZhu->toPlainText() + QStringLiteral("  ") + item->text());
}

void TFrame_YiZhuShuXie::ReplaceRowsFrom(TOrderSheetSource source, qint64 id)
{
    // Every row of the sheet goes; the header stays as it is.
    m_model.Clear();
    LoadOrderSheet(*MyDataModule, m_model, source, id);
    // The widgets must be rebuilt before the scan below, because the scan carries what they show
    // back into the model; the old widgets would still describe the rows just cleared.
    BuildRectangleFromMemTable();
    Label_JieGuo->setText(ScanRectangleDataToMemTable());
}

void TFrame_YiZhuShuXie::ApplyChangYongYiZhu(qint64 liushuisn)
{
    // What was typed since the last rebuild survives it.
    ScanRectangleDataToMemTable();
    // Read before the model is touched, so a template without lines ends here with the rows and
    // the widgets unchanged.
    const QVector<TOrderTemplateLine> lines = MyDataModule->ReadOrderTemplateLines(liushuisn);
    if (lines.isEmpty())
        return;
    // The combo box asks for a new group at any index but 0. ApplyTemplate ignores that wish for
    // the kinds that keep a single group. The result is the line id of the last row added.
    const qint64 last = m_model.ApplyTemplate(
        lines, [](qint64 mlsn) { return MyDataModule->SanDaMulu_TeJiaHuoQuJinE(mlsn); },
        ComboBox_ZuYao_ZhenLiao->currentIndex() != 0);
    BuildRectangleFromMemTable();
    // The row to highlight has a widget only after the rebuild above.
    HighLightYiZhuMingXiRectangle(last);
    Label_JieGuo->setText(ScanRectangleDataToMemTable());
    VertScrollBox1->verticalScrollBar()->setValue(VertScrollBox1->verticalScrollBar()->maximum());
}

void TFrame_YiZhuShuXie::OnChangYongYiZhuMenuItemClick(QAction *item)
{
    // The menu item's data carries the template number, the LIUSHUISN column named when the menu
    // was built.
    if (item)
        ApplyChangYongYiZhu(item->data().toLongLong());
}
