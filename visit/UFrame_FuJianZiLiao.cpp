/*
 * Lists a person's stored pictures, shows the current one with a rotation dial, and adds, exports,
 * prints, re-describes or deletes them. The dataset drives the view: when its current record
 * changes, the stored bytes are read into m_content and decoded for the preview. The list is read
 * on first need, not when the person is attached. While the dataset is closed or refilled,
 * m_loading silences its signals. Each change to the store ends in refresh(), which replaces
 * m_rows, so a row pointer must not be used after it.
 */
#include "UFrame_FuJianZiLiao.h"

#include "UBoundedTextInput.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UMainDataModule_Family.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "UPickerLaunchers.h"
#include "UPictureFile.h"
#include "UShiPinCaiJiFrm.h"
#include "UTextFormat.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QDial>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPictureFilter = QStringLiteral("JPEG或PNG图像|*.JPG;*.JPEG;*.PNG");
// The summary column's width.
constexpr int kSummaryMax = 200;

// A single responder shared by all frames, created on first use. While it is set, the import asks
// it for the path and opens no file dialog.
TFrame_FuJianZiLiao::TOpenFileResponder &openFileResponder()
{
    static TFrame_FuJianZiLiao::TOpenFileResponder responder;
    return responder;
}

QString importTimeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

// ---------------------------------------------------------------------------
// TRotatedPicture

TRotatedPicture::TRotatedPicture(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(160, 120);
}

void TRotatedPicture::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void TRotatedPicture::SetRotationAngle(double degrees)
{
    m_angle = degrees;
    update();
}

void TRotatedPicture::paintEvent(QPaintEvent *)
{
    // Without a picture nothing is painted, so the control shows its plain background.
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture fits the control whatever its angle: scaled to fit its
    // bounding square.
    const double diagonal = std::hypot(double(m_picture.width()), double(m_picture.height()));
    // An 800x600 picture has a diagonal of 1000; in a 500x400 control the scale is 400 / 1000 =
    // 0.4, giving 320x240, which can turn freely without being cut. The cap of 1.0 keeps small
    // pictures at their own size.
    const double scale = std::min(1.0, std::min(width(), height()) / diagonal);
    // Painter transformations act on the picture in reverse order of these calls: it is drawn
    // centred on the origin, scaled, turned about its own centre and finally moved to the middle
    // of the control. Changing the order would swing the picture around a corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.scale(scale, scale);
    p.drawImage(QPointF(-m_picture.width() / 2.0, -m_picture.height() / 2.0), m_picture);
}

// ---------------------------------------------------------------------------
// TFrame_FuJianZiLiao

void TFrame_FuJianZiLiao::SetOpenFileResponder(TOpenFileResponder responder)
{
    // Setting an empty responder brings the normal file dialog back.
    openFileResponder() = std::move(responder);
}

