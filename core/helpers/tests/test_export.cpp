// The spreadsheet export, checked byte for byte and read back by
// a real reader (xlrd).
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// One message box as the export asked for it; kept so that a test can check kind, text and number
// afterwards.
struct Shown {
    TMessageBoxKind kind;
    QString msg;
};

// Answers the boxes and the save dialog; records the order of what was asked.
struct ExportScript {
    // Installs both responders, which are global and hold a pointer to this object. It must
    // therefore stay where it is while an export runs, and a second one takes over from the first.
    explicit ExportScript(QString answer) : answer(std::move(answer))
    {
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << Shown{kind, msg};
            steps << QStringLiteral("box");
            return mrOk;
        });
        TjzqFunPack::SetSaveFileResponder([this](const TSaveFileRequest &r) {
            request = r;
            steps << QStringLiteral("save");
            // Needs this->, because a plain answer would name the constructor's parameter, which
            // has been moved from and is not captured.
            return this->answer;
        });
    }
    // Removes the responders, so that no later box or save dialog calls into a destroyed object.
    ~ExportScript()
    {
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
    }
    // The path the save dialog gives back; an empty one stands for a cancelled dialog.
    QString answer;
    QList<Shown> shown;
    QStringList steps;
    TSaveFileRequest request;
};

// Two charge records with one field of each kind the export treats differently. Columns and fields
// have the same order, so a column index is also a field index. The null remark tests the text
// event, and the two numbers in the last field lie on either side of what a compact RK cell can
// hold.
struct ChargeList {
    ChargeList()
    {
        TMemField flag{QStringLiteral("SFJY"), QMetaType::Bool};
        TMemField visit{QStringLiteral("JZRQ"), QMetaType::QDate};
        TMemField note{QStringLiteral("BZ"), QMetaType::QString};
        note.OnGetText = [](const QVariant &v) { return v.isNull() ? QStringLiteral("(无)") : v.toString(); };
        data.SetFields({{QStringLiteral("SL"), QMetaType::Int}, {QStringLiteral("XM"), QMetaType::QString},
                        {QStringLiteral("JE"), QMetaType::Double}, flag, visit, note,
                        {QStringLiteral("DH"), QMetaType::LongLong}});
        data.Open();
        data.AppendRecord({7, QStringLiteral("张三"), 12.5, true, QDate(2024, 2, 29), QVariant(), qint64(510100009)});
        data.AppendRecord({-3, QStringLiteral("欧阳娜娜"), -0.75, false, QDate(2023, 12, 1), QStringLiteral("复诊"),
                           qint64(9000000000)});
        link.SetDataSource(&data);
        link.SetColumns({{QStringLiteral("数量"), QStringLiteral("SL")}, {QStringLiteral("姓名"), QStringLiteral("XM")},
                         {QStringLiteral("金额"), QStringLiteral("JE")}, {QStringLiteral("基药"), QStringLiteral("SFJY")},
                         {QStringLiteral("就诊日期"), QStringLiteral("JZRQ")}, {QStringLiteral("备注"), QStringLiteral("BZ")},
                         {QStringLiteral("单号"), QStringLiteral("DH")}});
    }
    TMemDataSet data;
    TLinkGridToDataSource link;
};

// What the reader saw; empty (with the reader's own message as the failure)
// when it could not read the file or is not installed.
QJsonObject readBack(const QString &file, const QStringList &rows = {})
{
    QProcess p;
    // The interpreter and the script come from macros, which must be string literals. The row
    // numbers are passed on as further arguments and limit what the reader returns.
    p.start(QStringLiteral(PARDEXA_PYTHON3), QStringList{QStringLiteral(PARDEXA_XLS_READER), file} + rows);
    if (!p.waitForStarted(60000)) {
        ADD_FAILURE() << "python3 cannot be started (Debian package python3)";
        return {};
    }
    p.waitForFinished(120000);
    const QByteArray errors = p.readAllStandardError();
    // Both are needed: a crash shows in the exit status, and an error reported by the script
    // itself in the exit code.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "the spreadsheet reader failed: " << errors.toStdString();
        return {};
    }
    // Output that is not valid JSON gives an empty object, which is why callers first assert that
    // the sheet is not empty.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// One cell as [type, value]; empty when the sheet has no such cell.
QJsonArray cell(const QJsonObject &sheet, int row, int col)
{
    // The rows are an object with the row number as a text key. A missing key gives an empty value
    // at each step, so an absent row ends as an empty cell and not as an error.
    const QJsonArray cells = sheet.value(QStringLiteral("rows")).toObject().value(QString::number(row)).toArray();
    return col < cells.size() ? cells.at(col).toArray() : QJsonArray();
}

