/*
 * Describes the two report forms as tables of fields and derives their SQL from those tables, so
 * that a column is declared in one place. Small builder functions fill one field each, and the two
 * field lists chain them in row order. The TReportForm constructor walks its list once and
 * composes the INSERT, SELECT and DELETE texts with named placeholders. The reading functions
 * below it turn a sheet's value into a date or a weight, and RefusedFormDate applies the date
 * reading to the whole list. The forms are built on first use and shared from then on.
 */
#include "UReportForm.h"

#include "UGloResourceString_Reports.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QLocale>
#include <QUuid>
#include <cmath>

namespace {

// A column with no control on the sheet: Widgets and Caption stay empty, and the kind alone tells
// what the column holds. The lists below use it for the key, GUID, modification stamp, operator
// and patient.
TFormField system(const char *column, TFormFieldKind kind)
{
    TFormField f;
    f.Column = column;
    f.Kind = kind;
    return f;
}

// Size is the length limit of the column's text, as the header's rule about texts longer than
// their column needs it. It must follow the width of the database column when that changes.
TFormField text(const char *column, const QString &widget, const QString &caption, int size)
{
    TFormField f;
    f.Column = column;
    f.Kind = TFormFieldKind::Text;
    f.Widgets = {widget};
    f.Caption = caption;
    f.Size = size;
    return f;
}

// Built on text() with Size 0, so a memo carries no length limit of its own. Code that checks
// lengths has to take 0 as "no limit given" and not as "nothing fits".
TFormField memo(const char *column, const QString &widget, const QString &caption)
{
    TFormField f = text(column, widget, caption, 0);
    f.Kind = TFormFieldKind::Memo;
    return f;
}

// One column for a whole group of radio buttons. The two lists are paired by position: radios[2]
// belongs to options[2], so an entry added, removed or moved in one needs the same change in the
// other.
TFormField choice(const char *column, const QString &caption, const QStringList &radios, const QStringList &options)
{
    TFormField f;
    f.Column = column;
    f.Kind = TFormFieldKind::Choice;
    f.Widgets = radios;
    f.Caption = caption;
    f.Options = options;
    // Catches only lists of unequal length, and only in builds with assertions on. Two lists of
    // the same length in a different order pass unnoticed and pair buttons with the wrong options.
    Q_ASSERT(radios.size() == options.size());
    return f;
}

TFormField flag(const char *column, const QString &checkBox, const QString &caption)
{
    TFormField f;
    f.Column = column;
    f.Kind = TFormFieldKind::Flag;
    f.Widgets = {checkBox};
    f.Caption = caption;
    return f;
}

// A required date is refused when it is left empty as well as when it can't be read; one that
// isn't required is refused only when something unreadable is typed. DateError is the message that
// belongs to this field.
TFormField date(const char *column, const QString &widget, const QString &caption, bool required,
                const QString &error)
{
    TFormField f;
    f.Column = column;
    f.Kind = TFormFieldKind::Date;
    f.Widgets = {widget};
    f.Caption = caption;
    f.Required = required;
    f.DateError = error;
    return f;
}

// No error text goes with a weight: ReadFormWeight answers an unusable entry with an invalid
// value, and RefusedFormDate passes over this kind.
TFormField weight(const char *column, const QString &widget, const QString &caption)
{
    TFormField f;
    f.Column = column;
    f.Kind = TFormFieldKind::Weight;
    f.Widgets = {widget};
    f.Caption = caption;
    return f;
}

// A group's radio buttons: the prefix followed by each suffix.
QStringList radios(const QString &prefix, const QStringList &suffixes)
{
    // The order of the suffixes is kept, since choice() pairs the names with its options by
    // position. "RadioButton_JieGuo_" with "QuanYu" and "HaoZhuan" gives
    // RadioButton_JieGuo_QuanYu, then RadioButton_JieGuo_HaoZhuan.
    QStringList names;
    for (const QString &s : suffixes)
        names << prefix + s;
    return names;
}

// The six drug lines of the report, each with its eight columns, in the
// order of the row: HY1, HY2, HY3, BY1, BY2, BY3.
void addDrugLines(QVector<TFormField> &fields)
{
    // What the six lines share for one column: the end of the column name, the end of the edit's
    // name and the end of the caption. The line's own prefix is put before each.
    struct Column {
        const char *suffix;
        const char *edit;
        const char *caption;
    };
    // The order here is the second index of the names table below, so both must be changed
    // together; the assertion in the loop compares them entry by entry.
    static const Column columns[] = {
        {"PIZHUNWENHAO", "PiZhunWenHao", "批准文号"},
        {"SHANGPINMINGCHENG", "ShangPinMingCheng", "商品名称"},
        {"TONGYONGMINGCHENG", "TongYongMingCheng", "通用名称(含剂型)"},
        {"SHENGCHANCHANGJIA", "ShengChanChangJia", "生产厂家"},
        {"SHENGCHANPIHAO", "ShengChanPiHao", "生产批号"},
        {"YONGFAYONGLIANG", "YongFaYongLiang", "用法用量"},
        {"YONGYAOQIZHISHIJIAN", "YongYaoQiZhiShiJian", "用药起止时间"},
        {"YONGYAOYUANYIN", "YongYaoYuanYin", "用药原因"},
    };
    // The column names as literals, line by line (the row reader keeps the
    // pointers it is given).
    static const char *const names[6][8] = {
        {"HY1_PIZHUNWENHAO", "HY1_SHANGPINMINGCHENG", "HY1_TONGYONGMINGCHENG", "HY1_SHENGCHANCHANGJIA",
         "HY1_SHENGCHANPIHAO", "HY1_YONGFAYONGLIANG", "HY1_YONGYAOQIZHISHIJIAN", "HY1_YONGYAOYUANYIN"},
        {"HY2_PIZHUNWENHAO", "HY2_SHANGPINMINGCHENG", "HY2_TONGYONGMINGCHENG", "HY2_SHENGCHANCHANGJIA",
         "HY2_SHENGCHANPIHAO", "HY2_YONGFAYONGLIANG", "HY2_YONGYAOQIZHISHIJIAN", "HY2_YONGYAOYUANYIN"},
        {"HY3_PIZHUNWENHAO", "HY3_SHANGPINMINGCHENG", "HY3_TONGYONGMINGCHENG", "HY3_SHENGCHANCHANGJIA",
         "HY3_SHENGCHANPIHAO", "HY3_YONGFAYONGLIANG", "HY3_YONGYAOQIZHISHIJIAN", "HY3_YONGYAOYUANYIN"},
        {"BY1_PIZHUNWENHAO", "BY1_SHANGPINMINGCHENG", "BY1_TONGYONGMINGCHENG", "BY1_SHENGCHANCHANGJIA",
         "BY1_SHENGCHANPIHAO", "BY1_YONGFAYONGLIANG", "BY1_YONGYAOQIZHISHIJIAN", "BY1_YONGYAOYUANYIN"},
        {"BY2_PIZHUNWENHAO", "BY2_SHANGPINMINGCHENG", "BY2_TONGYONGMINGCHENG", "BY2_SHENGCHANCHANGJIA",
         "BY2_SHENGCHANPIHAO", "BY2_YONGFAYONGLIANG", "BY2_YONGYAOQIZHISHIJIAN", "BY2_YONGYAOYUANYIN"},
        {"BY3_PIZHUNWENHAO", "BY3_SHANGPINMINGCHENG", "BY3_TONGYONGMINGCHENG", "BY3_SHENGCHANCHANGJIA",
         "BY3_SHENGCHANPIHAO", "BY3_YONGFAYONGLIANG", "BY3_YONGYAOQIZHISHIJIAN", "BY3_YONGYAOYUANYIN"},
    };
    // The order here is the first index of the names table. The first three lines are the
    // suspected drugs and the last three the ones taken alongside, which the caption below relies
    // on.
    static const char *const lines[6] = {"HY1", "HY2", "HY3", "BY1", "BY2", "BY3"};
    for (int line = 0; line < 6; ++line) {
        const QString prefix = QString::fromLatin1(lines[line]);
        const QString kind = line < 3 ? QStringLiteral("怀疑药品%1 ").arg(line + 1)
                                      : QStringLiteral("并用药品%1 ").arg(line - 2);
        for (int c = 0; c < 8; ++c) {
            // Ties the literal names to the prefix and suffix they are meant to consist of. A slip
            // in the table would otherwise store one drug column under another's caption and edit.
            Q_ASSERT(QString::fromLatin1(names[line][c]) == prefix + QLatin1Char('_') + QLatin1String(columns[c].suffix));
            fields << text(names[line][c],
                           QStringLiteral("Edit_") + prefix + QLatin1Char('_') + QLatin1String(columns[c].edit),
                           kind + QString::fromUtf8(columns[c].caption), 200);
        }
    }
}

// Shared by the reporter's and the reporting unit's assessment. The six entries stand in the order
// of assessmentRadios, and choice() pairs the two lists by position.
QStringList assessmentOptions()
{
    return {QStringLiteral("肯定"), QStringLiteral("很可能"), QStringLiteral("可能"), QStringLiteral("可能无关"),
            QStringLiteral("待评价"), QStringLiteral("无法评价")};
}

// The suffixes are the same for both assessments and only the prefix differs, so a change here
// reaches both groups and must be matched in assessmentOptions.
QStringList assessmentRadios(const QString &prefix)
{
    return radios(prefix, {QStringLiteral("KenDing"), QStringLiteral("HenKeNeng"), QStringLiteral("KeNeng"),
                           QStringLiteral("KeNengWuGuan"), QStringLiteral("DaiPingJia"), QStringLiteral("WuFaPingJia")});
}

// The list of G_YPBLFYBGB. Its order becomes the column order of the INSERT and SELECT, and also
// the order in which RefusedFormDate looks at the dates: the event's date, the date of death, then
// the report date. A column left out here is neither written nor read back.
QVector<TFormField> adverseReactionFields()
{
    QVector<TFormField> f;
    // LIUSHUISN has to be in the list: the INSERT stores the key through it, while the SELECT and
    // DELETE search by that name.
    f << system("LIUSHUISN", TFormFieldKind::Key) << system("R_GUID", TFormFieldKind::Guid)
      << system("R_LASTMODIFYTIME", TFormFieldKind::Stamp) << system("USERSN", TFormFieldKind::Operator);
    f << text("BIANMA", QStringLiteral("Edit_BianMa"), QStringLiteral("编码"), 50);
    // These two buttons have no common prefix, so their names are written out in full where the
    // other groups use radios().
    f << choice("SHOUCIHUOGENZONGBAOGAO", QStringLiteral("首次/跟踪报告"),
                {QStringLiteral("RadioButton_ShouCiBaoGao"), QStringLiteral("RadioButton_GenZongBaoGao")},
                {QStringLiteral("首次报告"), QStringLiteral("跟踪报告")});
    f << choice("BAOGAOLEIXING", QStringLiteral("报告类型"),
                radios(QStringLiteral("RadioButton_BaoGaoLeiXing_"),
                       {QStringLiteral("XinDe"), QStringLiteral("YanZhong"), QStringLiteral("YiBan")}),
                {QStringLiteral("新的"), QStringLiteral("严重"), QStringLiteral("一般")});
    f << choice("BAOGAODANWEILEIBIE", QStringLiteral("报告单位类别"),
                radios(QStringLiteral("RadioButton_BaoGaoDanWeiLeiBie_"),
                       {QStringLiteral("YiLiaoJiGou"), QStringLiteral("JingYingQiYe"), QStringLiteral("ShengChanQiYe"),
                        QStringLiteral("GeRen"), QStringLiteral("QiTa")}),
                {QStringLiteral("医疗机构"), QStringLiteral("经营企业"), QStringLiteral("生产企业"),
                 QStringLiteral("个人"), QStringLiteral("其他")});
    // The free text beside the 其他 option is a column of its own. Nothing in the table ties it to
    // the choice above it, so the text can be present whichever option is chosen.
    f << text("BAOGAODANWEILEIBIE_QITA_WENBEN", QStringLiteral("Edit_BaoGaoDanWeiLeiBie_QiTa_WenBen"),
              QStringLiteral("报告单位类别(其他)"), 200);
    f << system("BINGRENSN", TFormFieldKind::Patient);
    f << weight("BR_TIZHONG", QStringLiteral("Edit_BR_TiZhong"), QStringLiteral("体重(Kg)"));
    f << memo("BR_YUANHUANJIBING", QStringLiteral("Memo_BR_YuanHuanJiBing"), QStringLiteral("原患疾病"));
    f << text("BR_YIYUANMINGCHENG", QStringLiteral("Edit_BR_YiYuanMingCheng"), QStringLiteral("医院名称"), 200);
    f << text("BR_BINGLIMENZHENHAO", QStringLiteral("Edit_BR_BingLiMenZhenHao"), QStringLiteral("病历门诊号"), 200);
    // Used by both history questions below, the patient's own and the family's, so that their
    // options and button suffixes stay in step.
    const QStringList youWuBuXiang = {QStringLiteral("有"), QStringLiteral("无"), QStringLiteral("不详")};
    const QStringList youWuBuXiangSuffix = {QStringLiteral("You"), QStringLiteral("Wu"), QStringLiteral("BuXiang")};
    f << choice("BR_GERENJIWANG_BLFY", QStringLiteral("既往药品不良反应事件"),
                radios(QStringLiteral("RadioButton_BR_GeRenJiWangBuLangFanYing_"), youWuBuXiangSuffix), youWuBuXiang);
    f << text("BR_GERENJIWANG_BLFY_WENBEN", QStringLiteral("Edit_BR_GeRenJiWangBuLiangFanYing"),
              QStringLiteral("既往药品不良反应事件"), 200);
    f << choice("BR_JIAZUJIWANG_BLFY", QStringLiteral("家族药品不良反应事件"),
                radios(QStringLiteral("RadioButton_BR_JiaZuJiWangBuLangFanYing_"), youWuBuXiangSuffix), youWuBuXiang);
    f << text("BR_JIAZUJIWANG_BLFY_WENBEN", QStringLiteral("Edit_BR_JiaZuJiWangBuLiangFanYing"),
              QStringLiteral("家族药品不良反应事件"), 200);
    // Each of these histories has its own column and check box, so they can be ticked in any
    // combination, unlike the choices, which hold one answer for a group.
    f << flag("BR_XIYANSHI", QStringLiteral("CheckBox_BR_XiYanShi"), QStringLiteral("吸烟史"));
    f << flag("BR_YINJIUSHI", QStringLiteral("CheckBox_BR_YinJiuShi"), QStringLiteral("饮酒史"));
    f << flag("BR_RENSHENQI", QStringLiteral("CheckBox_BR_RenShenQi"), QStringLiteral("妊娠期"));
    f << flag("BR_GANBINGSHI", QStringLiteral("CheckBox_BR_GanBingShi"), QStringLiteral("肝病史"));
    f << flag("BR_SHENBINGSHI", QStringLiteral("CheckBox_BR_ShenBingShi"), QStringLiteral("肾病史"));
    f << flag("BR_GUOMINSHI", QStringLiteral("CheckBox_BR_GuoMinShi"), QStringLiteral("过敏史"));
    f << text("BR_GUOMINSHI_WENBEN", QStringLiteral("Edit_BR_GuoMinShi_WenBen"), QStringLiteral("过敏史"), 200);
    f << flag("BR_BINGSHI_QITA", QStringLiteral("CheckBox_BR_BingShi_QiTa"), QStringLiteral("其他"));
    f << text("BR_BINGSHI_QITA_WENBEN", QStringLiteral("Edit_BR_BingShi_QiTa_WenBen"), QStringLiteral("其他病史"), 200);
    // Adds 48 text fields at this place in the row: six lines of eight columns.
    addDrugLines(f);
    f << text("SHIJIANMINGCHENG", QStringLiteral("Edit_ShiJianMingCheng"), QStringLiteral("不良反应事件名称"), 50);
    f << date("FASHENGSHIJIAN", QStringLiteral("Edit_FaShengShiJian"), QStringLiteral("不良反应事件发生时间"), true,
              _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_FaShengShiJian);
    f << memo("GUOCHENGJICHULI", QStringLiteral("Memo_BuLiangFanYingGuoChengJiChuLi"),
              QStringLiteral("不良反应事件过程描述及处理情况"));
    f << choice("JIEGUO", QStringLiteral("不良反应事件结果"),
                radios(QStringLiteral("RadioButton_JieGuo_"),
                       {QStringLiteral("QuanYu"), QStringLiteral("HaoZhuan"), QStringLiteral("WeiHaoZhuan"),
                        QStringLiteral("BuXiang"), QStringLiteral("YouHouYiZheng"), QStringLiteral("SiWang")}),
                {QStringLiteral("痊愈"), QStringLiteral("好转"), QStringLiteral("未好转"), QStringLiteral("不详"),
                 QStringLiteral("有后遗症"), QStringLiteral("死亡")});
    f << text("JIEGUO_HOUYIZHENGBIAOXIAN", QStringLiteral("Edit_JieGuo_HouYiZheng_WenBen"),
              QStringLiteral("后遗症表现"), 200);
    f << text("JIEGUO_ZHIJIESIYIN", QStringLiteral("Edit_JieGuo_ZhiJieSiYin"), QStringLiteral("直接死因"), 200);
    // Not required, as a report may have no death to record: an empty entry passes, but a typed
    // one that can't be read still refuses the save with its own message.
    f << date("JIEGUO_SIWANGSIJIAN", QStringLiteral("Edit_JieGuo_SiWangShiJian"), QStringLiteral("死亡时间"), false,
              _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_SiWangShiJian);
    f << choice("TINGYAOJIANLIANGQINGKUANG", QStringLiteral("停药或减量后，反应/事件是否消失或减轻？"),
                radios(QStringLiteral("RadioButton_TingYaoJianLiangQingKuang_"),
                       {QStringLiteral("Shi"), QStringLiteral("Fou"), QStringLiteral("BuMing"),
                        QStringLiteral("WeiTingYaoJianLiang")}),
                {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("不明"), QStringLiteral("未停药或未减量")});
    f << choice("ZAICISHIYONGQINGKUANG", QStringLiteral("再次使用可疑药品后是否再次出现同样反应/事件？"),
                radios(QStringLiteral("RadioButton_ZaiCiYongYaoFanYing_"),
                       {QStringLiteral("Shi"), QStringLiteral("Fou"), QStringLiteral("BuMing"),
                        QStringLiteral("WeiZaiShiYong")}),
                {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("不明"), QStringLiteral("未再使用")});
    f << choice("DUIYUANJIBINGYINGXIANG", QStringLiteral("对原患疾病的影响"),
                radios(QStringLiteral("RadioButton_DuiYuanHuanJiBingYingXiang_"),
                       {QStringLiteral("BuMingXian"), QStringLiteral("BingChengYanChang"),
                        QStringLiteral("BingQingJiaZhong"), QStringLiteral("DaoZhiHouYiZheng"),
                        QStringLiteral("DaoZhiSiWang")}),
                {QStringLiteral("不明显"), QStringLiteral("病程延长"), QStringLiteral("病情加重"),
                 QStringLiteral("导致后遗症"), QStringLiteral("导致死亡")});
    f << choice("BAOGAORENPINGJIA", QStringLiteral("报告人评价"),
                assessmentRadios(QStringLiteral("RadioButton_BaoGaoRenPingJia_")), assessmentOptions());
    f << choice("BAOGAODANWEIPINGJIA", QStringLiteral("报告单位评价"),
                assessmentRadios(QStringLiteral("RadioButton_BaoGaoDanWeiPingJia_")), assessmentOptions());
    f << text("BAOGAOREN_DIANHUA", QStringLiteral("Edit_BaoGaoRen_DianHua"), QStringLiteral("报告人联系电话"), 200);
    f << choice("BAOGAOREN_ZHIYE", QStringLiteral("报告人职业"),
                radios(QStringLiteral("RadioButton_BaoGaoRenZhiYe_"),
                       {QStringLiteral("YiShi"), QStringLiteral("YaoShi"), QStringLiteral("HuShi"), QStringLiteral("QiTa")}),
                {QStringLiteral("医师"), QStringLiteral("药师"), QStringLiteral("护士"), QStringLiteral("其他")});
    f << text("BAOGAOREN_ZHIYE_QITA", QStringLiteral("Edit_BaoGaoRenZhiYe_QiTa_WenBen"), QStringLiteral("报告人职业(其他)"),
              200);
    f << text("BAOGAOREN_DIANZIYOUXIANG", QStringLiteral("Edit_BaoGaoRen_DianZiYouXiang"), QStringLiteral("电子邮箱"), 200);
    f << text("BAOGAODANWEI_MINGCHENG", QStringLiteral("Edit_BaoGaoDanWei_MingCheng"), QStringLiteral("单位名称"), 200);
    f << text("BAOGAODANWEI_LIANXIREN", QStringLiteral("Edit_BaoGaoDanWei_LianXiRen"), QStringLiteral("联系人"), 200);
    f << text("BAOGAODANWEI_DIANHUA", QStringLiteral("Edit_BaoGaoDanWei_DianHua"), QStringLiteral("单位电话"), 200);
    f << date("BAOGAORIQI", QStringLiteral("Edit_BaoGaoRiQi"), QStringLiteral("报告日期"), true,
              _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_BaoGaoRiQi);
    f << choice("SHENGCHANQIYE_XINXILAIYUAN", QStringLiteral("信息来源"),
                radios(QStringLiteral("RadioButton_ShengChanQiYe_XinXiLaiYuan_"),
                       {QStringLiteral("YiLiaoJiGou"), QStringLiteral("JingYingQiYe"), QStringLiteral("GeRen"),
                        QStringLiteral("WenXianBaoDao"), QStringLiteral("ShangShiHouYanJiu"), QStringLiteral("QiTa")}),
                {QStringLiteral("医疗机构"), QStringLiteral("经营企业"), QStringLiteral("个人"),
                 QStringLiteral("文献报道"), QStringLiteral("上市后研究"), QStringLiteral("其他")});
    f << text("SHENGCHANQIYE_XINXILAIYUAN_QITA", QStringLiteral("Edit_ShengChanQiYe_XinXiLaiYuan_QiTa_WenBen"),
              QStringLiteral("信息来源(其他)"), 200);
    f << text("BEIZHUXINXI", QStringLiteral("Edit_BeiZhuXinXi"), QStringLiteral("备注"), 200);
    return f;
}

// The disease flags of the card in the order of the card; each caption
// carries its separator and the brackets the running text opens or closes.
void addDiseaseFlags(QVector<TFormField> &f)
{
    // The column name also yields the check box name, so a flag needs just these two texts.
    struct Flag {
        const char *column;
        const char *caption;
    };
    // The captions form one running text when read in order, and a bracket may open in one row and
    // close in another. The caption of JB_B_AIZIBING_AIDS, for example, ends the AIDS bracket and
    // already opens the one for viral hepatitis. Moving, adding or dropping a row therefore means
    // checking the captions of its neighbours too.
    static const Flag flags[] = {
        {"JB_A_SHUYI", "鼠疫、"},
        {"JB_A_HUOLUAN", "霍乱"},
        {"JB_B_FEIDIANXINGFEIYAN", "传染性非典型肺炎、"},
        {"JB_B_AIZIBING", "艾滋病 ("},
        {"JB_B_AIZIBING_HIV", "HIV、"},
        {"JB_B_AIZIBING_AIDS", "AIDS ) 、病毒性肝炎 ("},
        {"JB_B_BINGDUXINGGANYAN_A", "甲型、"},
        {"JB_B_BINGDUXINGGANYAN_B", "乙型、"},
        {"JB_B_BINGDUXINGGANYAN_C", "丙型、"},
        {"JB_B_BINGDUXINGGANYAN_E", "戊型、"},
        {"JB_B_BINGDUXINGGANYAN_WEIFEN", "未分型 )、"},
        {"JB_B_JISUIHUIZHIYAN", "脊髓灰质炎、"},
        {"JB_B_RENGANRAOQINLIUGAN", "人感染高致病性禽流感、"},
        {"JB_B_JIAXINGH1N1LIUGAN", "甲型H1N1禽流感、"},
        {"JB_B_MAZHEN", "麻疹、"},
        {"JB_B_LIUXINGXINGCHUXUERE", "流行性出血热、"},
        {"JB_B_KUANGQUANBING", "狂犬病、"},
        {"JB_B_YIXINGNAOYAN", "流行性乙型脑炎、"},
        {"JB_B_DENGGERETANJU", "登革热、炭疽 ("},
        {"JB_B_DENGGERETANJU_FEI", "肺炭疽、"},
        {"JB_B_DENGGERETANJU_PIFU", "皮肤炭疽、"},
        {"JB_B_DENGGERETANJU_WENFEN", "未分型 ) 、痢疾 ("},
        {"JB_B_LIJI_XIJUNXING", "细菌性、"},
        {"JB_B_LIJI_AMIBA", "阿米巴性 ) 、肺结核 ("},
        {"JB_B_FEIJIEHE_TUYANG", "涂阳、"},
        {"JB_B_FEIJIEHE_PEIYANG", "仅培阳、"},
        {"JB_B_FEIJIEHE_JUNYING", "菌阴、"},
        {"JB_B_FEIJIEHE_WEITANJIAN", "未痰检 ) 、伤寒 ("},
        {"JB_B_SHANGHAN", "伤寒、"},
        {"JB_B_FUSHANGHAN", "副伤寒 )、"},
        {"JB_B_NAOJISIUMOYAN", "流行性脑脊髓膜炎、"},
        {"JB_B_BAIRIKE", "百日咳、"},
        {"JB_B_BAIHOU", "白喉、"},
        {"JB_B_XINSHENGERPOSHANGFENG", "新生儿破伤风、"},
        {"JB_B_XINGHONGRE", "猩红热、"},
        {"JB_B_BULUSHIJUNBING", "布鲁氏菌病、"},
        {"JB_B_LINBINGMEIDU", "淋病、梅毒 ("},
        {"JB_B_LINBINGMEIDU_1", "Ⅰ期"},
        {"JB_B_LINBINGMEIDU_2", "Ⅱ期"},
        {"JB_B_LINBINGMEIDU_3", "Ⅲ期"},
        {"JB_B_LINBINGMEIDU_TAICHUAN", "胎传"},
        {"JB_B_LINBINGMEIDU_YINXING", "隐形 )、"},
        {"JB_B_GOUDUANLUOXUANTI", "钩端螺旋体、"},
        {"JB_B_XUEXICHONGBING", "血吸虫病、"},
        {"JB_B_NUEJI_JIANRINUE", "间日疟、"},
        {"JB_B_NUEJI_EXINGNUE", "恶性疟、"},
        {"JB_B_NUEJI_WEIFEN", "未分型 )"},
        {"JB_C_LIUXINGXINGGANMAO", "流行性感冒、"},
        {"JB_C_LIUXINGXINGSAIXIANYAN", "流行性腮腺炎、"},
        {"JB_C_FENGZHEN", "风疹、"},
        {"JB_C_CHUXUEXINGJIEMOYAN", "急性出血性结膜炎、"},
        {"JB_C_MAFENGBING", "麻风病、"},
        {"JB_C_BANZHENSHANGHAN", "流行性和地方性斑疹伤寒、"},
        {"JB_C_HEIREBING", "黑热病、"},
        {"JB_C_BAOCHONGBING", "包虫病、"},
        {"JB_C_SICHONGBING", "丝虫病、"},
        {"JB_C_QITAGANRANXINGFUXIE", "除霍乱、细菌性和阿米巴性痢疾、伤寒和副伤寒以外的感染性腹泻病、"},
        {"JB_C_SHOUZUKOUBING", "手足口病。"},
    };
    // JB_A_SHUYI gets the box CheckBox_JB_A_SHUYI, so renaming a column here also renames the
    // control it is matched with. The stored pointer is that of the string literal and stays valid
    // for the whole run.
    for (const Flag &d : flags)
        f << flag(d.column, QStringLiteral("CheckBox_") + QLatin1String(d.column), QString::fromUtf8(d.caption));
}

// The list of G_CRBBGK, with the same four leading columns as the other form. Its dates are looked
// at in the order fill date, onset, diagnosis, death; the first one refused is the one reported.
// No date is compared with another here, so a diagnosis before the onset isn't noticed by these
// tables.
QVector<TFormField> diseaseCardFields()
{
    QVector<TFormField> f;
    f << system("LIUSHUISN", TFormFieldKind::Key) << system("R_GUID", TFormFieldKind::Guid)
      << system("R_LASTMODIFYTIME", TFormFieldKind::Stamp) << system("USERSN", TFormFieldKind::Operator);
    f << date("TIANKARIQI", QStringLiteral("Edit_TIANKARIQI"), QStringLiteral("填卡日期"), true,
              _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuTianKaRiQi);
    f << text("KAPIANBIANHAO", QStringLiteral("Edit_KaPianBianHao"), QStringLiteral("卡片编号"), 50);
    f << choice("BAOKALEIBIE", QStringLiteral("报卡类别"),
                {QStringLiteral("RadioButton_BaoKaLeiBie_ChuCi"), QStringLiteral("RadioButton_BaoKaLeiBie_DingZheng")},
                {QStringLiteral("1.初次报告"), QStringLiteral("2.订正报告")});
    f << system("BINGRENSN", TFormFieldKind::Patient);
    f << text("BINGRENXINGMING", QStringLiteral("Edit_BR_XingMing"), QStringLiteral("患者姓名"), 50);
    f << text("BINGRENXINGMING_JIAZHANG", QStringLiteral("Edit_BR_XingMing_JiaZhang"), QStringLiteral("患儿家长姓名"), 50);
    // The age is kept as text of up to 10 characters and means nothing without the unit in the
    // next column: "8" may be years, months or days.
    f << text("BINGRENSHIZUNIANLING", QStringLiteral("Edit_BR_ShiZuNianLing"), QStringLiteral("实足年龄"), 10);
    f << choice("BINGRENSHIZUNIANLING_DANWEI", QStringLiteral("年龄单位"),
                radios(QStringLiteral("RadioButton_NianLingDanWei_"),
                       {QStringLiteral("Sui"), QStringLiteral("Yue"), QStringLiteral("Tian")}),
                {QStringLiteral("岁"), QStringLiteral("月"), QStringLiteral("天")});
    f << choice("BINGRENSHUYU", QStringLiteral("病人属于"),
                radios(QStringLiteral("RadioButton_BingRenShuYu_"),
                       {QStringLiteral("BenQuXian"), QStringLiteral("BenShiQiTaQuXian"),
                        QStringLiteral("BenShengQiTaDiShi"), QStringLiteral("WaiSheng"), QStringLiteral("GangAoTai"),
                        QStringLiteral("WaiJi")}),
                {QStringLiteral("本区县"), QStringLiteral("本市其他区县"), QStringLiteral("本省其他地市"),
                 QStringLiteral("外省"), QStringLiteral("港澳台"), QStringLiteral("外籍")});
    f << text("DZ_SHENG", QStringLiteral("Edit_DZ_Sheng"), QStringLiteral("现住址(省)"), 100);
    f << text("DZ_SHI", QStringLiteral("Edit_DZ_Shi"), QStringLiteral("现住址(市)"), 100);
    f << text("DZ_XIAN", QStringLiteral("Edit_DZ_Xian"), QStringLiteral("现住址(县区)"), 100);
    f << text("DZ_XIANGZHEN", QStringLiteral("Edit_DZ_XiangZhen"), QStringLiteral("现住址(乡镇街道)"), 100);
    f << text("DZ_MENPAIHAO", QStringLiteral("Edit_DZ_MenPaiHao"), QStringLiteral("现住址(门牌号)"), 100);
    // Eighteen buttons and eighteen options, paired by position. The option texts are longer than
    // the button names suggest, so compare them one by one when changing either list.
    f << choice("HUANZHEZHIYE", QStringLiteral("患者职业"),
                radios(QStringLiteral("RadioButton_HuanZheZhiYe_"),
                       {QStringLiteral("YouTuoErTong"), QStringLiteral("SanJuErTong"), QStringLiteral("XueSheng"),
                        QStringLiteral("JiaoShi"), QStringLiteral("BaoYuYuan"), QStringLiteral("CanYinShiPin"),
                        QStringLiteral("ShangYeFuWu"), QStringLiteral("YiWuRenYuan"), QStringLiteral("GongRen"),
                        QStringLiteral("MinGong"), QStringLiteral("NongMin"), QStringLiteral("MuMin"),
                        QStringLiteral("YuMin"), QStringLiteral("GanBuZhiYuan"), QStringLiteral("LiTuiRenYuan"),
                        QStringLiteral("JiaWuDaiYe"), QStringLiteral("QiTa"), QStringLiteral("BuXiang")}),
                {QStringLiteral("幼托儿童"), QStringLiteral("散居儿童"), QStringLiteral("学生(大中小学)"),
                 QStringLiteral("教师"), QStringLiteral("保育员及保姆"), QStringLiteral("餐饮食品业"),
                 QStringLiteral("商业服务"), QStringLiteral("医务人员"), QStringLiteral("工人"), QStringLiteral("民工"),
                 QStringLiteral("农民"), QStringLiteral("牧民"), QStringLiteral("渔(船)民"), QStringLiteral("干部职员"),
                 QStringLiteral("离退人员"), QStringLiteral("家务及待业"), QStringLiteral("其他"), QStringLiteral("不详")});
    f << text("HUANZHEZHIYE_QITA", QStringLiteral("Edit_HuanZheZhiYe_QiTa"), QStringLiteral("患者职业(其他)"), 100);
    f << choice("BINGLIFENLEI", QStringLiteral("病例分类"),
                radios(QStringLiteral("RadioButton_BingLiFenLei_"),
                       {QStringLiteral("YiSi"), QStringLiteral("LinChuangZhenDuan"), QStringLiteral("ShiYanShiQueZhen"),
                        QStringLiteral("BingYuanXieDaiZhe"), QStringLiteral("YangXingJianCe")}),
                {QStringLiteral("疑似病例"), QStringLiteral("临床诊断病例"), QStringLiteral("实验室确诊病例"),
                 QStringLiteral("病原携带者"), QStringLiteral("阳性检测结果(献血员)")});
    // A second group whose buttons carry the same prefix as the case classification above, yet it
    // fills a column of its own. The name prefix can't be used to tell which buttons belong
    // together; only the field's Widgets list does.
    f << choice("BINGLIFENLEI_JIMANXING", QStringLiteral("急性或慢性"),
                radios(QStringLiteral("RadioButton_BingLiFenLei_"), {QStringLiteral("JiXing"), QStringLiteral("ManXing")}),
                {QStringLiteral("急性"), QStringLiteral("慢性(乙型肝炎、血吸虫病)")});
    f << date("FABINGRIQI", QStringLiteral("Edit_FaBingRiQi"), QStringLiteral("发病日期"), true,
              _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuFaBingRiQi);
    f << date("ZHENDUANRIQI", QStringLiteral("Edit_ZhenDuanRiQi"), QStringLiteral("诊断日期"), true,
              _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuZhenDuanRiQi);
    f << date("SIWANGRIQI", QStringLiteral("Edit_SiWangRiQi"), QStringLiteral("死亡日期"), false,
              _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_SiWangRiQi);
    addDiseaseFlags(f);
    // Takes the names of diseases that have no flag of their own in the list above.
    f << text("JB_QITACHUANRANBING", QStringLiteral("Edit_JB_QITACHUANRANBING"),
              QStringLiteral("其他法定管理以及重点监测传染病"), 200);
    f << text("DINGZHENGBINGMING", QStringLiteral("Edit_DINGZHENGBINGMING"), QStringLiteral("订正病名"), 200);
    f << text("TUIKAYUANYIN", QStringLiteral("Edit_TUIKAYUANYIN"), QStringLiteral("退卡原因"), 200);
    f << text("BAOGAODANWEI", QStringLiteral("Edit_BAOGAODANWEI"), QStringLiteral("报告单位"), 200);
    f << text("LIANXIDIANHUA", QStringLiteral("Edit_DanWeiLianXiDianHua"), QStringLiteral("联系电话"), 50);
    f << text("BEIZHUXINXI", QStringLiteral("Edit_BEIZHUXINXI"), QStringLiteral("备注"), 200);
    return f;
}

} // namespace

