/*
 * Shows the print templates of one category in a grid and carries out the user's actions on them
 * through MyDataModule. Picking a category stores its text in SQLMUBANFENLEI, and refreshList
 * reads the matching rows into FDQuery_MuBan and mirrors them in the grid, row for row. The menu
 * actions find their template through CurrentTemplate, which joins the grid's current row to that
 * vector. Import, delete and the two settings write to the database first and then read the list
 * again, so the grid shows stored data and not a local guess. Export changes neither database nor
 * list.
 */
#include "UDaYinMuBanGuanLiFrm.h"

#include "UGloResourceString.h"
#include "UReportTemplate.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

// The constructor does not assign this pointer; the class only resets it, in the destructor.
TDaYinMuBanGuanLiFrm *DaYinMuBanGuanLiFrm = nullptr;

namespace {

// The order must match the header labels and the widths array in the constructor. ColumnCount
// stays last, so that its value, 5, is the number of columns.
enum Column { ColNeiZhi, ColShouXuan, ColFenLei, ColMingCheng, ColDaYinJi, ColumnCount };

const QString kHelpText = QStringLiteral(
    "1.设置了首选使用后，该类单据打印将不再显示模板选择，而是直接使用你设置的首选使用样式模板。"
    "2.对于多台打印机配置的，如果模板指定了某个打印机，则使用指定的打印机打印。没有指定打印机或指定的打印机已不存在，"
    "仍然使用你系统默认的打印机。如果指定的打印机删除或重装打印机，原来的指定会失效，需要重新设置模板指定的打印机。");

// The printer a menu item stands for ('' = the default printer).
const char *const kPrinterProperty = "TagString";

// The static inside the function is built on first use, so the setter works however early it is
// called. It is returned by reference so that the setter can replace it; an empty function means
// the real dialog is used.
TDaYinMuBanGuanLiFrm::OpenFileResponder &openResponder()
{
    static TDaYinMuBanGuanLiFrm::OpenFileResponder responder;
    return responder;
}

// Without Qt::ItemIsUserCheckable the box displays its state but a click cannot toggle it; the
// flags change only through the menu actions.
QTableWidgetItem *tickItem(bool ticked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Built once, on the first call. The order decides which category the window opens with, since the
// constructor selects index 0. The texts are also the key handed to the database when reading and
// importing, so changing one changes which rows are found.
const QStringList &TDaYinMuBanGuanLiFrm::Categories()
{
    static const QStringList categories{
        _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan,
        _dbFieldValue_DaYinMuBanFenLei_MenZhenDengJiRiZhi,
        _dbFieldValue_DaYinMuBanFenLei_ChuFangDan,
        _dbFieldValue_DaYinMuBanFenLei_ShuYeDan,
        _dbFieldValue_DaYinMuBanFenLei_ZhiLiaoDan,
        _dbFieldValue_DaYinMuBanFenLei_JianChaJianYanShenQingDan,
        _dbFieldValue_DaYinMuBanFenLei_JianYaoKa,
        _dbFieldValue_DaYinMuBanFenLei_RuKuDan,
        _dbFieldValue_DaYinMuBanFenLei_ChuKuDan,
        _dbFieldValue_DaYinMuBanFenLei_YiXueZhengMingWenShu,
        _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao,
        _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao,
        _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan,
        _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan,
        _dbFieldValue_DaYinMuBanFenLei_TongYongTuPianDaYin,
    };
    return categories;
}

// Passing an empty function brings the real file dialog back. The responder is shared by all
// instances of the window.
void TDaYinMuBanGuanLiFrm::SetOpenFileResponder(OpenFileResponder responder)
{
    openResponder() = std::move(responder);
}

// The printer names must be collected before the first list load at the end, because the grid text
// of the printer column is worked out from them.
TDaYinMuBanGuanLiFrm::TDaYinMuBanGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("DaYinMuBanGuanLiFrm"));
    // Closing the window also deletes it, so it has to be created with new, and no pointer to it
    // may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印样式模板管护"));

    // The printers are taken once: a printer installed later shows as
    // invalid until the window is opened again.
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        m_PrinterNameList << TrimBlanks(name);

    Label_FenLei = new QLabel(QStringLiteral("打印样式模板分类:"), this);
    ComboBox_FenLei = new QComboBox(this);
    ComboBox_FenLei->setObjectName(QStringLiteral("ComboBox_FenLei"));
    Button_DaYin = new QPushButton(QStringLiteral("导入模板"), this);
    Button_DaYin->setObjectName(QStringLiteral("Button_DaYin"));
    Button_DaYin->setToolTip(QStringLiteral("从磁盘文件导入一个样式模板到当前分类"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));

