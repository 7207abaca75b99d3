/*
 * Edits the clinic's rules and parameters in a tabbed dialog, which saves in two different ways.
 * The rule fields travel as one record: the constructor reads it and loadControls spreads it over
 * the controls, then on closing controlsRecord gathers it again and FormClose stores it and hands
 * it to the session. There is no cancel, so each way of closing ends in FormClose, where m_stored
 * keeps the save to one attempt. QR pictures, member types and the stock clearing go to the
 * database at once from their own buttons, and the first two are read back when the window must
 * show what is stored.
 */
#include "UXiTongGuiZeCanShuFrm.h"

#include "UAdminWidgets.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kPictureTitle = QStringLiteral("选择一张图片(Jpg,PNG格式)");
const QString kPictureFilter = QStringLiteral("JPEG,PNG图像|*.JPG;*.JPEG;*.PNG");
const QString kLocalOnly = QStringLiteral("(该项只对本机有效)");
const QString kRightsOff = QStringLiteral("关闭权限控制,  每个人都可以进行所有操作");
const QString kRightsOn = QStringLiteral("打开权限控制,  每个人只能按分配权限操作");

// The range is set before the value, because QSpinBox limits a value to the range in force at that
// moment. The same limit applies when a stored rule is loaded: 200 in a box that ends at 180 shows
// 180, and closing the window stores 180.
QSpinBox *numberBox(const QString &name, int minimum, int maximum, int initial, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(1);
    box->setValue(initial);
    box->setMinimumWidth(80);
    return box;
}

QCheckBox *switchBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// The length limit also cuts text set by the program, so a longer stored value is shown shortened
// and is stored that way on closing.
QLineEdit *textEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a text field could press one of
    // them. Here that might start an import or a clearing.
    b->setAutoDefault(false);
    return b;
}

// "label [number] text" on one line.
QHBoxLayout *numberLine(const QString &before, QSpinBox *box, const QString &after)
{
    // The labels and the layout have no parent yet. They get one when the line is added to a
    // layout that is installed on a page, so the result must not be left unused.
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(before));
    line->addWidget(box);
    line->addWidget(new QLabel(after));
    line->addStretch(1);
    return line;
}

} // namespace

// Hooks shared by all instances and empty until set from outside. The stock clearing offers a
// backup only when both are set and the first one returns true.
std::function<bool()> TXiTongGuiZeCanShuFrm::BackupWindowAvailable;
std::function<void()> TXiTongGuiZeCanShuFrm::OpenBackupWindow;

TXiTongGuiZeCanShuFrm::TXiTongGuiZeCanShuFrm(QWidget *Owner, TmyUserSecurityData *usd) : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("XiTongGuiZeCanShuFrm"));
    setWindowTitle(QStringLiteral("业务规则及参数配置"));

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // The build functions create the controls that loadControls, reloadPictures and
    // refreshMemberTypes fill, so the tabs have to be built before those calls. The pages start
    // without a parent, and addTab takes them over.
    TabControl1->addTab(buildBasicTab(), QStringLiteral("基本信息设置"));
    TabControl1->addTab(buildPrintTab(), QStringLiteral("打印控制规则"));
    TabControl1->addTab(buildRevocationTab(), QStringLiteral("单据撤销规则"));
    TabControl1->addTab(buildMemberTab(), QStringLiteral("会员控制规则"));
    TabControl1->addTab(buildStockTab(), QStringLiteral("库存数据清空"));
    Button_Exit = button(QStringLiteral("Button_Exit"), QStringLiteral("退出"), this);
    // Leaves through close, so the exit button also stores the rules.
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addWidget(TabControl1, 1);
    main->addLayout(bottom);
    resize(1080, 700);

    // The stored rules, not the copy this session read at login: another
    // workstation may have changed them since, and closing stores them all.
    _TXiTongGuiZeCanShuRecord rec;
    // The flag gives the direction: true reads the rules into rec, and false, used in FormClose,
    // writes them.
    MyDataModule->DuXieGuiZeCanShuPeiZhi(true, rec);
    loadControls(rec);
    reloadPictures();
    // No code to look for, so the first member type becomes current.
    refreshMemberTypes(QString());
}

// ---------------------------------------------------------------------------
// Building the tabs