TReportForm::TReportForm(const QString &table, const char *saveOperation, const char *deleteOperation,
                         QVector<TFormField> fields)
    : m_table(table), m_save(saveOperation), m_delete(deleteOperation), m_fields(std::move(fields))
{
    // Works on m_fields because the parameter has been moved from. Column names and values are
    // gathered in one pass, so the nth value always belongs to the nth column.
    QStringList columns, values;
    for (const TFormField &f : m_fields) {
        const QString column = QString::fromLatin1(f.Column);
        columns << column;
        // The stamp is written by the database clock and has no placeholder, so there is nothing
        // to bind for it. For the card the values begin ":LIUSHUISN, :R_GUID, LOCALTIMESTAMP,
        // :USERSN".
        values << (f.Kind == TFormFieldKind::Stamp ? QStringLiteral("LOCALTIMESTAMP") : QLatin1Char(':') + column);
    }
    // The three texts go in through one arg() call, which replaces all the markers at once and
    // doesn't look for markers inside the inserted text. The table and column names come from the
    // constants above, while the sheet's values are bound by name.
    m_insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(m_table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Names every column instead of using an asterisk, so the result keeps the order of the field
    // list, the stamp included, whatever the order in the table is.
    m_select = QStringLiteral("SELECT %1 FROM %2 WHERE LIUSHUISN = :LIUSHUISN")
                   .arg(columns.join(QStringLiteral(", ")), m_table);
    m_delete_sql = QStringLiteral("DELETE FROM %1 WHERE LIUSHUISN = :LIUSHUISN").arg(m_table);
}

// The match is exact, including case, and an unknown column gives nullptr, which the caller has to
// check. The pointer leads into the form's own list and lives as long as the form.
const TFormField *TReportForm::Field(const QString &column) const
{
    for (const TFormField &f : m_fields)
        if (QLatin1String(f.Column) == column)
            return &f;
    return nullptr;
}

// Zero when the form has no field of the kind. Asked for dates, it gives 3 for the adverse
// reaction form and 4 for the disease card.
int TReportForm::Count(TFormFieldKind kind) const
{
    int n = 0;
    for (const TFormField &f : m_fields)
        n += f.Kind == kind ? 1 : 0;
    return n;
}

// Built on the first call, which C++ makes safe when several threads arrive together, and kept
// until the program ends. References to it and field pointers taken from it can therefore be held.
const TReportForm &AdverseReactionReportForm()
{
    static const TReportForm form(QStringLiteral("G_YPBLFYBGB"), "YaoPinBuLiangFanYingBaoGao_BaoCun",
                                  "YaoPinBuLiangFanYingBaoGao_ShanChu", adverseReactionFields());
    return form;
}

const TReportForm &InfectiousDiseaseCardForm()
{
    static const TReportForm form(QStringLiteral("G_CRBBGK"), "ChuanRanBingBaoGaoKa_BaoCun",
                                  "ChuanRanBingBaoGaoKa_ShanChu", diseaseCardFields());
    return form;
}

// Tells an empty date from an unreadable one, because an optional field may be empty but not
// wrong. The result is written only with Valid; otherwise the caller's variable keeps what it
// held. A null result pointer asks for the state alone.
TFormDateState ReadFormDate(const QVariant &value, const QTime &timeOfDay, QDateTime *result)
{
    if (!value.isValid() || value.isNull())
        return TFormDateState::Empty;
    // With the time of day 14:30, a stored 2024-03-05 08:15 becomes 2024-03-05 14:30. Handling
    // these types before the text path avoids turning them into text and parsing that again.
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        // A date read back from the row: it keeps its day, the save gives it
        // the time of day of the save.
        const QDate day = value.toDate();
        // A variant can hold an invalid date and still not be null itself in Qt 6, so the check
        // above doesn't catch this case.
        if (!day.isValid())
            return TFormDateState::Empty;
        if (result)
            *result = QDateTime(day, timeOfDay);
        return TFormDateState::Valid;
    }
    // An entry of blanks alone counts as empty, so it passes in an optional field instead of being
    // refused as unreadable.
    const QString typed = TrimBlanks(value.toString());
    if (typed.isEmpty())
        return TFormDateState::Empty;
    // Parsed into a local first, so that a failed parse can't leave a half-made date in the
    // caller's variable.
    QDateTime joined;
    // The call takes its time as a QDateTime, so the time of day is wrapped in one; 2000-01-01 is
    // just a day to carry it.
    if (!TjzqFunPack::CombineDateStrAndTTimeToTDateTime(typed, QDateTime(QDate(2000, 1, 1), timeOfDay), joined))
        return TFormDateState::Invalid;
    if (result)
        *result = joined;
    return TFormDateState::Valid;
}