// Low byte first, as the file format wants it: 0x027E becomes 7E 02. A negative value is written
// as two's complement, so -10 becomes F6 FF.
QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }

} // namespace

// In the pairs below, type 1 is text and type 2 is a number, as xlrd numbers them. Dates and
// Booleans are expected as text, in the form the grid shows them.
TEST(ExportGridToExcel, ARealReaderSeesTheChineseHeadersAndValues)
{
    QTemporaryDir dir;
    ChargeList list;
    ExportScript script(dir.filePath(QStringLiteral("收费单.xls")));
    QString written;
    const QList<int> columns = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(TjzqFunPack::ExportGridToExcel(&list.link, &columns, written));
    // The extension typed in lower case comes back as XLS, and the path handed back is that of the
    // file really written.
    EXPECT_EQ(written, dir.filePath(QStringLiteral("收费单.XLS")));
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(script.request.title, _ucsvFunction_ExportToExcel_Title);
    EXPECT_EQ(script.request.filter, _ucsvFunction_ExportToExcel_ExtensionFilter);
    EXPECT_EQ(script.request.defaultSuffix, QStringLiteral("XLS"));
    EXPECT_TRUE(script.request.initialName.contains(
        QRegularExpression(QStringLiteral("^门诊导出电子表_[0-9]{4}$")))) << script.request.initialName.toStdString();

    const QJsonObject sheet = readBack(written);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet[QStringLiteral("nsheets")].toInt(), 1);
    // One header row and two records.
    EXPECT_EQ(sheet[QStringLiteral("nrows")].toInt(), 3);
    EXPECT_EQ(sheet[QStringLiteral("ncols")].toInt(), 7);
    const QStringList headers = {QStringLiteral("数量"), QStringLiteral("姓名"), QStringLiteral("金额"),
                                 QStringLiteral("基药"), QStringLiteral("就诊日期"), QStringLiteral("备注"),
                                 QStringLiteral("单号")};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(cell(sheet, 0, c), (QJsonArray{1, headers[c]})) << c;
    EXPECT_EQ(cell(sheet, 1, 0), (QJsonArray{2, 7.0}));
    EXPECT_EQ(cell(sheet, 1, 1), (QJsonArray{1, QStringLiteral("张三")}));
    EXPECT_EQ(cell(sheet, 1, 2), (QJsonArray{2, 12.5}));
    EXPECT_EQ(cell(sheet, 1, 3), (QJsonArray{1, QStringLiteral("是")}));
    EXPECT_EQ(cell(sheet, 1, 4), (QJsonArray{1, QStringLiteral("2024-02-29")}));
    EXPECT_EQ(cell(sheet, 1, 5), (QJsonArray{1, QStringLiteral("(无)")}));  // through the text event
    EXPECT_EQ(cell(sheet, 1, 6), (QJsonArray{2, 510100009.0}));
    EXPECT_EQ(cell(sheet, 2, 0), (QJsonArray{2, -3.0}));
    EXPECT_EQ(cell(sheet, 2, 1), (QJsonArray{1, QStringLiteral("欧阳娜娜")}));
    EXPECT_EQ(cell(sheet, 2, 2), (QJsonArray{2, -0.75}));
    EXPECT_EQ(cell(sheet, 2, 3), (QJsonArray{1, QStringLiteral("否")}));
    EXPECT_EQ(cell(sheet, 2, 5), (QJsonArray{1, QStringLiteral("复诊")}));
    EXPECT_EQ(cell(sheet, 2, 6), (QJsonArray{2, 9000000000.0})); // beyond RK's 30 bits: a NUMBER cell
}

