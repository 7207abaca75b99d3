// GetDataBySQL's data-set list: the binary storage byte for byte, read back
// by our own reader, and the marshalled list around it.
#include "BridgeDatabaseDouble.h"
#include "UBridgeFraming.h"
#include "UFireDACStorage.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// Spaces in the literal only group bytes for the eye, so "0000 04000000" yields six bytes. Every
// expected byte string in these tests goes through here.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The wire description's worked example: ID INTEGER NOT NULL and NAME
// VARCHAR(20), rows (1, "王") and (2, NULL), 942 bytes.
QByteArray documentExample()
{
    // In the body, ff opens an object and fe closes it, and the names are numbers into the
    // dictionary. A property number takes two bytes, low byte first, while the number after ff
    // takes one. So ff0a opens a Column, and 0d00 0c00 reads as DataType = dtInt32. Texts carry
    // their length in bytes, not characters: 20000000 stands before the 16 characters of the table
    // name.
    const QByteArray body = hex(
        "41444253 0f00 0000 20010000"                                // ADBS, version 15, dictionary at 0x120
        "ff00 010001"                                                // Manager, UpdatesRegistry
        "ff02 ff03"                                                  // TableList, Table
        "0400 20000000 6d005f0046004400510075006500720079005f0043006f006d00550073006500" // Name
        "0500 01000000 0600 00000000 0700 00 0800 32000000"         // SourceID, TabID, EnforceConstraints, MinimumCapacity
        "ff09 ff0a"                                                  // ColumnList, Column
        "0400 04000000 49004400 0b00 04000000 49004400 0500 01000000 0d00 0c00"
        "0e0001 0f0001 100001 110001 1200 04000000 49004400 fe"
        "ff0a"
        "0400 08000000 4e0041004d004500 0b00 08000000 4e0041004d004500 0500 02000000 0d00 1300 1400 14000000"
        "0e0001 150001 0f0001 160001 100001 110001 1200 08000000 4e0041004d004500 1700 14000000 fe"
        "fe ff18fe ff19fe"                                           // ColumnList end, ConstraintList, ViewList
        "ff1a"                                                       // RowList
        "ff1b 1c00 00000000 ff1d 0000 01000000 0100 02000000 8b73 fe fe"
        "ff1b 1c00 01000000 ff1d 0000 02000000 fe fe"
        "fe fe fe"                                                   // RowList, Table, TableList
        "ff1efe ff1f ff20fe fe"                                      // RelationList, UpdatesJournal { Changes }
        "fe");                                                       // Manager
    // The position in this array is the number used in the body, so the order must not change:
    // Manager is 0, Column is 0x0a, Changes is 0x20. dtInt32 (0x0c) stands before DataType (0x0d)
    // although the body shows the property first and its value second.
    const char *names[] = {"Manager", "UpdatesRegistry", "TableList", "Table", "Name", "SourceID", "TabID",
                           "EnforceConstraints", "MinimumCapacity", "ColumnList", "Column", "SourceName", "dtInt32",
                           "DataType", "Searchable", "Base", "OInUpdate", "OInWhere", "OriginColName", "dtWideString",
                           "Size", "AllowNull", "OAllowNull", "SourceSize", "ConstraintList", "ViewList", "RowList",
                           "Row", "RowID", "Original", "RelationList", "UpdatesJournal", "Changes"};
    // Each entry is the name's length in bytes, as a low byte and a zero high byte, followed by
    // its UTF-16 units, low byte first. "Base" becomes 08 00 42 00 61 00 73 00 65 00. The high
    // byte can stay fixed because the longest name, EnforceConstraints, needs only 36 bytes.
    QByteArray dictionary;
    for (const char *name : names) {
        const QString n = QLatin1String(name);
        dictionary.append(char(n.size() * 2));
        dictionary.append('\0');
        for (const QChar c : n) {
            dictionary.append(char(c.unicode() & 0xFF));
            dictionary.append(char(c.unicode() >> 8));
        }
    }
    // The body is 288 bytes long, which is the 0x120 its header gives as the dictionary's
    // position. Adding or removing a body byte means changing that header field too. The 33 names
    // add 654 bytes, which makes 942.
    return body + dictionary;
}

// The table that documentExample spells out in bytes. Only the rows are set here; name and columns
// come from IdNameTable and must match the encoded ones. The invalid QVariant is the NULL, for
// which the second encoded row holds no entry.
TFDDataSetTable exampleTable()
{
    TFDDataSetTable t = IdNameTable();
    t.Rows = {{1, QStringLiteral("王")}, {2, QVariant()}};
    return t;
}