QWidget *TXiTongGuiZeCanShuFrm::buildBasicTab()
{
    auto *page = new QWidget;
    Edit_JIGOUMINGCHENG = textEdit(QStringLiteral("Edit_JIGOUMINGCHENG"), 100, page);
    ComboBox_QIYONGQUANXIANKONGZHI = new QComboBox(page);
    ComboBox_QIYONGQUANXIANKONGZHI->setObjectName(QStringLiteral("ComboBox_QIYONGQUANXIANKONGZHI"));
    // The order carries the meaning: index 0 is off and index 1 is on. loadControls and
    // controlsRecord rely on these positions, not on the texts.
    ComboBox_QIYONGQUANXIANKONGZHI->addItems({kRightsOff, kRightsOn});
    Edit_JIGOUDIZHI = textEdit(QStringLiteral("Edit_JIGOUDIZHI"), 200, page);
    Edit_JIGOUDIANHUA = textEdit(QStringLiteral("Edit_JIGOUDIANHUA"), 50, page);
    Edit_JIGOUXINYONGDAIMA = textEdit(QStringLiteral("Edit_JIGOUXINYONGDAIMA"), 50, page);
    Edit_JIGOUZHIYEXUKEZHENGHAOMA = textEdit(QStringLiteral("Edit_JIGOUZHIYEXUKEZHENGHAOMA"), 50, page);
    Edit_BEIJINGTUPIANLUJING = new QLineEdit(page);
    Edit_BEIJINGTUPIANLUJING->setObjectName(QStringLiteral("Edit_BEIJINGTUPIANLUJING"));
    // Read-only, so the path changes only through the picture chooser, which checks that the file
    // can be read as a picture.
    Edit_BEIJINGTUPIANLUJING->setReadOnly(true);
    CornerButton11 = button(QStringLiteral("CornerButton11"), QStringLiteral("快选"), page);
    ComboBox_ShouFeiDanMoRenChuKuFangShi = new QComboBox(page);
    ComboBox_ShouFeiDanMoRenChuKuFangShi->setObjectName(QStringLiteral("ComboBox_ShouFeiDanMoRenChuKuFangShi"));
    // The item texts are themselves the values kept in the rule record. loadControls looks the
    // stored text up and controlsRecord takes the current text, so rewording an item changes the
    // data.
    ComboBox_ShouFeiDanMoRenChuKuFangShi->addItems({_dbFieldValue_ShouFeiChuKu_ChuKu, _dbFieldValue_ShouFeiChuKu_BuChuKu});
    Switch_ZhuJieMian3DDaoHang = switchBox(QStringLiteral("Switch_ZhuJieMian3DDaoHang"), QString(), page);

    auto *background = new QHBoxLayout;
    background->addWidget(Edit_BEIJINGTUPIANLUJING, 1);
    background->addWidget(CornerButton11);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("医疗机构名称"), Edit_JIGOUMINGCHENG);
    form->addRow(QStringLiteral("软件功能模块操作人员分工权限控制"), ComboBox_QIYONGQUANXIANKONGZHI);
    form->addRow(QStringLiteral("医疗机构地址"), Edit_JIGOUDIZHI);
    form->addRow(QStringLiteral("医疗机构电话"), Edit_JIGOUDIANHUA);
    form->addRow(QStringLiteral("机构信用代码"), Edit_JIGOUXINYONGDAIMA);
    form->addRow(QStringLiteral("执业许可证号码"), Edit_JIGOUZHIYEXUKEZHENGHAOMA);
    form->addRow(QStringLiteral("选择主界面背景图片") + kLocalOnly, background);
    form->addRow(QStringLiteral("收费时默认药材出库处置方式") + kLocalOnly, ComboBox_ShouFeiDanMoRenChuKuFangShi);
    form->addRow(QStringLiteral("主界面是否开启3D导航模型") + kLocalOnly, Switch_ZhuJieMian3DDaoHang);

    // One row for each QR picture. The double pointers lead to the dialog's members, so the loop
    // below can create the widgets and store them in those members. The titles hold Chinese text
    // and are decoded as UTF-8, while the object names are plain Latin-1.
    struct Picture {
        TImageControl **control;
        const char *name;
        const char *title;
        QPushButton **import;
        const char *importName;
        QPushButton **clear;
        const char *clearName;
    } pictures[] = {
        {&ImageControl_FuWuErWeiMa, "ImageControl_FuWuErWeiMa", "医疗服务二维码图", &Button_FuWuErWeiMa,
         "Button_FuWuErWeiMa", &Button1, "Button1"},
        {&ImageControl_WeiXin, "ImageControl_WeiXin", "微信支付二维码图", &Button2, "Button2", &Button3, "Button3"},
        {&ImageControl_ZhiFuBao, "ImageControl_ZhiFuBao", "支付宝支付二维码图", &Button4, "Button4", &Button5,
         "Button5"},
        {&ImageControl_QiTa, "ImageControl_QiTa", "其他支付二维码图", &Button6, "Button6", &Button7, "Button7"},
    };
    auto *qr = new QGridLayout;
    int column = 0;
    for (const Picture &p : pictures) {
        auto *box = new QGroupBox(QString::fromUtf8(p.title), page);
        *p.control = new TImageControl(box);
        (*p.control)->setObjectName(QString::fromLatin1(p.name));
        (*p.control)->setFixedSize(160, 160);
        *p.import = button(QString::fromLatin1(p.importName), QStringLiteral("导入二维码"), box);
        *p.clear = button(QString::fromLatin1(p.clearName), QStringLiteral("清除"), box);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(*p.import);
        buttons->addWidget(*p.clear);
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(*p.control, 0, Qt::AlignHCenter);
        layout->addLayout(buttons);
        qr->addWidget(box, 0, column++);
    }

    // These connections must follow the loop, since the import and clear buttons do not exist
    // before it.
    connect(CornerButton11, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::CornerButton11Click);
    connect(Button_FuWuErWeiMa, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button_FuWuErWeiMaClick);
    connect(Button2, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button6Click);
    connect(Button1, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button7Click);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(qr);
    layout->addStretch(1);
    return page;
}

