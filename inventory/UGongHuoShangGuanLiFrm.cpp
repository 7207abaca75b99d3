/*
 * Runs a dialog that lists suppliers in a grid, lets cells be edited in place, adds suppliers by
 * name and exports the rows shown. The rows live in FDQuery and the grid sees them through a
 * filter proxy, so row numbers on the two sides differ and are mapped at each crossing. An edited
 * row stays pending in FDQuery until it is posted: when the grid moves to another row, on the save
 * button, or before a supplier is added. The outcome of a post comes back through the Posted
 * signal to one slot that shows the errors. Text in an open cell editor is not yet in FDQuery, so
 * the delegate's Commit has to run before a post or an export.
 */
#include "UGongHuoShangGuanLiFrm.h"

#include "U3MLJianSuoFilter.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UTextFormat.h"
#include "UOperationFailed.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The grid's filter: name holding the text, or search code holding it in
// capitals, over the rows already read.
class TSupplierFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // With on false every row is shown, whatever the text; a text of blanks only has the same
    // effect, as it is trimmed before the test.
    void SetText(const QString &text, bool on)
    {
        m_text = TrimBlanks(text);
        m_on = on && !m_text.isEmpty();
        invalidateFilter();
    }

protected:
    // The row is already a row of the source model, so it is used without mapping. The cast is
    // unchecked: this proxy must be given a TEditedRows and nothing else.
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        if (!m_on)
            return true;
        const auto *rows = static_cast<const TEditedRows *>(sourceModel());
        const QString name = rows->Value(row, QStringLiteral("MINGCHENG")).toString();
        const QString jsm = rows->Value(row, QStringLiteral("JSM")).toString();
        // Only the code is compared in capitals. Typing "hd" finds names holding "hd" as typed and
        // codes holding "HD", but not a name holding "HD" whose code lacks it.
        return LikeMatches(name, QLatin1Char('%') + m_text + QLatin1Char('%'), Qt::CaseSensitive)
            || LikeMatches(jsm, QLatin1Char('%') + m_text.toUpper() + QLatin1Char('%'), Qt::CaseSensitive);
    }

private:
    QString m_text;
    bool m_on = false;
};

// The grid's cell editor, which "编辑存盘" can hand in before the post and
// which keeps a text within what its column stores.
class TGridEditDelegate : public QStyledItemDelegate
{
public:
    TGridEditDelegate(QObject *parent, const TEditedRows *rows) : QStyledItemDelegate(parent), m_rows(rows) {}

    // The index belongs to the proxy, so its column is mapped back before the column list is
    // consulted. A maxLength of 0 sets no limit, and an editor that is not a line edit is left as
    // it is.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
        const int column = proxy ? proxy->mapToSource(index).column() : index.column();
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && column >= 0 && column < m_rows->Columns().size())
            if (m_rows->Columns()[column].maxLength > 0)
                line->setMaxLength(m_rows->Columns()[column].maxLength);
        // Remembered for Commit. The member is mutable because this override is const, and guarded
        // because the view destroys the editor on its own when editing ends.
        m_editor = editor;
        return editor;
    }
    // Hands the open cell editor's text to the grid and closes it.
    void Commit()
    {
        if (!m_editor)
            return;
        QWidget *editor = m_editor;
        // Cleared first, so that a second Commit finds nothing to do. commitData makes the view
        // store the text in the model and must come before closeEditor, which lets the view
        // dispose of the editor.
        m_editor = nullptr;
        emit commitData(editor);
        emit closeEditor(editor);
    }

private:
    const TEditedRows *m_rows;
    mutable QPointer<QWidget> m_editor;
};

