-- Record locks shared by every terminal of a shop database: one row per
-- locked record (table name and key), owned by a terminal and a process.
-- Written on a connection of its own and committed at once.
CREATE TABLE GRECLOCK (
    LOCK_TABLE    varchar(30) NOT NULL,
    LOCK_KEY      varchar(60) NOT NULL,
    LOCK_TERMINAL nvarchar(80) NOT NULL,
    LOCK_HOST     nvarchar(80) NOT NULL,
    LOCK_PID      bigint NOT NULL,
    LOCK_DATE     datetime,
    CONSTRAINT PK_GRECLOCK PRIMARY KEY (LOCK_TABLE, LOCK_KEY)
);