    StringGrid_NeiRong = new QTableWidget(0, ColumnCount, this);
    StringGrid_NeiRong->setObjectName(QStringLiteral("StringGrid_NeiRong"));
    StringGrid_NeiRong->setHorizontalHeaderLabels({QStringLiteral("是否系统内置"), QStringLiteral("是否首选使用"),
                                                   QStringLiteral("模板分类"), QStringLiteral("打印样式模板名称 "),
                                                   QStringLiteral("使用指定打印机")});
    StringGrid_NeiRong->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_NeiRong->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_NeiRong->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_NeiRong->verticalHeader()->setVisible(false);
    StringGrid_NeiRong->setContextMenuPolicy(Qt::CustomContextMenu);
    // Widths are given in average characters so that they follow the font: at 7 pixels per
    // character, 17 becomes 119 pixels. The last column stretches over the space left, whatever
    // its own number says.
    const int charWidth = QFontMetrics(StringGrid_NeiRong->font()).averageCharWidth();
    const int widths[ColumnCount] = {17, 17, 25, 40, 75};
    for (int c = 0; c < ColumnCount; ++c)
        StringGrid_NeiRong->setColumnWidth(c, widths[c] * charWidth);
    StringGrid_NeiRong->horizontalHeader()->setStretchLastSection(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A disabled, ticked entry acts as the menu's caption; its text is filled in each time the
    // menu opens.
    MenuItem_MuBanMingCheng = PopupMenu1->addAction(QString());
    MenuItem_MuBanMingCheng->setObjectName(QStringLiteral("MenuItem_MuBanMingCheng"));
    MenuItem_MuBanMingCheng->setCheckable(true);
    MenuItem_MuBanMingCheng->setChecked(true);
    MenuItem_MuBanMingCheng->setEnabled(false);
    PopupMenu1->addSeparator();
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("导出当前样式模板到磁盘文件"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem3 = PopupMenu1->addAction(QStringLiteral("设置该样式模板为当前分类单据打印时是否首选使用"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    MenuItem5 = PopupMenu1->addAction(QStringLiteral("删除当前打印样式模板"));
    MenuItem5->setObjectName(QStringLiteral("MenuItem5"));
    PopupMenu1->addSeparator();
    MenuItem_SheZhiZhiDingDaYinJi = PopupMenu1->addMenu(QStringLiteral("该模板使用指定打印机 ( 适用于多台打印机分开打印 )"));
    MenuItem_SheZhiZhiDingDaYinJi->setObjectName(QStringLiteral("MenuItem_SheZhiZhiDingDaYinJi"));

    Label_ShuoMing = new QLabel(kHelpText, this);
    Label_ShuoMing->setObjectName(QStringLiteral("Label_ShuoMing"));
    Label_ShuoMing->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(Label_FenLei);
    top->addWidget(ComboBox_FenLei, 1);
    top->addWidget(Button_DaYin);
    top->addStretch(1);
    top->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(StringGrid_NeiRong, 1);
    main->addWidget(Label_ShuoMing);
    resize(1100, 620);

    {
        // Adding the first item already makes it current, which would emit an index change. The
        // category is loaded once instead, by the explicit call at the end of the constructor.
        const QSignalBlocker block(ComboBox_FenLei);
        ComboBox_FenLei->addItems(Categories());
        ComboBox_FenLei->setCurrentIndex(0);
    }
    connect(ComboBox_FenLei, &QComboBox::currentIndexChanged, this, &TDaYinMuBanGuanLiFrm::ComboBox_FenLeiChange);
    connect(Button_DaYin, &QPushButton::clicked, this, &TDaYinMuBanGuanLiFrm::Button_DaYinClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TDaYinMuBanGuanLiFrm::Button_ExitClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TDaYinMuBanGuanLiFrm::PopupMenu1Popup);
    connect(MenuItem1, &QAction::triggered, this, &TDaYinMuBanGuanLiFrm::OnDaoChuMuBanClick);
    connect(MenuItem3, &QAction::triggered, this, &TDaYinMuBanGuanLiFrm::OnSheWeiShouXuanClick);
    connect(MenuItem5, &QAction::triggered, this, &TDaYinMuBanGuanLiFrm::OnShanChuClick);
    // The menu opens only when a template is current, so its actions have a row to work on. The
    // position arrives in viewport coordinates, hence the mapping through the viewport and not the
    // table itself.
    connect(StringGrid_NeiRong, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (CurrentTemplate())
            PopupMenu1->popup(StringGrid_NeiRong->viewport()->mapToGlobal(pos));
    });

    ComboBox_FenLeiChange();
}

TDaYinMuBanGuanLiFrm::~TDaYinMuBanGuanLiFrm()
{
    // The comparison keeps the pointer intact if it already refers to another window.
    if (DaYinMuBanGuanLiFrm == this)
        DaYinMuBanGuanLiFrm = nullptr;
}

// The result points into FDQuery_MuBan and is dead once refreshList replaces that vector; copy
// what is needed beyond that. Grid row and vector index must stay equal, so sorting the grid on
// its own would select the wrong template.
const TPrintTemplateRow *TDaYinMuBanGuanLiFrm::CurrentTemplate() const
{
    const int row = StringGrid_NeiRong->currentRow();
    if (!m_listOpen || row < 0 || row >= FDQuery_MuBan.size())
        return nullptr;
    return &FDQuery_MuBan[row];
}

// Blank stays blank, meaning the default printer. A name found in the list is shown as stored, and
// an unknown one is wrapped in the message asking to set it again. Only the comparison uses the
// trimmed name, so "Office " matches the installed "Office".
QString TDaYinMuBanGuanLiFrm::FDQuery_MuBanZHIDINGDAYINJIGetText(const QString &stored) const
{
    const QString name = TrimBlanks(stored);
    if (name.isEmpty())
        return QString();
    if (m_PrinterNameList.contains(name))
        return stored;
    return FormatText(_ucsvDaYinMuBan_ZhiDingDaYinJiWuXiao_ChongShe, {stored});
}

void TDaYinMuBanGuanLiFrm::refreshList(qint64 locateId)
{
    // Must be read before the row count changes, since removing rows can move the current cell.
    const int previousRow = StringGrid_NeiRong->currentRow();
    FDQuery_MuBan = MyDataModule->ReadPrintTemplates(SQLMUBANFENLEI);
    m_listOpen = true;
    StringGrid_NeiRong->setRowCount(int(FDQuery_MuBan.size()));
    int target = -1;
    for (int i = 0; i < FDQuery_MuBan.size(); ++i) {
        const TPrintTemplateRow &t = FDQuery_MuBan[i];
        StringGrid_NeiRong->setItem(i, ColNeiZhi, tickItem(t.SHIFOUNEIZHI));
        StringGrid_NeiRong->setItem(i, ColShouXuan, tickItem(t.SHIFOUSHOUXUAN));
        StringGrid_NeiRong->setItem(i, ColFenLei, textItem(t.MUBANFENLEI));
        StringGrid_NeiRong->setItem(i, ColMingCheng, textItem(t.MUBANMINGCHENG));
        StringGrid_NeiRong->setItem(i, ColDaYinJi, textItem(FDQuery_MuBanZHIDINGDAYINJIGetText(t.ZHIDINGDAYINJI)));
        if (t.LIUSHUISN == locateId)
            target = i;
    }
    // Without a match the selection stays at its old position, limited to the rows left. Deleting
    // row 4 of five rows gives qBound(0, 4, 3) = 3, the new last row; a previous row of -1 gives
    // 0, the first. For an empty list both limits are -1 and no cell is selected.
    if (target < 0)
        target = qBound(FDQuery_MuBan.isEmpty() ? -1 : 0, previousRow, int(FDQuery_MuBan.size()) - 1);
    if (target >= 0)
        StringGrid_NeiRong->setCurrentCell(target, ColMingCheng);
}

void TDaYinMuBanGuanLiFrm::ComboBox_FenLeiChange()
{
    // While the list is marked closed, CurrentTemplate returns nullptr, so nothing can act on a
    // row of the old category under the new name.
    m_listOpen = false;
    SQLMUBANFENLEI = ComboBox_FenLei->currentText();
    // Clearing the current cell makes refreshList see -1 as the previous row and start the new
    // category at its first template.
    StringGrid_NeiRong->setCurrentCell(-1, -1);
    refreshList(-1);
}

QString TDaYinMuBanGuanLiFrm::askOpenFileName(const QString &title, const QString &filter)
{
    if (openResponder())
        return openResponder()(title, filter);
    return QFileDialog::getOpenFileName(this, title, QString(), filter);
}

void TDaYinMuBanGuanLiFrm::Button_DaYinClick()
{
    if (!m_listOpen)
        return;
    const QString fileName =
        askOpenFileName(QStringLiteral("选择要导入的模板文件"), QStringLiteral("打印样式模板文件 (*.fr3 *.xml)"));
    if (fileName.isEmpty())
        return;
    // A template file comes from anywhere: it is checked before anything is
    // asked or stored, and a file that is no valid template is refused.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvDaYinMuBan_MuBanGeShiCuoWu, {file.errorString()}));
        return;
    }
    const qint64 size = file.size();
    // An oversized file is not read at all. The extra byte matters if the file grows after its
    // size was taken: the content then comes out longer than the limit instead of being cut to fit
    // it unnoticed.
    const QByteArray content =
        size > TReportTemplateLimits::MaxBytes ? QByteArray() : file.read(TReportTemplateLimits::MaxBytes + 1);
    file.close();
    // An empty fault text means the content was accepted. The size case has its own message,
    // giving the actual size and the limit.
    const QString fault = size > TReportTemplateLimits::MaxBytes
                              ? FormatText(_ucsvFR_MuBan_TaiDa, {size, TReportTemplateLimits::MaxBytes})
                              : ValidateReportTemplate(content);
    if (!fault.isEmpty()) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvDaYinMuBan_MuBanGeShiCuoWu, {fault}));
        return;
    }

    // jzqUParam is a shared object, emptied first so that no value from an earlier use is mistaken
    // for this answer. The input box proposes the file name without its last suffix and returns
    // the name in val1; a result other than 1 ends the import with nothing stored.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Text, QFileInfo(fileName).completeBaseName(), QVariant(),
                                _ucsvDaYinMuBan_ShuRuMingCheng, jzqUParam) != 1)
        return;
    const QString name = TrimBlanks(jzqUParam->val1.toString());

    QBuffer stream;
    stream.setData(content);
    stream.open(QIODevice::ReadOnly);
    const qint64 id = MyDataModule->DaYinMuBan_ZengJia(m_pUSD, name, SQLMUBANFENLEI, QString(), &stream, false, false);
    // Only a positive id counts as stored. It is passed on so that the new template becomes the
    // selected row.
    if (id > 0) {
        refreshList(id);
        TjzqFunPack::MessageBox_Information(_ucsvDaYinMuBan_DaoRuChengGong);
    }
}