QWidget *TXiTongGuiZeCanShuFrm::buildPrintTab()
{
    auto *page = new QWidget;
    // The initial values here last only until the constructor calls loadControls, which puts in
    // the stored ones. The ranges stay in force: 1 to 30 herbs a line, and 3 to 12 characters for
    // the column alignment.
    NumberBox_CAOYAOCHUFANG_HANGSHULIANG =
        numberBox(QStringLiteral("NumberBox_CAOYAOCHUFANG_HANGSHULIANG"), 1, 30, 4, page);
    NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU =
        numberBox(QStringLiteral("NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU"), 3, 12, 4, page);
    Switch_CAOYAOCHUFANG_BAIFANGWEIZHI = switchBox(QStringLiteral("Switch_CAOYAOCHUFANG_BAIFANGWEIZHI"),
                                                   QStringLiteral("草药每味药打印摆放位置以便取药"), page);
    Switch_DANYAOCHUFANG_BAIFANGWEIZHI = switchBox(QStringLiteral("Switch_DANYAOCHUFANG_BAIFANGWEIZHI"),
                                                   QStringLiteral("单药每味药打印摆放位置以便取药"), page);
    Switch_ChuFangJieWeiKongBaiTiShi = switchBox(QStringLiteral("Switch_ChuFangJieWeiKongBaiTiShi"),
                                                 QStringLiteral("处方打印结尾添加 \"处方结尾,以下空白\" 字样"), page);
    Switch_DaYin_ShiFouXianShiYuLan = switchBox(QStringLiteral("Switch_DaYin_ShiFouXianShiYuLan"),
                                                QStringLiteral("打印前是否需要预览效果") + kLocalOnly, page);
    Switch_DaYin_ShiFouXianShiDaYinJiXuanZe =
        switchBox(QStringLiteral("Switch_DaYin_ShiFouXianShiDaYinJiXuanZe"),
                  QStringLiteral("打印前是否显示打印机选择对话框") + kLocalOnly, page);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(numberLine(QStringLiteral("草药处方每行打印"), NumberBox_CAOYAOCHUFANG_HANGSHULIANG,
                                 QStringLiteral("味草药")));
    layout->addLayout(numberLine(QStringLiteral("草药处方打印每列按"), NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU,
                                 QStringLiteral("个汉字草药名进行竖对齐")));
    for (QCheckBox *box : {Switch_CAOYAOCHUFANG_BAIFANGWEIZHI, Switch_DANYAOCHUFANG_BAIFANGWEIZHI,
                           Switch_ChuFangJieWeiKongBaiTiShi, Switch_DaYin_ShiFouXianShiYuLan,
                           Switch_DaYin_ShiFouXianShiDaYinJiXuanZe})
        layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget *TXiTongGuiZeCanShuFrm::buildRevocationTab()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // A table of member addresses, as on the first tab: the loop creates each box and stores it in
    // the dialog through the pointer. A further rule of this kind needs a row here and its field
    // in both loadControls and controlsRecord.
    const struct {
        QSpinBox **box;
        const char *name;
        const char *text;
    } lines[] = {
        {&NumberBox_TS_CHEXIAOSHOUFEIDAN, "NumberBox_TS_CHEXIAOSHOUFEIDAN", "天内的收费单可被撤销收费"},
        {&NumberBox_TS_CHEXIAORUKUDAN, "NumberBox_TS_CHEXIAORUKUDAN", "天内的入库单可被撤销入库"},
        {&NumberBox_TS_CHEXIAOCHUKUDAN, "NumberBox_TS_CHEXIAOCHUKUDAN", "天内的出库单可被撤销出库"},
        {&NumberBox_TS_CHEXIAOPANDIAN, "NumberBox_TS_CHEXIAOPANDIAN", "天内的盘点单可被撤销盘点"},
        {&NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN, "NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN",
         "天内的审签的门诊日志可以撤销审签"},
    };
    // All five rules share the range of 1 to 180 days, so none of them can be switched off with a
    // 0 here.
    for (const auto &line : lines) {
        *line.box = numberBox(QString::fromLatin1(line.name), 1, 180, 3, page);
        layout->addLayout(numberLine(QStringLiteral("仅限"), *line.box, QString::fromUtf8(line.text)));
    }
    layout->addStretch(1);
    return page;
}

