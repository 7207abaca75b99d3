-- What the catalogue windows add to the catalogue and the insurance codes.

-- The catalogue window lists the catalogue by name, 300 items at a time: a
-- search that finds many items walks this index and stops at the 300th
-- instead of sorting the whole catalogue.
CREATE INDEX IDX_G_3MMX_MC ON G_3MMX (MC);

-- The codes by which the medical insurance knows the clinic as a designated
-- institution, and the access data of the insurance interface. The program
-- edits the first row and never adds one; the authorization code is stored
-- protected under the clinic's key (see the institution insurance-code
-- window), so its column is wider than the code's edit.

CREATE TABLE G_AC01_A2 (
  LIUSHUISN         INTEGER NOT NULL,
  YBJK_JIGOUBIANMA  VARCHAR(100),
  YBJK_SHOUQUANMA   VARCHAR(100),
  YBJK_JIEKOUDIZHI  VARCHAR(300),
  YBJK_DENGLUHAO    VARCHAR(50),
  CONSTRAINT PK_G_AC01_A2 PRIMARY KEY (LIUSHUISN)
);
