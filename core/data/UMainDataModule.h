#pragma once
// The clinic data module: the one Firebird connection of the program and
// the facade of the clinic-data operations every window calls. This header
// declares records and operations only; the statements, queries and
// transactions behind them are the data layer's own (core/data/kit, see
// core/data/README.md).

#include "UGloDefinition.h"
#include "UMainDataModule_Admin.h"
#include "UMainDataModule_Catalogue.h"
#include "UMainDataModule_Charges.h"
#include "UMainDataModule_Dashboard.h"
#include "UMainDataModule_Family.h"
#include "UMainDataModule_Membership.h"
#include "UMainDataModule_OrderSheet.h"
#include "UMainDataModule_Orders.h"
#include "UMainDataModule_Patient.h"
#include "UMainDataModule_Pickers.h"
#include "UMainDataModule_Prepayment.h"
#include "UMainDataModule_Presets.h"
#include "UMainDataModule_Print.h"
#include "UMainDataModule_PrintDocuments.h"
#include "UMainDataModule_PrintStore.h"
#include "UMainDataModule_Records.h"
#include "UMainDataModule_Registers.h"
#include "UMainDataModule_Registration.h"
#include "UMainDataModule_Session.h"
#include "UMainDataModule_Staff.h"
#include "UMainDataModule_Stock.h"
#include "UMainDataModule_TV.h"
#include "UMoney.h"
#include "UDataFailure.h"
#include "UPardexaError.h"
#include "UPinYinData.h"
#include "UReadScope.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSqlDatabase;
class TAttachAhead;
class TIniCfgDataModule;
class TSqlKit;

// The connection parameters by the names the Firebird driver knows them.
using TConnectionParams = std::map<QString, QString>;

// One named Firebird connection with a before-connect hook, opened on demand.
// The program already runs in this program folder: refused before anything of
// the running instance's lock folder is touched. Its text is the whole message.
class ESecondInstance : public EPardexaError
{
public:
    using EPardexaError::EPardexaError;
};

class TFDConnection
{
public:
    explicit TFDConnection(const QString &connectionName);
    ~TFDConnection();
    TFDConnection(const TFDConnection &) = delete;
    TFDConnection &operator=(const TFDConnection &) = delete;

    // Runs the before-connect hook, then connects. Any error of either raises
    // EPardexaError with the driver's or the hook's message.
    void Open();
    // Starts connecting ahead while the caller goes on: runs the
    // before-connect hook now and makes a first attachment on a worker
    // thread (see UAttachAhead.h). The next Open() does not run the hook
    // again and lets that attachment go once it has connected. A failure
    // here is left for Open() to meet again and report.
    void OpenAhead();
    void Close();
    bool Connected() const;

    const QString &ConnectionName() const { return m_name; }

    TConnectionParams Params;
    std::function<void()> OnBeforeConnect;

    // The text the Firebird client receives as the database: "host/port:path"
    // for a server, the path alone for an embedded file.
    static QString DatabaseText(const TConnectionParams &params);

private:
    // Only the data layer reaches the connection itself (USqlKit.h).
    friend QSqlDatabase ConnectionDatabase(const TFDConnection &connection);
    QSqlDatabase Database() const;
    QString param(const char *key) const;
    void releaseAhead();

    QString m_name;
    bool m_setUpAhead = false;
    std::unique_ptr<TAttachAhead> m_ahead;
};

class TMyDataModule
{
public:
    explicit TMyDataModule(TIniCfgDataModule *settings = nullptr,
                           const QString &connectionName = QStringLiteral("FDConnection_MainFireBird"));
    ~TMyDataModule();
    TMyDataModule(const TMyDataModule &) = delete;
    TMyDataModule &operator=(const TMyDataModule &) = delete;

    void DataModuleCreate();
    void DataModuleDestroy();

    // --- connection --------------------------------------------------------
    TFDConnection FDConnection_MainFireBird;
    void FDConnection_MainFireBirdBeforeConnect();
    // The embedded edition starts its engine and opens the database on a
    // worker thread while the program builds its windows; the next Open()
    // finds them ready. The network edition has no engine of its own to
    // start: nothing is done ahead there.
    void OpenConnectionAhead();
    // Copies the embedded client's missing shared libraries from the
    // program's "ov_dependence" folder into the system library folder.
    bool FuZhiFBYiLaiKu(const QString &programFolder);
    bool FuZhiFBYiLaiKu(const QString &programFolder, const QString &targetFolder);
    // The system library folder the libraries are copied to (test seam).
    void SetSystemLibraryFolder(const QString &folder) { m_SystemLibraryFolder = folder; }
    // The edition is fixed by the build; tests of the other edition's
    // connection switch it here.
    void SetNetworkEditionForTests(bool network) { m_NetVersion = network; }
    bool NetworkEdition() const { return m_NetVersion; }
    // The loader's message when the embedded client library in the program
    // folder could not be loaded at the last connect (empty when it could):
    // the caller shows it, the connect goes on with the driver's client.
    const QString &ClientLibraryLoaderError() const { return m_ClientLibraryLoaderError; }

    // --- server clock and failures -------------------------------------
    // The database server's clock (the time every stored stamp is taken from).
    QDateTime DBExecProc_GetDBServerDateTime();
    // Why the last write operation of this thread failed: its name, its keys
    // and a reason (a refusal in the clinic's words, or the database's own
    // text). Cleared when a write operation starts and when one succeeds, so
    // it is read right after an operation answered False, -1 or 0.
    static TDataFailure LastFailure();
    // The same, cleared as it is taken: what a window shows once.
    static TDataFailure TakeLastFailure();

    // The write nesting of the connection (0: none active).
    int TransactionDepth() const;
    // Whether a transaction is open on the connection: a write's or a read's.
    bool InTransaction() const;

    // The pinyin dictionary (character -> initials), filled on demand.
    PinYinData m_HanZiPinYinDictionary;
    // --- pinyin dictionary lookup -----------------------------
    // Every character the dictionary knows replaced by its pinyin, the others
    // copied; empty for a text that is empty after trimming. The first lookup
    // loads G_AC04_A4 (database errors reach the caller).
    QString GetHanZiPinYin_ByDBLookup(const QString &hanzi);
    // Lends TjzqFunPack the dictionary and the server clock.
    void InstallHelperServices();
    void RemoveHelperServices();

