/*
 * Shows reference knowledge from the database in tabs, each with a search box and list beside a
 * read-only detail panel. A Tab record per tab names the fields to show, so buildTab, fill and
 * showCurrent serve all of them. The constructor describes the tabs, builds their widgets and then
 * loads the first entries. Later, Enter in a search box passes through eventFilter and keyUp to a
 * database search and into fill, which keeps the rows and fills the grid. Selecting another row
 * runs showCurrent, which reads the kept rows rather than the grid cells.
 */
#include "UXueXiYuanDiFrm.h"

#include "UAdminWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TXueXiYuanDiFrm *XueXiYuanDiFrm = nullptr;

namespace {

// The field is looked up by name in every result, so the columns need not follow the order in
// which the result delivers its fields.
struct Column {
    const char *title;
    const char *field;
};

struct Detail {
    const char *label;
    const char *field;
    // True gives a QPlainTextEdit, false a QLineEdit; showCurrent and DetailText later tell the
    // two apart by a cast.
    bool multiLine;
};

// Byte arrays are decoded as UTF-8 and other types use QVariant's own conversion, so a null value
// becomes an empty string. Trimming drops outer blanks and line breaks but keeps those inside the
// text.
QString cellText(const QVariant &value)
{
    const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                 : value.toString();
    return text.trimmed();
}

constexpr int kMaxColumnWidth = 320;

} // namespace

// Grid row r shows rows.Rows[r], and detailControls[i] belongs to details[i]. Lookups rely on both
// pairings, so sorting the grid alone, or adding a detail after buildTab, would break them. The
// grid's signal handler holds a reference to the record, so the record must keep its address while
// that connection exists.
struct TXueXiYuanDiFrm::Tab {
    explicit Tab(TReferenceTable t) : table(t) {}
    TReferenceTable table;
    QLineEdit *edit = nullptr;
    QTableWidget *grid = nullptr;
    QVector<Column> columns;
    QVector<Detail> details;
    QVector<QWidget *> detailControls; // QLineEdit or QPlainTextEdit, as the detail asks
    // The whole last result is kept because the panel also shows fields without a list column,
    // such as ZHENGZHUANG.
    TReferenceRows rows;
};

