// The spreadsheet export. A plain sequence of BIFF records (no
// compound-document container): BOF, the header row as LABEL cells, one row
// per record, EOF. Texts are GBK bytes without a code-page record.
#include "UjzqFunPack.h"

#include "UGbkCodec.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstring>

namespace {

// With the header in row 0 the records fill rows 1 to 65535, which uses up the 16-bit row number.
constexpr int kMaxRows = 65535;
constexpr qint64 kRkMin = -536870912, kRkMax = 536870911; // the 30 bits an RK integer holds
// Row, column, format index and text length take 8 bytes of the record, which leaves 65527 for the
// text.
constexpr int kMaxLabelBytes = 0xFFFF - 8;              // the record length is 16 bits

// Gathers the records in a buffer of its own and writes it to the file in
// large pieces: a write call per cell cost more than making the cell.
class BiffWriter
{
public:
    // The file must be open and outlive the writer. The reserve covers the threshold plus one
    // largest record, so the buffer does not grow while writing. There is no destructor that
    // writes the rest, so Eof() has to be called.
    explicit BiffWriter(QFile &file) : m_file(file) { m_out.reserve(kFlushAt + 0x10000); }

    void Bof()
    {
        // This record has to come first in the stream.
        uint8_t *p = start(0x0809, 8);
        put16(p, 0x0000);
        put16(p + 2, 0x0010); // worksheet
        put16(p + 4, 0);
        put16(p + 6, 0);
        flush(8);
    }

    void Label(int row, int col, const QString &text)
    {
        // The byte buffer is a member and is reused from cell to cell.
        GbkCodec::EncodeInto(text, m_text);
        int n = int(m_text.size());
        if (n > kMaxLabelBytes) { // cut before the cap without splitting a double-byte character
            int i = 0;
            // Walks from the start, because the second byte of a pair can look like a first one,
            // and the end alone does not tell where a character begins. A text of double-byte
            // characters only is cut at 65526 bytes, since 65527 would split a pair.
            while (i < n) {
                const int step = (uint8_t(m_text[i]) >= 0x81 && i + 1 < n) ? 2 : 1;
                if (i + step > kMaxLabelBytes)
                    break;
                i += step;
            }
            n = i;
        }
        uint8_t head[4 + 8];
        put16(head, 0x0204);
        // Two lengths are stored: the record's own, which includes the 8 fixed bytes, and the
        // text's. A text of 2 bytes gives 10 and 2.
        put16(head + 2, uint16_t(8 + n));
        cell(head + 4, row, col);
        put16(head + 10, uint16_t(n));
        write(head, sizeof head);
        write(m_text.constData(), n);
    }

    void Integer(int row, int col, qint64 value)
    {
        if (value < kRkMin || value > kRkMax) {
            Number(row, col, double(value)); // beyond the RK range: a NUMBER cell keeps the value
            return;
        }
        uint8_t *p = start(0x027E, 10);
        cell(p, row, col);
        // An RK value keeps the integer in the upper 30 bits, and the added 2 sets the bit that
        // marks an integer. 5 becomes 22, and -1 becomes 0xFFFFFFFE. The range check above keeps
        // the product within 32 bits.
        put32(p + 6, uint32_t(int32_t(value) * 4 + 2));
        flush(10);
    }

    void Number(int row, int col, double value)
    {
        uint8_t *p = start(0x0203, 14);
        cell(p, row, col);
        // The bits of the double are taken as an integer and written low byte first, so the result
        // does not depend on the machine's byte order.
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        for (int i = 0; i < 8; ++i)
            p[6 + i] = uint8_t(bits >> (8 * i));
        flush(14);
    }