    // --- departments, operators and passwords -----------------------------
    // New department; the name and kind are stored as given, the slip prefix
    // trimmed (NULL when empty). The new DEPTSN, or -1.
    qint64 KeShiBuMen_ZengJia(TmyUserSecurityData *usd, const QString &mc, const QString &fenlei,
                              bool shifoujinyong, const QString &guahaodanqianzhui);
    // Changes the given values only (texts trimmed); an unknown department is
    // not an error.
    bool KeShiBuMen_XiuGai(TmyUserSecurityData *usd, int deptsn, const std::optional<QString> &mc,
                           const std::optional<QString> &fenlei, const std::optional<bool> &shifoujinyong,
                           const std::optional<QString> &guahaodanqianzhui);
    // New operator from the given values: name and department are required,
    // an absent flag is off, other absent values are stored as NULL; the
    // password is stored in its hashed form. The new USERSN, or -1.
    qint64 CaoZuoYuan_ZengJia(TmyUserSecurityData *usd, const TOperatorValues &values);
    // Changes the given values of an existing operator; False when it does
    // not exist.
    bool CaoZuoYuan_XiuGai(TmyUserSecurityData *usd, int usersn, const TOperatorValues &values);
    // Loads the operator into the session; False (session untouched) when
    // there is no such operator. Database errors raise.
    bool CaoZuoYuan_TiQuXinXi(int usersn, TmyUserSecurityData *usd);
    // The stored form of a new password: "$pb$" + salt + "$" + key.
    static QString CaoZuoYuan_ShengChengMiMa(const QString &mima);
    // The same with a given 12-byte salt (known-answer tests and tools).
    static QString PasswordHashWithSalt(const QString &mima, const QByteArray &salt);
    // Compares a typed password with a stored value (NULL: an invalid or null
    // QVariant). Never fails.
    static TPasswordCheck CaoZuoYuan_YanZhengMiMa(const QString &mima, const QVariant &stored);

    // --- rights catalogue and operator grants -------------------------------
    // Replaces the catalogue table by the program's catalogue. The old
    // catalogue stays on failure; the answer says whether it was replaced.
    bool UpdateSystemRights();
    // Gives every operator one grant row per catalogued right (new rows
    // refused). Failures raise EPardexaError.
    void DBExecProc_UpdateUserRights();

    // --- system rule parameters ---------------------------------------------
    // Reads (bRead) or writes the whole rule record: the clinic-wide row of
    // G_AC01 and the workstation's own settings. Errors raise.
    void DuXieGuiZeCanShuPeiZhi(bool bRead, _TXiTongGuiZeCanShuRecord &_rec);

    // --- login: operator list, password, rights, data version, system information (UMainDataModule_Session.cpp) ---
    // The operators who may log in (not locked, with the operator role), as
    // the database returns them.
    QVector<TLoginOperatorRow> ReadLoginOperators();
    // The stored password of an operator who may log in (possibly NULL);
    // nothing when there is no such operator.
    std::optional<QVariant> ReadLoginPassword(int usersn);
    // The operator's grants with the catalogue's names (empty name when the
    // catalogue lacks the right).
    QVector<_TQuanXianRecord> ReadOperatorRights(int usersn);
    // The database's data-model version (the first version row).
    TDataVersion ReadDataVersion();
    // Whether rights control is on in the clinic's rule row.
    bool ReadRightsControlEnabled();
    // The Firebird engine's version, and the database file's name.
    QString ReadEngineVersion();
    QString ReadDatabaseFileName();
    // Fills the session of an operator who has logged in: his record, his
    // rights with their names, the rule parameters, and the pinyin dictionary
    // loaded, all read in one transaction. False (session untouched) when
    // there is no such operator. Database errors raise.
    bool FillLoginSession(int usersn, TmyUserSecurityData *usd);

    // --- administration windows: staff list, choices, grants, departments, QR pictures, reference library (UMainDataModule_Admin.cpp) ---
    // Every operator, with his department's name and his registration fee
    // item, by USERSN.
    QVector<TStaffRow> ReadStaffList();
    // The departments an operator may belong to: the unlocked ones by kind.
    QVector<TChoiceItem> ReadUnlockedDepartments();
    // The registration fee items in use, shown as "(price) name".
    QVector<TChoiceItem> ReadRegistrationFeeItems();
    // One operator's grants with the rights' labels, in display order.
    QVector<TGrantRow> ReadOperatorGrants(int usersn);
    // Grants or withdraws one right of one operator; False (nothing stored)
    // when the operator has no grant row for it.
    bool SetOperatorGrant(int usersn, int quanxiansn, bool granted);
    // Every department: enabled ones first, then by kind and number.
    QVector<TDepartmentRow> ReadDepartmentList();
    // How many departments other than exceptDeptsn bear the name; blanks
    // around either name do not make a name different.
    int CountDepartmentsNamed(const QString &name, int exceptDeptsn);
    // The clinic's four QR pictures as stored.
    TRulePictures ReadRulePictures();
    // Stores a picture's bytes unchanged; a null array stores NULL.
    bool StoreRulePicture(TRulePicture which, const QByteArray &bytes);
    // The first 200 entries of a reference library in table order.
    TReferenceRows ReadReferenceEntries(TReferenceTable table);
    // Up to 300 entries whose name, search code or main text contains the
    // text (as typed, letter case counts), in the library's order; an empty
    // text lists the first 300.
    TReferenceRows SearchReferenceEntries(TReferenceTable table, const QString &text);
    // Every member type by its number, with how many patients whose file is
    // not sealed hold a membership of it.
    QVector<TMemberTypeRow> ReadMemberTypes();

    // --- TV display store ---------------------------------------------------
    // The operations without a key answer whether they stored anything.
    bool TVZhanShiPingGuiZe_BaoCun(TmyUserSecurityData *usd, const QString &xianshifangshi,
                                   const QString &jiaohao_1, const QString &jiaohao_2,
                                   const QString &jiaohao_xm, int jiaohao_zihao, quint32 jiaohao_yanse,
                                   quint32 jiaohao_zuijinshuliang, bool jiaohaobiao_xingming,
                                   bool jiaohaobiao_yishengkeshi, bool jiaohaobiao_zhenduanshi,
                                   bool jiaohaobiao_touxiang, bool jiaohaobiao_disejiaoti, int wenzi_zihao,
                                   quint32 wenzi_yanse1, quint32 wenzi_yanse2, int zuokongbai, int youkongbai);
    qint64 TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(TmyUserSecurityData *usd, QIODevice *ms);
    bool TVZhanShiPingGuiZe_ShanChuZhanShiTuPian(TmyUserSecurityData *usd, qint64 mingxijilusn);
    qint64 TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(TmyUserSecurityData *usd, const QString &str);
    bool TVZhanShiPingGuiZe_ShanChuZhanShiWenZi(TmyUserSecurityData *usd, qint64 mingxijilusn);
    // Stores the zlib-compressed package and its SHA-256; no stream or an
    // empty one clears both.
    bool TVZhanShiPingGuiZe_ShangChuanTVAPPShengJiBao(TmyUserSecurityData *usd, QIODevice *ms);
    bool TVAPP_PADAPP_BiaoZhiGengXin(TmyUserSecurityData *usd);

