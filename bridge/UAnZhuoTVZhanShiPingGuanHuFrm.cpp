/*
 * Edits what the clinic's TV screens show: the display mode, the look of the queue table, the
 * scrolling texts and pictures, and the upgrade package for the TV app. The constructor builds the
 * controls, reads the stored settings into them and loads both lists. Settings are written
 * together by the save button, while pictures, texts and the package go to the database as soon as
 * they are added or removed. Each grid row stands for the entry with the same index in
 * FDQuery_TuPian or FDQuery_WenZi, so list and grid are always refilled together. A text typed
 * over a row is saved when the selection moves, before another is added and on closing.
 */
#include "UAnZhuoTVZhanShiPingGuanHuFrm.h"

#include "UAdminFileDialog.h"
#include "UBridgeFraming.h"
#include "UComboColorBox.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UOperationFailed.h"
#include "UTextFormat.h"
#include "UTvData.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");
// Colours are laid out as in QRgb, alpha first: 0xFFFF4500 is opaque, with red 255, green 69 and
// blue 0.
constexpr quint32 kOrangeRed = 0xFFFF4500u;
constexpr quint32 kTeal = 0xFF008080u;
// The starting value of every number box, margins and reminder count included, and the fallback
// for a number that is not stored. It has to lie within the range of each box.
constexpr int kDefaultSize = 16;

// Returns the widget with its own type, so that creating, naming and assigning it fit into one
// expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    return named(new QPushButton(text, parent), name);
}

QSpinBox *numberBox(const char *name, int low, int high, QWidget *parent)
{
    auto *box = named(new QSpinBox(parent), name);
    // The range comes before the value, because setValue cuts the value to the range in force at
    // that moment.
    box->setRange(low, high);
    box->setValue(kDefaultSize);
    return box;
}