void TDaYinMuBanGuanLiFrm::Button_ExitClick()
{
    close();
}

// Runs just before the menu shows and rebuilds everything that depends on the current row: the
// caption and the whole printer submenu.
void TDaYinMuBanGuanLiFrm::PopupMenu1Popup()
{
    const TPrintTemplateRow *t = CurrentTemplate();
    const QString name = t ? t->MUBANMINGCHENG : QString();
    MenuItem_MuBanMingCheng->setText(name);
    // Clearing deletes the entries the submenu owns, and their connections with them, so repeated
    // openings do not pile up printers.
    MenuItem_SheZhiZhiDingDaYinJi->clear();
    QAction *title = MenuItem_SheZhiZhiDingDaYinJi->addAction(name);
    title->setCheckable(true);
    title->setChecked(true);
    title->setEnabled(false);
    MenuItem_SheZhiZhiDingDaYinJi->addSeparator();
    // All printer entries share one slot without parameters, so each carries its printer in a
    // property. Text and printer are separate because the default entry shows a phrase but stands
    // for the empty name.
    auto addPrinter = [this](const QString &text, const QString &printer) {
        QAction *item = MenuItem_SheZhiZhiDingDaYinJi->addAction(text);
        item->setProperty(kPrinterProperty, printer);
        connect(item, &QAction::triggered, this, &TDaYinMuBanGuanLiFrm::OnDaYinJiXuanZeMenuItemClick);
    };
    addPrinter(_ucsvDaYinMuBan_ShiYongMoRenDaYinJi, QString());
    for (const QString &printer : m_PrinterNameList) {
        MenuItem_SheZhiZhiDingDaYinJi->addSeparator();
        addPrinter(printer, printer);
    }
}

