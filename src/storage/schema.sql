-- Sm.mdb, the measurement database: one [group] row per saved data set, one [data] row per
-- reading. Every connection switches foreign keys on, so deleting a group deletes its readings.
-- Test times are kept as "YYYY-MM-DD HH:MM:SS"; the triggers bring any other accepted form
-- ("2010-3-5 14:05:09", a date alone) to it, whoever writes.

CREATE TABLE [group] (
    GID INTEGER NOT NULL,
    Time DATETIME CHECK (Time IS NULL OR typeof(Time) = 'text'),
    Sen TINYINT CHECK (Sen IS NULL OR (typeof(Sen) = 'integer' AND Sen BETWEEN 0 AND 255)),
    Rem NVARCHAR(50) CHECK (Rem IS NULL OR (typeof(Rem) = 'text' AND length(Rem) <= 50)),
    Vel SMALLINT CHECK (Vel IS NULL OR (typeof(Vel) = 'integer' AND Vel BETWEEN -32768 AND 32767)),
    Mat NVARCHAR(50) CHECK (Mat IS NULL OR (typeof(Mat) = 'text' AND length(Mat) <= 50)),
    CONSTRAINT PrimaryKey PRIMARY KEY (GID)
);

CREATE TABLE [data] (
    GID INTEGER NOT NULL REFERENCES [group] (GID) ON DELETE CASCADE,
    DID INTEGER NOT NULL CHECK (typeof(DID) = 'integer' AND DID BETWEEN 1 AND 65535),
    Data REAL CHECK (Data IS NULL OR typeof(Data) IN ('real', 'integer')),
    PRIMARY KEY (GID, DID)
);

-- A time written as "Y-M-D[ H:M:S]" without leading zeros (as the program's save statement
-- writes it) is taken apart at its separators and written back padded.
CREATE TRIGGER group_time_on_insert AFTER INSERT ON [group]
WHEN NEW.Time GLOB '[0-9][0-9][0-9][0-9]-[0-9]*-[0-9]*'
    AND NEW.Time NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
BEGIN
    UPDATE [group] SET Time = (
        SELECT printf('%04d-%02d-%02d %02d:%02d:%02d', y, mo, d, h, mi, s)
        FROM (
            SELECT CAST(substr(day, 1, instr(day, '-') - 1) AS INTEGER) AS y,
                   CAST(substr(md, 1, instr(md, '-') - 1) AS INTEGER) AS mo,
                   CAST(substr(md, instr(md, '-') + 1) AS INTEGER) AS d,
                   CAST(substr(tod, 1, instr(tod, ':') - 1) AS INTEGER) AS h,
                   CAST(substr(ms, 1, instr(ms, ':') - 1) AS INTEGER) AS mi,
                   CAST(substr(ms, instr(ms, ':') + 1) AS INTEGER) AS s
            FROM (
                SELECT day, substr(day, instr(day, '-') + 1) AS md, tod,
                       substr(tod, instr(tod, ':') + 1) AS ms
                FROM (
                    SELECT CASE WHEN instr(t, ' ') > 0 THEN substr(t, 1, instr(t, ' ') - 1)
                                ELSE t END AS day,
                           CASE WHEN instr(t, ' ') > 0 THEN substr(t, instr(t, ' ') + 1)
                                ELSE '0:0:0' END AS tod
                    FROM (SELECT trim(NEW.Time) AS t)
                )
            )
        )
    )
    WHERE rowid = NEW.rowid;
END;
