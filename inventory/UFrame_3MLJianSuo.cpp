/*
 * Runs a search edit whose keys filter an in-memory dataset and whose results show in a popup
 * grid. Key events pass through eventFilter: presses of the arrow keys move the current row, while
 * releases load, filter, open the popup or pick. The current row lives in FDMT_3ML alone; the grid
 * is linked to it, the bound host edits are refreshed from its RecNoChanged signal, and the
 * Current... accessors read it. The rows must be loaded before a filter has anything to work on,
 * and Picked goes out only once the popup has been closed.
 */
#include "UFrame_3MLJianSuo.h"

#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UQueryRows.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>


TFrame_3MLJianSuo::TFrame_3MLJianSuo(QWidget *parent, T3MLClassSet classSet, T3MLLoader loader)
    : QWidget(parent), m_classSet(classSet), m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("Frame_3MLJianSuo"));
    Label_3MLJianSuo = new QLabel(QStringLiteral("检索品目"), this);
    Label_3MLJianSuo->setObjectName(QStringLiteral("Label_3MLJianSuo"));
    Edit_3MLJianSuo = new QLineEdit(this);
    Edit_3MLJianSuo->setObjectName(QStringLiteral("Edit_3MLJianSuo"));
    Edit_3MLJianSuo->setPlaceholderText(QStringLiteral("输入拼音等智能检索"));
    Edit_3MLJianSuo->setClearButtonEnabled(true);
    Edit_3MLJianSuo->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Label_3MLJianSuo);
    layout->addWidget(Edit_3MLJianSuo);

    FDMT_3ML = new TMemDataSet(this);
    FDMT_3ML->setObjectName(QStringLiteral("FDMT_3ML"));
    FDMT_3ML->SetFields(m_loader.Fields);
    FDMT_3ML->Open(); // open and empty until the first key
    connect(FDMT_3ML, &TMemDataSet::RecNoChanged, this, &TFrame_3MLJianSuo::showCurrentRow);

    // The popup floats over the host window; it becomes the window's child
    // when it first opens.
    Popup_3ML = new TAnchoredPopup(this);
    Popup_3ML->setObjectName(QStringLiteral("Popup_3ML"));
    // A guarded twin of Popup_3ML: it turns null when the popup is destroyed along with the host
    // window, so the destructor's delete then does nothing and does not free the popup twice.
    m_popup = Popup_3ML;
    StringGrid_3MLJianSuo = new QTableView(Popup_3ML);
    StringGrid_3MLJianSuo->setObjectName(QStringLiteral("StringGrid_3MLJianSuo"));
    SetUpListView(StringGrid_3MLJianSuo);
    StringGrid_3MLJianSuo->setFocusPolicy(Qt::NoFocus); // the typing stays in the search edit
    auto *popupLayout = new QVBoxLayout(Popup_3ML);
    popupLayout->setContentsMargins(2, 2, 2, 2);
    popupLayout->addWidget(StringGrid_3MLJianSuo);
    BindSourceDB_3ML = new TLinkGridToDataSource(this);
    BindSourceDB_3ML->setObjectName(QStringLiteral("BindSourceDB_3ML"));
    BindSourceDB_3ML->SetDataSource(FDMT_3ML);
    BindSourceDB_3ML->SetColumns(m_loader.Columns);
    BindSourceDB_3ML->SetGridControl(StringGrid_3MLJianSuo);
    connect(StringGrid_3MLJianSuo, &QTableView::doubleClicked, this,
            &TFrame_3MLJianSuo::StringGrid_3MLJianSuoCellDblClick);
}

TFrame_3MLJianSuo::~TFrame_3MLJianSuo()
{
    // The popup may live under the host window by now.
    delete m_popup.data();
}

T3MLJianSuoFilter TFrame_3MLJianSuo::Set3MLJianSuoFilter(const QString &text) const
{
    return T3MLJianSuoFilter(ClassesOf(m_classSet), text);
}

void TFrame_3MLJianSuo::SetGridColumns(const QVector<TLinkGridColumn> &columns)
{
    BindSourceDB_3ML->SetColumns(columns);
}

// The edit must not be null, since it is filled at once. Afterwards it is held by a guarded
// pointer, so the host may destroy it without unbinding it; showCurrentRow then skips the entry.
void TFrame_3MLJianSuo::BindControl(QLineEdit *edit, const QString &field)
{
    m_bound.append({edit, field});
    edit->setText(CurrentText(field));
}

// RecNo counts from 0, so the first row passes the test and a negative number means no row.
bool TFrame_3MLJianSuo::HasCurrentRow() const
{
    return FDMT_3ML->Active() && FDMT_3ML->RecordCount() > 0 && FDMT_3ML->RecNo() >= 0;
}

QVariant TFrame_3MLJianSuo::CurrentValue(const QString &field) const
{
    // The leading :: is needed: without it the name would find this one-argument member instead of
    // the free function that takes the dataset.
    return ::CurrentValue(*FDMT_3ML, field);
}

QString TFrame_3MLJianSuo::CurrentText(const QString &field) const
{
    return ::CurrentText(*FDMT_3ML, field);
}

Money TFrame_3MLJianSuo::CurrentMoney(const QString &field) const
{
    return ::CurrentMoney(*FDMT_3ML, field);
}

bool TFrame_3MLJianSuo::PopupShown() const
{
    return Popup_3ML->isVisible();
}

