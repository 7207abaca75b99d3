#include "URecordText.h"

#include "UGloResourceString.h"

#include <QStringList>

namespace {

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

QString EarlierRecordText(const _MenZhenRiZhiRec &r, const QString &writerName)
{
    const QString blanks4 = QStringLiteral("    ");
    const QString blanks2 = QStringLiteral("  ");
    QString text = _ucsvMenZhenRiZhi_T_MENZHENLIUSHUIHAO + QString::number(r.MENZHENJILUSN) + blanks4
        + _ucsvMenZhenRiZhi_T_MENZHENLEIXING + r.MENZHENLEIXING + blanks4 + _ucsvMenZhenRiZhi_T_CHUZHENFUZHEN
        + r.CHUZHENFUZHEN + QLatin1Char('\n');
    text += _ucsvMenZhenRiZhi_T_MENZHENYISHI + writerName;
    if (r.MENZHENSHIJIAN.isValid())
        text += blanks4 + _ucsvMenZhenRiZhi_T_JIUZHENSHIJIAN + r.MENZHENSHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!r.ZHILIAOXIAOGUO.isEmpty())
        text += blanks4 + _ucsvMenZhenRiZhi_T_ZHILIAOXIAOGUO + r.ZHILIAOXIAOGUO;
    text += QLatin1Char('\n');
    // A value below 0 was not measured.
    if (r.TIWEN >= 0)
        text += _ucsvMenZhenRiZhi_T_TIWEN + oneDecimal(r.TIWEN) + _ucsvMenZhenRiZhi_T_TiWen_DanWei;
    if (r.XUEYA1 >= 0 && r.XUEYA2 >= 0)
        text += blanks2 + _ucsvMenZhenRiZhi_T_XUEYA + QString::number(r.XUEYA1, 'f', 0) + QLatin1Char('/')
            + QString::number(r.XUEYA2, 'f', 0) + QStringLiteral("mmHg");
    if (r.XUETANG >= 0)
        text += blanks2 + _ucsvMenZhenRiZhi_T_XUETANG + oneDecimal(r.XUETANG) + QStringLiteral("mmol/L");
    if (r.TIZHONG >= 0)
        text += blanks2 + _ucsvMenZhenRiZhi_T_TIZHONG + oneDecimal(r.TIZHONG) + QStringLiteral("Kg");

    QVector<QPair<QString, QString>> fields;
    if (r.SHIFOUZHONGYI)
        fields = {{_ucsvMenZhenRiZhi_T_ZHUSHU, r.ZHUSHU},
                  {_ucsvMenZhenRiZhi_T_XIANBINGSHI, r.BINGSHI},
                  {_ucsvMenZhenRiZhi_T_WANGWENZHENQIE, r.TIGEJIANCHA},
                  {_ucsvMenZhenRiZhi_T_FUZHUJIANCHA, r.FUZHUJIANCHA},
                  {_ucsvMenZhenRiZhi_T_ZHONGYIZHENDUAN, r.MENZHENZHENDUAN},
                  {_ucsvMenZhenRiZhi_T_BIANZHENGFENXI, r.BIANZHENGFENXI},
                  {_ucsvMenZhenRiZhi_T_ZHONGYIZHIFA, r.MENZHENCHULI},
                  {_ucsvMenZhenRiZhi_T_MENZHENYIZHU, r.MENZHENYIZHU}};
    else
        fields = {{_ucsvMenZhenRiZhi_T_ZHUSHU, r.ZHUSHU},
                  {_ucsvMenZhenRiZhi_T_XIANBINGSHI, r.BINGSHI},
                  {_ucsvMenZhenRiZhi_T_TIGEJIANCHA, r.TIGEJIANCHA},
                  {_ucsvMenZhenRiZhi_T_FUZHUJIANCHA, r.FUZHUJIANCHA},
                  {_ucsvMenZhenRiZhi_T_MENZHENZHENDUAN, r.MENZHENZHENDUAN},
                  {_ucsvMenZhenRiZhi_T_MENZHENCHULI, r.MENZHENCHULI},
                  {_ucsvMenZhenRiZhi_T_MENZHENYIZHU, r.MENZHENYIZHU}};
    for (const auto &f : fields)
        text += QLatin1Char('\n') + f.first + f.second;
    return text;
}