// Builds the smallest table that carries a value: one column, one row. A scale other than 0 also
// sets the precision to 18, so the decimal cases get both settings, and the other types leave both
// at 0.
TFDDataSetTable oneValue(TFDDataType type, const QVariant &value, int scale = 0)
{
    TFDDataSetTable t;
    t.Name = QStringLiteral("T");
    TFDColumn c;
    c.Name = QStringLiteral("V");
    c.DataType = type;
    c.Scale = scale;
    c.Precision = scale ? 18 : 0;
    t.Columns = {c};
    t.Rows = {{value}};
    return t;
}

} // namespace

TEST(BridgeFireDAC, WriterMakesTheDocumentsExampleByteForByte)
{
    // The length is checked first, so that a slip in the hand-written example shows up as such and
    // not as a fault of the writer. Comparing hex text keeps a mismatch readable in the test log.
    const QByteArray expected = documentExample();
    ASSERT_EQ(expected.size(), 942);
    const QByteArray written = WriteFDBinaryStorage(exampleTable());
    EXPECT_EQ(written.toHex(), expected.toHex());
}

TEST(BridgeFireDAC, ReaderReadsTheExampleBack)
{
    // The reader gets the hand-written bytes and not the writer's output, so an error shared by
    // writer and reader cannot cancel itself out here.
    TFDDataSetTable t;
    QString error;
    ASSERT_TRUE(ReadFDBinaryStorage(documentExample(), t, error)) << error.toStdString();
    EXPECT_EQ(t.Name, QStringLiteral("m_FDQuery_ComUse"));
    ASSERT_EQ(t.Columns.size(), 2);
    EXPECT_EQ(t.Columns[0].Name, QStringLiteral("ID"));
    EXPECT_EQ(t.Columns[0].DataType, TFDDataType::dtInt32);
    EXPECT_FALSE(t.Columns[0].AllowNull);
    EXPECT_EQ(t.Columns[1].DataType, TFDDataType::dtWideString);
    EXPECT_EQ(t.Columns[1].Size, 20);
    EXPECT_TRUE(t.Columns[1].AllowNull);
    ASSERT_EQ(t.Rows.size(), 2);
    EXPECT_EQ(t.Rows[0][0].toInt(), 1);
    EXPECT_EQ(t.Rows[0][1].toString(), QStringLiteral("王"));
    EXPECT_EQ(t.Rows[1][0].toInt(), 2);
    EXPECT_FALSE(t.Rows[1][1].isValid()) << "NULL is not written and reads as no value";
}

TEST(BridgeFireDAC, EachTypeWritesTheDocumentedValueBytes)
{
    using D = TFDDataType;
    // Decimals are a length byte, the digit count, the scale and then two digits per byte. 12.34
    // gives 04 04 02 12 34; for -7.5 the scale byte is 81, the scale 1 with the top bit set as
    // sign. They read back as text with all digits of the scale, so 12.5 at scale 4 returns as
    // "12.5000". dtDate counts days with 1 January of year 1 as day 1: 12 May 2021 is 737922, or
    // 0x0b4282. dtTime counts milliseconds: 18:00 is 64800000. dtDateTime joins the two as a
    // double, so one second into day 1 is 86401000.
    const struct {
        D type;
        QVariant value;
        int scale;
        const char *bytes;
        QVariant readBack;
    } cases[] = {
        {D::dtInt16, -2, 0, "feff", -2},
        {D::dtInt32, 1, 0, "01000000", 1},
        {D::dtInt64, qint64(-2), 0, "feffffffffffffff", qint64(-2)},
        {D::dtBCD, QStringLiteral("12.34"), 2, "0404021234", QStringLiteral("12.34")},
        {D::dtBCD, QStringLiteral("-7.5"), 1, "03028175", QStringLiteral("-7.5")},
        {D::dtBCD, 12.5, 4, "050604125000", QStringLiteral("12.5000")},
        {D::dtFmtBCD, QStringLiteral("0.05"), 2, "03020205", QStringLiteral("0.05")},
        {D::dtDouble, 44328.75, 0, "0000000018a5e540", 44328.75},
        {D::dtDate, QDate(2021, 5, 12), 0, "82420b00", QDate(2021, 5, 12)},
        {D::dtTime, QTime(18, 0), 0, "00c5dc03", QTime(18, 0)},
        {D::dtDateTimeStamp, QDateTime(QDate(2021, 5, 12), QTime(18, 0)), 0, "e5070500 0c001200 00000000 00000000",
         QDateTime(QDate(2021, 5, 12), QTime(18, 0))},
        {D::dtWideString, QStringLiteral("王"), 0, "02000000 8b73", QStringLiteral("王")},
        {D::dtWideMemo, QStringLiteral("ab"), 0, "04000000 61006200", QStringLiteral("ab")},
        {D::dtBoolean, true, 0, "ffff", true},
        {D::dtBlob, QByteArray("\x00\xff", 2), 0, "02000000 00ff", QByteArray("\x00\xff", 2)},
        {D::dtDateTime, QDateTime(QDate(1, 1, 1), QTime(0, 0, 1)), 0, "000000a07f999441",
         QDateTime(QDate(1, 1, 1), QTime(0, 0, 1))},
    };
    // Each value is checked twice: its exact bytes in the storage, then the value after a full
    // read. A round trip alone would also pass if writer and reader agreed on a wrong layout.
    for (const auto &c : cases) {
        const QByteArray storage = WriteFDBinaryStorage(oneValue(c.type, c.value, c.scale));
        // The one value stands behind its column index 0 and before the end
        // of its Original object.
        const QByteArray needle = hex("0000") + hex(c.bytes) + hex("fe");
        EXPECT_TRUE(storage.contains(needle)) << FDDataTypeName(c.type).toStdString() << " " << c.bytes;
        TFDDataSetTable back;
        QString error;
        ASSERT_TRUE(ReadFDBinaryStorage(storage, back, error)) << error.toStdString();
        ASSERT_EQ(back.Rows.size(), 1);
        EXPECT_EQ(back.Rows[0][0], c.readBack) << FDDataTypeName(c.type).toStdString();
    }
}