QWidget *TXiTongGuiZeCanShuFrm::buildMemberTab()
{
    auto *page = new QWidget;
    StringGrid_HuiYuanLeiXing = new QTableWidget(page);
    StringGrid_HuiYuanLeiXing->setObjectName(QStringLiteral("StringGrid_HuiYuanLeiXing"));
    // The order of these headings is fixed by refreshMemberTypes, which fills the cells and
    // stretches the name column by number.
    SetUpListGrid(StringGrid_HuiYuanLeiXing, {QStringLiteral("排序号"), QStringLiteral("使用标志"),
                                              QStringLiteral("会员类型显示名称"), QStringLiteral("会员价比例"),
                                              QStringLiteral("加入人数")});
    Button8 = button(QStringLiteral("Button8"), QStringLiteral("使用/关闭"), page);
    Button9 = button(QStringLiteral("Button9"), QStringLiteral("修改显示名称"), page);
    Button10 = button(QStringLiteral("Button10"), QStringLiteral("改会员价比例"), page);
    connect(Button8, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button10Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button8);
    buttons->addWidget(Button9);
    buttons->addWidget(Button10);
    buttons->addStretch(1);
    auto *note = new QLabel(
        QStringLiteral("被关闭的会员类型，新加入的会员不能再选择该类型会员，原来已经加入的会员仍继续有效。\n"
                       "开处方及划价收费不会自动使用会员折扣比例，需要点击使用会员折扣比例才生效。"),
        page);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(StringGrid_HuiYuanLeiXing, 1);
    layout->addWidget(note);
    return page;
}

