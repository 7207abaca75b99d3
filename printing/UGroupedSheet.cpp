/*
 * Turns the lines of an order into the content of a grouped sheet, without touching a window. It
 * picks and sorts the lines, makes the data and wording of group nodes and item lines, and joins
 * the ticked groups into the texts and total of one print. The three traits objects steer all
 * this, so the sheets differ by data and not by separate code. The dialog sorts first, builds its
 * tree from the result, and comes back to ComposeGroupedSheet when it prints.
 */
#include "UGroupedSheet.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

#include <algorithm>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Both values go in through one arg() call, so a percent sign and digit inside an item name are
// not taken for a placeholder.
const QString kLineText = QStringLiteral("%1(%2)  ");

} // namespace

const TGroupedSheetTraits &TGroupedSheetTraits::ShuYeDan()
{
    // The values match the struct's fields by position, and several neighbours are bools, so two
    // swapped ones would still compile. The object is built at the first call and shared from then
    // on.
    static const TGroupedSheetTraits traits{
        QStringLiteral("输液单打印"),
        {_dbFieldValue_YiZhuMingXiFenLei_ZuYao},
        false,
        true,
        _ucsvShuYeDanDaYin_FenZuMingCheng,
        true,
        true,
        false,
        QStringLiteral("当前医嘱包含的组药内容:(可只勾选需要打印的分组,双击调整顺序)"),
        false,
        980};
    return traits;
}

const TGroupedSheetTraits &TGroupedSheetTraits::ZhiLiaoDan()
{
    static const TGroupedSheetTraits traits{
        QStringLiteral("治疗单打印"),
        {_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao},
        false,
        false,
        _ucsvZhiLiaoDanDaYin_FenZuMingCheng,
        true,
        true,
        true,
        QStringLiteral("当前医嘱包含的诊疗内容:(可只勾选需要打印的分组,双击调整顺序)"),
        false,
        980};
    return traits;
}

const TGroupedSheetTraits &TGroupedSheetTraits::JianChaJianYanShenQingDan()
{
    static const TGroupedSheetTraits traits{
        QStringLiteral("检查检验申请单打印"),
        {_dbFieldValue_YiZhuMingXiFenLei_JianCha, _dbFieldValue_YiZhuMingXiFenLei_JianYan},
        true,
        false,
        _ucsvJianChaJianYanDanDaYin_FenZuMingCheng,
        false,
        false,
        true,
        QStringLiteral("当前医嘱包含的检查检验:(可只勾选需要打印的分组,双击调整顺序)"),
        true,
        988};
    return traits;
}

QVector<_YiZhuMingXiRec> GroupedSheetLines(const TGroupedSheetTraits &traits, const QVector<_YiZhuMingXiRec> &lines)
{
    QVector<_YiZhuMingXiRec> listed;
    for (const _YiZhuMingXiRec &l : lines)
        if (traits.Kinds.contains(TrimRightBlanks(l.FENLEI)))
            listed.append(l);
    // The group number is compared before the place within the group, because the dialog opens a
    // new node whenever that number changes from one line to the next. Lines equal in every key
    // keep their incoming order.
    std::stable_sort(listed.begin(), listed.end(), [&traits](const _YiZhuMingXiRec &a, const _YiZhuMingXiRec &b) {
        if (traits.SortByKindFirst && a.FENLEI != b.FENLEI)
            return a.FENLEI < b.FENLEI;
        if (a.FENZUDADANHAO != b.FENZUDADANHAO)
            return a.FENZUDADANHAO < b.FENZUDADANHAO;
        return a.ZUNEIPAIXUHAO < b.ZUNEIPAIXUHAO;
    });
    return listed;
}

_TTreeItemNodeData GroupNodeData(const _YiZhuMingXiRec &first, qint64 yizhujilusn, int printNumber)
{
    _TTreeItemNodeData d;
    d.IsFenZuNode = true;
    d.FenZuDaYinShunXuHao = printNumber;
    d.YIZHUJILUSN = yizhujilusn;
    d.FENLEI = TrimBlanks(first.FENLEI);
    d.PINDU = first.PINDU;
    d.TIANSHU = first.TIANSHU;
    d.YONGFA = first.YONGFA;
    d.FENZUDADANHAO = first.FENZUDADANHAO;
    return d;
}

