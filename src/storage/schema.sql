-- Sm.mdb, the measurement database: one [group] row per saved data set, one [data] row per
-- reading. Every connection switches foreign keys on, so deleting a group deletes its readings.
-- GID is a 32-bit whole number in both tables, Sen 0 to 255, Vel 16-bit, DID 1 to 65535, and
-- Rem and Mat texts of at most 50 characters. [data] is kept in the order of its key (GID, DID),
-- one tree instead of a table and an index: a save writes half as much, and a group's readings
-- are read back in one sweep.
--
-- Test times are kept as "YYYY-MM-DD HH:MM:SS". A trigger after an UPDATE of Time, and one after
-- an INSERT that hands the new row to it, rewrite, whoever writes, a time given as "Y-M-D",
-- "Y-M-D H:M" or "Y-M-D H:M:S" (the year in four digits, the other parts in one or two) into
-- that form: a date alone is midnight, a time without seconds has 0 seconds. A text that is not
-- such a date and time, or names a day or time that does not exist, is left as it was written.

CREATE TABLE [group] (
    GID INTEGER NOT NULL CHECK (GID BETWEEN -2147483648 AND 2147483647),
    Time DATETIME CHECK (Time IS NULL OR typeof(Time) = 'text'),
    Sen TINYINT CHECK (Sen IS NULL OR (typeof(Sen) = 'integer' AND Sen BETWEEN 0 AND 255)),
    Rem NVARCHAR(50) CHECK (Rem IS NULL OR (typeof(Rem) = 'text' AND length(Rem) <= 50)),
    Vel SMALLINT CHECK (Vel IS NULL OR (typeof(Vel) = 'integer' AND Vel BETWEEN -32768 AND 32767)),
    Mat NVARCHAR(50) CHECK (Mat IS NULL OR (typeof(Mat) = 'text' AND length(Mat) <= 50)),
    CONSTRAINT PrimaryKey PRIMARY KEY (GID)
);

CREATE TABLE [data] (
    GID INTEGER NOT NULL CHECK (GID BETWEEN -2147483648 AND 2147483647)
        REFERENCES [group] (GID) ON DELETE CASCADE,
    DID INTEGER NOT NULL CHECK (typeof(DID) = 'integer' AND DID BETWEEN 1 AND 65535),
    Data REAL CHECK (Data IS NULL OR typeof(Data) IN ('real', 'integer')),
    PRIMARY KEY (GID, DID)
) WITHOUT ROWID;

CREATE TRIGGER group_time_on_update AFTER UPDATE OF Time ON [group]
WHEN NEW.Time GLOB '[0-9][0-9][0-9][0-9]-[0-9]*-[0-9]*'
    AND NEW.Time NOT GLOB '*[^0-9: -]*'
    AND NEW.Time NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
BEGIN
    UPDATE [group] SET Time = coalesce((
        SELECT n FROM (
            SELECT printf('%04d-%02d-%02d %02d:%02d:%02d', y, mo, d, h, mi, s) AS n, day, tod
            FROM (
                SELECT day, tod,
                       CAST(substr(day, 1, instr(day, '-') - 1) AS INTEGER) AS y,
                       CAST(substr(md, 1, instr(md, '-') - 1) AS INTEGER) AS mo,
                       CAST(substr(md, instr(md, '-') + 1) AS INTEGER) AS d,
                       CAST(substr(tod, 1, instr(tod, ':') - 1) AS INTEGER) AS h,
                       CAST(CASE WHEN instr(ms, ':') > 0 THEN substr(ms, 1, instr(ms, ':') - 1)
                                 ELSE ms END AS INTEGER) AS mi,
                       CAST(CASE WHEN instr(ms, ':') > 0 THEN substr(ms, instr(ms, ':') + 1)
                                 ELSE '0' END AS INTEGER) AS s
                FROM (
                    SELECT day, substr(day, instr(day, '-') + 1) AS md, tod,
                           substr(tod, instr(tod, ':') + 1) AS ms
                    FROM (
                        SELECT CASE WHEN instr(t, ' ') > 0 THEN substr(t, 1, instr(t, ' ') - 1)
                                    ELSE t END AS day,
                               CASE WHEN instr(t, ' ') > 0 THEN substr(t, instr(t, ' ') + 1)
                                    ELSE '0:0' END AS tod
                        FROM (SELECT trim(NEW.Time) AS t)
                    )
                )
            )
        )
        -- Two dashes in the date, one or two colons in the time, no part empty, and a day and
        -- time that exist (SQLite's date arithmetic gives back the same text).
        WHERE length(day) - length(replace(day, '-', '')) = 2
            AND length(tod) - length(replace(tod, ':', '')) IN (1, 2)
            AND day || '-' NOT GLOB '*--*' AND ':' || tod || ':' NOT GLOB '*::*'
            AND tod NOT GLOB '*[ -]*'
            AND datetime(n, '+0 seconds') IS n
    ), Time)
    WHERE rowid = NEW.rowid;
END;

-- An inserted row has its time written once more, so that the trigger above puts it in its form.
CREATE TRIGGER group_time_on_insert AFTER INSERT ON [group]
WHEN NEW.Time IS NOT NULL
BEGIN
    UPDATE [group] SET Time = NEW.Time WHERE rowid = NEW.rowid;
END;