QWidget *TXiTongGuiZeCanShuFrm::buildStockTab()
{
    auto *page = new QWidget;
    auto *note = new QLabel(QStringLiteral("清空所有药材库存(库存量归0,只保留药材名称,单位,规格等基础信息，其它入库，出库，"
                                           "养护，调价，盘点等信息全部清空)"),
                            page);
    note->setWordWrap(true);
    Button12 = button(QStringLiteral("Button12"), QStringLiteral("确认清空"), page);
    connect(Button12, &QPushButton::clicked, this, &TXiTongGuiZeCanShuFrm::Button12Click);
    auto *line = new QHBoxLayout;
    line->addWidget(Button12);
    line->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addLayout(line);
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------------------
// Rule record and controls

void TXiTongGuiZeCanShuFrm::loadControls(const _TXiTongGuiZeCanShuRecord &rec)
{
    // findText gives -1 for a text that is not in the list, such as an empty one. The first item
    // is then chosen, and closing the window stores it.
    const int stockOut = ComboBox_ShouFeiDanMoRenChuKuFangShi->findText(rec.LOCAL_ShouFeiDanMoRenChuKuFangShi);
    ComboBox_ShouFeiDanMoRenChuKuFangShi->setCurrentIndex(stockOut >= 0 ? stockOut : 0);
    Edit_JIGOUMINGCHENG->setText(rec.GLO_JIGOUMINGCHENG);
    ComboBox_QIYONGQUANXIANKONGZHI->setCurrentIndex(rec.GLO_QIYONGQUANXIANKONGZHI ? 1 : 0);
    Edit_JIGOUDIZHI->setText(rec.GLO_JIGOUDIZHI);
    Edit_JIGOUDIANHUA->setText(rec.GLO_JIGOUDIANHUA);
    Edit_JIGOUXINYONGDAIMA->setText(rec.GLO_JIGOUXINYONGDAIMA);
    Edit_JIGOUZHIYEXUKEZHENGHAOMA->setText(rec.GLO_JIGOUZHIYEXUKEZHENGHAOMA);
    Edit_BEIJINGTUPIANLUJING->setText(rec.LOCAL_BEIJINGTUPIANLUJING);
    Switch_ZhuJieMian3DDaoHang->setChecked(rec.LOCAL_ZHUJIEMIAN3DDAOHANG);
    NumberBox_CAOYAOCHUFANG_HANGSHULIANG->setValue(rec.GLO_CAOYAOCHUFANG_HANGSHULIANG);
    NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU->setValue(rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU);
    Switch_CAOYAOCHUFANG_BAIFANGWEIZHI->setChecked(rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI);
    Switch_DANYAOCHUFANG_BAIFANGWEIZHI->setChecked(rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI);
    Switch_ChuFangJieWeiKongBaiTiShi->setChecked(rec.GLO_CHUFANGJIEWEITISHIKONGBAI);
    Switch_DaYin_ShiFouXianShiYuLan->setChecked(rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN);
    Switch_DaYin_ShiFouXianShiDaYinJiXuanZe->setChecked(rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE);
    NumberBox_TS_CHEXIAOSHOUFEIDAN->setValue(rec.GLO_TS_CHEXIAOSHOUFEIDAN);
    NumberBox_TS_CHEXIAORUKUDAN->setValue(rec.GLO_TS_CHEXIAORUKUDAN);
    NumberBox_TS_CHEXIAOCHUKUDAN->setValue(rec.GLO_TS_CHEXIAOCHUKUDAN);
    NumberBox_TS_CHEXIAOPANDIAN->setValue(rec.GLO_TS_CHEXIAOPANDIAN);
    NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN->setValue(rec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN);
}

// Builds a fresh record from the controls alone, without looking at the one that was loaded. A
// field not assigned here therefore goes to the database with the record's initial value. Typed
// texts lose the blanks at both ends.
_TXiTongGuiZeCanShuRecord TXiTongGuiZeCanShuFrm::controlsRecord() const
{
    _TXiTongGuiZeCanShuRecord rec;
    rec.GLO_JIGOUMINGCHENG = Edit_JIGOUMINGCHENG->text().trimmed();
    rec.GLO_QIYONGQUANXIANKONGZHI = ComboBox_QIYONGQUANXIANKONGZHI->currentIndex() == 1;
    rec.GLO_JIGOUDIZHI = Edit_JIGOUDIZHI->text().trimmed();
    rec.GLO_JIGOUDIANHUA = Edit_JIGOUDIANHUA->text().trimmed();
    rec.GLO_JIGOUXINYONGDAIMA = Edit_JIGOUXINYONGDAIMA->text().trimmed();
    rec.GLO_JIGOUZHIYEXUKEZHENGHAOMA = Edit_JIGOUZHIYEXUKEZHENGHAOMA->text().trimmed();
    rec.LOCAL_BEIJINGTUPIANLUJING = Edit_BEIJINGTUPIANLUJING->text().trimmed();
    rec.LOCAL_ShouFeiDanMoRenChuKuFangShi = ComboBox_ShouFeiDanMoRenChuKuFangShi->currentText();
    rec.LOCAL_ZHUJIEMIAN3DDAOHANG = Switch_ZhuJieMian3DDaoHang->isChecked();
    rec.GLO_CAOYAOCHUFANG_HANGSHULIANG = NumberBox_CAOYAOCHUFANG_HANGSHULIANG->value();
    rec.GLO_CAOYAOCHUFANG_DUIQIHANZISHU = NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU->value();
    rec.GLO_CAOYAOCHUFANG_BAIFANGWEIZHI = Switch_CAOYAOCHUFANG_BAIFANGWEIZHI->isChecked();
    rec.GLO_DANYAOCHUFANG_BAIFANGWEIZHI = Switch_DANYAOCHUFANG_BAIFANGWEIZHI->isChecked();
    rec.GLO_CHUFANGJIEWEITISHIKONGBAI = Switch_ChuFangJieWeiKongBaiTiShi->isChecked();
    rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN = Switch_DaYin_ShiFouXianShiYuLan->isChecked();
    rec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = Switch_DaYin_ShiFouXianShiDaYinJiXuanZe->isChecked();
    rec.GLO_TS_CHEXIAOSHOUFEIDAN = NumberBox_TS_CHEXIAOSHOUFEIDAN->value();
    rec.GLO_TS_CHEXIAORUKUDAN = NumberBox_TS_CHEXIAORUKUDAN->value();
    rec.GLO_TS_CHEXIAOCHUKUDAN = NumberBox_TS_CHEXIAOCHUKUDAN->value();
    rec.GLO_TS_CHEXIAOPANDIAN = NumberBox_TS_CHEXIAOPANDIAN->value();
    rec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN = NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN->value();
    return rec;
}

void TXiTongGuiZeCanShuFrm::FormClose()
{
    // Closing can come through here more than once: QDialog's closeEvent calls reject for a
    // visible dialog, which leads to done, and both overrides call this method. The first pass
    // does the work.
    if (m_stored)
        return;
    // Set before the attempt, so that closing events arriving while the error box is open do not
    // start a second save. A failed save is not tried again either.
    m_stored = true;
    _TXiTongGuiZeCanShuRecord rec = controlsRecord();
    try {
        MyDataModule->DuXieGuiZeCanShuPeiZhi(false, rec);
    } catch (const std::exception &e) {
        // The window closes all the same: a database that cannot take the
        // rules must not keep the operator in this window. This session
        // keeps the rules it had.
        const auto *error = dynamic_cast<const EPardexaError *>(&e);
        // The program's own error class carries its message as a QString, which is shown as it is.
        // The what() text of other exceptions is bytes and is converted from the local encoding.
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n")
                                      + (error ? error->message() : QString::fromLocal8Bit(e.what())));
        return;
    }
    // In force for this session at once.
    if (m_pUSD)
        m_pUSD->XiTongGuiZeCanShuRec = rec;
}

