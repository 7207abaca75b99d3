/*
 * Edits three lists of insurance codes (one institution, the staff, the departments) through line
 * edits that stand beside or below them. Each list is a TEditedRows with its own writer into
 * m_data, and bind() ties its edits to its fields. Input goes from an edit into the current row,
 * and from there to the database when Post runs, which happens on a change of row (rowLeft) or on
 * closing (FormCloseQuery). In the other direction showRow fills the edits from a row. m_showing
 * and m_movingBack keep these two directions from setting each other off.
 */
#include "UYiBaoDingDianJiGouFuMa.h"

#include "UGloResourceString.h"
#include "UInventoryWidgets.h"
#include "UTextFormat.h"
#include "UOperationFailed.h"
#include "UReadScope.h"
#include "UjzqFunPack.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The edits take 50 characters; the columns keep more.
constexpr int kEditMax = 50;

// The parent widget owns the edit and deletes it, so the pointers kept in the class need no
// clean-up. This holds for the other helpers here too.
QLineEdit *edit(QWidget *parent, const char *name, const QString &prompt = QString())
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(kEditMax);
    e->setPlaceholderText(prompt);
    return e;
}

// An edit for display only: without a focus policy the Tab key passes over it, so the operator
// moves straight between the edits that take input.
QLineEdit *shown(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The header goes through fromUtf8 because the captions are Chinese; the field names are plain
// ASCII, for which fromLatin1 is enough.
TEditedRowsColumn codeColumn(const char *field, const char *header)
{
    return {QString::fromLatin1(field), QString::fromUtf8(header), true, false, 100};
}

// setModel also creates the selection model that bind() connects to. The model therefore has to be
// set here first, and giving the grid another model later would cut that connection.
QTableView *grid(QWidget *parent, const char *name, TEditedRows *rows)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    SetUpListView(g);
    g->setModel(rows);
    return g;
}

} // namespace

