/*
 * Shows one operator's work notes in a list beside an editor for the selected one, and adds,
 * changes and deletes them through MyDataModule. refreshList is the hub: it reads the notes into
 * FDQuery_BiJi, fills the grid so that row i stands for element i, picks the current row and loads
 * the editor. Moving to another row also loads the editor, through the grid's signal. Saving and
 * deleting take the note from CurrentNote and copy its id first, because a refresh replaces the
 * list that the pointer leads into. Closing empties the list and destroys the window.
 */
#include "UWoDeGongZuoBiJiFrm.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TWoDeGongZuoBiJiFrm *WoDeGongZuoBiJiFrm = nullptr;

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TWoDeGongZuoBiJiFrm::TWoDeGongZuoBiJiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("WoDeGongZuoBiJiFrm"));
    // Closing deletes the object, so the window must be created with new, and a pointer kept
    // elsewhere dangles after the close. The destructor resets the global one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("我的工作笔记"));

    Label_LieBiao = new QLabel(QStringLiteral("我的笔记列表:"), this);
    StringGrid = new QTableWidget(0, 2, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setHorizontalHeaderLabels({QStringLiteral("添加时间"), QStringLiteral("摘要信息")});
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->setVisible(false);
    const int charWidth = QFontMetrics(StringGrid->font()).averageCharWidth();
    StringGrid->setColumnWidth(0, 20 * charWidth);
    StringGrid->setColumnWidth(1, 60 * charWidth);
    StringGrid->horizontalHeader()->setStretchLastSection(true);

    Label_ZhaiYao = new QLabel(QStringLiteral("笔记摘要信息"), this);
    Edit_ZhaiYao = new QLineEdit(this);
    Edit_ZhaiYao->setObjectName(QStringLiteral("Edit_ZhaiYao"));
    Edit_ZhaiYao->setMaxLength(50);
    Memo_NeiRong = new QPlainTextEdit(this);
    Memo_NeiRong->setObjectName(QStringLiteral("Memo_NeiRong"));
    Button_TianJia = button(QStringLiteral("Button_TianJia"), QStringLiteral("添加"), this);
    Button_CunPan = button(QStringLiteral("Button_CunPan"), QStringLiteral("改动存盘"), this);
    Button_ShanChu = button(QStringLiteral("Button_ShanChu"), QStringLiteral("删除"), this);
    Button_Exit = button(QStringLiteral("Button_Exit"), QStringLiteral("退出"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(Label_LieBiao);
    left->addWidget(StringGrid, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(Label_ZhaiYao);
    right->addWidget(Edit_ZhaiYao);
    right->addWidget(Memo_NeiRong, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_TianJia);
    buttons->addWidget(Button_CunPan);
    buttons->addWidget(Button_ShanChu);
    buttons->addStretch(1);
    buttons->addWidget(Button_Exit);
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 2);
    main->addLayout(right, 3);
    resize(1000, 600);

    connect(Button_TianJia, &QPushButton::clicked, this, &TWoDeGongZuoBiJiFrm::Button_TianJiaClick);
    connect(Button_CunPan, &QPushButton::clicked, this, &TWoDeGongZuoBiJiFrm::Button_CunPanClick);
    connect(Button_ShanChu, &QPushButton::clicked, this, &TWoDeGongZuoBiJiFrm::Button_ShanChuClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TWoDeGongZuoBiJiFrm::Button_ExitClick);
    // The signal also fires when only the column changes. Reloading then would wipe what is being
    // typed, so the rows are compared first.
    connect(StringGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous)
                    BindSourceDB_BiJiSubDataSourceDataChange();
            });

    // Without a user record the notes are asked for under the id -1.
    SQLUSERSN = m_pUSD ? m_pUSD->UserSN : -1;
    refreshList(-1);
}

TWoDeGongZuoBiJiFrm::~TWoDeGongZuoBiJiFrm()
{
    // The global is cleared only if it still points here, so destroying an older window does not
    // lose a newer one.
    if (WoDeGongZuoBiJiFrm == this)
        WoDeGongZuoBiJiFrm = nullptr;
}

// The result points into FDQuery_BiJi and is valid until the next refreshList or FormClose. It is
// nullptr when no row is current or the list has been closed.
const TWorkNoteRow *TWoDeGongZuoBiJiFrm::CurrentNote() const
{
    const int row = StringGrid->currentRow();
    if (!m_listOpen || row < 0 || row >= FDQuery_BiJi.size())
        return nullptr;
    return &FDQuery_BiJi[row];
}

