-- A table of the add-in database (MizarADD.Pelion.ASALE), filled by the
-- add-in components, any number of rows per customer. This system only
-- removes a customer's rows when head office deletes the customer, so only
-- the customer's key stands here.
CREATE TABLE ASALE (
    UNIQUE_KEY bigint NOT NULL
);
