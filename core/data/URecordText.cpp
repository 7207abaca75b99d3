/*
 * Builds the text in one pass: head line, doctor line, vital signs line, then one line per
 * section, each piece appended to the same string. The helpers at the top decide which
 * measurements count and how numbers look, while the trimming comes from UTextFormat and the
 * labels from UGloResourceString. Optional items vanish together with their label, but a section
 * keeps its label even when its value is empty. Nothing is read from the database or stored here,
 * so the result depends on the row, the layout flag and the label texts.
 */
#include "URecordText.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kFourBlanks = QStringLiteral("    ");
const QString kTwoBlanks = QStringLiteral("  ");

// QString::number ignores the user's locale, so the decimal mark is a point on every machine;
// 36.55 or 120 never turn into exponent form.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Zero counts as a measurement; only negative values such as the -1 marker are left out.
bool taken(double value)
{
    return value >= 0;
}

} // namespace

QString FormatMenZhenRiZhiText(const TPatientRecordRow &r, bool bListLayout)
{
    QString text = _ucsvMenZhenRiZhi_T_MENZHENLIUSHUIHAO + QString::number(r.MENZHENJILUSN) + kFourBlanks
        + _ucsvMenZhenRiZhi_T_MENZHENLEIXING + TrimBlanks(r.MENZHENLEIXING) + kFourBlanks
        + _ucsvMenZhenRiZhi_T_CHUZHENFUZHEN + TrimBlanks(r.CHUZHENFUZHEN);

    text += kLineBreak + _ucsvMenZhenRiZhi_T_MENZHENYISHI + TrimBlanks(r.SHUXIEZHE);
    if (bListLayout && r.FABINGSHIJIAN.isValid())
        text += kFourBlanks + _ucsvMenZhenRiZhi_T_FABINGSHIJIAN + r.FABINGSHIJIAN.toString(QStringLiteral("yyyy-MM-dd"));
    if (r.MENZHENSHIJIAN.isValid())
        text += kFourBlanks + _ucsvMenZhenRiZhi_T_JIUZHENSHIJIAN
            + r.MENZHENSHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!TrimBlanks(r.ZHILIAOXIAOGUO).isEmpty())
        text += kFourBlanks + _ucsvMenZhenRiZhi_T_ZHILIAOXIAOGUO + TrimBlanks(r.ZHILIAOXIAOGUO);

    // Every item after the first is set off by two blanks, also when the
    // items before it were not taken: the line keeps one shape.
    text += kLineBreak;
    if (taken(r.TIWEN))
        text += _ucsvMenZhenRiZhi_T_TIWEN + fixed(r.TIWEN, 1) + _ucsvMenZhenRiZhi_T_TiWen_DanWei;
    // Either value is enough to open the item. 120 and 80 give "120/80mmHg"; with the first
    // missing, the join has one element and gives "80mmHg" without a slash.
    if (taken(r.XUEYA1) || taken(r.XUEYA2)) {
        QStringList values;
        if (taken(r.XUEYA1))
            values << fixed(r.XUEYA1, 0);
        if (taken(r.XUEYA2))
            values << fixed(r.XUEYA2, 0);
        text += kTwoBlanks + _ucsvMenZhenRiZhi_T_XUEYA + values.join(QLatin1Char('/')) + QStringLiteral("mmHg");
    }
    if (taken(r.XUETANG))
        text += kTwoBlanks + _ucsvMenZhenRiZhi_T_XUETANG + fixed(r.XUETANG, bListLayout ? 2 : 1) + QStringLiteral("mmol/L");
    if (taken(r.TIZHONG))
        text += kTwoBlanks + _ucsvMenZhenRiZhi_T_TIZHONG + fixed(r.TIZHONG, 1) + QStringLiteral("Kg");

    // The break goes in front of the label, which is why the finished text has none at its end.
    const auto section = [&](const QString &label, const QString &value) { text += kLineBreak + label + value; };
    section(_ucsvMenZhenRiZhi_T_ZHUSHU, TrimBlanks(r.ZHUSHU));
    // From here on mostly the right side alone is trimmed, so an indent typed at the start of a
    // longer text survives.
    section(_ucsvMenZhenRiZhi_T_XIANBINGSHI, TrimRightBlanks(r.BINGSHI));
    // Both branches read the same columns for examination, diagnosis and treatment and change only
    // the labels; BIANZHENGFENXI appears in the Chinese-medicine branch alone.
    if (r.SHIFOUZHONGYI) {
        section(_ucsvMenZhenRiZhi_T_WANGWENZHENQIE, TrimRightBlanks(r.TIGEJIANCHA));
        section(_ucsvMenZhenRiZhi_T_FUZHUJIANCHA, TrimRightBlanks(r.FUZHUJIANCHA));
        section(_ucsvMenZhenRiZhi_T_ZHONGYIZHENDUAN, TrimRightBlanks(r.MENZHENZHENDUAN));
        section(_ucsvMenZhenRiZhi_T_BIANZHENGFENXI, TrimRightBlanks(r.BIANZHENGFENXI));
        section(_ucsvMenZhenRiZhi_T_ZHONGYIZHIFA, TrimRightBlanks(r.MENZHENCHULI));
    } else {
        section(_ucsvMenZhenRiZhi_T_TIGEJIANCHA, TrimRightBlanks(r.TIGEJIANCHA));
        section(_ucsvMenZhenRiZhi_T_FUZHUJIANCHA, TrimRightBlanks(r.FUZHUJIANCHA));
        section(_ucsvMenZhenRiZhi_T_MENZHENZHENDUAN, TrimRightBlanks(r.MENZHENZHENDUAN));
        section(_ucsvMenZhenRiZhi_T_MENZHENCHULI, TrimRightBlanks(r.MENZHENCHULI));
    }
    section(_ucsvMenZhenRiZhi_T_MENZHENYIZHU, TrimBlanks(r.MENZHENYIZHU));
    return text;
}
