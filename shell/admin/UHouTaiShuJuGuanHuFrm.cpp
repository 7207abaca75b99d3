/*
 * Gives maintenance staff a console for running SQL and scripts on the database, with a result
 * grid that can be edited and a tree of the database structure. Typed cells wait as edits in the
 * result model, beside the rows as read, until the dialog posts them through m_data. Posting
 * happens when the grid leaves a row, and before a statement, a script, a commit or closing; if it
 * fails, that action stops and the edits stay. Database errors arrive as EPardexaError and are
 * shown in a message box. Each new result goes in through SetResult or Clear, followed by
 * showGridState so that the line under the grid matches.
 */
#include "UHouTaiShuJuGuanHuFrm.h"

#include "UAdminFileDialog.h"
#include "UDbStructureTree.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Put before the message by showSqlError. Script errors are shown without it.
const QString kSqlException = QStringLiteral("SQL Exception occured!\r\n");
// Holds a tree node's bare name apart from its display text, so a double click can insert the name
// without the rest of the label.
constexpr int kNameRole = Qt::UserRole + 1;

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The window that shows a script's statements as they run.
class TScriptProgressDlg : public QDialog
{
public:
    // Modal to the console window only, and opened with show() rather than exec(), because the
    // script runs in the caller while this window is up.
    explicit TScriptProgressDlg(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("脚本运行"));
        setWindowModality(Qt::WindowModal);
        m_current = new QLabel(this);
        m_console = new QPlainTextEdit(this);
        m_console->setReadOnly(true);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_current);
        layout->addWidget(m_console, 1);
        resize(640, 360);
    }
    void Step(const TScriptStep &step)
    {
        const QString head = step.text.section(QLatin1Char('\n'), 0, 0);
        m_current->setText(QStringLiteral("Line %1: %2").arg(step.line).arg(head));
        m_console->appendPlainText(QStringLiteral("-- line %1\n%2").arg(step.line).arg(step.text));
        // The script runs on the GUI thread, so without this call the window would not repaint
        // until the end. User input is held back so that no click can start another action in the
        // middle of the script.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel *m_current;
    QPlainTextEdit *m_console;
};

} // namespace

// ---------------------------------------------------------------------------
// TConsoleResultModel

void TConsoleResultModel::SetResult(TConsoleResult result)
{
    // The edits are keyed by row and column numbers of the old result, so they must go in the same
    // reset that swaps the rows. Whatever was not posted before this call is lost, which is why
    // callers run PostGridEdits first.
    beginResetModel();
    m_result = std::move(result);
    m_edits.clear();
    endResetModel();
}

void TConsoleResultModel::Clear()
{
    SetResult(TConsoleResult());
}

int TConsoleResultModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent reports 0. Only the root has the rows of the
    // result.
    return parent.isValid() ? 0 : int(m_result.Rows.size());
}

int TConsoleResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_result.Columns.size());
}

Qt::ItemFlags TConsoleResultModel::flags(const QModelIndex &index) const
{
    // A cell is editable only if the result as a whole can be written back and its column maps to
    // a table column. A column without such a name stays read-only even in an editable result.
    // setData relies on the same test.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_result.Target.Editable() && !m_result.Target.ColumnOf.value(index.column()).isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TConsoleResultModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Stores the typed text as a waiting edit; the row as read is left alone until EditsPosted.
    // The return value false means nothing was taken over.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_result.Rows.size())
        return false;
    // Never a null string: the driver writes a null string as NULL.
    const QString text = value.toString().isNull() ? QStringLiteral("") : value.toString();
    // Comparison is with the value as read, not with an earlier edit of the same cell.
    const QVariant &original = m_result.Rows[index.row()].value(index.column());
    QVariant typed = text;
    // Emptying a cell means NULL for a number or a date, but an empty string in a character
    // column, where the two are different values.
    if (text.isEmpty() && !m_result.Target.Character.value(index.column()))
        typed = QVariant();
    // Typing back what was read is no edit.
    const bool unchanged = typed.isNull() ? (!original.isValid() || original.isNull())
                                          : (original.isValid() && !original.isNull() && DisplayText(original) == text);
    // Indexing creates an empty entry for a row without edits, so the entry is removed again below
    // if nothing ends up in it. With 5 as read, typing 7 stores an edit; typing 5 again removes it
    // and, if it was the only one, the row's entry too.
    auto &row = m_edits[index.row()];
    if (unchanged)
        row.remove(index.column());
    else
        row.insert(index.column(), typed);
    // A row has an entry only while it has at least one edit, since Edits and EditsPosted take the
    // keys as the list of edited rows. The reference named row is invalid once the entry is
    // removed.
    if (row.isEmpty())
        m_edits.remove(index.row());
    emit dataChanged(index, index);
    return true;
}