// Both lists have the same two columns and let one whole row be selected, never edited in place.
QTableWidget *listGrid(const char *name, QWidget *parent)
{
    auto *grid = named(new QTableWidget(0, 2, parent), name);
    grid->setHorizontalHeaderLabels({QStringLiteral("顺序号"), QStringLiteral("加入时间")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Refills the grid and selects the row whose record number is locate, or else the row nearest to
// the former selection. Callers pass -1 when they look for no particular row. The signals are
// blocked, so no selection handler runs on a half-filled grid; the caller has to show the selected
// entry itself afterwards.
void fillGrid(QTableWidget *grid, const QVector<TTVDisplayListRow> &rows, qint64 locate)
{
    const QSignalBlocker block(grid);
    // Taken before the row count changes, since removing rows can move the current one.
    const int previous = grid->currentRow();
    grid->setRowCount(int(rows.size()));
    int target = -1;
    for (int i = 0; i < rows.size(); ++i) {
        // The grid owns its items and deletes the one replaced here.
        grid->setItem(i, 0, new QTableWidgetItem(QString::number(rows[i].SHUNXUHAO)));
        grid->setItem(i, 1, new QTableWidgetItem(rows[i].R_LASTMODIFYTIME.toString(kTimeFormat)));
        if (rows[i].MINGXIJILUSN == locate)
            target = i;
    }
    grid->resizeColumnToContents(0);
    // After the last of five rows was deleted, previous is 4 and four rows remain, so row 3 is
    // selected. With no former selection, -1 becomes row 0.
    if (target < 0 && !rows.isEmpty())
        target = qBound(0, previous, int(rows.size()) - 1);
    // An empty list has no target and leaves the grid without a current row, which showPicture and
    // showText treat as nothing selected.
    if (target >= 0)
        grid->setCurrentCell(target, 0);
}

// The file types the screens show, by the file's first bytes, whatever its
// name says.
bool isJpegOrPng(const QByteArray &bytes)
{
    // A file shorter than four bytes gives a shorter head, which equals none of these.
    const QByteArray head = bytes.left(4);
    return head == QByteArray("\xFF\xD8\xFF\xE0", 4) || head == QByteArray("\xFF\xD8\xFF\xE1", 4)
        || head == QByteArray("\x89\x50\x4E\x47", 4);
}

// A negative number counts as not stored. Zero is a real value and is kept: with a fallback of 16,
// -1 becomes 16 and 0 stays 0.
qint64 orDefault(qint64 stored, qint64 fallback)
{
    return stored < 0 ? fallback : stored;
}

} // namespace

TAnZhuoTVZhanShiPingGuanHuFrm::TAnZhuoTVZhanShiPingGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("AnZhuoTVZhanShiPingGuanHuFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("安卓智能电视机顶盒展示屏内容管护"));
    // Has to come first: the steps after it fill these controls, and the stored mode brings up its
    // page only through the signals connected in there.
    buildControls();
    readSettings();
    refreshPictures(-1);
    refreshTexts(-1);
    // Called once by hand, because a number box sends no signal when the stored value equals the
    // one it already has, and the preview would then keep the default font.
    updatePreview();
}

TAnZhuoTVZhanShiPingGuanHuFrm::~TAnZhuoTVZhanShiPingGuanHuFrm() = default;

void TAnZhuoTVZhanShiPingGuanHuFrm::buildControls()
{
    // What the screens show: three buttons, none chosen until the stored mode
    // chooses one.
    auto *modeGroup = new QGroupBox(QStringLiteral("展示屏显示内容方式"), this);
    RadioButton_ZhanShiPing_GuaHaoPaiDui =
        named(new QRadioButton(QStringLiteral("展示屏用于显示挂号排队"), modeGroup), "RadioButton_ZhanShiPing_GuaHaoPaiDui");
    RadioButton_ZhanShiPing_WenZi =
        named(new QRadioButton(QStringLiteral("展示屏用于显示滚动文字"), modeGroup), "RadioButton_ZhanShiPing_WenZi");
    RadioButton_ZhanShiPing_TuPian =
        named(new QRadioButton(QStringLiteral("展示屏用于显示滚动图片"), modeGroup), "RadioButton_ZhanShiPing_TuPian");
    // Makes the three buttons exclude each other and gives them one common signal, buttonToggled,
    // which is connected to showMode below.
    m_mode = new QButtonGroup(this);
    auto *modeLayout = new QVBoxLayout(modeGroup);
    for (QRadioButton *b : {RadioButton_ZhanShiPing_GuaHaoPaiDui, RadioButton_ZhanShiPing_WenZi, RadioButton_ZhanShiPing_TuPian}) {
        m_mode->addButton(b);
        modeLayout->addWidget(b);
    }

    auto *marginGroup = new QGroupBox(QStringLiteral("电视画面"), this);
    NumberBox_ZuoKongBai = numberBox("NumberBox_ZuoKongBai", 0, 150, marginGroup);
    NumberBox_YouKongBai = numberBox("NumberBox_YouKongBai", 0, 150, marginGroup);
    for (QSpinBox *box : {NumberBox_ZuoKongBai, NumberBox_YouKongBai})
        box->setToolTip(QStringLiteral("留空白用于解决电视机显像偏移过多，导致显示出界看不见内容"));
    auto *marginLayout = new QFormLayout(marginGroup);
    marginLayout->addRow(QStringLiteral("电视左边留空"), NumberBox_ZuoKongBai);
    marginLayout->addRow(QStringLiteral("电视右边留空"), NumberBox_YouKongBai);

    auto *packageGroup = new QGroupBox(QStringLiteral("选取安卓电视端App升级包"), this);
    Edit_APPFile = named(new QLineEdit(packageGroup), "Edit_APPFile");
    Edit_APPFile->setReadOnly(true);
    Button_XuanQu = button("Button_XuanQu", QStringLiteral("选取"), packageGroup);
    Button_ShangChuan = button("Button_ShangChuan", QStringLiteral("上传升级包"), packageGroup);
    Button_ShangChuan->setToolTip(QStringLiteral("上传成功后，需要安卓段主动下载升级"));
    Button_QingChu = button("Button_QingChu", QStringLiteral("清除已上传"), packageGroup);
    Button_QingChu->setToolTip(QStringLiteral("清除已上传升级包"));
    auto *packageLayout = new QGridLayout(packageGroup);
    packageLayout->addWidget(Edit_APPFile, 0, 0, 1, 2);
    packageLayout->addWidget(Button_XuanQu, 0, 2);
    packageLayout->addWidget(Button_ShangChuan, 1, 1);
    packageLayout->addWidget(Button_QingChu, 1, 2);

    // The pages of the three modes; they have no tabs of their own.
    TabControl_ZhanShiPing = named(new QStackedWidget(this), "TabControl_ZhanShiPing");

    // The three pages are created without a parent; the stack takes ownership when they are added
    // to it further down.
    TabItem_GuaHaoPaiDui = named(new QWidget, "TabItem_GuaHaoPaiDui");
    Edit_ZhanShiPing_JIaoHao_1 = named(new QLineEdit(TabItem_GuaHaoPaiDui), "Edit_ZhanShiPing_JIaoHao_1");
    Edit_ZhanShiPing_JIaoHao_2 = named(new QLineEdit(TabItem_GuaHaoPaiDui), "Edit_ZhanShiPing_JIaoHao_2");
    // Limits typing to 50 characters, and also cuts a longer text that readSettings puts in.
    Edit_ZhanShiPing_JIaoHao_1->setMaxLength(50);
    Edit_ZhanShiPing_JIaoHao_2->setMaxLength(50);
    auto *namesGroup = new QGroupBox(QStringLiteral("排队表病人姓名隐私保护"), TabItem_GuaHaoPaiDui);
    RadioButton_XingMing_XianShi =
        named(new QRadioButton(QStringLiteral("显示病人完整姓名"), namesGroup), "RadioButton_XingMing_XianShi");
    RadioButton_XingMing_MoHu = named(new QRadioButton(QStringLiteral("显示病人模糊姓名"), namesGroup), "RadioButton_XingMing_MoHu");
    m_names = new QButtonGroup(this);
    m_names->addButton(RadioButton_XingMing_XianShi);
    m_names->addButton(RadioButton_XingMing_MoHu);
    auto *namesLayout = new QHBoxLayout(namesGroup);
    namesLayout->addWidget(RadioButton_XingMing_XianShi);
    namesLayout->addWidget(RadioButton_XingMing_MoHu);
    namesLayout->addStretch(1);
    NumberBox_JiaoHao_ZiHao = numberBox("NumberBox_JiaoHao_ZiHao", 8, 128, TabItem_GuaHaoPaiDui);
    ComboColorBox_JiaoHao_YanSe = named(new TComboColorBox(TabItem_GuaHaoPaiDui), "ComboColorBox_JiaoHao_YanSe");
    ComboColorBox_JiaoHao_YanSe->SetColor(kOrangeRed);
    NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang =
        numberBox("NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang", 0, 20, TabItem_GuaHaoPaiDui);
    NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang->setToolTip(
        QStringLiteral("排队表下方显示最近语音呼叫号码提醒。为0则不显示"));
    // The check boxes have no parent yet. They get the group box as parent when its layout takes
    // them in.
    CheckBox_JiaoHaoBiao_XingMing = named(new QCheckBox(QStringLiteral("显示病人姓名栏目")), "CheckBox_JiaoHaoBiao_XingMing");
    CheckBox_JiaoHaoBiao_YiShengKeShi =
        named(new QCheckBox(QStringLiteral("显示医生科室栏目")), "CheckBox_JiaoHaoBiao_YiShengKeShi");
    CheckBox_JiaoHaoBiao_ZhenDuanShi =
        named(new QCheckBox(QStringLiteral("显示诊断室栏目")), "CheckBox_JiaoHaoBiao_ZhenDuanShi");
    CheckBox_JiaoHaoBiao_TouXiang = named(new QCheckBox(QStringLiteral("显示病人卡通头像")), "CheckBox_JiaoHaoBiao_TouXiang");
    CheckBox_JiaoHaoBiao_DiSeJiaoTi =
        named(new QCheckBox(QStringLiteral("相邻两行颜色交替")), "CheckBox_JiaoHaoBiao_DiSeJiaoTi");
    auto *columns = new QGroupBox(QStringLiteral("排队表栏目"), TabItem_GuaHaoPaiDui);
    auto *columnsLayout = new QGridLayout(columns);
    const QList<QCheckBox *> checks = {CheckBox_JiaoHaoBiao_XingMing, CheckBox_JiaoHaoBiao_YiShengKeShi,
                                       CheckBox_JiaoHaoBiao_ZhenDuanShi, CheckBox_JiaoHaoBiao_TouXiang,
                                       CheckBox_JiaoHaoBiao_DiSeJiaoTi};
    // Three boxes to a row: the fifth, index 4, lands in row 1, column 1.
    for (int i = 0; i < checks.size(); ++i)
        columnsLayout->addWidget(checks[i], i / 3, i % 3);
    // The element type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce one type.
    for (QWidget *narrow : std::initializer_list<QWidget *>{NumberBox_JiaoHao_ZiHao, ComboColorBox_JiaoHao_YanSe,
                                                           NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang})
        narrow->setMaximumWidth(200);
    auto *queueLayout = new QFormLayout(TabItem_GuaHaoPaiDui);
    queueLayout->addRow(QStringLiteral("挂号排队表格抬头显示的宣传告知文字"), Edit_ZhanShiPing_JIaoHao_1);
    queueLayout->addRow(QStringLiteral("挂号排队表格结尾显示的宣传告知文字"), Edit_ZhanShiPing_JIaoHao_2);
    queueLayout->addRow(namesGroup);
    queueLayout->addRow(QStringLiteral("排队表字号"), NumberBox_JiaoHao_ZiHao);
    queueLayout->addRow(QStringLiteral("排队表文字颜色"), ComboColorBox_JiaoHao_YanSe);
    queueLayout->addRow(QStringLiteral("最近语音呼叫提醒数量"), NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang);
    queueLayout->addRow(columns);

    TabItem_WenZi = named(new QWidget, "TabItem_WenZi");
    NumberBox_ZhanShiPing_WenZi_ZiHao = numberBox("NumberBox_ZhanShiPing_WenZi_ZiHao", 8, 128, TabItem_WenZi);
    ComboColorBox_WenZi_BeiJingYanSe = named(new TComboColorBox(TabItem_WenZi), "ComboColorBox_WenZi_BeiJingYanSe");
    ComboColorBox_WenZi_BeiJingYanSe->SetColor(kTeal);
    ComboColorBox_WenZi_WenZiYanSe = named(new TComboColorBox(TabItem_WenZi), "ComboColorBox_WenZi_WenZiYanSe");
    ComboColorBox_WenZi_WenZiYanSe->SetColor(kOrangeRed);
    StringGrid_WenZi = listGrid("StringGrid_WenZi", TabItem_WenZi);
    Memo_WenZi = named(new QPlainTextEdit(TabItem_WenZi), "Memo_WenZi");
    Button_JiaRuWenZi = button("Button_JiaRuWenZi", QStringLiteral("加入文字"), TabItem_WenZi);
    Button_TiChuWenZi = button("Button_TiChuWenZi", QStringLiteral("剔除文字"), TabItem_WenZi);
    auto *textSettings = new QHBoxLayout;
    textSettings->addWidget(new QLabel(QStringLiteral("字号"), TabItem_WenZi));
    textSettings->addWidget(NumberBox_ZhanShiPing_WenZi_ZiHao);
    textSettings->addWidget(new QLabel(QStringLiteral("背景颜色"), TabItem_WenZi));
    textSettings->addWidget(ComboColorBox_WenZi_BeiJingYanSe);
    textSettings->addWidget(new QLabel(QStringLiteral("文字颜色"), TabItem_WenZi));
    textSettings->addWidget(ComboColorBox_WenZi_WenZiYanSe);
    textSettings->addStretch(1);
    auto *textButtons = new QVBoxLayout;
    textButtons->addWidget(Button_JiaRuWenZi);
    textButtons->addWidget(Button_TiChuWenZi);
    textButtons->addStretch(1);
    auto *textBody = new QHBoxLayout;
    textBody->addWidget(StringGrid_WenZi, 2);
    auto *textEdit = new QVBoxLayout;
    textEdit->addWidget(new QLabel(QStringLiteral("屏幕滚动显示文字内容(少于200字)"), TabItem_WenZi));
    textEdit->addWidget(Memo_WenZi, 1);
    textBody->addLayout(textEdit, 3);
    textBody->addLayout(textButtons);
    auto *textLayout = new QVBoxLayout(TabItem_WenZi);
    textLayout->addLayout(textSettings);
    textLayout->addLayout(textBody, 1);

    TabItem_TuPian = named(new QWidget, "TabItem_TuPian");
    StringGrid_TuPian = listGrid("StringGrid_TuPian", TabItem_TuPian);
    Image_TuPian = named(new QLabel(TabItem_TuPian), "Image_TuPian");
    Image_TuPian->setAlignment(Qt::AlignCenter);
    Image_TuPian->setMinimumSize(320, 240);
    Image_TuPian->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // the picture follows the box, not the other way
    Image_TuPian->setFrameShape(QFrame::StyledPanel);
    // The label's resize events arrive in eventFilter, which scales the picture anew.
    Image_TuPian->installEventFilter(this);
    Button_JiaRuTuPian = button("Button_JiaRuTuPian", QStringLiteral("加入图片"), TabItem_TuPian);
    Button_TiChuTuPian = button("Button_TiChuTuPian", QStringLiteral("剔除图片"), TabItem_TuPian);
    auto *pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(Button_JiaRuTuPian);
    pictureButtons->addWidget(Button_TiChuTuPian);
    pictureButtons->addStretch(1);
    auto *pictureBody = new QHBoxLayout;
    pictureBody->addWidget(StringGrid_TuPian, 2);
    pictureBody->addWidget(Image_TuPian, 3);
    pictureBody->addLayout(pictureButtons);
    auto *pictureLayout = new QVBoxLayout(TabItem_TuPian);
    pictureLayout->addWidget(new QLabel(QStringLiteral("屏幕显示滚动图片(数量不宜过多)"), TabItem_TuPian));
    pictureLayout->addLayout(pictureBody, 1);

    // The first page added is the one a stack shows, so the queue page is visible until a mode is
    // chosen. showMode picks pages by pointer and not by index.
    TabControl_ZhanShiPing->addWidget(TabItem_GuaHaoPaiDui);
    TabControl_ZhanShiPing->addWidget(TabItem_WenZi);
    TabControl_ZhanShiPing->addWidget(TabItem_TuPian);

    Button_CunPan = button("Button_CunPan", QStringLiteral("存盘发送"), this);
    Button_TuiChu = button("Button_TuiChu", QStringLiteral("退出"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(modeGroup);
    left->addWidget(marginGroup);
    left->addWidget(packageGroup);
    left->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(TabControl_ZhanShiPing, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_CunPan);
    buttons->addWidget(Button_TuiChu);
    auto *main = new QVBoxLayout(this);
    main->addLayout(body, 1);
    main->addLayout(buttons);
    resize(1200, 680);

    // A change of mode reports the button going off as well as the one going on; only the latter
    // switches the page. The cast holds because the group contains nothing but radio buttons.
    connect(m_mode, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *b, bool on) {
        if (on)
            showMode(static_cast<QRadioButton *>(b));
    });
    // The search goes through the children of this window, so it has to come after the pages have
    // joined the stack; before that they have no parent and their boxes would be missed. The
    // preview uses just one of these boxes, and a call for another sets the same look again.
    for (QSpinBox *box : findChildren<QSpinBox *>())
        connect(box, &QSpinBox::valueChanged, this, &TAnZhuoTVZhanShiPingGuanHuFrm::updatePreview);
    connect(ComboColorBox_WenZi_WenZiYanSe, &TComboColorBox::ColorChanged, this, &TAnZhuoTVZhanShiPingGuanHuFrm::updatePreview);
    connect(ComboColorBox_JiaoHao_YanSe, &TComboColorBox::ColorChanged, this, &TAnZhuoTVZhanShiPingGuanHuFrm::updatePreview);
    // The signal also comes when only the column changes. Comparing the rows avoids reading the
    // same picture from the database again.
    connect(StringGrid_TuPian, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            showPicture();
    });
    // By now the grid already stands on the new row, but m_textRow still holds the record number
    // of the old one. That is why saving has to come before showText, which replaces the number,
    // the typed text and the changed mark.
    connect(StringGrid_WenZi, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row == previous)
            return;
        // What was typed over the row left behind is saved first.
        saveTypedText();
        // Runs even when the typed text was refused or could not be saved; the new row's text then
        // takes its place.
        showText();
    });
    // Fires for typing and for text set by the program. m_showingText tells them apart, so that
    // showing a row does not count as an edit.
    connect(Memo_WenZi, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingText)
            return;
        // The text box holds at most the longest text, as a line edit would.
        const QString text = Memo_WenZi->toPlainText();
        if (text.size() > kMaxTextLength) {
            // Without the blocker, setting the shortened text would enter this handler again.
            const QSignalBlocker block(Memo_WenZi);
            Memo_WenZi->setPlainText(text.left(kMaxTextLength));
            // Setting the text puts the cursor at the start; it goes back to the end so that
            // typing can continue there.
            Memo_WenZi->moveCursor(QTextCursor::End);
        }
        // With no row selected m_textRow is -1, and the text has no record it could be saved to,
        // so it is not marked.
        m_textChanged = m_textRow >= 0;
    });
    connect(Button_CunPan, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_CunPanClick);
    connect(Button_TuiChu, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_TuiChuClick);
    connect(Button_JiaRuTuPian, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_JiaRuTuPianClick);
    connect(Button_TiChuTuPian, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_TiChuTuPianClick);
    connect(Button_JiaRuWenZi, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_JiaRuWenZiClick);
    connect(Button_TiChuWenZi, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_TiChuWenZiClick);
    connect(Button_XuanQu, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_XuanQuClick);
    connect(Button_ShangChuan, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_ShangChuanClick);
    connect(Button_QingChu, &QPushButton::clicked, this, &TAnZhuoTVZhanShiPingGuanHuFrm::Button_QingChuClick);
}

