-- The one institution row of the insurance interface, empty until the
-- clinic enters its codes.
INSERT INTO G_AC01_A2 (LIUSHUISN, YBJK_JIGOUBIANMA, YBJK_SHOUQUANMA, YBJK_JIEKOUDIZHI, YBJK_DENGLUHAO)
VALUES (1, NULL, NULL, NULL, NULL);