QVector<TConsoleRowEdit> TConsoleResultModel::Edits(int row) const
{
    // Collects the waiting edits of one row, or of every edited row if the number is negative.
    // Nothing is removed here: the caller confirms with EditsPosted once the write has succeeded.
    QVector<TConsoleRowEdit> edits;
    QList<int> rows = row < 0 ? m_edits.keys() : QList<int>{row};
    // Rows, and the columns within each, are put in ascending order, so the writes follow the
    // order seen in the grid.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        const auto it = m_edits.constFind(r);
        // A row asked for by number may have no edits; the list then stays empty, which
        // PostGridEdits treats as nothing to do.
        if (it == m_edits.constEnd())
            continue;
        TConsoleRowEdit edit;
        // The key comes from the values as read, not from the edits. If a key column itself was
        // changed from 5 to 7, the row must still be looked up as 5.
        for (int k : m_result.Target.KeyColumns)
            edit.Key << m_result.Rows[r].value(k);
        QList<int> columns = it->keys();
        std::sort(columns.begin(), columns.end());
        for (int c : columns)
            edit.Changes.append({c, it->value(c)});
        edits << edit;
    }
    return edits;
}

void TConsoleResultModel::EditsPosted(int row)
{
    // The keys are copied into a list first, because the loop removes entries from m_edits as it
    // goes.
    const QList<int> rows = row < 0 ? m_edits.keys() : QList<int>{row};
    for (int r : rows) {
        // Moves the edits into the rows, so the posted values become the new "as read" state.
        // Later comparisons in setData and later keys in Edits then use what was just written, and
        // the highlight goes away.
        const auto edits = m_edits.take(r);
        for (auto it = edits.constBegin(); it != edits.constEnd(); ++it)
            m_result.Rows[r][it.key()] = it.value();
        if (!edits.isEmpty())
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

void TConsoleResultModel::DropEdits()
{
    // Returning early also keeps the index arithmetic below valid: where there is an edit, there
    // is at least one row and one column.
    if (m_edits.isEmpty())
        return;
    m_edits.clear();
    // The whole grid is announced as changed, because the edited cells may lie anywhere and both
    // their text and their colours fall back.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString TConsoleResultModel::DisplayText(const QVariant &value)
{
    // A cell shows the text an edit of it is written back from.
    if (value.typeId() == QMetaType::QByteArray && !value.isNull())
        return QStringLiteral("(BLOB)");
    // A NULL byte array also comes here, so it is shown as any other NULL and not as a BLOB.
    return TMaintenanceConsoleData::ValueText(value);
}

QVariant TConsoleResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_result.Rows.size())
        return QVariant();
    // A waiting edit hides the value as read, for display and for the cell editor alike. Both
    // roles give the same text, so an editor opened and left unchanged hands back what setData
    // recognises through DisplayText.
    const auto rowEdits = m_edits.constFind(index.row());
    const bool edited = rowEdits != m_edits.constEnd() && rowEdits->contains(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return DisplayText(edited ? rowEdits->value(index.column()) : m_result.Rows[index.row()].value(index.column()));
    case Qt::BackgroundRole:
        // Waiting to be posted: a pale yellow with dark text, readable in
        // every skin.
        return edited ? QVariant(QColor(0xFF, 0xEC, 0x8C)) : QVariant();
    case Qt::ForegroundRole:
        return edited ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant TConsoleResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_result.Columns.value(section);
    // Rows are numbered from 1 for the reader, while the model and its edits count from 0.
    return section + 1;
}

// ---------------------------------------------------------------------------
// THouTaiShuJuGuanHuFrm

THouTaiShuJuGuanHuFrm::THouTaiShuJuGuanHuFrm(QWidget *Owner) : QDialog(Owner), m_data(*MyDataModule)
{
    // m_data is set from *MyDataModule in the initialiser list, so MyDataModule must exist before
    // this window is created.
    setObjectName(QStringLiteral("HouTaiShuJuGuanHuFrm"));
    setWindowTitle(QStringLiteral("后台数据运维支持(仅限开发维护数据库使用,用户不当使用可能导致数据破坏)"));

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));

    auto *codeTab = new QWidget(TabControl1);
    Memo_Command = new QPlainTextEdit(codeTab);
    Memo_Command->setObjectName(QStringLiteral("Memo_Command"));
    Button5 = button(QStringLiteral("Button5"), QStringLiteral("Clear"), codeTab);
    Button6 = button(QStringLiteral("Button6"), QStringLiteral("Paste"), codeTab);
    Label_Result = new QLabel(QStringLiteral("Result"), codeTab);
    Label_Result->setObjectName(QStringLiteral("Label_Result"));
    auto *codeButtons = new QHBoxLayout;
    codeButtons->addWidget(Button5);
    codeButtons->addWidget(Button6);
    codeButtons->addWidget(Label_Result, 1);
    auto *codeLayout = new QVBoxLayout(codeTab);
    codeLayout->addWidget(Memo_Command, 1);
    codeLayout->addLayout(codeButtons);
    TabControl1->addTab(codeTab, QStringLiteral("SQL Code"));

    auto *historyTab = new QWidget(TabControl1);
    Memo_History = new QPlainTextEdit(historyTab);
    Memo_History->setObjectName(QStringLiteral("Memo_History"));
    Memo_History->setReadOnly(true);
    Button8 = button(QStringLiteral("Button8"), QStringLiteral("Copy"), historyTab);
    auto *historyLayout = new QVBoxLayout(historyTab);
    historyLayout->addWidget(Memo_History, 1);
    historyLayout->addWidget(Button8, 0, Qt::AlignLeft);
    TabControl1->addTab(historyTab, QStringLiteral("SQL History"));

    auto *toolsTab = new QWidget(TabControl1);
    Button10 = button(QStringLiteral("Button10"), QStringLiteral("Active All Index"), toolsTab);
    Button11 = button(QStringLiteral("Button11"), QStringLiteral("Inactive All Index"), toolsTab);
    Button12 = button(QStringLiteral("Button12"), QStringLiteral("Gen Guid"), toolsTab);
    Edit_GuidStr = new QLineEdit(toolsTab);
    Edit_GuidStr->setObjectName(QStringLiteral("Edit_GuidStr"));
    Button13 = button(QStringLiteral("Button13"), QStringLiteral("Gen Server Now()"), toolsTab);
    Edit_NowFloatString = new QLineEdit(toolsTab);
    Edit_NowFloatString->setObjectName(QStringLiteral("Edit_NowFloatString"));
    auto *toolsLayout = new QGridLayout(toolsTab);
    toolsLayout->addWidget(Button10, 0, 0);
    toolsLayout->addWidget(Button11, 0, 1);
    toolsLayout->addWidget(Button12, 1, 0);
    toolsLayout->addWidget(Edit_GuidStr, 1, 1, 1, 2);
    toolsLayout->addWidget(Button13, 2, 0);
    toolsLayout->addWidget(Edit_NowFloatString, 2, 1, 1, 2);
    toolsLayout->setColumnStretch(2, 1);
    toolsLayout->setRowStretch(3, 1);
    TabControl1->addTab(toolsTab, QStringLiteral("Other Tools"));

    FDQuery1 = new TConsoleResultModel(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(FDQuery1);
    // Typing on a selected cell starts an edit at once, besides a double click and the edit key.
    // The model's flags decide which cells accept it.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setWordWrap(false);
    Label_GridState = new QLabel(this);
    Label_GridState->setObjectName(QStringLiteral("Label_GridState"));
    Label_GridState->setWordWrap(true);
    auto *gridPanel = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(StringGrid1, 1);
    gridLayout->addWidget(Label_GridState);

    auto *treePanel = new QWidget(this);
    TreeView_Struct = new QTreeWidget(treePanel);
    TreeView_Struct->setObjectName(QStringLiteral("TreeView_Struct"));
    TreeView_Struct->setHeaderHidden(true);
    // Long column texts scroll sideways instead of being cut off.
    TreeView_Struct->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView_Struct->header()->setStretchLastSection(false);
    Button9 = button(QStringLiteral("Button9"), QStringLiteral("Refresh DB Structure Tree"), treePanel);
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(TreeView_Struct, 1);
    treeLayout->addWidget(Button9);

    Button1 = button(QStringLiteral("Button1"), QStringLiteral("RunSelect"), this);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("Exe DDL/DML"), this);
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("Commit"), this);
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Rollback"), this);
    Button7 = button(QStringLiteral("Button7"), QStringLiteral("RunScript(Ansi)"), this);
    Button_Exit = button(QStringLiteral("Button_Exit"), QStringLiteral("Exit"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button7})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Button_Exit);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(TabControl1);
    right->addWidget(gridPanel);
    right->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(treePanel);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 900});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1240, 760);

    connect(Button1, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &THouTaiShuJuGuanHuFrm::Button13Click);
    // reject() ends in done(), so leaving by this button also posts the grid's edits first.
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView_Struct, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { OnDbStructureItemDblClick(item); });
    // An edited row is posted when the grid leaves it, as a dataset posts
    // the record it leaves.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                // The flag is off while finishCellEditing moves the current cell away and back. A
                // failed post does not return the grid to the row: its edits stay highlighted and
                // are tried again with the next post of the whole grid.
                if (m_postOnRowChange && previous.isValid() && FDQuery1->RowEdited(previous.row()))
                    PostGridEdits(previous.row());
            });
    showGridState();
}