    void Eof()
    {
        start(0x000A, 0);
        flush(0);
        // Writes out the last piece, which is usually below the threshold and would otherwise stay
        // in memory.
        drain();
    }

private:
    // Low byte first: 0x0204 is stored as 04 02.
    static void put16(uint8_t *p, uint16_t v)
    {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    static void put32(uint8_t *p, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
    // The six bytes that open each kind of cell; the value follows at offset 6.
    static void cell(uint8_t *p, int row, int col)
    {
        put16(p, uint16_t(row));
        put16(p + 2, uint16_t(col));
        put16(p + 4, 0); // XF
    }
    // Puts the 4-byte record head into the small buffer and returns where the body goes. The body
    // must fit the remaining 28 bytes, and flush() must be given the same length. Label texts
    // bypass this buffer for that reason.
    uint8_t *start(uint16_t type, uint16_t length)
    {
        put16(m_buf, type);
        put16(m_buf + 2, length);
        return m_buf + 4;
    }
    void flush(int length) { write(m_buf, 4 + length); }
    void write(const void *data, qint64 size)
    {
        m_out.append(static_cast<const char *>(data), size);
        if (m_out.size() >= kFlushAt)
            drain();
    }
    // Hands what is gathered to the file.
    void drain()
    {
        // A short write counts as a failure. The exception ends the export and is shown by
        // ExportGridToExcel.
        if (!m_out.isEmpty() && m_file.write(m_out) != m_out.size())
            throw EPardexaError(m_file.errorString());
        // Resizing to zero keeps the reserved memory for the next piece.
        m_out.resize(0);
    }

    static constexpr qsizetype kFlushAt = 1 << 20;
    QFile &m_file;
    uint8_t m_buf[32];
    QByteArray m_text;
    QByteArray m_out;
};

enum class CellKind { Integer, Boolean, Number, Text };

// Types not listed, dates among them, are exported as the text the data set displays.
CellKind kindOf(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
        return CellKind::Integer;
    case QMetaType::Bool:
        return CellKind::Boolean;
    case QMetaType::Double: case QMetaType::Float:
        return CellKind::Number;
    default:
        return CellKind::Text;
    }
}

// The chosen name with the extension "XLS" in place of any other.
QString withXlsExtension(const QString &chosen)
{
    // Only the last extension is replaced: report.v2.xlsx becomes report.v2.XLS. A dot in first
    // place is part of the name, so .data becomes .data.XLS.
    const QFileInfo info(chosen);
    QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return QDir(info.path()).absoluteFilePath(name + QStringLiteral(".XLS"));
}

} // namespace

bool TjzqFunPack::ExportGridToExcel(TLinkGridToDataSource *linker, const QList<int> *headlist, QString &fullfilename)
{
    // The name stays empty on each early return and on failure; it is filled in only after the
    // file has been closed without error.
    fullfilename.clear();
    if (!headlist || headlist->isEmpty() || !linker || linker->Columns().isEmpty())
        return false;
    TMemDataSet *dataSet = linker->DataSource();
    if (!dataSet || !dataSet->Active() || dataSet->RecordCount() == 0)
        return false;
    // This only informs the user. The export goes on and stops after the last row that fits.
    if (dataSet->RecordCount() > kMaxRows)
        MessageBox_Information(_ucsvFunction_ExportToExcel_65535);

    TSaveFileRequest request;
    request.title = _ucsvFunction_ExportToExcel_Title;
    request.filter = _ucsvFunction_ExportToExcel_ExtensionFilter;
    request.defaultSuffix = QStringLiteral("XLS");
    request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Four random digits padded with zeros, so 42 gives 0042.
    request.initialName = _ucsvFunction_ExportToExcel_InitialNamePrefix
        + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
    const QString chosen = AskSaveFileName(request);
    if (chosen.isEmpty())
        return false;
    const QString fileName = withXlsExtension(chosen);
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);

    // Paired with EnableControls at the end, which both handlers below fall through to. A return
    // added in between would leave the controls disabled.
    dataSet->DisableControls();
    dataSet->FetchAll();
    const int remembered = dataSet->RecNo();
    bool ok = false;
    QFile file(fileName);
    try {
        const QVector<TLinkGridColumn> &columns = linker->Columns();
        // Resolve every exported column to its field before writing a byte.
        QVector<int> fields;
        QVector<CellKind> kinds;
        // The list holds indexes into the grid's columns, and its order is the order in the sheet.
        // An index given twice is exported twice.
        for (int k = 0; k < headlist->size(); ++k) {
            const int c = headlist->at(k);
            if (c < 0 || c >= columns.size())
                throw EPardexaError(QStringLiteral("列序号超出范围: %1").arg(c));
            const int f = dataSet->FindField(columns[c].MemberName);
            if (f < 0)
                throw EPardexaError(QStringLiteral("字段不存在: %1").arg(columns[c].MemberName));
            fields << f;
            const TMemField &field = dataSet->Fields()[f];
            // The kind is settled once for each column, not again for each cell. A field marked
            // for display text is written as text even if it is numeric.
            kinds << (field.ExportDisplayText ? CellKind::Text : kindOf(field.DataType));
        }
        // Opened only now, so a bad column list does not leave an empty file behind.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EPardexaError(file.errorString());
        BiffWriter biff(file);
        biff.Bof();
        for (int k = 0; k < headlist->size(); ++k)
            biff.Label(0, k, columns[headlist->at(k)].Header);
        const int records = dataSet->RecordCount();
        // r is the row in the sheet, where 0 is the header; row is the record index, which starts
        // at 0. Record 0 therefore lands in sheet row 1.
        for (int r = 1; r <= records; ++r) {
            const int row = r - 1;
            for (int k = 0; k < fields.size(); ++k) {
                const int f = fields[k];
                switch (kinds[k]) {
                case CellKind::Integer:
                    biff.Integer(r, k, dataSet->Value(row, f).toLongLong());
                    break;
                case CellKind::Boolean:
                    biff.Label(r, k, dataSet->Value(row, f).toBool() ? _dbFieldValue_Boolean_DummyTrue
                                                                       : _dbFieldValue_Boolean_DummyFalse);
                    break;
                case CellKind::Number:
                    biff.Number(r, k, dataSet->Value(row, f).toDouble());
                    break;
                case CellKind::Text:
                    biff.Label(r, k, dataSet->DisplayText(row, f));
                    break;
                }
            }
            if (r == kMaxRows)
                break;
        }
        biff.Eof();
        // Eof() has handed the last bytes to QFile, which buffers too. Flush and close can still
        // fail, on a full disk for example, so both are checked before success is reported.
        if (!file.flush())
            throw EPardexaError(file.errorString());
        file.close();
        if (file.error() != QFileDevice::NoError)
            throw EPardexaError(file.errorString());
        fullfilename = fileName;
        ok = true;
    } catch (const EPardexaError &e) {
        file.close();
        MessageBox_Error(FormatText(_ucsvFunction_ExportToExcel_Error, {e.message()}));
    } catch (const std::exception &e) {
        file.close();
        MessageBox_Error(FormatText(_ucsvFunction_ExportToExcel_Error, {QString::fromLocal8Bit(e.what())}));
    }
    // The old position is set again before the controls are enabled, and only if that record still
    // exists.
    if (remembered >= 0 && remembered < dataSet->RecordCount())
        dataSet->SetRecNo(remembered);
    dataSet->EnableControls();
    return ok;
}