void TXiTongGuiZeCanShuFrm::closeEvent(QCloseEvent *event)
{
    // The rules are stored before the base class goes on to hide the dialog.
    FormClose();
    QDialog::closeEvent(event);
}

// Covers the ways out that do not begin with closeEvent: Escape, for example, goes through reject
// straight to done.
void TXiTongGuiZeCanShuFrm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Background picture and QR pictures

void TXiTongGuiZeCanShuFrm::CornerButton11Click()
{
    const QString file = TPictureOpenDialog::Choose(this, kPictureTitle, kPictureFilter);
    // Cancelling the chooser is the way to remove the background, unlike the QR import below,
    // where cancelling keeps the picture. The empty path takes effect in the database only when
    // the window closes.
    if (file.isEmpty()) {
        Edit_BEIJINGTUPIANLUJING->clear(); // no background picture
        return;
    }
    // The file is read only to find out whether it is a usable picture. What the rules keep is its
    // path, so the file has to stay where it is.
    const TPictureImport picture = ReadJpegOrPngFile(file);
    if (!picture.ok()) {
        TjzqFunPack::MessageBox_Error(picture.error);
        return;
    }
    // Made absolute so that the path does not depend on the working directory of a later run.
    Edit_BEIJINGTUPIANLUJING->setText(QFileInfo(file).absoluteFilePath());
}

TImageControl *TXiTongGuiZeCanShuFrm::pictureControl(TRulePicture which) const
{
    switch (which) {
    case TRulePicture::FuWu:
        return ImageControl_FuWuErWeiMa;
    case TRulePicture::WeiXin:
        return ImageControl_WeiXin;
    case TRulePicture::ZhiFuBao:
        return ImageControl_ZhiFuBao;
    // Leaves the switch instead of returning, so that the function also has a return after it. A
    // value outside the four would get this control too.
    case TRulePicture::QiTa:
        break;
    }
    return ImageControl_QiTa;
}

// Replaces all four pictures with the stored ones. Besides filling the window at the start, this
// undoes a picture that is on screen but could not be stored.
void TXiTongGuiZeCanShuFrm::reloadPictures()
{
    const TRulePictures stored = MyDataModule->ReadRulePictures();
    for (TRulePicture which : {TRulePicture::FuWu, TRulePicture::WeiXin, TRulePicture::ZhiFuBao, TRulePicture::QiTa})
        pictureControl(which)->SetPictureData(stored[which]);
}

void TXiTongGuiZeCanShuFrm::importPicture(TRulePicture which)
{
    const QString file = TPictureOpenDialog::Choose(this, kPictureTitle, kPictureFilter);
    if (file.isEmpty())
        return;
    const TPictureImport picture = ReadJpegOrPngFile(file);
    if (!picture.ok()) {
        TjzqFunPack::MessageBox_Error(picture.error);
        return;
    }
    // The new picture is shown first and stored at once, without waiting for the window to close.
    // If storing fails, reloadPictures puts the previous one back.
    pictureControl(which)->SetPicture(picture.picture);
    // The bytes delivered by the reader are stored, not the decoded picture that the control
    // shows.
    if (!MyDataModule->StoreRulePicture(which, picture.bytes)) {
        // The printed documents use what is stored, so the window shows that.
        ShowOperationFailed();
        reloadPictures();
    }
}

void TXiTongGuiZeCanShuFrm::clearPicture(TRulePicture which)
{
    pictureControl(which)->Clear();
    // Empty data stands for no picture. As with an import this is stored immediately, so closing
    // the window plays no part in it.
    if (!MyDataModule->StoreRulePicture(which, QByteArray())) {
        ShowOperationFailed();
        reloadPictures();
    }
}

void TXiTongGuiZeCanShuFrm::Button_FuWuErWeiMaClick()
{
    importPicture(TRulePicture::FuWu);
}

void TXiTongGuiZeCanShuFrm::Button2Click()
{
    importPicture(TRulePicture::WeiXin);
}

void TXiTongGuiZeCanShuFrm::Button4Click()
{
    importPicture(TRulePicture::ZhiFuBao);
}