void TDaYinMuBanGuanLiFrm::OnDaoChuMuBanClick()
{
    const TPrintTemplateRow *t = CurrentTemplate();
    if (!t)
        return;
    TSaveFileRequest request;
    request.title = QStringLiteral("输入模板导出保存的文件名");
    request.filter = QStringLiteral("打印样式模板文件|*.fr3");
    request.defaultSuffix = QStringLiteral("fr3");
    request.initialName = TrimBlanks(t->MUBANMINGCHENG);
    QString fileName = TjzqFunPack::AskSaveFileName(request);
    if (fileName.isEmpty())
        return;
    // A name typed without a suffix gets one: "recipe" becomes "recipe.fr3", while "recipe.xml" is
    // kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".fr3");
    try {
        const std::optional<QByteArray> content = MyDataModule->ReadPrintTemplateContent(t->LIUSHUISN);
        if (!content)
            throw EPardexaError(QStringLiteral("%1: %2").arg(_ucsvT_CaoZuo_ShiBai, TrimBlanks(t->MUBANMINGCHENG)));
        // The stored bytes go to the file unchanged, and a file that cannot
        // be written whole is left as it was.
        QSaveFile out(fileName);
        // The order counts: commit is reached only after every byte was written, and only commit
        // replaces the target file. On a short write the QSaveFile is destroyed uncommitted and
        // its temporary data is dropped.
        if (!out.open(QIODevice::WriteOnly) || out.write(*content) != content->size() || !out.commit())
            throw EPardexaError(out.errorString());
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvDaYinMuBan_DaoChuMuBanCuoWu, {e.message()}));
    }
}

