/*
 * Shows the two code dictionaries on a tab each and searches them on Enter. makeTab builds a tab
 * and hands its edit, grid and row set back through reference parameters, so the members are set
 * before anything is connected or loaded. The opening lists and the searches both pass through
 * showRows, which refills the row set linked to the grid.
 */
#include "UJiBingICDShouShuCaoZuoBianMaFrm.h"

#include "UGridLink.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TJiBingICDShouShuCaoZuoBianMaFrm::TJiBingICDShouShuCaoZuoBianMaFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("JiBingICDShouShuCaoZuoBianMaFrm"));
    setWindowTitle(QStringLiteral("疾病ICD编码和手术操作编码管护"));
    // Replaces the flags a QDialog starts with, so that it behaves as an ordinary window that can
    // be minimised and maximised.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // The three members are filled in by this call; until it returns they are unset pointers, so
    // the connections and first reads below must stay after both tabs.
    TabControl1->addTab(makeTab(TCodeDictionary::Disease, QStringLiteral("疾病ICD编码表:"), Edit_Query_ICD,
                                StringGrid_ICD, FDQuery_ICD),
                        QStringLiteral("疾病ICD编码管护"));
    TabControl1->addTab(makeTab(TCodeDictionary::Operation, QStringLiteral("手术操作编码表:"), Edit_Query_ShouShuCaoZuo,
                                StringGrid_ShouShuCaoZuo, FDQuery_ShouShuCaoZuo),
                        QStringLiteral("手术操作代码管护"));
    layout->addWidget(TabControl1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Buttons in a QDialog are auto-default, so without this Enter in a search box would also
    // press the exit button and close the dialog.
    Button_Exit->setAutoDefault(false);
    bottom->addWidget(Button_Exit);
    layout->addLayout(bottom);

    // Despite the slot's name, the search runs on Enter and not on each key.
    connect(Edit_Query_ICD, &QLineEdit::returnPressed, this, &TJiBingICDShouShuCaoZuoBianMaFrm::Edit_Query_ICDKeyUp);
    connect(Edit_Query_ShouShuCaoZuo, &QLineEdit::returnPressed, this,
            &TJiBingICDShouShuCaoZuoBianMaFrm::Edit_Query_ShouShuCaoZuoKeyUp);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);

    TCodeBrowserData data(*MyDataModule);
    showRows(FDQuery_ICD, data.FirstEntries(TCodeDictionary::Disease));
    showRows(FDQuery_ShouShuCaoZuo, data.FirstEntries(TCodeDictionary::Operation));
}

// Builds one tab for either dictionary; the dictionary decides the object names, the code field
// and the headings. The row set and the grid link belong to the dialog, not to the tab.
QWidget *TJiBingICDShouShuCaoZuoBianMaFrm::makeTab(TCodeDictionary dictionary, const QString &caption,
                                                   QLineEdit *&edit, QTableView *&grid, TMemDataSet *&rows)
{
    const bool disease = dictionary == TCodeDictionary::Disease;
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(caption, tab));
    edit = new QLineEdit(tab);
    edit->setObjectName(disease ? QStringLiteral("Edit_Query_ICD") : QStringLiteral("Edit_Query_ShouShuCaoZuo"));
    // At most 10 characters can be typed, so a longer name is found by a part of it.
    edit->setMaxLength(10);
    edit->setPlaceholderText(QStringLiteral("输入后按回车键检索"));
    edit->setMinimumWidth(220);
    top->addWidget(edit);
    top->addStretch(1);
    layout->addLayout(top);

    rows = new TMemDataSet(this);
    rows->setObjectName(disease ? QStringLiteral("FDQuery_ICD") : QStringLiteral("FDQuery_ShouShuCaoZuo"));
    const QString code = disease ? QStringLiteral("ICD10BIANMA") : QStringLiteral("BIANMA");
    // The names must match the columns of the dictionary's SELECT, because showRows fetches values
    // by them. Six fields are held, while the grid shows the code and the name.
    rows->SetFields({{code},
                     {QStringLiteral("MINGCHENG")},
                     {QStringLiteral("PINYIN")},
                     {QStringLiteral("MINGXIJILUSN"), QMetaType::LongLong},
                     {QStringLiteral("YBJKBM")},
                     {QStringLiteral("SHIFOUXITONGGUANLI"), QMetaType::Bool}});
    grid = new QTableView(tab);
    grid->setObjectName(disease ? QStringLiteral("StringGrid_ICD") : QStringLiteral("StringGrid_ShouShuCaoZuo"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    auto *link = new TLinkGridToDataSource(this);
    link->SetDataSource(rows);
    link->SetColumns({{disease ? QStringLiteral("疾病ICD编码") : QStringLiteral("编码"), code, 160},
                      {disease ? QStringLiteral("疾病名称") : QStringLiteral("手术操作名称"), QStringLiteral("MINGCHENG"),
                       480}});
    link->SetGridControl(grid);
    layout->addWidget(grid, 1);
    return tab;
}

// Replaces the contents of a row set with the rows read. Values are picked by field name, so the
// column order of the SELECT may differ from that of SetFields.
void TJiBingICDShouShuCaoZuoBianMaFrm::showRows(TMemDataSet *rows, const TQueryRows &read)
{
    rows->Close();
    QVector<QVector<QVariant>> values;
    values.reserve(read.Rows.size());
    for (int r = 0; r < read.Rows.size(); ++r) {
        QVector<QVariant> row;
        for (int f = 0; f < rows->FieldCount(); ++f)
            row << read.Value(r, rows->Fields()[f].Name);
        values << row;
    }
    rows->Open();
    rows->AppendRecords(values);
}

// The old list is closed before the search, so it is not left open if the search raises. An empty
// box lists the first 300 entries by name, not the 200 the dialog opened with.
void TJiBingICDShouShuCaoZuoBianMaFrm::Edit_Query_ICDKeyUp()
{
    FDQuery_ICD->Close();
    showRows(FDQuery_ICD, TCodeBrowserData(*MyDataModule).Search(TCodeDictionary::Disease, Edit_Query_ICD->text()));
}

// Works as the disease search does, on the operation codes; the other tab's list is untouched.
void TJiBingICDShouShuCaoZuoBianMaFrm::Edit_Query_ShouShuCaoZuoKeyUp()
{
    FDQuery_ShouShuCaoZuo->Close();
    showRows(FDQuery_ShouShuCaoZuo,
         TCodeBrowserData(*MyDataModule).Search(TCodeDictionary::Operation, Edit_Query_ShouShuCaoZuo->text()));
}