// The order of steps matters: columns and details must be set before buildTab, which makes headers
// and controls from them, and the edit and grid pointers are null until it has run.
TXueXiYuanDiFrm::TXueXiYuanDiFrm(QWidget *Owner, TmyUserSecurityData *usd) : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("XueXiYuanDiFrm"));
    // Closing destroys the form, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("学习园地"));

    Label_BiaoTi = new QLabel(QStringLiteral("学习园地(网络摘录)"), this);
    QFont heading = Label_BiaoTi->font();
    heading.setBold(true);
    // Relative to the inherited font: 10 points become 14.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label_BiaoTi->setFont(heading);

    auto *caoYao = new Tab(TReferenceTable::CaoYao);
    caoYao->columns = {{"目录地区", "DIQU"},         {"饮片名称", "YINPIANMINGCHENG"}, {"来源药材", "YAOCAIMINGCHENG"},
                       {"功效分类", "GONGXIAOFENLEI"}, {"药材科簇", "YAOCAIKEZU"},       {"用药部位", "YONGYAOBUWEI"},
                       {"性味与归经", "XINGWEIGUIJING"}, {"用法与用量", "YONGFAYONGLIANG"}};
    caoYao->details = {{"饮片名称", "YINPIANMINGCHENG", false}, {"来源药材", "YAOCAIMINGCHENG", false},
                       {"功效分类", "GONGXIAOFENLEI", false},   {"药材科簇", "YAOCAIKEZU", false},
                       {"炮制方法", "PAOZHIFANGFA", false},     {"用药部位", "YONGYAOBUWEI", false},
                       {"性味归经", "XINGWEIGUIJING", false},   {"用法用量", "YONGFAYONGLIANG", true},
                       {"功能主治", "GONGNENGZHUZHI", true}};
    auto *fangJi = new Tab(TReferenceTable::FangJi);
    fangJi->columns = {{"疾病名称", "JIBINGMINGCHENG"}, {"方剂名称", "FANGJIMINGCHENG"}, {"辨证", "BIANZHENG"},
                       {"治法", "ZHIFA"}};
    fangJi->details = {{"疾病名称", "JIBINGMINGCHENG", false}, {"中医辨证", "BIANZHENG", false},
                       {"中医治法", "ZHIFA", false},           {"选用方剂", "FANGJIMINGCHENG", false},
                       {"症状表征", "ZHENGZHUANG", true},      {"方剂组成", "FANGJIZUCHENG", true},
                       {"加减使用", "JIAJIAN", true},          {"方剂用法", "YONGFA", true}};
    auto *shuYu = new Tab(TReferenceTable::ShuYu);
    shuYu->columns = {{"词汇", "CIHUI"}, {"解释", "JIESHI"}};
    shuYu->details = {{"术语词汇", "CIHUI", false}, {"术语解释", "JIESHI", true}};
    auto *chengYao = new Tab(TReferenceTable::ChengYao);
    chengYao->columns = {{"疾病名称", "XIYIJIBINGMINGCHENG"}, {"中成药制剂", "ZHONGCHENGZHIJIMINGCHENG"},
                         {"来源出处", "YINYONGLAIYUAN"}};
    chengYao->details = {{"疾病名称", "XIYIJIBINGMINGCHENG", false}, {"成药制剂", "ZHONGCHENGZHIJIMINGCHENG", false},
                         {"来源出处", "YINYONGLAIYUAN", true},        {"制剂内容", "ZHIJINEIRONG", true},
                         {"制剂功效", "GONGXIAO", true},              {"用法用量", "YONGFAYONGLIANG", true},
                         {"临床运用", "LINCHUANGYUNYONG", true}};
    // This order does not decide the order on screen, which follows the addTab calls below. It
    // does make caoYao the record that tab() falls back to.
    m_tabs = {caoYao, fangJi, shuYu, chengYao};

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addTab(buildTab(*caoYao, QStringLiteral("中药饮片知识摘录表:")), QStringLiteral("中药饮片知识"));
    TabControl1->addTab(buildTab(*fangJi, QStringLiteral("中医方剂知识摘录表:")), QStringLiteral("中医方剂知识"));
    TabControl1->addTab(buildTab(*shuYu, QStringLiteral("中医药术语知识摘录表:")), QStringLiteral("中医药术语知识"));
    TabControl1->addTab(buildTab(*chengYao, QStringLiteral("中成药制剂知识摘录表:")), QStringLiteral("中成药制剂知识"));

    // These members alias the widgets made by buildTab. eventFilter compares the four edit
    // pointers to find out which box sent a key, so a box without its alias would ignore Enter.
    Edit_CaoYao_JianSuo = caoYao->edit;
    Edit_CaoYao_JianSuo->setObjectName(QStringLiteral("Edit_CaoYao_JianSuo"));
    Edit_CaoYao_JianSuo->setToolTip(QStringLiteral("输入中药名称,拼音首字母，或功能主治内容检索"));
    Edit_FangJi_JianSuo = fangJi->edit;
    Edit_FangJi_JianSuo->setObjectName(QStringLiteral("Edit_FangJi_JianSuo"));
    Edit_ShuYu_JianSuo = shuYu->edit;
    Edit_ShuYu_JianSuo->setObjectName(QStringLiteral("Edit_ShuYu_JianSuo"));
    Edit_ChengYao_JianSuo = chengYao->edit;
    Edit_ChengYao_JianSuo->setObjectName(QStringLiteral("Edit_ChengYao_JianSuo"));
    StringGrid_CaoYao = caoYao->grid;
    StringGrid_CaoYao->setObjectName(QStringLiteral("StringGrid_CaoYao"));
    StringGrid_FangJi = fangJi->grid;
    StringGrid_FangJi->setObjectName(QStringLiteral("StringGrid_FangJi"));
    StringGrid_ShuYu = shuYu->grid;
    StringGrid_ShuYu->setObjectName(QStringLiteral("StringGrid_ShuYu"));
    StringGrid_ChengYao = chengYao->grid;
    StringGrid_ChengYao->setObjectName(QStringLiteral("StringGrid_ChengYao"));

    Label_TiShi = new QLabel(
        QStringLiteral("学习知识来自互联网收集，不代表软件开发者的主张或推荐、建议，请自行甄别参考。"), this);
    Label_TiShi->setWordWrap(true);
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    connect(Button_Exit, &QPushButton::clicked, this, &TXueXiYuanDiFrm::Button_ExitClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label_TiShi, 1);
    bottom->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Label_BiaoTi);
    main->addWidget(TabControl1, 1);
    main->addLayout(bottom);
    resize(1200, 720);

    // Each tab opens with the first entries in table order.
    for (Tab *t : m_tabs)
        fill(*t, MyDataModule->ReadReferenceEntries(t->table));
}