void TDaYinMuBanGuanLiFrm::OnSheWeiShouXuanClick()
{
    const TPrintTemplateRow *t = CurrentTemplate();
    if (!t)
        return;
    // A copy, because the row is still needed for the refreshList call, which replaces the vector
    // t points into.
    const TPrintTemplateRow chosen = *t;
    // Starting from mrNo means that a confirmation which never calls back counts as No.
    int answer = mrNo;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvDaYinMuBan_QuRenSheZhiMoRen,
                                               {TrimBlanks(chosen.MUBANFENLEI), TrimBlanks(chosen.MUBANMINGCHENG)}),
                                    [&](int result) { answer = result; });
    // Any result but mrYes counts as No. If the answer equals the present flag, nothing is
    // written: Yes on a preferred template or No on another one.
    const bool yes = answer == mrYes;
    // No on the preferred template withdraws it; Yes on another makes it
    // the one preferred template of its category.
    if (yes != chosen.SHIFOUSHOUXUAN)
        MyDataModule->DaYinMuBan_XiuGai(m_pUSD, chosen.LIUSHUISN, TrimBlanks(chosen.MUBANMINGCHENG),
                                        TrimBlanks(chosen.MUBANFENLEI), TrimBlanks(chosen.ZHIDINGDAYINJI), yes,
                                        chosen.SHIFOUNEIZHI);
    refreshList(chosen.LIUSHUISN);
}

void TDaYinMuBanGuanLiFrm::OnShanChuClick()
{
    const TPrintTemplateRow *t = CurrentTemplate();
    if (!t)
        return;
    // Built-in templates are refused before the question is asked.
    if (t->SHIFOUNEIZHI) {
        TjzqFunPack::MessageBox_Error(_ucsvDaYinMuBan_ShanChu_NeiZhiMuBanCuoWu);
        return;
    }
    // Taken before the confirmation, so the deletion uses the id of the template named in the
    // question.
    const qint64 id = t->LIUSHUISN;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvDaYinMuBan_ShanChuQueRen, {TrimBlanks(t->MUBANFENLEI), TrimBlanks(t->MUBANMINGCHENG)}),
        [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    MyDataModule->DaYinMuBan_ShanChu(m_pUSD, id, false);
    // No id to look for: the selection stays at the same position, which now holds the following
    // template, or the last one if the end was deleted.
    refreshList(-1);
}

void TDaYinMuBanGuanLiFrm::OnDaYinJiXuanZeMenuItemClick()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing.
    auto *item = qobject_cast<QAction *>(sender());
    const TPrintTemplateRow *t = CurrentTemplate();
    if (!item || !t)
        return;
    const TPrintTemplateRow chosen = *t;
    // The update takes the whole record, so the unchanged fields are passed back as they were and
    // only the printer differs. The default entry passes an empty name, which removes the binding.
    MyDataModule->DaYinMuBan_XiuGai(m_pUSD, chosen.LIUSHUISN, TrimBlanks(chosen.MUBANMINGCHENG),
                                    TrimBlanks(chosen.MUBANFENLEI), item->property(kPrinterProperty).toString(),
                                    chosen.SHIFOUSHOUXUAN, chosen.SHIFOUNEIZHI);
    refreshList(chosen.LIUSHUISN);
}