void TAnZhuoTVZhanShiPingGuanHuFrm::readSettings()
{
    const std::optional<TTVDisplaySettings> stored = TvData(*MyDataModule).ReadSettings();
    if (!stored)
        return; // no settings row: the controls keep their defaults
    const TTVDisplaySettings &s = *stored;
    // Blanks around the stored word do not matter. Checking a button here also turns to its page
    // through showMode; a word that matches none of the three leaves no button chosen.
    const QString mode = s.ZHANSHIPING_FANGSHI.trimmed();
    if (mode == _dbFieldValue_ZhanShiPing_FangShi_JiaoHao)
        RadioButton_ZhanShiPing_GuaHaoPaiDui->setChecked(true);
    else if (mode == _dbFieldValue_ZhanShiPing_FangShi_WenZi)
        RadioButton_ZhanShiPing_WenZi->setChecked(true);
    else if (mode == _dbFieldValue_ZhanShiPing_FangShi_TuPian)
        RadioButton_ZhanShiPing_TuPian->setChecked(true);
    // Handled like the mode: an unknown word leaves both buttons unchecked.
    const QString names = s.JIAOHAO_XM.trimmed();
    if (names == _dbFieldValue_ZhanShiPing_XingMing_XianShi)
        RadioButton_XingMing_XianShi->setChecked(true);
    else if (names == _dbFieldValue_ZhanShiPing_XingMing_MoHu)
        RadioButton_XingMing_MoHu->setChecked(true);
    Edit_ZhanShiPing_JIaoHao_1->setText(s.JIAOHAO_1);
    Edit_ZhanShiPing_JIaoHao_2->setText(s.JIAOHAO_2);
    // Out-of-range numbers are brought into the boxes' ranges.
    auto show = [](QSpinBox *box, qint64 stored) {
        // The bounds are applied in 64 bits and the result narrowed afterwards, so that a huge
        // stored number cannot wrap round. For a box from 8 to 128, a stored 200 shows as 128, 3
        // as 8 and -1, not stored, as 16.
        box->setValue(int(qBound(qint64(box->minimum()), orDefault(stored, kDefaultSize), qint64(box->maximum()))));
    };
    show(NumberBox_JiaoHao_ZiHao, s.JIAOHAO_ZH);
    show(NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang, s.JIAOHAO_ZJ);
    show(NumberBox_ZhanShiPing_WenZi_ZiHao, s.WENZI_ZIHAO);
    show(NumberBox_ZuoKongBai, s.ZUOKONGBAI);
    show(NumberBox_YouKongBai, s.YOUKONGBAI);
    // Colours are unsigned 32-bit values, shown opaque.
    ComboColorBox_JiaoHao_YanSe->SetColor(quint32(orDefault(s.JIAOHAO_YS, kOrangeRed)));
    // The test for a missing value works on 64 bits. An opaque colour such as kTeal is 4278222976,
    // too large for a signed 32-bit number but still positive here, so it is not taken for a
    // missing one.
    ComboColorBox_WenZi_BeiJingYanSe->SetColor(quint32(orDefault(s.WENZI_YANSE1, kTeal)));
    ComboColorBox_WenZi_WenZiYanSe->SetColor(quint32(orDefault(s.WENZI_YANSE2, kOrangeRed)));
    CheckBox_JiaoHaoBiao_XingMing->setChecked(s.JIAOHAOBIAO_XINGMING);
    CheckBox_JiaoHaoBiao_YiShengKeShi->setChecked(s.JIAOHAOBIAO_YISHENGKESHI);
    CheckBox_JiaoHaoBiao_ZhenDuanShi->setChecked(s.JIAOHAOBIAO_ZHENDUANSHI);
    CheckBox_JiaoHaoBiao_TouXiang->setChecked(s.JIAOHAOBIAO_TOUXIANG);
    CheckBox_JiaoHaoBiao_DiSeJiaoTi->setChecked(s.JIAOHAOBIAO_DISEJIAOTI);
}

