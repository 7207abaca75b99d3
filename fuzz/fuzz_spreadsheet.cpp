// The spreadsheet writer: fields of every type, values of any content and
// length, any column choice. The export ends in a file or in its error
// message; a file it writes is a well-formed record sequence.
//
// Input (FuzzInput layout): field count, then per field a type byte; row
// count; per value a type-dependent part (texts may be repeated to exceed the
// 16-bit record limit); column count, then per column an index and a header.
#include "FuzzApp.h"
#include "FuzzInput.h"
#include "UGridLink.h"
#include "UjzqFunPack.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

constexpr QMetaType::Type kTypes[] = {
    QMetaType::QString, QMetaType::Int,  QMetaType::LongLong,  QMetaType::ULongLong, QMetaType::Double,
    QMetaType::Bool,    QMetaType::QDate, QMetaType::QDateTime, QMetaType::UInt,     QMetaType::Float,
};
constexpr int kTypeCount = int(sizeof kTypes / sizeof kTypes[0]);

QVariant valueOf(QMetaType::Type type, FuzzInput &in)
{
    switch (type) {
    case QMetaType::Int: return in.integer<int32_t>();
    case QMetaType::UInt: return in.integer<uint32_t>();
    case QMetaType::LongLong: return qlonglong(in.integer<int64_t>());
    case QMetaType::ULongLong: return qulonglong(in.integer<uint64_t>());
    case QMetaType::Double: return in.real();
    case QMetaType::Float: return float(in.real());
    case QMetaType::Bool: return in.flag();
    case QMetaType::QDate: return QDate::fromJulianDay(in.integer<int64_t>() % 10000000000LL);
    case QMetaType::QDateTime:
        return QDateTime(QDate::fromJulianDay(in.integer<int32_t>()), QTime::fromMSecsSinceStartOfDay(in.integer<int32_t>()));
    default: {
        const int repeat = in.integer<uint8_t>() % 8 == 0 ? 500 : 1;
        const QByteArray part = in.bytes(400);
        if (in.flag())
            return QVariant(); // NULL
        return QString::fromUtf8(part.repeated(repeat));
    }
    }
}

// BOF first, EOF last, every record within the file and every text cell's
// length inside its record.
void checkRecords(const QByteArray &file)
{
    auto u16 = [&](qsizetype at) { return int(uint8_t(file[at])) | int(uint8_t(file[at + 1])) << 8; };
    qsizetype pos = 0;
    bool first = true, ended = false;
    while (pos < file.size()) {
        if (ended || pos + 4 > file.size())
            FuzzFail("bytes after EOF or a cut record header");
        const int type = u16(pos), length = u16(pos + 2);
        if (pos + 4 + length > file.size())
            FuzzFail("a record longer than the file");
        if (first && type != 0x0809)
            FuzzFail("no BOF record first");
        if (type == 0x0204 && (length < 8 || u16(pos + 4 + 6) + 8 != length))
            FuzzFail("a text cell whose length disagrees with its record");
        ended = type == 0x000A;
        first = false;
        pos += 4 + length;
    }
    if (!ended)
        FuzzFail("no EOF record last");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString target = QDir(FuzzScratchFolder()).filePath(QStringLiteral("export.XLS"));
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return target; });

    TMemDataSet dataSet;
    QVector<TMemField> fields;
    const int fieldCount = 1 + in.integer<uint8_t>() % 6;
    for (int f = 0; f < fieldCount; ++f)
        fields.append({QStringLiteral("F%1").arg(f), kTypes[in.integer<uint8_t>() % kTypeCount]});
    dataSet.SetFields(fields);
    const int rows = in.integer<uint16_t>() % 200;
    for (int r = 0; r < rows && !in.empty(); ++r) {
        QVector<QVariant> values;
        for (const TMemField &f : fields)
            values << valueOf(f.DataType, in);
        dataSet.AppendRecord(values);
    }
    dataSet.Open();

    TLinkGridToDataSource linker;
    QVector<TLinkGridColumn> columns;
    for (int f = 0; f < fieldCount; ++f)
        columns.append({QStringLiteral("列%1").arg(f), fields[f].Name});
    linker.SetDataSource(&dataSet);
    linker.SetColumns(columns);
    QList<int> chosen;
    const int chosenCount = in.integer<uint8_t>() % 8;
    for (int c = 0; c < chosenCount; ++c)
        chosen << int(in.integer<int8_t>()) % (fieldCount + 2);
    for (int c = 0; c < chosenCount && c < columns.size(); ++c)
        columns[c].Header = in.text(300);
    linker.SetColumns(columns);

    QFile::remove(target);
    QString written;
    if (TjzqFunPack::ExportGridToExcel(&linker, &chosen, written)) {
        QFile file(written);
        if (!file.open(QIODevice::ReadOnly))
            FuzzFail("the export reported a file it did not write");
        checkRecords(file.readAll());
    }
    return 0;
}
