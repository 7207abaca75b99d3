-- What the stock views and the registers' queries add to the stock tables:
-- indexes for the reads by period and by item.

-- The stock movement and the purchase plan read the documents of a period.
CREATE INDEX IDX_G_KC_R1_RUKUSHIJIAN ON G_KC_R1 (RUKUSHIJIAN);
CREATE INDEX IDX_G_KC_C1_HUAJIASHIJIAN ON G_KC_C1 (HUAJIASHIJIAN);

-- The purchase plan asks for each candidate whether it went out lately.
CREATE INDEX IDX_G_KC_C2_MLSN ON G_KC_C2 (MLSN);

-- The registers are queried by period.
CREATE INDEX IDX_G_YLYP_HSDJ_HUISUNRIQI ON G_YLYP_HSDJ (HUISUNRIQI);
CREATE INDEX IDX_G_XDMJDJ_CAOZUOSHIJIAN ON G_XDMJDJ (CAOZUOSHIJIAN);