// Any button that is neither the queue nor the text button leads to the picture page, so a fourth
// mode would need its own case here.
void TAnZhuoTVZhanShiPingGuanHuFrm::showMode(QRadioButton *button)
{
    QWidget *page = button == RadioButton_ZhanShiPing_GuaHaoPaiDui ? TabItem_GuaHaoPaiDui
        : button == RadioButton_ZhanShiPing_WenZi                  ? TabItem_WenZi
                                                                   : TabItem_TuPian;
    TjzqFunPack::SwitchToTabWithTransition(TabControl_ZhanShiPing, page);
}

// Shows the text box in the size and text colour chosen for the scrolling text; the background
// colour is not previewed. Font and palette are copied, changed and set again, which keeps their
// other properties.
void TAnZhuoTVZhanShiPingGuanHuFrm::updatePreview()
{
    QFont font = Memo_WenZi->font();
    font.setPointSize(NumberBox_ZhanShiPing_WenZi_ZiHao->value());
    Memo_WenZi->setFont(font);
    QPalette palette = Memo_WenZi->palette();
    // fromRgb ignores the alpha part, so the text is drawn opaque.
    palette.setColor(QPalette::Text, QColor::fromRgb(QRgb(ComboColorBox_WenZi_WenZiYanSe->Color())));
    Memo_WenZi->setPalette(palette);
}