void TXiTongGuiZeCanShuFrm::Button6Click()
{
    importPicture(TRulePicture::QiTa);
}

void TXiTongGuiZeCanShuFrm::Button1Click()
{
    clearPicture(TRulePicture::FuWu);
}

void TXiTongGuiZeCanShuFrm::Button3Click()
{
    clearPicture(TRulePicture::WeiXin);
}

void TXiTongGuiZeCanShuFrm::Button5Click()
{
    clearPicture(TRulePicture::ZhiFuBao);
}

void TXiTongGuiZeCanShuFrm::Button7Click()
{
    clearPicture(TRulePicture::QiTa);
}

// ---------------------------------------------------------------------------
// Member types

QString TXiTongGuiZeCanShuFrm::FDQuery_HuiYuanLeiXingSHOUFEIBILIGetText(Money ratio)
{
    return FormatText(QStringLiteral("%8.2f %%"), {ratio.toDouble()});
}

// Points into FDQuery_HuiYuanLeiXing, so the result is valid only until the next
// refreshMemberTypes. It is nullptr when no row is current, and the button handlers check for that
// before they go on.
const TMemberTypeRow *TXiTongGuiZeCanShuFrm::CurrentMemberType() const
{
    const int row = StringGrid_HuiYuanLeiXing->currentRow();
    return row >= 0 && row < FDQuery_HuiYuanLeiXing.size() ? &FDQuery_HuiYuanLeiXing[row] : nullptr;
}

// Reads the types again, fills row i from element i and makes the type with the code locate
// current. If the code is not found the first row is chosen; an empty list leaves no current row
// to set.
void TXiTongGuiZeCanShuFrm::refreshMemberTypes(const QString &locate)
{
    FDQuery_HuiYuanLeiXing = MyDataModule->ReadMemberTypes();
    QTableWidget *grid = StringGrid_HuiYuanLeiXing;
    grid->setRowCount(FDQuery_HuiYuanLeiXing.size());
    int target = 0;
    for (int i = 0; i < FDQuery_HuiYuanLeiXing.size(); ++i) {
        const TMemberTypeRow &t = FDQuery_HuiYuanLeiXing[i];
        grid->setItem(i, 0, TextCell(t.HUIYUANLEIXINGHAO));
        grid->setItem(i, 1, CheckCell(t.SHIYONGBIAOZHI));
        grid->setItem(i, 2, TextCell(t.HUIYUANLEIXINGMINGCHENG));
        QTableWidgetItem *ratio = TextCell(FDQuery_HuiYuanLeiXingSHOUFEIBILIGetText(t.SHOUFEIBILI));
        ratio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(i, 3, ratio);
        QTableWidgetItem *members = TextCell(QString::number(t.JIARURENSHU));
        members->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(i, 4, members);
        if (t.HUIYUANLEIXINGHAO == locate)
            target = i;
    }
    if (!FDQuery_HuiYuanLeiXing.isEmpty())
        grid->setCurrentCell(target, 0);
    FitColumns(grid);
    // Comes after FitColumns so that the name column takes the remaining width whatever sizes were
    // fitted before.
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

// The shared end of the three member type buttons. Each caller fills one argument and passes
// nullopt for the other two. A current type is required, as the pointer is used here without a
// check.
void TXiTongGuiZeCanShuFrm::changeMemberType(const std::optional<bool> &inUse, const std::optional<QString> &name,
                                             const std::optional<Money> &ratio)
{
    // A copy, because the refresh replaces the list and the code is still needed to find the row
    // again.
    const QString code = CurrentMemberType()->HUIYUANLEIXINGHAO;
    const bool stored = MyDataModule->HuiYuanGuiZe_XiuGai(code, inUse, name, ratio);
    // Runs after a failure as well, so the grid shows the stored values before the message
    // appears.
    refreshMemberTypes(code);
    if (!stored)
        ShowOperationFailed();
}

void TXiTongGuiZeCanShuFrm::Button8Click()
{
    const TMemberTypeRow *type = CurrentMemberType();
    if (!type)
        return;
    // The question chooses the new state rather than confirming a switch: mrYes passes true and
    // any other result passes false. The state the type has now is not looked at.
    int answer = mrNo;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvHuiYuanKongZhiGuiZe_QiYongGuanBi_TiShi, {type->HUIYUANLEIXINGMINGCHENG.trimmed()}),
        [&](int result) { answer = result; });
    changeMemberType(answer == mrYes, std::nullopt, std::nullopt);
}