namespace {

// The order of the columns matters elsewhere: the constructor's widths are matched to them by
// position, and locate uses column 2, the name, as the current cell.
QVector<TEditedRowsColumn> supplierColumns()
{
    // A field that is not among the editable columns gets 0, which the cell editor takes as no
    // limit.
    auto maxOf = [](const char *name) {
        const TEditableColumn *c = FindEditableColumn(TSupplierData::EditableColumns(), QString::fromLatin1(name));
        return c ? c->maxLength : 0;
    };
    auto edited = [&](const char *field, const char *header) {
        return TEditedRowsColumn{QString::fromLatin1(field), QString::fromUtf8(header), true, false, maxOf(field)};
    };
    return {{QStringLiteral("GONGHUOSHANGSN"), QStringLiteral("供货商ID")},
            {QStringLiteral("ISLOCKED"), QStringLiteral("停用"), true, true},
            {QStringLiteral("MINGCHENG"), QStringLiteral("名称")},
            edited("DIZHI", "地址"),
            edited("DIANHUA", "电话"),
            edited("JSM", "检索码"),
            edited("LIANXIREN", "联系人"),
            edited("LIANXIRENDIANHUA", "联系人电话"),
            edited("CHUANZHENHAOMA", "传真号"),
            edited("DIANZIYOUJIAN", "电子邮件"),
            edited("KAIHUYINHANG", "开户行"),
            edited("KAIHUMINGCHENG", "户名"),
            edited("KAIHUZHANGHAO", "账号"),
            edited("BEIZHUXINXI", "备注信息")};
}

} // namespace