THouTaiShuJuGuanHuFrm::~THouTaiShuJuGuanHuFrm() = default;

void THouTaiShuJuGuanHuFrm::showSqlError(const QString &message)
{
    TjzqFunPack::MessageBox_Error(kSqlException + message);
}

QString THouTaiShuJuGuanHuFrm::StatementText() const
{
    // Lets the operator run one statement out of several by selecting it. The cursor separates
    // selected lines with U+2029 instead of a line feed, so these are turned back before the text
    // is used as SQL. A selection of blanks only counts as none, and the whole memo is taken.
    QString selected = Memo_Command->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected = selected.trimmed();
    return selected.isEmpty() ? Memo_Command->toPlainText() : selected;
}

void THouTaiShuJuGuanHuFrm::finishCellEditing()
{
    // Leaving the cell and coming back hands a cell editor's text to the
    // model, without posting the row on the way.
    const QModelIndex current = StringGrid1->currentIndex();
    // Without a current cell no editor can be open, and there would be no place to return to.
    if (!current.isValid())
        return;
    // Both moves below change the current row. With posting on, they would call PostGridEdits,
    // which calls this method again.
    m_postOnRowChange = false;
    StringGrid1->setCurrentIndex(QModelIndex());
    StringGrid1->setCurrentIndex(current);
    m_postOnRowChange = true;
}