void TFrame_3MLJianSuo::showCurrentRow()
{
    for (const auto &bound : m_bound)
        if (bound.first)
            bound.first->setText(CurrentText(bound.second));
}

// ---------------------------------------------------------------------------
// The copy

void TFrame_3MLJianSuo::loadCopy()
{
    // Reading comes before the dataset is touched, so a loader that throws leaves the former rows
    // in place.
    const TQueryRows rows = m_loader.Read(); // every row at once; errors leave the flag down
    FDMT_3ML->DisableControls();
    FDMT_3ML->Close();
    FDMT_3ML->Open();
    // The rows go in unfiltered; applyFilter below sets the filter again from the text now in the
    // edit.
    FDMT_3ML->SetFilter({});
    FDMT_3ML->AppendRecords(RowsForFields(rows, m_loader.Fields));
    if (!m_loader.IndexFieldNames.isEmpty())
        FDMT_3ML->SetIndexFieldNames(m_loader.IndexFieldNames);
    FDMT_3ML->EnableControls();
    applyFilter();
    // Set last, so that an exception in any step above makes the next key load again.
    m_b3MLAlreadyLoaded = true;
}

void TFrame_3MLJianSuo::applyFilter()
{
    const T3MLJianSuoFilter filter = Set3MLJianSuoFilter(Edit_3MLJianSuo->text());
    // A host's loader may read rows without some of these columns. A negative index then stands
    // for the missing one, and the lambda below gives the filter an empty text for it.
    const int lb = FDMT_3ML->FindField(QStringLiteral("LB_3MDLB"));
    const int mc = FDMT_3ML->FindField(QStringLiteral("MC"));
    const int jsm = FDMT_3ML->FindField(QStringLiteral("JSM"));
    auto text = [](const QVector<QVariant> &row, int field) {
        return field < 0 ? QString() : row.at(field).toString();
    };
    StringGrid_3MLJianSuo->setUpdatesEnabled(false);
    FDMT_3ML->DisableControls();
    // The dataset keeps the row test after this method has returned, so the lambda captures the
    // filter, the indexes and the helper by value.
    if (filter.LetsAllThrough())
        FDMT_3ML->SetFilter({});
    else
        FDMT_3ML->SetFilter([=](const QVector<QVariant> &row) {
            return filter.Accepts(text(row, lb), text(row, mc), text(row, jsm));
        });
    FDMT_3ML->EnableControls();
    StringGrid_3MLJianSuo->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// The popup

void TFrame_3MLJianSuo::ClosePopup()
{
    Popup_3ML->Close();
}

// ---------------------------------------------------------------------------
// Keys

void TFrame_3MLJianSuo::Edit_3MLJianSuoKeyUp(int key)
{
    // Any released key loads the copy, Escape and the arrows included, because this stands before
    // the switch.
    if (!m_b3MLAlreadyLoaded)
        loadCopy();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes two steps: with the popup closed it only opens the list, and the next Enter
        // picks. With the popup open and no rows left it does nothing, so Picked is never sent
        // from here for an empty list.
        if (!PopupShown()) {
            Popup_3ML->ShowAt(Edit_3MLJianSuo, m_popupSize);
        } else if (FDMT_3ML->RecordCount() > 0) {
            ClosePopup();
            emit Picked();
        }
        return;
    case Qt::Key_Escape:
        ClosePopup();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return; // the key press has moved the row
    // Key 0, sent after an input method's commit, lands here as well, and so does the release of a
    // key that types nothing, such as Shift.
    default:
        applyFilter();
        if (!PopupShown())
            Popup_3ML->ShowAt(Edit_3MLJianSuo, m_popupSize);
        return;
    }
}

void TFrame_3MLJianSuo::Edit_3MLJianSuoKeyDown(int key)
{
    if (!FDMT_3ML->Active() || !PopupShown())
        return;
    // The row stops at both ends and does not wrap: with 3 rows and RecNo 2, 2 + 1 < 3 fails and
    // the row stays.
    if (key == Qt::Key_Down && FDMT_3ML->RecNo() + 1 < FDMT_3ML->RecordCount())
        FDMT_3ML->SetRecNo(FDMT_3ML->RecNo() + 1);
    else if (key == Qt::Key_Up && FDMT_3ML->RecNo() > 0)
        FDMT_3ML->SetRecNo(FDMT_3ML->RecNo() - 1);
}

void TFrame_3MLJianSuo::StringGrid_3MLJianSuoCellDblClick()
{
    // The popup is open when its grid is double-clicked, so this takes the picking branch of
    // Enter.
    Edit_3MLJianSuoKeyUp(Qt::Key_Return);
}

bool TFrame_3MLJianSuo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_3MLJianSuo) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Arrows act on the press, so holding one down walks through the list; returning true
            // keeps them from the edit.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Edit_3MLJianSuoKeyDown(key);
                return true;
            }
            // Enter and Escape belong to the panel: the window's default
            // button and its Escape must not see them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Escape && PopupShown()))
                return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(event);
            // Auto-repeat releases of these keys are dropped; otherwise one held Enter would open
            // the popup and then pick from it.
            const bool once = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
            if (!(once && k->isAutoRepeat()))
                Edit_3MLJianSuoKeyUp(k->key());
            break;
        }
        case QEvent::InputMethod:
            // An input method hands over whole words without key releases:
            // the committed text filters as a typed key does, once it is in.
            if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
                QTimer::singleShot(0, this, [this] { Edit_3MLJianSuoKeyUp(0); });
            break;
        default:
            break;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