TFrame_FuJianZiLiao::TFrame_FuJianZiLiao(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_FuJianZiLiao"));
    m_CurrentPatientData.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *buttons = new QHBoxLayout;
    Button_ShuaXin = Named(new QPushButton(QStringLiteral("刷新显示"), this), "Button_ShuaXin");
    Button_DaoRu = Named(new QPushButton(QStringLiteral("导入图片文件"), this), "Button_DaoRu");
    Button_Camera = Named(new QPushButton(QStringLiteral("摄像头采集"), this), "Button_Camera");
    Button_FullViewImage = Named(new QPushButton(QStringLiteral("查看大图"), this), "Button_FullViewImage");
    Button_LingCunWei = Named(new QPushButton(QStringLiteral("另存为文件"), this), "Button_LingCunWei");
    for (QPushButton *b : {Button_ShuaXin, Button_DaoRu, Button_Camera, Button_FullViewImage, Button_LingCunWei})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter_FuJian");
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FDQuery_FuJian = Named(new TMemDataSet(this), "FDQuery_FuJian");
    // refresh() supplies its values by position in this order. LIUSHUISN identifies the record
    // when the list is re-read and ROW leads back to m_rows; neither is given a grid column.
    FDQuery_FuJian->SetFields({{QStringLiteral("DAORUSHIJIAN"), QMetaType::QDateTime, QStringLiteral("yyyy-MM-dd HH:mm")},
                               {QStringLiteral("USERNAME")},
                               {QStringLiteral("MEGASIZE"), QMetaType::Double, QString(),
                                [](const QVariant &v) { return QString::number(v.toDouble(), 'f', 2); }},
                               {QStringLiteral("ZHAIYAO")},
                               {QStringLiteral("LIUSHUISN"), QMetaType::LongLong},
                               {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_FuJian = ListGrid(left, "StringGrid_FuJian");
    StringGrid_FuJian->setContextMenuPolicy(Qt::CustomContextMenu);
    m_link = LinkGrid(this, "LinkGridToDataSource_FuJian", FDQuery_FuJian,
                      {{QStringLiteral("导入时间"), QStringLiteral("DAORUSHIJIAN"), 128},
                       {QStringLiteral("导入者"), QStringLiteral("USERNAME"), 70},
                       {QStringLiteral("大小MB"), QStringLiteral("MEGASIZE"), 60},
                       {QStringLiteral("摘要信息"), QStringLiteral("ZHAIYAO"), 200}},
                      StringGrid_FuJian);
    leftLayout->addWidget(StringGrid_FuJian, 1);
    auto *details = new QGridLayout;
    Edit_DaoRuShiJian = Named(new QLineEdit(left), "Edit_DaoRuShiJian");
    Edit_DaoRuShiJian->setReadOnly(true);
    Memo_ZhaiYaoXinXi = Named(new QPlainTextEdit(left), "Memo_ZhaiYaoXinXi");
    // The summary is read-only here; it is changed through the context menu, which checks who
    // imported the picture.
    Memo_ZhaiYaoXinXi->setReadOnly(true);
    Memo_ZhaiYaoXinXi->setMaximumHeight(70);
    details->addWidget(new QLabel(QStringLiteral("导入时间"), left), 0, 0);
    details->addWidget(Edit_DaoRuShiJian, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("摘要信息"), left), 1, 0, Qt::AlignTop);
    details->addWidget(Memo_ZhaiYaoXinXi, 1, 1);
    leftLayout->addLayout(details);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    ImageControl_NeiRong = Named(new TRotatedPicture(right), "ImageControl_NeiRong");
    rightLayout->addWidget(ImageControl_NeiRong, 1);
    auto *dialRow = new QHBoxLayout;
    ArcDial_RotateImage = Named(new QDial(right), "ArcDial_RotateImage");
    // With wrapping on, the dial passes from 359 straight to 0, so 360 is left out as a second
    // name for the same position.
    ArcDial_RotateImage->setRange(0, 359);
    ArcDial_RotateImage->setWrapping(true);
    ArcDial_RotateImage->setNotchesVisible(true);
    ArcDial_RotateImage->setFixedSize(64, 64);
    ArcDial_RotateImage->setToolTip(QStringLiteral("对当前图片旋转不同角度展示"));
    Label_RotateAngle = Named(new QLabel(QStringLiteral("0°"), right), "Label_RotateAngle");
    dialRow->addStretch(1);
    dialRow->addWidget(ArcDial_RotateImage);
    dialRow->addWidget(Label_RotateAngle);
    rightLayout->addLayout(dialRow);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The picture is what the doctor looks at: it takes half the tab.
    right->setMinimumWidth(360);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    // The print frame is never shown within this layout; it is kept as a hidden child for its
    // print routine.
    Frame_PRN_TuPianDaYin1 = Named(new TFrame_PRN_TuPianDaYin(this), "Frame_PRN_TuPianDaYin1");
    Frame_PRN_TuPianDaYin1->hide();

    PopupMenu_FuJian = Named(new QMenu(this), "PopupMenu_FuJian");
    const auto item = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu_FuJian->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MenuItem_ChaKanDaTu = item("MenuItem_ChaKanDaTu", QStringLiteral("查看本条资料大图"));
    MenuItem_LingCunWei = item("MenuItem_LingCunWei", QStringLiteral("本条资料另存为图片文件"));
    PopupMenu_FuJian->addSeparator();
    MenuItem_XiuDingZhaiYao = item("MenuItem_XiuDingZhaiYao", QStringLiteral("修订本条资料摘要信息"));
    MenuItem_ShanChu = item("MenuItem_ShanChu", QStringLiteral("删除本条附件资料"));
    PopupMenu_FuJian->addSeparator();
    MenuItem8 = item("MenuItem8", QStringLiteral("打印本条图片"));

    connect(Button_ShuaXin, &QPushButton::clicked, this, &TFrame_FuJianZiLiao::Button_ShuaXinClick);
    connect(Button_DaoRu, &QPushButton::clicked, this, &TFrame_FuJianZiLiao::Button_DaoRuClick);
    connect(Button_Camera, &QPushButton::clicked, this, &TFrame_FuJianZiLiao::Button_CameraClick);
    connect(Button_FullViewImage, &QPushButton::clicked, this, &TFrame_FuJianZiLiao::Button_FullViewImageClick);
    connect(Button_LingCunWei, &QPushButton::clicked, this, &TFrame_FuJianZiLiao::Button_LingCunWeiClick);
    // The first two menu entries share their handlers with the buttons, so both ways run the same
    // checks.
    connect(MenuItem_ChaKanDaTu, &QAction::triggered, this, &TFrame_FuJianZiLiao::Button_FullViewImageClick);
    connect(MenuItem_LingCunWei, &QAction::triggered, this, &TFrame_FuJianZiLiao::Button_LingCunWeiClick);
    connect(MenuItem_XiuDingZhaiYao, &QAction::triggered, this, &TFrame_FuJianZiLiao::MenuItem_XiuDingZhaiYaoClick);
    connect(MenuItem_ShanChu, &QAction::triggered, this, &TFrame_FuJianZiLiao::MenuItem_ShanChuClick);
    connect(MenuItem8, &QAction::triggered, this, &TFrame_FuJianZiLiao::MenuItem8Click);
    connect(ArcDial_RotateImage, &QDial::valueChanged, this, &TFrame_FuJianZiLiao::ArcDial_RotateImageChange);
    // The position is given in the viewport's coordinates, because the grid is a scroll area;
    // mapping it from the grid itself would shift the menu by the header's size.
    connect(StringGrid_FuJian, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_FuJian->popup(StringGrid_FuJian->viewport()->mapToGlobal(at)); });
    // Moving to another record reloads the picture and details. During a refill the record
    // position may change several times, and without the guard each change could read a picture
    // from the database.
    connect(FDQuery_FuJian, &TMemDataSet::RecNoChanged, this, [this] {
        if (!m_loading)
            BindSourceDB_FuJianSubDataSourceDataChange();
    });
}

// Switches to another person without reading anything. The old list is closed and the preview
// emptied at once, so nothing of the previous person remains visible until the new list is opened.
void TFrame_FuJianZiLiao::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    // Closing may move the record position while m_rows still holds the old person's rows; the
    // flag keeps that from loading a picture.
    m_loading = true;
    FDQuery_FuJian->Close();
    m_loading = false;
    m_rows.clear();
    clearPicture();
}