// Compares the whole file with records put together by hand. Each record is a 16-bit id, a 16-bit
// length of the body, then the body.
TEST(ExportGridToExcel, TheRecordsAreExactlyThoseOfThePart)
{
    QTemporaryDir dir;
    ChargeList list;
    ExportScript script(dir.filePath(QStringLiteral("a.xls")));
    QString written;
    const QList<int> columns = {0, 3}; // an integer 7 and a Boolean
    ASSERT_TRUE(TjzqFunPack::ExportGridToExcel(&list.link, &columns, written));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray expected;
    expected += le16(0x0809) + le16(8) + le16(0) + le16(0x0010) + le16(0) + le16(0);           // BOF
    auto label = [](int r, int c, const QByteArray &gbk) {
        // The body is four 16-bit words, 8 bytes, and then the text. Lengths count bytes, not
        // characters: the two characters of the first header take 4 bytes in GBK, so its body is
        // 12 long.
        return le16(0x0204) + le16(8 + gbk.size()) + le16(r) + le16(c) + le16(0) + le16(gbk.size()) + gbk;
    };
    expected += label(0, 0, QByteArray("\xca\xfd\xc1\xbf"));                                 // 数量
    expected += label(0, 1, QByteArray("\xbb\xf9\xd2\xa9"));                                 // 基药
    // The RK value is 32 bits wide with the integer in the upper 30; the 2 added below marks it as
    // an integer. 7 x 4 + 2 = 30 fits in the low word, so the high word is 0.
    expected += le16(0x027E) + le16(10) + le16(1) + le16(0) + le16(0) + le16(30) + le16(0);  // RK: 7 x 4 + 2
    expected += label(1, 1, QByteArray("\xca\xc7"));                                         // 是
    // -3 x 4 + 2 = -10 is FFFFFFF6 in 32 bits: the low word is FFF6 and the high word FFFF.
    expected += le16(0x027E) + le16(10) + le16(2) + le16(0) + le16(0) + le16(-3 * 4 + 2) + le16(0xFFFF);
    expected += label(2, 1, QByteArray("\xb7\xf1"));                                         // 否
    expected += le16(0x000A) + le16(0);                                                      // EOF
    // Compared as spaced hex text, so a failure shows readable bytes.
    EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(ExportGridToExcel, ColumnsInTheOrderOfTheList)
{
    QTemporaryDir dir;
    ChargeList list;
    ExportScript script(dir.filePath(QStringLiteral("order")));
    QString written;
    // The list sets both the choice and the order: binding column 3 goes to sheet column 0, and
    // column 1 follows it.
    const QList<int> columns = {3, 1};
    ASSERT_TRUE(TjzqFunPack::ExportGridToExcel(&list.link, &columns, written));
    EXPECT_EQ(written, dir.filePath(QStringLiteral("order.XLS"))); // no extension: XLS added
    const QJsonObject sheet = readBack(written);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(cell(sheet, 0, 0), (QJsonArray{1, QStringLiteral("基药")}));
    EXPECT_EQ(cell(sheet, 0, 1), (QJsonArray{1, QStringLiteral("姓名")}));
    EXPECT_EQ(cell(sheet, 2, 0), (QJsonArray{1, QStringLiteral("否")}));
    EXPECT_EQ(cell(sheet, 2, 1), (QJsonArray{1, QStringLiteral("欧阳娜娜")}));
}

TEST(ExportGridToExcel, ATypedXlsxExtensionIsSavedAsXlsAndAnOldFileReplaced)
{
    QTemporaryDir dir;
    {
        // The inner block closes the old file before the export opens the same path.
        QFile old(dir.filePath(QStringLiteral("月报.2024.XLS")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x')); // longer than the new file
    }
    ChargeList list;
    ExportScript script(dir.filePath(QStringLiteral("月报.2024.xlsx")));
    QString written;
    const QList<int> columns = {1};
    ASSERT_TRUE(TjzqFunPack::ExportGridToExcel(&list.link, &columns, written));
    // Only the last extension is exchanged; the ".2024" inside the name stays.
    EXPECT_EQ(written, dir.filePath(QStringLiteral("月报.2024.XLS")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("月报.2024.xlsx"))));
    // The old file had 100000 bytes. A new one written over it without cutting it off would keep
    // that size.
    EXPECT_LT(QFileInfo(written).size(), 1000);
    EXPECT_EQ(readBack(written)[QStringLiteral("nrows")].toInt(), 3);
}

// Row 0 holds the header, so of the sheet's 65536 rows 65535 are left for records. The user is
// told of this before the save dialog opens, and the remaining 4465 of the 70000 records are left
// out.
TEST(ExportGridToExcel, SeventyThousandRecordsAreCappedAfterTheInformation)
{
    QTemporaryDir dir;
    TMemDataSet data;
    data.SetFields({{QStringLiteral("N"), QMetaType::Int}});
    data.Open();
    // Fetched on demand in pages, as a long query result would be.
    int next = 0;
    // Adds up to 10000 records per call and returns whether more are to come. The seventh call
    // reaches 70000 and returns false, which ends FetchAll.
    data.SetFetchProc([&next](TMemDataSet &ds) {
        for (int i = 0; i < 10000 && next < 70000; ++i)
            ds.AppendRecord({++next});
        return next < 70000;
    });
    data.fetchMore();
    data.FetchAll();
    ASSERT_EQ(data.RecordCount(), 70000);
    // A position that is neither the first record nor the last, so the check at the end can tell a
    // restored position from one the export left behind.
    data.SetRecNo(41);
    TLinkGridToDataSource link;
    link.SetDataSource(&data);
    link.SetColumns({{QStringLiteral("序号"), QStringLiteral("N")}});
    ExportScript script(dir.filePath(QStringLiteral("big.xls")));
    QString written;
    const QList<int> columns = {0};
    ASSERT_TRUE(TjzqFunPack::ExportGridToExcel(&link, &columns, written));
    EXPECT_EQ(script.steps, (QStringList{QStringLiteral("box"), QStringLiteral("save")}));
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.shown[0].kind, TMessageBoxKind::Information);
    EXPECT_EQ(script.shown[0].msg, _ucsvFunction_ExportToExcel_65535);
    // Asks the reader for three rows only: the header, the first record and the last one that
    // fits.
    const QJsonObject sheet = readBack(written, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("65535")});
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet[QStringLiteral("nrows")].toInt(), 65536); // the header and rows 1 to 65535
    EXPECT_EQ(cell(sheet, 1, 0), (QJsonArray{2, 1.0}));
    // The values count from 1 and the header takes row 0, so record n stands in row n.
    EXPECT_EQ(cell(sheet, 65535, 0), (QJsonArray{2, 65535.0}));
    EXPECT_EQ(data.RecNo(), 41); // the position is given back
    EXPECT_FALSE(data.ControlsDisabled());
}