// The blob column is declared first on purpose. Its value must still be written after that of the
// ID column, so the order of values in a row is not the column order, and a reader has to go by
// the index before each value.
TEST(BridgeFireDAC, BlobValuesFollowTheOthersInARow)
{
    TFDDataSetTable t;
    t.Name = QStringLiteral("T");
    TFDColumn blob;
    blob.Name = QStringLiteral("PIC");
    blob.DataType = TFDDataType::dtBlob;
    TFDColumn id;
    id.Name = QStringLiteral("ID");
    id.DataType = TFDDataType::dtInt32;
    t.Columns = {blob, id};
    t.Rows = {{QByteArray("\x89PNG"), 7}};
    const QByteArray storage = WriteFDBinaryStorage(t);
    // The needles are column index plus value: column 1 holding 7, and column 0 holding a length
    // of 4 and the bytes 89 50 4e 47.
    const qsizetype idValue = storage.indexOf(hex("0100 07000000"));
    const qsizetype blobValue = storage.indexOf(hex("0000 04000000 89504e47"));
    // indexOf gives -1 for a needle it does not find, and -1 would pass the order check below as
    // the smaller position. Both values must therefore be found first.
    ASSERT_GE(idValue, 0);
    ASSERT_GE(blobValue, 0);
    EXPECT_LT(idValue, blobValue);
    TFDDataSetTable back;
    QString error;
    ASSERT_TRUE(ReadFDBinaryStorage(storage, back, error));
    EXPECT_EQ(back.Rows[0][0].toByteArray(), QByteArray("\x89PNG"));
    EXPECT_EQ(back.Rows[0][1].toInt(), 7);
}

TEST(BridgeFireDAC, ValuesTheColumnCannotHoldAreRefused)
{
    // One case for each way a value can fail to fit: 2^40 exceeds 32 bits, 40000 exceeds the
    // 16-bit maximum of 32767, "12a" is not a number, and the last text is not a date. The writer
    // has to throw and not store a cut or empty value.
    EXPECT_THROW(WriteFDBinaryStorage(oneValue(TFDDataType::dtInt32, qint64(1) << 40)), EPardexaError);
    EXPECT_THROW(WriteFDBinaryStorage(oneValue(TFDDataType::dtInt16, 40000)), EPardexaError);
    EXPECT_THROW(WriteFDBinaryStorage(oneValue(TFDDataType::dtBCD, QStringLiteral("12a"), 2)), EPardexaError);
    EXPECT_THROW(WriteFDBinaryStorage(oneValue(TFDDataType::dtDate, QStringLiteral("not a date"))), EPardexaError);
    TFDDataSetTable wide;
    // The loop includes its upper bound, so the table gets one column more than kFDMaxColumns.
    // Removing the last one lands exactly on the limit, which must still be accepted.
    for (int i = 0; i <= kFDMaxColumns; ++i) {
        TFDColumn c;
        c.Name = QStringLiteral("C%1").arg(i);
        wide.Columns.append(c);
    }
    EXPECT_THROW(WriteFDBinaryStorage(wide), EPardexaError);
    wide.Columns.removeLast();
    EXPECT_NO_THROW(WriteFDBinaryStorage(wide));
}

