#pragma once
// The attachments tab of the visit window: the pictures kept for the
// patient (scanned reports, photos of findings), stored whole in the
// database. Importing a JPEG or PNG file or a camera shot with a summary,
// viewing one large and turning its preview, saving it back to a file,
// printing it, changing the summary of one's own pictures, and deleting
// pictures (own and others' under two rights). The list never carries a
// picture: only the current row's picture is read.

#include "UArchiveFramesData.h"
#include "UGloDefinition.h"

#include <QByteArray>
#include <QImage>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QDial;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TFrame_PRN_TuPianDaYin;
class TLinkGridToDataSource;
class TMemDataSet;

// The preview: the picture fitted into the control and turned by an angle;
// the picture itself is never changed.
class TRotatedPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TRotatedPicture(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }
    void SetRotationAngle(double degrees);
    double RotationAngle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    double m_angle = 0;
};

class TFrame_FuJianZiLiao : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_FuJianZiLiao(QWidget *parent = nullptr);

    // Keeps the session and a copy of the patient; clears the picture and
    // closes the list.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);

    // The open dialog of the import, or a test's answer (empty: cancelled).
    using TOpenFileResponder = std::function<QString(const QString &caption)>;
    static void SetOpenFileResponder(TOpenFileResponder responder);

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QPushButton *Button_ShuaXin = nullptr;
    QPushButton *Button_DaoRu = nullptr;
    QPushButton *Button_Camera = nullptr;
    QPushButton *Button_FullViewImage = nullptr;
    QPushButton *Button_LingCunWei = nullptr;
    QTableView *StringGrid_FuJian = nullptr;
    TMemDataSet *FDQuery_FuJian = nullptr;
    QLineEdit *Edit_DaoRuShiJian = nullptr;
    QPlainTextEdit *Memo_ZhaiYaoXinXi = nullptr;
    TRotatedPicture *ImageControl_NeiRong = nullptr;
    QDial *ArcDial_RotateImage = nullptr;
    QLabel *Label_RotateAngle = nullptr;
    QMenu *PopupMenu_FuJian = nullptr;
    QAction *MenuItem_ChaKanDaTu = nullptr;
    QAction *MenuItem_LingCunWei = nullptr;
    QAction *MenuItem_XiuDingZhaiYao = nullptr;
    QAction *MenuItem_ShanChu = nullptr;
    QAction *MenuItem8 = nullptr;
    TFrame_PRN_TuPianDaYin *Frame_PRN_TuPianDaYin1 = nullptr;

    // The attachment of the current row (none while the list is empty or closed).
    const TAttachmentRow *CurrentAttachment() const;
    // The stored bytes of the current row's picture, once read.
    const std::optional<QByteArray> &Content() const { return m_content; }

public slots:
    void Button_ShuaXinClick();
    void Button_DaoRuClick();
    void Button_CameraClick();
    void Button_FullViewImageClick();
    void Button_LingCunWeiClick();
    void MenuItem_XiuDingZhaiYaoClick();
    void MenuItem_ShanChuClick();
    void MenuItem8Click();
    void ArcDial_RotateImageChange();
    void BindSourceDB_FuJianSubDataSourceDataChange();

private:
    bool patientSet() const;
    // Opens the list when a patient is attached and it is not open yet.
    void DaKaiFuJianLieBiao();
    // Reads the list again and stands on the attachment, or on the first row.
    void refresh(qint64 standOn = -1);
    void clearPicture();
    std::optional<QString> askSummary(const QString &initial);
    // Stores the bytes under the summary and shows the new row; a failed
    // store is reported.
    void store(const QByteArray &bytes, const QString &sourceName, const QString &summary);

    QVector<TAttachmentRow> m_rows;
    TLinkGridToDataSource *m_link = nullptr;
    std::optional<QByteArray> m_content;
    bool m_loading = false;
};