// The order matters: first the lists and their edits, then bind(), then loading, and last the
// choice of a first row, which fills the edits through the connections bind() has made.
// MyDataModule must exist before the dialog is created.
TYiBaoDingDianJiGouFuMa::TYiBaoDingDianJiGouFuMa(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd), m_data(*MyDataModule)
{
    setObjectName(QStringLiteral("YiBaoDingDianJiGouFuMa"));
    setWindowTitle(QStringLiteral("医保定点机构及医保医师护士药师赋码"));

    // The institution.
    auto *institution = new QGroupBox(QStringLiteral("医保定点机构"), this);
    institution->setFixedWidth(380);
    Edit_JiGouMingCheng = shown(institution, "Edit_JiGouMingCheng");
    Edit_YBJK_JIGOUBIANMA = edit(institution, "Edit_YBJK_JIGOUBIANMA");
    Edit_YBJK_SHOUQUANMA = edit(institution, "Edit_YBJK_SHOUQUANMA");
    // The authorization code is a credential: masked until its owner asks.
    Edit_YBJK_SHOUQUANMA->setEchoMode(QLineEdit::Password);
    Button_XianShiShouQuanMa = new QPushButton(QStringLiteral("显示"), institution);
    Button_XianShiShouQuanMa->setObjectName(QStringLiteral("Button_XianShiShouQuanMa"));
    Button_XianShiShouQuanMa->setCheckable(true);
    // In a dialog a push button is auto-default, so Enter in one of the edits could press it and
    // uncover the code.
    Button_XianShiShouQuanMa->setAutoDefault(false);
    Button_XianShiShouQuanMa->setFixedWidth(48);
    connect(Button_XianShiShouQuanMa, &QPushButton::toggled, this, [this](bool on) {
        // The caption names what the next press will do, so it changes together with the echo
        // mode.
        Edit_YBJK_SHOUQUANMA->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
        Button_XianShiShouQuanMa->setText(on ? QStringLiteral("隐藏") : QStringLiteral("显示"));
    });
    Edit_YBJK_JIEKOUDIZHI = edit(institution, "Edit_YBJK_JIEKOUDIZHI");
    Edit_YBJK_DENGLUHAO = edit(institution, "Edit_YBJK_DENGLUHAO");
    // A form row takes one field, so the edit and its button are put together in a plain widget.
    auto *code = new QWidget(institution);
    auto *codeRow = new QHBoxLayout(code);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->addWidget(Edit_YBJK_SHOUQUANMA, 1);
    codeRow->addWidget(Button_XianShiShouQuanMa);
    auto *institutionForm = new QFormLayout(institution);
    institutionForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    institutionForm->addRow(QStringLiteral("医疗机构名称"), Edit_JiGouMingCheng);
    institutionForm->addRow(QStringLiteral("医保定点机构编码"), Edit_YBJK_JIGOUBIANMA);
    institutionForm->addRow(QStringLiteral("医保接口授权码"), code);
    institutionForm->addRow(QStringLiteral("医保接口地址"), Edit_YBJK_JIEKOUDIZHI);
    institutionForm->addRow(QStringLiteral("医保接口登录号"), Edit_YBJK_DENGLUHAO);
    FDQuery_JiGou = new TEditedRows(QStringLiteral("LIUSHUISN"),
                                    {{QStringLiteral("LIUSHUISN"), QString()},
                                     codeColumn("YBJK_JIGOUBIANMA", "医保定点机构编码"),
                                     {QStringLiteral("YBJK_SHOUQUANMA"), QStringLiteral("医保接口授权码"), true, false, kEditMax},
                                     codeColumn("YBJK_JIEKOUDIZHI", "医保接口地址"),
                                     {QStringLiteral("YBJK_DENGLUHAO"), QStringLiteral("医保接口登录号"), true, false, 50}},
                                    this);
    FDQuery_JiGou->setObjectName(QStringLiteral("FDQuery_JiGou"));
    // The list is handed its update as a function of the row's key and the changed values. Each of
    // the three lists gets a different m_data method this way.
    FDQuery_JiGou->SetWriter(
        [this](qint64 key, const TColumnValues &changed) { return m_data.UpdateInstitution(key, changed); });

    // The staff.
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    auto *staff = new QWidget(TabControl1);
    FDQuery_User = new TEditedRows(QStringLiteral("USERSN"),
                                   {{QStringLiteral("USERSN"), QStringLiteral("员工ID")},
                                    {QStringLiteral("USERNAME"), QStringLiteral("姓名")},
                                    {QStringLiteral("USERSEX"), QStringLiteral("性别")},
                                    {QStringLiteral("ZHIWU"), QStringLiteral("职务")},
                                    codeColumn("YBJK_YISHIBIANMA", "医保医师赋码"),
                                    codeColumn("YBJK_HUSHIBIANMA", "医保护士赋码"),
                                    codeColumn("YBJK_YAOSHIBIANMA", "医保药师赋码"),
                                    {QStringLiteral("IDNO"), QStringLiteral("身份证号")},
                                    codeColumn("YISHIZHENGJIANHAO", "医师资格证号"),
                                    codeColumn("HUSHIZHENGJIANHAO", "护士资格证号"),
                                    codeColumn("YAOSHIZHENGJIANHAO", "药师资格证号")},
                                   this);
    FDQuery_User->setObjectName(QStringLiteral("FDQuery_User"));
    FDQuery_User->SetWriter([this](qint64 key, const TColumnValues &changed) { return m_data.UpdateStaff(key, changed); });
    StringGrid_User = grid(staff, "StringGrid_User", FDQuery_User);
    Edit_UserName = shown(staff, "Edit_UserName");
    Edit_YBJK_YISHIBIANMA = edit(staff, "Edit_YBJK_YISHIBIANMA", QStringLiteral("医师选填"));
    Edit_YBJK_HUSHIBIANMA = edit(staff, "Edit_YBJK_HUSHIBIANMA", QStringLiteral("护士选填"));
    Edit_YBJK_YAOSHIBIANMA = edit(staff, "Edit_YBJK_YAOSHIBIANMA", QStringLiteral("药师选填"));
    Edit_YISHIZHENGJIANHAO = edit(staff, "Edit_YISHIZHENGJIANHAO", QStringLiteral("医师选填"));
    Edit_HUSHIZHENGJIANHAO = edit(staff, "Edit_HUSHIZHENGJIANHAO", QStringLiteral("护士选填"));
    Edit_YAOSHIZHENGJIANHAO = edit(staff, "Edit_YAOSHIZHENGJIANHAO", QStringLiteral("药师选填"));
    auto *staffCodes = new QGridLayout;
    staffCodes->addWidget(new QLabel(QStringLiteral("当前人员姓名"), staff), 0, 0);
    staffCodes->addWidget(Edit_UserName, 0, 1);
    // The order decides the place on the form: the first three go into the left pair of columns,
    // the next three into the right pair. The name shown above them takes row 0.
    const QVector<QPair<QString, QLineEdit *>> staffEdits = {
        {QStringLiteral("当前人员医保医师赋码"), Edit_YBJK_YISHIBIANMA},
        {QStringLiteral("当前人员医保护士赋码"), Edit_YBJK_HUSHIBIANMA},
        {QStringLiteral("当前人员医保药师赋码"), Edit_YBJK_YAOSHIBIANMA},
        {QStringLiteral("当前人员医师资格证号"), Edit_YISHIZHENGJIANHAO},
        {QStringLiteral("当前人员护士资格证号"), Edit_HUSHIZHENGJIANHAO},
        {QStringLiteral("当前人员药师资格证号"), Edit_YAOSHIZHENGJIANHAO}};
    // Three edits to a column, caption and edit side by side. For i = 4, the nurse's certificate
    // number, the row is 1 + 4 % 3 = 2 and the caption's column (4 / 3) * 2 = 2, with the edit in
    // column 3.
    for (int i = 0; i < staffEdits.size(); ++i) {
        staffCodes->addWidget(new QLabel(staffEdits[i].first, staff), 1 + i % 3, (i / 3) * 2);
        staffCodes->addWidget(staffEdits[i].second, 1 + i % 3, (i / 3) * 2 + 1);
    }
    auto *staffLayout = new QVBoxLayout(staff);
    staffLayout->addWidget(
        new QLabel(QStringLiteral("机构人员列表:(选择人员后，在下方窗格录入人员的医保赋码内容)"), staff));
    staffLayout->addWidget(StringGrid_User, 1);
    staffLayout->addLayout(staffCodes);
    TabControl1->addTab(staff, QStringLiteral("医师护士药师赋码"));

    // The departments.
    auto *departments = new QWidget(TabControl1);
    FDQuery_Dept = new TEditedRows(QStringLiteral("DEPTSN"),
                                   {{QStringLiteral("DEPTNAME"), QStringLiteral("科室名称")},
                                    {QStringLiteral("DEPTKIND"), QStringLiteral("类型")},
                                    codeColumn("YBJK_YIBAOBIANMA", "医保赋码")},
                                   this);
    FDQuery_Dept->setObjectName(QStringLiteral("FDQuery_Dept"));
    FDQuery_Dept->SetWriter(
        [this](qint64 key, const TColumnValues &changed) { return m_data.UpdateDepartment(key, changed); });
    StringGrid_Dept = grid(departments, "StringGrid_Dept", FDQuery_Dept);
    Edit_DeptName = shown(departments, "Edit_DeptName");
    Edit_YBJK_YIBAOBIANMA = edit(departments, "Edit_YBJK_YIBAOBIANMA");
    auto *deptCodes = new QFormLayout;
    deptCodes->addRow(QStringLiteral("当前科室名称"), Edit_DeptName);
    deptCodes->addRow(QStringLiteral("当前科室医保赋码"), Edit_YBJK_YIBAOBIANMA);
    auto *deptLayout = new QVBoxLayout(departments);
    deptLayout->addWidget(
        new QLabel(QStringLiteral("科室部门列表:(选择科室后，在下方窗格录入科室的医保赋码内容)"), departments));
    deptLayout->addWidget(StringGrid_Dept, 1);
    deptLayout->addLayout(deptCodes);
    TabControl1->addTab(departments, QStringLiteral("科室部门赋码"));

    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Enter in an edit must not press this button, as that would close the dialog in the middle of
    // the input.
    Button_Exit->setAutoDefault(false);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::accept);
    auto *left = new QVBoxLayout;
    left->addWidget(institution);
    left->addStretch(1);
    left->addWidget(Button_Exit);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(TabControl1, 1);
    resize(1360, 700);

    // A failed post is reported here for all three lists, whatever started it. That is why rowLeft
    // and FormCloseQuery act on the result without showing a message of their own.
    for (TEditedRows *rows : {FDQuery_JiGou, FDQuery_User, FDQuery_Dept})
        connect(rows, &TEditedRows::Posted, this, [](TPostResult result, const QString &) {
            if (result == TPostResult::Failed)
                ShowOperationFailed();
        });
    // The institution has no grid, so nullptr is passed and bind() takes row 0 as the current one.
    bind(FDQuery_JiGou, nullptr,
         {{Edit_YBJK_JIGOUBIANMA, QStringLiteral("YBJK_JIGOUBIANMA"), false},
          {Edit_YBJK_SHOUQUANMA, QStringLiteral("YBJK_SHOUQUANMA"), false},
          {Edit_YBJK_JIEKOUDIZHI, QStringLiteral("YBJK_JIEKOUDIZHI"), false},
          {Edit_YBJK_DENGLUHAO, QStringLiteral("YBJK_DENGLUHAO"), false}});
    // The three insurance codes follow the typing, while the three certificate numbers (true) wait
    // until the operator leaves the edit.
    bind(FDQuery_User, StringGrid_User,
         {{Edit_YBJK_YISHIBIANMA, QStringLiteral("YBJK_YISHIBIANMA"), false},
          {Edit_YBJK_HUSHIBIANMA, QStringLiteral("YBJK_HUSHIBIANMA"), false},
          {Edit_YBJK_YAOSHIBIANMA, QStringLiteral("YBJK_YAOSHIBIANMA"), false},
          {Edit_YISHIZHENGJIANHAO, QStringLiteral("YISHIZHENGJIANHAO"), true},
          {Edit_HUSHIZHENGJIANHAO, QStringLiteral("HUSHIZHENGJIANHAO"), true},
          {Edit_YAOSHIZHENGJIANHAO, QStringLiteral("YAOSHIZHENGJIANHAO"), true}});
    bind(FDQuery_Dept, StringGrid_Dept, {{Edit_YBJK_YIBAOBIANMA, QStringLiteral("YBJK_YIBAOBIANMA"), false}});

    {
        // The three lists as of one moment.
        TReadScope read(*MyDataModule);
        // The read scope covers just this block, so the four reads belong together and the scope
        // ends before the edits and grids are set up.
        Edit_JiGouMingCheng->setText(m_data.ReadInstitutionName());
        FDQuery_JiGou->Load(m_data.ReadInstitution());
        FDQuery_User->Load(m_data.ReadStaff());
        FDQuery_Dept->Load(m_data.ReadDepartments());
    }
    // Without an institution row (none is ever added here) there is nothing
    // to edit.
    for (QLineEdit *e : {Edit_YBJK_JIGOUBIANMA, Edit_YBJK_SHOUQUANMA, Edit_YBJK_JIEKOUDIZHI, Edit_YBJK_DENGLUHAO})
        e->setEnabled(FDQuery_JiGou->RowCount() > 0);
    Button_XianShiShouQuanMa->setEnabled(FDQuery_JiGou->RowCount() > 0);
    // No grid announces a current row for the institution, so its edits are filled directly.
    showRow(FDQuery_JiGou, 0);
    for (QTableView *g : {StringGrid_User, StringGrid_Dept}) {
        // Wide enough for the codes still to be typed.
        g->resizeColumnsToContents();
        // A column that fits its contents at 60 pixels is widened to 110; one that needs 180 keeps
        // it.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            g->setColumnWidth(c, qMax(g->columnWidth(c), 110));
        // Choosing the first row raises currentRowChanged with a previous row of -1. rowLeft then
        // has nothing to write back and goes on to showRow, which fills the edits. An empty list
        // has no row to choose, and its edits stay blank.
        if (g->model()->rowCount() > 0)
            g->setCurrentIndex(g->model()->index(0, 0));
    }
}

