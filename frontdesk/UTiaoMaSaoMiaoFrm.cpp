/*
 * Collects scanned goods into a working list and hands it to the caller only on confirmation. A
 * released Enter key in the scan box looks the code up: no match shows a balloon, one match goes
 * straight to addHit, and several matches wait in a popup grid for a double click, which ends in
 * addHit too. The constructor copies the caller's lines into FDMemTable_MXNR, and adding and
 * removing work on that copy. After each change showLines redraws the grid from the copy and
 * XianShiSaoMiaoHeJi refreshes the totals, so grid row i stands for line i. Button_OKClick is the
 * one place that writes the caller's list.
 */
#include "UTiaoMaSaoMiaoFrm.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds an empty grid with one column per header. Cells can't be edited and one whole row is
// selected at a time, so the current row is enough to tell which line or candidate is meant.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The row must exist already, so callers set the row count first. The grid takes ownership of each
// new item and deletes the one it replaces, which lets a redraw reuse rows.
void setRow(QTableWidget *g, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

} // namespace

TTiaoMaSaoMiaoFrm::TTiaoMaSaoMiaoFrm(QWidget *Owner, TmyUserSecurityData *usd, QVector<_TSaoMiaoJieGuoRec> &pList)
    : QDialog(Owner), m_pUSD(usd), m_pList(pList), m_data(*MyDataModule)
{
    setObjectName(QStringLiteral("TiaoMaSaoMiaoFrm"));
    setWindowTitle(QStringLiteral("条码扫描"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    Edit_TiaoMaLuRu = new QLineEdit(this);
    Edit_TiaoMaLuRu->setObjectName(QStringLiteral("Edit_TiaoMaLuRu"));
    Edit_TiaoMaLuRu->setPlaceholderText(QStringLiteral("扫描枪扫描后自动按回车键"));
    Edit_TiaoMaLuRu->setMaxLength(100);
    // The key releases of the scan box are seen by eventFilter before the box itself gets them,
    // which is how the Enter sent after a scan is noticed.
    Edit_TiaoMaLuRu->installEventFilter(this);
    Edit_DangQianPinMu = new QLineEdit(this);
    Edit_DangQianPinMu->setObjectName(QStringLiteral("Edit_DangQianPinMu"));
    Edit_XiangMuShuLiang = new QLineEdit(this);
    Edit_XiangMuShuLiang->setObjectName(QStringLiteral("Edit_XiangMuShuLiang"));
    Edit_HeJiShuLiang = new QLineEdit(this);
    Edit_HeJiShuLiang->setObjectName(QStringLiteral("Edit_HeJiShuLiang"));
    Edit_HeJiJinE = new QLineEdit(this);
    Edit_HeJiJinE->setObjectName(QStringLiteral("Edit_HeJiJinE"));
    for (QLineEdit *e : {Edit_DangQianPinMu, Edit_XiangMuShuLiang, Edit_HeJiShuLiang, Edit_HeJiJinE})
        e->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("扫描枪录入区"), this), 0, 0);
    top->addWidget(Edit_TiaoMaLuRu, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("当前扫描项目"), this), 1, 0);
    top->addWidget(Edit_DangQianPinMu, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("已扫描项目"), this), 2, 0);
    top->addWidget(Edit_XiangMuShuLiang, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("合计数量"), this), 2, 2);
    top->addWidget(Edit_HeJiShuLiang, 2, 3);
    top->addWidget(new QLabel(QStringLiteral("合计金额"), this), 3, 0);
    top->addWidget(Edit_HeJiJinE, 3, 1);
    root->addLayout(top);
    root->addWidget(new QLabel(QStringLiteral("已扫描录入明细:"), this));
    // The columns must stay in the order in which showLines lists its cells. Column 0 carries a
    // check mark instead of text, and column 4, the item name, is the one made current when a row
    // is selected.
    StringGrid_DengJi = grid(this, "StringGrid_DengJi",
                             {QStringLiteral("基药"), QStringLiteral("医保"), QStringLiteral("大类别"),
                              QStringLiteral("目录ID"), QStringLiteral("项目名称"), QStringLiteral("规格"),
                              QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价"),
                              QStringLiteral("小计")});
    {
        const int widths[] = {44, 60, 70, 70, 200, 110, 50, 60, 90, 90};
        for (int c = 0; c < int(std::size(widths)); ++c)
            StringGrid_DengJi->setColumnWidth(c, widths[c]);
    }
    root->addWidget(StringGrid_DengJi, 1);
    auto *buttons = new QHBoxLayout;
    Button_TiChuTiaoMu = new QPushButton(QStringLiteral("剔除项目"), this);
    Button_TiChuTiaoMu->setObjectName(QStringLiteral("Button_TiChuTiaoMu"));
    Button_OK = new QPushButton(QStringLiteral("确认"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_Cancel = new QPushButton(QStringLiteral("放弃"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    for (QPushButton *b : {Button_TiChuTiaoMu, Button_OK, Button_Cancel}) {
        // Push buttons in a QDialog are auto-default, so an Enter press in the scan box would
        // click one of them. Switching this off keeps the Enter after a scan from confirming or
        // leaving the dialog.
        b->setAutoDefault(false);
        b->setMinimumSize(100, 32);
    }
    buttons->addWidget(Button_TiChuTiaoMu);
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    root->addLayout(buttons);
    connect(Button_TiChuTiaoMu, &QPushButton::clicked, this, &TTiaoMaSaoMiaoFrm::Button_TiChuTiaoMuClick);
    connect(Button_OK, &QPushButton::clicked, this, &TTiaoMaSaoMiaoFrm::Button_OKClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The candidate list is a plain child of the dialog and in no layout, so it floats over the
    // other controls. Its place and size are set each time it is shown.
    Popup_3ML = new QFrame(this);
    Popup_3ML->setObjectName(QStringLiteral("Popup_3ML"));
    Popup_3ML->setFrameShape(QFrame::StyledPanel);
    Popup_3ML->setAutoFillBackground(true);
    auto *popup = new QVBoxLayout(Popup_3ML);
    StringGrid_3MLJianSuo = grid(Popup_3ML, "StringGrid_3MLJianSuo",
                                 {QStringLiteral("大类别"), QStringLiteral("目录ID"), QStringLiteral("名称"),
                                  QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("单价"),
                                  QStringLiteral("生产单位地址"), QStringLiteral("剂型"), QStringLiteral("条码")});
    popup->addWidget(StringGrid_3MLJianSuo);
    Popup_3ML->hide();
    connect(StringGrid_3MLJianSuo, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { StringGrid_3MLJianSuoCellDblClick(row); });

    // Lines the caller already holds are the starting content, so a second visit continues the
    // list. They are copied, which is why giving up needs no undo.
    for (const _TSaoMiaoJieGuoRec &r : m_pList) {
        _TSaoMiaoJieGuoRec l = r;
        FDMemTable_MXNR.lines.append(l);
    }
    showLines();
    XianShiSaoMiaoHeJi();
    resize(900, 560);
    Edit_TiaoMaLuRu->setFocus();
}

// Redraws the whole grid from FDMemTable_MXNR. The amount column is computed by LineAmount at
// drawing time, so it follows the quantity and price of the line.
void TTiaoMaSaoMiaoFrm::showLines()
{
    // Taken before the row count changes, because shrinking the grid can move the current row.
    const int current = StringGrid_DengJi->currentRow();
    StringGrid_DengJi->setUpdatesEnabled(false);
    StringGrid_DengJi->setRowCount(int(FDMemTable_MXNR.lines.size()));
    for (int i = 0; i < FDMemTable_MXNR.lines.size(); ++i) {
        const _TSaoMiaoJieGuoRec &l = FDMemTable_MXNR.lines[i];
        setRow(StringGrid_DengJi, i,
               {QString(), l.YBLB, l.LB_3MDLB, QString::number(l.MLSN), l.MC, l.GG, l.DW, QString::number(l.SL),
                FormatMoney(l.SJ_K2, QStringLiteral("#0.000")), FormatMoney(TScanLines::LineAmount(l))});
        StringGrid_DengJi->item(i, 0)->setCheckState(l.YPSFJY ? Qt::Checked : Qt::Unchecked);
    }
    StringGrid_DengJi->setUpdatesEnabled(true);
    // Keeps the selection near its old place. With five lines and row 4 removed, four remain and
    // clamp(4, 0, 3) selects row 3; with no earlier selection, -1 becomes row 0. The empty list is
    // skipped because the upper bound would be -1, below the lower one.
    if (!FDMemTable_MXNR.lines.isEmpty())
        StringGrid_DengJi->setCurrentCell(std::clamp(current, 0, int(FDMemTable_MXNR.lines.size()) - 1), 4);
}

// The item count is the number of lines, while the quantity is what Quantity reports for the list.
// Must be called after each change to the lines, since nothing else updates these boxes.
void TTiaoMaSaoMiaoFrm::XianShiSaoMiaoHeJi()
{
    Edit_HeJiJinE->setText(FDMemTable_MXNR.lines.isEmpty() ? QStringLiteral("0.0") : FormatMoney(FDMemTable_MXNR.Total()));
    Edit_XiangMuShuLiang->setText(QString::number(FDMemTable_MXNR.lines.size()));
    Edit_HeJiShuLiang->setText(QString::number(FDMemTable_MXNR.Quantity()));
}

// Works on the release, not the press, so the box has already taken in the typed characters.
// Escape is let through so that it can reach keyReleaseEvent; other releases end here.
bool TTiaoMaSaoMiaoFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_TiaoMaLuRu && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Escape) {
            Edit_TiaoMaLuRuKeyUp(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTiaoMaSaoMiaoFrm::keyReleaseEvent(QKeyEvent *event)
{
    // Escape anywhere in the dialog gives up (QDialog's own Escape, on the
    // key press, does the same).
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// Only the two Enter keys start a lookup, and a code of nothing but blanks is ignored. The box is
// emptied after a failed lookup or by addHit, but keeps the code while several candidates wait for
// a choice.
void TTiaoMaSaoMiaoFrm::Edit_TiaoMaLuRuKeyUp(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString code = Edit_TiaoMaLuRu->text().trimmed();
    if (code.isEmpty())
        return;
    // A popup left from the previous scan is closed before FDQuery_3ML is replaced, because its
    // rows are indexes into that list.
    Popup_3ML->hide();
    FDQuery_3ML = m_data.ReadBarcodeItems(code);
    if (FDQuery_3ML.isEmpty()) {
        TjzqFunPack::BaloonPopup(this, Edit_TiaoMaLuRu,
                                 FormatText(_ucsvTiaoMaSaoMiao_SaoMiaoCuoWu_TiaoMaBuWeiYiHuoBuCunZai, {code}),
                                 TPlacement::Right);
        Edit_TiaoMaLuRu->clear();
        return;
    }
    if (FDQuery_3ML.size() > 1) {
        StringGrid_3MLJianSuo->setRowCount(int(FDQuery_3ML.size()));
        for (int i = 0; i < FDQuery_3ML.size(); ++i) {
            const TOrderCatalogueItem &it = FDQuery_3ML[i].item;
            setRow(StringGrid_3MLJianSuo, i,
                   {it.LB_3MDLB.trimmed(), QString::number(it.MLSN), it.MC.trimmed(), it.GG.trimmed(), it.DW.trimmed(),
                    FormatMoney(it.DJ_SJ, QStringLiteral("#0.000")), it.SCDWDZ, it.JX, FDQuery_3ML[i].TIAOXINGMA});
        }
        // The popup is a child of the dialog, so the lower left corner of the scan box is
        // converted to dialog coordinates. It is at least 700 pixels wide, even under a narrower
        // box.
        const QPoint below = Edit_TiaoMaLuRu->mapTo(this, QPoint(0, Edit_TiaoMaLuRu->height()));
        Popup_3ML->setGeometry(below.x(), below.y(), std::max(700, Edit_TiaoMaLuRu->width()), 220);
        Popup_3ML->raise();
        Popup_3ML->show();
        StringGrid_3MLJianSuo->setCurrentCell(0, 2);
        return;
    }
    addHit(FDQuery_3ML.first());
}

// The popup row is the index into FDQuery_3ML, which holds as both are filled in the same order by
// the last scan.
void TTiaoMaSaoMiaoFrm::StringGrid_3MLJianSuoCellDblClick(int row)
{
    if (row < 0 || row >= FDQuery_3ML.size())
        return;
    Popup_3ML->hide();
    addHit(FDQuery_3ML[row]);
}

// Common end of a single match and of a picked candidate. The price lookup is passed to Add as a
// function of the catalogue key, so Add decides when to call it.
void TTiaoMaSaoMiaoFrm::addHit(const TBarcodeHit &hit)
{
    Edit_DangQianPinMu->setText(hit.item.MC.trimmed());
    FDMemTable_MXNR.Add(hit.item, hit.SAOMIAOSHULIANG,
                        [](qint64 mlsn) { return MyDataModule->SanDaMulu_TeJiaHuoQuJinE(mlsn); });
    showLines();
    // showLines restores the earlier selection, so the line of the scanned item is searched by its
    // key and made current afterwards. It need not be the last row, as a repeated scan adds to an
    // existing line.
    for (int i = 0; i < FDMemTable_MXNR.lines.size(); ++i)
        if (FDMemTable_MXNR.lines[i].MLSN == hit.item.MLSN)
            StringGrid_DengJi->setCurrentCell(i, 4);
    XianShiSaoMiaoHeJi();
    // The scanner types into whatever has the focus and appends to what is there, so the box is
    // emptied and focused for the next code.
    Edit_TiaoMaLuRu->clear();
    Edit_TiaoMaLuRu->setFocus();
}

// Removes the whole line, whatever its quantity, after a confirmation that names the item, its
// quantity and its amount. Nothing happens without a current row.
void TTiaoMaSaoMiaoFrm::Button_TiChuTiaoMuClick()
{
    const int row = StringGrid_DengJi->currentRow();
    if (row < 0 || row >= FDMemTable_MXNR.lines.size())
        return;
    const _TSaoMiaoJieGuoRec l = FDMemTable_MXNR.lines[row];
    // Stays false unless the callback reports mrYes, so any other answer keeps the line. The
    // callback writes to this local and must have run before MessageBox_Confirm returns.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvTiaoMaSaoMiao_TiChu_TiShi,
                                               {l.MC.trimmed(), l.GG.trimmed(), l.DW.trimmed(), l.SL,
                                                TScanLines::LineAmount(l).toDouble()}),
                                    [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    FDMemTable_MXNR.lines.remove(row);
    showLines();
    XianShiSaoMiaoHeJi();
    Edit_TiaoMaLuRu->setFocus();
}

// m_pList is a reference, so this assignment replaces the caller's own list, removed lines
// included. That list has to outlive the dialog.
void TTiaoMaSaoMiaoFrm::Button_OKClick()
{
    m_pList = FDMemTable_MXNR.lines;
    accept();
}
