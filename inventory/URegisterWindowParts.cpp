/*
 * Holds register lines that are entered but not yet saved, builds the query page and the tabs of a
 * register window, and runs the confirmed save and revocation. The entry list keeps its data
 * twice: m_entries is the master in the order of adding, and DataSet is the copy the grid shows,
 * which may be sorted. Changes go to m_entries first, then show rebuilds the copy, so a row number
 * of one is not valid in the other and entries are matched by key. Saving and revoking follow the
 * same path: check that there is something to act on, ask, run the caller's function, report.
 */
#include "URegisterWindowParts.h"

#include "UExportPopup.h"
#include "UGloResourceString.h"
#include "UOperationFailed.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// TEntryList

TEntryList::TEntryList(QWidget *parent, const QString &gridName, const QString &dataSetName,
                       const QVector<TMemField> &fields, const QVector<TLinkGridColumn> &columns,
                       const QString &keyField, const QString &indexFieldNames)
    : QObject(parent), m_keyField(keyField), m_index(indexFieldNames)
{
    DataSet = new TMemDataSet(parent);
    DataSet->setObjectName(dataSetName);
    DataSet->SetFields(fields);
    DataSet->Open();
    Grid = new QTableView(parent);
    Grid->setObjectName(gridName);
    SetUpListView(Grid);
    Link = new TLinkGridToDataSource(parent);
    Link->setObjectName(QStringLiteral("LinkGridToDataSource_") + gridName);
    Link->SetDataSource(DataSet);
    Link->SetColumns(columns);
    Link->SetGridControl(Grid);
}

// Rebuilds DataSet from m_entries and makes the row with currentKey current. Callers pass -1 when
// there is no row to look for, as after a removal. The whole refill runs between DisableControls
// and EnableControls, so the grid need not follow the emptied and half-filled states.
void TEntryList::show(qint64 currentKey)
{
    DataSet->DisableControls();
    DataSet->EmptyDataSet();
    DataSet->AppendRecords(m_entries);
    if (!m_index.isEmpty())
        DataSet->SetIndexFieldNames(m_index);
    // The key is searched after the index is set because sorting can move it: key 5 appended after
    // 3 and 7 stands at row 1 of an ascending list, not at row 2.
    const int key = DataSet->FindField(m_keyField);
    for (int r = 0; r < DataSet->RecordCount(); ++r)
        if (DataSet->Value(r, key).toLongLong() == currentKey)
            DataSet->SetRecNo(r);
    DataSet->EnableControls();
}

// The new entry's key is read out of values by field position, so show can find the entry again
// wherever the index puts it.
void TEntryList::Append(const QVector<QVariant> &values)
{
    m_entries.append(values);
    show(values.value(DataSet->FindField(m_keyField)).toLongLong());
}

// Row and field are both checked, so an empty list or an unknown field name gives an invalid
// QVariant. RemoveCurrent and UpdateCurrent test the key for this and then do nothing.
QVariant TEntryList::Current(const QString &field) const
{
    const int f = DataSet->FindField(field);
    const int r = DataSet->RecNo();
    if (f < 0 || r < 0 || r >= DataSet->RecordCount())
        return QVariant();
    return DataSet->Value(r, f);
}

void TEntryList::RemoveCurrent()
{
    const QVariant key = Current(m_keyField);
    if (!key.isValid())
        return;
    const int k = DataSet->FindField(m_keyField);
    // The shown row cannot serve as an index into m_entries, whose order is that of adding, so the
    // entry is searched by its key.
    int at = -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].value(k).toLongLong() == key.toLongLong())
            at = i;
    if (at < 0)
        return;
    // Must be read before show refills the data set. With three rows, removing row 1 leaves two
    // and min(1, 1) selects the former row 2; removing row 2 gives min(2, 1) = 1, the new last
    // row.
    const int shownRow = DataSet->RecNo();
    m_entries.removeAt(at);
    show(-1);
    // The entry after the removed one becomes current, or the last.
    if (DataSet->RecordCount() > 0)
        DataSet->SetRecNo(qMin(shownRow, DataSet->RecordCount() - 1));
}