// ---------------------------------------------------------------------------
// Settings

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_CunPanClick()
{
    // With no button chosen, as after an unknown stored mode, the text mode is written.
    const QString mode = RadioButton_ZhanShiPing_GuaHaoPaiDui->isChecked() ? _dbFieldValue_ZhanShiPing_FangShi_JiaoHao
        : RadioButton_ZhanShiPing_TuPian->isChecked()                       ? _dbFieldValue_ZhanShiPing_FangShi_TuPian
                                                                            : _dbFieldValue_ZhanShiPing_FangShi_WenZi;
    // Full names are written unless the blurred ones are chosen, also when neither button is
    // checked.
    const QString names = RadioButton_XingMing_MoHu->isChecked() ? _dbFieldValue_ZhanShiPing_XingMing_MoHu
                                                                 : _dbFieldValue_ZhanShiPing_XingMing_XianShi;
    // Writes the controls' present values in one call, whichever page is visible. The lists of
    // texts and pictures are not part of it.
    const bool saved = MyDataModule->TVZhanShiPingGuiZe_BaoCun(
        m_pUSD, mode, Edit_ZhanShiPing_JIaoHao_1->text(), Edit_ZhanShiPing_JIaoHao_2->text(), names,
        NumberBox_JiaoHao_ZiHao->value(), ComboColorBox_JiaoHao_YanSe->Color(),
        quint32(NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang->value()), CheckBox_JiaoHaoBiao_XingMing->isChecked(),
        CheckBox_JiaoHaoBiao_YiShengKeShi->isChecked(), CheckBox_JiaoHaoBiao_ZhenDuanShi->isChecked(),
        CheckBox_JiaoHaoBiao_TouXiang->isChecked(), CheckBox_JiaoHaoBiao_DiSeJiaoTi->isChecked(),
        NumberBox_ZhanShiPing_WenZi_ZiHao->value(), ComboColorBox_WenZi_BeiJingYanSe->Color(),
        ComboColorBox_WenZi_WenZiYanSe->Color(), NumberBox_ZuoKongBai->value(), NumberBox_YouKongBai->value());
    // Success is said only when the row was written.
    if (saved)
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}

