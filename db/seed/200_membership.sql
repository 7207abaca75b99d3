-- The one member type a new clinic starts with: members pay the list price
-- until the clinic sets its own types and percentages.
INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, SHOUFEIBILI, R_LASTMODIFYTIME)
VALUES ('01', '普通会员', TRUE, 100.000, LOCALTIMESTAMP);
