-- The supplier under which stocktaking posts its surplus and loss documents
-- (_TTeShuYongTuZiDuan_Rec::GongHuoShang_PanDianYingKui). It is built in, so
-- the supplier window refuses to change it, and locked, so that it is never
-- offered for an ordinary stock-in.
INSERT INTO G_GONGHUOSHANG (GONGHUOSHANGSN, MINGCHENG, ISLOCKED, BEIZHUXINXI, JSM, R_GUID, R_LASTMODIFYTIME,
  SHIFOUXITONGGUANLI)
VALUES (510100009, '库存盘点盈亏', TRUE, '库存盘点盈亏补账专用', 'KCPDYK', FUN_GENUUID_D(), LOCALTIMESTAMP, TRUE);
