// Price adjustment of the order-writing frame: one row's price, the
// percentage bar, the discounted total, the list prices again and the
// member price. Only the executed price changes; special-price rows never.
#include "UFrame_YiZhuShuXie.h"

#include "UGloResourceString.h"
#include "UOrderSheetWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <cmath>
#include <optional>

namespace {

// A decimal the input box answered, as money; nothing for no number.
std::optional<Money> enteredAmount(const QVariant &value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value can convert and still be infinite or not a number, so both tests come before the
    // conversion to Money.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    try {
        // An amount that fromDouble rejects by throwing ends as no value too, so callers have one
        // failure to test for.
        return Money::fromDouble(d);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void TFrame_YiZhuShuXie::OnTiaoJiaMingXiJiLuClick()
{
    if (m_model.IsEmpty())
        return;
    if (!requireRight(_TQuanXian_Rec::YiZhuShuXieShiTiaoJia))
        return;
    qint64 lineId = -1;
    const TOrderSheetRow *row = senderRow(lineId, true);
    if (!row)
        return;
    // The name is copied, and after the input box closes only it and lineId are used, not the
    // pointer into the model's rows.
    const QString name = row->MC.trimmed();
    if (row->SHIFOUTEJIA) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvTeJiaGuanHu_JinZhiZheKouTiXing, {name}));
        return;
    }
    // The input boxes here and in the catalogue entry share jzqUParam, so what an earlier one left
    // is cleared first.
    jzqUParam->EmptyValue();
    jzqUParam->val1 = row->DANJIA_K1.toDouble();
    if (TjzqFunPack::DoInputBox(eIT_Float, row->DANJIA_K1.toDouble(), QVariant(),
                                FormatText(_ucsvYiZhuShuXie_TiaoJia_DanGeShuRu, {name}), jzqUParam)
        != mrOk)
        return;
    const std::optional<Money> price = enteredAmount(jzqUParam->val1);
    // No number and any result but Done give the same message, and the sheet is not redrawn.
    if (!price || m_model.SetRowPrice(lineId, *price) != TSheetChange::Done) {
        TjzqFunPack::MessageBox_Error(_ucsvYiZhuShuXie_TiaoJia_DanGeShuRuCuoWu);
        return;
    }
    showSummary();
    rebuildKeepingScroll();
    // The rebuild draws the rows again, so the outline is set afterwards, by line id.
    HighLightYiZhuMingXiRectangle(lineId);
}

void TFrame_YiZhuShuXie::TrackBar_PiLiangKouBiLiTracking()
{
    // The right is tested without a message, unlike in the menu items: one drag can report many
    // values, and a refusal box would come up for each.
    if (!priceRight(_TQuanXian_Rec::YiZhuShuXieShiTiaoJia) || m_IfBrowseMode || m_model.IsEmpty())
        return;
    const int percent = TrackBar_PiLiangKouBiLi->value();
    // Only the caption and the summary line follow the bar; the rows are not rebuilt while it
    // moves.
    m_model.ApplyPercentage(percent);
    Label_PiLiangZheKouBiLi->setText(_ucsvHuaJiaShouFei_TiaoJia_Trackbar_TiShi + QString::number(percent)
                                     + QLatin1Char('%'));
    showSummary();
}

void TFrame_YiZhuShuXie::MenuItem_TiaoJia_ShuRuZongJinEClick()
{
    if (!requireRight(_TQuanXian_Rec::YiZhuShuXieShiTiaoJia))
        return;
    if (m_IfBrowseMode || m_model.IsEmpty())
        return;
    // Taken before the box opens: the same figures give the total it offers and the special-price
    // total named in the refusal below.
    const TDiscountBase base = m_model.DiscountBase();
    // With nothing to share the rest among there is no total to ask for.
    if (base.listTotal <= Money()) {
        TjzqFunPack::MessageBox_Error(_ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu3);
        return;
    }
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Float, base.Offer().toDouble(), QVariant(), _ucsvYiZhuShuXie_TiaoJia_ShuRuZongJinE,
                                jzqUParam)
        != mrOk)
        return;
    const std::optional<Money> total = enteredAmount(jzqUParam->val1);
    // An entry that is no number is treated as NotPositive, so it reaches the default branch and
    // its message.
    switch (total ? m_model.ApplyDiscountedTotal(*total) : TSheetChange::NotPositive) {
    case TSheetChange::Done:
        break;
    case TSheetChange::BelowSpecialTotal:
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu2, {base.specialTotal.toDouble()}));
        return;
    case TSheetChange::NothingToDiscount:
        TjzqFunPack::MessageBox_Error(_ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu3);
        return;
    default:
        TjzqFunPack::MessageBox_Error(_ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu1);
        return;
    }
    showSummary();
    rebuildKeepingScroll();
}

void TFrame_YiZhuShuXie::MenuItem_HuiFuYuanJiaClick()
{
    // Either right is enough. The first is tested quietly, so the refusal appears only when both
    // are missing.
    if (!priceRight(_TQuanXian_Rec::YiZhuShuXieShiHuiYuanJia) && !requireRight(_TQuanXian_Rec::YiZhuShuXieShiTiaoJia))
        return;
    if (m_IfBrowseMode || m_model.IsEmpty())
        return;
    m_model.RestoreListPrices();
    showSummary();
    rebuildKeepingScroll();
}

void TFrame_YiZhuShuXie::MenuItem_TiaoJia_ZhiXingHuiYuanJiaClick()
{
    if (!requireRight(_TQuanXian_Rec::YiZhuShuXieShiHuiYuanJia))
        return;
    // A patient with the non-member type gets no message; the prices simply stay as they are.
    if (m_HuiYuanLeiXingHao == _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan || m_IfBrowseMode || m_model.IsEmpty())
        return;
    // The amount travels in the action's data. If no Money is stored there, value() answers a
    // default-constructed one.
    m_model.ApplyMemberPrice(MenuItem_TiaoJia_ZhiXingHuiYuanJia->data().value<Money>());
    showSummary();
    rebuildKeepingScroll();
}

void TFrame_YiZhuShuXie::Button_HeJiaClick()
{
    // The menu's operations work on what is typed into the sheet now.
    showSummary();
    VertScrollBox1->verticalScrollBar()->setValue(0);
    // popup() returns at once; the chosen item's slot runs later, from the event loop.
    PopupMenu_JiaGeTiaoZheng->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_HeJia).toPoint());
}