// Attachments hang on the person's archive number, so an invalid, null or non-positive number
// counts as no person, and the list then stays closed.
bool TFrame_FuJianZiLiao::patientSet() const
{
    return m_CurrentPatientData.aac001.isValid() && !m_CurrentPatientData.aac001.isNull()
        && m_CurrentPatientData.aac001.toLongLong() > 0;
}

// Resetting m_content also disables saving and printing, since both handlers stop when it is
// empty. The dial and its angle are left alone.
void TFrame_FuJianZiLiao::clearPicture()
{
    m_content.reset();
    ImageControl_NeiRong->SetPicture(QImage());
    Edit_DaoRuShiJian->clear();
    Memo_ZhaiYaoXinXi->clear();
}

// Re-reads the whole list and then loads the details once. standOn is the LIUSHUISN to return to;
// without it, or when that record is gone, the first record becomes current.
void TFrame_FuJianZiLiao::refresh(qint64 standOn)
{
    if (!patientSet())
        return;
    // The current row's picture is read once, after the list stands.
    m_loading = true;
    FDQuery_FuJian->Close();
    // The old rows are destroyed here, and with them the targets of pointers from
    // CurrentAttachment(). That is why the handlers copy LIUSHUISN before they change the store.
    m_rows = TArchiveFramesData(*MyDataModule).ReadAttachments(m_CurrentPatientData.aac001.toLongLong());
    QVector<QVector<QVariant>> values;
    values.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const TAttachmentRow &a = m_rows[i];
        // The index is stored before sorting. The dataset may reorder its records afterwards, but
        // each still carries the position of its own row in m_rows.
        values.append({a.DAORUSHIJIAN, a.USERNAME, a.MEGASIZE, a.ZHAIYAO, a.LIUSHUISN, i});
    }
    FDQuery_FuJian->Open();
    FDQuery_FuJian->AppendRecords(values);
    // Newest import first; the higher LIUSHUISN decides between pictures imported at the same
    // time. The order is set before a record is chosen, so that position 0 means the newest.
    FDQuery_FuJian->SetIndexFieldNames(QStringLiteral("DAORUSHIJIAN:D;LIUSHUISN:D"));
    // The search is skipped for a key of 0 or less. An empty list gets position -1, that is, no
    // current record.
    if (standOn <= 0 || !StandOnKey(FDQuery_FuJian, QStringLiteral("LIUSHUISN"), standOn))
        FDQuery_FuJian->SetRecNo(FDQuery_FuJian->RecordCount() > 0 ? 0 : -1);
    m_loading = false;
    // The signals were ignored during the refill, so the details are brought up to date by this
    // one explicit call, which also clears them when the list is empty.
    BindSourceDB_FuJianSubDataSourceDataChange();
}

