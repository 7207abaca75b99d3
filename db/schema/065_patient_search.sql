-- The patient search aid: what turns "contains" over the seven searched
-- fields of the archive (identity number, name, the two card numbers, the
-- two own codes and the search code) into look-ups on an index.
--
-- For every position of every searched field that does not start with a
-- blank, one row holds the field upper-cased from that position on, cut to
-- five characters, and the patient's number (one row per patient and text).
-- A typed text is found at some position of a field, so the rows starting
-- with its first five characters (upper-cased) name every patient it can
-- match; the search then checks those few patients with the full condition.
-- Cutting the texts keeps the aid small, and the check keeps the answer
-- exact for longer texts, for letter case and for wildcard characters.
--
-- The trigger keeps the aid in the archive write's own transaction: a
-- patient registered a moment ago is found at once, and a rolled back write
-- leaves no row behind. Sealed patients stay in the aid (some lists show
-- them); the searches leave them out as before.

CREATE TABLE G_JCXXB_SOUSUO (
  HOUZHUI  VARCHAR(5) NOT NULL,
  AAC001   INTEGER NOT NULL
);

-- One index serves the look-up (by the text's start) and the removal of a
-- patient's rows (by text and patient).
CREATE INDEX IDX_G_JCXXB_SOUSUO ON G_JCXXB_SOUSUO (HOUZHUI, AAC001);

SET TERM ^ ;

-- Adds (or removes) the rows of one text of a patient.
CREATE PROCEDURE P_JCXXB_SOUSUO_TEXT (ID INTEGER, WENBEN VARCHAR(100), REMOVE BOOLEAN)
AS
  DECLARE I INTEGER = 1;
  DECLARE N INTEGER;
  DECLARE T VARCHAR(400);
  DECLARE S VARCHAR(5);
BEGIN
  IF (WENBEN IS NULL) THEN EXIT;
  T = UPPER(WENBEN);
  N = CHAR_LENGTH(T);
  WHILE (I <= N) DO
  BEGIN
    IF (SUBSTRING(T FROM I FOR 1) <> ' ') THEN
    BEGIN
      S = SUBSTRING(T FROM I FOR 5);
      IF (REMOVE) THEN
        DELETE FROM G_JCXXB_SOUSUO WHERE HOUZHUI = :S AND AAC001 = :ID;
      ELSE IF (NOT EXISTS (SELECT 1 FROM G_JCXXB_SOUSUO WHERE HOUZHUI = :S AND AAC001 = :ID)) THEN
        INSERT INTO G_JCXXB_SOUSUO (HOUZHUI, AAC001) VALUES (:S, :ID);
    END
    I = I + 1;
  END
END^

-- A patient's rows, from the seven searched fields.
CREATE PROCEDURE P_JCXXB_SOUSUO_PATIENT (ID INTEGER, AAC002 VARCHAR(50), AAC003 VARCHAR(50),
  CARD_SBK VARCHAR(100), CARD_HYK VARCHAR(100), BM1 VARCHAR(50), BM2 VARCHAR(50), JSM VARCHAR(10),
  REMOVE BOOLEAN)
AS
BEGIN
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :AAC002, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :AAC003, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :CARD_SBK, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :CARD_HYK, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :BM1, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :BM2, :REMOVE);
  EXECUTE PROCEDURE P_JCXXB_SOUSUO_TEXT (:ID, :JSM, :REMOVE);
END^

CREATE TRIGGER TR_G_JCXXB_SOUSUO FOR G_JCXXB AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
  IF (UPDATING AND OLD.AAC001 = NEW.AAC001
      AND OLD.AAC002 IS NOT DISTINCT FROM NEW.AAC002 AND OLD.AAC003 IS NOT DISTINCT FROM NEW.AAC003
      AND OLD.CARD_SBK IS NOT DISTINCT FROM NEW.CARD_SBK AND OLD.CARD_HYK IS NOT DISTINCT FROM NEW.CARD_HYK
      AND OLD.BM1 IS NOT DISTINCT FROM NEW.BM1 AND OLD.BM2 IS NOT DISTINCT FROM NEW.BM2
      AND OLD.JSM IS NOT DISTINCT FROM NEW.JSM) THEN
    EXIT;
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE P_JCXXB_SOUSUO_PATIENT (OLD.AAC001, OLD.AAC002, OLD.AAC003, OLD.CARD_SBK, OLD.CARD_HYK,
      OLD.BM1, OLD.BM2, OLD.JSM, TRUE);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE P_JCXXB_SOUSUO_PATIENT (NEW.AAC001, NEW.AAC002, NEW.AAC003, NEW.CARD_SBK, NEW.CARD_HYK,
      NEW.BM1, NEW.BM2, NEW.JSM, FALSE);
END^

-- Builds the aid anew from the archive (a database that had patients before
-- the aid existed, or one whose aid is in doubt).
CREATE PROCEDURE P_JCXXB_SOUSUO_REBUILD
AS
  DECLARE ID INTEGER;
  DECLARE AAC002 VARCHAR(50);
  DECLARE AAC003 VARCHAR(50);
  DECLARE CARD_SBK VARCHAR(100);
  DECLARE CARD_HYK VARCHAR(100);
  DECLARE BM1 VARCHAR(50);
  DECLARE BM2 VARCHAR(50);
  DECLARE JSM VARCHAR(10);
BEGIN
  DELETE FROM G_JCXXB_SOUSUO;
  FOR SELECT AAC001, AAC002, AAC003, CARD_SBK, CARD_HYK, BM1, BM2, JSM FROM G_JCXXB
      INTO :ID, :AAC002, :AAC003, :CARD_SBK, :CARD_HYK, :BM1, :BM2, :JSM DO
    EXECUTE PROCEDURE P_JCXXB_SOUSUO_PATIENT (:ID, :AAC002, :AAC003, :CARD_SBK, :CARD_HYK, :BM1, :BM2, :JSM, FALSE);
END^

SET TERM ; ^

EXECUTE PROCEDURE P_JCXXB_SOUSUO_REBUILD;