// The amount is the price times dose, frequency and days: a dose of 2, 3 times a day for 5 days,
// is charged as 30 units. The product starts from a qint64, so it is worked out in 64 bits.
_TTreeItemNodeData LineNodeData(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &line, qint64 yizhujilusn)
{
    _TTreeItemNodeData d;
    d.YIZHUJILUSN = yizhujilusn;
    d.MINGXIJILUSN = line.MINGXIJILUSN;
    d.MLSN = line.MLSN;
    d.MC = TrimBlanks(line.MC);
    d.GG = TrimBlanks(line.GG);
    d.DW = TrimBlanks(line.DW);
    d.FENLEI = TrimBlanks(line.FENLEI);
    d.YONGLIANG = line.YONGLIANG;
    d.PINDU = line.PINDU;
    d.TIANSHU = line.TIANSHU;
    d.LINCHUANGYONGLIANG = TrimBlanks(line.LINCHUANGYONGLIANG);
    d.YONGFA = line.YONGFA;
    d.FENZUDADANHAO = line.FENZUDADANHAO;
    d.ZUNEIPAIXUHAO = line.ZUNEIPAIXUHAO;
    d.SHIFOUZIBEI = line.SHIFOUZIBEI;
    d.CAOYAOPAOZHI = TrimBlanks(line.CAOYAOPAOZHI);
    // What the patient brings himself is not charged on the sheet.
    if (traits.HasAmounts && !line.SHIFOUZIBEI)
        d._XiangMuJinE = line.DANJIA_K2 * (qint64(line.YONGLIANG) * line.PINDU * line.TIANSHU);
    return d;
}

int GroupNodeCount(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &first)
{
    if (!traits.NodePerFrequency)
        return 1;
    return std::max(first.PINDU, 0);
}

QString GroupTitle(const TGroupedSheetTraits &traits, const _TTreeItemNodeData &group)
{
    // The argument list has to fit the placeholders in TitleFormat, so the flag and the format
    // must be changed together.
    if (traits.TitleHasDays)
        return FormatText(traits.TitleFormat, {group.FenZuDaYinShunXuHao, group.YONGFA, group.TIANSHU});
    return FormatText(traits.TitleFormat, {group.FenZuDaYinShunXuHao, group.YONGFA});
}

// Item A of size 10ml with dose 2 and unit X reads "A(10ml)  2(X)"; where clinical doses are shown
// and the text is 5ml, it reads "A(10ml)  {5ml}".
QString LineText(const TGroupedSheetTraits &traits, const _YiZhuMingXiRec &line)
{
    QString text = kLineText.arg(TrimBlanks(line.MC), TrimBlanks(line.GG));
    const QString clinicalDose = TrimBlanks(line.LINCHUANGYONGLIANG);
    if (traits.ShowsClinicalDose && !clinicalDose.isEmpty())
        text += QLatin1Char('{') + clinicalDose + QLatin1Char('}');
    else
        text += QString::number(line.YONGLIANG) + QLatin1Char('(') + TrimBlanks(line.DW) + QLatin1Char(')');
    if (line.SHIFOUZIBEI)
        text += QLatin1Char('[') + _ucsvT_YiZhu_ZiBei + QLatin1Char(']');
    return text;
}

TGroupedSheetPrint ComposeGroupedSheet(const TGroupedSheetTraits &traits, const QVector<TTickedGroup> &groups)
{
    TGroupedSheetPrint print;
    for (const TTickedGroup &g : groups) {
        QString lines;
        for (const QString &t : g.LineTexts)
            lines += t + kLineBreak;
        lines = TrimBlanks(lines);
        // Lines without a price carry 0, so an infusion sheet adds up to 0 without a special case.
        for (const Money &m : g.LineAmounts)
            print.Amount += m;
        print.Groups.append({lines, g.Node.FenZuDaYinShunXuHao, g.Node.YONGFA, g.Node.TIANSHU});
        print.AllGroups += GroupTitle(traits, g.Node) + kLineBreak + lines + kLineBreak + kLineBreak;
    }
    print.AllGroups = TrimBlanks(print.AllGroups);
    return print;
}
