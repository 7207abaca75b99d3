#pragma once
// The front desk's texts: the registration slip list.
// "\r\n" inside a text is a line break; placeholders follow FormatText().

#include <QString>

inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_TiShi = QStringLiteral("确认将该挂号单退号吗?\r\n姓名:%s       性别:%s\r\n挂号单排序号:%s");
inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_BeiZhuTiShi = QStringLiteral("输入退号备注信息");
inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_Error = QStringLiteral("退挂号单失败,重新查询再操作!");
inline const QString _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_QueRen = QStringLiteral("确认将这个已接诊号退给病人吗?之后病人可根据挂号单重新选择就诊.\r\n姓名:%s       性别:%s\r\n挂号单排序号:%s");
inline const QString _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error2 = QStringLiteral("挂号单退病人错误!");