// Records the bindings for showRow and writeLeftEdits and connects the edits. The grid may be
// null, for a list that has a single row. Each list is bound once, in the constructor; a second
// call for the same list would connect its grid twice.
void TYiBaoDingDianJiGouFuMa::bind(TEditedRows *rows, QTableView *grid, const QVector<Binding> &bindings)
{
    m_bindings.append({rows, bindings});
    for (const Binding &b : bindings) {
        if (b.onLeaving) {
            // editingFinished comes with Enter or when the focus moves away. The handler then
            // checks all the on-leaving edits of the list, not just the one that was left.
            connect(b.edit, &QLineEdit::editingFinished, this, [this, rows, grid] {
                writeLeftEdits(rows, grid ? currentRow(grid) : 0);
            });
            continue;
        }
        // A code goes into its row's field at every change.
        connect(b.edit, &QLineEdit::textEdited, this, [this, rows, grid, b](const QString &text) {
            if (!m_showing)
                rows->SetValue(grid ? currentRow(grid) : 0, b.field, text);
        });
    }
    if (grid)
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, rows, grid](const QModelIndex &current, const QModelIndex &previous) {
                    rowLeft(rows, grid, previous.row(), current.row());
                });
}

// Gives -1 when no row is chosen, as in an empty list; writeLeftEdits relies on this to do nothing
// then.
int TYiBaoDingDianJiGouFuMa::currentRow(QTableView *grid) const
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