void TWoDeGongZuoBiJiFrm::refreshList(qint64 locateId)
{
    const int previousRow = StringGrid->currentRow();
    FDQuery_BiJi = MyDataModule->ReadWorkNotes(SQLUSERSN);
    m_listOpen = true;
    // Resizing the grid and setting the current cell would otherwise fire currentCellChanged while
    // the rows are half filled. The editor is loaded once, by the explicit call at the end.
    const QSignalBlocker block(StringGrid);
    StringGrid->setRowCount(FDQuery_BiJi.size());
    int target = -1;
    for (int i = 0; i < FDQuery_BiJi.size(); ++i) {
        const TWorkNoteRow &note = FDQuery_BiJi[i];
        StringGrid->setItem(i, 0, new QTableWidgetItem(note.TIANJIASHIJIAN.toString(kTimeFormat)));
        StringGrid->setItem(i, 1, new QTableWidgetItem(note.ZHAIYAO));
        if (note.LIUSHUISN == locateId)
            target = i;
    }
    // The time column shows the whole time; the summary takes the rest.
    StringGrid->resizeColumnToContents(0);
    // With no match the old row number is kept, limited to the rows there are. After deleting the
    // last of five notes, row 4 becomes qBound(0, 4, 3) = 3. On the first load -1 becomes 0, and
    // an empty list gives -1, which selects nothing.
    if (target < 0)
        target = qBound(FDQuery_BiJi.isEmpty() ? -1 : 0, previousRow, FDQuery_BiJi.size() - 1);
    if (target >= 0)
        StringGrid->setCurrentCell(target, 0);
    // A refresh always shows the stored state of the current note, so an
    // unsaved edit is dropped as it is on moving to another note.
    BindSourceDB_BiJiSubDataSourceDataChange();
}

void TWoDeGongZuoBiJiFrm::BindSourceDB_BiJiSubDataSourceDataChange()
{
    // Cleared first so that both fields end up empty when there is no current note.
    Edit_ZhaiYao->clear();
    Memo_NeiRong->clear();
    if (const TWorkNoteRow *note = CurrentNote()) {
        Edit_ZhaiYao->setText(TrimBlanks(note->ZHAIYAO));
        Memo_NeiRong->setPlainText(TrimBlanks(note->NEIRONG));
    }
}

void TWoDeGongZuoBiJiFrm::Button_TianJiaClick()
{
    // The empty note is stored at once, and the operator then fills it in and saves it as a
    // change. A negative id means failure; the refresh then finds no match and keeps the current
    // row.
    const qint64 id = MyDataModule->GeRenBiJi_ZengJia(m_pUSD, QString(), QString());
    refreshList(id);
    if (id < 0)
        ShowOperationFailed();
}

void TWoDeGongZuoBiJiFrm::Button_CunPanClick()
{
    const TWorkNoteRow *note = CurrentNote();
    if (!note)
        return;
    // Copied because refreshList replaces the vector that note points into.
    const qint64 id = note->LIUSHUISN;
    const QString summary = TrimBlanks(Edit_ZhaiYao->text());
    // Only the right end is trimmed, so an indent on the first line is stored. The full trim below
    // serves just the test for emptiness.
    const QString text = TrimRightBlanks(Memo_NeiRong->toPlainText());
    // A note with nothing in it is no note: say so where the typing starts.
    if (summary.isEmpty() && TrimBlanks(text).isEmpty()) {
        TjzqFunPack::BaloonPopup(this, Edit_ZhaiYao, _ucsvWoDeGongZuoBiJi_KongBiJi, TPlacement::Bottom);
        Edit_ZhaiYao->setFocus();
        return;
    }
    const bool saved = MyDataModule->GeRenBiJi_XiuGai(m_pUSD, id, summary, text);
    if (!saved) {
        // Nothing was saved (the note may have been deleted elsewhere): the
        // edit stays on screen so that it can be copied, and the list is not
        // refreshed under it.
        ShowOperationFailed();
        return;
    }
    refreshList(id);
}

void TWoDeGongZuoBiJiFrm::Button_ShanChuClick()
{
    const TWorkNoteRow *note = CurrentNote();
    if (!note)
        return;
    const qint64 id = note->LIUSHUISN;
    // The callback writes to this local by reference and it is read right after the call, so
    // MessageBox_Confirm has to deliver its answer before it returns. Without an answer nothing is
    // deleted.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvWoDeGongZuoBiJi_ShanChuTiShi, {note->TIANJIASHIJIAN.toString(kTimeFormat), TrimBlanks(note->ZHAIYAO)}),
        [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    const bool deleted = MyDataModule->GeRenBiJi_ShanChu(m_pUSD, id);
    // The list is read again even after a failure, so that it shows what is stored. No id is
    // sought, so the note that moves up into the deleted row becomes current.
    refreshList(-1);
    if (!deleted)
        ShowOperationFailed();
}

void TWoDeGongZuoBiJiFrm::Button_ExitClick()
{
    close();
}

void TWoDeGongZuoBiJiFrm::FormClose()
{
    // The grid keeps its rows and current row until the window is destroyed. With the flag down,
    // CurrentNote returns nullptr in the meantime.
    m_listOpen = false;
    FDQuery_BiJi.clear();
}

void TWoDeGongZuoBiJiFrm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}