TGongHuoShangGuanLiFrm::TGongHuoShangGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd), m_data(*MyDataModule)
{
    setObjectName(QStringLiteral("GongHuoShangGuanLiFrm"));
    setWindowTitle(QStringLiteral("供货商信息管护"));

    Label_Caption = new QLabel(QStringLiteral("供货商信息管护"), this);
    QFont big = Label_Caption->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label_Caption->setFont(big);
    Button1 = new QPushButton(QStringLiteral("增加供货商"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("编辑存盘"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    CornerButton_ExportToXls = new QPushButton(QStringLiteral("导出Excel表"), this);
    CornerButton_ExportToXls->setObjectName(QStringLiteral("CornerButton_ExportToXls"));
    CornerButton_ExportToXls->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the filter edit would
    // click one of them.
    for (QPushButton *b : {Button1, Button3, Button_Exit, CornerButton_ExportToXls})
        b->setAutoDefault(false);
    Edit_JieGuoZhongJianSuo = new QLineEdit(this);
    Edit_JieGuoZhongJianSuo->setObjectName(QStringLiteral("Edit_JieGuoZhongJianSuo"));
    Edit_JieGuoZhongJianSuo->setPlaceholderText(QStringLiteral("在表格内筛选"));
    Edit_JieGuoZhongJianSuo->setClearButtonEnabled(true);
    Edit_JieGuoZhongJianSuo->setMaxLength(TSupplierData::kNameMax);
    Edit_JieGuoZhongJianSuo->setMinimumWidth(200);

    FDQuery = new TEditedRows(QStringLiteral("GONGHUOSHANGSN"), supplierColumns(), this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // The writer and the check are set before any rows are loaded, so no edit can be posted
    // without them.
    FDQuery->SetWriter([this](qint64 key, const TColumnValues &changed) { return m_data.UpdateSupplier(key, changed); });
    FDQuery->SetBeforePost([this](int row) { return FDQueryBeforePost(row); });
    connect(FDQuery, &TEditedRows::Posted, this, &TGongHuoShangGuanLiFrm::posted);
    m_filter = new TSupplierFilter(this);
    m_filter->setSourceModel(FDQuery);

    StringGrid_GongHuoShang = new QTableView(this);
    StringGrid_GongHuoShang->setObjectName(QStringLiteral("StringGrid_GongHuoShang"));
    StringGrid_GongHuoShang->setModel(m_filter);
    StringGrid_GongHuoShang->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_GongHuoShang->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_GongHuoShang->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::AnyKeyPressed);
    StringGrid_GongHuoShang->setAlternatingRowColors(true);
    StringGrid_GongHuoShang->verticalHeader()->setDefaultSectionSize(24);
    StringGrid_GongHuoShang->verticalHeader()->hide();
    m_delegate = new TGridEditDelegate(this, FDQuery);
    StringGrid_GongHuoShang->setItemDelegate(m_delegate);
    // One width for each entry of supplierColumns, in the same order; a column added there needs
    // its width here.
    const QVector<int> widths{70, 40, 200, 200, 110, 80, 80, 110, 100, 140, 120, 100, 150, 200};
    for (int i = 0; i < widths.size(); ++i)
        StringGrid_GongHuoShang->setColumnWidth(i, widths[i]);
    // The selection model comes into being with setModel, so this connection has to follow it, and
    // another setModel call would leave it tied to the old one.
    connect(StringGrid_GongHuoShang->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) { currentRowChanged(previous.row()); });

    m_exportRows = new TMemDataSet(this);
    m_exportLink = new TLinkGridToDataSource(this);
    m_exportLink->setObjectName(QStringLiteral("LinkGridToDataSource1"));
    Popup_DaoChu = new TExportPopup(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(Button1);
    bar->addWidget(Button3);
    bar->addSpacing(16);
    bar->addWidget(Edit_JieGuoZhongJianSuo);
    bar->addStretch(1);
    bar->addWidget(CornerButton_ExportToXls);
    bar->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Label_Caption);
    main->addLayout(bar);
    main->addWidget(new QLabel(QStringLiteral("供货商列表   (可直接表格编辑)："), this));
    main->addWidget(StringGrid_GongHuoShang, 1);
    resize(1200, 640);

    connect(Button1, &QPushButton::clicked, this, &TGongHuoShangGuanLiFrm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TGongHuoShangGuanLiFrm::Button3Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(Edit_JieGuoZhongJianSuo, &QLineEdit::textChanged, this, &TGongHuoShangGuanLiFrm::Edit_JieGuoZhongJianSuoChange);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this, &TGongHuoShangGuanLiFrm::CornerButton_ExportToXlsClick);

    // Suppliers' keys start at 1, so -1 matches none and the first row becomes current.
    openList(-1);
}

// Gives a row of FDQuery, not of the grid, or -1 when no cell is current.
int TGongHuoShangGuanLiFrm::CurrentRow() const
{
    const QModelIndex current = StringGrid_GongHuoShang->currentIndex();
    return current.isValid() ? m_filter->mapToSource(current).row() : -1;
}

// Gives -1 for a row the filter hides, as the proxy then returns an invalid index.
int TGongHuoShangGuanLiFrm::GridRowOf(int row) const
{
    return m_filter->mapFromSource(FDQuery->index(row, 0)).row();
}

// Reads the whole list again, so a pending edit should be posted first, as Button1Click does.
void TGongHuoShangGuanLiFrm::openList(qint64 at)
{
    FDQuery->Load(m_data.ReadSuppliers());
    locate(at);
}

void TGongHuoShangGuanLiFrm::locate(qint64 gonghuoshangsn)
{
    const int row = FDQuery->RowOfKey(gonghuoshangsn);
    // The first row is the fallback only for an unknown key. A known supplier hidden by the filter
    // gives -1 and the current cell stays where it is, which is why callers looking for a certain
    // supplier switch the filter off first.
    const int shown = row >= 0 ? GridRowOf(row) : (m_filter->rowCount() > 0 ? 0 : -1);
    if (shown >= 0)
        StringGrid_GongHuoShang->setCurrentIndex(m_filter->index(shown, 2));
}

// An empty string lets the post go on; a text refuses it and is what the user gets to read.
// Suppliers flagged as managed by the system are refused, with their name in the message.
QString TGongHuoShangGuanLiFrm::FDQueryBeforePost(int row) const
{
    if (!FDQuery->Value(row, QStringLiteral("SHIFOUXITONGGUANLI")).toBool())
        return QString();
    return FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr,
                      {TrimBlanks(FDQuery->Value(row, QStringLiteral("MINGCHENG")).toString())});
}

// Every post reports its errors here, so the methods that call Post show no message of their own
// for them.
void TGongHuoShangGuanLiFrm::posted(TPostResult result, const QString &refusal)
{
    if (result == TPostResult::Refused)
        TjzqFunPack::MessageBox_Error(refusal);
    else if (result == TPostResult::Failed)
        ShowOperationFailed();
}

void TGongHuoShangGuanLiFrm::currentRowChanged(int)
{
    // Nothing is to be posted while the grid is being sent back, when no row is in edit, or when
    // the current row is still the edited one.
    if (m_movingBack || !FDQuery->Editing() || CurrentRow() == FDQuery->EditRow())
        return;
    // Only a failed write holds the user on the row; after a refusal the move stands.
    if (FDQuery->Post() != TPostResult::Failed)
        return;
    // The row stays in edit: the grid goes back to it.
    const int back = GridRowOf(FDQuery->EditRow());
    // The filter may hide the edited row by now; there is then no grid row to return to.
    if (back < 0)
        return;
    // setCurrentIndex calls this slot again before it returns. The flag makes that inner call
    // leave at once, so it cannot post the failed row a second time.
    m_movingBack = true;
    StringGrid_GongHuoShang->setCurrentIndex(m_filter->index(back, StringGrid_GongHuoShang->currentIndex().column()));
    m_movingBack = false;
}

// The order counts: Commit first moves the text of the open editor into FDQuery, and Post then
// writes it with the rest of the row.
void TGongHuoShangGuanLiFrm::Button3Click()
{
    m_delegate->Commit();
    FDQuery->Post();
}

// Shows all rows but leaves the text in the edit; the next change of that text turns the filter on
// again.
void TGongHuoShangGuanLiFrm::filterOff()
{
    m_filter->SetText(Edit_JieGuoZhongJianSuo->text(), false);
}

void TGongHuoShangGuanLiFrm::Edit_JieGuoZhongJianSuoChange()
{
    m_filter->SetText(Edit_JieGuoZhongJianSuo->text(), true);
}

void TGongHuoShangGuanLiFrm::Button1Click()
{
    // The parameter object is shared, so it is emptied lest a value from an earlier use be taken
    // for this input.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QString(), _ucsvGongHuoShangGuanLi_ShuRuTiShi, jzqUParam) != mrOk)
        return;
    const QString name = TrimBlanks(jzqUParam->val1.toString());
    if (name.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvGongHuoShangGuanLi_ShuRu_Error);
        return;
    }
    // Checked after trimming, so blanks around the name do not count towards the limit.
    if (name.size() > TSupplierData::kNameMax) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvGongHuoShangGuanLi_ShuRu_ChangDuError, {TSupplierData::kNameMax}));
        return;
    }
    // A pending edit is written before anything else happens to the list.
    m_delegate->Commit();
    // Stops only on a failed write, which posted has already reported; a refused edit does not
    // keep the new supplier from being added.
    if (FDQuery->Post() == TPostResult::Failed)
        return;
    // A name already in use adds nothing. The filter goes off before locate so that the existing
    // supplier can be made current, and the message comes last, with that row already selected.
    if (const std::optional<qint64> existing = m_data.SupplierNamed(name)) {
        filterOff();
        locate(*existing);
        TjzqFunPack::MessageBox_Error(_ucsvGongHuoShangGuanLi_ShuRu_ChongFuError);
        return;
    }
    // The search code is derived from the name and cut to its maximum length. A key below 1 means
    // that nothing was added.
    const qint64 key = m_data.AddSupplier(name, TjzqFunPack::jzqGetHZPinYin(name).left(TSupplierData::kSearchCodeMax));
    if (key < 1) {
        ShowOperationFailed();
        return;
    }
    // The new name need not match the filter text, so with the filter left on locate might not be
    // able to show it.
    filterOff();
    openList(key);
}