// Fills the edits bound to this list from one row. The names are trimmed for display, but the
// codes are shown as they are stored: writeLeftEdits compares an edit's text with the field, and a
// trimmed text would look like a change.
void TYiBaoDingDianJiGouFuMa::showRow(TEditedRows *rows, int row)
{
    // While this is set, the handlers and writeLeftEdits write nothing, so filling the edits one
    // after another cannot carry the text of the former row into the new one.
    m_showing = true;
    for (const auto &entry : m_bindings)
        if (entry.first == rows)
            for (const Binding &b : entry.second)
                b.edit->setText(rows->Value(row, b.field).toString());
    if (rows == FDQuery_User)
        Edit_UserName->setText(TrimBlanks(rows->Value(row, QStringLiteral("USERNAME")).toString()));
    else if (rows == FDQuery_Dept)
        Edit_DeptName->setText(TrimBlanks(rows->Value(row, QStringLiteral("DEPTNAME")).toString()));
    m_showing = false;
}

// Copies the on-leaving edits into the given row. A field is set just when its text differs, so
// passing through an edit without changing it does not put the row into edit. The row check covers
// -1, which arrives when there was no previous row.
void TYiBaoDingDianJiGouFuMa::writeLeftEdits(TEditedRows *rows, int row)
{
    if (row < 0 || row >= rows->RowCount() || m_showing)
        return;
    for (const auto &entry : m_bindings)
        if (entry.first == rows)
            for (const Binding &b : entry.second)
                if (b.onLeaving && b.edit->text() != rows->Value(row, b.field).toString())
                    rows->SetValue(row, b.field, b.edit->text());
}

