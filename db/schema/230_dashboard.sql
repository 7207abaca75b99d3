-- What the dashboard's reminder board counts, found without reading every
-- row: the expiry date of each batch that still has stock (NULL for a used-up
-- one, so that the years of used-up batches stay out of the count's way), and
-- the arrears of each charge document.

CREATE INDEX IDX_G_KC_R2_YOUXIAO_KUCUN ON G_KC_R2 COMPUTED BY (IIF(SHENGYUSHULIANG > 0, YOUXIAORIQI, NULL));
CREATE INDEX IDX_G_AE23_A1_QIANFEI ON G_AE23_A1 COMPUTED BY (XJ_A2K2 - XJ_A2K3 - XJ_A2K4);

-- The class of each item that is low on stock (NULL for every other item):
-- the low-stock count compares two columns of a row, which no plain index
-- answers. Special prices are found from their end: the running ones end
-- after now, which few of the years of past ones do.
CREATE INDEX IDX_G_3MMX_DILIANG ON G_3MMX COMPUTED BY (IIF(ISLOCKED = FALSE AND YPSLBJ > 0 AND YPSLBJ >= KCSL, LB_3MDLB, NULL));
CREATE INDEX IDX_G_3MMX_A4B1_JIEZHI ON G_3MMX_A4B1 (JIEZHISHIJIAN);