bool THouTaiShuJuGuanHuFrm::PostGridEdits(int row)
{
    // An open editor's text is not yet in the model, so it is fetched before the edits are
    // collected; otherwise the cell being typed in would be left out. Returns true also when there
    // is nothing to post. On false the caller must stop, since going on could discard the edits.
    finishCellEditing();
    const QVector<TConsoleRowEdit> edits = FDQuery1->Edits(row);
    if (edits.isEmpty())
        return true;
    try {
        m_data.PostEdits(FDQuery1->Result().Target, edits);
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
        return false;
    }
    // Reached only if PostEdits did not throw. After an error the edits are still waiting, to be
    // corrected, posted again or dropped.
    FDQuery1->EditsPosted(row);
    return true;
}

void THouTaiShuJuGuanHuFrm::showGridState()
{
    // Three cases: no columns means no result, so the line is empty; an editable result names its
    // table and key; any other gives the reason it is read-only. It has to be called after each
    // change of the result, as the model does not trigger it.
    const TConsoleResult &result = FDQuery1->Result();
    if (result.Columns.isEmpty())
        Label_GridState->clear();
    else if (result.Target.Editable())
        Label_GridState->setText(
            QStringLiteral("Editable: changes to %1 are saved by its primary key (%2) when you leave the row or press "
                           "\"Commit\"; \"Rollback\" drops the changes not saved yet.")
                .arg(result.Target.Table, result.Target.KeyNames.join(QStringLiteral(", "))));
    else
        Label_GridState->setText(QStringLiteral("Read-only: ") + result.Target.ReadOnlyReason + QLatin1Char('.'));
}

