/*
 * Shows one operator's presets of one subject as an editable table and writes edits back one row
 * at a time. Open fills the rows; setData changes them in memory and notes the row and columns
 * touched; SavePending sends just those columns to the database. Starting an edit on another row
 * saves the pending one first, so at most one row differs from what was read or stored. An edit on
 * the last row touched waits until SavePending is called.
 */
#include "URecordPresetList.h"

TRecordPresetList::TRecordPresetList(TMyDataModule &dm, QObject *parent) : QAbstractTableModel(parent), m_dm(dm) {}

QString TRecordPresetList::fieldOf(Column column)
{
    switch (column) {
    case GongXiang:
        return QStringLiteral("GONGXIANG");
    case DaLei:
        return QStringLiteral("DALEI");
    case ZhongLei:
        return QStringLiteral("ZHONGLEI");
    case XiaoLei:
        return QStringLiteral("XIAOLEI");
    case NeiRong:
    case ColumnCount:
        break;
    }
    return QStringLiteral("NEIRONG");
}

int TRecordPresetList::MaxLength(Column column)
{
    // The shared flag is a check box and has no text length, hence 0.
    return column == NeiRong ? 200 : column == GongXiang ? 0 : 50;
}

void TRecordPresetList::Open(int usersn, const QString &kemu)
{
    beginResetModel();
    m_open = false;
    // The pending row is an index into the old rows, so it must be forgotten before they are
    // replaced.
    m_pendingRow = -1;
    m_pendingColumns.clear();
    m_usersn = usersn;
    m_kemu = kemu;
    m_rows = TQueryRows();
    try {
        m_rows = m_dm.ReadOwnRecordPresets(usersn, kemu);
        m_open = true;
    } catch (...) {
        // A begun reset must be ended on the error path too, or attached views would stay in the
        // middle of it. The model is then closed and empty.
        endResetModel();
        throw;
    }
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, NeiRong, NeiRong);
}

qint64 TRecordPresetList::KeyOf(int row) const
{
    return m_rows.Value(row, QStringLiteral("LIUSHUISN")).toLongLong();
}

QString TRecordPresetList::TextOf(int row) const
{
    return m_rows.Value(row, QStringLiteral("NEIRONG")).toString();
}

bool TRecordPresetList::SavePending()
{
    if (m_pendingRow < 0)
        return true;
    const int row = m_pendingRow;
    // An empty optional marks a column the user did not touch, which differs from a text cleared
    // to an empty string.
    auto given = [&](Column c) -> std::optional<QString> {
        if (!m_pendingColumns.contains(c))
            return std::nullopt;
        return m_rows.Value(row, fieldOf(c)).toString();
    };
    std::optional<bool> shared;
    if (m_pendingColumns.contains(GongXiang))
        shared = m_rows.Value(row, fieldOf(GongXiang)).toBool();
    // On refusal the pending row and columns are kept, so the same save can be tried again.
    if (!m_dm.BingLiNeiRongYuShe_XiuGai(KeyOf(row), shared, given(DaLei), given(ZhongLei), given(XiaoLei),
                                        given(NeiRong)))
        return false;
    m_pendingRow = -1;
    m_pendingColumns.clear();
    return true;
}

int TRecordPresetList::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.Rows.size());
}

int TRecordPresetList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TRecordPresetList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const QVariant value = m_rows.Value(index.row(), fieldOf(Column(index.column())));
    if (index.column() == GongXiang) {
        if (role == Qt::CheckStateRole)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        // No text for the flag column, so that the cell shows its check box alone.
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value.toString();
    return QVariant();
}

bool TRecordPresetList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const Column column = Column(index.column());
    QVariant stored;
    if (column == GongXiang) {
        if (role != Qt::CheckStateRole)
            return false;
        // Only a full check counts as shared; a partial check state is stored as false.
        stored = value.toInt() == Qt::Checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        // Longer input is cut without notice, to 50 characters for a level and 200 for the text.
        stored = value.toString().left(MaxLength(column));
    }
    // One row carries pending edits at a time: leaving a row saves it.
    if (m_pendingRow >= 0 && m_pendingRow != index.row() && !SavePending())
        return false;
    const int field = m_rows.FieldIndex(fieldOf(column));
    // An unchanged value counts as accepted but marks nothing, so closing an editor without a
    // change causes no write.
    if (m_rows.Rows[index.row()][field] == stored)
        return true;
    m_rows.Rows[index.row()][field] = stored;
    m_pendingRow = index.row();
    // A set, so editing the same cell twice still sends its column once, with the latest value.
    m_pendingColumns.insert(column);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TRecordPresetList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The flag is toggled through its check box and gets no text editor; the other columns are the
    // reverse.
    return index.column() == GongXiang ? f | Qt::ItemIsUserCheckable : f | Qt::ItemIsEditable;
}

QVariant TRecordPresetList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case GongXiang:
        return QStringLiteral("共享");
    case DaLei:
        return QStringLiteral("大类");
    case ZhongLei:
        return QStringLiteral("中类");
    case XiaoLei:
        return QStringLiteral("小类");
    case NeiRong:
        return m_kemu; // the text column is headed by its subject
    default:
        return QVariant();
    }
}