TEST(ExportGridToExcel, NothingToExportGivesFalseWithoutAQuestion)
{
    ChargeList list;
    ExportScript script(QStringLiteral("/tmp/never.xls"));
    // Filled beforehand to show that a refused export clears the name and does not leave an old
    // one for the caller.
    QString written = QStringLiteral("stale");
    const QList<int> none;
    const QList<int> one = {0};
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, nullptr, written));
    EXPECT_TRUE(written.isEmpty());
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, &none, written));
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(nullptr, &one, written));
    TLinkGridToDataSource noColumns;
    noColumns.SetDataSource(&list.data);
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&noColumns, &one, written));
    TLinkGridToDataSource noData;
    noData.SetColumns(list.link.Columns());
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&noData, &one, written));
    // Open and with fields, but without a record, unlike the closed dataset further down, which
    // did have records.
    TMemDataSet empty;
    empty.SetFields(list.data.Fields());
    empty.Open();
    TLinkGridToDataSource emptyLink;
    emptyLink.SetDataSource(&empty);
    emptyLink.SetColumns(list.link.Columns());
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&emptyLink, &one, written));
    list.data.Close();
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, &one, written));
    // Checked once for all the cases above: none of them opened a box or the save dialog.
    EXPECT_TRUE(script.steps.isEmpty());
}

TEST(ExportGridToExcel, CancelInTheSaveDialogGivesFalse)
{
    ChargeList list;
    // Braces are needed here: with parentheses the line would declare a function and not an
    // object.
    ExportScript script{QString()};
    QString written;
    const QList<int> one = {0};
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, &one, written));
    EXPECT_TRUE(written.isEmpty());
    // The dialog was asked once and no box followed, so a cancel is not reported as an error.
    EXPECT_EQ(script.steps, QStringList{QStringLiteral("save")});
}

TEST(ExportGridToExcel, AWriteErrorIsShownWithItsMessage)
{
    QTemporaryDir dir;
    ChargeList list;
    // Away from the first record, so that a failed export must also give the position back.
    list.data.SetRecNo(1);
    // The folders do not exist, so the file cannot be created; the export does not make them.
    ExportScript script(dir.filePath(QStringLiteral("no/such/folder/x.xls")));
    QString written;
    const QList<int> one = {0};
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, &one, written));
    EXPECT_TRUE(written.isEmpty());
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.shown[0].kind, TMessageBoxKind::Error);
    EXPECT_TRUE(script.shown[0].msg.startsWith(QStringLiteral("将数据导出电子表发生错误,错误信息如下:\r\n")));
    // Something must follow the fixed opening, namely the message of the error itself.
    EXPECT_GT(script.shown[0].msg.size(), QStringLiteral("将数据导出电子表发生错误,错误信息如下:\r\n").size());
    EXPECT_EQ(list.data.RecNo(), 1);
    EXPECT_FALSE(list.data.ControlsDisabled());

    // A column index the binding does not have is a field that cannot be read.
    ExportScript again(dir.filePath(QStringLiteral("y.xls")));
    // The binding has columns 0 to 6, so 9 is outside. The valid 0 before it does not save the
    // export, which fails as a whole and shows one box.
    const QList<int> bad = {0, 9};
    EXPECT_FALSE(TjzqFunPack::ExportGridToExcel(&list.link, &bad, written));
    EXPECT_EQ(again.shown.size(), 1);
}