void THouTaiShuJuGuanHuFrm::done(int result)
{
    // Closing posts what waits in the grid; a post that fails keeps the
    // window open with the edits ("Rollback" drops them).
    if (!PostGridEdits())
        return;
    // Escape and the window's close button also arrive here by way of reject(), so they follow the
    // same rule as the Exit button.
    QDialog::done(result);
}

void THouTaiShuJuGuanHuFrm::Button1Click()
{
    // The grid is about to be emptied, and SetResult drops waiting edits, so they are posted
    // first. If that fails, the statement is not run.
    if (!PostGridEdits())
        return;
    const QString sql = StatementText();
    // Emptied before the query runs, so that after an error the grid does not show rows of an
    // earlier statement as if they belonged to this one.
    FDQuery1->Clear();
    showGridState();
    try {
        FDQuery1->SetResult(m_data.RunSelect(sql));
        showGridState();
        StringGrid1->resizeColumnsToContents();
        // Added only after the query succeeded, so a statement that fails does not enter the
        // history.
        Memo_History->appendPlainText(sql);
        // The count comes from a call of its own, not from the rows in the grid. If it throws, the
        // grid and the history keep the new result and the label keeps its old text.
        Label_Result->setText(QStringLiteral("Result: %1 record(s) fetched !").arg(m_data.CountRows(sql)));
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
    }
}

void THouTaiShuJuGuanHuFrm::Button2Click()
{
    if (!PostGridEdits())
        return;
    const QString sql = StatementText();
    // The statement may change or remove the rows on show, so the old result is not left open for
    // editing.
    FDQuery1->Clear();
    showGridState();
    try {
        const int rows = m_data.Execute(sql);
        Memo_History->appendPlainText(sql);
        Label_Result->setText(QStringLiteral("Result: %1 record(s) affected!").arg(rows));
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
    }
}

void THouTaiShuJuGuanHuFrm::Button3Click()
{
    // Edits still in the grid are unknown to the database, so they must be posted before the
    // commit to be part of it. If one is refused, nothing is committed.
    if (!PostGridEdits())
        return;
    try {
        m_data.Commit();
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
    }
}

void THouTaiShuJuGuanHuFrm::Button4Click()
{
    finishCellEditing(); // an open cell editor's text is dropped too
    // Takes back only what has not been posted. Posted values were already copied into the rows by
    // EditsPosted, so the grid goes on showing them until a query is run again.
    FDQuery1->DropEdits();
    m_data.Rollback();
}

void THouTaiShuJuGuanHuFrm::Button5Click()
{
    Memo_Command->clear();
}

void THouTaiShuJuGuanHuFrm::Button6Click()
{
    Memo_Command->paste();
}

void THouTaiShuJuGuanHuFrm::Button7Click()
{
    const QString file = AskOpenFileName(this, QStringLiteral("RunScript"), QString(),
                                         QStringLiteral("SQL (*.sql);;* (*)"));
    // The file is asked for first, so cancelling the dialog leaves the waiting edits unposted and
    // the grid as it was.
    if (file.isEmpty() || !PostGridEdits())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        TjzqFunPack::MessageBox_Error(f.errorString());
        return;
    }
    // The whole file is read as UTF-8 and split before the first statement runs. Each step keeps
    // its line in the file, which the progress window shows.
    const QVector<TScriptStep> steps = SplitSqlScript(QString::fromUtf8(f.readAll()));
    TScriptProgressDlg progress(this);
    progress.show();
    try {
        // The callback holds progress by reference, which is sound because RunScript is called
        // while that window is still in scope.
        m_data.RunScript(steps, [&](const TScriptStep &step) { progress.Step(step); });
    } catch (const EPardexaError &e) {
        // Closed before the message box opens, so that the error is not shown while the modal
        // progress window is still up.
        progress.close();
        TjzqFunPack::MessageBox_Error(e.message());
        return;
    }
    progress.close();
}

