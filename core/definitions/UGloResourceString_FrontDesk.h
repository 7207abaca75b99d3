#pragma once
// The front desk's texts: the registration slip list (its give-back texts
// are the visit window's, in UGloResourceString_Visit.h) and the
// registration desk.
// "\r\n" inside a text is a line break; placeholders follow FormatText().

#include <QString>

inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_TiShi = QStringLiteral("确认将该挂号单退号吗?\r\n姓名:%s       性别:%s\r\n挂号单排序号:%s");
inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_BeiZhuTiShi = QStringLiteral("输入退号备注信息");
inline const QString _ucsvGuaHaoDanGuanHu_TuiHao_Error = QStringLiteral("退挂号单失败,重新查询再操作!");

// The registration desk.
inline const QString _ucsvCardManageFrm_GuaHao_TitleHint_ZhiDengJiBuGuaHao = QStringLiteral("只登记不挂号");
inline const QString _ucsvCardManageFrm_GuaHao_TitleHint_TongBuGuaHao = QStringLiteral("同步进行挂号");
inline const QString _ucsvCardManageFrm_New_SaveErrOr = QStringLiteral("至少需要输入人员的姓名、性别才能建立新档案!");
inline const QString _ucsvCardManageFrm_Edit_SaveError = QStringLiteral("至少需要输入人员的姓名、性别才能修改存盘!");
inline const QString _ucsvCardManageFrm_GuaHao_Error_ShouFeiXiangMu = QStringLiteral("你选择同步挂号,必须要选择挂号收费项目!");
inline const QString _ucsvCardManageFrm_GuaHao_Error_YiShengKeshi = QStringLiteral("你选择同步挂号,请指定一个科室或一名医生!");
inline const QString _ucsvCardManageFrm_New_SaveIdentityDulp = QStringLiteral("身份证号存在重复,系统已有人员档案使用该身份证号\r\n可能重复的身份证号: %s");
inline const QString _ucsvCardManageFrm_Edit_SaveIdentityDulp = QStringLiteral("身份证号存在重复,系统已有人员档案使用该身份证号\r\n可能重复的身份证号: %s");
inline const QString _ucsvCardManageFrm_New_SaveConfirm = QStringLiteral("确认要创建新人员档案吗?\r\n姓名: %s\r\n性别: %s");
inline const QString _ucsvCardManageFrm_Edit_SaveConfirm = QStringLiteral("确认要修改存盘该人员档案吗?\r\n姓名: %s\r\n性别: %s");
inline const QString _ucsvCardManageFrm_GuaHaoDaYin_CuoCu = QStringLiteral("最近病人登记没有同步进行挂号,没有可打印的挂号单");
// The person file could not be created: nothing else was written.
inline const QString _ucsvCardManageFrm_New_SaveFailed = QStringLiteral("人员档案创建失败,没有存盘");
// The slip was refused after the person file was saved.
inline const QString _ucsvCardManageFrm_GuaHao_Failed = QStringLiteral("人员档案已存盘,但挂号失败,没有生成挂号单:\r\n%s");