// Gives a double above zero or an invalid variant, with no word on why. An empty entry, "abc", "0"
// and "-3" all come back invalid, while " 62.5 " gives 62.5, so a caller that wants to warn about
// a mistyped weight must compare with the entry itself.
QVariant ReadFormWeight(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    bool ok = false;
    double number = 0;
    // A number is taken as it is; anything else, integers included, goes through its text. The C
    // locale fixes the point as decimal sign, whatever the regional settings of the computer are.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        number = value.toDouble(&ok);
    else
        number = QLocale::c().toDouble(TrimBlanks(value.toString()), &ok);
    // The finite check is needed beside the comparison: NaN <= 0 is false, so a NaN would pass as
    // a weight, and infinity is above zero.
    if (!ok || !std::isfinite(number) || number <= 0)
        return QVariant();
    return number;
}

// Returns the first date field, in list order, that stops a save, or nullptr when all dates pass.
// The caller gets the field itself and so has its message, caption and widget at hand. An empty
// BAOGAORIQI is refused because it is required; an empty JIEGUO_SIWANGSIJIAN passes.
const TFormField *RefusedFormDate(const TReportForm &form, const TFormValues &values)
{
    for (const TFormField &f : form.Fields()) {
        if (f.Kind != TFormFieldKind::Date)
            continue;
        // Only the state counts here, so no result is asked for and midnight stands in for the
        // time of day.
        const TFormDateState state = ReadFormDate(values.value(QLatin1String(f.Column)), QTime(0, 0));
        if (state == TFormDateState::Invalid || (f.Required && state != TFormDateState::Valid))
            return &f;
    }
    return nullptr;
}

// A new random GUID on each call, in capitals and with braces: 38 characters in all. Comparisons
// with stored GUIDs have to expect this form.
QString NewFormGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