TXueXiYuanDiFrm::~TXueXiYuanDiFrm()
{
    // The grids outlive this body; they must not reach the tabs any more.
    for (Tab *t : m_tabs)
        t->grid->disconnect(this);
    // The records have no QObject parent to free them. The widgets they point to belong to the
    // form and are deleted afterwards by the base class destructor.
    qDeleteAll(m_tabs);
    // A different form registered here stays registered.
    if (XueXiYuanDiFrm == this)
        XueXiYuanDiFrm = nullptr;
}

// Stores the created widgets in t and returns a page without a parent; addTab then takes
// ownership. Run it once per record, since detailControls is appended to.
QWidget *TXueXiYuanDiFrm::buildTab(Tab &t, const QString &listLabel)
{
    auto *page = new QWidget;
    t.edit = new QLineEdit(page);
    t.edit->setPlaceholderText(QStringLiteral("输入完毕按回车键开始检索"));
    // Clearing the box does not reload the list; that waits for Enter.
    t.edit->setClearButtonEnabled(true);
    t.edit->installEventFilter(this);
    t.grid = new QTableWidget(page);
    QStringList headers;
    for (const Column &c : t.columns)
        headers << QString::fromUtf8(c.title);
    SetUpListGrid(t.grid, headers);
    t.grid->setWordWrap(false);
    // Passing this as the context object is what lets disconnect(this) in the destructor remove
    // the handler. Moving from column 0 to column 3 within a row changes the cell but not the row,
    // so the panel is not refilled.
    connect(t.grid, &QTableWidget::currentCellChanged, this, [this, &t](int row, int, int previous, int) {
        if (row != previous)
            showCurrent(t);
    });

    auto *listSide = new QWidget(page);
    auto *listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(t.edit);
    listLayout->addWidget(new QLabel(listLabel, listSide));
    listLayout->addWidget(t.grid, 1);

    auto *detailSide = new QWidget(page);
    auto *form = new QFormLayout(detailSide);
    form->setContentsMargins(0, 0, 0, 0);
    for (const Detail &d : t.details) {
        QWidget *control;
        if (d.multiLine) {
            auto *memo = new QPlainTextEdit(detailSide);
            memo->setReadOnly(true);
            control = memo;
        } else {
            auto *edit = new QLineEdit(detailSide);
            edit->setReadOnly(true);
            control = edit;
        }
        // Object names can repeat across tabs: YONGFAYONGLIANG is a detail of both caoYao and
        // chengYao. A lookup by name should therefore start from the page, not the form.
        control->setObjectName(QStringLiteral("Detail_") + QString::fromLatin1(d.field));
        t.detailControls << control;
        form->addRow(QString::fromUtf8(d.label), control);
    }

    auto *splitter = new QSplitter(Qt::Horizontal, page);
    splitter->addWidget(listSide);
    splitter->addWidget(detailSide);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    return page;
}

// An unmatched table yields the first record, so callers get a valid reference as long as m_tabs
// is not empty.
TXueXiYuanDiFrm::Tab &TXueXiYuanDiFrm::tab(TReferenceTable table)
{
    for (Tab *t : m_tabs)
        if (t->table == table)
            return *t;
    return *m_tabs.first();
}

const TXueXiYuanDiFrm::Tab &TXueXiYuanDiFrm::tab(TReferenceTable table) const
{
    return const_cast<TXueXiYuanDiFrm *>(this)->tab(table);
}

const TReferenceRows &TXueXiYuanDiFrm::Rows(TReferenceTable table) const
{
    return tab(table).rows;
}