// Opens the list on first need. Once the dataset is active a further call does nothing, so it can
// be called whenever the list might be wanted.
void TFrame_FuJianZiLiao::DaKaiFuJianLieBiao()
{
    if (patientSet() && !FDQuery_FuJian->Active())
        refresh();
}

const TAttachmentRow *TFrame_FuJianZiLiao::CurrentAttachment() const
{
    return CurrentRow(FDQuery_FuJian, m_rows);
}

void TFrame_FuJianZiLiao::BindSourceDB_FuJianSubDataSourceDataChange()
{
    // The picture goes first, so that a stale picture never stands beside
    // another row.
    clearPicture();
    const TAttachmentRow *row = CurrentAttachment();
    if (!row)
        return;
    Edit_DaoRuShiJian->setText(importTimeText(row->DAORUSHIJIAN));
    Memo_ZhaiYaoXinXi->setPlainText(row->ZHAIYAO);
    QBuffer stored;
    // When the content cannot be read, the time and summary stay visible but m_content stays
    // unset, so viewing, saving and printing do nothing for this row.
    if (!MyDataModule->ReadAttachmentContent(row->LIUSHUISN, stored))
        return;
    // The bytes are kept even if they do not decode below. Saving to a file then still works,
    // while the full view needs a decoded picture.
    m_content = stored.data();
    QImage picture;
    if (picture.loadFromData(*m_content))
        ImageControl_NeiRong->SetPicture(picture);
}

void TFrame_FuJianZiLiao::Button_ShuaXinClick()
{
    refresh();
}

// A cancelled prompt gives an empty optional and stops the caller; a summary left blank is a valid
// answer and gives an empty text.
std::optional<QString> TFrame_FuJianZiLiao::askSummary(const QString &initial)
{
    const std::optional<QString> typed = AskBoundedText(_ucsvFuJianZiLiao_LoadZhaiYao, initial, kSummaryMax);
    if (!typed)
        return std::nullopt;
    return typed->trimmed();
}

// The common end of file import and camera capture. The picture is stored under the person's
// number as not linked to anything else.
void TFrame_FuJianZiLiao::store(const QByteArray &bytes, const QString &sourceName, const QString &summary)
{
    QBuffer stream;
    stream.setData(bytes);
    // The data module gets a device, not the bytes, so the buffer is opened for reading first.
    stream.open(QIODevice::ReadOnly);
    const qint64 key = MyDataModule->FuJianTuPian_ZengJia(m_pUSD, m_CurrentPatientData.aac001.toLongLong(), &stream,
                                                          _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian,
                                                          sourceName, summary);
    // A key of 0 or less means that nothing was added. The list is re-read all the same, and with
    // such a key it stands on the first record instead of the new one.
    if (key <= 0)
        ShowOperationFailed();
    refresh(key);
}

