-- The item layout of the roster call-up screen, maintained outside the
-- system: one row per item in display order, the item's key, its caption,
-- and "1" in DEFAULT_FOCUS for the item that takes the focus first.
CREATE TABLE T_TREMS_NO (
    DISPLAY_NO    int NOT NULL,
    LABEL_NAME    varchar(20),
    LABEL_CAPTION varchar(40),
    DEFAULT_FOCUS varchar(1),
    CONSTRAINT PK_T_TREMS_NO PRIMARY KEY (DISPLAY_NO)
);