// Commits the cell editor but does not post, so exporting writes nothing to the database.
void TGongHuoShangGuanLiFrm::CornerButton_ExportToXlsClick()
{
    // The export takes the rows as the grid shows them, filter applied.
    m_delegate->Commit();
    QVector<TMemField> fields;
    QVector<TLinkGridColumn> columns;
    for (const TEditedRowsColumn &c : FDQuery->Columns()) {
        fields << (c.check ? FlagField(c.field)
                           : c.field == QLatin1String("GONGHUOSHANGSN") ? KeyField(c.field) : TextField(c.field));
        // The size is read before the entry is appended, so it is the index of the column being
        // added: 0 for the first, 1 for the second. The export thus takes over widths the user has
        // changed.
        columns << TLinkGridColumn{c.header, c.field, StringGrid_GongHuoShang->columnWidth(int(columns.size()))};
    }
    m_exportRows->SetFields(fields);
    m_exportRows->Open();
    QVector<QVector<QVariant>> rows;
    // Walks the proxy's rows and fetches the values from the source. If the filter leaves source
    // rows 2 and 5, r runs over 0 and 1 and maps to 2 and 5.
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        const int source = m_filter->mapToSource(m_filter->index(r, 0)).row();
        QVector<QVariant> values;
        // Values are fetched by field name in the order of fields, so each record lines up with
        // the layout set above.
        for (const TMemField &f : fields)
            values << FDQuery->Value(source, f.Name);
        rows << values;
    }
    m_exportRows->AppendRecords(rows);
    m_exportLink->SetDataSource(m_exportRows);
    m_exportLink->SetColumns(columns);
    // The popup is handed a pointer to the link; link and dataset are members, so they still exist
    // after this method returns.
    Popup_DaoChu->Popup(CornerButton_ExportToXls, m_pUSD, m_exportLink);
}