void TXiTongGuiZeCanShuFrm::Button9Click()
{
    const TMemberTypeRow *type = CurrentMemberType();
    if (!type)
        return;
    TjzqParam value;
    if (TjzqFunPack::DoInputBox(eIT_Text, type->HUIYUANLEIXINGMINGCHENG, QVariant(),
                                _ucsvHuiYuanKongZhiGuiZe_XiuGaiMingCheng_TiShi, &value)
        != mrOk)
        return;
    const QString name = value.val1.toString().trimmed();
    // A name made up only of blanks counts as no change and is dropped without a message.
    if (name.isEmpty())
        return;
    changeMemberType(std::nullopt, name, std::nullopt);
}

void TXiTongGuiZeCanShuFrm::Button10Click()
{
    const TMemberTypeRow *type = CurrentMemberType();
    if (!type)
        return;
    TjzqParam value;
    // The present ratio is offered as the starting value, in percent as in the grid.
    if (TjzqFunPack::DoInputBox(eIT_Float, type->SHOUFEIBILI.toDouble(), QVariant(),
                                FormatText(_ucsvHuiYuanKongZhiGuiZe_XiuGaiShouFeiBiLi_TiShi,
                                           {type->HUIYUANLEIXINGMINGCHENG.trimmed()}),
                                &value)
        != mrOk)
        return;
    bool ok = false;
    const double typed = value.val1.toDouble(&ok);
    // The percentage as typed decides, before any rounding to the stored
    // decimals: 0.0099 is refused, 0.01 and 500 are taken.
    if (!ok || !(typed >= 0.01 && typed <= 500)) {
        TjzqFunPack::MessageBox_Error(_ucsvHuiYuanKongZhiGuiZe_XiuGaiShouFeiBiLi_CuoWu);
        return;
    }
    changeMemberType(std::nullopt, std::nullopt, Money::fromDouble(typed));
}

// ---------------------------------------------------------------------------
// Stock clearing

void TXiTongGuiZeCanShuFrm::Button12Click()
{
    // A missing user record counts as having no right. It is tested first because the right and
    // the warning text both come from that record.
    if (!m_pUSD || !m_pUSD->HasRight(_TQuanXian_Rec::YeWuGuiZe_QingKongKuCun)) {
        TjzqFunPack::MessageBox_Error(m_pUSD ? m_pUSD->NoPermitWarning(_TQuanXian_Rec::YeWuGuiZe_QingKongKuCun)
                                             : _ucsvT_CaoZuo_ShiBai);
        return;
    }
    // Nothing brings the cleared records back: say what goes before asking
    // for the code, and offer a backup first.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(_ucsvBenDiShuJuQingKong_QingKongNeiRong, [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Both hooks are tested before either is called, since calling an empty std::function throws.
    // When the backup window is not available the question is skipped and the clearing goes on.
    if (BackupWindowAvailable && OpenBackupWindow && BackupWindowAvailable()) {
        bool backupFirst = false;
        TjzqFunPack::MessageBox_Confirm(_ucsvBenDiShuJuQingKong_XianBeiFen,
                                        [&](int result) { backupFirst = result == mrYes; });
        if (backupFirst) {
            // Closing comes first, which also stores the rules through FormClose, and only then
            // does the backup window open. The hook is static and does not depend on this dialog.
            // The clearing is not resumed afterwards; the operator has to start it again.
            close();
            OpenBackupWindow();
            return;
        }
    }

    // Three digits from a freshly seeded generator; a leading 0 counts.
    QRandomGenerator generator = QRandomGenerator::securelySeeded();
    // Kept as text because the digits are compared one by one: bounded(10) yields 0 to 9, so 0, 4
    // and 7 give "047", and typing 47 does not match.
    QString code;
    for (int i = 0; i < 3; ++i)
        code += QChar(u'0' + char16_t(generator.bounded(10)));

    // The callback fills both locals by reference before the call returns. Starting from mrCancel
    // means that a box closed without an answer clears nothing.
    int result = mrCancel;
    QString typed;
    TjzqFunPack::InputQuery_Multi(_ucsvBenDiShuJuQingKong_QingKongTiShi,
                                  {FormatText(_ucsvBenDiShuJuQingKong_QingKongTiShi1, {code})}, {QString()},
                                  [&](int modalResult, const QStringList &values) {
                                      result = modalResult;
                                      // value(0) gives an empty string if the list has no entries,
                                      // where indexing would be out of range. An empty string
                                      // never equals the three digits.
                                      typed = values.value(0);
                                  });
    if (result != mrOk)
        return;
    // Blanks around the typed code are forgiven. A wrong code ends the whole procedure, and the
    // next attempt gets a new one.
    if (typed.trimmed() != code) {
        TjzqFunPack::MessageBox_Error(_ucsvBenDiShuJuQingKong_QingKongQueRenMaCuoWu);
        return;
    }
    // The user record goes along with the request. Success is reported only when the call returns
    // true.
    if (MyDataModule->YaoCaiKuCun_QingKong(m_pUSD))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}
