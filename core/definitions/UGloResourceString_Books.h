#pragma once
// The vocabulary of the clinic's books at the front desk: the member list,
// the charge-document queries, prepayment accounts, arrears, special prices,
// the finance journal and the income and expense summary.

#include <QString>

// Member list.
inline const QString _ucsvHuiYuanXinXiGuanHu_TingZhiCuoWu = QStringLiteral("该会员信息已停止");
inline const QString _ucsvHuiYuanXinXiGuanHu_TingZhiQueRen =
    QStringLiteral("确认停止该会员信息吗?停止后，本次积分将被清空,滚存到上次积分。\r\n\r\n名称: %s");
inline const QString _ucsvHuiYuanXinXiGuanHu_KaiQiCuoWu1 = QStringLiteral("该会员信息已开启");
inline const QString _ucsvHuiYuanXinXiGuanHu_KqiQiQueRen = QStringLiteral(
    "确认启用该会员信息吗?开启后，本次积分将从现在开始重新积累,原来积分滚存到上次积分。\r\n\r\n名称: %s");
inline const QString _ucsvHuiYuanXinXiGuanHu_XiuGaiLeiXingTiShi = QStringLiteral("设置< %s >的会员类型");

// Charge-document query.
inline const QString _ucsvShouFeiDanJuChaXun_HuiZong = QStringLiteral(
    "总计 %d 张收费单,已优惠合计%8.2f元。优惠后应收总金额%8.2f元（其中三方支付%8.2f元，个人支付%8.2f元）。个人欠费%8.2f元");
