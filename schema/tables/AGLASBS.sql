-- A table of the add-in database (MizarADD.Pelion.AGLASBS), filled by the
-- add-in components. This system only removes a customer's rows when head
-- office deletes the customer, so only the customer's key stands here, one
-- row per customer.
CREATE TABLE AGLASBS (
    UNIQUE_KEY bigint NOT NULL,
    CONSTRAINT PK_AGLASBS PRIMARY KEY (UNIQUE_KEY)
);
