#pragma once
// The patient card: the editor of a patient archive's master data, its photo
// and its membership. The visit window carries the visit kind (the patient
// on display, an unsaved-changes mark, photos stored at once); the
// registration desk the desk kind (a full card for a new person, the photo
// stored with the save). Controls are named by their column, the desk's with
// "2_" after the control kind (Edit_AAC003 / Edit_2_AAC003).

#include "UGloDefinition.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

enum class TPatientCardKind { Visit, Desk };

class TPatientCard : public QWidget
{
    Q_OBJECT
public:
    TPatientCard(TPatientCardKind kind, QWidget *parent = nullptr);

    TPatientCardKind Kind() const { return m_kind; }
    void SetSession(TmyUserSecurityData *usd) { m_pUSD = usd; }
    // The visit window's "新人就诊": it glows when a name is typed with no
    // patient on display.
    void SetNewPatientButton(QWidget *button) { m_newPatientButton = button; }

    // --- filling and reading ------------------------------------------------
    // Shows the archive (the visit kind keeps it as the patient on display):
    // every field, the age, the member types, the stored photo; clears the
    // unsaved mark.
    void ShowPatient(const TPatientData &pd);
    // Empties every input and the photo (the desk after a save).
    void ClearCard();
    // The patient on display (visit kind); none after ClearCard.
    qint64 PatientOnDisplay() const { return m_aac001; }
    void SetPatientOnDisplay(qint64 aac001) { m_aac001 = aac001; }

    // Writes the card into pd: the visit kind into the archive it read (the
    // fields it does not show keep the values read), the desk kind into an
    // emptied record. A birth date that was typed but is no date is refused
    // with a balloon at its box and nothing is written (False); nothing typed
    // keeps the stored date, and only a new archive takes the current time.
    bool CardToPatientData(TPatientData &pd, bool newArchive);

    // --- member type --------------------------------------------------------
    // Fills the choice for the patient (-1: none) and keeps the type current
    // now as the choice's own tag text.
    void TianChongHuiYuanLeiXing(qint64 aac001);
    QString MemberTypeBefore() const;
    QString MemberTypeChosen() const;
    // Opens, closes or changes the membership as the choice changed; False
    // when that write failed (the reason is TMyDataModule::LastFailure()).
    bool ApplyMemberTypeOnSave(qint64 aac001);

    // --- unsaved mark (visit kind) ----------------------------------------
    void SheZhiWeiCunPanBiaoJi(bool unsaved);
    bool UnsavedMark() const { return m_unsaved; }
    // $FF0000FF while marked, $FF000000 otherwise.
    QRgb ShadowColor() const;

    // --- photo ----------------------------------------------------------------
    const QImage &Photo() const { return m_photo; }
    // The desk's photo-changed flag (the photo control's Tag): 1 after a
    // photo was taken, imported or deleted, 0 after loading or clearing.
    int PhotoChangedFlag() const;
    // The desk's save: stores the photo when it changed (none clears it).
    void StoreChangedPhoto(qint64 aac001);
    // Imports a picture file (what the menu item does after its file dialog).
    bool ImportPictureFile(const QString &path);
    // Takes a picture (what the camera hands back).
    void TakePicture(const QImage &picture);
    void DeletePhoto();

    // The open dialog of the picture import, or a test's answer.
    using TPictureFileResponder = std::function<QString(const QString &caption)>;
    static void SetPictureFileResponder(TPictureFileResponder responder);

    // --- controls ---------------------------------------------------------------
    QLineEdit *Edit_AAC003 = nullptr;
    QComboBox *ComboBox_XB = nullptr;
    QLineEdit *Edit_AAC002 = nullptr;
    QPushButton *Button_JiaoYan = nullptr; // visit kind only
    QLineEdit *Edit_CSRQ = nullptr;
    QAction *DropDownEditButton_CSRQ = nullptr;
    QLineEdit *Edit_NianLing = nullptr;
    QLineEdit *Edit_LXDZ_TXDZ = nullptr;
    QLineEdit *Edit_LXDZ_HJDZ = nullptr; // desk only
    QLineEdit *Edit_LXDH = nullptr;
    QLineEdit *Edit_JSM = nullptr;
    QLineEdit *Edit_BM1 = nullptr;
    QLineEdit *Edit_BM2 = nullptr;
    QLineEdit *Edit_CARD_SBK = nullptr;
    QLineEdit *Edit_CARD_HYK = nullptr;
    QLineEdit *Edit_CARD_QT = nullptr; // desk only
    QComboBox *ComboEdit_PROFESSIONAL = nullptr; // visit only
    QLineEdit *Edit_WORKPLACE = nullptr;
    QLineEdit *Edit_CONTACTPERSON = nullptr;
    QComboBox *ComboEdit_CONTACTPERSONRELATION = nullptr;
    QComboBox *ComboEdit_ALLERGYDRUG = nullptr;
    QComboBox *ComboEdit_PASTILLNESS = nullptr;
    QComboBox *ComboEdit_MINZU = nullptr;
    QLineEdit *Edit_TIZHONG = nullptr;
    QLineEdit *Edit_SHENGAO = nullptr;
    QComboBox *ComboBox_ABOXUEXING = nullptr; // desk only
    QComboBox *ComboBox_RHXUEXING = nullptr;  // desk only
    QComboBox *ComboBox_HuiYuanLeiXing = nullptr;
    QLabel *Image_TouXiang = nullptr;
    QMenu *PopupMenu_TouXiang = nullptr;
    QMenu *PopupMenu_ChuShengRiQi = nullptr;
    QMenu *MenuItem_ShengXiao = nullptr;
    QMenu *PopupMenu_DiZhi = nullptr;

public slots:
    void NameTyping();
    void IDTyping();
    void Button_JiaoYanClick();
    void BirthDateChanged();
    void ShowBirthDateMenu();
    void MenuItem_NongLiClick();
    // A zodiac year chosen in the birth-date menu.
    void ZodiacYearChosen(int year);
    void ShowAddressPresets(QLineEdit *address);
    void MenuItem_ChaKanDaTuClick();
    void MenuItem_SheXiangTouClick();
    void MenuItem_DaoRuTuPianClick();
    void MenuItem_ShanChuTouXiangClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString name(const char *kind, const char *column) const;
    void fillZodiacMenu();
    void setPhoto(const QImage &picture, bool changed);
    void storePhotoNow();
    void refuse(QWidget *control, const QString &message, double seconds);
    QString patientName() const;

    TPatientCardKind m_kind;
    TmyUserSecurityData *m_pUSD = nullptr;
    QWidget *m_newPatientButton = nullptr;
    qint64 m_aac001 = -1;
    bool m_unsaved = false;
    QImage m_photo;
    QString m_loadedName;
};