void TFrame_FuJianZiLiao::Button_DaoRuClick()
{
    // The list may not have been opened yet. If it is still closed after this call there is no
    // valid person, and the import ends before the right is checked or a file asked for.
    DaKaiFuJianLieBiao();
    if (!FDQuery_FuJian->Active())
        return;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::FuJianZiLiaoCaiJi))
        return;
    const QString caption = QStringLiteral("选择要导入的图片文件");
    const QString path = openFileResponder()
        ? openFileResponder()(caption)
        : QFileDialog::getOpenFileName(this, caption, picturesFolder(),
                                       QStringLiteral("JPEG或PNG图像 (*.JPG *.JPEG *.PNG *.jpg *.jpeg *.png)"));
    if (path.isEmpty())
        return;
    // A file above the store's limit is refused before it is read; the type
    // comes from the file's first bytes and the picture must load. The
    // bytes read are the ones stored, unchanged.
    const TPictureImport file = ReadJpegOrPngFile(path, kAttachmentMaxBytes);
    if (!file.ok()) {
        TjzqFunPack::MessageBox_Error(file.error);
        return;
    }
    const std::optional<QString> summary = askSummary(QString());
    if (!summary)
        return;
    // Just the file name is recorded, without its folder; it is proposed again when the picture is
    // saved to a file.
    store(file.bytes, QFileInfo(path).fileName(), *summary);
}

void TFrame_FuJianZiLiao::Button_CameraClick()
{
    DaKaiFuJianLieBiao();
    if (!FDQuery_FuJian->Active())
        return;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::FuJianZiLiaoCaiJi))
        return;
    // Declared outside the block because the camera window writes into it through the pointer and
    // is destroyed before the picture is used.
    QImage shot;
    {
        // The inner scope closes and destroys the camera window before the summary is asked for,
        // so it does not stay open behind that prompt.
        TShiPinCaiJiFrm camera(this, &shot);
        if (camera.exec() != mrOk || shot.isNull())
            return;
    }
    const std::optional<QString> summary = askSummary(QString());
    if (!summary)
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Unlike an imported file, a shot has no original bytes: it is encoded once as JPEG at Qt's
    // default quality, and that result is what gets stored.
    shot.save(&buffer, "JPEG");
    buffer.close();
    // The name is a fixed prefix with the server's time to the minute. A shot taken at 09:05 ends
    // in _09_05.JPG, and two within the same minute get the same name; records are told apart by
    // their key, not by name.
    const QString name = _ucsvFuJianZiLiao_SheXiangTouZhuaPai_WenJianMingQianZhui
        + MyDataModule->DBExecProc_GetDBServerDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm"))
        + QStringLiteral(".JPG");
    store(jpeg, name, *summary);
}

void TFrame_FuJianZiLiao::Button_FullViewImageClick()
{
    const TAttachmentRow *row = CurrentAttachment();
    // A row whose bytes were missing or did not decode has no preview, so there is nothing to
    // enlarge.
    if (!row || ImageControl_NeiRong->Picture().isNull())
        return;
    // The viewer receives the address of this local copy, which lives until the handler returns.
    // The image data is shared, so the copy costs little.
    const QImage picture = ImageControl_NeiRong->Picture();
    TPickerLaunchers::ShowTuPianChaKanFrm(m_pUSD, &picture, row->ZHAIYAO.trimmed(), -1);
}