void THouTaiShuJuGuanHuFrm::Button8Click()
{
    // Copies the selection only, with line feeds put back as in StatementText. If nothing but
    // blanks is selected, the clipboard keeps its content; otherwise the text is copied untrimmed.
    const QString selected = Memo_History->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                                               QLatin1Char('\n'));
    if (!selected.trimmed().isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

void THouTaiShuJuGuanHuFrm::Button9Click()
{
    RefreshDBStructureTree();
}

void THouTaiShuJuGuanHuFrm::switchIndices(bool active)
{
    // Shared by the two index buttons, so a failure is reported the same way in both directions.
    try {
        m_data.SetAllIndicesActive(active);
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
    }
}

void THouTaiShuJuGuanHuFrm::Button10Click()
{
    switchIndices(true);
}

void THouTaiShuJuGuanHuFrm::Button11Click()
{
    switchIndices(false);
}

void THouTaiShuJuGuanHuFrm::Button12Click()
{
    // Gives 38 characters: 36 for the GUID with its hyphens, and the two braces.
    Edit_GuidStr->setText(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

void THouTaiShuJuGuanHuFrm::Button13Click()
{
    try {
        // The time is cut to the minute, not rounded: 14:05:59 is shown as 14:05.
        Edit_NowFloatString->setText(m_data.ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
    }
}

void THouTaiShuJuGuanHuFrm::RefreshDBStructureTree()
{
    // Read into a local before the tree is touched, so a failed read leaves the old tree in place.
    TDbStructure structure;
    try {
        structure = m_data.ReadStructure();
    } catch (const EPardexaError &e) {
        showSqlError(e.message());
        return;
    }
    TreeView_Struct->clear();
    // A std::function because the lambda calls itself for the children, which an auto variable
    // could not do while being initialised. It fills an item that already has its place in the
    // tree, then goes down one level.
    std::function<void(QTreeWidgetItem *, const TStructTreeNode &)> add = [&](QTreeWidgetItem *item,
                                                                               const TStructTreeNode &node) {
        item->setText(0, node.Text);
        item->setData(0, kNameRole, node.Name);
        for (const TStructTreeNode &child : node.Children)
            add(new QTreeWidgetItem(item), child);
    };
    // Creating an item with the tree as its parent appends it and gives the tree ownership, so
    // clear() above frees the items of the last refresh.
    for (const TStructTreeNode &root : BuildDbStructureTree(structure))
        add(new QTreeWidgetItem(TreeView_Struct), root);
}

void THouTaiShuJuGuanHuFrm::OnDbStructureItemDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Nodes without a name of their own carry an empty string and insert nothing.
    const QString name = item->data(0, kNameRole).toString();
    if (name.isEmpty())
        return;
    // Goes in at the cursor and replaces a selection, if there is one. The blanks on both sides
    // keep names apart: double-clicking A and then B gives " A  B ", not "AB".
    Memo_Command->insertPlainText(QLatin1Char(' ') + name + QLatin1Char(' '));
    // Brings the keyboard back from the tree, so that typing can go on right after the inserted
    // name.
    Memo_Command->setFocus();
}

void ShowMaintenanceConsole(QWidget *owner)
{
    // Created on the heap and deleted when it closes, so the pointer must not be used after
    // exec(). The call blocks until done() lets the window close, which a refused post can delay.
    auto *console = new THouTaiShuJuGuanHuFrm(owner);
    console->setAttribute(Qt::WA_DeleteOnClose);
    console->setWindowModality(Qt::ApplicationModal);
    console->exec();
}