// Reads what the panel shows now, for the current row. An unknown field gives an empty string, the
// same as a blank detail.
QString TXueXiYuanDiFrm::DetailText(TReferenceTable table, const QString &field) const
{
    const Tab &t = tab(table);
    for (int i = 0; i < t.details.size(); ++i)
        if (QString::fromLatin1(t.details[i].field) == field) {
            QWidget *control = t.detailControls[i];
            if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
                return memo->toPlainText();
            return static_cast<QLineEdit *>(control)->text();
        }
    return QString();
}

// Replaces the kept rows, the grid and the panel together; empty rows clear all three.
void TXueXiYuanDiFrm::fill(Tab &t, const TReferenceRows &rows)
{
    t.rows = rows;
    // Without the block, changing the row count or current cell could run showCurrent midway. The
    // call at the end updates the panel once instead, even if the row number is unchanged.
    const QSignalBlocker block(t.grid);
    t.grid->clearContents();
    t.grid->setRowCount(rows.Rows.size());
    // Field positions are resolved once per fill and reused for each row.
    QVector<int> fields;
    for (const Column &c : t.columns)
        fields << rows.FieldIndex(QString::fromLatin1(c.field));
    for (int r = 0; r < rows.Rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            // One line per entry in the list; the panel shows the whole text.
            QString text = cellText(rows.Rows[r].value(fields[c]));
            // "a\r\nb" becomes "a b": the carriage return vanishes and the line feed turns into
            // one space.
            text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            t.grid->setItem(r, c, TextCell(text));
        }
    FitColumns(t.grid, kMaxColumnWidth);
    if (!rows.Rows.isEmpty())
        t.grid->setCurrentCell(0, 0);
    showCurrent(t);
}

// With no current row, or one beyond the kept rows, every control is emptied so that no text of an
// earlier entry remains.
void TXueXiYuanDiFrm::showCurrent(Tab &t)
{
    const int row = t.grid->currentRow();
    const bool has = row >= 0 && row < t.rows.Rows.size();
    for (int i = 0; i < t.details.size(); ++i) {
        const QString text =
            has ? cellText(t.rows.Rows[row].value(t.rows.FieldIndex(QString::fromLatin1(t.details[i].field))))
                : QString();
        QWidget *control = t.detailControls[i];
        if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->setPlainText(text);
        else
            static_cast<QLineEdit *>(control)->setText(text);
    }
}

void TXueXiYuanDiFrm::keyUp(TReferenceTable table, int key)
{
    // Return is the main key and Enter the one on the keypad; other keys do not start a search.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    Tab &t = tab(table);
    // The list stays empty when the search fails; the error reaches the
    // user through the program's error handling.
    fill(t, TReferenceRows());
    // The text is passed on as typed, even when it is empty.
    fill(t, MyDataModule->SearchReferenceEntries(table, t.edit->text()));
}

void TXueXiYuanDiFrm::Edit_CaoYao_JianSuoKeyUp(int Key)
{
    keyUp(TReferenceTable::CaoYao, Key);
}

void TXueXiYuanDiFrm::Edit_FangJi_JianSuoKeyUp(int Key)
{
    keyUp(TReferenceTable::FangJi, Key);
}

void TXueXiYuanDiFrm::Edit_ShuYu_JianSuoKeyUp(int Key)
{
    keyUp(TReferenceTable::ShuYu, Key);
}

void TXueXiYuanDiFrm::Edit_ChengYao_JianSuoKeyUp(int Key)
{
    keyUp(TReferenceTable::ChengYao, Key);
}

// Through WA_DeleteOnClose this also destroys the form, so pointers to it must not be used
// afterwards.
void TXueXiYuanDiFrm::Button_ExitClick()
{
    close();
}

// Acts on key release, and only observes: the event still goes to the base class, so the search
// box handles the key as usual.
bool TXueXiYuanDiFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == Edit_CaoYao_JianSuo)
            Edit_CaoYao_JianSuoKeyUp(key);
        else if (watched == Edit_FangJi_JianSuo)
            Edit_FangJi_JianSuoKeyUp(key);
        else if (watched == Edit_ShuYu_JianSuo)
            Edit_ShuYu_JianSuoKeyUp(key);
        else if (watched == Edit_ChengYao_JianSuo)
            Edit_ChengYao_JianSuoKeyUp(key);
    }
    return QWidget::eventFilter(watched, event);
}