TEST(BridgeFireDAC, ReaderRefusesDamagedStorage)
{
    const QByteArray good = documentExample();
    TFDDataSetTable t;
    QString error;
    // The cuts fall at the nothing-at-all case, one byte short of the 12-byte header, inside the
    // body, one byte before the dictionary, and one byte before the end, where only the last name
    // is incomplete.
    for (qsizetype cut : {qsizetype(0), qsizetype(11), qsizetype(100), qsizetype(0x11f), good.size() - 1}) {
        EXPECT_FALSE(ReadFDBinaryStorage(good.left(cut), t, error)) << cut;
    }
    QByteArray badOffset = good;
    // Byte 8 is the low byte of the dictionary position, which turns from 0x120 into 0x1ff. That
    // still lies within the 942 bytes, so comparing the position with the total size is not enough
    // to catch it.
    badOffset[8] = char(0xff);
    EXPECT_FALSE(ReadFDBinaryStorage(badOffset, t, error));
    QByteArray badColumn = good;
    // 0xf7 is the low byte of the column index before the first row's NAME value, which was 1. The
    // offset depends on the exact layout of the example and has to move with it.
    badColumn[0xf7] = 0x07; // a value of column 7, which does not exist
    EXPECT_FALSE(ReadFDBinaryStorage(badColumn, t, error));
}

TEST(BridgeFireDAC, ListIsMarshalledInTheFormBothPlatformGenerationsRead)
{
    TFDJSONDataSets list;
    list.DataSets.append(exampleTable());
    const QByteArray json = JsonToAscii(FDJSONDataSetsToJson(list));

    // The document's minimal form, the Base64 text with every '/' escaped.
    const qsizetype start = json.indexOf("\"FData\":\"", json.indexOf("FJsonValue")) + 9;
    // "FData" occurs twice, first with the data set's name and then with its content, so the
    // search starts at FJsonValue. The 9 skips the nine characters of the key, colon and opening
    // quote. Base64 has no quote character, so the next quote ends the text.
    const qsizetype end = json.indexOf('"', start);
    const QByteArray base64 = json.mid(start, end - start);
    // The content found in the output is put back into the expected text, so this comparison fixes
    // the envelope, its key order and the ids 1 to 7, but not the compressed bytes. Those are
    // checked by inflating them further down.
    const QByteArray expected =
        "{\"type\":\"Data.FireDACJSONReflect.TFDJSONDataSets\",\"id\":1,\"fields\":{\"FDataSets\":{\"type\":"
        "\"System.JSON.TJSONObject\",\"id\":2,\"fields\":{\"FMembers\":[{\"type\":\"System.JSON.TJSONPair\",\"id\":3,"
        "\"fields\":{\"FJsonString\":{\"type\":\"System.JSON.TJSONString\",\"id\":4,\"fields\":{\"FStrBuffer\":{\"type\":"
        "\"System.SysUtils.TStringBuilder\",\"id\":5,\"fields\":{\"FData\":\"m_FDQuery_ComUse\"}}}},\"FJsonValue\":{"
        "\"type\":\"System.JSON.TJSONString\",\"id\":6,\"fields\":{\"FStrBuffer\":{\"type\":"
        "\"System.SysUtils.TStringBuilder\",\"id\":7,\"fields\":{\"FData\":\""
        + base64 + "\"}}}}}}]}}}}";
    EXPECT_EQ(json, expected);
    EXPECT_FALSE(base64.contains("/\"")) << "no unescaped slash";
    QByteArray unescaped = base64;
    // The text was cut from the raw JSON without a parser, so its escapes are undone here by hand
    // before decoding.
    unescaped.replace("\\/", "/");
    QByteArray storage;
    ASSERT_TRUE(InflateBlock(QByteArray::fromBase64(unescaped), 1 << 20, storage));
    EXPECT_EQ(storage, documentExample());

    // Read back, through the JSON text, as our client reads a reply.
    TJsonValue parsed;
    QString error;
    ASSERT_TRUE(ParseJson(json, parsed, error));
    TFDJSONDataSets back;
    ASSERT_TRUE(FDJSONDataSetsFromJson(parsed, back, error)) << error.toStdString();
    ASSERT_EQ(back.DataSets.size(), 1);
    EXPECT_EQ(back.DataSets[0].Name, QStringLiteral("m_FDQuery_ComUse"));
    EXPECT_EQ(back.DataSets[0].Rows.size(), 2);

    // The newer platforms' string form is read too.
    QByteArray newer = json;
    // Only the name changes form while the content keeps the older one, so the reader has to
    // accept both within one message. The search text must equal the writer's output exactly,
    // since replace changes nothing when it finds no match; the comparison with the expected text
    // above keeps the two in step.
    newer.replace("{\"FStrBuffer\":{\"type\":\"System.SysUtils.TStringBuilder\",\"id\":5,\"fields\":{\"FData\":\"m_FDQuery_ComUse\"}}}",
                  "{\"FValue\":\"m_FDQuery_ComUse\",\"FIsNull\":false}");
    ASSERT_TRUE(ParseJson(newer, parsed, error));
    ASSERT_TRUE(FDJSONDataSetsFromJson(parsed, back, error)) << error.toStdString();
    EXPECT_EQ(back.DataSets[0].Name, QStringLiteral("m_FDQuery_ComUse"));
}