// ---------------------------------------------------------------------------
// Pictures

void TAnZhuoTVZhanShiPingGuanHuFrm::refreshPictures(qint64 locate)
{
    // The list is replaced before the grid is filled from it, because the row numbers of the grid
    // index this list. showPicture is called directly, since fillGrid keeps the selection signal
    // back.
    FDQuery_TuPian = TvData(*MyDataModule).ReadPictures();
    fillGrid(StringGrid_TuPian, FDQuery_TuPian, locate);
    showPicture();
}

// Loads the picture of the selected row. The list holds no picture data, so each change of row
// reads one picture from the database.
void TAnZhuoTVZhanShiPingGuanHuFrm::showPicture()
{
    const int row = StringGrid_TuPian->currentRow();
    // Emptied first, so that neither a missing row nor data that cannot be decoded leaves the
    // former picture in memory.
    m_picture = QPixmap();
    if (row < 0 || row >= FDQuery_TuPian.size()) {
        Image_TuPian->clear();
        return;
    }
    m_picture.loadFromData(TvData(*MyDataModule).ReadPicture(FDQuery_TuPian[row].MINGXIJILUSN));
    fitPicture();
}

// Scales from the kept original and not from what the label shows, so repeated resizing does not
// blur the picture. The proportions stay: 800 by 600 in a box of 400 by 400 becomes 400 by 300.
void TAnZhuoTVZhanShiPingGuanHuFrm::fitPicture()
{
    if (m_picture.isNull())
        Image_TuPian->clear();
    else
        Image_TuPian->setPixmap(m_picture.scaled(Image_TuPian->contentsRect().size(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

bool TAnZhuoTVZhanShiPingGuanHuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The picture fills its box whenever the box changes size.
    if (watched == Image_TuPian && event->type() == QEvent::Resize)
        fitPicture();
    // The event is passed on, so the label still handles its own resizing.
    return QWidget::eventFilter(watched, event);
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_JiaRuTuPianClick()
{
    const QString path = AskOpenFileName(this, QStringLiteral("选择一张图片(Jpg,PNG格式)"), QString(),
                                         QStringLiteral("JPEG,PNG图像 (*.JPG *.JPEG *.PNG *.jpg *.jpeg *.png)"));
    // An empty path means that no file was chosen, which is no error and needs no message.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFuJianZiLiao_LoadImageError2, {file.errorString()}));
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // A cheap test on the content before decoding. It keeps out other image formats that the
    // reader might be able to decode but the screens do not show.
    if (!isJpegOrPng(bytes)) {
        TjzqFunPack::MessageBox_Error(_ucsvFuJianZiLiao_LoadImageError1);
        return;
    }
    // Decoded once, so that a damaged file never reaches the screens.
    QBuffer decode(&bytes);
    decode.open(QIODevice::ReadOnly);
    QImageReader reader(&decode);
    // Decodes the whole picture and not just its header, so damage further on in the data is found
    // as well. The decoded image is thrown away; the bytes of the file are what gets stored.
    if (reader.read().isNull()) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFuJianZiLiao_LoadImageError2, {reader.errorString()}));
        return;
    }
    // A second buffer over the same bytes starts at position 0, while the reader has moved the
    // position of the first.
    QBuffer stored(&bytes);
    stored.open(QIODevice::ReadOnly);
    const qint64 id = MyDataModule->TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(m_pUSD, &stored);
    // The call returns the record number of the new picture; anything below 1 means that it was
    // not stored.
    if (id < 1) {
        ShowOperationFailed();
        return;
    }
    // Selects the new picture by its record number, so it is already on view when the message
    // appears.
    refreshPictures(id);
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_TiChuTuPianClick()
{
    const int row = StringGrid_TuPian->currentRow();
    // Nothing selected, or an empty list: the click does nothing.
    if (row < 0 || row >= FDQuery_TuPian.size())
        return;
    const bool deleted = MyDataModule->TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(m_pUSD, FDQuery_TuPian[row].MINGXIJILUSN);
    // Read again whether or not the deletion worked, so that the grid shows what is stored. The
    // selection stays at the same position, or moves to the new last row when the last one was
    // removed.
    refreshPictures(-1);
    if (deleted)
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}

// ---------------------------------------------------------------------------
// Texts

void TAnZhuoTVZhanShiPingGuanHuFrm::refreshTexts(qint64 locate)
{
    // showText at the end overwrites the text box and clears the changed mark. A caller therefore
    // has to save or give up a typed text before it comes here.
    FDQuery_WenZi = TvData(*MyDataModule).ReadTexts();
    fillGrid(StringGrid_WenZi, FDQuery_WenZi, locate);
    showText();
}

// Puts the selected row's text into the box and ties the box to that record through m_textRow.
// Works from the list in memory, without a read from the database.
void TAnZhuoTVZhanShiPingGuanHuFrm::showText()
{
    const int row = StringGrid_WenZi->currentRow();
    // Set around the filling so that the textChanged handler does not take the stored text for
    // something typed or cut it to the maximum length.
    m_showingText = true;
    if (row < 0 || row >= FDQuery_WenZi.size()) {
        m_textRow = -1;
        Memo_WenZi->clear();
    } else {
        // Keeps the record number and not the row index, because the selection has already moved
        // on when the text is saved.
        m_textRow = FDQuery_WenZi[row].MINGXIJILUSN;
        Memo_WenZi->setPlainText(FDQuery_WenZi[row].ZHANSHIPING_WENZI);
    }
    m_showingText = false;
    m_textChanged = false;
}

// Writes the typed text to the record it belongs to, which need not be the row now selected.
// Returns true when it was written or there was nothing to write, and false when it was blank or
// the update failed. The callers here go on in either case.
bool TAnZhuoTVZhanShiPingGuanHuFrm::saveTypedText()
{
    if (!m_textChanged || m_textRow < 0)
        return true;
    // Cleared before the attempt, so a refused text brings its message once and not again at each
    // later call, until something more is typed.
    m_textChanged = false;
    const QString text = Memo_WenZi->toPlainText();
    if (TrimBlanks(text).isEmpty()) {
        // An empty text would leave a blank line on the screens: the row
        // keeps its text.
        TjzqFunPack::MessageBox_Error(_ucsvAnZhuoZhanShiPing_WenZiKong);
        return false;
    }
    if (!TvData(*MyDataModule).UpdateText(m_textRow, text)) {
        ShowOperationFailed();
        return false;
    }
    // Brings the list in memory up to date, so that coming back to the row shows the new text
    // without reading all of them again. Blanks at the end are dropped, those at the start kept.
    for (TTVDisplayListRow &r : FDQuery_WenZi)
        if (r.MINGXIJILUSN == m_textRow)
            r.ZHANSHIPING_WENZI = TrimRightBlanks(text);
    return true;
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_JiaRuWenZiClick()
{
    // Has to come first, because refreshTexts at the end replaces whatever stands in the text box.
    saveTypedText();
    TjzqParam answer;
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(), _ucsvAnZhuoZhanShiPing_ShuRuWenZi, &answer) != mrOk)
        return;
    const QString text = answer.val1.toString();
    if (TrimBlanks(text).isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvAnZhuoZhanShiPing_WenZiKong);
        return;
    }
    // Too long a text is refused here with the limit and its actual length, while the text box on
    // the page cuts it off as it is typed.
    if (text.size() > kMaxTextLength) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvAnZhuoZhanShiPing_WenZiChaoChang, {kMaxTextLength, int(text.size())}));
        return;
    }
    const qint64 id = MyDataModule->TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(m_pUSD, text);
    // Below 1 means that no record was created; the list and the selection then stay as they are.
    if (id < 1) {
        ShowOperationFailed();
        return;
    }
    // Refills the list and selects the new text by its record number.
    refreshTexts(id);
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_TiChuWenZiClick()
{
    const int row = StringGrid_WenZi->currentRow();
    if (row < 0 || row >= FDQuery_WenZi.size())
        return;
    // What was typed over the row goes with it.
    m_textChanged = false;
    // The record number is taken from the list before refreshTexts replaces it. Clearing the mark
    // above keeps a later save from writing to the deleted record.
    const bool deleted = MyDataModule->TVZhanShiPingGuiZe_ShanChuZhanShiWenZi(m_pUSD, FDQuery_WenZi[row].MINGXIJILUSN);
    refreshTexts(-1);
    if (deleted)
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}

