-- The Android bridge's database account and everything it may do.
--
-- The apps (the waiting-room TV display and the phone app) send the SQL the
-- bridge runs. The bridge's worker logs in as PARDEXA_BRIDGE, so whatever
-- statement arrives, the engine itself refuses all that these grants do not
-- allow. Every line below opens a door to the clinic network: review it as
-- such, and keep this file the only place that grants anything to the
-- account (it runs last, after every table exists).
--
-- Embedded edition: an attachment inside the program's process names its
-- user and is asked for no password; the engine applies that user's grants.
-- Network edition: the user must exist on the server; the bridge gives it a
-- fresh random password through the workstation's own login each time it
-- opens its connection (see bridge/UBridgeData.h).
--
-- Left out on purpose: clinical records, orders, charges, prepayments,
-- finance, stock, the rights tables, the rule parameters' pictures, and
-- G_AC01_A2 (the insurance interface's access data). No procedure may be
-- run: PROCE01 and PROCE02 run statements of their own.

-- What the TV display shows. The settings row is only read: it carries the
-- TV app's upgrade package, which every TV box installs.
GRANT SELECT ON G_AM01 TO USER PARDEXA_BRIDGE;
GRANT SELECT, INSERT, UPDATE, DELETE ON G_AM01_A1 TO USER PARDEXA_BRIDGE;
GRANT SELECT, INSERT, UPDATE, DELETE ON G_AM01_A2 TO USER PARDEXA_BRIDGE;
GRANT USAGE ON SEQUENCE SEQ_KB02 TO USER PARDEXA_BRIDGE;

-- Registration slips and the day's queue: waiting slips, accepted and
-- returned slips (a slip moves between the two), the per-day queue row.
GRANT SELECT, INSERT, UPDATE, DELETE ON G_GUAHAO_A1 TO USER PARDEXA_BRIDGE;
GRANT SELECT, INSERT, UPDATE, DELETE ON G_GUAHAO_A2 TO USER PARDEXA_BRIDGE;
GRANT SELECT, INSERT, UPDATE ON G_GUAHAO_PAIDUISUO TO USER PARDEXA_BRIDGE;
GRANT USAGE ON SEQUENCE SEQ_G_GUAHAO_A1_DANJUHAO TO USER PARDEXA_BRIDGE;
GRANT EXECUTE ON FUNCTION FUN_GENUUID_D TO USER PARDEXA_BRIDGE;

-- Who and what a slip names, read only: the patient (the call table shows
-- the name), the doctor (name, consulting room, portrait) and department,
-- the registration fee's catalogue item, and the clinic's own row (its
-- name). The operators' password hashes in G_AE01_A1 stay out of reach:
-- the bridge refuses any statement that names that column or takes every
-- column of that table with '*'.
GRANT SELECT ON G_JCXXB TO USER PARDEXA_BRIDGE;
GRANT SELECT ON G_AE01_A1 TO USER PARDEXA_BRIDGE;
GRANT SELECT ON G_AE02_A1 TO USER PARDEXA_BRIDGE;
GRANT SELECT ON G_3MMX TO USER PARDEXA_BRIDGE;
GRANT SELECT ON G_AC01 TO USER PARDEXA_BRIDGE;