// Runs when the grid's current row changes, at a time when the edits still show the previous row.
// So the order is fixed: take over the edits, post the row, and fill the edits from the new row
// last. Showing the new row first would lose what was typed.
void TYiBaoDingDianJiGouFuMa::rowLeft(TEditedRows *rows, QTableView *grid, int previous, int current)
{
    if (m_movingBack)
        return;
    // Leaving the row leaves its edits too.
    writeLeftEdits(rows, previous);
    // Posting is needed when the row in edit is not the one being entered. If it fails on the way
    // from row 3 to row 5, the grid returns to row 3, and the edits, not refilled yet, still hold
    // what was typed there.
    if (rows->Editing() && rows->EditRow() != current && rows->Post() == TPostResult::Failed) {
        // The row stays in edit: the grid goes back to it.
        m_movingBack = true;
        grid->setCurrentIndex(rows->index(rows->EditRow(), 0));
        m_movingBack = false;
        return;
    }
    showRow(rows, current);
}

// Posts the three lists in turn and stops at the first failure, so a list posted before it stays
// written although the window remains open.
bool TYiBaoDingDianJiGouFuMa::FormCloseQuery()
{
    // The window can be closed while the focus is still in a certificate number, before
    // editingFinished has come. Just the staff list has such edits; the other codes are in their
    // rows already from the typing.
    writeLeftEdits(FDQuery_User, currentRow(StringGrid_User));
    for (TEditedRows *rows : {FDQuery_JiGou, FDQuery_User, FDQuery_Dept})
        if (rows->Post() == TPostResult::Failed)
            return false;
    return true;
}

// The exit button and the Escape key both end here through accept and reject. After a failed post
// the dialog stays open with the input still in it.
void TYiBaoDingDianJiGouFuMa::done(int result)
{
    if (FormCloseQuery())
        QDialog::done(result);
}

// The title bar's close button arrives here. For a visible dialog QDialog::closeEvent goes on to
// reject and so to done, which runs FormCloseQuery once more.
void TYiBaoDingDianJiGouFuMa::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