// ---------------------------------------------------------------------------
// Upgrade package

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_XuanQuClick()
{
    // An empty answer empties the field too, after which an upload is refused.
    Edit_APPFile->setText(AskOpenFileName(this, QStringLiteral("选择安卓APP升级包"), QString(),
                                          QStringLiteral("安卓软件包 (*.APK *.AAB *.apk *.aab)")));
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_ShangChuanClick()
{
    QFile file(Edit_APPFile->text());
    // The tests run from left to right and stop at the first that fails, so the file is opened
    // only when a name is given, it is a file and not a folder, and it has content. The path is
    // tested now because the file may have changed or gone since it was chosen.
    if (Edit_APPFile->text().isEmpty() || !QFileInfo(file).isFile() || file.size() < 1 || !file.open(QIODevice::ReadOnly)) {
        TjzqFunPack::MessageBox_Error(_ucsvAnZhuoZhanShiPingJiPingBanGuanHu_ShengJiWenJianBuCunZai);
        return;
    }
    const QByteArray package = file.readAll();
    file.close();
    QByteArray compressed;
    // An empty package at this point means that reading failed, since the size was at least 1
    // above. The package is held in memory twice for a while, as read and compressed.
    if (package.isEmpty() || !CompressBlock(package, compressed)) {
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai);
        return;
    }
    QBuffer out(&compressed);
    out.open(QIODevice::ReadOnly);
    // What is uploaded is the compressed block and not the package file itself, so whoever reads
    // it has to uncompress it first.
    if (MyDataModule->TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(m_pUSD, &out))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_QingChuClick()
{
    // The same call as for an upload, with a null stream in place of a package, clears the stored
    // one.
    if (MyDataModule->TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(m_pUSD, nullptr))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
}

// ---------------------------------------------------------------------------
// Closing

void TAnZhuoTVZhanShiPingGuanHuFrm::Button_TuiChuClick()
{
    // Goes through closeEvent, so leaving by this button keeps a typed text just as closing the
    // window does.
    close();
}

void TAnZhuoTVZhanShiPingGuanHuFrm::closeEvent(QCloseEvent *event)
{
    // A text typed over the selected row is kept as when the selection moves
    // on; the settings are written only by "存盘发送".
    saveTypedText();
    // Accepted even when the text was blank or could not be saved: the message has been shown, and
    // the window closes without that text.
    event->accept();
}