// Writes the values into the master entry found by the current key, then rebuilds the shown copy
// with the same key current, even if sorting moves the row. Each name in values must be a field of
// the data set, because its position is used directly as an index.
void TEntryList::UpdateCurrent(const QVector<QPair<QString, QVariant>> &values)
{
    const QVariant key = Current(m_keyField);
    if (!key.isValid())
        return;
    const int k = DataSet->FindField(m_keyField);
    for (QVector<QVariant> &e : m_entries)
        if (e.value(k).toLongLong() == key.toLongLong())
            for (const auto &v : values)
                e[DataSet->FindField(v.first)] = v.second;
    show(key.toLongLong());
}

void TEntryList::Clear()
{
    m_entries.clear();
    show(-1);
}

// Reads the shown copy instead of m_entries, which is what gives the rows in display order. Each
// row holds its values in field order, so FieldIndex also finds a field in a returned row.
QVector<QVector<QVariant>> TEntryList::Entries() const
{
    QVector<QVector<QVariant>> out;
    for (int r = 0; r < DataSet->RecordCount(); ++r) {
        QVector<QVariant> row;
        for (int f = 0; f < DataSet->FieldCount(); ++f)
            row << DataSet->Value(r, f);
        out << row;
    }
    return out;
}

// Searches the master entries and compares whole QVariants, so value should have the type that was
// stored in the field.
bool TEntryList::Holds(const QString &field, const QVariant &value) const
{
    const int f = DataSet->FindField(field);
    for (const QVector<QVariant> &e : m_entries)
        if (e.value(f) == value)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// TRegisterQueryTab

TRegisterQueryTab::TRegisterQueryTab(QWidget *tab, TmyUserSecurityData *usd, const QString &beginCaption,
                                     const QString &endCaption, TPickEdit *item, const QString &itemCaption,
                                     const QVector<TMemField> &fields, const QVector<TLinkGridColumn> &columns,
                                     const QString &indexFieldNames, const QString &filterField)
    : QObject(tab)
{
    // The two date edits have to exist before the preset menu, which is given both of them.
    // Likewise the export popup is created before SetExport hands it to the result.
    DateEdit_Dt1 = MakeDateEdit(tab, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(tab, QStringLiteral("DateEdit_Dt2"));
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(tab, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    Button_ChaXun = MakeButton(tab, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    Button_CheXiaoDengJi = MakeButton(tab, QStringLiteral("Button_CheXiaoDengJi"), QStringLiteral("单个撤销登记"));
    Button_ChaXun_Exit = MakeButton(tab, QStringLiteral("Button_ChaXun_Exit"), QStringLiteral("退出"));
    Popup_DaoChuShuJu = new TExportPopup(tab, QStringLiteral("Popup_DaoChuShuJu"));
    ChaXun = new TQueryResult(tab,
                              {QStringLiteral("StringGrid_ChaXun"), QStringLiteral("FDQuery_ChaXun"),
                               QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(),
                               QStringLiteral("CornerButton_ExportToXls")},
                              fields, columns, indexFieldNames);
    ChaXun->SetFilterFields({{filterField}});
    ChaXun->SetExport(Popup_DaoChuShuJu, usd);

    auto *expander = new TExpander(tab, QStringLiteral("Expander_ChaXunTiaoJian"), QStringLiteral("查询组合条件"));
    auto *row = new QHBoxLayout(expander->Content());
    row->setContentsMargins(4, 2, 4, 2);
    AddCaptioned(row, beginCaption, DateEdit_Dt1);
    AddCaptioned(row, endCaption, DateEdit_Dt2);
    // item may be null for a register without an item condition; its caption is then left out too.
    if (item)
        AddCaptioned(row, itemCaption, item);
    row->addWidget(Button_ChaXun);
    row->addStretch(1);
    auto *column = new QVBoxLayout(tab);
    column->addWidget(expander);
    LayOutResult(column, ChaXun);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_CheXiaoDengJi);
    buttons->addWidget(Button_ChaXun_Exit);
    column->addLayout(buttons);
}

// ---------------------------------------------------------------------------
// saving and revoking

void SaveEntryList(TEntryList &list, const QString &question, const std::function<bool()> &write)
{
    if (list.IsEmpty())
        return;
    TjzqFunPack::MessageBox_Confirm(FormatText(question, {list.Count()}), [&](int answer) {
        if (answer != mrYes)
            return;
        // write has to store all entries or none. On false the whole list stays for another try,
        // so entries stored by a half-done write would be sent again.
        if (write()) {
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
            list.Clear();
        } else {
            ShowOperationFailed();
        }
    });
}

// question is a function so that its text is built only after the guard has made sure there is a
// current row to ask about.
void RevokeResultRow(TQueryResult &result, const std::function<QString()> &question,
                     const std::function<bool()> &revoke, const std::function<void()> &rerun)
{
    if (!result.IsOpen() || result.RecordCount() == 0 || result.DataSet->RecNo() < 0)
        return;
    TjzqFunPack::MessageBox_Confirm(question(), [&](int answer) {
        if (answer != mrYes)
            return;
        if (revoke()) {
            // The result is read again before the message appears, so the rows behind it are
            // already the fresh ones.
            rerun();
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
        } else {
            ShowOperationFailed();
        }
    });
}

// Replaces the box's items with the rows. The key is stored as a 64-bit item data value, which
// KeyOf reads back; a null key becomes 0. With no rows the index is -1, and KeyOf then returns -1.
void FillKeyedList(QComboBox *box, const TQueryRows &rows, const QString &keyField, const QString &textField)
{
    box->clear();
    const int key = rows.FieldIndex(keyField), text = rows.FieldIndex(textField);
    for (const QVector<QVariant> &row : rows.Rows)
        box->addItem(TrimBlanks(row.value(text).toString()), row.value(key).toLongLong());
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

qint64 KeyOf(const QComboBox *box)
{
    return box->currentIndex() >= 0 ? box->currentData().toLongLong() : -1;
}

QDate TypedDate(const QString &text)
{
    QDateTime at;
    // The fixed date and midnight only fill the parameter; of the combined value only the date
    // part is returned.
    if (!TjzqFunPack::CombineDateStrAndTTimeToTDateTime(TrimBlanks(text), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), at))
        return QDate();
    return at.date();
}

// The two pages are created without a parent and pass to the tab widget in addTab. The window must
// not have a layout yet, because its main layout is installed here; the stretch of 1 gives the
// spare height to the tabs.
TRegisterTabs MakeRegisterTabs(QWidget *window, const QString &title, const QString &entryCaption,
                               const QString &queryCaption)
{
    TRegisterTabs tabs;
    tabs.TabControl1 = new QTabWidget(window);
    tabs.TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tabs.TabItem_DengJi = new QWidget;
    tabs.TabItem_DengJi->setObjectName(QStringLiteral("TabItem_DengJi"));
    tabs.TabItem_ChaXun = new QWidget;
    tabs.TabItem_ChaXun->setObjectName(QStringLiteral("TabItem_ChaXun"));
    tabs.TabControl1->addTab(tabs.TabItem_DengJi, entryCaption);
    tabs.TabControl1->addTab(tabs.TabItem_ChaXun, queryCaption);
    auto *main = new QVBoxLayout(window);
    main->addWidget(MakeTitleBanner(window, title));
    main->addWidget(tabs.TabControl1, 1);
    return tabs;
}

// The name is converted as Latin-1, so it should be plain ASCII.
QLineEdit *MakeTextEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}