void TFrame_FuJianZiLiao::Button_LingCunWeiClick()
{
    const TAttachmentRow *row = CurrentAttachment();
    // Saving needs the stored bytes, not a decoded picture; they are written as they are, without
    // encoding them again.
    if (!row || !m_content)
        return;
    TSaveFileRequest request;
    request.title = QStringLiteral("输入要另存的图片文件名");
    request.filter = kPictureFilter;
    request.initialFolder = picturesFolder();
    request.initialName = row->YUANSHIWENJIANMING;
    QString path = TjzqFunPack::AskSaveFileName(request);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets that of the original file in capitals: with scan.png
    // as the original, copy becomes copy.PNG. If the original has none either, the name stays as
    // typed. The format is not converted to suit a chosen extension.
    if (QFileInfo(path).suffix().isEmpty()) {
        const QString suffix = QFileInfo(row->YUANSHIWENJIANMING).suffix().toUpper();
        if (!suffix.isEmpty())
            path += QLatin1Char('.') + suffix;
    }
    // Written whole or not at all: a failed write leaves no half file.
    QSaveFile file(path);
    // The order of the tests matters: commit() is reached after every byte has been written, and
    // it is what puts the new file in place. On an earlier failure the QSaveFile discards its
    // temporary file and an existing target keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(*m_content) != m_content->size() || !file.commit()) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFuJianZiLiao_SaveAsError, {file.errorString()}));
        return;
    }
}

void TFrame_FuJianZiLiao::MenuItem_XiuDingZhaiYaoClick()
{
    const TAttachmentRow *row = CurrentAttachment();
    if (!row)
        return;
    // The summary may be revised by the operator who imported the picture and by nobody else. This
    // depends on the user number, not on a right, and the message names the importer. Without a
    // user the request is refused too.
    if (!m_pUSD || row->USERSN != m_pUSD->UserSN) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFuJianZiLiao_ModifyZhaiYao_CuoWu, {row->USERNAME.trimmed()}));
        return;
    }
    // Copied because row points into m_rows, which the refresh below replaces.
    const qint64 key = row->LIUSHUISN;
    const std::optional<QString> summary = askSummary(row->ZHAIYAO.trimmed());
    if (!summary)
        return;
    // The list is re-read after a failure as well, so it shows what is really stored, and the same
    // record becomes current again.
    if (!MyDataModule->FuJianTuPian_XiuGai(m_pUSD, key, *summary))
        ShowOperationFailed();
    refresh(key);
}

void TFrame_FuJianZiLiao::MenuItem_ShanChuClick()
{
    const TAttachmentRow *row = CurrentAttachment();
    if (!row)
        return;
    // Deleting one's own picture and deleting someone else's are separate rights. Without a user
    // the picture counts as someone else's.
    const bool own = m_pUSD && row->USERSN == m_pUSD->UserSN;
    const int right = own ? _TQuanXian_Rec::FuJianZiLiaoShanChuBenRen : _TQuanXian_Rec::FuJianZiLiaoShanChuTaRen;
    if (RefusedWithoutRight(m_pUSD, right))
        return;
    const qint64 key = row->LIUSHUISN;
    bool yes = false;
    // The question names the summary and import time so the operator can recognise the picture.
    // The answer reaches the local through the callback, and a result other than mrYes deletes
    // nothing.
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvFuJianZiLiao_DeleteConfirm, {row->ZHAIYAO.trimmed(), importTimeText(row->DAORUSHIJIAN)}),
        [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (!MyDataModule->FuJianTuPian_ShanChu(m_pUSD, key))
        ShowOperationFailed();
    // The deleted key can no longer be found, so the list returns to the first record.
    refresh();
}

void TFrame_FuJianZiLiao::MenuItem8Click()
{
    const TAttachmentRow *row = CurrentAttachment();
    if (!row || !m_content)
        return;
    // The stored picture, never the turned preview.
    QImage picture;
    // Decoded afresh from the stored bytes; content that is not a readable picture is not printed.
    if (!picture.loadFromData(*m_content))
        return;
    Frame_PRN_TuPianDaYin1->DaYinTuPian(m_pUSD, row->ZHAIYAO.trimmed(), importTimeText(row->DAORUSHIJIAN), &picture);
}

// The angle belongs to the control, not to the picture. Moving to another row leaves the dial
// where it is, so the next picture appears turned by the same angle. The stored bytes are not
// touched.
void TFrame_FuJianZiLiao::ArcDial_RotateImageChange()
{
    ImageControl_NeiRong->SetRotationAngle(ArcDial_RotateImage->value());
    Label_RotateAngle->setText(QStringLiteral("%1°").arg(ArcDial_RotateImage->value()));
}