    // --- patient archive (PatientData, UPatientData.cpp) ---
    // A new archive (name and sex required) with its empty portrait row: the
    // new AAC001, or -1.
    qint64 RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd);
    // Changes the given fields; a database error reaches the caller. False
    // when no archive has the number.
    bool RenYuan_XiuGaiDangAn(TPatientData &pd, TmyUserSecurityData *pusd);
    // Every field of the archive (an empty record for an unknown number).
    TPatientData RenYuan_DuQuDangAn(qint64 aac001, TmyUserSecurityData *pusd);
    bool RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd);
    bool RenYuan_TouXiangXiuGai(TmyUserSecurityData *usd, qint64 aac001, QIODevice *ts);
    bool RenYuan_TouXiangDuQu(TmyUserSecurityData *usd, qint64 aac001, QBuffer &ms);
    // The patients seen most recently (unsealed archives only), newest first,
    // at most 25.
    QVector<TRecentPatientRow> ReadRecentPatients();

    // --- export layouts, work notes, print templates -------------------------
    // Saves a layout, replacing the operator's layout of the same name for the
    // same grid: the layout number, or -1 (an empty list or name stores nothing).
    qint64 BiaoGeDaoChuGeShi_BaoCun(TmyUserSecurityData *usd, const QString &geshimingcheng,
                                    const QString &rongqileixingmingcheng, const QString &biaogemingcheng,
                                    const QVector<_BiaoGeDaoChuGeShiRec> &liebiao);
    bool BiaoGeDaoChuGeShi_ShanChu(TmyUserSecurityData *usd, qint64 danjuhao);
    qint64 GeRenBiJi_ZengJia(TmyUserSecurityData *usd, const QString &zhaiyao, const QString &neirong);
    // False also when the note no longer exists (nothing was saved).
    bool GeRenBiJi_XiuGai(TmyUserSecurityData *usd, qint64 liushuisn, const QString &zhaiyao, const QString &neirong);
    bool GeRenBiJi_ShanChu(TmyUserSecurityData *usd, qint64 liushuisn);
    // The operator's notes, newest first.
    QVector<TWorkNoteRow> ReadWorkNotes(qint64 usersn);
    // Stores a template; content that is not a valid template is refused
    // (-1, nothing stored). Setting it preferred clears the kind's other one.
    qint64 DaYinMuBan_ZengJia(TmyUserSecurityData *usd, const QString &mingcheng, const QString &fenlei,
                              const QString &dayinji, QIODevice *neirong, bool shifoushouxuan, bool shifouneizhi);
    bool DaYinMuBan_XiuGai(TmyUserSecurityData *usd, qint64 liushuisn, const QString &mingcheng, const QString &fenlei,
                           const QString &dayinji, bool shifoushouxuan, bool shifouneizhi);
    // Built-in templates are deleted only with shanchuneizhi.
    bool DaYinMuBan_ShanChu(TmyUserSecurityData *usd, qint64 liushuisn, bool shanchuneizhi);
    // The templates of a category by name (without their content).
    QVector<TPrintTemplateRow> ReadPrintTemplates(const QString &fenlei);
    // A template's stored bytes; no value when there is no such template.
    std::optional<QByteArray> ReadPrintTemplateContent(qint64 liushuisn);
    // The category's preferred template when it has exactly one.
    std::optional<TPreferredPrintTemplate> ReadPreferredPrintTemplate(const QString &fenlei);
    // The operator's saved layouts of one grid of one window class, and the
    // columns of one layout in their saved order.
    QVector<TExportFormatRow> ReadExportFormats(const QString &rongqileixingming, const QString &biaogemingcheng,
                                                qint64 usersn);
    QVector<TExportFormatColumnRow> ReadExportFormatColumns(qint64 danjuhao);

    // --- print frames: orders (OrderData, UOrderData.cpp) and charge documents (ChargeDocumentData) as printed ---
    // (operations of this subject follow this line)
    // Each answers no value (or no rows) for a document that is not on file;
    // database errors raise.
    std::optional<TPrintOrderHeader> ReadPrintOrderHeader(qint64 yizhujilusn);
    // The order's lines by kind, group and place in the group.
    QVector<TPrescriptionLine> ReadPrescriptionLines(qint64 yizhujilusn);
    // Quantity x price of the order's lines the patient does not bring himself.
    TPrintSubtotals ReadPrescriptionSubtotals(qint64 yizhujilusn);
    std::optional<TChargeSlipHeader> ReadChargeSlipHeader(qint64 shoufeidanjuhao);
    // Quantity x price of the document's lines.
    TPrintSubtotals ReadChargeSlipSubtotals(qint64 shoufeidanjuhao);
    // One row per main category of the document's items, in no set order.
    QVector<TChargeSlipCategory> ReadChargeSlipCategories(qint64 shoufeidanjuhao);
    // The document's lines by line id.
    QVector<TChargeSlipLine> ReadChargeSlipLines(qint64 shoufeidanjuhao);

    // --- catalogue: sub-categories, items, barcodes, insurance codes, special prices (UCatalogueData.cpp) ---
    // (operations of this subject follow this line)
    // A new sub-category (name trimmed): its LBSN, or -1.
    qint64 SanDaMuluXiaoLeiBie_ZengJia(TmyUserSecurityData *usd, const QString &mc, bool shifouxitongguanli);
    // False when no sub-category has the number.
    bool SanDaMuluXiaoLeiBie_XiuGai(TmyUserSecurityData *usd, qint64 lbsn, const QString &mc, bool shifouxitongguanli);
    // Adds the item (stock 0) or changes its master data; the stock total is
    // never changed here. Texts are stored as given.
    bool SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(TmyUserSecurityData *usd, const _T3MLRec &_rec);
    // Sets or replaces the item's barcode (trimmed). False for a barcode
    // shorter than 2 characters, a quantity per scan of 0 or less or an
    // unknown item; a database failure raises "操作失败!".
    bool SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(TmyUserSecurityData *usd, qint64 mlsn, int dancishuliang,
                                              const QString &tiaoxingma);
    // Removing a barcode the item does not have succeeds.
    bool SanDaMulu_TiaoXingMaShanChu(TmyUserSecurityData *usd, qint64 mlsn);
    // Replaces the item's insurance codes (texts trimmed), keeping the old
    // ones in their history; the national code becomes the catalogue's code.
    bool SanDaMulu_YiBaoFuMaXinXiDengJi(TmyUserSecurityData *usd, qint64 mlsn, const QString &guojia_bm,
                                        const QString &shengji_bm, const QString &shizhou_bm, const QString &jiwei_bm,
                                        const QString &beizhuxinxi);
    // Gives the item a special price for a period (both ends included),
    // replacing any it had; start after end or a negative price is refused.
    bool SanDaMulu_TeJiaZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 mlsn,
                                const QDateTime &kaishishijian, const QDateTime &jiezhishijian, Money yuanjia,
                                Money tejia, const QString &beizhuxinxi);
    // Ends the special price with this id, whatever its period; an id below
    // 1 ends every special price not in force now, the expired ones and those
    // not yet begun alike (CatalogueData::SanDaMulu_TeJiaGuoQiTingZhi ends
    // the expired ones only).
    bool SanDaMulu_TeJiaTingZhi(TmyUserSecurityData *usd, qint64 MINGXIJILUSN);
    // The special price in force now on the server's clock, or
    // kNoSpecialPrice. A database failure raises.
    Money SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn);
    // The same at a given instant.
    Money SanDaMulu_TeJiaHuoQuJinE(qint64 mlsn, const QDateTime &at);

    // --- stock: stock-out by batches, stock-in, corrections, price adjustment, maintenance register, clearing (UStockData.cpp) ---
    // (operations of this subject follow this line)
    // Draws the stock lines of the request (the four stock classes; other
    // lines are ignored) from the batches: in batch mode each line from the
    // batch it names, otherwise earliest expiry first (bUseExpiredFirst) or
    // smallest remainder first. Writes one stock-out document, or one per
    // stock class, all with one run number; with bCheckEnoughOnly nothing is
    // written. True when every line was served: the dictionary then holds one
    // result line per batch drawn, by line id. False when something is short
    // or fails: nothing is written and the dictionary holds the merged lines,
    // the short ones marked (a failure other than a shortage puts its reason
    // on every line); for a request without stock lines or with a quantity of
    // 0 or less the dictionary is left as it was. A stock-out that meets
    // another desk's draw starts over and draws from what is left; inside a
    // caller's transaction it fails with LastFailure().Conflict instead.
    bool WuPinChuKu_DengJi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict, bool bzhidingrukuminxi,
                           const QString &chukudanleixing, bool bCheckEnoughOnly, bool bUseExpiredFirst,
                           const std::optional<qint64> &bingrensn, const std::optional<QString> &xm,
                           const std::optional<QString> &xb, const std::optional<qint64> &peisongyuansn,
                           const std::optional<QDateTime> &peisongshijian, bool bAllInOne);
    // Revokes a stock-out document: its quantities go back to their batches
    // and item totals, and the document is deleted.
    bool WuPinChuKu_CheXiao(TmyUserSecurityData *usd, qint64 chukudanjuhao);
    // "OK" when the stock covers the request (also when it holds no stock
    // line), otherwise one line per short item, each after a line break.
    QString WuPinChuKu_KuCunBuZuJianShi(TmyUserSecurityData *usd, TWuPinChuKuDict &dict);
    // Registers a stock-in document, one batch per line; a line whose selling
    // price differs from the catalogue's adjusts it, and if that adjustment
    // fails the whole stock-in fails.
    bool WuPinRuKu_DengJi(TmyUserSecurityData *usd, qint64 djh, qint64 gonghuoshangsn, const QString &rukuleixing,
                          const QDateTime &rukushijian, const QVector<_PinMuRuKuMingXiRec> &shujubiao);
    // Corrects one batch of a stock-in document: deletes it while nothing
    // was drawn from it (bDeleted), or changes each given value. False when
    // the batch is not one of that document's.
    bool WuPinRuKu_JiuZhengRuKuMingXiJiLu(TmyUserSecurityData *usd, qint64 rukudanjuhao, qint64 mingxijilusn,
                                          bool bDeleted, const std::optional<int> &n_sl,
                                          const std::optional<Money> &n_jj, const std::optional<QString> &n_ph,
                                          const std::optional<QDate> &n_scrq, const std::optional<QDate> &n_yxrq,
                                          const std::optional<QDateTime> &n_rkrq);
    // Registers a selling-price adjustment and sets each item's new price.
    bool WuPinShouJiaTiaoZheng_DengJi(TmyUserSecurityData *usd, qint64 djh, const QString &beizhuxinxi,
                                      const QVector<_PinMuShouJiaTiaoZhengRec> &shujubiao);
    // Registers a drug maintenance document.
    bool YaoPinYangHu_DengJi(TmyUserSecurityData *usd, qint64 djh, const QVector<_YaoPinYangHuMingXiRec> &shujubiao);
    // Removes one line of the document, and the document with its last line.
    bool YaoPinYangHu_ShanChuMingXi(TmyUserSecurityData *usd, qint64 djh, qint64 mingxijiluhao);
    // Empties every stock, price-adjustment, stocktaking and maintenance
    // table and sets every item's stock to 0; only for a session holding the
    // stock-clearing right.
    bool YaoCaiKuCun_QingKong(TmyUserSecurityData *usd);

    // --- registers: medical certificates, consumable destruction, disinfection (URegisterData.cpp) ---
    // (operations of this subject follow this line)
    // Stores a certificate: its number, or -1.
    qint64 YiXueWenShu_ZengJia(TmyUserSecurityData *usd, const _YiXueWenShuRec &wenshushuju);
    // The deletions succeed also for a number that is not (or no longer) stored.
    bool YiXueWenShu_ShanChu(TmyUserSecurityData *usd, qint64 wenshujiluhao);
    // Stores all records or none.
    bool YiLiaoYongPinHuiSunDengJi_ZengJia(TmyUserSecurityData *usd,
                                           const QVector<_YiLiaoYongPinHuiSunDengJiRec> &shujubiao);
    bool YiLiaoYongPinHuiSunDengJi_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn);
    // Stores all records or none.
    bool XiaoDuMieJun_ZengJia(TmyUserSecurityData *usd, const QVector<_XiaoDuMieJunRec> &shujubiao);
    bool XiaoDuMieJun_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn);

    // --- print frames: records, slips and grouped sheets (UMainDataModule_PrintDocuments.cpp; their orders:
    // OrderData), the certificate (URegisterData.cpp) and stock documents (UStockData.cpp) as printed ---
    // (operations of this subject follow this line)
    // Each answers no value (or no rows) for a document that is not on file;
    // database errors raise.
    std::optional<TPrintVisitRecord> ReadPrintVisitRecord(qint64 menzhenjilusn);
    std::optional<TPrintCertificate> ReadPrintCertificate(qint64 wenshujiluhao);
    // The clinic's service QR picture alone; no value when none is stored.
    std::optional<QByteArray> ReadServicePicture();
    // A waiting slip only: a received or returned one answers no value.
    std::optional<TPrintRegistrationSlip> ReadPrintRegistrationSlip(qint64 danjuhao);
    // The patient's orders that are not waiting in the backlog, newest first.
    QVector<TPrintableOrderRow> ReadPrintableOrders(qint64 bingrensn);
    // A whole document, read as one state of the database.
    std::optional<TPrintStockIn> ReadPrintStockIn(qint64 rukudanjuhao);
    std::optional<TPrintStockOut> ReadPrintStockOut(qint64 chukudanjuhao);
    // The lines with their header's values; none for a document without lines.
    QVector<TPrintPriceAdjustmentLine> ReadPrintPriceAdjustment(qint64 tiaojiadanjuhao);
    // A register with its lines (none for a register without lines).
    std::optional<TPrintMaintenance> ReadPrintMaintenance(qint64 yanghudanjuhao);
    // The lines with their header's values; none for a document without lines.
    QVector<TPrintStocktakingLine> ReadPrintStocktaking(qint64 pandiandanjuhao);

    // --- backlog (RecordData, URecordData.cpp) ---
    // (operations of this subject follow this line)
    // Pushes an item onto the backlog of `acceptersn` (texts trimmed); the
    // document's own pending mark is the caller's. The item number is the
    // database's.
    bool DaiBan_TuiSong(qint64 gldjh, qint64 sendersn, qint64 acceptersn, const QString &lx, const QString &zhaiyao,
                        const QString &mingxi);
    // Move an open item into the history, revoked or handled by the session's
    // operator, and clear the pending mark of its record or order. False when
    // the item is not open (any more).
    bool DaiBan_CheXiao(qint64 djh, TmyUserSecurityData *usd);
    bool DaiBan_XiangYingChuLi(qint64 djh, TmyUserSecurityData *usd);

    // --- outpatient records and record templates (RecordData, URecordData.cpp) ---
    // (operations of this subject follow this line)
    // Inserts the record under its number or overwrites the stored one
    // (texts exactly as given) and stamps the patient's last visit. A signed
    // record is never overwritten here, and a record of a patient without an
    // archive is not stored: both answer False.
    bool MenZhenRiZhi_ZengJiaHuoFuGai(TmyUserSecurityData *usd, const _MenZhenRiZhiRec &menzhenrizhishuju);
    // Moves the record into the deleted records with who, when and why, and
    // revokes its open backlog item in the same transaction. False when the
    // record does not exist.
    bool MenZhenRiZhi_ShanChu(TmyUserSecurityData *usd, qint64 MENZHENJILUSN, const QString &shanchubeizhuxinxi);
    // A new follow-up record ("复诊") copied from the record: unsigned, not
    // pushed, vital signs not measured, no ICD code. The new number, or -1
    // (also when the source record does not exist).
    qint64 MenZhenRiZhi_KeLong(TmyUserSecurityData *usd, qint64 MENZHENJILUSN);
    // Signs an unsigned record as the session's operator, or removes the
    // signature. False when no row changed.
    bool MenZhenRiZhi_ShenQian(TmyUserSecurityData *usd, qint64 MENZHENJILUSN, bool shifoushenqian);
    bool MenZhenRiZhiMuBan_ZengJia(TmyUserSecurityData *usd, const _MenZhenRiZhiMuBanRec &menzhenrizhimuban);

    // --- doctor's orders (OrderData, UOrderData.cpp) ---
    // (operations of this subject follow this line)
    // Saves order `yizhujilusn` with exactly these lines: a new order is
    // inserted, an uncharged one overwritten (its patient and charge columns
    // kept). A charged order fails as a whole. Stamps the last visit of the
    // order's own patient.
    bool MenZhenYiZhu_ZengJiaHuoFuGai(TmyUserSecurityData *usd, qint64 yizhujilusn, qint64 yizhuzhesn, qint64 bingrensn,
                                      const QDateTime &yizhushijian, const QString &yongyaoyizhu,
                                      const QString &linchuangzhenduan, const QString &icdbianma,
                                      const QString &yongyaoleixing, bool SHIFOUDAIBAN,
                                      const QVector<_YiZhuMingXiRec> &shujubiao);
    // Moves an uncharged order with its lines into the history and revokes
    // its open backlog item. Any failure raises EPardexaError with the text
    // to show; nothing of it is stored.
    bool MenZhenYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &shanchubeizhuxinxi);
    // Creates order `new_yizhujilusn` from order `old_yizhujilusn`: only lines
    // whose item is still listed, at the old prices or at the current
    // selling price. False when the old order does not exist.
    bool MenZhenYiZhu_KeLong(TmyUserSecurityData *usd, qint64 old_yizhujilusn, qint64 new_yizhujilusn, qint64 bingrensn,
                             bool shifouyuanjia);
    bool MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(TmyUserSecurityData *usd, qint64 yizhujilusn,
                                                          const QString &bingshizhaiyao);
    // The patient's orders, newest first, and the lines of one order in the
    // order the sheet shows them. Database errors raise.
    QVector<TOrderListRow> ReadPatientOrders(qint64 bingrensn);
    // The number of a new order and the id of a new order line (also of a
    // group or an in-group place), each drawn once: the order sheet writes
    // its rows under them later. Database errors raise EPardexaError.
    qint64 NewOrderNumber();
    qint64 NewOrderLineId();
    QVector<_YiZhuMingXiRec> ReadOrderLines(qint64 yizhujilusn);
    // Pushes an uncharged order that is not pushed yet to the backlog of the
    // operator: the order's pending mark and its backlog item ("门诊医嘱",
    // "医嘱书写") are stored together or not at all.
    TOrderPush PushOrderToBacklog(TmyUserSecurityData *usd, qint64 yizhujilusn);

    // --- order sheet: rows, header, catalogue, templates and records as the order-writing frame reads them (OrderData; backlog and records: RecordData; catalogue: UCatalogueData.cpp) ---
    // (operations of this subject follow this line)
    // Database errors raise EPardexaError.
    // The rows of an order or a collected whole order as the source gives
    // them (see TOrderSheetSource), in no particular order.
    QVector<TOrderSheetRow> ReadOrderSheetRows(TOrderSheetSource source, qint64 id);
    // The stored order's header, if the order exists.
    std::optional<TOrderSheetHeader> ReadOrderSheetHeader(qint64 yizhujilusn);
    // How many backlog items point at the order.
    int CountOrderBacklogItems(qint64 yizhujilusn);
    // Every listed catalogue item; with stockOnly drugs, herbs and supplies
    // only while they are in stock.
    QVector<TOrderCatalogueItem> ReadOrderCatalogue(bool stockOnly);
    // The catalogue's sub-categories by name.
    QVector<TCatalogueSubCategory> ReadCatalogueSubCategories();
    // The lines of a proven prescription or common item whose item is still
    // listed, in their order.
    QVector<TOrderTemplateLine> ReadOrderTemplateLines(qint64 liushuisn);
    // The diagnosis of the patient's latest record of today (server's day).
    std::optional<TRecordDiagnosis> ReadTodayRecordDiagnosis(qint64 bingrensn);
    // The patient's records, newest visit first.
    QVector<TPatientRecordRow> ReadPatientRecords(qint64 bingrensn);
    // The common order items of the operator and the shared ones, by kind,
    // category and name.
    QVector<TCommonItemMenuRow> ReadCommonItemMenu(int usersn);

    // --- families, attachments, health monitoring (ArchiveData, UArchiveData.cpp) ---
    // (operations of this subject follow this line)
    // A family without members: its JIATINGSN, or -1 (also when a non-blank
    // number is already used).
    qint64 JiaTingDangAn_ChuangJian(TmyUserSecurityData *usd, const QString &jiatingbianhao);
    // Adds the patient to family `jiatingsn` (leaving the family he was in),
    // or removes him from the family he is actually in. A family left
    // without members is deleted.
    bool JiaTingDangAn_XiuGaiChengYuan(TmyUserSecurityData *usd, bool bShiFouZengJia, qint64 jiatingsn,
                                       qint64 chengyuansn);
    // Stores the whole stream (from its start) for the patient: the new
    // LIUSHUISN, or -1. A stream above kAttachmentMaxBytes is refused before
    // it is read; the attachment tab tells the user with _ucsvFuJianTuPian_TaiDa.
    qint64 FuJianTuPian_ZengJia(TmyUserSecurityData *usd, qint64 aac001, QIODevice *neirong,
                                const QString &guanlianleixing, const QString &yuanshiwenjianming,
                                const QString &zhaiyaoxinxi);
    bool FuJianTuPian_XiuGai(TmyUserSecurityData *usd, qint64 liushuisn, const QString &zhaiyaoxinxi);
    bool FuJianTuPian_ShanChu(TmyUserSecurityData *usd, qint64 liushuisn);
    // One measured value under the caller's id, values at four decimals.
    bool JianKangJianCe_ZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 BINGRENSN,
                                const QString &JIANCEXIANGMU, const QString &JIANCEBEIZHU, double JIEGUO1, double JIEGUO2,
                                const QDateTime &jianceshijian);
    // True when exactly one value was deleted; a database error raises.
    bool JianKangJianCe_ShanChu(TmyUserSecurityData *usd, qint64 MINGXIJILUSN);

    // --- follow-up appointments (ArchiveData, UArchiveData.cpp) ---
    // (operations of this subject follow this line)
    // Books a follow-up: its number, or -1.
    qint64 MenZhenSuiFang_YuYueDengJi(TmyUserSecurityData *usd, qint64 bingrensn, qint64 usersn_k1, const QDate &yuyueriqi,
                                      const QString &suifangfangshi_k1, const QString &suifangyuanyin,
                                      const QString &yuyuebeizhu);
    // Each answers False when the follow-up is not in the state it acts on.
    bool MenZhenSuiFang_YuYueShanChu(TmyUserSecurityData *usd, qint64 jiluhao);
    bool MenZhenSuiFang_YuYueZhiXing(TmyUserSecurityData *usd, qint64 jiluhao, qint64 suifangzhesn, qint64 usersn_k2,
                                     const QDate &suifangriqi, const QString &suifangjieguo,
                                     const QString &suifangfangshi_k2);
    bool MenZhenSuiFang_YuYueCheXiaoZhiXing(TmyUserSecurityData *usd, qint64 jiluhao);

    // --- proven prescriptions, common items, collected orders (OrderData, UOrderData_Templates.cpp) ---
    // (operations of this subject follow this line)
    // Texts are stored as given unless noted. Creations answer the new
    // number or -1; the others answer False when nothing of theirs exists.
    qint64 YanFangChangYongYiZhu_YanFang_ZengJia(TmyUserSecurityData *usd, const QString &zdfl, const QString &mc,
                                                 const QString &jsm);
    bool YanFangChangYongYiZhu_YanFang_ShanChu(TmyUserSecurityData *usd, qint64 sn);
    bool YanFangChangYongYiZhu_YanFang_XiuGai(TmyUserSecurityData *usd, qint64 sn, const std::optional<QString> &mc,
                                              const std::optional<QString> &zdfl, const std::optional<QString> &yongfa,
                                              const std::optional<bool> &shifougongxiang,
                                              const std::optional<QString> &bzxx);
    // Merges the herb lines of an order into a proven prescription: the
    // number of herbs imported, 0 (order without herbs: nothing written), or -1.
    qint64 YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(TmyUserSecurityData *usd, qint64 yanfangsn,
                                                          qint64 yizhuliushuisn);
    // Adds a listed herb, replacing the line of the same item; a herb that is
    // not in the catalogue or is delisted is refused and nothing changes.
    bool YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(TmyUserSecurityData *usd, qint64 yanfangsn, qint64 mlsn,
                                                     int yongliang, const QString &paozhi);
    bool YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(TmyUserSecurityData *usd, qint64 yanfangsn, qint64 mingxijilusn);
    // A new common item: the id of its one line (not of its header), or -1.
    qint64 YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(TmyUserSecurityData *usd, const QString &yizhumingcheng,
                                                       const QString &zidingfenlei, const QString &yizhufenlei,
                                                       const QString &yongfa, const QString &jsm, const QString &mc,
                                                       const QString &gg, const QString &dw, qint64 mlsn, int yl);
    bool YanFangChangYongYiZhu_ShanChuChangYongYiZhu(TmyUserSecurityData *usd, qint64 sn);
    // Collects every line of an order under a new number (texts trimmed);
    // the same order may be collected again. -1 when the order does not exist.
    qint64 YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(TmyUserSecurityData *usd, qint64 yuanyizhujilusn,
                                                       const QString &yizhumingcheng, const QString &zidingfenlei,
                                                       const QString &jsm);
    bool YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 jilusn);
    bool YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(TmyUserSecurityData *usd, qint64 sn, const std::optional<QString> &mc,
                                                    const std::optional<QString> &zdfl,
                                                    const std::optional<bool> &shifougongxiang,
                                                    const std::optional<QString> &bzxx);
    // The operator's own templates as the templates window lists them, by
    // category and name. A search text (cut to kTemplateSearchTextMax) is
    // found anywhere in the name, the category or (any letter case) the
    // pinyin initials; common items are searched by their item's name and
    // initials. Database errors raise EPardexaError.
    QVector<TProvenPrescriptionRow> ReadOwnProvenPrescriptions(int usersn, const QString &search);
    QVector<TProvenPrescriptionLine> ReadProvenPrescriptionLines(qint64 liushuisn);
    QVector<TCommonItemRow> ReadOwnCommonItems(int usersn, const QString &search);
    QVector<TCollectedOrderRow> ReadOwnCollectedOrders(int usersn, const QString &search);
    // A collection's lines by kind, group and place.
    QVector<TCollectedOrderLine> ReadCollectedOrderLines(qint64 yizhujilusn);

    // --- registration slips (RegistrationData, URegistrationData.cpp) ---
    // A refused or failed write answers False with its reason in LastFailure().
    // (operations of this subject follow this line)
    // Registers waiting slip danjuhao of a known patient and gives it the
    // next queue number of its group (class, department, day, doctor). The
    // day is locked while numbering; a registration that meets another
    // desk's starts over a bounded number of times.
    bool GuaHaoDan_DengJi(int danjuhao, TmyUserSecurityData *usd, const _TGuaHaoDanDengJiRec &ghRec);
    // The operator accepts a waiting slip addressed to him, to his department,
    // or to nobody.
    bool GuaHaoDan_QueRenJieZhen(int danjuhao, TmyUserSecurityData *usd);
    // An accepted slip (not a returned one) goes back to the waiting slips.
    bool GuaHaoDan_CheXiaoJieZhen(int danjuhao);
    // A waiting slip is returned to the patient with the remark bzxx.
    bool GuaHaoDan_TuiHaoTuiFei(int danjuhao, TmyUserSecurityData *usd, const QString &bzxx);
    // Counts one print of a waiting slip; False for any other slip.
    bool GuaHaoDan_ZengJiaDaYinCiShu(int danjuhao, TmyUserSecurityData *usd);
    // The prefix of a slip's shown number: its department's, or when it names
    // no department its doctor's (empty when none is set).
    QString RegistrationSlipPrefix(int danjuhao);
    // The number of a new slip, for GuaHaoDan_DengJi. Database errors raise.
    qint64 NewRegistrationSlipNumber();

    // --- prepayment accounts (PrepaymentData, UPrepaymentData.cpp) ---
    // A refused or failed write answers False (-1) with its reason in LastFailure().
    // (operations of this subject follow this line)
    // Opens the account of a known patient (one per patient).
    bool YuFuKuanZhangHu_KaiHu(int bingrensn, int usersn);
    // True locks, False unlocks; False when the patient has no account.
    bool YuFuKuanZhangHu_SuoDingHuoJieSuo(int bingrensn, bool bSuoDing);
    // Deducts je (in whole cents) from an unlocked account: the deduction
    // number; 0 when the balance is short and no overdraft is allowed; -1 for
    // an amount not above 0, no unlocked account, or a failure. The account
    // row is held from the balance check to the end of the transaction; a
    // deduction that meets another desk's on the same account starts over
    // and answers as the account then stands.
    qint64 YuFuKuanZhangHu_KouYuFuFei(int bingrensn, int usersn, Money je, const QString &koukuanfangshi,
                                      const QString &bz, bool yunxutouzhi);
    // Deletes the deduction (bshanchujilu) or voids it by the operator; False
    // for an unknown deduction or one already void.
    bool YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(TmyUserSecurityData *usd, qint64 mingxijiluhao, bool bshanchujilu);
    // A deposit (je > 0) or a refund (je < 0) into an existing account; any
    // amount in range, 0 too (the window refuses 0).
    bool YuFuKuanZhangHu_YuFuFeiJiaoKuan(int bingrensn, int usersn, Money je, const QString &jiaofeifangshi,
                                         const QString &bz);
    // Voids a valid deposit of that patient, once.
    bool YuFuKuanZhangHu_ZuoFeiYuFuFeiJiaoKuan(int bingrensn, int usersn, qint64 mingxijiluhao);
    // The patient's account, if he has one.
    std::optional<TPrepaymentAccount> ReadPrepaymentAccount(int bingrensn);

    // --- charge documents, arrears (ChargeDocumentData, UChargeDocumentData.cpp; MarkOrderForCharge: ChargePosting) ---
    // A refused or failed write answers False with its reason in LastFailure().
    // (operations of this subject follow this line)
    // Writes one charge document (a nested level inside the charging
    // caller's transaction): header money in whole cents and, with lines,
    // dues that make up the lines' total; every line under the header's
    // number. Each link given (> 0) must name one row not yet linked to a
    // charge. Refreshes the payer's member points: a payer who is no open
    // member has none, a refresh that fails (another workstation refreshed
    // him since the caller's transaction began) fails the document.
    bool ShouFeiDan_XieShouFeiDan(const _TShouFeiDanJuTempRec &djrec, const TShouFeiDanMingXiDic &mxdic,
                                  qint64 guanlian_chukudanjuhao, qint64 guanlian_yizhujiluhao,
                                  qint64 guanlian_kouyufufeimingxijiluhao);
    // Revokes a document: its stock-outs go back to their batches, its
    // order is uncharged, its prepayment deductions (of the charge and of
    // its repayments) are deleted, its repayments and write-offs go, and the
    // header and lines move into the history tables with who, when and why,
    // and the payer's member points are refreshed (as when writing).
    // False for an unknown or revoked document; nothing half done.
    bool ShouFeiDan_CheXiaoShouFeiDan(TmyUserSecurityData *usd, int shoufeidanjuhao, const QString &beizhuxinxi);
    // Writes off the whole open arrears of a document; hexiaojine (in whole
    // cents) must equal them.
    bool ShouFeiDan_GeRenQianFeiHeXiao(TmyUserSecurityData *usd, int shoufeidanjuhao, Money hexiaojine);
    // Records a repayment 0 < huikuanjine <= yuanqianfeijine, the open
    // arrears as the caller read them (they must still be that). Paid by
    // "预付费抵扣", the deduction from bingrensn's account is a nested level
    // of the same transaction.
    bool ShouFeiDan_GeRenQianFeiHuiKuan(TmyUserSecurityData *usd, int bingrensn, int shoufeidanjuhao,
                                        Money yuanqianfeijine, Money huikuanjine, const QString &jiaofeifangshi);
    // The charging caller's step for an order: takes the uncharged order for
    // the charge being written; False when it is charged already (also by
    // another workstation at this moment), pushed to a backlog, or does not
    // exist.
    bool MarkOrderForCharge(qint64 yizhujilusn);

    // --- one-click charge of an order (OneClickChargeData, UOneClickChargeData.cpp) ---
    // (operations of this subject follow this line)
    // The order's flags as stored now (exists false for an unknown order).
    TOrderState ReadOrderState(qint64 yizhujilusn);
    // The operator's department, or -1 when he has none or is unknown.
    qint64 ReadOperatorDepartment(qint64 usersn);
    // The order's charged lines (self-provided ones are not charged), one per
    // catalogue item in the order's kind order: summed quantity, the exact
    // sums of quantity x price as the amounts, and their means to 1/10000 as
    // the unit prices. Line ids are left to the posting.
    QVector<ChargeBillLine> ReadOrderChargeLines(qint64 yizhujilusn);
    // The charge document of a charged order, with its age in days by the
    // database's clock; nothing for an uncharged one.
    std::optional<TOrderChargeRow> ReadOrderCharge(qint64 yizhujilusn);

    // --- finance journal (FinanceData, UFinanceData.cpp) ---
    // A refused or failed write answers -1 (False) with its reason in LastFailure().
    // (operations of this subject follow this line)
    // Books an income (ShouRu) or expense (ZhiChu) entry: the new entry
    // number, or -1 (also without an accounting date or a subject name).
    qint64 CaiWuShouZhi_ShouRuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                        const QString &mingcheng, const QString &bzxx);
    // Voids a valid entry of that journal; False for a void one or an unknown number.
    bool CaiWuShouZhi_ShouRuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao);
    qint64 CaiWuShouZhi_ZhiChuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                        const QString &mingcheng, const QString &bzxx);
    bool CaiWuShouZhi_ZhiChuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao);

    // --- membership (MembershipData, UMembershipData.cpp) ---
    // A refused or failed write answers False with its reason in LastFailure().
    // (operations of this subject follow this line)
    // Opens a membership of a known patient with an existing type, or reopens
    // a closed one (new points period at 0); an open one answers False.
    bool HuiYuan_XinDengJiHuoDaKai(TmyUserSecurityData *usd, int aac001, const QString &huiyuanleixinghao,
                                   const QString &beizhuxinxi);
    // Closes an open membership; its points join the earlier periods' points.
    bool HuiYuan_GuanBi(TmyUserSecurityData *usd, int aac001);
    // Changes the given type (an existing one) and remark.
    bool HuiYuan_XiuGaiXinXi(TmyUserSecurityData *usd, int aac001, const std::optional<QString> &huiyuanleixinghao,
                             const std::optional<QString> &beizhuxinxi);
    // Recomputes the points of an open membership; False for none.
    bool HuiYuan_ShuaXinJiFen(int aac001);
    // The patient's member type and price percentage: "(非会员)" and 100 for
    // a non-member. Database errors reach the caller.
    void HuiYuan_HuoQuGeRenXinXi(int aac001, QString &huiyuanleixingmingcheng, QString &huiyuanleixinghao,
                                 Money &shoufeibili);
    // Changes the given values of a member type (a percentage of 0 or more).
    bool HuiYuanGuiZe_XiuGai(const QString &huiyuanleixinghao, const std::optional<bool> &shifoushiyong,
                             const std::optional<QString> &xianshimingcheng, const std::optional<Money> &shoufeibili);

    // --- dashboard reminder board (UMainDataModule_Dashboard.cpp) ---
    // (operations of this subject follow this line)
    // The six counts of the board, read in one transaction on the server's
    // clock. Database errors raise EPardexaError.
    TReminderCounts ReadReminderCounts();

    // --- pickers (UMainDataModule_Pickers.cpp; order picks: OrderData; record and template picks, presets: RecordData; attachments: ArchiveData) ---
    // (operations of this subject follow this line)
    // Each search takes the text as typed: trimmed, cut to
    // kPickerSearchTextMax characters, matched anywhere in the searched
    // columns with "%" and "_" as themselves; an empty text adds no
    // condition. Database errors raise EPardexaError.
    // Patients: the 100 seen most recently; or up to 200 by name whose
    // identity or card number, name, codes or search code (any case) hold
    // the text. Sealed patients only with sealedToo.
    TQueryRows ReadRecentPatientPicks(bool sealedToo);
    TQueryRows SearchPatientPicks(bool sealedToo, const QString &text);
    // Up to 200 catalogue items (listed ones unless delistedToo, of one class
    // when lb3mdlb is given) by name or search code.
    TQueryRows SearchItemPicks(bool delistedToo, const QString &lb3mdlb, const QString &text);
    // Up to 200 suppliers in use by name or search code.
    TQueryRows SearchSupplierPicks(const QString &text);
    // Up to 200 proven prescriptions or collected orders of the operator or
    // shared, by name, search code or category; their lines; the number of
    // their lines whose item is delisted.
    TQueryRows SearchProvenPrescriptionPicks(int usersn, const QString &text);
    TQueryRows ReadProvenPrescriptionPickLines(qint64 liushuisn);
    int CountDelistedProvenPrescriptionLines(qint64 liushuisn);
    TQueryRows SearchCollectedOrderPicks(int usersn, const QString &text);
    TQueryRows ReadCollectedOrderPickLines(qint64 yizhujilusn);
    int CountDelistedCollectedOrderLines(qint64 yizhujilusn);
    // The 200 newest orders not pending in the backlog of patients whose
    // file is not sealed (of one patient when bingrensn > 0, uncharged only
    // when asked), by patient name or search code; an order's lines.
    TQueryRows SearchOrderPicks(qint64 bingrensn, bool unchargedOnly, const QString &text);
    TQueryRows ReadOrderPickLines(qint64 yizhujilusn);
    int CountDelistedOrderLines(qint64 yizhujilusn);
    // Up to 300 record templates of one medicine kind, own or shared, by
    // name or category.
    TQueryRows SearchRecordTemplatePicks(int usersn, bool shifouzhongyi, const QString &text);
    // ICD-10 codes: the first 200 in table order; or up to 500 by disease
    // name whose name, search code or code hold the text.
    TQueryRows ReadIcdCodePicks();
    TQueryRows SearchIcdCodePicks(const QString &text);
    // The 300 newest outpatient records not pending in the backlog of
    // patients whose file is not sealed (of one patient, one writer when the
    // number is > 0), by patient, search code, complaint or diagnosis.
    TQueryRows SearchRecordPicks(qint64 bingrensn, qint64 shuxiezhesn, const QString &text);
    // Every print template of a category, content included.
    TQueryRows ReadPrintTemplatesOfCategory(const QString &fenlei);
    // A patient's attachments oldest first (without their content), and the
    // content of one: False (stream untouched) when it cannot be read.
    TQueryRows ReadPatientAttachmentList(qint64 bingrensn);
    bool ReadAttachmentContent(qint64 liushuisn, QBuffer &ms);
    // Record-content presets of one subject: the operator's own (the preset
    // window), or his own and the shared ones (the pick menus); by the three
    // levels, each descending.
    TQueryRows ReadOwnRecordPresets(int usersn, const QString &kemu);
    TQueryRows ReadRecordPresetsForMenu(int usersn, const QString &kemu);
    // A new preset of the operator for the subject: not shared, no levels,
    // the prompt text, a braced GUID and the server's time. Its LIUSHUISN, or -1.
    qint64 BingLiNeiRongYuShe_ZengJia(TmyUserSecurityData *usd, const QString &kemu);
    // Changes the given columns (texts trimmed, an empty text stored as
    // NULL); the creation time stays. False when the preset does not exist.
    bool BingLiNeiRongYuShe_XiuGai(qint64 liushuisn, const std::optional<bool> &gongxiang,
                                   const std::optional<QString> &dalei, const std::optional<QString> &zhonglei,
                                   const std::optional<QString> &xiaolei, const std::optional<QString> &neirong);
    bool BingLiNeiRongYuShe_ShanChu(qint64 liushuisn);

private:
    friend TSqlKit &SqlKit(TMyDataModule &dm);
    TSqlKit &Kit() const;

    void configureEmbedded();
    void configureNetwork();
    void preloadClientLibrary(const QString &path);
    void takeInstanceLock(const QString &programFolder);
    QString embeddedPassword() const;

    TIniCfgDataModule *m_Settings;
    bool m_NetVersion = _TAPPConfig_Rec::IfNetVersion;
    QString m_SystemLibraryFolder;
    QString m_ClientLibraryLoaderError;
    std::unique_ptr<TSqlKit> m_Kit;
    int m_InstanceLockFd = -1;
    QString m_InstanceLockFolder;
    void *m_ClientLibrary = nullptr;
};

// The single instance created at program start.
extern TMyDataModule *MyDataModule;

// The rights catalogue in the order its table is written (rights catalogue
// and operator grants).
const QVector<TRightCatalogueEntry> &RightsCatalogueFillOrder();

// The shared libraries the embedded client needs, in copy order.
const QStringList &EmbeddedClientLibraries();
